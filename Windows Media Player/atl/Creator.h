// Creation functions of the class table: make a wrapped object, run its
// construction hooks and hand out the asked-for interface.
#pragma once

#include <windows.h>

#include <new>

// The order is fixed: allocation and constructors (the wrapper takes its
// module lock), creation data, ConstructionAddRef, FinishConstruction,
// ConstructionRelease, then QueryInterface. Anything but S_OK on the way
// deletes the object again.
template <class T>
struct CComCreator {
  static HRESULT WINAPI CreateInstance(void *data, REFIID iid, void **result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    T *object = new (std::nothrow) T(data);
    if (!object) return E_OUTOFMEMORY;
    object->SetVoid(data);
    object->ConstructionAddRef();
    HRESULT hr = object->FinishConstruction();
    object->ConstructionRelease();
    if (hr == S_OK) hr = object->QueryInterface(iid, result);
    if (hr != S_OK) delete object;
    return hr;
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
