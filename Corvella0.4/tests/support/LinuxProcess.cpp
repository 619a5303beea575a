/*
 * Finds a Linux process by listing the numbered entries of /proc through Wine's Z: drive, reading
 * each one's cmdline and comparing its fourth NUL-separated field, lowered, with the wanted
 * program path. A process's threads come from its task directory in the same way. Entries are
 * scanned in ascending order, so when several processes run the same program, the lowest id wins.
 */
#include "LinuxProcess.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace {

// True only for a non-empty name made of digits, so "." and ".." and the non-process entries of
// /proc are skipped.
bool isNumber(const char *name) {
  if (!*name) return false;
  for (; *name; ++name)
    if (*name < '0' || *name > '9') return false;
  return true;
}

std::vector<long> numberedEntries(const std::string &directory) {
  std::vector<long> ids;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &entry);
  // A directory that cannot be listed, such as the task directory of a process that has ended,
  // gives an empty list.
  if (search == INVALID_HANDLE_VALUE) return ids;
  do {
    if (isNumber(entry.cFileName)) ids.push_back(std::atol(entry.cFileName));
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::string readSmallFile(const std::string &path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  char text[4096];
  DWORD n = 0;
  std::string content;
  while (ReadFile(file, text, sizeof text, &n, nullptr) && n > 0) content.append(text, n);
  CloseHandle(file);
  return content;
}

std::wstring lowered(std::wstring text) {
  CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

long linuxProcessOf(const std::wstring &programPath) {
  const std::wstring wanted = lowered(programPath);
  for (long pid : numberedEntries("Z:\\proc")) {
    // qemu-i386, Wine's preloader, Wine's loader, then the program's path.
    std::string cmdline = readSmallFile("Z:\\proc\\" + std::to_string(pid) + "\\cmdline");
    size_t start = 0;
    // Steps past three NULs, so for "a\0b\0c\0Z:\\p.exe\0" start ends on the 'Z' of the fourth
    // field.
    for (int field = 0; field < 3 && start != std::string::npos; ++field) {
      start = cmdline.find('\0', start);
      if (start != std::string::npos) ++start;
    }
    // A cmdline with fewer than four fields, or with nothing after the third NUL, cannot match.
    if (start == std::string::npos || start >= cmdline.size()) continue;
    std::string program = cmdline.substr(start, cmdline.find('\0', start) - start);
    // Each byte is widened on its own, so only paths in plain ASCII compare equal to the wide
    // path.
    std::wstring wide(program.begin(), program.end());
    if (lowered(wide) == wanted) return pid;
  }
  return 0;
}

std::vector<LinuxThread> linuxThreadsOf(long pid) {
  std::vector<LinuxThread> threads;
  std::vector<long> ids = numberedEntries("Z:\\proc\\" + std::to_string(pid) + "\\task");
  // The main thread's id is the process's.
  std::stable_partition(ids.begin(), ids.end(), [pid](long tid) { return tid == pid; });
  for (long tid : ids) threads.push_back({pid, tid});
  return threads;
}
