// Tiny owners for what the forms take from the system: a COM interface
// pointer, a BSTR, a GDI object, a window's device context, a memory device
// context.
// Each gives back what it holds when it goes out of scope.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>

#include <utility>

namespace forms {

// Holds one reference on an interface.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr &) = delete;
  ComPtr &operator=(const ComPtr &) = delete;
  ComPtr(ComPtr &&other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
  ComPtr &operator=(ComPtr &&other) noexcept {
    if (this != &other) Reset(std::exchange(other.pointer, nullptr));
    return *this;
  }
  ~ComPtr() { Reset(); }

  T *Get() const { return pointer; }
  T *operator->() const { return pointer; }
  explicit operator bool() const { return pointer != nullptr; }

  // Out-parameter slot; whatever was held is released first.
  T **Receive() {
    Reset();
    return &pointer;
  }
  void **ReceiveVoid() { return reinterpret_cast<void **>(Receive()); }

  // Takes over a reference that the caller holds.
  void Reset(T *adopted = nullptr) {
    T *old = std::exchange(pointer, adopted);
    if (old) old->Release();
  }

  // QueryInterface into another owner; true when the object has it.
  template <class U>
  bool As(REFIID iid, ComPtr<U> &out) const {
    out.Reset();
    return pointer && SUCCEEDED(pointer->QueryInterface(iid, out.ReceiveVoid())) && out;
  }

 private:
  T *pointer = nullptr;
};

// A BSTR, freed with SysFreeString.
class BStr {
 public:
  explicit BStr(const wchar_t *text) : value(SysAllocString(text)) {}
  BStr(const BStr &) = delete;
  BStr &operator=(const BStr &) = delete;
  ~BStr() { SysFreeString(value); }
  BSTR Get() const { return value; }

 private:
  BSTR value;
};

// A GDI object (bitmap, brush) deleted with DeleteObject.
template <class T>
class GdiObject {
 public:
  explicit GdiObject(T object = nullptr) : object(object) {}
  GdiObject(const GdiObject &) = delete;
  GdiObject &operator=(const GdiObject &) = delete;
  GdiObject(GdiObject &&other) noexcept : object(std::exchange(other.object, nullptr)) {}
  GdiObject &operator=(GdiObject &&other) noexcept {
    if (this != &other) Reset(std::exchange(other.object, nullptr));
    return *this;
  }
  ~GdiObject() { Reset(); }

  T Get() const { return object; }
  void Reset(T replacement = nullptr) {
    T old = std::exchange(object, replacement);
    if (old) DeleteObject(old);
  }

 private:
  T object;
};

// The device context of a window, from GetDC, given back with ReleaseDC.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window(window), dc(GetDC(window)) {}
  WindowDC(const WindowDC &) = delete;
  WindowDC &operator=(const WindowDC &) = delete;
  ~WindowDC() {
    if (dc) ReleaseDC(window, dc);
  }
  HDC Get() const { return dc; }

 private:
  HWND window;
  HDC dc;
};

// A memory device context with one bitmap selected into it for a while.
class MemoryDC {
 public:
  MemoryDC(HDC compatibleWith, HBITMAP bitmap) : dc(CreateCompatibleDC(compatibleWith)) {
    if (dc) previous = SelectObject(dc, bitmap);
  }
  MemoryDC(const MemoryDC &) = delete;
  MemoryDC &operator=(const MemoryDC &) = delete;
  ~MemoryDC() {
    if (!dc) return;
    SelectObject(dc, previous);
    DeleteDC(dc);
  }
  HDC Get() const { return dc; }

 private:
  HDC dc;
  HGDIOBJ previous = nullptr;
};

}  // namespace forms
