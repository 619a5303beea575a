// The export, init and quit, seen from the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "FakeBrowserClient.h"
#include "WinampHost.h"

using winamp_host::Host;
using winamp_host::HostCall;

namespace {

using namespace winamp_protocol;

TEST(PluginExport, ReturnsTheFilledRecordByNameAndOrdinalOne) {
  Host host;
  ASSERT_TRUE(host.Load()) << "cannot load the plugin";
  FARPROC byName = GetProcAddress(host.Module(), "winampGetMediaLibraryPlugin");
  FARPROC byOrdinal = GetProcAddress(host.Module(), MAKEINTRESOURCEA(1));
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName, byOrdinal);

  auto exported =
      reinterpret_cast<winamp_host::PluginRecordLayout *(__cdecl *)()>(reinterpret_cast<void *>(byName));
  winamp_host::PluginRecordLayout *record = exported();
  EXPECT_EQ(record, host.Record()) << "the same static record every time";
  EXPECT_EQ(record->version, 0x15);
  EXPECT_STREQ(record->description, "Quillo 1.3");
  EXPECT_NE(record->init, nullptr);
  EXPECT_NE(record->quit, nullptr);
  EXPECT_NE(record->messageProc, nullptr);
  EXPECT_EQ(record->playerWindow, nullptr);
  EXPECT_EQ(record->libraryWindow, nullptr);
  EXPECT_EQ(record->moduleInstance, nullptr);
  EXPECT_TRUE(host.Calls().empty()) << "the export only returns the record";
}

// The exact order of init's steps, observed from the host: a probe at each
// message looks at what init has done so far.
TEST(PluginInit, TalksToTheHostInExactOrder) {
  Host host;
  ASSERT_TRUE(host.Load());
  HWND player = host.PlayerWindow();

  // The slot init will get is the lowest free one.
  DWORD freeSlot = TlsAlloc();
  ASSERT_NE(freeSlot, TLS_OUT_OF_INDEXES);
  TlsFree(freeSlot);

  struct Probe {
    DWORD nextSlot;
    LONG_PTR playerProc;
  };
  std::vector<Probe> probes;
  auto probe = [&](const HostCall &) {
    DWORD slot = TlsAlloc();
    TlsFree(slot);
    probes.push_back({slot, GetWindowLongPtrW(player, GWLP_WNDPROC)});
  };
  host.onLibraryMessage = probe;
  host.onPlayerMessage = probe;

  EXPECT_EQ(host.Init(), 0);
  LONG_PTR procAfterInit = GetWindowLongPtrW(player, GWLP_WNDPROC);

  std::vector<HostCall> calls = host.Calls();
  ASSERT_EQ(calls.size(), 6u);
  ASSERT_EQ(probes.size(), 6u);
  struct Expected {
    HostCall::Target target;
    UINT message;
    LPARAM id;
  } expected[] = {
      {HostCall::Library, 0x1400, kGetHostFunction}, {HostCall::Library, 0x1400, kGetHostFunction},
      {HostCall::Library, 0x1400, kGetHostFunction}, {HostCall::Player, WM_USER, kQueryScriptingObject},
      {HostCall::Library, 0x1400, kAddTreeImage},    {HostCall::Library, 0x1400, kAddTreeItem},
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].target, expected[i].target);
    EXPECT_EQ(calls[i].message, expected[i].message);
    EXPECT_EQ(calls[i].lParam, expected[i].id);
    EXPECT_EQ(calls[i].thread, host.HostThread());
    EXPECT_FALSE(calls[i].fromOtherThread);
    // The slot is taken before the first message and kept.
    EXPECT_NE(probes[i].nextSlot, freeSlot);
  }
  EXPECT_EQ(calls[0].wParam, 1u);
  EXPECT_EQ(calls[1].wParam, 2u);
  EXPECT_EQ(calls[2].wParam, 3u);
  EXPECT_EQ(calls[3].wParam, 0u);

  // The wide subclass comes after the three requests and before 3020; the
  // second (ANSI) one after the tree item.
  auto own = reinterpret_cast<LONG_PTR>(host.PlayerOwnProc());
  EXPECT_EQ(probes[2].playerProc, own);
  EXPECT_NE(probes[3].playerProc, own);
  EXPECT_EQ(probes[5].playerProc, probes[3].playerProc);
  EXPECT_NE(procAfterInit, probes[5].playerProc);
  EXPECT_NE(procAfterInit, own);

  // Tree image record: instance, 103, -1, 1, 0, 0.
  const HostCall &image = calls[4];
  ASSERT_EQ(image.record.size(), 24u);
  EXPECT_EQ(image.Field(0), static_cast<int32_t>(reinterpret_cast<intptr_t>(host.Module())));
  EXPECT_EQ(image.Field(1), 103);
  EXPECT_EQ(image.Field(2), -1);
  EXPECT_EQ(image.Field(3), 1);
  EXPECT_EQ(image.Field(4), 0);
  EXPECT_EQ(image.Field(5), 0);

  // Tree item record as sent: size 28, id 0, 0, "Quillo", length 0, 0, image index.
  const HostCall &item = calls[5];
  ASSERT_EQ(item.record.size(), 28u);
  EXPECT_EQ(item.Field(0), 28);
  EXPECT_EQ(item.Field(1), 0);
  EXPECT_EQ(item.Field(2), 0);
  ASSERT_EQ(item.texts.size(), 1u);
  EXPECT_EQ(item.texts[0], "Quillo");
  EXPECT_EQ(item.Field(4), 0);
  EXPECT_EQ(item.Field(5), 0);
  EXPECT_EQ(item.Field(6), host.imageIndex);

  // Init holds a reference on the scripting object (quit gives it back).
  EXPECT_EQ(host.scripting.References(), 2);
}

// The item id the host wrote into the record is the one the plugin uses.
TEST(PluginInit, KeepsTheItemIdTheHostAssigned) {
  Host host;
  host.itemIdToAssign = 0x7E51;
  ASSERT_TRUE(host.Load());
  ASSERT_EQ(host.Init(), 0);
  host.ClearCalls();

  host.SendToPlayer(WM_USER, 32, 241);
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  std::vector<HostCall> selections = host.LibraryCalls(kSelectItem);
  ASSERT_EQ(selections.size(), 2u);
  for (const HostCall &selection : selections) EXPECT_EQ(selection.wParam, 0x7E51u);
}

// A host that withholds one (or every) host function still gets a working
// plugin; only the withheld function is never called.
struct Withheld {
  const char *name;
  bool answerRequests;
  bool supply[3];
};
void PrintTo(const Withheld &withheld, std::ostream *out) { *out << withheld.name; }

// The view's browser is the fake control, asked not to fetch anything: these
// tests are about the host functions, not about pages.
class PluginWithheldFunctions : public testing::TestWithParam<Withheld> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fake_browser::Load());
    fake_browser::SetOptions(FB_NO_FETCH);
  }
  int FakeObjects() { return fake_browser::LiveObjects(); }
};

TEST_P(PluginWithheldFunctions, StillWork) {
  const Withheld &withheld = GetParam();
  Host host;
  host.answerFunctionRequests = withheld.answerRequests;
  std::copy(withheld.supply, withheld.supply + 3, host.supplyFunction);
  ASSERT_TRUE(host.Load());
  EXPECT_EQ(host.Init(), 0);
  EXPECT_EQ(host.LibraryCalls(kGetHostFunction).size(), 3u);
  EXPECT_EQ(host.LibraryCalls(kAddTreeItem).size(), 1u);

  host.ClearCalls();
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  EXPECT_EQ(host.LibraryCalls(kTrackStarted).size(), 1u);
  EXPECT_EQ(host.LibraryCalls(kSelectItem).size(), 1u);

  HWND view = host.OpenView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(FakeObjects(), 1) << "the view's browser is not the fake";
  host.PumpFor(300);
  InvalidateRect(view, nullptr, TRUE);
  UpdateWindow(view);
  host.PumpFor(200);

  int callsOf[4] = {};
  for (const HostCall &call : host.Calls(HostCall::HostFunction)) ++callsOf[call.function];
  for (int function = 1; function <= 3; ++function) {
    bool supplied = withheld.answerRequests && withheld.supply[function - 1];
    if (!supplied) {
      EXPECT_EQ(callsOf[function], 0) << "withheld function " << function << " was called";
    }
  }
  // The pre-handler sees every dialog message, the border painter each paint.
  if (withheld.answerRequests && withheld.supply[1]) {
    EXPECT_GT(callsOf[2], 0);
  }
  if (withheld.answerRequests && withheld.supply[2]) {
    EXPECT_GT(callsOf[3], 0);
  }

  host.CloseView();
  EXPECT_TRUE(host.WaitForViewThreads(10000));
  host.Quit();
  EXPECT_EQ(GetWindowLongPtrW(host.PlayerWindow(), GWLP_WNDPROC),
            reinterpret_cast<LONG_PTR>(host.PlayerOwnProc()));
}

INSTANTIATE_TEST_SUITE_P(Host, PluginWithheldFunctions,
                         testing::Values(Withheld{"NoneAnswered", false, {true, true, true}},
                                         Withheld{"NoSkinColour", true, {false, true, true}},
                                         Withheld{"NoPreHandler", true, {true, false, true}},
                                         Withheld{"NoBorderPainter", true, {true, true, false}}),
                         [](const testing::TestParamInfo<Withheld> &info) { return info.param.name; });

TEST(PluginQuit, PutsThePlayersProcedureBackAndStopsWatching) {
  Host host;
  ASSERT_TRUE(host.Load());
  ASSERT_EQ(host.Init(), 0);
  host.Quit();
  EXPECT_EQ(GetWindowLongPtrW(host.PlayerWindow(), GWLP_WNDPROC),
            reinterpret_cast<LONG_PTR>(host.PlayerOwnProc()));
  EXPECT_EQ(host.scripting.References(), 1) << "the scripting object's reference was kept";

  host.ClearCalls();
  host.player.otherAnswers[kNewTrack] = 0x3003;
  EXPECT_EQ(host.SendToPlayer(WM_USER, 0, kNewTrack, false), 0x3003);
  EXPECT_EQ(host.SendToPlayer(WM_USER, 32, 249), 0);
  EXPECT_TRUE(host.Calls(HostCall::Library).empty());
  EXPECT_EQ(host.Calls(HostCall::Player).size(), 2u);

  // Nothing of the plugin is left on the window once its code is gone.
  ASSERT_TRUE(host.Unload());
  EXPECT_EQ(host.SendToPlayer(WM_USER, 0, kNewTrack), 0x3003);
}

}  // namespace
