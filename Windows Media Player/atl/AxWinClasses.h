// The control-host window classes "AtlAxWin100" and "AtlAxWinLic100".
//
// A window of either class hosts one control (AxHost.h). When its title is not
// empty at creation, the title names the control to create (a class
// identifier in braces or a ProgID); the window is not made when that control
// cannot be. A window of the licensing class takes a license key as its
// creation data (a wide string, or null for none). The window answers
// WM_ATLGETHOST with its host's IUnknown and WM_ATLGETCONTROL with the
// control's, each with a reference added for the caller (0 when there is
// none). It sizes the control with its client area and takes the control
// down on WM_DESTROY.
#pragma once

#include <windows.h>

constexpr const char kAxWinClassName[] = "AtlAxWin100";
constexpr const char kAxWinLicClassName[] = "AtlAxWinLic100";

// Registers both classes for the module's instance (never as global
// classes), where that instance has not got them yet; the module's Term
// unregisters them. Also registers the two window messages.
BOOL AtlAxWinInit();

UINT AxGetHostMessage();     // "WM_ATLGETHOST"
UINT AxGetControlMessage();  // "WM_ATLGETCONTROL"
