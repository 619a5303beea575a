/*
 * Runs the test client as a child process whose stdin and stdout are anonymous pipes, and turns
 * each command into one text line. call() writes that line and then polls for one reply line.
 * Bytes after that line stay in pending_ for the next call. start() must succeed before any
 * command can do anything. kill() closes and clears every handle, so start() may follow. The
 * destructor first asks the client to quit, and kill() forces it only if it has not ended after
 * five seconds.
 */
#include "SenderProcess.h"

#include "HexField.h"
#include "WinePath.h"

SenderProcess::~SenderProcess() {
  if (process_) {
    DWORD written;
    WriteFile(toClient_, "quit\n", 5, &written, nullptr);
    // If the client exits in time, its handle is closed here, and kill() only closes the pipes;
    // otherwise kill() terminates it.
    if (WaitForSingleObject(process_, 5000) == WAIT_OBJECT_0) {
      CloseHandle(process_);
      process_ = nullptr;
    }
  }
  kill();
}

void SenderProcess::kill() {
  if (process_) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
    CloseHandle(process_);
    process_ = nullptr;
  }
  if (toClient_) CloseHandle(toClient_);
  if (fromClient_) CloseHandle(fromClient_);
  toClient_ = fromClient_ = nullptr;
  // Dropping buffered text keeps a reply from the ended process from answering a command sent
  // after a new start().
  pending_.clear();
}

bool SenderProcess::start() {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE childIn = nullptr, childOut = nullptr;
  // The child reads its stdin from childIn, and this process writes commands through toClient_.
  if (!CreatePipe(&childIn, &toClient_, &inherit, 0)) return false;
  if (!CreatePipe(&fromClient_, &childOut, &inherit, 0)) {
    CloseHandle(childIn);
    return false;
  }
  // Our own ends are not inherited, so the child never holds a pipe end that should belong to this
  // process.
  SetHandleInformation(toClient_, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(fromClient_, HANDLE_FLAG_INHERIT, 0);

  std::wstring path = testing_support::WinePath(CORVELLA_TEST_CLIENT_PATH);
  std::wstring commandLine = L"\"" + path + L"\"";
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = childIn;
  si.hStdOutput = childOut;
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION pi = {};
  BOOL started = CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                nullptr, nullptr, &si, &pi);
  // The child's ends are closed here even when the start succeeded. Once the child exits, no
  // writer remains, so PeekNamedPipe fails and call() reports "error client gone" instead of
  // waiting.
  CloseHandle(childIn);
  CloseHandle(childOut);
  if (!started) return false;
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  return true;
}

std::string SenderProcess::call(const std::string &command, int timeoutMs) {
  if (!process_) return "error not started";
  std::string line = command + "\n";
  DWORD written;
  if (!WriteFile(toClient_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
    return "error pipe";
  // Polls the pipe, so that a hung client fails the test instead of stalling it.
  DWORD deadline = GetTickCount() + static_cast<DWORD>(timeoutMs);
  for (;;) {
    size_t newline = pending_.find('\n');
    if (newline != std::string::npos) {
      std::string reply = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      // A trailing '\r' is dropped, so a reply compares equal to "ok" whatever line ending the
      // client used.
      if (!reply.empty() && reply.back() == '\r') reply.pop_back();
      return reply;
    }
    DWORD available = 0;
    if (!PeekNamedPipe(fromClient_, nullptr, 0, nullptr, &available, nullptr)) return "error client gone";
    if (available > 0) {
      char chunk[16384];
      DWORD n = 0;
      // Reads no more than PeekNamedPipe reported, so ReadFile returns at once instead of blocking
      // past the deadline.
      if (!ReadFile(fromClient_, chunk, available < sizeof chunk ? available : sizeof chunk, &n, nullptr))
        return "error client gone";
      pending_.append(chunk, n);
      continue;
    }
    // The signed difference keeps the deadline correct when GetTickCount wraps.
    if (static_cast<LONG>(deadline - GetTickCount()) <= 0) return "error no reply";
    Sleep(2);
  }
}

bool SenderProcess::connect(int id) { return call("connect " + std::to_string(id), 10000) == "ok"; }

bool SenderProcess::bind(int id, int port) {
  return call("bind " + std::to_string(id) + " " + std::to_string(port), 10000) == "ok";
}

bool SenderProcess::send(int id, const std::string &bytes, long long *sentAt) {
  std::string reply = call("send " + std::to_string(id) + " " + toHex(bytes), 10000);
  if (reply.compare(0, 3, "ok ") != 0) return false;
  // For the reply "ok 12345", sentAt receives 12345.
  if (sentAt) *sentAt = std::stoll(reply.substr(3));
  return true;
}

SenderProcess::Read SenderProcess::read(int id, int max, int timeoutMs) {
  std::string reply =
      call("read " + std::to_string(id) + " " + std::to_string(max) + " " + std::to_string(timeoutMs),
           timeoutMs + 10000);
  size_t space = reply.find(' ');
  // An error reply gives empty bytes and puts the whole reply in end. A reply of "- timeout"
  // decodes to no bytes and the end "timeout".
  if (space == std::string::npos || reply.compare(0, 6, "error ") == 0) return {"", reply};
  return {fromHex(reply.substr(0, space)), reply.substr(space + 1)};
}

void SenderProcess::close(int id) { call("close " + std::to_string(id), 10000); }

void SenderProcess::abort(int id) { call("abort " + std::to_string(id), 10000); }

bool SenderProcess::connectAndReadGreeting(int id, std::string &greeting, int timeoutMs) {
  DWORD deadline = GetTickCount() + static_cast<DWORD>(timeoutMs);
  // Retries every 100 ms until a connect succeeds or the deadline passes.
  while (!connect(id)) {
    if (static_cast<LONG>(deadline - GetTickCount()) <= 0) return false;
    Sleep(100);
  }
  LONG left = static_cast<LONG>(deadline - GetTickCount());
  // Waits at least 1000 ms for up to two greeting bytes, even when little time is left. Whatever
  // arrives becomes the greeting, and the result is true once connected, even if nothing arrived.
  greeting = read(id, 2, left > 1000 ? left : 1000).bytes;
  return true;
}
