// Small owners for COM resources: an interface pointer, a BSTR, a VARIANT and
// a SAFEARRAY.
// Each frees what it holds when it goes out of scope, so early returns cannot
// leak a reference.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>

// Holds one reference on an interface.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr &) = delete;
  ComPtr &operator=(const ComPtr &) = delete;
  ComPtr(ComPtr &&other) noexcept : pointer(other.Detach()) {}
  ComPtr &operator=(ComPtr &&other) noexcept {
    if (this != &other) Attach(other.Detach());
    return *this;
  }
  ~ComPtr() { Reset(); }

  // Takes over a reference that the caller already holds.
  static ComPtr Adopt(T *raw) {
    ComPtr result;
    result.pointer = raw;
    return result;
  }
  // Adds a reference of its own.
  static ComPtr Share(T *raw) {
    if (raw) raw->AddRef();
    return Adopt(raw);
  }

  T *Get() const { return pointer; }
  T *operator->() const { return pointer; }
  explicit operator bool() const { return pointer != nullptr; }

  // Out-parameter slot; whatever was held before is released first.
  T **Receive() {
    Reset();
    return &pointer;
  }
  void **ReceiveVoid() { return reinterpret_cast<void **>(Receive()); }

  void Reset() {
    T *old = pointer;
    pointer = nullptr;
    if (old) old->Release();
  }
  void Attach(T *raw) {
    Reset();
    pointer = raw;
  }
  T *Detach() {
    T *raw = pointer;
    pointer = nullptr;
    return raw;
  }

  // QueryInterface into another owner; true when the interface was given.
  template <class U>
  bool As(const IID &iid, ComPtr<U> &out) const {
    if (!pointer) {
      out.Reset();
      return false;
    }
    return SUCCEEDED(pointer->QueryInterface(iid, out.ReceiveVoid())) && out;
  }

 private:
  T *pointer = nullptr;
};

// Owns a BSTR (SysAllocString/SysFreeString).
class BStr {
 public:
  BStr() = default;
  explicit BStr(const wchar_t *text) : value(text ? SysAllocString(text) : nullptr) {}
  BStr(const BStr &) = delete;
  BStr &operator=(const BStr &) = delete;
  ~BStr() { Reset(); }

  BSTR Get() const { return value; }
  BSTR *Receive() {
    Reset();
    return &value;
  }
  void Reset(BSTR replacement = nullptr) {
    if (value) SysFreeString(value);
    value = replacement;
  }
  BSTR Detach() {
    BSTR raw = value;
    value = nullptr;
    return raw;
  }

 private:
  BSTR value = nullptr;
};

// Owns a VARIANT (VariantInit/VariantClear).
class Variant {
 public:
  Variant() { VariantInit(&value); }
  explicit Variant(LONG number) {
    VariantInit(&value);
    V_VT(&value) = VT_I4;
    V_I4(&value) = number;
  }
  Variant(const Variant &) = delete;
  Variant &operator=(const Variant &) = delete;
  ~Variant() { VariantClear(&value); }

  VARIANT *Get() { return &value; }
  const VARIANT *Get() const { return &value; }
  VARIANT *Receive() {
    VariantClear(&value);
    return &value;
  }

 private:
  VARIANT value;
};

// Owns a SAFEARRAY (SafeArrayDestroy, which also frees what its elements own).
class SafeArray {
 public:
  explicit SafeArray(SAFEARRAY *array = nullptr) : array(array) {}
  SafeArray(const SafeArray &) = delete;
  SafeArray &operator=(const SafeArray &) = delete;
  ~SafeArray() {
    if (array) SafeArrayDestroy(array);
  }

  SAFEARRAY *Get() const { return array; }

 private:
  SAFEARRAY *array;
};
