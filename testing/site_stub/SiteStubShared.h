// Memory shared between SiteStub (in the test program) and the stub's server
// process. The server runs in a process of its own, single-threaded: under
// Wine on 32-bit emulation, socket calls in a process that has more than one
// thread crash or hang now and then, and test programs always have several.
#pragma once

#include <windows.h>

namespace site_stub {

constexpr int kMaxRecords = 256;
constexpr int kMaxLine = 8192;

struct Record {
  long long received;  // QueryPerformanceCounter when the line had arrived
  LONG length;         // bytes of line in use (a longer line is cut here)
  char line[kMaxLine];
};

struct Shared {
  volatile LONG state;    // 0 starting, 1 listening, -1 could not listen
  volatile LONG port;
  volatile LONG quit;     // set by the test program
  volatile LONG status;   // of every answer from now on
  volatile LONG delayMs;  // before every answer
  volatile LONG count;    // records written; a record is complete before it counts
  volatile LONG dropped;  // requests beyond kMaxRecords
  volatile LONG bytesRead;  // by the server, over every connection
  Record records[kMaxRecords];
};

}  // namespace site_stub
