// A TCP client for test programs and test helpers: non-blocking, with
// deadlines, so a silent or missing server fails a test instead of hanging it.
#pragma once

#include <winsock2.h>

#include <functional>
#include <string>

namespace testing_support {

// WSAStartup/WSACleanup for the lifetime of the object.
class Winsock {
 public:
  Winsock();
  ~Winsock();
  Winsock(const Winsock &) = delete;
  Winsock &operator=(const Winsock &) = delete;
};

// A connected non-blocking socket, or INVALID_SOCKET when the connection did
// not come up within timeoutMs.
SOCKET ConnectWithin(const sockaddr_in &address, DWORD timeoutMs);
SOCKET ConnectLoopback(unsigned short port, DWORD timeoutMs = 2000);

// Sends all bytes; false on an error or when timeoutMs passed.
bool SendAll(SOCKET s, const std::string &bytes, DWORD timeoutMs = 2000);

// Appends what arrives to `received` until enough(received) holds (true), or
// the peer closes, an error occurs or timeoutMs passes (enough(received)).
bool ReceiveUntil(SOCKET s, std::string &received, const std::function<bool(const std::string &)> &enough,
                  DWORD timeoutMs);
// Everything until the peer closes, within timeoutMs.
std::string ReceiveAll(SOCKET s, DWORD timeoutMs);

}  // namespace testing_support
