/*
 * The class factory's COM map lists only IClassFactory; instances come from the creation function
 * received through SetVoid, and server locks move the module's lock count.
 */
#include "atl/ClassFactory.h"

#include "atl/ModuleLock.h"

const ComMapEntry *CComClassFactory::_GetEntries() {
  static const ComMapEntry entries[] = {
      ComMapEntry::Plain<CComClassFactory, IClassFactory>(),
      ComMapEntry::End(),
  };
  return entries;
}

HRESULT CComClassFactory::CreateInstance(IUnknown *outer, REFIID iid, void **result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (outer && !IsEqualIID(iid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
  // Reached when SetVoid never received a creation function, or received null.
  if (!create) return E_UNEXPECTED;
  return create(outer, iid, result);
}

HRESULT CComClassFactory::LockServer(BOOL lock) {
  if (lock)
    ModuleLock();
  else
    ModuleUnlock();
  return S_OK;
}
