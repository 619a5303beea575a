// Measures, under Wine as shipped (32-bit), how long the plug-in takes from
// the player's report of playing to the browser's Navigate call, and how long
// its Create takes (hosting the browser and showing the first page). The
// recording fake is the browser and fetches nothing. Beside each report, in
// turn, a bare baseline: the player-side calls a track page needs (the item
// and its texts, the version) through the same stand-in core, and one
// Navigate straight on the same control; the ratio of the medians is what the
// plug-in adds. Prints a table and the deliverables' sizes; not a pass/fail
// test. Registers the plug-in with regsvr32 for the run.
#include <windows.h>
#include <ole2.h>
#include <exdisp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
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

// What the plug-in cannot avoid for one track page: the player's answers and
// the browser's Navigate, with an address of the same length.
void Baseline(IWMPCore *core, IWebBrowser2 *browser, BSTR address) {
  IWMPMedia *media = nullptr;
  core->get_currentMedia(&media);
  BSTR name = nullptr;
  media->get_name(&name);
  SysFreeString(name);
  for (const wchar_t *attribute : {L"SourceURL", L"Artist", L"Title", L"Duration"}) {
    BSTR key = SysAllocString(attribute), value = nullptr;
    media->getItemInfo(key, &value);
    SysFreeString(value);
    SysFreeString(key);
  }
  media->Release();
  BSTR version = nullptr;
  core->get_versionInfo(&version);
  SysFreeString(version);
  VARIANT empty;
  VariantInit(&empty);
  browser->Navigate(address, &empty, &empty, &empty, &empty);
}

// The control hosted in the plug-in's window, as the window's host hands it out.
IWebBrowser2 *BrowserIn(HWND window) {
  IUnknown *control =
      reinterpret_cast<IUnknown *>(SendMessageA(window, RegisterWindowMessageA("WM_ATLGETCONTROL"), 0, 0));
  if (!control) return nullptr;
  IWebBrowser2 *browser = nullptr;
  control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void **>(&browser));
  control->Release();
  return browser;
}

long long FileSize(const std::wstring &path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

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
    IWebBrowser2 *browser = window ? BrowserIn(window) : nullptr;
    std::vector<std::string> shown = fake_browser::NavigatedAddresses();
    if (!browser || shown.empty()) {
      std::fprintf(stderr, "no browser in the plug-in's window\n");
      status = 1;
    }
    // The same address the plug-in sends, so that Navigate has as much to do.
    std::wstring wide = shown.empty() ? std::wstring() : std::wstring(shown.back().begin(), shown.back().end());
    BSTR address = SysAllocString(wide.c_str());

    std::vector<double> toNavigate, reportTotal, baseline;
    for (int i = 0; i < events && status == 0; ++i) {
      for (int turn = 0; turn < 2 && status == 0; ++turn) {
        log.Clear();
        fake_browser::ClearLog();
        long long start = Now();
        if (turn == 0) {
          core->Sink()->PlayStateChange(3);
        } else {
          Baseline(core, browser, address);
        }
        long long end = Now();
        std::vector<long long> times = fake_browser::NavigateTimes();
        if (times.size() != 1) {
          std::fprintf(stderr, "%s %d: %zu navigations\n", turn == 0 ? "report" : "baseline", i, times.size());
          status = 1;
          break;
        }
        if (turn == 0) {
          toNavigate.push_back(Milliseconds(times[0] - start));
          reportTotal.push_back(Milliseconds(end - start));
        } else {
          baseline.push_back(Milliseconds(times[0] - start));
        }
      }
    }
    SysFreeString(address);
    if (browser) browser->Release();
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
      std::snprintf(label, sizeof label, "baseline: player calls + Navigate (%d)", events);
      Row(label, baseline);
      Row("Create, first in the process", firstCreate);
      std::snprintf(label, sizeof label, "Create, later panes (%d)", panes - 1);
      Row(label, create);
      std::printf("\nratio of medians, PlayStateChange(3) -> Navigate / baseline: %.2f\n",
                  Percentile(toNavigate, 0.5) / Percentile(baseline, 0.5));
      // The Winamp plugin ships beside it and does about as much.
      std::wstring pluginPath = ShippedPlugin();
      std::wstring winamp = pluginPath.substr(0, pluginPath.find_last_of(L"\\/") + 1) + L"ml_quillo.dll";
      std::printf("size: PluginQuillo.dll %lld bytes, ml_quillo.dll %lld bytes\n", FileSize(pluginPath),
                  FileSize(winamp));
    }
  }
  OleUninitialize();
  RunRegsvr32(ShippedPlugin(), true);
  return status;
}
