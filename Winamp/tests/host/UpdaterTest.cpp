// The updater launch at init.
#include <gtest/gtest.h>

#include "UpdaterLog.h"
#include "WinampHost.h"

using winamp_host::Host;

namespace {

std::wstring StandInBesideProgram() { return Host::ProgramFolder() + L"Plugins\\quillo_update.exe"; }

// Waits for the stand-in's log to hold `count` entries.
std::vector<std::map<std::string, std::string>> WaitForEntries(Host &host, const UpdaterLog &log, size_t count) {
  // Messages are pumped while polling, so work queued for this thread can run. After 30 seconds
  // the latest entries are returned anyway, and the size assertions report any shortfall.
  host.PumpUntil([&] { return log.Entries().size() >= count; }, 30000);
  return log.Entries();
}

void ExpectHiddenWithVersion(const std::map<std::string, std::string> &entry) {
  EXPECT_TRUE(SamePath(entry.at("path"), StandInBesideProgram())) << entry.at("path");
  EXPECT_EQ(entry.at("arguments"), "1");
  EXPECT_EQ(entry.at("argument1"), "1.3");
  EXPECT_EQ(entry.at("useShowWindow"), "1");
  EXPECT_EQ(entry.at("showWindow"), std::to_string(SW_HIDE));
}

TEST(UpdaterLaunch, StartsHiddenWithTheVersionAtEveryInit) {
  ASSERT_NE(GetFileAttributesW(StandInBesideProgram().c_str()), INVALID_FILE_ATTRIBUTES);
  UpdaterLog log;
  Host host;
  ASSERT_TRUE(host.Load());
  ASSERT_EQ(host.Init(), 0);
  auto entries = WaitForEntries(host, log, 1);
  ASSERT_EQ(entries.size(), 1u);
  ExpectHiddenWithVersion(entries[0]);

  // A second init in a freshly loaded module must launch again; the same log keeps the first
  // entry, so two entries are expected.
  host.Quit();
  ASSERT_TRUE(host.Unload());
  ASSERT_TRUE(host.Load());
  ASSERT_EQ(host.Init(), 0);
  entries = WaitForEntries(host, log, 2);
  ASSERT_EQ(entries.size(), 2u);
  ExpectHiddenWithVersion(entries[1]);
}

}  // namespace
