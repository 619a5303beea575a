#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ReceivedText.h"

namespace {

// The hand-over as the server thread and the panel use it: one receive array
// reused for every receive, one buffer that holds the waiting text.
class HandOver {
 public:
  HandOver() {
    std::memset(receiveArray_, 0, sizeof receiveArray_);
    std::memset(buffer_, 0, sizeof buffer_);
  }

  // One receive: its bytes overwrite the start of the array only.
  void receive(const std::string &bytes) {
    ASSERT_LE(bytes.size(), static_cast<size_t>(MessageSize));
    std::memcpy(receiveArray_, bytes.data(), bytes.size());
    storeReceived(buffer_, receiveArray_, static_cast<int>(bytes.size()));
  }

  std::string take() {
    std::string text(buffer_, static_cast<size_t>(receivedTextLength(buffer_, MessageSize)));
    std::memset(buffer_, 0, sizeof buffer_);
    return text;
  }

 private:
  char receiveArray_[MessageSize];
  char buffer_[MessageSize];
};

TEST(ReceivedText, TextEndsAtTheFirstNulWithinTheReceivedBytes) {
  const struct {
    std::string bytes;
    int count;
    int length;
  } cases[] = {
      {std::string("http://h/a\0junk", 15), 15, 10},
      {std::string("http://h/a\0http://h/b\0", 22), 22, 10},  // two messages in one receive: the first
      {std::string("\0http://h/", 10), 10, 0},
      {"http://h/a", 10, 10},
      {"http://h/abcdef", 5, 5},  // bytes beyond the count are not the message's
      {"abc", 0, 0},
      {"abc", -1, 0},  // an error count carries nothing
      {std::string(MessageSize, 'x'), MessageSize, MessageSize},
      {std::string(MessageSize + 10, 'x'), MessageSize + 10, MessageSize},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << ", bytes " << c.bytes.size());
    EXPECT_EQ(receivedTextLength(c.bytes.data(), c.count), c.length);
  }
}

TEST(ReceivedText, ShortTextAfterALongerOneShowsNoStaleTail) {
  HandOver h;
  h.receive(std::string("http://h/a-long-address\0", 24));
  EXPECT_EQ(h.take(), "http://h/a-long-address");
  // Without its own NUL the short text must not run on into the long one's tail.
  h.receive("http://h/s");
  EXPECT_EQ(h.take(), "http://h/s");
}

TEST(ReceivedText, NewestOfTwoWaitingTextsWins) {
  HandOver h;
  h.receive(std::string("http://h/first-and-longer\0", 26));
  h.receive("http://h/2nd");
  EXPECT_EQ(h.take(), "http://h/2nd");
}

TEST(ReceivedText, FullReceiveWithoutNulIsTakenWhole) {
  HandOver h;
  std::string full = "http://h/" + std::string(MessageSize - 9, 'z');
  h.receive(full);
  EXPECT_EQ(h.take(), full);
  h.receive(std::string("http://h/\0", 10));
  EXPECT_EQ(h.take(), "http://h/");
}

}  // namespace
