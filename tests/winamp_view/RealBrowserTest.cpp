// The view with the operating system's own browser control (Wine's).
#include <windows.h>

#include <gtest/gtest.h>

#include "SiteStub.h"
#include "WinampHost.h"

namespace {

// Wine's own control fetching on the plugin's browser thread crashes the
// emulated 32-bit process here (see the README); run it where 32-bit code runs
// natively with --gtest_also_run_disabled_tests.
TEST(ViewWithRealBrowser, DISABLED_OpenedWhileStoppedFetchesTheHomePage) {
  SiteStub site;
  ASSERT_TRUE(site.Start(QUILLO_TEST_SITE_PORT));
  winamp_host::Host host;
  ASSERT_TRUE(host.Load());
  ASSERT_EQ(host.Init(), 0);
  host.player.playState = 0;

  ASSERT_NE(host.OpenView(), nullptr);
  ASSERT_TRUE(host.PumpUntil([&] { return site.Requests().size() >= 1; }, 30000));
  EXPECT_EQ(site.Requests()[0], "GET /winamp_home.php HTTP/1.1");

  host.CloseView();
  EXPECT_TRUE(host.WaitForViewThreads(30000)) << "the browser thread did not end";
  host.PumpFor(500);
  EXPECT_EQ(site.Requests().size(), 1u) << "one start page per view";
}

}  // namespace
