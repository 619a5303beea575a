#include "Figures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Companion.h"
#include "ITunesWindow.h"
#include "PassEnds.h"
#include "Pump.h"
#include "SenderProcess.h"
#include "SiteStub.h"
#include "Timing.h"

namespace {

using testing_support::Milliseconds;
using testing_support::Now;
using testing_support::Percentile;

// "<what>: min <a> median <b> p95 <c> max <d> ms over <n>".
void PrintSpread(const char *what, const std::vector<double> &samples) {
  if (samples.empty()) return;
  std::printf("%s: min %.1f median %.1f p95 %.1f max %.1f ms over %zu\n", what, Percentile(samples, 0),
              Percentile(samples, 0.5), Percentile(samples, 0.95), Percentile(samples, 1), samples.size());
  std::fflush(stdout);
}

// Both forms' screen rectangles as the placement gives them beside `itunes`:
// the panel 5 pixels below its top, at its right edge.
bool PanelBeside(HWND panel, const RECT &itunes) {
  RECT r;
  return GetWindowRect(panel, &r) && r.left == itunes.right && r.top == itunes.top + 5;
}

// Moves the iTunes window right after the end of a pass, so that the next
// pass is the first to see it, and counts the passes until the panel is
// beside `beside`; 0 when that did not come within 20 passes.
int PassesUntilBeside(ITunesWindow &itunes, HWND panel, const RECT &to, const RECT &beside) {
  PassEnds ends(itunes.Handle(), panel);
  if (!ends.Next()) return 0;
  itunes.Move(to);
  for (int passes = 1; passes <= 20; ++passes) {
    if (!ends.Next()) return 0;
    if (PanelBeside(panel, beside)) return passes;
  }
  return 0;
}

void PrintPasses(const char *what, const std::map<int, int> &counts) {
  std::printf("%s:", what);
  for (const auto &c : counts) std::printf(" %d pass%s x%d", c.first, c.first == 1 ? "" : "es", c.second);
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

void SampleLoop(HWND panel, int samples) {
  std::vector<double> waits;
  for (int i = 0; i < samples; ++i) {
    // Sent at no particular point of the loop's pass.
    testing_support::PumpFor(static_cast<DWORD>(rand() % 30));
    const long long before = Now();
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

bool SampleSends(int sends, std::vector<long long> &sentAt) {
  SiteStub site;
  SenderProcess sender;
  std::string greeting;
  if (!site.Start(0) || !sender.start() || !sender.connectAndReadGreeting(1, greeting, 15000) ||
      greeting != "ok") {
    std::fprintf(stderr, "no sender connected to the program\n");
    return false;
  }
  const std::string origin = "http://127.0.0.1:" + std::to_string(site.Port());
  std::vector<double> latencies;
  int lost = 0;
  for (int i = 0; i < sends; ++i) {
    // Sent at no particular point of the loop's pass.
    testing_support::PumpFor(static_cast<DWORD>(rand() % 30));
    const size_t before = site.Requests().size();
    const std::string address = origin + "/winamp.php?player=itunes&t=" + std::to_string(i);
    long long at = 0;
    if (!sender.send(1, address + std::string(1, '\0'), &at)) break;
    sentAt.push_back(at);
    if (!testing_support::PumpUntil([&] { return site.Requests().size() > before; }, 10000)) {
      ++lost;
      continue;
    }
    latencies.push_back(Milliseconds(site.TimedRequests().at(before).received - at));
  }
  PrintSpread("send to request at the site", latencies);
  if (lost) std::printf("sends never fetched: %d\n", lost);
  // A reset leaves no TIME_WAIT on the program's port.
  sender.abort(1);
  return !latencies.empty();
}

void PrintSendToNavigate(const std::vector<long long> &sentAt, const std::string &stampsFile) {
  std::vector<long long> stamps;
  if (std::FILE *file = std::fopen(stampsFile.c_str(), "r")) {
    long long stamp;
    while (std::fscanf(file, "%lld", &stamp) == 1) stamps.push_back(stamp);
    std::fclose(file);
  }
  // One Navigate for the placeholder, then one per send; anything else
  // cannot be paired.
  if (stamps.size() != sentAt.size() + 1) {
    std::printf("send to Navigate: %zu Navigate calls for %zu sends, not paired\n", stamps.size(),
                sentAt.size());
    return;
  }
  std::vector<double> latencies;
  for (size_t i = 0; i < sentAt.size(); ++i) latencies.push_back(Milliseconds(stamps[i + 1] - sentAt[i]));
  PrintSpread("send to Navigate", latencies);
}

bool SampleFollowing(ITunesWindow &itunes, Companion &companion, int moves) {
  const HWND panel = companion.Panel();
  const RECT home = itunes.Bounds();
  std::map<int, int> passes;  // passes needed -> how often
  for (int i = 0; i < moves; ++i) {
    RECT to = home;
    if (i % 2 == 0) OffsetRect(&to, 40, 30);
    ++passes[PassesUntilBeside(itunes, panel, to, to)];
  }
  PrintPasses("move followed after", passes);

  // Screen-wide: a pass narrows iTunes, the next one places the forms at its
  // new edge.
  const int screenX = GetSystemMetrics(SM_CXSCREEN), screenY = GetSystemMetrics(SM_CYSCREEN);
  const RECT wide = {0, 0, screenX, screenY - 30};
  const RECT narrowed = {0, 0, screenX - 397, screenY};
  passes.clear();
  for (int i = 0; i < 10; ++i) {
    if (PassesUntilBeside(itunes, panel, home, home) == 0) return false;
    ++passes[PassesUntilBeside(itunes, panel, wide, narrowed)];
  }
  PrintPasses("screen-wide window narrowed, forms beside it after", passes);
  itunes.Move(home);
  return true;
}
