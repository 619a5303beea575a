// Many panes and many play reports: nothing grows, and the DLL can go once
// the last object is released.
#include <ole2.h>

#include "PluginFixture.h"
#include "ResourceCounts.h"

namespace plugin_test {
namespace {

using testing_support::CountResources;
using testing_support::ResourceCounts;

void ExpectSameCounts(const ResourceCounts &before, const ResourceCounts &after) {
  EXPECT_EQ(after.handles, before.handles);
  EXPECT_EQ(after.gdiObjects, before.gdiObjects);
}

class PluginCycles : public PluginTest {};

TEST_F(PluginCycles, AHundredPanesAndAThousandPlayReportsLeaveNothingBehind) {
  PlayerCore *core = NewCore(PlainItem());
  PluginUi *plugin = NewPlugin();
  ASSERT_NE(plugin, nullptr);
  ASSERT_EQ(plugin->SetCore(core), S_OK);
  // A first pane and report make what lives as long as the process.
  HWND window = CreateWindowIn(plugin);
  core->Sink()->PlayStateChange(kPlaying);
  EXPECT_EQ(plugin->Destroy(), S_OK);
  ResourceCounts before = CountResources();

  for (int i = 0; i < 100; ++i) {
    window = nullptr;
    ASSERT_EQ(plugin->Create(pane.Handle(), &window), S_OK);
    ASSERT_TRUE(IsWindow(window)) << "pane " << i;
    ASSERT_EQ(plugin->Destroy(), S_OK);
  }
  EXPECT_FALSE(IsWindow(window));
  EXPECT_LE(fake_browser::LiveObjects(), 1) << "at most the last pane's browser";
  ExpectSameCounts(before, CountResources());

  CreateWindowIn(plugin);
  ResourceCounts shown = CountResources();
  fake_browser::ClearLog();
  for (int i = 0; i < 1000; ++i) core->Sink()->PlayStateChange(i % 2 ? kStopped : kPlaying);
  EXPECT_EQ(fake_browser::NavigateTimes().size(), 1000u);
  ExpectSameCounts(shown, CountResources());
  EXPECT_EQ(fake_browser::LiveObjects(), 1);

  Finish(plugin);
  EXPECT_EQ(core->Release(), 0u);
  EXPECT_EQ(fake_browser::LiveObjects(), 0);
  EXPECT_EQ(wmp_host::PluginCanUnloadNow(), S_OK);
  // COM lets the DLL go when asked to free what can be unloaded.
  CoFreeUnusedLibrariesEx(0, 0);
  EXPECT_EQ(wmp_host::LoadedPlugin(), nullptr);
}

}  // namespace
}  // namespace plugin_test
