// Figures that the stand-in iTunes takes of the running companion program,
// printed on stdout for bench.sh.
#pragma once

#include <windows.h>

class Companion;
class ITunesWindow;

// How long a message sent to the panel waits for the loop, and the length of
// a pass that follows from it.
void SampleLoop(HWND panel, int samples);

// From a sender's send to the request at the site stub, over `sends`
// addresses, each sent once the previous one was fetched.
bool SampleSends(int sends);

// How many passes of the loop the forms need to follow the iTunes window: a
// plain move, `moves` times, and a screen-wide window that is narrowed.
bool SampleFollowing(ITunesWindow &itunes, Companion &companion, int moves);
