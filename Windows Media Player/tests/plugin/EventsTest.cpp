// The player's events as the plug-in receives them through the core's
// connection point: only the play state moves the page.
#include <functional>

#include "PluginFixture.h"

namespace plugin_test {
namespace {

using Lines = std::vector<std::string>;

// A second item that differs from PlainItem in every field, so the page shows which item was
// current when the play state came.
MediaItem OtherItem() { return {L"Other", L"C:\\Music\\Other", L"Crew", L"Second", L"100"}; }

// Traced from the fields: "a" takes the last part of the source "C:\\Music\\Other", "t" the name
// "Other", then duration 100, title "Second", artist "Crew", and the core's default version.
std::string OtherItemPage() {
  return TrackPage(std::string("a=Other&t=Other&segundos=100&musica=Second&artista=Crew&player=wmp&player_version=") +
                   kDefaultVersion + "&plugin_version=1.3");
}

class PluginEvents : public PluginTest {};

TEST_F(PluginEvents, EachPlayStateToItsPage) {
  PlayerCore *core = NewCore(PlainItem());
  // Shown has already cleared both logs after Create's first page, so each iteration sees only its
  // own event.
  PluginUi *plugin = Shown(core);
  ASSERT_NE(plugin, nullptr);
  // The player's states: undefined, stopped, paused, playing, scanning
  // forward and back, buffering, waiting, media ended, transitioning, ready,
  // reconnecting; and values it never sends.
  for (LONG state : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, 0x7FFFFFFF}) {
    // Tags any failure with the state value, so the single loop still reports which state
    // misbehaved.
    SCOPED_TRACE(state);
    // Cleared per state so that Navigations holds only what this one event produced.
    fake_browser::ClearLog();
    core->Sink()->PlayStateChange(state);
    Lines expected;
    // Only stopped (1) and playing (3) navigate; for every other value, including -1 and
    // 0x7FFFFFFF, the expected list stays empty.
    if (state == kStopped) expected.push_back(HomePage(kDefaultVersion));
    if (state == kPlaying) expected.push_back(PlainItemPage());
    EXPECT_EQ(Navigations(), expected);
  }
  Finish(plugin);
  EXPECT_EQ(core->Release(), 0u);
}

// Each report of playing asks anew, for whatever item is current then: a
// resumed track is loaded again, also while its page still loads.
TEST_F(PluginEvents, PlayingFollowsTheCurrentItemEveryTime) {
  PlayerCore *core = NewCore(PlainItem());
  PluginUi *plugin = Shown(core);
  ASSERT_NE(plugin, nullptr);
  IWMPEvents *sink = core->Sink();
  sink->PlayStateChange(kPlaying);
  // A pause navigates nothing, so the pair of playing reports around it gives two PlainItemPage
  // entries.
  sink->PlayStateChange(kPaused);
  sink->PlayStateChange(kPlaying);
  // Swaps the core's current item, so the next playing report must show OtherItemPage.
  MakeCurrent(core, OtherItem(), "other");
  sink->PlayStateChange(kPlaying);
  sink->PlayStateChange(kStopped);
  // With no current item, playing falls back to the home page, which is why the expected list ends
  // with two home pages.
  core->SetCurrentMedia(nullptr);
  sink->PlayStateChange(kPlaying);
  EXPECT_EQ(Navigations(), (Lines{PlainItemPage(), PlainItemPage(), OtherItemPage(), HomePage(kDefaultVersion),
                                  HomePage(kDefaultVersion)}));
  Finish(plugin);
  EXPECT_EQ(core->Release(), 0u);
}

// Without a window or a browser a play state changes nothing, and the core
// is not even asked.
TEST_F(PluginEvents, NoPageWithoutThePanesBrowser) {
  // Each case sets the fake browser's options and a setup step that runs after SetCore and before
  // the events.
  struct Case {
    const char *what;
    unsigned browserOptions;
    std::function<void(PluginUi *, HWND)> before;
  };
  const Case cases[] = {
      {"before Create", FB_NO_FETCH, [](PluginUi *, HWND) {}},
      {"a control without IWebBrowser2", FB_NO_FETCH | FB_ONLY_WEBBROWSER,
       [](PluginUi *p, HWND pane) {
         HWND window = nullptr;
         EXPECT_EQ(p->Create(pane, &window), S_OK);
       }},
      {"after Destroy", FB_NO_FETCH,
       [](PluginUi *p, HWND pane) {
         HWND window = nullptr;
         EXPECT_EQ(p->Create(pane, &window), S_OK);
         EXPECT_EQ(p->Destroy(), S_OK);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Set before NewPlugin so that a Create inside c.before makes a browser of this kind.
    fake_browser::SetOptions(c.browserOptions);
    PlayerCore *core = NewCore(PlainItem());
    PluginUi *plugin = NewPlugin();
    ASSERT_NE(plugin, nullptr);
    ASSERT_EQ(plugin->SetCore(core), S_OK);
    c.before(plugin, pane.Handle());
    fake_browser::ClearLog();
    // The core's log must stay empty as well, which shows the plug-in does not even ask
    // get_currentMedia without a browser.
    log.Clear();
    // Covers both states that navigate, with playing repeated after stopped.
    for (LONG state : {kPlaying, kStopped, kPlaying}) core->Sink()->PlayStateChange(state);
    EXPECT_TRUE(fake_browser::LinesWith("Navigate").empty());
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    Finish(plugin);
    EXPECT_EQ(core->Release(), 0u);
  }
}

// The other 44 events, each with text and object arguments as given.
void FireEveryOtherEvent(IWMPEvents *sink, BSTR text, IDispatch *object) {
  // A zero change type, passed to the two playlist events.
  const auto change = static_cast<WMPPlaylistChangeEventType>(0);
  const std::function<void()> events[] = {
      [&] { sink->OpenStateChange(13); },
      [&] { sink->AudioLanguageChange(0x409); },
      [&] { sink->StatusChange(); },
      [&] { sink->ScriptCommand(text, text); },
      [&] { sink->NewStream(); },
      [&] { sink->Disconnect(E_FAIL); },
      [&] { sink->Buffering(VARIANT_TRUE); },
      [&] { sink->Error(); },
      [&] { sink->Warning(1, 2, text); },
      [&] { sink->EndOfStream(0); },
      [&] { sink->PositionChange(0.0, 12.5); },
      [&] { sink->MarkerHit(1); },
      [&] { sink->DurationUnitChange(1); },
      [&] { sink->CdromMediaChange(0); },
      [&] { sink->PlaylistChange(object, change); },
      [&] { sink->CurrentPlaylistChange(change); },
      [&] { sink->CurrentPlaylistItemAvailable(text); },
      [&] { sink->MediaChange(object); },
      [&] { sink->CurrentMediaItemAvailable(text); },
      [&] { sink->CurrentItemChange(object); },
      [&] { sink->MediaCollectionChange(); },
      [&] { sink->MediaCollectionAttributeStringAdded(text, text); },
      [&] { sink->MediaCollectionAttributeStringRemoved(text, text); },
      [&] { sink->MediaCollectionAttributeStringChanged(text, text, text); },
      [&] { sink->PlaylistCollectionChange(); },
      [&] { sink->PlaylistCollectionPlaylistAdded(text); },
      [&] { sink->PlaylistCollectionPlaylistRemoved(text); },
      [&] { sink->PlaylistCollectionPlaylistSetAsDeleted(text, VARIANT_TRUE); },
      [&] { sink->ModeChange(text, VARIANT_TRUE); },
      [&] { sink->MediaError(object); },
      [&] { sink->OpenPlaylistSwitch(object); },
      [&] { sink->DomainChange(text); },
      [&] { sink->SwitchedToPlayerApplication(); },
      [&] { sink->SwitchedToControl(); },
      [&] { sink->PlayerDockedStateChange(); },
      [&] { sink->PlayerReconnect(); },
      [&] { sink->Click(1, 0, 10, 20); },
      [&] { sink->DoubleClick(1, 0, 10, 20); },
      [&] { sink->KeyDown(VK_SPACE, 0); },
      [&] { sink->KeyPress('p'); },
      [&] { sink->KeyUp(VK_SPACE, 0); },
      [&] { sink->MouseDown(1, 0, 10, 20); },
      [&] { sink->MouseMove(0, 0, 11, 21); },
      [&] { sink->MouseUp(1, 0, 10, 20); },
  };
  // Counting the entries makes adding or dropping an event break the build instead of shrinking
  // the test unnoticed.
  static_assert(sizeof events / sizeof events[0] == 44, "every event but the play state");
  for (const auto &event : events) event();
}

// They call nothing, hold nothing, and leave the plug-in as it was.
TEST_F(PluginEvents, EveryOtherEventDoesNothing) {
  PlayerCore *core = NewCore(PlainItem());
  PluginUi *plugin = Shown(core);
  ASSERT_NE(plugin, nullptr);
  // The test holds the item's only reference; a count of 1 after the events shows the plug-in kept
  // none.
  PlayerMedia *argument = new PlayerMedia(log, OtherItem(), "argument");
  BSTR empty = SysAllocString(L"");
  BSTR text = SysAllocString(L"AC/DC");
  // Clears the lines written while the item and strings were made, so only lines written by the
  // events count.
  log.Clear();

  // Fired three times: with null arguments, with an empty string and the item, and with "AC/DC"
  // and the item.
  FireEveryOtherEvent(core->Sink(), nullptr, nullptr);
  FireEveryOtherEvent(core->Sink(), empty, argument);
  FireEveryOtherEvent(core->Sink(), text, argument);
  EXPECT_TRUE(log.Lines().empty()) << log.Text();
  EXPECT_TRUE(fake_browser::Log().empty());
  EXPECT_EQ(argument->References(), 1);
  // "AC/DC" is five characters, so the string still has its full length after the events.
  EXPECT_EQ(SysStringLen(text), 5u);

  core->Sink()->PlayStateChange(kPlaying);
  EXPECT_EQ(Navigations(), Lines{PlainItemPage()}) << "still shows pages";
  log.Clear();
  EXPECT_EQ(plugin->SetCore(nullptr), S_OK);
  // Exactly one Unadvise, carrying cookie 23063, must appear, which shows the events left the
  // subscription in place.
  EXPECT_EQ(log.Starting("core.point Unadvise"), Lines{"core.point Unadvise 23063"}) << "still subscribed";
  // SetCore(nullptr) was already called above, so the object is ended by a plain Release instead
  // of Finish.
  EXPECT_EQ(plugin->Release(), 0u);
  SysFreeString(text);
  SysFreeString(empty);
  EXPECT_EQ(argument->Release(), 0u);
  EXPECT_EQ(core->Release(), 0u);
}

}  // namespace
}  // namespace plugin_test
