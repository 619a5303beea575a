/*
 * Tests the framing of received bytes into texts. receivedTextLength measures one text within a
 * buffer. TextFrames, fed through receiveInto and frame as a socket loop would feed it, hands over
 * the newest complete text of each receive. It keeps an unterminated tail for the next receive and
 * forgets that tail on drop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ReceivedText.h"

namespace {

// Marks the end of a connection among the receives.
const std::string kConnectionEnds = "<ends>";

// Delivers each entry as a receive would (in pieces when the array has less
// room than it holds) through one TextFrames, and lists the texts handed
// over, at most one per receive.
std::vector<std::string> handedOver(const std::vector<std::string> &receives) {
  TextFrames frames;
  std::vector<std::string> texts;
  for (const std::string &bytes : receives) {
    if (bytes == kConnectionEnds) {
      frames.drop();
      continue;
    }
    // A receive longer than the room offered is split, and each piece is framed on its own, so one
    // entry can hand over more than one text.
    for (size_t done = 0; done < bytes.size();) {
      int room = 0;
      char *into = frames.receiveInto(room);
      // Room under one would never advance done, so failing here stops an endless loop.
      if (room < 1) {
        ADD_FAILURE() << "no room for the next receive";
        return texts;
      }
      const size_t count = std::min(bytes.size() - done, static_cast<size_t>(room));
      std::copy_n(bytes.data() + done, count, into);
      done += count;
      ReceivedText newest;
      if (frames.frame(static_cast<int>(count), newest))
        texts.emplace_back(newest.bytes, static_cast<size_t>(newest.length));
    }
  }
  return texts;
}

std::string z(const char *text) { return std::string(text) + '\0'; }

// The length stops at the first NUL within count, never exceeds MessageSize, and is 0 for a count
// of 0 or below. For example, 15 bytes with a NUL at index 10 give 10.
TEST(ReceivedText, TextEndsAtTheFirstNulWithinTheGivenBytes) {
  const struct {
    std::string bytes;
    int count;
    int length;
  } cases[] = {
      {std::string("http://h/a\0junk", 15), 15, 10},
      {std::string("\0http://h/", 10), 10, 0},
      {"http://h/a", 10, 10},
      {"http://h/abcdef", 5, 5},  // bytes beyond the count are not the text's
      {"abc", 0, 0},
      {"abc", -1, 0},
      {std::string(MessageSize, 'x'), MessageSize, MessageSize},
      {std::string(MessageSize + 10, 'x'), MessageSize + 10, MessageSize},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << ", bytes " << c.bytes.size());
    EXPECT_EQ(receivedTextLength(c.bytes.data(), c.count), c.length);
  }
}

// The array holds MessageSize bytes, so the longest text is MessageSize - 1 plus its NUL. A tail
// of MessageSize - 10 fills with 10 more bytes and is handed over whole; the remaining abc then
// frames alone. Drop discards only an unterminated tail.
TEST(ReceivedText, TextsAreFramedByTheirNulAcrossReceives) {
  const std::string longest(MessageSize - 1, 'w');
  const std::string full(MessageSize, 'x');
  const std::string nearlyFull(MessageSize - 10, 'y');
  const struct {
    const char *what;
    std::vector<std::string> receives;
    std::vector<std::string> texts;
  } cases[] = {
      {"two in one receive: the newest", {z("http://h/a") + z("http://h/b")}, {"http://h/b"}},
      {"split by the network", {"http://h/spl", z("it")}, {"http://h/split"}},
      {"split into many", {"ht", "tp:", "//h", "/x", std::string(1, '\0')}, {"http://h/x"}},
      {"a whole one, then the start of the next",
       {z("http://h/a") + "http://h/b", std::string(1, '\0')},
       {"http://h/a", "http://h/b"}},
      {"a shorter one after a longer", {z("http://h/a-long-address"), z("http://h/s")},
       {"http://h/a-long-address", "http://h/s"}},
      {"an empty text", {z("")}, {""}},
      {"the longest text, whole", {z(longest.c_str())}, {longest}},
      {"the longest text, split", {longest.substr(0, 2500), z(longest.substr(2500).c_str())}, {longest}},
      {"a full array without NUL is taken whole", {full, z("http://h/")}, {full, "http://h/"}},
      {"full without NUL over two receives",
       {nearlyFull, z("0123456789abc")},
       {nearlyFull + "0123456789", "abc"}},
      {"what an ended connection left is dropped",
       {"http://h/kil", kConnectionEnds, z("http://h/next")},
       {"http://h/next"}},
      {"only what was unterminated is dropped",
       {z("http://h/a") + z("http://h/b") + "http://h/c", kConnectionEnds},
       {"http://h/b"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(handedOver(c.receives), c.texts);
  }
}

// Each receive hands over at most its newest text, so most numbers are skipped. The ones kept must
// still rise, and the last is 999.
TEST(ReceivedText, NewestOfAThousandTextsSentAtOnceIsTheLast) {
  // Sent back to back, they arrive in array-sized receives that begin and end
  // inside texts.
  std::string stream;
  for (int n = 0; n < 1000; ++n) stream += z(("http://h/seq/" + std::to_string(n)).c_str());
  const std::vector<std::string> texts = handedOver({stream});
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "http://h/seq/999");
  int previous = -1;
  for (const std::string &text : texts) {
    ASSERT_EQ(text.rfind("http://h/seq/", 0), 0u) << text;
    // 13 is the length of the prefix checked just above.
    const int n = std::stoi(text.substr(13));
    EXPECT_GT(n, previous) << text;
    previous = n;
  }
}

}  // namespace
