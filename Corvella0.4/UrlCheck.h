// Which page the panel shows for a text received from the sender.
#pragma once

#include <string>

// True when the text begins "http://", compared case-sensitively.
bool veryfyUrl(const std::wstring &urlStr);

// True when the text is an absolute http address the panel may navigate to:
//   - it begins "http://" (lower case);
//   - it holds no control character (U+0000-U+001F, U+007F-U+009F) anywhere;
//   - its authority (what follows "http://" up to the first '/', '?', '#' or
//     the end) is [userinfo@]host[:port], split at the last '@';
//   - the host is not empty and holds no space, or it is an IP literal in
//     brackets made of hex digits, ':' and '.';
//   - a port, when a ':' follows the host, is 1 to 5 digits worth 1-65535.
// Path, query and fragment are taken as they are.
bool isWellFormedHttpAddress(const std::wstring &text);

// "http://" + FallbackHost() + "/winamp.php?&a=&t=" (FallbackHost.h).
std::wstring fallbackUrl();

// The address to show for a received text: the text itself when it is an http
// address by both checks above, fallbackUrl() otherwise.
std::wstring chooseTarget(const std::wstring &text);
