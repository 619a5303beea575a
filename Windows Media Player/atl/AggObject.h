// The aggregated form of an object: CComAggObject is the inner object's own
// IUnknown, which the outer object holds; it contains the class as a
// CComContainedObject, whose IUnknown methods (on every interface) go to the
// outer object.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "atl/ModuleLock.h"
#include "atl/ObjectRoot.h"

template <class Base>
class CComContainedObject : public Base {
 public:
  explicit CComContainedObject(void *outer) { this->m_pOuterUnknown = static_cast<IUnknown *>(outer); }

  STDMETHOD_(ULONG, AddRef)() override { return this->OuterAddRef(); }
  STDMETHOD_(ULONG, Release)() override { return this->OuterRelease(); }
  STDMETHOD(QueryInterface)(REFIID iid, void **result) override { return this->OuterQueryInterface(iid, result); }

  IUnknown *GetControllingUnknown() { return this->m_pOuterUnknown; }
};

// The count of the inner IUnknown is kept as the class keeps its own.
template <class Base>
class CComAggObject : public IUnknown, public CComObjectRootEx<typename Base::ObjectThreadModel> {
 public:
  explicit CComAggObject(void *outer) : m_contained(outer) { ModuleLock(); }
  virtual ~CComAggObject() {
    this->m_dwRef = CComObjectRootBase::kDestroying;
    m_contained.FinishRelease();
    ModuleUnlock();
  }

  HRESULT FinishConstruction() { return m_contained.FinishConstruction(); }

  STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
  STDMETHOD_(ULONG, Release)() override {
    ULONG count = this->InternalRelease();
    if (count == 0) delete this;
    return count;
  }
  // IUnknown is this inner object itself; everything else comes from the
  // class's COM map, with the reference counted on the outer object.
  STDMETHOD(QueryInterface)(REFIID iid, void **result) override {
    if (!result) return E_POINTER;
    *result = nullptr;
    if (IsEqualIID(iid, IID_IUnknown)) {
      *result = static_cast<IUnknown *>(this);
      AddRef();
      return S_OK;
    }
    return m_contained.QueryComMap(iid, result);
  }

  CComContainedObject<Base> m_contained;
};
