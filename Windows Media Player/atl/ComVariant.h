// A VARIANT that clears itself: usable wherever a VARIANT* is asked for.
#pragma once

#include <windows.h>
#include <oleauto.h>

class ComVariant : public VARIANT {
 public:
  ComVariant() { VariantInit(this); }
  ~ComVariant() { VariantClear(this); }
  ComVariant(const ComVariant &) = delete;
  ComVariant &operator=(const ComVariant &) = delete;

  HRESULT Clear() { return VariantClear(this); }
  // For an out parameter; what was held is cleared first.
  VARIANT *Receive() {
    VariantClear(this);
    return this;
  }
};
