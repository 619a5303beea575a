// itunes_standin.exe: the stand-in iTunes as a program of its own, for the
// screenshot and the benchmark. It opens its "iTunes" window, starts the
// shipped companion beside it and reports on stdout:
//   started in <ms> ms             from CreateProcess to both forms shown,
//                                  once per start (--starts N, default 1)
//   ready                          the last start's forms are up (and
//                                  arranged with --arrange); the program then
//                                  idles beside it for --hold-ms
//   answer <min> <mean> <p50> <max> ms; pass about <ms>
//                                  with --loop-samples N: how long a message
//                                  sent to the panel waits for the loop, and
//                                  the length of a pass that follows from it
//   exit code <n>                  after the iTunes window went away
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Companion.h"
#include "Expected.h"
#include "ITunesWindow.h"
#include "Pump.h"

namespace {

constexpr DWORD kStartMs = 60000;

double Milliseconds(LONGLONG ticks) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

LONGLONG Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// The placement beside iTunes is not the program's yet: put the panel at
// the window's right edge, and the strip over the window's light client
// area, where its see-through parts show best, so that a screenshot shows
// both.
void Arrange(const RECT &itunes, Companion &companion) {
  const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(companion.Panel(), nullptr, itunes.right, itunes.top + 5, 0, 0, flags);
  SetWindowPos(companion.Strip(), nullptr, itunes.right - 120, itunes.top + 60, 0, 0, flags);
  // Two passes of the loop: moved and painted.
  companion.WaitForPasses(companion.Panel(), 2, kStartMs);
  companion.WaitForPasses(companion.Strip(), 2, kStartMs);
}

void SampleLoop(HWND panel, int samples) {
  std::vector<double> waits;
  srand(GetTickCount());
  for (int i = 0; i < samples; ++i) {
    // Sent at no particular point of the loop's pass.
    testing_support::PumpFor(static_cast<DWORD>(rand() % 30));
    const LONGLONG before = Now();
    DWORD_PTR answer;
    if (!SendMessageTimeoutW(panel, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer)) break;
    waits.push_back(Milliseconds(Now() - before));
  }
  if (waits.empty()) return;
  std::sort(waits.begin(), waits.end());
  double sum = 0;
  for (double w : waits) sum += w;
  // A message that arrives at a random moment waits for the rest of the
  // pass, on top of the cost of sending it (about the shortest wait): the
  // pass lasts about twice the mean wait beyond that.
  const double mean = sum / waits.size();
  std::printf("answer %.1f %.1f %.1f %.1f ms (min, mean, median, max of %zu); pass about %.1f ms\n",
              waits.front(), mean, waits[waits.size() / 2], waits.back(), waits.size(),
              2 * (mean - waits.front()));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  int starts = 1;
  DWORD holdMs = 0;
  bool arrange = false;
  int loopSamples = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--starts") && i + 1 < argc) starts = std::max(1, atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--hold-ms") && i + 1 < argc) holdMs = strtoul(argv[++i], nullptr, 10);
    else if (!std::strcmp(argv[i], "--arrange")) arrange = true;
    else if (!std::strcmp(argv[i], "--loop-samples") && i + 1 < argc) loopSamples = atoi(argv[++i]);
    else {
      std::fprintf(stderr, "usage: %s [--starts N] [--hold-ms MS] [--arrange] [--loop-samples N]\n",
                   argv[0]);
      return 2;
    }
  }

  const RECT bounds = {20, 60, 740, 760};
  ITunesWindow itunes(bounds);
  for (int start = 1; start <= starts; ++start) {
    Companion companion;
    const LONGLONG before = Now();
    if (!companion.Start()) {
      std::fprintf(stderr, "cannot start %ls\n", Companion::ShippedPath().c_str());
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

    if (arrange) Arrange(bounds, companion);
    std::printf("ready\n");
    std::fflush(stdout);
    testing_support::PumpFor(holdMs);
    if (loopSamples > 0) SampleLoop(companion.Panel(), loopSamples);
    itunes.Destroy();
    if (!companion.WaitForExit(kStartMs, code)) {
      std::fprintf(stderr, "the program did not end\n");
      return 1;
    }
    std::printf("exit code %lu\n", static_cast<unsigned long>(code));
  }
  return 0;
}
