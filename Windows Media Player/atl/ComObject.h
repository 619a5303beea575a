// The wrappers that make a class with a COM map into a complete object:
// CComObject, an object on its own, and CComObjectCached, the form of an
// object the module keeps for its whole life (the class object).
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "atl/ModuleLock.h"

// Base must derive from CComObjectRootEx and from its interfaces, and provide
// QueryComMap. The wrapper holds one module lock from construction to
// destruction.
template <class Base>
class CComObject : public Base {
 public:
  explicit CComObject(void * = nullptr) { ModuleLock(); }
  virtual ~CComObject() {
    this->m_dwRef = CComObjectRootBase::kDestroying;
    this->FinishRelease();
    ModuleUnlock();
  }

  STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
  STDMETHOD_(ULONG, Release)() override {
    ULONG count = this->InternalRelease();
    if (count == 0) delete this;
    return count;
  }
  STDMETHOD(QueryInterface)(REFIID iid, void **result) override { return this->QueryComMap(iid, result); }
};

// The module holds the first reference and that one takes no lock; every
// further reference, from outside the module, holds one module lock while
// the count is above 1.
template <class Base>
class CComObjectCached : public Base {
 public:
  explicit CComObjectCached(void * = nullptr) { InitializeCriticalSection(&countLock); }
  virtual ~CComObjectCached() {
    this->m_dwRef = CComObjectRootBase::kDestroying;
    this->FinishRelease();
    DeleteCriticalSection(&countLock);
  }

  // The count and the module lock move together, so that a reference taken
  // on one thread and another given back on a second never leave the lock
  // behind or taken twice.
  STDMETHOD_(ULONG, AddRef)() override {
    EnterCriticalSection(&countLock);
    ULONG count = this->InternalAddRef();
    if (count == 2) ModuleLock();
    LeaveCriticalSection(&countLock);
    return count;
  }
  STDMETHOD_(ULONG, Release)() override {
    EnterCriticalSection(&countLock);
    ULONG count = this->InternalRelease();
    if (count == 1) ModuleUnlock();
    LeaveCriticalSection(&countLock);
    if (count == 0) delete this;
    return count;
  }
  STDMETHOD(QueryInterface)(REFIID iid, void **result) override { return this->QueryComMap(iid, result); }

 private:
  CRITICAL_SECTION countLock;
};
