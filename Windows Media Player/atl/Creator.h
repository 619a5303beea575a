// Creation functions of the class table: make a wrapped object, run its
// construction hooks and hand out the asked-for interface.
#pragma once

#include <windows.h>

#include "atl/Guard.h"

// FinishConstruction runs inside an AddRef/Release pair so that a hook which
// hands out and takes back a reference to the object cannot delete it half
// made. QueryInterface comes last, when the object is whole; anything but
// S_OK on the way deletes it again, so a caller never receives a half-made
// object. A creation function is a boundary (the module calls it inside its
// class-object lock): an allocation that fails gives E_OUTOFMEMORY.
template <class T>
struct CComCreator {
  static HRESULT WINAPI CreateInstance(void *data, REFIID iid, void **result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    return Guarded(E_OUTOFMEMORY, [&] {
      T *object = new T(data);
      object->SetVoid(data);
      object->ConstructionAddRef();
      HRESULT hr = object->FinishConstruction();
      object->ConstructionRelease();
      if (hr == S_OK) hr = object->QueryInterface(iid, result);
      if (hr != S_OK) delete object;
      return hr;
    });
  }
};

// The first creator without an outer object, the second with one (the data
// is then the outer object's IUnknown).
template <class Alone, class Aggregated>
struct CComCreator2 {
  static HRESULT WINAPI CreateInstance(void *outer, REFIID iid, void **result) {
    return outer ? Aggregated::CreateInstance(outer, iid, result) : Alone::CreateInstance(nullptr, iid, result);
  }
};
