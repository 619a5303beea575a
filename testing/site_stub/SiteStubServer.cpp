// The stub's server process: site_stub_server <mapping name> <port> <parent pid>.
// Listens on 127.0.0.1 only, records request lines into the shared memory,
// answers each request with the chosen status and closes. Single-threaded,
// non-blocking sockets polled in one loop; ends when told to, or when the
// test program is gone.
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SiteStubShared.h"

namespace {

using site_stub::Shared;

// The request must be complete within this many ms of the accept, and the answer fully sent within
// this many ms of its answer time.
constexpr ULONGLONG kSilentClientMs = 3000;
// A request reaching 64 KiB without its blank line is treated as ended and answered anyway.
constexpr size_t kMaxRequestBytes = 64 * 1024;
// At this many open connections no more are accepted; further clients wait in the listen backlog.
constexpr size_t kMaxConnections = 64;

// answerAt and giveUpAt are GetTickCount64 times; answer is built once and sent over several loop
// passes, sent counting the bytes already out.
struct Connection {
  SOCKET socket;
  std::string received;
  bool lineRecorded = false;
  bool requestEnded = false;
  ULONGLONG answerAt = 0;
  ULONGLONG giveUpAt;
  std::string answer;
  size_t sent = 0;
};

// The performance counter is used so the test program can compare each record's received time with
// its own QueryPerformanceCounter readings.
long long Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

const char *Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // Any other status gets a generic reason phrase.
    default: return "Status";
  }
}

// Content-Length and Connection: close tell the client the body's end and that the server closes
// after it.
std::string Answer(int status) {
  std::string body = status == 200
      ? "<html><head><title>stub</title></head><body>site stub</body></html>"
      : "<html><body>status " + std::to_string(status) + "</body></html>";
  return "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
         "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

void Record(Shared *shared, const std::string &line) {
  // Only this process writes records, so a plain read of count is the next free slot; beyond
  // kMaxRecords requests only dropped is raised.
  LONG index = shared->count;
  if (index >= site_stub::kMaxRecords) {
    InterlockedIncrement(&shared->dropped);
    return;
  }
  auto &r = shared->records[index];
  r.received = Now();
  // Lines longer than kMaxLine are cut to fit the record.
  r.length = static_cast<LONG>(line.size() < site_stub::kMaxLine ? line.size() : site_stub::kMaxLine);
  memcpy(r.line, line.data(), r.length);
  InterlockedIncrement(&shared->count);  // publishes the record
}

void Close(Connection &c) {
  // The send side is shut down first, so the answer ends with an orderly close before the socket
  // is freed.
  shutdown(c.socket, SD_SEND);
  closesocket(c.socket);
  c.socket = INVALID_SOCKET;
}

// Advances one connection; false once it is finished.
bool Step(Shared *shared, Connection &c, ULONGLONG now) {
  if (!c.requestEnded) {
    char chunk[4096];
    // The socket is non-blocking, so recv returns at once; WSAEWOULDBLOCK only means no data yet.
    int n = recv(c.socket, chunk, sizeof chunk, 0);
    if (n > 0) {
      c.received.append(chunk, n);
      InterlockedExchangeAdd(&shared->bytesRead, n);
      size_t eol = c.received.find("\r\n");
      // Only the first CRLF-terminated line is recorded, even when it arrives split across several
      // reads.
      if (!c.lineRecorded && eol != std::string::npos) {
        c.lineRecorded = true;
        Record(shared, c.received.substr(0, eol));
      }
      if (c.received.find("\r\n\r\n") != std::string::npos || c.received.size() >= kMaxRequestBytes)
        c.requestEnded = true;
    } else if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK) {
      c.requestEnded = true;  // the client stopped sending
    } else if (now >= c.giveUpAt) {
      return false;
    }
    if (!c.requestEnded) return true;
    if (!c.lineRecorded) return false;
    // The delay counts from when the request ended, and the silence limit restarts from the answer
    // time.
    c.answerAt = now + shared->delayMs;
    c.giveUpAt = c.answerAt + kSilentClientMs;
  }
  if (now < c.answerAt) return true;
  // Status is read when the answer first falls due, so SetStatus affects every request not yet
  // answered.
  if (c.answer.empty()) c.answer = Answer(shared->status);
  while (c.sent < c.answer.size()) {
    int n = send(c.socket, c.answer.data() + c.sent, static_cast<int>(c.answer.size() - c.sent), 0);
    if (n > 0) {
      c.sent += n;
    } else if (WSAGetLastError() == WSAEWOULDBLOCK && now < c.giveUpAt) {
      return true;
    } else {
      return false;
    }
  }
  // Once the whole answer is out the connection is finished and gets closed.
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 4) return 2;
  HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, argv[1]);
  if (!mapping) return 3;
  auto *shared = static_cast<Shared *>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Shared)));
  if (!shared) return 3;
  // The SYNCHRONIZE handle lets the loop end when the test program has exited; if the open fails,
  // parent is null and only quit ends the loop.
  HANDLE parent = OpenProcess(SYNCHRONIZE, FALSE, strtoul(argv[3], nullptr, 10));

  WSADATA data;
  SOCKET listener = INVALID_SOCKET;
  sockaddr_in addr = {};
  int len = sizeof addr;
  addr.sin_family = AF_INET;
  // Binding to loopback keeps the server off other hosts; port 0 lets the system pick a free one.
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<u_short>(atoi(argv[2])));
  u_long nonBlocking = 1;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0 ||
      (listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)) == INVALID_SOCKET ||
      bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
      listen(listener, SOMAXCONN) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len) != 0 ||
      ioctlsocket(listener, FIONBIO, &nonBlocking) != 0) {
    // Any setup failure is reported as state -1, which makes Start fail at once instead of waiting
    // out its 30 s.
    InterlockedExchange(&shared->state, -1);
    return 1;
  }
  // port is written before state becomes 1, and the interlocked store orders the two, so a parent
  // that sees 1 reads the bound port.
  shared->port = ntohs(addr.sin_port);
  InterlockedExchange(&shared->state, 1);

  std::vector<Connection> connections;
  while (!shared->quit && !(parent && WaitForSingleObject(parent, 0) == WAIT_OBJECT_0)) {
    ULONGLONG now = GetTickCount64();
    if (connections.size() < kMaxConnections) {
      SOCKET s = accept(listener, nullptr, nullptr);
      if (s != INVALID_SOCKET) {
        // Accepted sockets are made non-blocking too, so one slow client cannot stall the loop.
        ioctlsocket(s, FIONBIO, &nonBlocking);
        Connection c;
        c.socket = s;
        // The time limit for receiving the request starts at the accept.
        c.giveUpAt = now + kSilentClientMs;
        connections.push_back(std::move(c));
      }
    }
    // Finished connections are erased in place, so i advances only past a kept one.
    for (size_t i = 0; i < connections.size();) {
      if (Step(shared, connections[i], now)) {
        ++i;
      } else {
        Close(connections[i]);
        connections.erase(connections.begin() + i);
      }
    }
    // The 2 ms sleep between passes keeps the poll loop from spinning.
    Sleep(2);
  }
  // Connections still open when the loop ends are closed without an answer.
  for (auto &c : connections) closesocket(c.socket);
  closesocket(listener);
  WSACleanup();
  return 0;
}
