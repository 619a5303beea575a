// Owners for what the plugin takes from the kernel: a handle, closed with
// CloseHandle, and a reference on a module, given back with FreeLibrary.
#pragma once

#include <windows.h>

class UniqueHandle {
 public:
  explicit UniqueHandle(HANDLE handle = nullptr) : handle(handle) {}
  UniqueHandle(const UniqueHandle &) = delete;
  UniqueHandle &operator=(const UniqueHandle &) = delete;
  ~UniqueHandle() { Reset(); }

  HANDLE Get() const { return handle; }
  explicit operator bool() const { return handle != nullptr; }
  void Reset(HANDLE replacement = nullptr) {
    HANDLE old = handle;
    handle = replacement;
    if (old) CloseHandle(old);
  }

 private:
  HANDLE handle;
};

class ModuleReference {
 public:
  // A reference on the module that holds address, or none.
  static ModuleReference Of(const void *address) {
    ModuleReference reference;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, static_cast<LPCWSTR>(address),
                            &reference.module))
      reference.module = nullptr;
    return reference;
  }
  ModuleReference() = default;
  ModuleReference(const ModuleReference &) = delete;
  ModuleReference &operator=(const ModuleReference &) = delete;
  ModuleReference(ModuleReference &&other) noexcept : module(other.Detach()) {}
  ModuleReference &operator=(ModuleReference &&other) noexcept {
    if (this != &other) {
      Reset();
      module = other.Detach();
    }
    return *this;
  }
  ~ModuleReference() { Reset(); }

  // For a caller that gives the reference back itself (a thread's last
  // FreeLibraryAndExitThread).
  HMODULE Detach() {
    HMODULE raw = module;
    module = nullptr;
    return raw;
  }
  void Reset() {
    if (HMODULE old = Detach()) FreeLibrary(old);
  }

 private:
  HMODULE module = nullptr;
};
