// Starts the updater program that ships beside the player.
#pragma once

// Opens <player folder>\Plugins\quillo_update.exe hidden, with the plug-in
// version as its command line. Neither waits nor reports: a missing updater
// or a failed launch is silently ignored.
void LaunchUpdater();
