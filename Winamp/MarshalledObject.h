// The player's scripting object marshalled for another thread of the process.
// Marshalled data holds a reference on the object; data never unmarshalled is
// given back with that reference when its owner goes.
#pragma once

#include <windows.h>
#include <objbase.h>

#include "browser/ComPtr.h"

class MarshalledDispatch {
 public:
  MarshalledDispatch() = default;
  // Empty when there is no object or it cannot be marshalled.
  static MarshalledDispatch Of(IDispatch *object);
  MarshalledDispatch(const MarshalledDispatch &) = delete;
  MarshalledDispatch &operator=(const MarshalledDispatch &) = delete;
  MarshalledDispatch(MarshalledDispatch &&other) noexcept : stream(other.stream) { other.stream = nullptr; }
  MarshalledDispatch &operator=(MarshalledDispatch &&other) noexcept;
  ~MarshalledDispatch() { Discard(); }

  // On the thread it was marshalled for: the object, or null; the data is
  // used up either way.
  ComPtr<IDispatch> Unmarshal();
  // Gives back data that will not be unmarshalled, with its reference.
  void Discard();

 private:
  IStream *stream = nullptr;
};
