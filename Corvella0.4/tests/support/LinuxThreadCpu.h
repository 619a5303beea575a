// CPU time of one thread of this process as Linux counts it. Wine's process
// times were seen to under-report badly for emulated 32-bit processes; the
// kernel's per-thread figures in /proc do not.
#pragma once

struct LinuxThread {
  long pid = 0;
  long tid = 0;
};

// The calling thread's Linux ids.
LinuxThread currentLinuxThread();

// User plus system time of the thread in clock ticks (1/100 s), or -1 when
// its /proc entry cannot be read.
long long threadCpuTicks(const LinuxThread &thread);
