// Figures that the stand-in iTunes takes of the running companion program,
// printed on stdout for bench.sh.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class Companion;
class ITunesWindow;

// How long a message sent to the panel waits for the loop, and the length of
// a pass that follows from it.
void SampleLoop(HWND panel, int samples);

// From a sender's send to the request at the site stub, over `sends`
// addresses, each sent once the previous one was fetched. The moment of each
// send (QueryPerformanceCounter) goes to sentAt.
bool SampleSends(int sends, std::vector<long long> &sentAt);

// From each send to the Navigate that it led to, the latter read from the
// file that the bench build of the program writes when it ends (one moment a
// line, the first for the placeholder address shown at start).
void PrintSendToNavigate(const std::vector<long long> &sentAt, const std::string &stampsFile);

// How many passes of the loop the forms need to follow the iTunes window: a
// plain move, `moves` times, and a screen-wide window that the program
// narrows, 10 times; "0 passes" counts the times they did not follow within
// 20 passes.
bool SampleFollowing(ITunesWindow &itunes, Companion &companion, int moves);
