// A loopback HTTP server for the Wine test programs: records every request
// line exactly as received and answers one chosen status, then closes.
//
// The server itself runs in a helper process (site_stub_server.exe; see
// SiteStubShared.h for why); this object starts it, steers it and reads what
// it recorded through shared memory, so its calls make no socket calls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace site_stub {
struct Shared;
}

class SiteStub {
 public:
  struct Request {
    std::string line;    // request line without its CRLF
    long long received;  // QueryPerformanceCounter when the line had arrived
  };

  SiteStub();
  ~SiteStub();
  SiteStub(const SiteStub &) = delete;
  SiteStub &operator=(const SiteStub &) = delete;

  // Listens on 127.0.0.1:port (0 picks a free port). False when the server
  // cannot be started or cannot bind; the stub then stays stopped.
  bool Start(unsigned short port = 0);
  // Listens on the test bed's site proxy port (QUILLO_SITE_PROXY_PORT, set by
  // the launchers), to which Wine's browser control and the fake send every
  // request for a named host: the shipped binaries' own addresses arrive here
  // in absolute form ("GET http://host:80/path HTTP/1.1"). Tests doing this
  // take the bed's proxy lock (quillo_wine_test ... SITE_PROXY).
  bool StartAsSiteProxy();
  unsigned short Port() const { return port_; }
  // Ends the server and every connection; also done by the destructor.
  void Stop();

  // Status of every answer from now on (default 200, with a short page).
  void SetStatus(int status);
  // Holds each answer back this long after the request arrived, so a client
  // can be seen while it is still loading. 0 (default) answers at once.
  void SetResponseDelay(int ms);

  std::vector<std::string> Requests() const;
  // The address each request asked for: a proxied request's absolute address
  // without the default port the browser adds ("http://host/path"), or the
  // path of a direct one.
  std::vector<std::string> Addresses() const;
  static std::string AddressOf(const std::string &requestLine);
  std::vector<Request> TimedRequests() const;
  void ClearRequests();
  // True once at least n requests were recorded (since the last clear),
  // false after timeoutMs.
  bool WaitForRequests(size_t n, int timeoutMs) const;
  // True once the server has read at least n bytes of requests in all since
  // it started, false after timeoutMs.
  bool WaitForBytesRead(long n, int timeoutMs) const;

 private:
  site_stub::Shared *shared_ = nullptr;
  HANDLE mapping_ = nullptr;
  HANDLE process_ = nullptr;
  unsigned short port_ = 0;
  int status_ = 200;
  int delayMs_ = 0;
  long cleared_ = 0;  // records before this index were cleared
};
