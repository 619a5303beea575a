// A player folder without the updater: init behaves exactly as with it, and
// an updater in the current directory does not run in its place (a lookup
// relative to the current directory would find and start it).
#include <gtest/gtest.h>

#include "UpdaterLog.h"
#include "WinampHost.h"

using winamp_host::Host;
using winamp_host::HostCall;
using namespace winamp_protocol;

namespace {

TEST(MissingUpdater, ChangesNothing) {
  ASSERT_EQ(GetFileAttributesW((Host::ProgramFolder() + L"Plugins\\quillo_update.exe").c_str()),
            INVALID_FILE_ATTRIBUTES);
  // The stand-in, planted where a current-directory lookup would find it.
  std::wstring standIn = Host::ProgramFolder() + L"..\\Plugins\\quillo_update.exe";
  UpdaterLog log;
  PlantedUpdater planted(standIn);
  ASSERT_TRUE(planted.Ready());

  Host host;
  ASSERT_TRUE(host.Load());
  DWORD start = GetTickCount();
  EXPECT_EQ(host.Init(), 0);
  EXPECT_LT(GetTickCount() - start, 10000u) << "init waited on the launch";

  std::vector<HostCall> calls = host.Calls();
  ASSERT_EQ(calls.size(), 6u);
  const LPARAM ids[] = {kGetHostFunction, kGetHostFunction, kGetHostFunction, kQueryScriptingObject,
                        kAddTreeImage,    kAddTreeItem};
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].lParam, ids[i]);
  EXPECT_NE(GetWindowLongPtrW(host.PlayerWindow(), GWLP_WNDPROC),
            reinterpret_cast<LONG_PTR>(host.PlayerOwnProc()));

  host.ClearCalls();
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  EXPECT_EQ(host.LibraryCalls(kTrackStarted).size(), 1u);
  EXPECT_EQ(host.LibraryCalls(kSelectItem).size(), 1u);

  host.PumpFor(2500);
  EXPECT_TRUE(log.Entries().empty()) << "some updater ran";
  host.Quit();
  EXPECT_EQ(GetWindowLongPtrW(host.PlayerWindow(), GWLP_WNDPROC),
            reinterpret_cast<LONG_PTR>(host.PlayerOwnProc()));
}

}  // namespace
