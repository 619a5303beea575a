#include "UpdaterLaunch.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "address/PluginVersion.h"

namespace {

// Full path of the player's executable; empty when it cannot be had whole.
std::wstring PlayerExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return std::wstring();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768) return std::wstring();
    path.resize(path.size() * 2);
  }
}

}  // namespace

void LaunchUpdater() {
  // Resolved against the player's folder, never the current directory: a
  // program planted in whatever folder the player was started from must not run.
  std::wstring path = PlayerExecutablePath();
  size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return;
  path.resize(slash + 1);
  path += L"Plugins\\quillo_update.exe";

  std::wstring parameters(PluginVersion, PluginVersion + sizeof(PluginVersion) - 1);

  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_FLAG_NO_UI;  // a missing updater must not bring up an error box
  info.lpVerb = L"open";
  info.lpFile = path.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_HIDE;
  ShellExecuteExW(&info);
}
