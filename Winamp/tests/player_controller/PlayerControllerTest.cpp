/*
 * Tests the player controller against a scripted player window: each test points the plugin
 * record's player handle at that window, calls the controller and then checks the answers it
 * returns and the exact WM_USER queries it sent. The queries are captured by the send recorder, so
 * each one also shows whether it went through SendMessageA or SendMessageW. The fixture installs
 * the recorder before any query is sent and clears the shared query log, so every test starts with
 * an empty sequence.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ModuleState.h"
#include "PlayerController.h"
#include "ScriptedPlayer.h"
#include "SendRecorder.h"

namespace {

// What a query looked like on the wire, for comparing whole sequences.
struct Expected {
  LPARAM id;
  WPARAM wParam;
  bool wide;
};

class PlayerControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The controller's sends only show up if this program's own import entries are redirected, so
    // a failure here stops the test before anything is checked.
    ASSERT_TRUE(InstallSendRecorder()) << "could not redirect this program's SendMessageA/W imports";
    ASSERT_NE(player.window, nullptr);
    pluginRecord.playerWindow = player.window;
    SentQueries().clear();
  }
  // The scripted player's window is destroyed after TearDown, so the shared record must not keep
  // its handle for the next test.
  void TearDown() override { pluginRecord.playerWindow = nullptr; }

  // The queries sent to `window`, all of them WM_USER.
  static void ExpectSent(HWND window, const std::vector<Expected> &expected) {
    // Only queries sent to this window are compared, so a second scripted player's traffic (as in
    // the handle-switch test) does not disturb the count.
    std::vector<SentQuery> sent;
    for (const SentQuery &query : SentQueries()) {
      if (query.window == window) sent.push_back(query);
    }
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(sent[i].id, expected[i].id) << "query #" << i;
      EXPECT_EQ(sent[i].wParam, expected[i].wParam) << "query #" << i << " (id " << sent[i].id << ")";
      EXPECT_EQ(sent[i].wide, expected[i].wide) << "query #" << i << " (id " << sent[i].id << ")";
    }
  }

  static PlayerController &Controller() { return *PlayerController::GetInstance(); }

  ScriptedPlayer player;
};

TEST_F(PlayerControllerTest, NumberQueriesSendTheirIdAndPassTheAnswerThrough) {
  const struct {
    const char *name;
    LPARAM id;
    WPARAM wParam;
    LRESULT answer;
    std::function<int()> ask;
  } cases[] = {
      {"play state", 104, 0, 1, [] { return Controller().GetPlayState(); }},
      {"play state, other value", 104, 0, 3, [] { return Controller().GetPlayState(); }},
      {"list position", 125, 0, 12, [] { return Controller().GetListPosition(); }},
      {"list position, none", 125, 0, -1, [] { return Controller().GetListPosition(); }},
      {"length", 105, 1, 215, [] { return Controller().GetTrackLengthSeconds(); }},
      {"length, unknown", 105, 1, -1, [] { return Controller().GetTrackLengthSeconds(); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SentQueries().clear();
    // The map is replaced for each case, so only that case's id has an answer and every other id
    // gets 0.
    player.numbers = {{c.id, c.answer}};
    EXPECT_EQ(c.ask(), c.answer);
    ExpectSent(player.window, {{c.id, c.wParam, false}});
  }
}

TEST_F(PlayerControllerTest, PlayerThatDoesNotAnswerGivesZeroAndEmptyTexts) {
  // A default ScriptedPlayer answers 0 to every number query and a zero pointer to queries 1 and
  // 211, so each of these must fall back to 0 or an empty text.
  EXPECT_EQ(Controller().GetPlayState(), 0);
  EXPECT_EQ(Controller().GetListPosition(), 0);
  EXPECT_EQ(Controller().GetTrackLengthSeconds(), 0);
  EXPECT_EQ(Controller().GetVersionString(), "");   // zero pointer from query 1
  EXPECT_EQ(Controller().GetPlaylistFile(4), "");   // zero pointer from query 211
  EXPECT_EQ(Controller().GetEncodedFileName(4), "");
}

TEST_F(PlayerControllerTest, VersionTextIsCopiedUnencoded) {
  player.version = "5.66 Full & Pro";
  EXPECT_EQ(Controller().GetVersionString(), "5.66 Full & Pro");
  ExpectSent(player.window, {{1, 0, false}});
}

TEST_F(PlayerControllerTest, PlaylistFileGoesThroughTheWideSendAndIsReadAsEightBitText) {
  // 0xFA is above 0x7F, so the text comes back unchanged only if the controller copies the
  // player's bytes as they are, with no conversion.
  player.playlist = {{7, "C:\\M\xFAsica\\Rock & Roll.mp3"}};
  EXPECT_EQ(Controller().GetPlaylistFile(7), "C:\\M\xFAsica\\Rock & Roll.mp3");
  ExpectSent(player.window, {{211, 7, true}});
}

TEST_F(PlayerControllerTest, IndexMinusOneAsksForTheListPositionFirst) {
  player.numbers = {{125, 4}};
  player.playlist = {{4, "C:\\four.mp3"}};
  EXPECT_EQ(Controller().GetPlaylistFile(-1), "C:\\four.mp3");
  // An index of -1 costs one extra narrow query 125, and its answer 4 becomes the wParam of query
  // 211.
  ExpectSent(player.window, {{125, 0, false}, {211, 4, true}});

  SentQueries().clear();
  // Only the part after the last backslash is encoded, and the dot becomes %2E.
  EXPECT_EQ(Controller().GetEncodedFileName(-1), "four%2Emp3");
  ExpectSent(player.window, {{125, 0, false}, {211, 4, true}});
}

TEST_F(PlayerControllerTest, MetadataIsAskedForWithTheEntrysFileAndComesBackEncoded) {
  player.playlist = {{3, "C:\\Music\\Back in Black.mp3"}};
  player.metadata = {{"Artist", std::string("AC/DC\0", 6)}};
  EXPECT_EQ(Controller().GetEncodedMetadata("Artist", 3), "AC%2FDC");
  // The wParam of query 290 is a pointer to the request record, so it cannot be known in advance
  // and is taken from the query that was actually sent.
  ExpectSent(player.window, {{211, 3, true}, {290, SentQueries().back().wParam, false}});

  ASSERT_EQ(player.requests.size(), 1u);
  const MetadataRequest &request = player.requests[0];
  EXPECT_EQ(request.file, "C:\\Music\\Back in Black.mp3");
  EXPECT_EQ(request.item, "Artist");
  // Field 2 is the result buffer the player writes into, and field 3 is its announced size, which
  // must be 512.
  EXPECT_NE(request.fields[2], 0u) << "no result buffer";
  EXPECT_EQ(request.fields[3], 512u) << "buffer size";
}

TEST_F(PlayerControllerTest, MetadataIndexMinusOneUsesTheAnswerOfTheLastPositionQuery) {
  const struct {
    LRESULT position;
    std::vector<LPARAM> idsBefore290;
    WPARAM indexSent;
  } cases[] = {
      {2, {125, 211}, 2},
      // -1 again: the file query asks for the position once more itself.
      {-1, {125, 125, 211}, static_cast<WPARAM>(-1)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.position);
    SentQueries().clear();
    player.numbers = {{125, c.position}};
    player.playlist = {{static_cast<int>(c.position), "C:\\t.mp3"}};
    player.metadata = {{"Title", std::string("x\0", 2)}};
    EXPECT_EQ(Controller().GetEncodedMetadata("Title", -1), "x");

    std::vector<Expected> expected;
    for (LPARAM id : c.idsBefore290) {
      // Only query 211 goes out wide and carries the index; the position queries are narrow and
      // have wParam 0.
      expected.push_back({id, id == 211 ? c.indexSent : 0, id == 211});
    }
    expected.push_back({290, SentQueries().back().wParam, false});
    ExpectSent(player.window, expected);
  }
}

TEST_F(PlayerControllerTest, MetadataAnswerOtherThanOneGivesEmptyText) {
  player.playlist = {{3, "C:\\t.mp3"}};
  // The player writes the value even when its answer is not 1, so the empty result shows the
  // controller checks the answer before it reads the buffer.
  player.metadata = {{"Title", std::string("written anyway\0", 15)}};
  for (LRESULT answer : {0, 2, -1}) {
    SCOPED_TRACE(answer);
    player.metadataAnswer = answer;
    EXPECT_EQ(Controller().GetEncodedMetadata("Title", 3), "");
  }
  player.metadataAnswer = 1;
  // The space becomes %20, which is why "written anyway" comes back as written%20anyway.
  EXPECT_EQ(Controller().GetEncodedMetadata("Title", 3), "written%20anyway");
}

TEST_F(PlayerControllerTest, MetadataValueEndsAtItsFirstNulOrAtTheBufferEnd) {
  player.playlist = {{0, "C:\\t.mp3"}};
  const struct {
    const char *name;
    std::string written;
    std::string expected;
  } cases[] = {
      {"text after the NUL is ignored", std::string("Title\0junk", 10), "Title"},
      {"empty value", std::string("\0junk", 5), ""},
      {"511 bytes and a NUL", std::string(511, 'a') + '\0', std::string(511, 'a')},
      // A player that fills the whole buffer without a NUL: the value is cut at 512.
      {"512 bytes, no NUL", std::string(512, 'b'), std::string(512, 'b')},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    player.metadata = {{"Title", c.written}};
    EXPECT_EQ(Controller().GetEncodedMetadata("Title", 0), c.expected);
  }
}

TEST_F(PlayerControllerTest, MetadataForAMissingFileStillAsksWithAnEmptyPath) {
  player.metadata = {{"Title", std::string("t\0", 2)}};
  EXPECT_EQ(Controller().GetEncodedMetadata("Title", 9), "t");
  ASSERT_EQ(player.requests.size(), 1u);
  // TextAt would have given "<null>" for a zero pointer, so an empty file here means the
  // controller sent a valid pointer to an empty text.
  EXPECT_EQ(player.requests[0].file, "");
}

TEST_F(PlayerControllerTest, FileNameIsThePartAfterTheLastSeparator) {
  const struct {
    std::string path;
    std::string expected;
  } cases[] = {
      {"C:\\Music\\AC DC\\Back.mp3", "Back%2Emp3"},
      {"http://radio.test/live/stream.mp3", "stream%2Emp3"},
      // A backslash wins over a later slash.
      {"C:\\Music/Rock\\a/b.mp3", "a%2Fb%2Emp3"},
      {"C:\\dir\\", ""},
      {"plain.mp3", "plain%2Emp3"},
      {"\xC7" "a\xE7\xE3o", "%C3%87a%C3%A7%C3%A3o"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    player.playlist = {{5, c.path}};
    EXPECT_EQ(Controller().GetEncodedFileName(5), c.expected);
  }
}

TEST_F(PlayerControllerTest, QueriesFollowTheHandleInThePluginRecord) {
  ScriptedPlayer other;
  player.numbers = {{104, 1}};
  other.numbers = {{104, 2}};
  PlayerController *controller = PlayerController::GetInstance();
  EXPECT_EQ(controller->GetPlayState(), 1);
  // Only the record is changed, on the instance already obtained, so the controller must read the
  // handle on every query instead of keeping a copy.
  pluginRecord.playerWindow = other.window;
  EXPECT_EQ(controller->GetPlayState(), 2);
  ExpectSent(other.window, {{104, 0, false}});
}

// The instance is never deleted: a browser thread that still asks the player
// while the host quits finds the same object on every thread. It lies in the
// module's static storage, so it is neither made by a first call (which two
// threads could race) nor freed by quit.
TEST_F(PlayerControllerTest, OneInstanceForEveryThreadThatIsNeverReplaced) {
  PlayerController *first = PlayerController::GetInstance();
  ASSERT_NE(first, nullptr);
  HMODULE holder = nullptr;
  // The address lies inside this program's own image only if the instance is static data, not a
  // heap object.
  EXPECT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(first), &holder) &&
              holder == GetModuleHandleW(nullptr))
      << "the instance was allocated, not part of the module";
  PlayerController *fromOtherThread = nullptr;
  std::thread([&] { fromOtherThread = PlayerController::GetInstance(); }).join();
  EXPECT_EQ(fromOtherThread, first);

  // Quit is called through the record, just as the host calls it.
  pluginRecord.quit();
  EXPECT_EQ(PlayerController::GetInstance(), first);
  player.numbers = {{104, 1}};
  EXPECT_EQ(first->GetPlayState(), 1) << "the instance stopped answering after quit";
}

}  // namespace
