// Tells running players that the set of installed plug-ins changed, so that
// one already open lists (or drops) this plug-in without a restart.
#pragma once

// Posted, not sent: a registration tool must not hang on a window that does
// not answer, and every player window gets it whatever its process.
void BroadcastPluginAddRemove();
