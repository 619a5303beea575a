#include "ReceivedText.h"

#include <cstring>

int receivedTextLength(const char *bytes, int count) {
  if (count <= 0) return 0;
  if (count > MessageSize) count = MessageSize;
  const void *nul = std::memchr(bytes, '\0', static_cast<std::size_t>(count));
  return nul ? static_cast<int>(static_cast<const char *>(nul) - bytes) : count;
}

void storeReceived(char *buffer, const char *bytes, int count) {
  int length = receivedTextLength(bytes, count);
  std::memcpy(buffer, bytes, static_cast<std::size_t>(length));
  std::memset(buffer + length, 0, static_cast<std::size_t>(MessageSize - length));
}
