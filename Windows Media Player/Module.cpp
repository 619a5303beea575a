// The DLL's entry routine and the four exports of an in-process COM server.
#include <windows.h>
#include <olectl.h>

#include <sorvane>

#include "Module.h"
#include "PluginListNotice.h"
#include "atl/AxWinClasses.h"

CComModule g_module;

ClassTableEntry ServerClassTable[] = {
    ClassTableEntry::For<CSorvane>(),
    ClassTableEntry::End(),
};

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    // The load is never refused: what fails here shows later, when the class
    // object or the host window is asked for.
    g_module.Init(ServerClassTable, instance, nullptr);
    AtlAxWinInit();
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    g_module.Term();
  }
  return TRUE;
}

STDAPI DllCanUnloadNow() { return g_module.GetLockCount() == 0 ? S_OK : S_FALSE; }

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID *result) {
  return g_module.GetClassObject(clsid, iid, result);
}

// Players re-read their plug-in list on the broadcast, whatever came of the
// registration.
STDAPI DllRegisterServer() {
  HRESULT hr = g_module.RegisterServer(FALSE, nullptr);
  BroadcastPluginAddRemove();
  return hr;
}

STDAPI DllUnregisterServer() {
  HRESULT hr = g_module.UnregisterServer(FALSE, nullptr);
  BroadcastPluginAddRemove();
  return hr;
}
