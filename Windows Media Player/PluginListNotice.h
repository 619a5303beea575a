// Tells running players that the set of installed plug-ins changed.
#pragma once

// Posts "WMPlayer_PluginAddRemove" to every top-level window; waits for none.
void BroadcastPluginAddRemove();
