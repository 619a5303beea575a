// The one guard at every boundary where the player, its media library, the
// browser or the system calls into the plugin: window and dialog procedures,
// APC routines, thread routines, COM methods and the exports. The caller is
// no C++ code, so an exception that crossed the boundary would end the
// player; whatever escapes the body becomes the boundary's failure answer.
#pragma once

template <class Result, class Body>
Result Guarded(Result failure, Body &&body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// A boundary that answers nothing.
template <class Body>
void Guarded(Body &&body) noexcept {
  try {
    body();
  } catch (...) {
  }
}
