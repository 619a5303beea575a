// An outer object for aggregation tests: it counts the references an inner
// object adds on it and the queries that reach it.
#pragma once

#include <windows.h>
#include <unknwn.h>

class CountingOuter : public IUnknown {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void **result) override {
    ++queries;
    *result = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown)) return E_NOINTERFACE;
    *result = this;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++references); }
  STDMETHOD_(ULONG, Release)() override { return static_cast<ULONG>(--references); }
  LONG references = 1;
  int queries = 0;
};
