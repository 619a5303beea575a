// The plugin's subclass procedures on the player's main window.
#include <gtest/gtest.h>

#include "WinampHost.h"

using winamp_host::Host;
using winamp_host::HostCall;
using winamp_host::PlayerScript;

namespace {

using namespace winamp_protocol;

// Each test starts from a loaded, initialised plugin.
class PlayerHooks : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Load());
    ASSERT_EQ(host.Init(), 0);
    // Clearing here drops init's six calls, so each test sees only the messages it sends.
    host.ClearCalls();
  }
  Host host;
};

TEST_F(PlayerHooks, ShowItemNoticesSelectOnlyWithWParam32) {
  // Only ids 241 and 249 with wParam exactly 32 select. The neighbouring ids 240, 250 and 3021,
  // and wParam values 0, 1, 31 and 33, must not.
  struct Case {
    LPARAM id;
    WPARAM wParam;
    bool selects;
  } cases[] = {
      {241, 32, true},  {249, 32, true},  {241, 0, false}, {249, 0, false}, {241, 31, false},
      {249, 33, false}, {241, 1, false},  {240, 32, false}, {250, 32, false}, {3020 + 1, 32, false},
  };
  for (const Case &c : cases) {
    // Each case goes through both the wide and the ANSI subclass procedure.
    for (bool wide : {true, false}) {
      SCOPED_TRACE(testing::Message() << "id " << c.id << " wParam " << c.wParam << (wide ? " wide" : " ansi"));
      host.ClearCalls();
      // A distinct answer per id (241 gives 0x41F1) shows the hook returns the player's result,
      // not a value of its own.
      host.player.otherAnswers[c.id] = 0x4100 + c.id;
      EXPECT_EQ(host.SendToPlayer(WM_USER, c.wParam, c.id, wide), 0x4100 + c.id);

      std::vector<HostCall> library = host.Calls(HostCall::Library);
      if (c.selects) {
        ASSERT_EQ(library.size(), 1u);
        EXPECT_EQ(library[0].lParam, kSelectItem);
        // The selection carries the item id the host assigned during init.
        EXPECT_EQ(library[0].wParam, static_cast<WPARAM>(host.AssignedItemId()));
      } else {
        EXPECT_TRUE(library.empty());
      }
      // The player's own procedure saw the message unchanged, once.
      std::vector<HostCall> player = host.Calls(HostCall::Player);
      // Exactly once: the hook neither swallows the message nor forwards it twice.
      ASSERT_EQ(player.size(), 1u);
      EXPECT_EQ(player[0].wParam, c.wParam);
      EXPECT_EQ(player[0].lParam, c.id);
    }
  }
}

// A new track with no view open: 0x753 then 0x105, and no track page (the
// player is asked nothing).
TEST_F(PlayerHooks, NewTrackWithoutViewNotifiesAndSelectsOnly) {
  // A track is set so the player could answer queries; the test proves none are made.
  host.player.SetTrack("C:\\Music\\a.mp3", "Title", "Artist", 200);
  host.player.otherAnswers[kNewTrack] = 0x3003;
  // wParam 0 and 5 give the same result, because the notice is recognised by lParam alone.
  for (WPARAM wParam : {WPARAM(0), WPARAM(5)}) {
    for (bool wide : {true, false}) {
      SCOPED_TRACE(testing::Message() << "wParam " << wParam << (wide ? " wide" : " ansi"));
      host.ClearCalls();
      EXPECT_EQ(host.SendToPlayer(WM_USER, wParam, kNewTrack, wide), 0x3003);
      // Pumping gives any posted follow-up work time to show up as extra calls.
      host.PumpFor(200);

      std::vector<HostCall> library = host.Calls(HostCall::Library);
      ASSERT_EQ(library.size(), 2u);
      EXPECT_EQ(library[0].lParam, kTrackStarted);
      EXPECT_EQ(library[0].wParam, 0u);
      EXPECT_EQ(library[1].lParam, kSelectItem);
      EXPECT_EQ(library[1].wParam, static_cast<WPARAM>(host.AssignedItemId()));
      // Both library messages are sent directly on the host thread, not from another thread.
      for (const HostCall &call : library) {
        EXPECT_EQ(call.thread, host.HostThread());
        EXPECT_FALSE(call.fromOtherThread);
      }

      std::vector<HostCall> player = host.Calls(HostCall::Player);
      ASSERT_EQ(player.size(), 1u) << "the notice itself, and no query";
      EXPECT_EQ(player[0].lParam, kNewTrack);
      EXPECT_EQ(player[0].wParam, wParam);
      // The notice reached the player after the plugin's own messages.
      EXPECT_GT(player[0].sequence, library[1].sequence);
    }
  }
}

// Every message reaches the player's own procedure with its arguments, and
// both hooks hand back its result unchanged.
TEST_F(PlayerHooks, EveryMessageReachesThePlayerWithItsResult) {
  // The cases cover ids the plugin reacts to and ids it ignores, WM_APP messages, and extreme
  // values: an answer of 0x7FFFFFFF, wParam 0xFFFFFFFF, lParam -1 and negative answers.
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT answer;
  } cases[] = {
      {WM_USER, 9, kNewTrack, 0x3003},       {WM_USER, 32, 241, -5},
      {WM_USER, 0, 249, 42},                 {WM_USER, 7, 500, 0x7FFFFFFF},
      {WM_USER, 0, 104, 1},                  {WM_APP + 7, 1, 2, 0xBEEF},
      {WM_APP + 300, 0xFFFFFFFF, -1, -1234},
  };
  for (const Case &c : cases) {
    for (bool wide : {true, false}) {
      SCOPED_TRACE(testing::Message() << "message " << c.message << " id " << c.lParam << (wide ? " wide" : " ansi"));
      host.ClearCalls();
      host.player.playState = 1;
      // WM_USER answers are keyed by id. Other messages use OwnMessageKey, so their keys cannot
      // collide with ids.
      if (c.message == WM_USER)
        host.player.otherAnswers[c.lParam] = c.answer;
      else
        host.player.otherAnswers[PlayerScript::OwnMessageKey(c.message)] = c.answer;
      EXPECT_EQ(host.SendToPlayer(c.message, c.wParam, c.lParam, wide), c.answer);
      std::vector<HostCall> player = host.Calls(HostCall::Player);
      ASSERT_EQ(player.size(), 1u);
      EXPECT_EQ(player[0].message, c.message);
      EXPECT_EQ(player[0].wParam, c.wParam);
      EXPECT_EQ(player[0].lParam, c.lParam);
    }
  }

  // Ordinary window messages pass too: the title set through the chain is
  // the one the default procedure keeps.
  EXPECT_TRUE(SetWindowTextA(host.PlayerWindow(), "Now playing"));
  // Reading the title back shows WM_SETTEXT reached the default procedure through both hooks.
  char title[64] = {};
  GetWindowTextA(host.PlayerWindow(), title, sizeof title);
  EXPECT_STREQ(title, "Now playing");
}

}  // namespace
