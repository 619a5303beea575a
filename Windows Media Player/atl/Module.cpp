/*
 * Implements the module object and the free lock functions that objects call. The first module
 * constructed becomes current; ModuleLock and ModuleUnlock reach only it and do nothing when there
 * is none. Init keeps the class table and creates the critical section that serialises
 * class-object creation, and Term releases cached class objects, runs termination functions and
 * deletes that section.
 */
#include "atl/Module.h"

#include "atl/ModuleLock.h"
#include "atl/ResourceRegistrar.h"

namespace {

CComModule *currentModule = nullptr;

}  // namespace

void ModuleLock() {
  if (currentModule) currentModule->Lock();
}

void ModuleUnlock() {
  if (currentModule) currentModule->Unlock();
}

CComModule::CComModule() {
  if (!currentModule) currentModule = this;
}

CComModule::~CComModule() {
  Term();
  // Only the current module clears the pointer, so destroying another module leaves the lock
  // functions reaching the current one.
  if (currentModule == this) currentModule = nullptr;
}

CComModule *CComModule::Instance() { return currentModule; }

HRESULT CComModule::Init(ClassTableEntry *classTable, HINSTANCE moduleInstance, const GUID *libid) {
  // A null libid and GUID_NULL both mean no type library; any other gives E_NOTIMPL before
  // anything is kept.
  if (libid && !IsEqualGUID(*libid, GUID_NULL)) return E_NOTIMPL;
  table = classTable;
  instance = moduleInstance;
  if (!lockReady) {
    InitializeCriticalSection(&classObjectLock);
    lockReady = true;
  }
  initialised = true;
  for (ClassTableEntry *entry = table; entry && entry->clsid; ++entry) {
    if (entry->objectMain) entry->objectMain(true);
  }
  return S_OK;
}

void CComModule::Term() {
  // A second call, such as the destructor's after an explicit Term, returns here.
  if (!initialised) return;
  initialised = false;
  for (ClassTableEntry *entry = table; entry && entry->clsid; ++entry) {
    IUnknown *classObject = entry->classObject;
    // Cleared before the release, so the table never holds a pointer to a released object.
    entry->classObject = nullptr;
    if (classObject) classObject->Release();
    if (entry->objectMain) entry->objectMain(false);
  }
  // Counting down runs the functions in reverse order of adding: with three added, index 2, then
  // 1, then 0.
  while (termFunctionCount > 0) {
    --termFunctionCount;
    termFunctions[termFunctionCount].function(termFunctions[termFunctionCount].data);
  }
  if (lockReady) {
    DeleteCriticalSection(&classObjectLock);
    lockReady = false;
  }
}

bool CComModule::AddTermFunc(TermFunction function, void *data) {
  // At most eight functions; the ninth gets false and will not run.
  if (termFunctionCount == kMaxTermFunctions) return false;
  termFunctions[termFunctionCount].function = function;
  termFunctions[termFunctionCount].data = data;
  ++termFunctionCount;
  return true;
}

LONG CComModule::Lock() { return InterlockedIncrement(&lockCount); }

LONG CComModule::Unlock() { return InterlockedDecrement(&lockCount); }

HRESULT CComModule::GetClassObject(REFCLSID clsid, REFIID iid, void **result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  for (ClassTableEntry *entry = table; entry && entry->clsid; ++entry) {
    if (!IsEqualCLSID(*entry->clsid, clsid)) continue;
    // After Term a listed class gets E_UNEXPECTED; before Init the table is null and no class is
    // found at all.
    if (!lockReady) return E_UNEXPECTED;
    // Two threads asking at once must not both make a class object.
    HRESULT hr = S_OK;
    EnterCriticalSection(&classObjectLock);
    if (!entry->classObject) {
      // The factory creator receives the instance creator as its data; the reference it returns
      // stays in the entry until Term releases it.
      hr = entry->createClassObject(reinterpret_cast<void *>(entry->createInstance), IID_IUnknown,
                                    reinterpret_cast<void **>(&entry->classObject));
    }
    LeaveCriticalSection(&classObjectLock);
    if (FAILED(hr)) return hr;
    // Queried outside the lock: once cached, the class object stays until Term.
    return entry->classObject->QueryInterface(iid, result);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CComModule::UpdateEntries(bool registering, BOOL typeLibrary, const CLSID *clsid) {
  if (typeLibrary) return E_NOTIMPL;
  for (ClassTableEntry *entry = table; entry && entry->clsid; ++entry) {
    if (clsid && !IsEqualCLSID(*entry->clsid, *clsid)) continue;
    // Component categories are not supported; a class that names some
    // cannot be registered as it asks.
    if (entry->categoryMap) return E_NOTIMPL;
    HRESULT hr = entry->updateRegistry(registering ? TRUE : FALSE);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT CComModule::RegisterServer(BOOL registerTypeLibrary, const CLSID *clsid) {
  return UpdateEntries(true, registerTypeLibrary, clsid);
}

HRESULT CComModule::UnregisterServer(BOOL unregisterTypeLibrary, const CLSID *clsid) {
  return UpdateEntries(false, unregisterTypeLibrary, clsid);
}

HRESULT CComModule::UpdateRegistryFromResource(UINT id, BOOL registering) {
  return ApplyRegistryResource(instance, id, registering != FALSE);
}
