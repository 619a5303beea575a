// Test helpers around the updater stand-in.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "Utf8.h"

// A fresh log file for the updater stand-in, named to it through
// QUILLO_UPDATE_LOG (inherited by the processes the test starts).
class UpdaterLog {
 public:
  UpdaterLog();
  ~UpdaterLog();
  // One map per start of the stand-in: path, arguments, argument1...,
  // useShowWindow, showWindow.
  std::vector<std::map<std::string, std::string>> Entries() const;

 private:
  std::wstring path;
};

// A folder holding Plugins\quillo_update.exe (a copy of the stand-in), made
// the current directory for its lifetime.
class PlantedUpdater {
 public:
  explicit PlantedUpdater(const std::wstring &standInPath);
  ~PlantedUpdater();
  bool Ready() const { return ready; }
  std::wstring ExecutablePath() const { return folder + L"\\Plugins\\quillo_update.exe"; }

 private:
  std::wstring folder;
  std::wstring previousDirectory;
  bool ready = false;
};

// Case-insensitive comparison of two Windows paths.
bool SamePath(const std::string &a, const std::wstring &b);
