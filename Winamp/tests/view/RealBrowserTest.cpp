// The view with the operating system's own browser control (Wine's), which
// fetches for real on the view's browser thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "SiteStub.h"
#include "WinampHost.h"

namespace {

const std::string kSite = std::string("http://") + QUILLO_SITE_HOST;

TEST(ViewWithRealBrowser, OpenedWhileStoppedFetchesTheHomePage) {
  SiteStub site;
  ASSERT_TRUE(site.StartAsSiteProxy());
  winamp_host::Host host;
  ASSERT_TRUE(host.Load());
  ASSERT_EQ(host.Init(), 0);
  host.player.playState = 0;

  ASSERT_NE(host.OpenView(), nullptr);
  ASSERT_TRUE(host.PumpUntil([&] { return site.Requests().size() >= 1; }, 30000));
  EXPECT_EQ(site.Addresses()[0], kSite + "/winamp_home.php");

  host.CloseView();
  EXPECT_TRUE(host.WaitForViewThreads(30000)) << "the browser thread did not end";
  host.PumpFor(500);
  EXPECT_EQ(site.Requests().size(), 1u) << "one start page per view";
}

}  // namespace
