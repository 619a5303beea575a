// A stand-in for the player's main window: answers WM_USER queries from a
// script and takes apart each metadata request it receives.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A metadata request as the player found it, read as raw 32-bit fields.
struct MetadataRequest {
  uint32_t fields[4];  // offsets 0, 4, 8, 12
  std::string file;    // text at the first field
  std::string item;    // text at the second field
};

class ScriptedPlayer {
 public:
  ScriptedPlayer();
  ~ScriptedPlayer();
  ScriptedPlayer(const ScriptedPlayer &) = delete;
  ScriptedPlayer &operator=(const ScriptedPlayer &) = delete;

  HWND window = nullptr;

  // Answers of the number queries, by query id; unlisted ids answer 0.
  std::map<LPARAM, LRESULT> numbers;
  // Answer of query 1; nullopt answers a zero pointer.
  std::optional<std::string> version;
  // Answers of query 211, by index; unlisted indexes answer a zero pointer.
  std::map<int, std::string> playlist;
  // Query 290: the bytes written into the buffer (NUL included only if
  // listed), by item name, and the answer given.
  std::map<std::string, std::string> metadata;
  LRESULT metadataAnswer = 1;

  std::vector<MetadataRequest> requests;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Answer(WPARAM wParam, LPARAM lParam);
};
