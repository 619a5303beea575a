// The class object of a class in the class table: creates instances through
// the table's creation function and takes server locks. Any thread may reach
// it (DllGetClassObject), so its count is interlocked.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "atl/ComMap.h"
#include "atl/ObjectRoot.h"

class CComClassFactory : public IClassFactory, public CComObjectRootEx<CComMultiThreadModel> {
 public:
  using CreateFunction = HRESULT(WINAPI *)(void *outer, REFIID iid, void **result);

  // The creator hands over the class table's instance creator here.
  void SetVoid(void *data) { create = reinterpret_cast<CreateFunction>(data); }

  static const ComMapEntry *_GetEntries();
  HRESULT QueryComMap(REFIID iid, void **result) { return ComMapQuery(this, _GetEntries(), iid, result); }

  // An outer object may only ask for IUnknown (COM's aggregation rule).
  STDMETHOD(CreateInstance)(IUnknown *outer, REFIID iid, void **result) override;
  STDMETHOD(LockServer)(BOOL lock) override;

 private:
  CreateFunction create = nullptr;
};
