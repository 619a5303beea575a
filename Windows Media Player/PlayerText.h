// The player's UTF-16 texts and the page's 8-bit text, in the thread's ANSI
// code page: the page addresses are built in it, and bytes the encoder passes
// unchanged reach the browser as the characters they stand for there.
#pragma once

#include <string>

#include "LeadBytes.h"

namespace pages {

// The text up to its first NUL; characters the code page lacks become what
// the system substitutes ("?"). A null text, or one that does not convert,
// gives an empty text.
std::string AnsiFromPlayerText(const wchar_t *text);

// A finished address, for the browser.
std::wstring WideFromAnsi(const std::string &text);

// The lead bytes of that code page; none for a single-byte one.
LeadBytes ThreadLeadBytes();

}  // namespace pages
