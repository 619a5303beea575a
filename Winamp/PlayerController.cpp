#include "PlayerController.h"

#include <cstring>

#include "MediaLibraryHost.h"
#include "ModuleState.h"
#include "address/PlaylistFileName.h"
#include "address/UrlEncode.h"

namespace {

// The metadata request of query 290, in the player's layout.
struct FileInfoRequest {
  const char *file;
  const char *item;
  char *buffer;
  unsigned size;
};
#ifndef _WIN64
static_assert(sizeof(FileInfoRequest) == 16, "metadata request is four 32-bit fields");
#endif

constexpr unsigned kInfoSize = 512;

// Holds no more than the address of the record's field: nothing to set up or
// free, so it is there before the first query and after the last.
PlayerController instance(&pluginRecord.playerWindow);

// The lead bytes of the ANSI code page, the one the player's texts are in
// and the one through which the address is turned into UTF-16.
LeadBytes AnsiLeadBytes() {
  CPINFO info = {};
  if (!GetCPInfo(CP_ACP, &info)) return LeadBytes();
  return LeadBytes(info.LeadByte, MAX_LEADBYTES);
}

// The player answers a text query with a pointer to its own text, or 0.
std::string CopyAnswerText(LRESULT answer) {
  const char *text = reinterpret_cast<const char *>(answer);
  return text ? std::string(text) : std::string();
}

}  // namespace

PlayerController *PlayerController::GetInstance() { return &instance; }

std::string PlayerController::UrlEncode(const std::string &text, const LeadBytes &leadBytes) {
  return ::UrlEncode(text, leadBytes);
}

int PlayerController::GetPlayState() {
  return static_cast<int>(SendMessageA(*playerWindowField, WM_USER, 0, ml::kQueryPlayState));
}

std::string PlayerController::GetVersionString() {
  return CopyAnswerText(SendMessageA(*playerWindowField, WM_USER, 0, ml::kQueryVersion));
}

int PlayerController::GetListPosition() {
  return static_cast<int>(SendMessageA(*playerWindowField, WM_USER, 0, ml::kQueryListPosition));
}

std::string PlayerController::GetPlaylistFile(int index) {
  if (index == -1) index = GetListPosition();
  // The player expects this query through the wide send; its answer is 8-bit text all the same.
  return CopyAnswerText(
      SendMessageW(*playerWindowField, WM_USER, static_cast<WPARAM>(index), ml::kQueryPlaylistFile));
}

int PlayerController::GetTrackLengthSeconds() {
  return static_cast<int>(SendMessageA(*playerWindowField, WM_USER, 1, ml::kQueryLength));
}

std::string PlayerController::GetEncodedMetadata(const std::string &item, int index) {
  if (index == -1) index = GetListPosition();
  const std::string file = GetPlaylistFile(index);

  char info[kInfoSize] = {};
  FileInfoRequest request = {file.c_str(), item.c_str(), info, kInfoSize};
  const LRESULT answer =
      SendMessageA(*playerWindowField, WM_USER, reinterpret_cast<WPARAM>(&request), ml::kQueryMetadata);
  if (answer != 1) return std::string();

  // The player need not end a full buffer with a NUL: never read past it.
  const void *end = std::memchr(info, '\0', sizeof info);
  const size_t length = end ? static_cast<const char *>(end) - info : sizeof info;
  return UrlEncode(std::string(info, length), AnsiLeadBytes());
}

std::string PlayerController::GetEncodedFileName(int index) {
  if (index == -1) index = GetListPosition();
  const LeadBytes leadBytes = AnsiLeadBytes();
  return UrlEncode(FileNameOfPath(GetPlaylistFile(index), leadBytes), leadBytes);
}
