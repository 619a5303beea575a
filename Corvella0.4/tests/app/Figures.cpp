#include "Figures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Companion.h"
#include "ITunesWindow.h"
#include "Pump.h"
#include "SenderProcess.h"
#include "SiteStub.h"

namespace {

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

// Sorted samples: "min <a> median <b> p95 <c> max <d> ms over <n>".
void PrintSpread(const char *what, std::vector<double> samples) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  auto at = [&](double q) { return samples[static_cast<size_t>(q * (samples.size() - 1) + 0.5)]; };
  std::printf("%s: min %.1f median %.1f p95 %.1f max %.1f ms over %zu\n", what, samples.front(), at(0.5),
              at(0.95), samples.back(), samples.size());
  std::fflush(stdout);
}

// Both forms' screen rectangles as the placement gives them beside `itunes`:
// the panel 5 pixels below its top, at its right edge.
bool PanelBeside(HWND panel, const RECT &itunes) {
  RECT r;
  return GetWindowRect(panel, &r) && r.left == itunes.right && r.top == itunes.top + 5;
}

// Messages to the panel answered (each in a pass of the loop) until the
// panel is beside `itunes`; 0 when it never came.
int AnswersUntilBeside(HWND panel, const RECT &itunes) {
  for (int answers = 1; answers <= 50; ++answers) {
    DWORD_PTR result;
    if (!SendMessageTimeoutW(panel, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result)) return 0;
    if (PanelBeside(panel, itunes)) return answers;
  }
  return 0;
}

}  // namespace

void SampleLoop(HWND panel, int samples) {
  std::vector<double> waits;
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

bool SampleSends(int sends) {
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
    long long sentAt = 0;
    const std::string address = origin + "/winamp.php?player=itunes&t=" + std::to_string(i);
    if (!sender.send(1, address + std::string(1, '\0'), &sentAt)) break;
    if (!testing_support::PumpUntil([&] { return site.Requests().size() > before; }, 10000)) {
      ++lost;
      continue;
    }
    latencies.push_back(Milliseconds(site.TimedRequests().at(before).received - sentAt));
  }
  PrintSpread("send to request at the site", latencies);
  if (lost) std::printf("sends never fetched: %d\n", lost);
  // A reset leaves no TIME_WAIT on the program's port.
  sender.abort(1);
  return !latencies.empty();
}

bool SampleFollowing(ITunesWindow &itunes, Companion &companion, int moves) {
  const HWND panel = companion.Panel();
  const RECT home = itunes.Bounds();
  std::map<int, int> answers;  // answers until beside -> how often
  std::vector<double> times;
  for (int i = 0; i < moves; ++i) {
    testing_support::PumpFor(static_cast<DWORD>(rand() % 30));
    RECT to = home;
    OffsetRect(&to, (i % 2) ? 0 : 40, (i % 2) ? 0 : 30);
    if (i % 4 < 2) {
      itunes.Move(to);
      ++answers[AnswersUntilBeside(panel, to)];
    } else {
      const LONGLONG before = Now();
      itunes.Move(to);
      if (testing_support::PumpUntil([&] { return PanelBeside(panel, to); }, 5000))
        times.push_back(Milliseconds(Now() - before));
    }
  }
  std::printf("move followed after answers:");
  for (const auto &a : answers) std::printf(" %d answers x%d", a.first, a.second);
  std::printf("\n");
  PrintSpread("move to forms beside it", times);

  // Screen-wide: the first pass narrows iTunes, the next one places the forms
  // at its new edge.
  const RECT wide = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) - 30};
  itunes.Move(wide);
  RECT narrowed = wide;
  narrowed.right -= 397;
  narrowed.bottom = GetSystemMetrics(SM_CYSCREEN);
  const int wideAnswers = AnswersUntilBeside(panel, narrowed);
  std::printf("screen-wide narrowed, forms beside it after answers: %d\n", wideAnswers);
  std::fflush(stdout);
  itunes.Move(home);
  return true;
}
