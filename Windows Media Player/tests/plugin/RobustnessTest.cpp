// A page that cannot be built for want of memory costs only that page: the
// player's call answers as always, nothing thrown reaches the player, and the
// next page comes.
#include <memory>

#include "AddressSpace.h"
#include "PluginFixture.h"

namespace plugin_test {
namespace {

using Lines = std::vector<std::string>;

class PluginRobustness : public PluginTest {};

// 120 million characters: the address they would make does not fit the
// process's address space.
TEST_F(PluginRobustness, AHugeTitleCostsOnlyItsPage) {
  MediaItem huge = PlainItem();
  huge.title.assign(120000000, L'\u00E9');  // each becomes %C3%A9
  PlayerCore *core = NewCore(huge);
  std::wstring().swap(huge.title);  // the stand-in player keeps its own copy
  PluginUi *plugin = Subscribed(core);
  ASSERT_NE(plugin, nullptr);

  HWND window = nullptr;
  EXPECT_EQ(plugin->Create(pane.Handle(), &window), S_OK);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(Navigations().empty());

  MakeCurrent(core, PlainItem(), "plain");
  core->Sink()->PlayStateChange(kPlaying);
  EXPECT_EQ(Navigations(), Lines{PlainItemPage()});
  Finish(plugin);
  EXPECT_EQ(core->Release(), 0u);
}

// The player's texts are all in the plug-in's hands when its allocations
// start to fail: the page is given up half built.
TEST_F(PluginRobustness, AnAllocationFailingInAPlayReportCostsOnlyThatPage) {
  PlayerCore *core = NewCore(PlainItem());
  PluginUi *plugin = Subscribed(core);
  ASSERT_NE(plugin, nullptr);
  CreateWindowIn(plugin);
  ASSERT_EQ(Navigations(), Lines{PlainItemPage()});
  fake_browser::ClearLog();

  // 16 MiB as 8-bit text; encoding it asks for that much at once.
  const SIZE_T kLarge = SIZE_T(16) << 20;
  MediaItem large = PlainItem();
  large.title.assign(kLarge, L'a');
  MakeCurrent(core, large, "large");
  // The version is the player's last answer for a page.
  std::unique_ptr<testing_support::ReservedAddressSpace> reserved;
  core->onVersionQuery = [&] { reserved.reset(new testing_support::ReservedAddressSpace(kLarge)); };
  core->Sink()->PlayStateChange(kPlaying);
  core->onVersionQuery = nullptr;
  ASSERT_NE(reserved, nullptr) << "the page never asked for the version";
  reserved.reset();
  EXPECT_TRUE(Navigations().empty());

  core->Sink()->PlayStateChange(kStopped);
  MakeCurrent(core, PlainItem(), "plain");
  core->Sink()->PlayStateChange(kPlaying);
  EXPECT_EQ(Navigations(), (Lines{HomePage(kDefaultVersion), PlainItemPage()}));
  Finish(plugin);
  EXPECT_EQ(core->Release(), 0u);
}

}  // namespace
}  // namespace plugin_test
