// The system's colours, read when asked (they differ between systems and
// themes, so the forms never keep a number of their own).
#pragma once

#include <windows.h>

namespace forms {
namespace SystemColors {

// The face of three-dimensional elements, a form's usual background.
inline COLORREF Control() { return GetSysColor(COLOR_3DFACE); }

// The darkest shade of three-dimensional elements (COLOR_3DDKSHADOW).
inline COLORREF ControlDarkDark() { return GetSysColor(COLOR_3DDKSHADOW); }

}  // namespace SystemColors
}  // namespace forms
