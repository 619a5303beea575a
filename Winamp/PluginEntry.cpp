// The module's face to the media library: the exported record, init, quit and
// the message procedure.
#include <windows.h>

#include "LibraryWindow.h"
#include "ModuleState.h"
#include "PlayerWindowHooks.h"
#include "UpdaterLaunch.h"
#include "ViewDialog.h"
#include "base/Guarded.h"
#include "resources/resource.h"

namespace {

// From the start of quit until the next init: a view made then would outlive
// quit, its thread still running this module's code.
bool quitting = false;

HWND CreateView(INT_PTR itemId, HWND parentWindow) {
  if (itemId != treeItemId || quitting) return nullptr;
  // Created hidden on the calling thread; the host shows it.
  return CreateViewDialog(pluginRecord.moduleInstance, parentWindow);
}

int Init() {
  quitting = false;
  // A slot that an earlier quit had to keep, for a thread that would not
  // end, is still this module's.
  if (controlSlot == TLS_OUT_OF_INDEXES) controlSlot = TlsAlloc();

  skinColour = reinterpret_cast<SkinColourFn>(SendToLibrary(1, ml::kGetHostFunction));
  dialogPreHandler = reinterpret_cast<DialogPreHandlerFn>(SendToLibrary(2, ml::kGetHostFunction));
  drawChildBorders = reinterpret_cast<DrawChildBordersFn>(SendToLibrary(3, ml::kGetHostFunction));

  HWND player = pluginRecord.playerWindow;
  ActivatePlayerHooks();
  HookPlayerWindow(player);

  // Held until quit: each view hands it to its browser thread, marshalled.
  playerDispatch = ComPtr<IDispatch>::Share(
      reinterpret_cast<IDispatch *>(SendMessageA(player, WM_USER, 0, ml::kQueryScriptingObject)));

  TreeImageRecord image = {pluginRecord.moduleInstance, IDB_TREE_ITEM, -1, 1, 0, 0};
  int imageIndex = static_cast<int>(SendToLibrary(reinterpret_cast<WPARAM>(&image), ml::kAddTreeImage));

  TreeItemRecord item = {sizeof(TreeItemRecord), 0, 0, "Quillo", 0, 0, imageIndex};
  SendToLibrary(reinterpret_cast<WPARAM>(&item), ml::kAddTreeItem);
  treeItemId = item.itemId;

  // Installed last, so it sees each of the player's messages before the wide hook.
  HookPlayerWindowAnsi(player);

  LaunchUpdater();
  return 0;
}

// Keeps this module loaded until the process ends.
void PinModule() {
  HMODULE self;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&PinModule), &self);
}

void Quit() {
  quitting = true;
  const bool unhooked = UnhookPlayerWindow();
  const bool threadsEnded = EndViews();
  // Every browser thread that used the slot has ended.
  if (threadsEnded && controlSlot != TLS_OUT_OF_INDEXES) {
    TlsFree(controlSlot);
    controlSlot = TLS_OUT_OF_INDEXES;
  }
  playerDispatch.Reset();
  // A procedure left in the player window's chain, or a browser thread that
  // would not end, still runs this module's code after the host unloads it;
  // so does the host's own thread when quit came inside a view's start-up.
  if (!unhooked || !threadsEnded || ViewStartUpUnderWay()) PinModule();
}

INT_PTR MessageProc(int message, INT_PTR param1, INT_PTR param2) {
  // A navigation that found the browser busy is retried at the next chance.
  // One retry at a time: the flag is taken while the retry is queued, and the
  // retry sets it again if the browser is still busy.
  if (pendingNavigation.exchange(false) && !QueueControlApc(ShowTrackPageApc)) pendingNavigation = true;

  if (message == ml::kCreateView)
    return reinterpret_cast<INT_PTR>(CreateView(param1, reinterpret_cast<HWND>(param2)));
  return 0;
}

// The host's three calls.
int __cdecl InitPlugin() { return Guarded(0, Init); }
void __cdecl QuitPlugin() { Guarded(Quit); }
INT_PTR __cdecl PluginMessageProc(int message, INT_PTR param1, INT_PTR param2, INT_PTR) {
  return Guarded(INT_PTR(0), [=] { return MessageProc(message, param1, param2); });
}

}  // namespace

PluginRecord pluginRecord = {ml::kRecordVersion, "Quillo 1.3", InitPlugin, QuitPlugin, PluginMessageProc,
                             nullptr, nullptr, nullptr};

extern "C" PluginRecord *__cdecl winampGetMediaLibraryPlugin() { return &pluginRecord; }
