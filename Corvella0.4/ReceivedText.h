// Texts out of the bytes that a sender's connection delivers: each text ends
// at its NUL byte, whichever receives its bytes came in.
#pragma once

// Size of the receive array and of the hand-over buffer.
constexpr int MessageSize = 5000;

// Length of the text in the first `count` bytes of `bytes` (count is clamped
// to 0..MessageSize): the bytes up to the first NUL among them, or all of them.
int receivedTextLength(const char *bytes, int count);

// A text that the connection's bytes completed, without its NUL.
struct ReceivedText {
  const char *bytes;
  int length;
};

// Frames one connection's bytes into texts in a fixed receive array, so that
// a text split over several receives is still whole, and of several texts in
// one receive the newest counts. Bytes without their NUL wait in the array for
// it; MessageSize of them without one are taken whole as a text, and the next
// text begins after them.
class TextFrames {
 public:
  TextFrames() = default;
  TextFrames(const TextFrames &) = delete;
  TextFrames &operator=(const TextFrames &) = delete;

  // Where the next receive puts its bytes, after the ones that wait for
  // their NUL; `room` gets how many it may take (at least 1).
  char *receiveInto(int &room);
  // Frames the `count` bytes that a receive put where receiveInto() said.
  // True, with the newest text among those they completed, when they
  // completed one; its bytes stay put until the next receiveInto().
  bool frame(int count, ReceivedText &newest);
  // The connection ended: the bytes it left without their NUL are no text.
  void drop();

 private:
  char bufferaux[MessageSize] = {};
  int textStart = 0;  // first byte of the text still without its NUL
  int received = 0;   // bytes of the array in use
};
