// Linked into corvella_bench_companion, the program built with this file
// added, run where the recording browser control stands in for the system's:
// when the program ends, the moments of every Navigate the control received
// (QueryPerformanceCounter readings, which all processes share) go to the
// file named by CORVELLA_NAVIGATE_STAMPS, one a line, so that the benchmark
// can set them against the moments its sender sent each address.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "FakeBrowserClient.h"

namespace {

struct NavigateStampsAtExit {
  ~NavigateStampsAtExit() {
    char path[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("CORVELLA_NAVIGATE_STAMPS", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    std::FILE *file = std::fopen(path, "w");
    if (!file) return;
    for (long long stamp : fake_browser::NavigateTimes()) std::fprintf(file, "%lld\n", stamp);
    std::fclose(file);
  }
} atExit;

}  // namespace
