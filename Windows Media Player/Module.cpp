// The DLL's entry routine and the four exports of an in-process COM server.
#include <windows.h>
#include <olectl.h>

#include <sorvane>

#include "Module.h"
#include "PluginListNotice.h"
#include "atl/AxWinClasses.h"
#include "atl/Guard.h"

CComModule g_module;

ClassTableEntry ServerClassTable[] = {
    ClassTableEntry::For<CSorvane>(),
    ClassTableEntry::End(),
};

// The load is never refused: what fails here shows later, when the class
// object or the host window is asked for.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  Guarded([&] {
    if (reason == DLL_PROCESS_ATTACH) {
      g_module.Init(ServerClassTable, instance, nullptr);
      AtlAxWinInit();
      DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
      g_module.Term();
    }
  });
  return TRUE;
}

STDAPI DllCanUnloadNow() {
  return Guarded(S_FALSE, [] { return g_module.GetLockCount() == 0 ? S_OK : S_FALSE; });
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID *result) {
  return Guarded(E_OUTOFMEMORY, [&] { return g_module.GetClassObject(clsid, iid, result); });
}

// Players re-read their plug-in list on the broadcast, whatever came of the
// registration; a script that cannot be read for want of memory fails it.
STDAPI DllRegisterServer() {
  HRESULT hr = Guarded(E_OUTOFMEMORY, [] { return g_module.RegisterServer(FALSE, nullptr); });
  BroadcastPluginAddRemove();
  return hr;
}

STDAPI DllUnregisterServer() {
  HRESULT hr = Guarded(E_OUTOFMEMORY, [] { return g_module.UnregisterServer(FALSE, nullptr); });
  BroadcastPluginAddRemove();
  return hr;
}
