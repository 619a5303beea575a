// Which page the panel shows for a text received from the sender.
#pragma once

#include <string>

#include "forms/Uri.h"

// True when the text begins "http://", compared case-sensitively.
bool veryfyUrl(const std::wstring &urlStr);

// "http://" + FallbackHost() + "/winamp.php?&a=&t=" (FallbackHost.h).
std::wstring fallbackUrl();

// The address to show for a received text: the text itself when veryfyUrl
// takes it and it is an absolute http address (forms::Uri::TryCreate, which
// holds the one rule), fallbackUrl() otherwise. False, with `target`
// untouched, only when a FallbackHost that names no host makes the fallback no
// address either.
bool chooseTarget(const std::wstring &text, forms::Uri &target);
