/*
 * Sends one library request, sub-id in lParam, and returns the window's answer.
 */
#include "LibraryWindow.h"

#include "ModuleState.h"

INT_PTR SendToLibrary(WPARAM wParam, LPARAM subId) {
  return SendMessageA(pluginRecord.libraryWindow, ml::kLibraryMessage, wParam, subId);
}
