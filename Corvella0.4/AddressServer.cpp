#include <winsock2.h>

#include "AddressServer.h"

#include <cstring>

#include "ITunesTitle.h"

char buffer[MessageSize];

namespace {

const u_short kPort = 6666;
// Pause before another try when the port cannot be had (another program or a
// second copy of ours holds it), so that the thread never spins.
const DWORD kRetryPauseMs = 1000;

bool iTunesRunning() { return FindWindowW(nullptr, kITunesTitle) != nullptr; }

SOCKET openListener() {
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return INVALID_SOCKET;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = inet_addr("127.0.0.1");
  address.sin_port = htons(kPort);
  if (bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) == SOCKET_ERROR ||
      listen(listener, 1) == SOCKET_ERROR) {
    closesocket(listener);
    return INVALID_SOCKET;
  }
  return listener;
}

// Serves one client until it leaves. False when a hand-over found iTunes gone.
bool serveConnection(SOCKET connection, char *bufferaux) {
  // A failed greeting leaves the receive loop to notice the broken connection.
  send(connection, "ok", 2, 0);
  for (;;) {
    int received = recv(connection, bufferaux, MessageSize, 0);
    if (received == SOCKET_ERROR || received == 0) return true;
    EnterCriticalSection(&cs);
    cpyBuffer(bufferaux, received);
    flag = 1;
    LeaveCriticalSection(&cs);
    if (!iTunesRunning()) return false;
  }
}

}  // namespace

void cpyBuffer(const char *bufferaux, int count) { storeReceived(buffer, bufferaux, count); }

void serverThread(void *) {
  WSADATA wsaData;
  WSAStartup(MAKEWORD(2, 2), &wsaData);
  char bufferaux[MessageSize] = {};
  SOCKET listener = INVALID_SOCKET;
  for (;;) {
    if (listener == INVALID_SOCKET) listener = openListener();
    SOCKET connection = listener == INVALID_SOCKET ? INVALID_SOCKET : accept(listener, nullptr, nullptr);
    if (connection == INVALID_SOCKET) {
      // A listener whose accept fails would fail again at once: start afresh.
      if (listener != INVALID_SOCKET) closesocket(listener);
      listener = INVALID_SOCKET;
      Sleep(kRetryPauseMs);
      continue;
    }
    bool iTunesSeen = serveConnection(connection, bufferaux) && iTunesRunning();
    closesocket(connection);
    if (!iTunesSeen) break;
  }
  closesocket(listener);
  WSACleanup();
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
