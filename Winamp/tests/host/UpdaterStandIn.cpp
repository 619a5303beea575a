// Stands in for the updater: appends one line telling how it was started
// (its own path, its arguments, the show state asked for) to the file named
// by QUILLO_UPDATE_LOG, then ends. Without that variable it does nothing.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "Utf8.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  wchar_t logPath[MAX_PATH * 2];
  DWORD length = GetEnvironmentVariableW(L"QUILLO_UPDATE_LOG", logPath, MAX_PATH * 2);
  if (length == 0 || length >= MAX_PATH * 2) return 0;

  wchar_t self[MAX_PATH * 2];
  DWORD selfLength = GetModuleFileNameW(nullptr, self, MAX_PATH * 2);

  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  GetStartupInfoW(&startup);

  int argc = 0;
  LPWSTR *argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring line = L"path=" + std::wstring(self, selfLength);
  line += L"\targuments=" + std::to_wstring(argc > 0 ? argc - 1 : 0);
  for (int i = 1; i < argc; ++i) line += L"\targument" + std::to_wstring(i) + L"=" + argv[i];
  line += L"\tuseShowWindow=" + std::to_wstring((startup.dwFlags & STARTF_USESHOWWINDOW) ? 1 : 0);
  line += L"\tshowWindow=" + std::to_wstring(startup.wShowWindow);
  line += L"\n";
  LocalFree(argv);

  std::string bytes = Utf8(line);
  HANDLE file = CreateFileW(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}
