// Another Wine program's Linux process, found through /proc, for CPU figures
// that Wine's own process times get wrong under the emulator.
#pragma once

#include <string>
#include <vector>

#include "LinuxThreadCpu.h"

// The Linux id of the running process whose Windows program path is
// `programPath` (as Wine names it, "Z:\dir\prog.exe"; compared without regard
// to case), or 0 when there is none.
long linuxProcessOf(const std::wstring &programPath);

// The threads of a Linux process; the first is its main thread.
std::vector<LinuxThread> linuxThreadsOf(long pid);
