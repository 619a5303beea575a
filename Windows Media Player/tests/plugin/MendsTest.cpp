// What the plug-in does where a careless one would leave windows behind or
// write files: a second Create, the end of an object that still has its
// window, and the encoding of a "/".
#include "PluginFixture.h"

namespace plugin_test {
namespace {

using Lines = std::vector<std::string>;

class PluginLeftovers : public PluginTest {};

// The earlier window and its browser go before the new ones are made.
TEST_F(PluginLeftovers, ASecondCreateLeavesOneWindowAndOneBrowser) {
  PlayerCore *core = NewCore(PlainItem());
  PluginUi *plugin = Subscribed(core);
  ASSERT_NE(plugin, nullptr);
  HWND first = CreateWindowIn(plugin);
  HWND second = CreateWindowIn(plugin);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(IsWindow(second));
  EXPECT_EQ(pane.Children("AtlAxWin100"), std::vector<HWND>{second});
  EXPECT_EQ(fake_browser::LiveObjects(), 1);
  EXPECT_EQ(Navigations(), (Lines{PlainItemPage(), PlainItemPage()})) << "each window shows the page";

  // The events reach the second browser.
  fake_browser::ClearLog();
  core->Sink()->PlayStateChange(kStopped);
  EXPECT_EQ(Navigations(), Lines{HomePage(kDefaultVersion)});
  EXPECT_EQ(plugin->Destroy(), S_OK);
  EXPECT_FALSE(IsWindow(second));
  EXPECT_EQ(plugin->Destroy(), E_UNEXPECTED);
  Finish(plugin);
  EXPECT_EQ(core->Release(), 0u);
  EXPECT_EQ(fake_browser::LiveObjects(), 0);
}

// A window outliving its object would keep a window procedure of a DLL
// that may be unloaded.
TEST_F(PluginLeftovers, TheObjectsEndTakesItsWindowAlong) {
  PlayerCore *core = NewCore(PlainItem());
  PluginUi *plugin = Subscribed(core);
  ASSERT_NE(plugin, nullptr);
  HWND window = CreateWindowIn(plugin);
  ASSERT_TRUE(IsWindow(window));
  Finish(plugin);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(pane.Children("AtlAxWin100").empty());
  EXPECT_EQ(fake_browser::LiveObjects(), 0);
  EXPECT_EQ(fake_browser::HeldSiteReferences(), 0);
  EXPECT_EQ(wmp_host::PluginCanUnloadNow(), S_OK);
  EXPECT_EQ(core->Release(), 0u);
}

// The encoder writes no file for a "/": nothing new in the drive's root.
TEST_F(PluginLeftovers, SlashesWriteNoFile) {
  std::vector<std::wstring> before = wmp_host::DriveRootEntries();
  ASSERT_FALSE(before.empty());
  PlayerCore *core = NewCore({L"a/b", L"C:\\dir/file.mp3", L"AC/DC", L"1/2/3", L"1"});
  PluginUi *plugin = Subscribed(core);
  ASSERT_NE(plugin, nullptr);
  CreateWindowIn(plugin);
  EXPECT_EQ(Navigations(),
            Lines{TrackPage("a=dir%2Ffile%2Emp3&t=a%2Fb&segundos=1&musica=1%2F2%2F3&artista=AC%2FDC&player=wmp"
                            "&player_version=12.0.7601.24562&plugin_version=1.3")});
  Finish(plugin);
  EXPECT_EQ(core->Release(), 0u);
  EXPECT_EQ(wmp_host::DriveRootEntries(), before);
  EXPECT_EQ(GetFileAttributesW(L"C:\\log.txt"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace plugin_test
