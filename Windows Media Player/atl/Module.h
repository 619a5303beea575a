// The module object: one per DLL. It counts the locks that keep the DLL
// loaded, serves the class objects of its class table, runs the classes'
// registration hooks and applies registry-script resources.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "atl/ClassTable.h"

class CComModule {
 public:
  using TermFunction = void(WINAPI *)(void *data);

  // The first module constructed is the one that ModuleLock() and the
  // control-host windows use.
  CComModule();
  ~CComModule();  // Term(): nothing more once terminated
  CComModule(const CComModule &) = delete;
  CComModule &operator=(const CComModule &) = delete;

  static CComModule *Instance();

  // Keeps the table and the instance and calls each entry's object-main hook
  // with true. No type library is supported: libid must be null.
  HRESULT Init(ClassTableEntry *table, HINSTANCE instance, const GUID *libid = nullptr);
  // Releases the cached class objects (object-main hook false for each
  // entry), then runs the termination functions, last added first.
  void Term();
  // Runs at Term (the control-host window classes unregister themselves so).
  bool AddTermFunc(TermFunction function, void *data);

  LONG Lock();
  LONG Unlock();
  LONG GetLockCount() const { return lockCount; }
  HINSTANCE GetModuleInstance() const { return instance; }

  // The class object of clsid, created on first request, queried for iid.
  // E_POINTER for a null result; CLASS_E_CLASSNOTAVAILABLE for a class
  // outside the table.
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void **result);

  // Each entry's registration hook in table order, stopping at the first
  // failure. No type library; with clsid, only that class.
  HRESULT RegisterServer(BOOL registerTypeLibrary = FALSE, const CLSID *clsid = nullptr);
  HRESULT UnregisterServer(BOOL unregisterTypeLibrary = FALSE, const CLSID *clsid = nullptr);

  // Applies (registering) or removes the "REGISTRY" resource id of this
  // module; %MODULE% stands for the module's file path.
  HRESULT UpdateRegistryFromResource(UINT id, BOOL registering);

 private:
  HRESULT UpdateEntries(bool registering, BOOL typeLibrary, const CLSID *clsid);

  static constexpr int kMaxTermFunctions = 8;

  volatile LONG lockCount = 0;
  ClassTableEntry *table = nullptr;
  HINSTANCE instance = nullptr;
  CRITICAL_SECTION classObjectLock;
  bool lockReady = false;
  bool initialised = false;
  struct {
    TermFunction function;
    void *data;
  } termFunctions[kMaxTermFunctions] = {};
  int termFunctionCount = 0;
};
