// The player's UTF-16 texts and the page's 8-bit text, in the thread's ANSI
// code page: the page addresses are built in it, and bytes the encoder passes
// unchanged reach the browser as the characters they stand for there.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

#include "LeadBytes.h"

namespace pages {

// The calling thread's ANSI code page, looked up once: a page makes several
// conversions, and each one through CP_THREAD_ACP would look it up again.
class ThreadCodePage {
 public:
  ThreadCodePage();

  // The text up to its first NUL; characters the code page lacks become what
  // the system substitutes ("?"). A null text, or one that does not convert,
  // gives an empty text.
  std::string Ansi(const wchar_t *text) const;
  // A finished address, for the browser: a new string the caller frees, or
  // null without memory for it.
  BSTR Bstr(const std::string &text) const;
  // The code page's lead bytes; none for a single-byte one.
  LeadBytes Leads() const;

 private:
  UINT codePage;
};

}  // namespace pages
