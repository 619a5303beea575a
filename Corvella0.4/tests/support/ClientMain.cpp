// A loopback TCP client steered line by line through stdin and stdout, so that
// the server under test meets a client in another process, as the sender is.
//
//   connect <id>                  "ok" | "error ..."
//   bind <id> <port>              "ok" | "error ...": a socket bound to
//                                 127.0.0.1:<port>, holding the port until closed
//   send <id> <hex>               "ok <counter>" | "error ...", with the
//                                 QueryPerformanceCounter reading taken just
//                                 before the bytes were handed to the socket
//   read <id> <max> <timeoutMs>   "<hex or -> <full|closed|timeout|error>": what
//                                 arrived until max bytes, the peer's close or the time-out
//   close <id>                    "ok": a graceful close
//   abort <id>                    "ok": a close with a reset, leaving no TIME_WAIT behind
//   quit
#include <winsock2.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "HexField.h"
#include "LoopbackClient.h"

namespace {

std::map<int, SOCKET> connections;

SOCKET find(int id) {
  auto it = connections.find(id);
  return it == connections.end() ? INVALID_SOCKET : it->second;
}

std::string error() { return "error " + std::to_string(WSAGetLastError()); }

std::string connectTo(int id) {
  SOCKET s = testing_support::ConnectLoopback(6666);
  if (s == INVALID_SOCKET) return "error no connection";
  connections[id] = s;
  return "ok";
}

std::string bindTo(int id, int port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return error();
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = inet_addr("127.0.0.1");
  address.sin_port = htons(static_cast<u_short>(port));
  if (bind(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) == SOCKET_ERROR) {
    std::string failed = error();
    closesocket(s);
    return failed;
  }
  connections[id] = s;
  return "ok";
}

std::string sendAll(int id, const std::string &bytes) {
  LARGE_INTEGER before;
  QueryPerformanceCounter(&before);
  if (!testing_support::SendAll(find(id), bytes)) return error();
  return "ok " + std::to_string(before.QuadPart);
}

std::string readSome(int id, int max, int timeoutMs) {
  SOCKET s = find(id);
  std::string bytes;
  DWORD deadline = GetTickCount() + static_cast<DWORD>(timeoutMs);
  const char *end = "timeout";
  while (static_cast<int>(bytes.size()) < max) {
    LONG left = static_cast<LONG>(deadline - GetTickCount());
    if (left <= 0) break;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval wait = {left / 1000, (left % 1000) * 1000};
    int ready = select(0, &readable, nullptr, nullptr, &wait);
    if (ready == SOCKET_ERROR) {
      end = "error";
      break;
    }
    if (ready == 0) continue;
    char chunk[8192];
    int n = recv(s, chunk, static_cast<int>(std::min<size_t>(sizeof chunk, max - bytes.size())), 0);
    if (n == 0) {
      end = "closed";
      break;
    }
    if (n == SOCKET_ERROR) {
      if (WSAGetLastError() == WSAEWOULDBLOCK) continue;
      end = "error";
      break;
    }
    bytes.append(chunk, static_cast<size_t>(n));
  }
  if (static_cast<int>(bytes.size()) >= max) end = "full";
  return toHex(bytes) + " " + end;
}

std::string closeConnection(int id, bool reset) {
  SOCKET s = find(id);
  if (s == INVALID_SOCKET) return "ok";
  if (reset) {
    linger abortive = {1, 0};
    setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&abortive), sizeof abortive);
  }
  closesocket(s);
  connections.erase(id);
  return "ok";
}

}  // namespace

int main() {
  testing_support::Winsock winsock;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string command, reply;
    int id = 0;
    in >> command >> id;
    if (command == "quit") break;
    if (command == "connect") {
      reply = connectTo(id);
    } else if (command == "bind") {
      int port = 0;
      in >> port;
      reply = bindTo(id, port);
    } else if (command == "send") {
      std::string hex;
      in >> hex;
      reply = sendAll(id, fromHex(hex));
    } else if (command == "read") {
      int max = 0, timeoutMs = 0;
      in >> max >> timeoutMs;
      reply = readSome(id, max, timeoutMs);
    } else if (command == "close" || command == "abort") {
      reply = closeConnection(id, command == "abort");
    } else {
      reply = "error unknown command";
    }
    std::cout << reply << "\n" << std::flush;
  }
  for (auto &c : connections) closesocket(c.second);
  return 0;
}
