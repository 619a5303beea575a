// How an object's reference count moves: plainly for objects that live in one
// apartment, with interlocked operations for objects that any thread may call.
#pragma once

#include <windows.h>

struct CComSingleThreadModel {
  static ULONG Increment(LONG *count) { return static_cast<ULONG>(++*count); }
  static ULONG Decrement(LONG *count) { return static_cast<ULONG>(--*count); }
};

struct CComMultiThreadModel {
  static ULONG Increment(LONG *count) { return static_cast<ULONG>(InterlockedIncrement(count)); }
  static ULONG Decrement(LONG *count) { return static_cast<ULONG>(InterlockedDecrement(count)); }
};
