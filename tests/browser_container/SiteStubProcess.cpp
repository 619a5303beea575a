/*
 * Runs SiteStubServer.exe as a child process and talks to it in lines over two anonymous pipes.
 * Commands go to the server's standard input. Its output is read back without blocking by Poll,
 * which puts "REQ " lines into requests and keeps every other line in lines. WaitForLine and
 * WaitForRequests call Poll repeatedly under PumpUntil until the wanted line arrives, the time
 * runs out or the pipe fails. Start must succeed before SetStatus or either wait is used.
 */
#include "SiteStubProcess.h"

#include <cstdlib>

#include "RecordingControl.h"

// Closing the input first lets the server leave its loop and exit; it gets 5 seconds before it is
// terminated, and the output pipe is closed only after that.
SiteStubProcess::~SiteStubProcess() {
  if (toServer) CloseHandle(toServer);  // end of input: the server stops
  if (process.hProcess) {
    if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  if (fromServer) CloseHandle(fromServer);
}

bool SiteStubProcess::Start() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  std::string program(path, length);
  program.erase(program.find_last_of("\\/") + 1);
  program += "SiteStubServer.exe";

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE childInput = nullptr, childOutput = nullptr;
  if (!CreatePipe(&childInput, &toServer, &inherit, 0)) return false;
  if (!CreatePipe(&fromServer, &childOutput, &inherit, 0)) return false;
  // Only the child's ends stay inheritable; a server that inherited toServer would hold its own
  // input open and never see end of input.
  SetHandleInformation(toServer, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(fromServer, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childInput;
  startup.hStdOutput = childOutput;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::string commandLine = "\"" + program + "\"";
  const BOOL started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  // The parent drops its copies of the child's ends, so reading fromServer fails once the server
  // exits.
  CloseHandle(childInput);
  CloseHandle(childOutput);
  if (!started) return false;

  std::string line;
  if (!WaitForLine("PORT ", 20000, &line)) return false;
  // The line "PORT 49152" gives 49152, read from offset 5; a port of 0 counts as failure.
  port = static_cast<unsigned short>(std::atoi(line.c_str() + 5));
  return port != 0;
}

bool SiteStubProcess::SetStatus(int status) {
  const std::string command = "STATUS " + std::to_string(status) + "\n";
  DWORD written = 0;
  if (!WriteFile(toServer, command.data(), static_cast<DWORD>(command.size()), &written, nullptr)) return false;
  // The server answers each command line with "OK", and this wait consumes that line.
  return WaitForLine("OK", 10000, nullptr);
}

bool SiteStubProcess::Poll() {
  DWORD available = 0;
  if (!PeekNamedPipe(fromServer, nullptr, 0, nullptr, &available, nullptr)) return false;
  if (available == 0) return true;
  // A partial line stays in buffered until its newline arrives; the server's lines may end in
  // "\r\n".
  std::string chunk(available, '\0');
  DWORD got = 0;
  if (!ReadFile(fromServer, &chunk[0], available, &got, nullptr)) return false;
  buffered.append(chunk, 0, got);
  size_t end;
  while ((end = buffered.find('\n')) != std::string::npos) {
    std::string line = buffered.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    buffered.erase(0, end + 1);
    if (line.rfind("REQ ", 0) == 0) {
      requests.push_back(line.substr(4));
    } else {
      lines.push_back(line);
    }
  }
  return true;
}

bool SiteStubProcess::WaitForLine(const std::string &prefix, int timeoutMs, std::string *line) {
  auto take = [&] {
    for (auto it = lines.begin(); it != lines.end(); ++it) {
      if (it->rfind(prefix, 0) == 0) {
        if (line) *line = *it;
        // The matching line is removed, so each wait consumes one line, while earlier lines with
        // other prefixes stay.
        lines.erase(it);
        return true;
      }
    }
    return false;
  };
  bool found = false;
  // Stops early once Poll fails, meaning the server ended, with found still false.
  PumpUntil([&] { return !Poll() || (found = take()); }, timeoutMs);
  return found;
}

std::vector<std::string> SiteStubProcess::WaitForRequests(size_t n, int timeoutMs) {
  // Returns every request seen so far, which may be fewer than n after a timeout or the server's
  // exit.
  PumpUntil([&] { return !Poll() || requests.size() >= n; }, timeoutMs);
  return requests;
}
