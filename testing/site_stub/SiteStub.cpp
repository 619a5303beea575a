/*
 * Drives the stub server process from the test program. Start creates a uniquely named shared
 * memory block, seeds it with the chosen status and delay, launches the server with the block's
 * name, the port and this process's id, and waits until the server reports listening. Every later
 * query reads the request records straight from the block, and Stop raises the quit flag, then
 * ends the process and releases the mapping. Since Stop resets each handle and the cleared mark, a
 * stopped stub can be started again.
 */
#include "SiteStub.h"

#include <cstdlib>
#include <string>

#include "SiteStubShared.h"
#include "WinePath.h"

namespace {

// The server's path as the build knows it; a Unix path is reached through
// Wine's Z: drive. SITE_STUB_SERVER in the environment overrides it.
std::wstring ServerPath() {
  wchar_t fromEnvironment[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"SITE_STUB_SERVER", fromEnvironment, MAX_PATH);
  // n is the length without the null on success and the needed size when the buffer is too small,
  // so n >= MAX_PATH means an unusable value and the build's path is taken.
  if (n > 0 && n < MAX_PATH) return fromEnvironment;
  return testing_support::WinePath(SITE_STUB_SERVER_PATH);
}

}  // namespace

SiteStub::SiteStub() = default;

SiteStub::~SiteStub() { Stop(); }

bool SiteStub::Start(unsigned short port) {
  // A running stub refuses a second Start.
  if (process_) return false;
  static LONG instances = 0;
  // The name joins the process id and a per-process counter, e.g. Local\site_stub_1234_2 for the
  // second stub in process 1234, so stubs in one test or in two test programs get separate blocks.
  std::string name = "Local\\site_stub_" + std::to_string(GetCurrentProcessId()) + "_" +
                     std::to_string(InterlockedIncrement(&instances));
  // Backed by the paging file; a new mapping starts zeroed, so state, count and quit are 0 before
  // the server runs.
  mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                sizeof(site_stub::Shared), name.c_str());
  if (!mapping_) return false;
  shared_ = static_cast<site_stub::Shared *>(
      MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(site_stub::Shared)));
  if (!shared_) {
    Stop();
    return false;
  }
  // Status and delay set before Start live in members and are copied here, so the server uses them
  // from its first request.
  shared_->status = status_;
  shared_->delayMs = delayMs_;

  std::wstring path = ServerPath();
  std::string args = " " + name + " " + std::to_string(port) + " " + std::to_string(GetCurrentProcessId());
  // Only the path is quoted; the three arguments contain no spaces.
  std::wstring commandLine = L"\"" + path + L"\"" + std::wstring(args.begin(), args.end());
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                      nullptr, nullptr, &si, &pi)) {
    Stop();
    return false;
  }
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;

  // A cold Wine may take a few seconds to start a process.
  for (int waited = 0; shared_->state == 0 && waited < 30000; waited += 5) {
    if (WaitForSingleObject(process_, 5) == WAIT_OBJECT_0) break;
  }
  // The loop polls in 5 ms steps for up to 30 s and ends early if the server exits. Only state 1
  // means listening: 0 means the server did not report and -1 that setup failed, and either leaves
  // the stub stopped.
  if (shared_->state != 1) {
    Stop();
    return false;
  }
  // The server reports the port it actually bound, which is how Start(0) learns the free port it
  // got.
  port_ = static_cast<unsigned short>(shared_->port);
  return true;
}

bool SiteStub::StartAsSiteProxy() {
  char port[16];
  DWORD n = GetEnvironmentVariableA("QUILLO_SITE_PROXY_PORT", port, sizeof port);
  // n >= sizeof port means the value did not fit; non-numeric text makes atoi return 0, which the
  // range check rejects.
  if (n == 0 || n >= sizeof port) return false;
  int value = atoi(port);
  if (value <= 0 || value > 65535) return false;
  return Start(static_cast<unsigned short>(value));
}

void SiteStub::Stop() {
  if (process_) {
    // The view is always mapped while a process runs; saying so spares GCC
    // a false warning of a write through a null pointer.
    if (shared_) InterlockedExchange(&shared_->quit, 1);
    // A server that has not ended after 5 s is terminated, so Stop returns regardless.
    if (WaitForSingleObject(process_, 5000) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
    CloseHandle(process_);
    process_ = nullptr;
  }
  if (shared_) {
    UnmapViewOfFile(shared_);
    shared_ = nullptr;
  }
  if (mapping_) {
    CloseHandle(mapping_);
    mapping_ = nullptr;
  }
  // Reset because the next Start gets a fresh block whose count starts at 0.
  cleared_ = 0;
}

void SiteStub::SetStatus(int status) {
  status_ = status;
  if (shared_) InterlockedExchange(&shared_->status, status);
}

void SiteStub::SetResponseDelay(int ms) {
  delayMs_ = ms;
  if (shared_) InterlockedExchange(&shared_->delayMs, ms);
}

std::vector<SiteStub::Request> SiteStub::TimedRequests() const {
  std::vector<Request> requests;
  if (!shared_) return requests;
  // A compare-exchange with equal values is an atomic read of count; the server raises count only
  // after filling a record, so every record below it is complete.
  LONG count = InterlockedCompareExchange(&shared_->count, 0, 0);
  // Starting at cleared_ hides the records from before the last ClearRequests.
  for (LONG i = cleared_; i < count; ++i) {
    const auto &r = shared_->records[i];
    requests.push_back({std::string(r.line, r.length), r.received});
  }
  return requests;
}

std::vector<std::string> SiteStub::Requests() const {
  std::vector<std::string> lines;
  for (auto &r : TimedRequests()) lines.push_back(std::move(r.line));
  return lines;
}

std::string SiteStub::AddressOf(const std::string &requestLine) {
  // "GET <target> HTTP/1.1"
  size_t start = requestLine.find(' ');
  if (start == std::string::npos) return std::string();
  size_t end = requestLine.rfind(' ');
  // The target is the text between the first and last spaces; with only one space, the rest of the
  // line is taken.
  std::string target = requestLine.substr(start + 1, end > start ? end - start - 1 : std::string::npos);
  if (target.compare(0, 7, "http://") != 0) return target;
  size_t hostEnd = target.find('/', 7);
  size_t defaultPort = target.rfind(":80", hostEnd);
  if (defaultPort != std::string::npos && defaultPort > 7 && defaultPort + 3 == hostEnd)
    target.erase(defaultPort, 3);
  return target;
}

std::vector<std::string> SiteStub::Addresses() const {
  std::vector<std::string> addresses;
  for (auto &line : Requests()) addresses.push_back(AddressOf(line));
  return addresses;
}

void SiteStub::ClearRequests() {
  // Remembers how many were recorded so far instead of erasing shared records, which the server
  // keeps appending after.
  if (shared_) cleared_ = InterlockedCompareExchange(&shared_->count, 0, 0);
}

bool SiteStub::WaitForRequests(size_t n, int timeoutMs) const {
  ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (true) {
    LONG count = shared_ ? InterlockedCompareExchange(&shared_->count, 0, 0) : 0;
    // Only records since the last clear count; without a running server the count is 0, so n of 0
    // succeeds at once and any other n waits out the timeout.
    if (static_cast<size_t>(count - cleared_) >= n) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(5);
  }
}
