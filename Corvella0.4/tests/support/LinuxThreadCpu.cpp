#include "LinuxThreadCpu.h"

#include <windows.h>

#include <sstream>
#include <string>

namespace {

// Wine leaves "int 0x80" alone, so it reaches Linux (or, for an emulated
// 32-bit process, the emulator's Linux system call layer), which answers
// with the ids that /proc uses; Wine's own ids are different numbers.
long linuxSyscall(long number) {
  long result;
  __asm__ volatile("int $0x80" : "=a"(result) : "a"(number) : "memory");
  return result;
}

const long kGetPid = 20;
const long kGetTid = 224;

}  // namespace

LinuxThread currentLinuxThread() { return {linuxSyscall(kGetPid), linuxSyscall(kGetTid)}; }

long long threadCpuTicks(const LinuxThread &thread) {
  // Wine's server opens files for this process, so "self" would name the server.
  std::string path = "Z:\\proc\\" + std::to_string(thread.pid) + "\\task\\" + std::to_string(thread.tid) + "\\stat";
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  char text[1024];
  DWORD n = 0;
  BOOL ok = ReadFile(file, text, sizeof text - 1, &n, nullptr);
  CloseHandle(file);
  if (!ok) return -1;
  std::string stat(text, n);
  // The name in parentheses may hold spaces; the fields after it are plain.
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  long long utime = 0, stime = 0;
  // After the name: state (3), then fields 4..13, utime (14), stime (15).
  for (int i = 3; i <= 13; ++i) fields >> field;
  if (!(fields >> utime >> stime)) return -1;
  return utime + stime;
}
