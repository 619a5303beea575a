// The shipped plug-in, registered with regsvr32 in the test bed's "fake"
// prefix, created through COM by the stand-in player in this thread's
// apartment, with the recording fake as its browser control (it records each
// Navigate and fetches nothing).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CallLog.h"
#include "FakeBrowserClient.h"
#include "Player.h"
#include "PlayerCore.h"
#include "PlayerMedia.h"
#include "SitePages.h"

namespace plugin_test {

using wmp_host::CallLog;
using wmp_host::MediaItem;
using wmp_host::Pane;
using wmp_host::PlayerCore;
using wmp_host::PlayerMedia;
using wmp_host::PluginUi;

// The player's play states.
constexpr LONG kStopped = 1;
constexpr LONG kPaused = 2;
constexpr LONG kPlaying = 3;

using expected_pages::HomePage;
using expected_pages::kDefaultVersion;
using expected_pages::TrackPage;

// A media item whose addresses hold nothing that needs encoding.
MediaItem PlainItem();
// Its lyrics page, on a player of PlayerCore's default version.
std::string PlainItemPage();

class PluginTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new plug-in object, created as the player creates it.
  PluginUi *NewPlugin();
  // A new plug-in object subscribed to core; null (and a failure) when
  // either step fails.
  PluginUi *Subscribed(PlayerCore *core);
  // The same with its window made in the pane; the browser's and the
  // player's logs are cleared after the first page.
  PluginUi *Shown(PlayerCore *core);
  // A core (one reference, the test's) whose current media item is item.
  PlayerCore *NewCore(const MediaItem &item, const std::string &name = "core");
  PlayerCore *NewCoreWithoutMedia(const std::string &name = "core");
  // Makes a new media item of the stand-in player the core's current one.
  void MakeCurrent(PlayerCore *core, const MediaItem &item, const std::string &name);
  // Lets go of a plug-in as a player does: the core first, then the last
  // reference, which must end the object.
  void Finish(PluginUi *plugin);
  // Creates the plug-in's window in the pane; its handle.
  HWND CreateWindowIn(PluginUi *plugin);

  // The addresses navigated since the last ClearLog.
  static std::vector<std::string> Navigations() { return fake_browser::NavigatedAddresses(); }

  CallLog log;
  Pane pane;
};

}  // namespace plugin_test
