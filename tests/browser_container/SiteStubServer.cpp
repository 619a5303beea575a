// The site stub in a process of its own, for tests against Wine's own
// browser control: a server thread inside the emulated test process makes it
// unstable, a server in another process does not.
//
// stdout: "PORT <n>" once listening, then "REQ <request line>" per request.
// stdin:  "STATUS <code>" lines change the answer; end of input ends the
//         process.
#include "SiteStub.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
  SiteStub stub;
  if (!stub.Start(0)) return 1;
  std::printf("PORT %u\n", stub.Port());
  std::fflush(stdout);

  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  std::string pending;
  size_t reported = 0;
  for (;;) {
    const auto requests = stub.Requests();
    for (; reported < requests.size(); ++reported) std::printf("REQ %s\n", requests[reported].c_str());
    std::fflush(stdout);

    DWORD available = 0;
    if (!PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) break;
    if (available > 0) {
      char chunk[256];
      DWORD got = 0;
      if (!ReadFile(input, chunk, sizeof chunk, &got, nullptr) || got == 0) break;
      pending.append(chunk, got);
      size_t end;
      while ((end = pending.find('\n')) != std::string::npos) {
        const std::string command = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (command.rfind("STATUS ", 0) == 0) stub.SetStatus(std::atoi(command.c_str() + 7));
        std::printf("OK\n");
        std::fflush(stdout);
      }
    }
    Sleep(20);
  }
  stub.Stop();
  return 0;
}
