// Module-wide state of the plugin, shared between the host's thread and the
// browser threads. Everything here is set up by init and lives until quit.
#pragma once

#include <windows.h>
#include <atomic>

#include "MediaLibraryHost.h"
#include "browser/ComPtr.h"

class HTMLControl;

extern PluginRecord pluginRecord;

// Thread-local slot in which each browser thread keeps its own HTMLControl.
extern DWORD controlSlot;

// Host functions; 0 when the host does not supply them.
extern SkinColourFn skinColour;
extern DialogPreHandlerFn dialogPreHandler;
extern DrawChildBordersFn drawChildBorders;

// The player's scripting object, with a reference held from init until quit;
// only the host's thread uses it (browser threads get it marshalled).
extern ComPtr<IDispatch> playerDispatch;
extern INT_PTR treeItemId;

// The control of the newest view whose browser thread runs, 0 while none:
// the one that follows the track changes. Written on the host's thread, read
// on the browser threads.
extern std::atomic<HTMLControl *> currentControl;
// Set by ShowTrackPage while the browser is busy; read on the host's thread.
extern std::atomic<bool> pendingNavigation;

// The browser thread's own control, from controlSlot (0 on other threads).
HTMLControl *ThreadControl();
