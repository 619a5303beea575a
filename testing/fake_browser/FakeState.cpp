/*
 * Holds the fake browser DLL's process-wide state: a text log of calls, raw navigate timestamps,
 * the options and forced ready state set by tests, the latest object's window, and the counters
 * and hold events that other files share. One mutex guards the log, the timestamps and the window.
 * Options, the ready state and the counters are LONGs written with interlocked calls. The extern
 * "C" exports let a test program set those values, read or clear the log and timestamps, wait for
 * a log line while pumping messages, and read the live-object and held-reference counts.
 */
#define FAKE_BROWSER_BUILD
#include "FakeState.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "FakeBrowserApi.h"

namespace fake_browser {

volatile LONG liveObjects = 0;
volatile LONG heldSiteReferences = 0;
volatile LONG serverLocks = 0;
HMODULE module = nullptr;
volatile LONG creationHeld = 0;
HANDLE creationReleased = nullptr;
volatile LONG navigationHeld = 0;
HANDLE navigationReleased = nullptr;

namespace {

// One mutex covers lines, navigateTimes and latestWindow. Log must not be called while it is held,
// because std::mutex is not recursive.
std::mutex mutex;
std::vector<std::string> lines;
std::vector<long long> navigateTimes;
volatile LONG options = 0;
// -1 means no ready state is forced.
volatile LONG forcedReadyState = -1;
HWND latestWindow = nullptr;

}  // namespace

void Log(const std::string &line) {
  std::lock_guard<std::mutex> lock(mutex);
  lines.push_back(line);
}

void LogF(const char *format, ...) {
  // Longer messages are cut to 4095 bytes, and vsnprintf still ends the buffer with a terminator.
  char buffer[4096];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  Log(buffer);
}

void RecordNavigateTime() {
  LARGE_INTEGER now;
  // The counter is read before taking the lock, so waiting on the mutex does not delay the stamp.
  // Values are raw performance-counter ticks.
  QueryPerformanceCounter(&now);
  std::lock_guard<std::mutex> lock(mutex);
  navigateTimes.push_back(now.QuadPart);
}

unsigned Options() { return static_cast<unsigned>(options); }

int ForcedReadyState() { return forcedReadyState; }

void SetLatestWindow(HWND window) {
  std::lock_guard<std::mutex> lock(mutex);
  latestWindow = window;
}

void ForgetLatestWindow(HWND window) {
  std::lock_guard<std::mutex> lock(mutex);
  // Only the window that is still the latest is cleared, so an older object going away leaves a
  // newer one reachable.
  if (latestWindow == window) latestWindow = nullptr;
}

HWND LatestWindow() {
  std::lock_guard<std::mutex> lock(mutex);
  return latestWindow;
}

std::string Utf8(const wchar_t *text, int length) {
  if (!text) return std::string();
  if (length < 0) length = lstrlenW(text);
  if (length == 0) return std::string();
  // The first call only measures. With an explicit length, n counts no terminator; for example
  // L"é" with length 1 gives n = 2.
  int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], n, nullptr, nullptr);
  return out;
}

std::string HResult(HRESULT hr) {
  char buffer[16];
  // The cast gives eight hex digits even for negative codes, e.g. E_NOTIMPL becomes "0x80004001".
  snprintf(buffer, sizeof buffer, "0x%08lX", static_cast<unsigned long>(hr));
  return buffer;
}

}  // namespace fake_browser

using namespace fake_browser;

extern "C" {

void __cdecl FakeBrowser_SetOptions(unsigned value) { InterlockedExchange(&options, static_cast<LONG>(value)); }

void __cdecl FakeBrowser_ForceReadyState(int state) { InterlockedExchange(&forcedReadyState, state); }

// Returns the full length whatever size is, so a caller can pass a null buffer first to learn how
// much room to allocate.
int __cdecl FakeBrowser_GetLog(char *buffer, int size) {
  std::lock_guard<std::mutex> lock(mutex);
  std::string all;
  for (const auto &line : lines) {
    all += line;
    all += '\n';
  }
  if (buffer && size > 0) {
    // Keeps one byte for the terminator: with size 5 and a 12-byte log, 4 bytes are copied and 12
    // is returned.
    size_t n = all.size() < static_cast<size_t>(size - 1) ? all.size() : static_cast<size_t>(size - 1);
    memcpy(buffer, all.data(), n);
    buffer[n] = '\0';
  }
  return static_cast<int>(all.size());
}

void __cdecl FakeBrowser_ClearLog() {
  std::lock_guard<std::mutex> lock(mutex);
  lines.clear();
  // Timestamps are cleared together with the lines, so both start from the same point.
  navigateTimes.clear();
}

// Pumps the calling thread's messages while it waits: the completions and
// events of an object made on this thread arrive through its message queue.
int __cdecl FakeBrowser_WaitForLog(const char *text, int timeoutMs) {
  auto found = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto &line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  // A zero or negative timeout gives exactly one check and one pumping pass.
  const ULONGLONG deadline = GetTickCount64() + (timeoutMs > 0 ? timeoutMs : 0);
  bool quitSeen = false;
  int quitCode = 0;
  int result = 0;
  while (true) {
    if (found()) {
      result = 1;
      break;
    }
    MSG msg;
    // Pumping stops at WM_QUIT, so any later messages stay queued for the thread's own loop.
    while (!quitSeen && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quitSeen = true;  // handed back to the thread's own loop below
        quitCode = static_cast<int>(msg.wParam);
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    ULONGLONG now = GetTickCount64();
    if (now >= deadline) break;
    // Waits at most 10 ms at a time, because lines logged by other threads post no message that
    // would wake the wait.
    DWORD slice = static_cast<DWORD>(deadline - now < 10 ? deadline - now : 10);
    if (quitSeen)
      Sleep(slice);
    else
      MsgWaitForMultipleObjects(0, nullptr, FALSE, slice, QS_ALLINPUT);
  }
  // Posts the quit again so the caller's message loop still ends with the same exit code.
  if (quitSeen) PostQuitMessage(quitCode);
  return result;
}

int __cdecl FakeBrowser_NavigateTimes(long long *out, int max) {
  std::lock_guard<std::mutex> lock(mutex);
  int n = static_cast<int>(navigateTimes.size());
  // Copies at most max entries but returns the total, so the caller can detect truncation.
  for (int i = 0; i < n && i < max; ++i) out[i] = navigateTimes[i];
  return n;
}

int __cdecl FakeBrowser_LiveObjects() { return liveObjects; }

int __cdecl FakeBrowser_HeldSiteReferences() { return heldSiteReferences; }

}  // extern "C"
