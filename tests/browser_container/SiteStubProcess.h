// Test-side handle on SiteStubServer.exe: starts it, reads its port and the
// request lines it reports, sets its answer, and ends it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class SiteStubProcess {
 public:
  SiteStubProcess() = default;
  ~SiteStubProcess();
  SiteStubProcess(const SiteStubProcess &) = delete;
  SiteStubProcess &operator=(const SiteStubProcess &) = delete;

  // Starts the server found next to the running test program.
  bool Start();
  unsigned short Port() const { return port; }
  bool SetStatus(int status);
  // Request lines reported so far; waits (running the calling thread's
  // messages) until at least n arrived or timeoutMs passed.
  std::vector<std::string> WaitForRequests(size_t n, int timeoutMs);
  std::vector<std::string> Requests() const { return requests; }

 private:
  // Reads what the server wrote so far without blocking; false once it ended.
  bool Poll();
  bool WaitForLine(const std::string &prefix, int timeoutMs, std::string *line);

  PROCESS_INFORMATION process{};
  HANDLE toServer = nullptr;
  HANDLE fromServer = nullptr;
  std::string buffered;
  std::vector<std::string> lines;
  std::vector<std::string> requests;
  unsigned short port = 0;
};
