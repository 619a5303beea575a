// Entry point of the GoogleTest programs that run under Wine.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// GoogleTest copies each failure message to OutputDebugStringA. Under the
// emulated 32-bit Wine loader that call kills the process as soon as a second
// thread is alive, and the failure and the summary are lost. Every caller in
// the process (GoogleTest, the code under test) is served by the same
// function, so its first instruction becomes a plain return.
void SilenceDebugOutput() {
  static const unsigned char kReturn4[] = {0xC2, 0x04, 0x00};  // ret 4: one stdcall argument
  const char* const modules[] = {"kernelbase.dll", "kernel32.dll"};
  const char* const functions[] = {"OutputDebugStringA", "OutputDebugStringW"};
  for (const char* moduleName : modules) {
    HMODULE module = GetModuleHandleA(moduleName);
    if (!module) continue;
    for (const char* functionName : functions) {
      void* code = reinterpret_cast<void*>(GetProcAddress(module, functionName));
      DWORD oldProtection;
      if (!code || !VirtualProtect(code, sizeof kReturn4, PAGE_EXECUTE_READWRITE, &oldProtection))
        continue;
      std::memcpy(code, kReturn4, sizeof kReturn4);
      VirtualProtect(code, sizeof kReturn4, oldProtection, &oldProtection);
      FlushInstructionCache(GetCurrentProcess(), code, sizeof kReturn4);
    }
  }
}

// A crash names its exception and address in the test's output and ends the
// process at once, instead of going through the debugger launch, after which
// the emulated process sometimes hangs until the test's time-out.
LONG WINAPI EndOnCrash(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  std::fprintf(stderr, "\nunhandled exception %08lX at %p\n",
               static_cast<unsigned long>(record->ExceptionCode), record->ExceptionAddress);
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), record->ExceptionCode);
  return EXCEPTION_CONTINUE_SEARCH;
}

// The launcher (wine-run.in) names a file in which the program records that it
// was loaded, that its main started and, once the tests ran, their result: a
// crash can end the emulated process with status 0, and only the missing
// result then shows it; a program that recorded nothing never ran its own
// code (Wine did not start it) and is started again.
class StatusFile {
 public:
  StatusFile() {
    char path[MAX_PATH * 2];
    DWORD length = GetEnvironmentVariableA(kVariable, path, sizeof path);
    if (length == 0 || length >= sizeof path) return;
    path_ = path;
    // Programs that this one starts report nothing in its name.
    SetEnvironmentVariableA(kVariable, nullptr);
    Write("loaded\n");
  }

  void Write(const std::string& text) const {
    if (path_.empty()) return;
    HANDLE file = CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
  }

 private:
  static constexpr const char* kVariable = "QUILLO_WINE_STATUS_FILE";
  std::string path_;
};

// Before every other static object of the program.
StatusFile status __attribute__((init_priority(101)));

}  // namespace

int main(int argc, char** argv) {
  // A crash ends the process with its code instead of waiting in a dialog.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SilenceDebugOutput();
  SetUnhandledExceptionFilter(EndOnCrash);
  // Plain "\n" line ends: CTest parses the test list line by line.
  _setmode(_fileno(stdout), _O_BINARY);
  status.Write("started\n");
  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  status.Write("finished " + std::to_string(result) + "\n");
  return result;
}
