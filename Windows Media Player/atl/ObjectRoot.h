// The root of every COM object of the layer: its reference count, or the
// outer object's IUnknown when the object is aggregated, and the hooks that
// the wrappers (ComObject.h, AggObject.h) call around construction and
// destruction. A class hides a hook by declaring its own of the same name.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <climits>

#include "atl/ThreadModel.h"

class CComObjectRootBase {
 public:
  CComObjectRootBase() : m_dwRef(0) {}

  // Runs after the constructor, between ConstructionAddRef and
  // ConstructionRelease; anything but S_OK deletes the new object.
  HRESULT FinishConstruction() { return S_OK; }
  // Runs first when the last reference goes, while the object is still whole.
  void FinishRelease() {}
  // Creation data handed to the creator (the class factory takes its creation function here).
  void SetVoid(void *) {}
  // Class table hook, called at module initialisation (true) and termination (false).
  static void WINAPI ObjectMain(bool) {}

  // The wrappers set this count while the object is being destroyed, so that
  // AddRef/Release pairs made from FinishRelease never reach 0 again.
  static constexpr LONG kDestroying = -(LONG_MAX / 2);

 protected:
  ULONG OuterAddRef() { return m_pOuterUnknown->AddRef(); }
  ULONG OuterRelease() { return m_pOuterUnknown->Release(); }
  HRESULT OuterQueryInterface(REFIID iid, void **result) { return m_pOuterUnknown->QueryInterface(iid, result); }

  union {
    LONG m_dwRef;                 // standalone object
    IUnknown *m_pOuterUnknown;    // aggregated object: where its IUnknown methods go
  };
};

template <class ThreadModel>
class CComObjectRootEx : public CComObjectRootBase {
 public:
  using ObjectThreadModel = ThreadModel;

  ULONG InternalAddRef() { return ThreadModel::Increment(&m_dwRef); }
  ULONG InternalRelease() { return ThreadModel::Decrement(&m_dwRef); }

  // One reference held around FinishConstruction, so that a reference taken
  // and given back inside it cannot destroy the half-made object.
  void ConstructionAddRef() { InternalAddRef(); }
  void ConstructionRelease() { InternalRelease(); }
};
