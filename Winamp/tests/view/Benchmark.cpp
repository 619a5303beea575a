// Measures, under Wine as shipped (32-bit), how long the plugin takes from a
// track start on the player window to the browser's Navigate call, and how
// long init takes. Absolute times on these machines move several-fold between
// runs, so each track start is paired with a bare baseline in the same run:
// the same 11 player queries sent with plain SendMessage from a plain thread
// to the same stand-in player window, from the go-ahead to the last answer.
// Prints a table and the ratio; not a pass/fail test.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <thread>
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

// The plain thread of the baseline: at each go-ahead it asks the player what
// a lyrics page needs, in the plugin's order, copying each text answer.
class BareAsker {
 public:
  explicit BareAsker(HWND player) : player(player), go(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    thread = std::thread([this] { Run(); });
  }
  ~BareAsker() {
    stop = true;
    SetEvent(go);
    thread.join();
    CloseHandle(go);
  }
  // Starts one round and returns its start stamp; Done() turns true at its end.
  long long Start() {
    done = false;
    const long long start = Now();
    SetEvent(go);
    return start;
  }
  bool Done() const { return done; }
  long long End() const { return end; }

 private:
  struct FileInfo {  // query 290's record: four 32-bit fields
    const char *file;
    const char *item;
    char *buffer;
    uint32_t size;
  };
  static std::string Text(LRESULT answer) {
    const char *text = reinterpret_cast<const char *>(answer);
    return text ? text : "";
  }
  std::string Metadata(const char *item) {
    const WPARAM position = static_cast<WPARAM>(SendMessageA(player, WM_USER, 0, 125));
    const std::string file = Text(SendMessageW(player, WM_USER, position, 211));
    char info[512] = {};
    FileInfo request = {file.c_str(), item, info, sizeof info};
    if (SendMessageA(player, WM_USER, reinterpret_cast<WPARAM>(&request), 290) != 1) return std::string();
    return std::string(info);
  }
  void Run() {
    for (;;) {
      WaitForSingleObject(go, INFINITE);
      if (stop) return;
      std::string answers = Text(SendMessageA(player, WM_USER, 0, 1));
      answers += Metadata("Title");
      answers += Metadata("Title");
      answers += Metadata("Artist");
      answers += std::to_string(SendMessageA(player, WM_USER, 1, 105));
      end = Now();
      done = true;
    }
  }

  HWND player;
  HANDLE go;
  std::thread thread;
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  std::atomic<long long> end{0};
};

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

  BareAsker bare(host.PlayerWindow());
  std::vector<double> toNavigate, bareQueries, ratios;
  for (int i = 0; i < tracks; ++i) {
    host.player.SetTrack("C:\\Music\\bench.mp3", "Song " + std::to_string(i), "Band", i);
    host.ClearCalls();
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

    host.ClearCalls();
    start = bare.Start();
    if (!host.PumpUntil([&] { return bare.Done(); }, 20000)) {
      std::fprintf(stderr, "round %d of the baseline never ended\n", i);
      return 1;
    }
    bareQueries.push_back(Milliseconds(bare.End() - start));
    ratios.push_back(toNavigate.back() / bareQueries.back());
  }
  host.CloseView();
  host.WaitForViewThreads(20000);

  std::printf("| measure (ms, Wine, 32-bit)                   | median | p95    | max    |\n");
  std::printf("|----------------------------------------------|--------|--------|--------|\n");
  std::printf("| track start -> Navigate (%5d starts)       | %6.3f | %6.3f | %6.3f |\n", tracks,
              Percentile(toNavigate, 0.5), Percentile(toNavigate, 0.95), Percentile(toNavigate, 1.0));
  std::printf("| bare: the 11 queries from a plain thread     | %6.3f | %6.3f | %6.3f |\n",
              Percentile(bareQueries, 0.5), Percentile(bareQueries, 0.95), Percentile(bareQueries, 1.0));
  std::printf("| init (once)                                  | %6.3f |        |        |\n", initMs);
  std::printf("ratio plugin / bare: %.2f (median of the %d interleaved pairs; medians alone: %.2f)\n",
              Percentile(ratios, 0.5), tracks, Percentile(toNavigate, 0.5) / Percentile(bareQueries, 0.5));
  return 0;
}
