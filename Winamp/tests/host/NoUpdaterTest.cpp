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

DWORD ProcessesStartedIn(HANDLE job) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info = {};
  if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr)) return 0;
  return info.TotalProcesses;
}

TEST(MissingUpdater, ChangesNothing) {
  ASSERT_EQ(GetFileAttributesW((Host::ProgramFolder() + L"Plugins\\quillo_update.exe").c_str()),
            INVALID_FILE_ATTRIBUTES);
  // The stand-in, planted where a current-directory lookup would find it.
  std::wstring standIn = Host::ProgramFolder() + L"..\\Plugins\\quillo_update.exe";
  UpdaterLog log;
  PlantedUpdater planted(standIn);
  ASSERT_TRUE(planted.Ready());

  // Every process started from here joins this job, whenever it gets to run:
  // its count tells at once whether init started anything, where a log entry
  // from a late start could come after any wait.
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  ASSERT_NE(job, nullptr);
  ASSERT_TRUE(AssignProcessToJobObject(job, GetCurrentProcess()));
  ASSERT_EQ(ProcessesStartedIn(job), 1u) << "only this program so far";

  Host host;
  ASSERT_TRUE(host.Load());
  DWORD start = GetTickCount();
  EXPECT_EQ(host.Init(), 0);
  EXPECT_LT(GetTickCount() - start, 10000u) << "init waited on the launch";
  EXPECT_EQ(ProcessesStartedIn(job), 1u) << "init started a program";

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

  EXPECT_TRUE(log.Entries().empty()) << "some updater ran";
  host.Quit();
  EXPECT_EQ(GetWindowLongPtrW(host.PlayerWindow(), GWLP_WNDPROC),
            reinterpret_cast<LONG_PTR>(host.PlayerOwnProc()));

  // The job does see a start: the planted updater, started the way init
  // would start it.
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  std::wstring command = L"\"" + planted.ExecutablePath() + L"\" 1.3";
  ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
  WaitForSingleObject(started.hProcess, 30000);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  EXPECT_EQ(ProcessesStartedIn(job), 2u);
  CloseHandle(job);
}

}  // namespace
