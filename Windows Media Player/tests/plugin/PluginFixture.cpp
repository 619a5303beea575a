#include "PluginFixture.h"

#include <ole2.h>

#include "FakeBrowserApi.h"

namespace plugin_test {

const char kDefaultVersion[] = "12.0.7601.24562";

std::string TrackPage(const std::string &query) {
  return std::string("http://") + QUILLO_SITE_HOST + "/winamp.php?" + query;
}

std::string HomePage(const std::string &version) {
  return std::string("http://") + QUILLO_SITE_HOST +
         "/winamp_home.php?player=wmp&plugin_version=1.3&player=wmp&player_version=" + version;
}

MediaItem PlainItem() { return {L"Song", L"C:\\Music\\Song", L"Band", L"Title", L"215"}; }

std::string PlainItemPage() {
  return TrackPage(std::string("a=Song&t=Song&segundos=215&musica=Title&artista=Band&player=wmp&player_version=") +
                   kDefaultVersion + "&plugin_version=1.3");
}

void PluginTest::SetUp() {
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
  ASSERT_TRUE(fake_browser::Load());
  fake_browser::SetOptions(FB_NO_FETCH);
  fake_browser::ClearLog();
  ASSERT_NE(pane.Handle(), nullptr);
}

void PluginTest::TearDown() {
  fake_browser::SetOptions(0);
  OleUninitialize();
}

PluginUi *PluginTest::NewPlugin() {
  HRESULT hr = E_FAIL;
  PluginUi *plugin = wmp_host::CreatePlugin(&hr);
  EXPECT_EQ(hr, S_OK) << "is the plug-in registered in this prefix?";
  return plugin;
}

PlayerCore *PluginTest::NewCore(const MediaItem &item, const std::string &name) {
  PlayerCore *core = new PlayerCore(log, name);
  PlayerMedia *media = new PlayerMedia(log, item, name + ".media");
  core->SetCurrentMedia(media);
  media->Release();
  return core;
}

PlayerCore *PluginTest::NewCoreWithoutMedia(const std::string &name) { return new PlayerCore(log, name); }

void PluginTest::Finish(PluginUi *plugin) {
  if (!plugin) return;
  EXPECT_EQ(plugin->SetCore(nullptr), S_OK);
  EXPECT_EQ(plugin->Release(), 0u) << "the player's reference was the last one";
}

HWND PluginTest::CreateWindowIn(PluginUi *plugin) {
  HWND window = nullptr;
  EXPECT_EQ(plugin->Create(pane.Handle(), &window), S_OK);
  EXPECT_NE(window, nullptr);
  return window;
}

}  // namespace plugin_test
