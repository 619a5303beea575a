// The DLL of testing_wine_first_start_test: it refuses to load into the first
// start of the program after a build, so that Wine ends that start before any
// of the program's own code runs, as Wine itself now and then does. It knows
// a later start by a file beside the program, <program>.started, which the
// build removes.
#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t program[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  const std::wstring marker = std::wstring(program) + L".started";
  HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return TRUE;  // started before
  CloseHandle(file);
  return FALSE;
}

extern "C" __declspec(dllexport) int QuilloFirstStartFails() { return 0; }
