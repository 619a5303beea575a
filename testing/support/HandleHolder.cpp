// handle_holder <event handle>: holds ten events of its own, sets the
// inherited event, and waits to be ended. The counters' self-test counts
// beside it.
#include <windows.h>

#include <cstdlib>

int main(int argc, char **argv) {
  if (argc < 2) return 2;
  for (int i = 0; i < 10; ++i) CreateEventW(nullptr, FALSE, FALSE, nullptr);
  SetEvent(reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(std::strtoul(argv[1], nullptr, 10))));
  Sleep(INFINITE);
}
