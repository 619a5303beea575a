// The text carried by what one receive from the sender delivered.
#pragma once

// Size of the receive array and of the hand-over buffer.
constexpr int MessageSize = 5000;

// Length of the text in the first `count` bytes of `bytes` (count is clamped
// to 0..MessageSize): the bytes up to the first NUL among them, or all of them.
// Only the bytes of this receive count, never what an earlier receive left
// further along in the same array.
int receivedTextLength(const char *bytes, int count);

// Puts the text of one receive into `buffer` (MessageSize bytes) and clears
// the rest of it, so the buffer holds that text alone, NUL-padded.
void storeReceived(char *buffer, const char *bytes, int count);
