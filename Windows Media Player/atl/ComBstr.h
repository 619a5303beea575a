// A BSTR that frees itself.
#pragma once

#include <windows.h>
#include <oleauto.h>

class ComBstr {
 public:
  ComBstr() = default;
  explicit ComBstr(const wchar_t *text) : value(text ? SysAllocString(text) : nullptr) {}
  ~ComBstr() { SysFreeString(value); }
  ComBstr(const ComBstr &) = delete;
  ComBstr &operator=(const ComBstr &) = delete;

  operator BSTR() const { return value; }
  BSTR Get() const { return value; }
  UINT Length() const { return SysStringLen(value); }

  // For an out parameter; what was held is freed first.
  BSTR *Receive() {
    SysFreeString(value);
    value = nullptr;
    return &value;
  }
  BSTR Detach() {
    BSTR text = value;
    value = nullptr;
    return text;
  }

 private:
  BSTR value = nullptr;
};
