// corvella_itunes_standin.exe: the stand-in iTunes as a program of its own, for the
// screenshot and the benchmark. It opens its "iTunes" window, starts the
// shipped companion beside it and reports on stdout:
//   started in <ms> ms             from CreateProcess to both forms shown,
//                                  once per start (--starts N, default 1)
//   ready                          the last start's forms are placed beside
//                                  the window (and collapsed to the strip with
//                                  --collapse); the program then idles beside
//                                  it for --hold-ms, or until the file given
//                                  with --until-file exists. --bare: the
//                                  program started is the bare baseline
//                                  (--companion PATH), which has windows with
//                                  the forms' titles but no placement passes
//   answer ... ; pass about <ms>   with --loop-samples N: how long a message
//                                  sent to the panel waits for the loop, and
//                                  the length of a pass that follows from it
//   send to request at the site: ...
//                                  with --sends N: from a sender's send to
//                                  the fetch at a loopback site stub
//   send to Navigate: ...          also with --navigate-stamps FILE, when the
//                                  program started is the bench build
//                                  (--companion PATH) in the "fake" prefix
//   move followed after: ..., screen-wide window narrowed, ...
//                                  with --follow N: passes of the loop until
//                                  the forms follow the window (Figures.h)
//   exit code <n>                  after the iTunes window went away
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Companion.h"
#include "Figures.h"
#include "ITunesWindow.h"
#include "Pump.h"
#include "Timing.h"
#include "WinePath.h"

namespace {

constexpr DWORD kStartMs = 60000;

using testing_support::Milliseconds;
using testing_support::Now;

// The loop has placed the panel (and, when asked, the strip) beside the
// window, and painted them. A bare program (`bare`) has no placement passes.
bool WaitUntilPlaced(const RECT &itunes, HWND itunesWindow, Companion &companion, bool collapse,
                     bool bare) {
  const HWND panel = companion.Panel();
  const HWND strip = companion.Strip();
  const int height = itunes.bottom - itunes.top;
  // Exactly as a whole pass leaves them: within the first one the forms are
  // moved first and sized after, so their place alone does not tell.
  auto placed = [&](const expected::Box &panelBox, const expected::Box &stripBox) {
    return ScreenBox(panel) == panelBox && ScreenBox(strip) == stripBox;
  };
  if (!testing_support::PumpUntil(
          [&] { return placed(expected::panelBeside(itunes, height - expected::kPanelBelowTop),
                              expected::stripAway(itunes)); },
          kStartMs))
    return false;
  if (collapse) {
    // A click on the panel's tab (its third control, front to back).
    PostClick(ChildrenFrontToBack(panel).at(2));
    if (!testing_support::PumpUntil(
            [&] { return placed(expected::panelAway(itunes), expected::stripBeside(itunes, height)); },
            kStartMs))
      return false;
  }
  return bare || companion.WaitForPasses(itunesWindow, 2, kStartMs);
}

}  // namespace

int main(int argc, char **argv) {
  int starts = 1;
  DWORD holdMs = 0;
  bool collapse = false;
  bool bare = false;
  int loopSamples = 0;
  int sends = 0;
  int follow = 0;
  std::wstring companionPath = Companion::ShippedPath();
  std::string navigateStamps;
  std::string untilFile;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--starts") && i + 1 < argc) starts = std::max(1, atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--hold-ms") && i + 1 < argc) holdMs = strtoul(argv[++i], nullptr, 10);
    else if (!std::strcmp(argv[i], "--collapse")) collapse = true;
    else if (!std::strcmp(argv[i], "--bare")) bare = true;
    else if (!std::strcmp(argv[i], "--loop-samples") && i + 1 < argc) loopSamples = atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--sends") && i + 1 < argc) sends = atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--follow") && i + 1 < argc) follow = atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--companion") && i + 1 < argc) companionPath = testing_support::WinePath(argv[++i]);
    else if (!std::strcmp(argv[i], "--navigate-stamps") && i + 1 < argc) navigateStamps = testing_support::WinePathA(argv[++i]);
    else if (!std::strcmp(argv[i], "--until-file") && i + 1 < argc) untilFile = testing_support::WinePathA(argv[++i]);
    else {
      std::fprintf(stderr,
                   "usage: %s [--starts N] [--hold-ms MS] [--collapse] [--bare] [--loop-samples N] "
                   "[--sends N] [--follow N] [--companion PATH] [--navigate-stamps FILE] "
                   "[--until-file FILE]\n",
                   argv[0]);
      return 2;
    }
  }

  srand(GetTickCount());
  // The program started below inherits it.
  if (!navigateStamps.empty()) SetEnvironmentVariableA("CORVELLA_NAVIGATE_STAMPS", navigateStamps.c_str());
  const RECT bounds = {20, 60, 740, 760};
  ITunesWindow itunes(bounds);
  for (int start = 1; start <= starts; ++start) {
    Companion companion;
    const long long before = Now();
    if (!companion.Start(L"\"" + companionPath + L"\"")) {
      std::fprintf(stderr, "cannot start %ls\n", companionPath.c_str());
      return 1;
    }
    if (!companion.WaitForForms(kStartMs)) {
      std::fprintf(stderr, "the forms did not show\n");
      return 1;
    }
    std::printf("started in %.0f ms\n", Milliseconds(Now() - before));
    std::fflush(stdout);
    DWORD code = 0;
    if (start < starts) {
      PostMessageW(companion.Panel(), WM_CLOSE, 0, 0);
      companion.WaitForExit(kStartMs, code);
      continue;
    }

    if (!WaitUntilPlaced(bounds, itunes.Handle(), companion, collapse, bare)) {
      std::fprintf(stderr, "the forms were not placed beside the window\n");
      return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    testing_support::PumpUntil(
        [&] { return !untilFile.empty() && GetFileAttributesA(untilFile.c_str()) != INVALID_FILE_ATTRIBUTES; },
        holdMs);
    if (loopSamples > 0) SampleLoop(companion.Panel(), loopSamples);
    std::vector<long long> sentAt;
    if (sends > 0 && !SampleSends(sends, sentAt)) return 1;
    if (follow > 0 && !SampleFollowing(itunes, companion, follow)) return 1;
    itunes.Destroy();
    if (!companion.WaitForExit(kStartMs, code)) {
      std::fprintf(stderr, "the program did not end\n");
      return 1;
    }
    std::printf("exit code %lu\n", static_cast<unsigned long>(code));
    if (!navigateStamps.empty()) PrintSendToNavigate(sentAt, navigateStamps);
  }
  return 0;
}
