/*
 * Keeps every client socket non-blocking so that no call can hang a test. ConnectWithin starts the
 * connection, then polls it with select in 20 ms slices until it succeeds, fails or the deadline
 * passes. SendAll and ReceiveUntil rely on that mode: on WSAEWOULDBLOCK they sleep 2 ms and retry
 * until their own deadline. ReceiveAll is ReceiveUntil with a predicate that never holds.
 */
#include "LoopbackClient.h"

namespace testing_support {

Winsock::Winsock() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
}

Winsock::~Winsock() { WSACleanup(); }

SOCKET ConnectWithin(const sockaddr_in &address, DWORD timeoutMs) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return s;
  u_long nonBlocking = 1;
  ioctlsocket(s, FIONBIO, &nonBlocking);
  // A non-blocking connect usually fails at once with WSAEWOULDBLOCK, so connected starts true
  // only on an immediate success.
  bool connected = connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!connected) {
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    timeval slice = {0, 20 * 1000};
    // Winsock ignores the first argument. It reports a finished connection in the write set and a
    // failed one in the except set.
    int ready = select(0, nullptr, &writable, &failed, &slice);
    if (ready < 0 || FD_ISSET(s, &failed)) break;
    connected = FD_ISSET(s, &writable);
    // The deadline is checked only after a slice, so even a timeout of 0 allows one 20 ms wait.
    if (!connected && GetTickCount64() >= deadline) break;
  }
  if (!connected) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

SOCKET ConnectLoopback(unsigned short port, DWORD timeoutMs) {
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return ConnectWithin(address, timeoutMs);
}

bool SendAll(SOCKET s, const std::string &bytes, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  size_t sent = 0;
  while (sent < bytes.size()) {
    int n = send(s, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
    if (n > 0) {
      sent += n;
    } else if (WSAGetLastError() != WSAEWOULDBLOCK || GetTickCount64() >= deadline) {
      return false;
    } else {
      Sleep(2);
    }
  }
  return true;
}

bool ReceiveUntil(SOCKET s, std::string &received, const std::function<bool(const std::string &)> &enough,
                  DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  char chunk[4096];
  // The predicate is checked before any read, so a buffer that already satisfies it returns
  // without touching the socket.
  while (!enough(received) && GetTickCount64() < deadline) {
    int n = recv(s, chunk, sizeof chunk, 0);
    if (n > 0) {
      received.append(chunk, n);
    } else if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK) {
      break;
    } else {
      Sleep(2);
    }
  }
  // The result depends on the predicate alone, not on whether the loop ended by close, error or
  // timeout.
  return enough(received);
}

std::string ReceiveAll(SOCKET s, DWORD timeoutMs) {
  std::string received;
  // This predicate never holds, so only a close, an error or the deadline ends the read, and the
  // false result is ignored.
  ReceiveUntil(s, received, [](const std::string &) { return false; }, timeoutMs);
  return received;
}

}  // namespace testing_support
