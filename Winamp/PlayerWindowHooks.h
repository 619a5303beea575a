// The player tells of a new track only by messages to its main window, so
// the plugin subclasses that window, once for each character set.
#pragma once

#include <windows.h>

// The hooks react to the player's notices from here until quit.
void ActivatePlayerHooks();

// Installs the wide subclass (PlayerWindowHookW), then the ANSI one
// (PlayerWindowHookA), which therefore sees each message first. A procedure
// that an earlier quit had to leave in the same window's chain is not
// installed a second time: it takes up its work again where it is.
void HookPlayerWindow(HWND window);
void HookPlayerWindowAnsi(HWND window);

// Stops both procedures reacting and takes them off their window, the ANSI
// one first, each only while it is the window's current procedure: another
// subclass installed later keeps a pointer to ours and calls it. A procedure
// that cannot come off stays in the chain and passes every message on. False
// when one stayed, so this module's code must stay loaded.
bool UnhookPlayerWindow();

LRESULT CALLBACK PlayerWindowHookW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PlayerWindowHookA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
