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
// Pause between accept failures that follow one another, so that one that
// persists (no handles left, say) costs no processor either.
const DWORD kAcceptRetryPauseMs = 50;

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

// An accept that fails for one of these would fail again on this listener.
// Others pass: Windows fails an accept when the queued client has reset, and
// the clients queued behind it must still be served.
bool listenerBroken(int error) {
  switch (error) {
    case WSANOTINITIALISED:
    case WSAENETDOWN:
    case WSAENOTSOCK:
    case WSAEINVAL:
    case WSAEOPNOTSUPP:
    case WSAEFAULT:
      return true;
    default:
      return false;
  }
}

enum class Received { HandedOver, Ended };

// One receive on the served connection: its text goes into buffer.
Received receiveOne(SOCKET connection, char *bufferaux) {
  int received = recv(connection, bufferaux, MessageSize, 0);
  if (received == SOCKET_ERROR || received == 0) return Received::Ended;
  EnterCriticalSection(&cs);
  cpyBuffer(bufferaux, received);
  flag = 1;
  LeaveCriticalSection(&cs);
  return Received::HandedOver;
}

void closeSocket(SOCKET &s) {
  if (s != INVALID_SOCKET) closesocket(s);
  s = INVALID_SOCKET;
}

}  // namespace

void cpyBuffer(const char *bufferaux, int count) { storeReceived(buffer, bufferaux, count); }

void serverThread(void *) {
  WSADATA wsaData;
  WSAStartup(MAKEWORD(2, 2), &wsaData);
  char bufferaux[MessageSize] = {};
  SOCKET listener = INVALID_SOCKET;
  SOCKET connection = INVALID_SOCKET;
  int failedAccepts = 0;
  for (;;) {
    if (listener == INVALID_SOCKET) {
      listener = openListener();
      if (listener == INVALID_SOCKET) {
        Sleep(kRetryPauseMs);
        continue;
      }
    }

    // Waits for whichever comes first: a text, the served client leaving, or
    // a new client.
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(listener, &ready);
    if (connection != INVALID_SOCKET) FD_SET(connection, &ready);
    if (select(0, &ready, nullptr, nullptr, nullptr) == SOCKET_ERROR) {
      // Only sockets that no longer work fail here: start afresh.
      closeSocket(connection);
      closeSocket(listener);
      Sleep(kRetryPauseMs);
      continue;
    }

    // What the served client sent before a newer one came is still handed
    // over.
    if (connection != INVALID_SOCKET && FD_ISSET(connection, &ready)) {
      bool handedOver = receiveOne(connection, bufferaux) == Received::HandedOver;
      if (!handedOver) closeSocket(connection);
      if (!iTunesRunning()) break;
    }

    if (FD_ISSET(listener, &ready)) {
      SOCKET newer = accept(listener, nullptr, nullptr);
      if (newer == INVALID_SOCKET) {
        if (listenerBroken(WSAGetLastError())) {
          closeSocket(listener);
          Sleep(kRetryPauseMs);
        } else if (++failedAccepts > 1) {
          Sleep(kAcceptRetryPauseMs);
        }
        continue;
      }
      failedAccepts = 0;
      // The newest client is the sender to serve.
      closeSocket(connection);
      connection = newer;
      // A failed greeting leaves the receive to notice the broken connection.
      send(connection, "ok", 2, 0);
    }
  }
  closeSocket(connection);
  closeSocket(listener);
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
