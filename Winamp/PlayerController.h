// Questions to the player, asked from a browser thread: each is WM_USER sent
// to the player's main window and waits until the player's thread answers.
// A text answer points into the player's own memory, so it is copied at once.
#pragma once

#include <windows.h>

#include <string>

#include "address/LeadBytes.h"

class PlayerController {
 public:
  // The handle is read through playerWindowField at every send, so the host
  // may fill in or change it after the controller exists.
  explicit constexpr PlayerController(HWND *playerWindowField) : playerWindowField(playerWindowField) {}

  // The one instance for pluginRecord.playerWindow. It lives as long as the
  // module and is never deleted, so a browser thread that still asks the player
  // after quit finds it. Safe to call from any thread.
  static PlayerController *GetInstance();

  int GetPlayState();
  std::string GetVersionString();
  int GetListPosition();
  // index -1 stands for the current playlist entry.
  std::string GetPlaylistFile(int index);
  int GetTrackLengthSeconds();
  // The item's value ("Title", "Artist") for the entry's file, percent-encoded;
  // empty when the player has none.
  std::string GetEncodedMetadata(const std::string &item, int index);
  // The entry's file name without its folders, percent-encoded.
  std::string GetEncodedFileName(int index);

  // The address's encoding of a value (address/UrlEncode.h).
  static std::string UrlEncode(const std::string &text, const LeadBytes &leadBytes = LeadBytes());

 private:
  HWND *playerWindowField;
};
