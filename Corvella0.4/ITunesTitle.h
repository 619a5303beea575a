// The iTunes window is another program's: the companion knows it only by
// this title.
#pragma once

constexpr wchar_t kITunesTitle[] = L"iTunes";
