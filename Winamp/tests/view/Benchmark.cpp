// Measures, under Wine as shipped (32-bit), how long the plugin takes from a
// track start on the player window to the browser's Navigate call, and how
// long init takes. Prints a table; not a pass/fail test.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FakeBrowserClient.h"
#include "SiteStub.h"
#include "Timing.h"
#include "WinampHost.h"

namespace {

using testing_support::Milliseconds;
using testing_support::Now;
using testing_support::Percentile;

}  // namespace

int main(int argc, char **argv) {
  int tracks = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;

  SiteStub site;
  if (!site.StartAsSiteProxy() || !fake_browser::Load()) {
    std::fprintf(stderr, "cannot start the site stub or load the fake browser\n");
    return 2;
  }
  // The fake records each Navigate and reports every page complete without
  // fetching it: what is measured is the plugin's path alone.
  fake_browser::SetOptions(16 /* FB_NO_FETCH */);
  fake_browser::ForceReadyState(4);
  winamp_host::Host host;
  if (!host.Load()) {
    std::fprintf(stderr, "cannot load the plugin\n");
    return 2;
  }
  long long before = Now();
  host.Init();
  double initMs = Milliseconds(Now() - before);

  host.player.playState = 0;
  if (!host.OpenView() ||
      !host.PumpUntil([] { return !fake_browser::NavigatedAddresses().empty(); }, 20000)) {
    std::fprintf(stderr, "the view did not show its start page\n");
    return 2;
  }

  std::vector<double> toNavigate;
  for (int i = 0; i < tracks; ++i) {
    host.player.SetTrack("C:\\Music\\bench.mp3", "Song " + std::to_string(i), "Band", i);
    fake_browser::ClearLog();
    long long start = Now();
    host.SendToPlayer(WM_USER, 0, 3003);
    if (!host.PumpUntil([] { return !fake_browser::NavigateTimes().empty(); }, 20000)) {
      std::fprintf(stderr, "track %d never reached the browser\n", i);
      return 1;
    }
    std::vector<long long> times = fake_browser::NavigateTimes();
    if (times.size() != 1) {
      std::fprintf(stderr, "track %d: %zu navigations\n", i, times.size());
      return 1;
    }
    toNavigate.push_back(Milliseconds(times[0] - start));
  }
  host.CloseView();
  host.WaitForViewThreads(20000);

  std::printf("| measure (ms, Wine, 32-bit)              | median | p95    | max    |\n");
  std::printf("|-----------------------------------------|--------|--------|--------|\n");
  std::printf("| track start -> Navigate (%5d starts)  | %6.3f | %6.3f | %6.3f |\n", tracks,
              Percentile(toNavigate, 0.5), Percentile(toNavigate, 0.95), Percentile(toNavigate, 1.0));
  std::printf("| init (once)                             | %6.3f |        |        |\n", initMs);
  return 0;
}
