#include "ModuleState.h"

DWORD controlSlot = TLS_OUT_OF_INDEXES;
SkinColourFn skinColour = nullptr;
DialogPreHandlerFn dialogPreHandler = nullptr;
DrawChildBordersFn drawChildBorders = nullptr;
ComPtr<IDispatch> playerDispatch;
namespace {
// Quit gives the player's object back. A module unloaded without quit (the
// player's process ending) must not call into that object: it may be gone.
struct KeptAtUnload {
  ~KeptAtUnload() { playerDispatch.Detach(); }
} keptAtUnload;  // defined after playerDispatch, so it is destroyed first
}  // namespace
INT_PTR treeItemId = 0;
std::atomic<HTMLControl *> currentControl{nullptr};
std::atomic<bool> pendingNavigation{false};

HTMLControl *ThreadControl() {
  if (controlSlot == TLS_OUT_OF_INDEXES) return nullptr;
  return static_cast<HTMLControl *>(TlsGetValue(controlSlot));
}
