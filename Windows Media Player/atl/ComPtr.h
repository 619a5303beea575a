// An owning reference to a COM interface: it adds a reference when it takes a
// pointer and releases what it held when reassigned or destroyed.
#pragma once

#include <windows.h>
#include <unknwn.h>

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(T *pointer) : p(pointer) {
    if (p) p->AddRef();
  }
  ComPtr(const ComPtr &other) : ComPtr(other.p) {}
  ComPtr(ComPtr &&other) noexcept : p(other.Detach()) {}
  ~ComPtr() { Reset(); }

  ComPtr &operator=(T *pointer) {
    if (pointer) pointer->AddRef();
    T *old = p;
    p = pointer;
    if (old) old->Release();
    return *this;
  }
  ComPtr &operator=(const ComPtr &other) { return *this = other.p; }
  ComPtr &operator=(ComPtr &&other) noexcept {
    if (this != &other) Attach(other.Detach());
    return *this;
  }

  operator T *() const { return p; }
  T *operator->() const { return p; }
  T *Get() const { return p; }

  // For an out parameter that hands over a reference; what was held goes first.
  T **Receive() {
    Reset();
    return &p;
  }
  void **ReceiveVoid() { return reinterpret_cast<void **>(Receive()); }

  void Reset() {
    T *old = p;
    p = nullptr;
    if (old) old->Release();
  }
  // Takes over a reference the caller holds.
  void Attach(T *pointer) {
    T *old = p;
    p = pointer;
    if (old) old->Release();
  }
  T *Detach() {
    T *pointer = p;
    p = nullptr;
    return pointer;
  }

  // Holds source's T interface, or nothing when source is null or lacks it.
  HRESULT QueryFrom(IUnknown *source) {
    T *found = nullptr;
    HRESULT hr = source ? source->QueryInterface(__uuidof(T), reinterpret_cast<void **>(&found)) : E_POINTER;
    Attach(found);  // source may be kept alive only by what is held now
    return hr;
  }

  // Hands out one more reference.
  HRESULT CopyTo(T **out) const {
    if (!out) return E_POINTER;
    *out = p;
    if (p) p->AddRef();
    return S_OK;
  }

 private:
  T *p = nullptr;
};
