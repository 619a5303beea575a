#include "ModuleState.h"

DWORD controlSlot = TLS_OUT_OF_INDEXES;
SkinColourFn skinColour = nullptr;
DialogPreHandlerFn dialogPreHandler = nullptr;
DrawChildBordersFn drawChildBorders = nullptr;
ComPtr<IDispatch> playerDispatch;
INT_PTR treeItemId = 0;
std::atomic<HTMLControl *> currentControl{nullptr};
std::atomic<bool> pendingNavigation{false};

HTMLControl *ThreadControl() {
  if (controlSlot == TLS_OUT_OF_INDEXES) return nullptr;
  return static_cast<HTMLControl *>(TlsGetValue(controlSlot));
}
