// The one guard at every place the player (or COM, or the window manager)
// calls into this DLL: a COM method, a window procedure, an export, a class
// table's creation function. An exception must not leave the DLL: it would
// unwind through the caller's frames, which were not built for it, and end the
// player. Below these places the code may throw (a failed allocation); each
// boundary says what the caller then gets.
#pragma once

#include <utility>

// Runs work; an exception that escapes it gives failure instead.
template <class Result, class Work>
Result Guarded(Result failure, Work &&work) noexcept {
  try {
    return std::forward<Work>(work)();
  } catch (...) {
    return failure;
  }
}

// The same where the caller expects no answer (a player event): the
// exception is swallowed.
template <class Work>
void Guarded(Work &&work) noexcept {
  try {
    std::forward<Work>(work)();
  } catch (...) {
  }
}
