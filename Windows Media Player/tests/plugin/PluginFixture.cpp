#include "PluginFixture.h"

#include <ole2.h>

#include "FakeBrowserApi.h"

namespace plugin_test {

MediaItem PlainItem() { return {L"Song", L"C:\\Music\\Song", L"Band", L"Title", L"215"}; }

std::string PlainItemPage() {
  return TrackPage("a=Song&t=Song&segundos=215&musica=Title&artista=Band" + expected_pages::PlayerKeys());
}

void PluginTest::SetUp() {
  // Each test needs its own OLE apartment; S_FALSE here would mean one was left open by an earlier
  // test.
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
  ASSERT_TRUE(fake_browser::Load());
  fake_browser::SetOptions(FB_NO_FETCH);
  fake_browser::ClearLog();
  ASSERT_NE(pane.Handle(), nullptr);
}

void PluginTest::TearDown() {
  // Options a test set, such as FB_ACCEPT_KEYS, are cleared here so that they cannot reach the
  // next test.
  fake_browser::SetOptions(0);
  OleUninitialize();
}

PluginUi *PluginTest::NewPlugin() {
  HRESULT hr = E_FAIL;
  // hr starts as E_FAIL, so a host that never writes it still fails the check below.
  PluginUi *plugin = wmp_host::CreatePlugin(&hr);
  EXPECT_EQ(hr, S_OK) << "is the plug-in registered in this prefix?";
  return plugin;
}

PluginUi *PluginTest::Subscribed(PlayerCore *core) {
  PluginUi *plugin = NewPlugin();
  if (!plugin) return nullptr;
  const HRESULT hr = plugin->SetCore(core);
  EXPECT_EQ(hr, S_OK);
  if (hr == S_OK) return plugin;
  // A plug-in that refused the core is released here, so a failing test does not also leak the
  // object.
  plugin->Release();
  return nullptr;
}

PluginUi *PluginTest::Shown(PlayerCore *core) {
  PluginUi *plugin = Subscribed(core);
  if (!plugin) return nullptr;
  EXPECT_NE(core->Sink(), nullptr);
  CreateWindowIn(plugin);
  fake_browser::ClearLog();
  log.Clear();
  return plugin;
}

PlayerCore *PluginTest::NewCore(const MediaItem &item, const std::string &name) {
  PlayerCore *core = new PlayerCore(log, name);
  PlayerMedia *media = new PlayerMedia(log, item, name + ".media");
  core->SetCurrentMedia(media);
  // Drops the creation reference; the test keeps no pointer to the item.
  media->Release();
  return core;
}

void PluginTest::MakeCurrent(PlayerCore *core, const MediaItem &item, const std::string &name) {
  PlayerMedia *media = new PlayerMedia(log, item, name);
  core->SetCurrentMedia(media);
  media->Release();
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
