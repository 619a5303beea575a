#include <winsock2.h>

#include "AddressServer.h"

#include "ITunesTitle.h"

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

enum class Received { Bytes, Ended };

// One receive on the served connection: the newest text that its bytes
// complete goes into buffer.
Received receiveOne(SOCKET connection, TextFrames &frames) {
  int room;
  char *into = frames.receiveInto(room);
  int received = recv(connection, into, room, 0);
  if (received == SOCKET_ERROR || received == 0) return Received::Ended;
  ReceivedText newest;
  if (frames.frame(received, newest)) {
    EnterCriticalSection(&cs);
    cpyBuffer(newest.bytes, newest.length);
    flag = 1;
    LeaveCriticalSection(&cs);
  }
  return Received::Bytes;
}

void closeSocket(SOCKET &s) {
  if (s != INVALID_SOCKET) closesocket(s);
  s = INVALID_SOCKET;
}

// What an ended connection left without its NUL ends with it: a sender that
// died mid-send shows no piece of an address.
void closeConnection(SOCKET &connection, TextFrames &frames) {
  closeSocket(connection);
  frames.drop();
}

}  // namespace

void serverThread(void *) {
  WSADATA wsaData;
  WSAStartup(MAKEWORD(2, 2), &wsaData);
  // Fixed arrays only: the receive loop allocates nothing.
  TextFrames frames;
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
      closeConnection(connection, frames);
      closeSocket(listener);
      Sleep(kRetryPauseMs);
      continue;
    }

    // What the served client sent before a newer one came is still handed
    // over.
    if (connection != INVALID_SOCKET && FD_ISSET(connection, &ready)) {
      if (receiveOne(connection, frames) == Received::Ended) closeConnection(connection, frames);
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
      closeConnection(connection, frames);
      connection = newer;
      // A failed greeting leaves the receive to notice the broken connection.
      send(connection, "ok", 2, 0);
    }
  }
  closeSocket(connection);
  closeSocket(listener);
  WSACleanup();
}
