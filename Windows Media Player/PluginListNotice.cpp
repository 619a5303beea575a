/*
 * Registers the shared message name and posts it to every top-level window.
 */
#include "PluginListNotice.h"

#include <windows.h>

void BroadcastPluginAddRemove() {
  UINT message = RegisterWindowMessageA("WMPlayer_PluginAddRemove");
  PostMessageA(HWND_BROADCAST, message, 0, 0);
}
