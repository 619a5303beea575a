// Many panes and many play reports: nothing grows, and the DLL can go once
// the last object is released.
#include <ole2.h>

#include "PluginFixture.h"
#include "ResourceCounts.h"

namespace plugin_test {
namespace {

// What the plug-in could leave behind: the process's kernel handles, windows
// and GDI objects, the browser controls alive, the references the browser
// holds on its site.
struct Held {
  testing_support::ResourceCounts system;
  int browsers = 0;
  int siteReferences = 0;

  bool operator==(const Held &other) const {
    return system == other.system && browsers == other.browsers && siteReferences == other.siteReferences;
  }
};

std::ostream &operator<<(std::ostream &out, const Held &held) {
  return out << "{" << held.system << ", browsers " << held.browsers << ", site references " << held.siteReferences
             << "}";
}

Held Now() {
  return {testing_support::CountResources(), fake_browser::LiveObjects(), fake_browser::HeldSiteReferences()};
}

class PluginCycles : public PluginTest {};

TEST_F(PluginCycles, AHundredPanesAndAThousandPlayReportsLeaveNothingBehind) {
  PlayerCore *core = NewCore(PlainItem());
  PluginUi *plugin = Subscribed(core);
  ASSERT_NE(plugin, nullptr);
  // A first pane and report make what lives as long as the process. The
  // browser of the last pane stays until the next Create.
  HWND window = CreateWindowIn(plugin);
  core->Sink()->PlayStateChange(kPlaying);
  EXPECT_EQ(plugin->Destroy(), S_OK);
  const Held before = Now();
  EXPECT_EQ(before.browsers, 1);

  for (int i = 0; i < 100; ++i) {
    window = nullptr;
    ASSERT_EQ(plugin->Create(pane.Handle(), &window), S_OK);
    ASSERT_TRUE(IsWindow(window)) << "pane " << i;
    ASSERT_EQ(plugin->Destroy(), S_OK);
  }
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(wmp_host::PluginCanUnloadNow(), S_FALSE) << "the object lives";

  CreateWindowIn(plugin);
  const Held shown = Now();
  EXPECT_GT(shown.system.windows, before.system.windows);
  fake_browser::ClearLog();
  for (int i = 0; i < 1000; ++i) core->Sink()->PlayStateChange(i % 2 ? kStopped : kPlaying);
  EXPECT_EQ(fake_browser::NavigateTimes().size(), 1000u);
  EXPECT_EQ(Now(), shown);

  Finish(plugin);
  EXPECT_EQ(core->Release(), 0u);
  EXPECT_EQ(fake_browser::LiveObjects(), 0);
  EXPECT_EQ(fake_browser::HeldSiteReferences(), 0);
  EXPECT_EQ(wmp_host::PluginCanUnloadNow(), S_OK);
  // COM lets the DLL go when asked to free what can be unloaded.
  CoFreeUnusedLibrariesEx(0, 0);
  EXPECT_EQ(wmp_host::LoadedPlugin(), nullptr);
}

}  // namespace
}  // namespace plugin_test
