/*
 * Server thread writes buffer with cpyBuffer under cs; takeWaitingText copies, clears and unflags
 * it under cs, then converts outside.
 */
#include "HandOver.h"

#include <cstring>

char buffer[MessageSize];
std::atomic<int32_t> flag{0};
CRITICAL_SECTION cs;

void cpyBuffer(const char *bufferaux, int length) {
  std::memcpy(buffer, bufferaux, static_cast<std::size_t>(length));
  // Zero-padding keeps no tail of a longer earlier text; length must lie in 0..MessageSize.
  std::memset(buffer + length, 0, static_cast<std::size_t>(MessageSize - length));
}

bool takeWaitingText(std::wstring &text) {
  char waiting[MessageSize];
  EnterCriticalSection(&cs);
  bool taken = flag != 0;
  if (taken) {
    std::memcpy(waiting, buffer, sizeof waiting);
    std::memset(buffer, 0, sizeof buffer);
    flag = 0;
  }
  LeaveCriticalSection(&cs);
  if (!taken) return false;

  int length = receivedTextLength(waiting, MessageSize);
  int wide = length > 0 ? MultiByteToWideChar(CP_ACP, 0, waiting, length, nullptr, 0) : 0;
  text.assign(static_cast<size_t>(wide), L'\0');
  if (wide > 0) MultiByteToWideChar(CP_ACP, 0, waiting, length, &text[0], wide);
  return true;
}
