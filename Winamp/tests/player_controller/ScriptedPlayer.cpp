/*
 * A message-only window plays the player: its procedure finds the ScriptedPlayer through the
 * pointer stored at creation and hands each WM_USER message to Answer. Answer looks up each query
 * id in the public script fields, and for metadata it decodes the 16-byte request record, keeps it
 * in requests, and writes the scripted bytes into the caller's buffer.
 */
#include "ScriptedPlayer.h"

#include <algorithm>
#include <cstring>

#include "HostProtocol.h"

namespace {

const wchar_t kClassName[] = L"QuilloScriptedPlayer";

using namespace winamp_protocol;
constexpr size_t kBufferSize = 512;

std::string TextAt(uint32_t address) {
  // A zero pointer reads as "<null>", so a test can tell a missing pointer from a pointer to an
  // empty text.
  return address ? std::string(reinterpret_cast<const char *>(static_cast<uintptr_t>(address)))
                 : std::string("<null>");
}

}  // namespace

ScriptedPlayer::ScriptedPlayer() {
  // The window class is registered once per process, and every later instance reuses it.
  static const ATOM registered = [] {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &ScriptedPlayer::Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    return RegisterClassW(&windowClass);
  }();
  (void)registered;
  // Passing this as the creation parameter lets Procedure find the object once WM_NCCREATE has
  // stored it.
  window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), this);
}

ScriptedPlayer::~ScriptedPlayer() {
  if (window) DestroyWindow(window);
}

LRESULT CALLBACK ScriptedPlayer::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto *create = reinterpret_cast<CREATESTRUCTW *>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Messages that arrive before WM_NCCREATE find no object and go to DefWindowProcW.
  auto *player = reinterpret_cast<ScriptedPlayer *>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_USER && player) return player->Answer(wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT ScriptedPlayer::Answer(WPARAM wParam, LPARAM lParam) {
  switch (lParam) {
    case kQueryVersion:
      // The pointer stays valid only as long as version is not changed or reset.
      return version ? reinterpret_cast<LRESULT>(version->c_str()) : 0;
    case kQueryPlaylistFile: {
      const auto entry = playlist.find(static_cast<int>(wParam));
      return entry != playlist.end() ? reinterpret_cast<LRESULT>(entry->second.c_str()) : 0;
    }
    case kQueryMetadata: {
      MetadataRequest request;
      // wParam is read as a pointer to four 32-bit fields: file text, item text, result buffer and
      // buffer size.
      std::memcpy(request.fields, reinterpret_cast<const void *>(wParam), sizeof request.fields);
      request.file = TextAt(request.fields[0]);
      request.item = TextAt(request.fields[1]);
      requests.push_back(request);
      const auto value = metadata.find(request.item);
      char *buffer = reinterpret_cast<char *>(static_cast<uintptr_t>(request.fields[2]));
      // If the item is unlisted or the buffer is zero, nothing is written, but the request is
      // still recorded and metadataAnswer is still returned.
      if (value != metadata.end() && buffer) {
        // Never more than the buffer the record announces, and never past 512.
        const size_t room = std::min<size_t>(request.fields[3], kBufferSize);
        std::memcpy(buffer, value->second.data(), std::min(value->second.size(), room));
      }
      return metadataAnswer;
    }
    default: {
      // Query 104, 105, 125 and any other id are answered from numbers, with 0 for an id that is
      // not listed.
      const auto number = numbers.find(lParam);
      return number != numbers.end() ? number->second : 0;
    }
  }
}
