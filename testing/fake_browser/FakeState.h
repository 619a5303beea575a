// Process-wide state of the fake browser DLL: the call log, the options and
// forced ready state set by tests, and the counts that tell whether every
// object and every reference was given back.
#pragma once

#include <windows.h>

#include <string>

namespace fake_browser {

void Log(const std::string &line);
void LogF(const char *format, ...) __attribute__((format(printf, 1, 2)));
void RecordNavigateTime();

unsigned Options();
int ForcedReadyState();  // -1: none

// Objects alive; references held on client sites, in-place sites and sinks;
// server locks.
extern volatile LONG liveObjects;
extern volatile LONG heldSiteReferences;
extern volatile LONG serverLocks;

// The most recently created object that still lives: its notification
// window, which the Fire* functions reach with SendMessage.
void SetLatestWindow(HWND window);
void ForgetLatestWindow(HWND window);
HWND LatestWindow();

extern HMODULE module;

// FakeBrowser_HoldCreation: while held, creation waits for the event.
extern volatile LONG creationHeld;
extern HANDLE creationReleased;
// FakeBrowser_HoldNavigation: while held, Navigate waits for the event.
extern volatile LONG navigationHeld;
extern HANDLE navigationReleased;

std::string Utf8(const wchar_t *text, int length = -1);
std::string HResult(HRESULT hr);  // "0x80004001"

}  // namespace fake_browser
