/*
 * Splits one connection's bytes into NUL-ended texts inside a fixed array. receiveInto shifts out
 * finished texts and says where the next recv writes; frame then scans the new bytes and reports
 * the last text they completed; drop discards an unfinished one.
 */
#include "ReceivedText.h"

#include <cstring>

int receivedTextLength(const char *bytes, int count) {
  if (count <= 0) return 0;
  if (count > MessageSize) count = MessageSize;
  const void *nul = std::memchr(bytes, '\0', static_cast<std::size_t>(count));
  return nul ? static_cast<int>(static_cast<const char *>(nul) - bytes) : count;
}

char *TextFrames::receiveInto(int &room) {
  if (textStart > 0) {
    std::memmove(bufferaux, bufferaux + textStart, static_cast<std::size_t>(received - textStart));
    received -= textStart;
    textStart = 0;
  }
  room = MessageSize - received;
  return bufferaux + received;
}

bool TextFrames::frame(int count, ReceivedText &newest) {
  if (count <= 0) return false;
  if (count > MessageSize - received) count = MessageSize - received;
  bool completed = false;
  int scan = received;
  received += count;
  // For example, from empty, 7 bytes "ab", NUL, "cd", NUL, "e" find NULs at 2 and 5: newest
  // becomes "cd" of length 2, textStart 6, and "e" waits.
  while (const void *nul = std::memchr(bufferaux + scan, '\0', static_cast<std::size_t>(received - scan))) {
    const int at = static_cast<int>(static_cast<const char *>(nul) - bufferaux);
    newest = {bufferaux + textStart, at - textStart};
    completed = true;
    textStart = scan = at + 1;
  }
  // A full array with no NUL is taken whole.
  if (received - textStart == MessageSize) {
    newest = {bufferaux, MessageSize};
    completed = true;
    textStart = received;
  }
  return completed;
}

void TextFrames::drop() { textStart = received = 0; }
