// The module's lock count as seen by the objects: each live object holds one
// lock, so that DllCanUnloadNow answers S_FALSE while it exists.
#pragma once

void ModuleLock();
void ModuleUnlock();
