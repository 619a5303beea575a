// The media-library host protocol as this plugin uses it: the plugin record,
// the records it sends, the message numbers it sends or watches and the host
// functions it asks for. Written from what the plugin needs; the host's inner
// workings are its own.
#pragma once

#include <windows.h>
#include <cstdint>

// Every callback and host function uses the C default convention.
typedef int(__cdecl *PluginInitFn)();
typedef void(__cdecl *PluginQuitFn)();
typedef INT_PTR(__cdecl *PluginMessageFn)(int message, INT_PTR param1, INT_PTR param2, INT_PTR param3);

// Host function 1: colour by index.
typedef COLORREF(__cdecl *SkinColourFn)(int index);
// Host function 2: sees every message of the view dialog first.
typedef INT_PTR(__cdecl *DialogPreHandlerFn)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Host function 3: draws borders around the listed child windows.
typedef void(__cdecl *DrawChildBordersFn)(HWND window, int *table, int count);

struct PluginRecord {
  int version;                 // 0x15
  const char *description;     // "Quillo 1.3"
  PluginInitFn init;
  PluginQuitFn quit;
  PluginMessageFn messageProc;
  HWND playerWindow;           // filled by the host before init
  HWND libraryWindow;          // filled by the host before init
  HINSTANCE moduleInstance;    // filled by the host before init
};

struct TreeImageRecord {
  HINSTANCE instance;
  int resourceId;
  int field3;
  int field4;
  int field5;
  int field6;
};

struct TreeItemRecord {
  int size;          // 28
  INT_PTR itemId;    // written by the host
  int field3;
  const char *title;
  int textLength;
  int field6;
  int imageIndex;
};

struct SkinWindowRecord {
  HWND window;
  int field2;  // 3
  int field3;  // 7
};

#ifndef _WIN64
static_assert(sizeof(PluginRecord) == 32, "plugin record is eight 32-bit fields");
static_assert(sizeof(TreeImageRecord) == 24, "tree image record is six 32-bit fields");
static_assert(sizeof(TreeItemRecord) == 28, "tree item record is seven 32-bit fields");
static_assert(sizeof(SkinWindowRecord) == 12, "skin window record is three 32-bit fields");
#endif

namespace ml {
constexpr int kRecordVersion = 0x15;
constexpr UINT kLibraryMessage = 0x1400;   // sent to the library window, sub-id in lParam

// Sub-ids of kLibraryMessage.
constexpr LPARAM kGetHostFunction = 0x600;
constexpr LPARAM kAddTreeImage = 0x140;
constexpr LPARAM kAddTreeItem = 0x126;
constexpr LPARAM kSelectTreeItem = 0x105;
constexpr LPARAM kTrackStarted = 0x753;
constexpr LPARAM kSkinWindow = 0x1400;

// Host calls into PluginMessageProc.
constexpr int kCreateView = 0x100;

// WM_USER ids (lParam) on the player window.
constexpr LPARAM kQueryVersion = 1;
constexpr LPARAM kQueryPlayState = 104;
constexpr LPARAM kQueryLength = 105;
constexpr LPARAM kQueryListPosition = 125;
constexpr LPARAM kQueryPlaylistFile = 211;
constexpr LPARAM kQueryMetadata = 290;
constexpr LPARAM kQueryScriptingObject = 3020;
constexpr LPARAM kNotifyTrackStarted = 3003;
constexpr LPARAM kNotifyShowItemA = 241;
constexpr LPARAM kNotifyShowItemB = 249;
constexpr WPARAM kShowItemWParam = 32;
}  // namespace ml
