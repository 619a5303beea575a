// The media library's and the player's message numbers, as the host side of
// the protocol knows them. Declared here for every test program, never taken
// from the plugin's own headers, so that a wrong number in the plugin cannot
// pass by being wrong on both sides.
#pragma once

#include <windows.h>

#include <cstddef>

namespace winamp_protocol {

// Message 0x1400 to the media library's window, sub-id in lParam.
constexpr UINT kLibraryMessage = 0x1400;
constexpr LPARAM kGetHostFunction = 0x600;
constexpr LPARAM kAddTreeImage = 0x140;
constexpr LPARAM kAddTreeItem = 0x126;
constexpr LPARAM kSelectItem = 0x105;
constexpr LPARAM kTrackStarted = 0x753;
constexpr LPARAM kSkinWindow = 0x1400;

// The media library's call into the plugin's message procedure for a view.
constexpr int kCreateView = 0x100;

// WM_USER on the player's main window, id in lParam.
constexpr LPARAM kQueryVersion = 1;
constexpr LPARAM kQueryPlayState = 104;
constexpr LPARAM kQueryLength = 105;
constexpr LPARAM kQueryListPosition = 125;
constexpr LPARAM kQueryPlaylistFile = 211;
constexpr LPARAM kQueryMetadata = 290;
constexpr LPARAM kQueryScriptingObject = 3020;
constexpr LPARAM kNewTrack = 3003;

// Sizes of the records the plugin hands over.
constexpr size_t kTreeImageBytes = 24;
constexpr size_t kTreeItemBytes = 28;
constexpr size_t kSkinWindowBytes = 12;
constexpr size_t kFileInfoBytes = 16;

}  // namespace winamp_protocol
