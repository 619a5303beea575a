// The plugin's two subclass procedures on the player's main window.
#pragma once

#include <windows.h>

// Installs and removes the wide subclass (PlayerWindowHookW).
void HookPlayerWindow(HWND window);
void UnhookPlayerWindow(HWND window);

LRESULT CALLBACK PlayerWindowHookW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PlayerWindowHookA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
