// Measures, under Wine as shipped (32-bit), how long the plug-in takes from
// the player's report of playing to the browser's Navigate call, and how long
// its Create takes (hosting the browser and showing the first page). The
// recording fake is the browser and fetches nothing. Prints a table; not a
// pass/fail test. Registers the plug-in with regsvr32 for the run.
#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CallLog.h"
#include "FakeBrowserClient.h"
#include "Player.h"
#include "PlayerCore.h"
#include "PlayerHost.h"
#include "PlayerMedia.h"
#include "Timing.h"

namespace {

using namespace wmp_host;

using testing_support::Milliseconds;
using testing_support::Now;
using testing_support::Percentile;

void Row(const char *what, const std::vector<double> &values) {
  std::printf("| %-40s | %7.3f | %7.3f | %7.3f |\n", what, Percentile(values, 0.5), Percentile(values, 0.95),
              Percentile(values, 1.0));
}

}  // namespace

int main(int argc, char **argv) {
  const int events = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
  const int panes = 50;

  if (!fake_browser::Load()) {
    std::fprintf(stderr, "cannot load the fake browser\n");
    return 2;
  }
  fake_browser::SetOptions(16 /* FB_NO_FETCH */);
  if (RunRegsvr32(ShippedPlugin(), false).exitCode != 0) {
    std::fprintf(stderr, "cannot register the plug-in\n");
    return 2;
  }
  OleInitialize(nullptr);
  int status = 0;
  {
    CallLog log;
    PlayerCore *core = new PlayerCore(log);
    PlayerMedia *media = new PlayerMedia(log, {L"P\u00E9tala", L"C:\\M\u00FAsica\\P\u00E9tala.mp3", L"AC/DC",
                                               L"P\u00E9tala", L"215.5"});
    core->SetCurrentMedia(media);
    media->Release();
    Pane pane;
    PluginUi *plugin = CreatePlugin();
    if (!plugin || FAILED(plugin->SetCore(core))) {
      std::fprintf(stderr, "cannot create the plug-in\n");
      return 2;
    }

    // Create: the first one in the process, then later ones after a Destroy.
    std::vector<double> firstCreate, create;
    for (int i = 0; i < panes; ++i) {
      HWND window = nullptr;
      long long start = Now();
      plugin->Create(pane.Handle(), &window);
      (i == 0 ? firstCreate : create).push_back(Milliseconds(Now() - start));
      if (!window) status = 1;
      plugin->Destroy();
    }

    HWND window = nullptr;
    plugin->Create(pane.Handle(), &window);
    std::vector<double> toNavigate, reportTotal;
    for (int i = 0; i < events && status == 0; ++i) {
      log.Clear();
      fake_browser::ClearLog();
      long long start = Now();
      core->Sink()->PlayStateChange(3);
      long long end = Now();
      std::vector<long long> times = fake_browser::NavigateTimes();
      if (times.size() != 1) {
        std::fprintf(stderr, "report %d: %zu navigations\n", i, times.size());
        status = 1;
        break;
      }
      toNavigate.push_back(Milliseconds(times[0] - start));
      reportTotal.push_back(Milliseconds(end - start));
    }
    plugin->SetCore(nullptr);
    plugin->Release();
    core->Release();

    if (status == 0) {
      std::printf("| measure (ms, Wine, 32-bit)               | median  | p95     | max     |\n");
      std::printf("|------------------------------------------|---------|---------|---------|\n");
      char label[64];
      std::snprintf(label, sizeof label, "PlayStateChange(3) -> Navigate (%d)", events);
      Row(label, toNavigate);
      std::snprintf(label, sizeof label, "PlayStateChange(3) whole call (%d)", events);
      Row(label, reportTotal);
      Row("Create, first in the process", firstCreate);
      std::snprintf(label, sizeof label, "Create, later panes (%d)", panes - 1);
      Row(label, create);
    }
  }
  OleUninitialize();
  RunRegsvr32(ShippedPlugin(), true);
  return status;
}
