// The registry as the script registrar sees it: a few key and value
// operations, so that the parser and applier carry no Windows API and run
// against an in-memory registry in the native tests.
#pragma once

#include <cstdint>
#include <string>

namespace registrar {

// Windows error codes the registrar looks at, and the HRESULT it gives.
constexpr long kSuccess = 0;
constexpr long kFileNotFound = 2;
using Result = int32_t;  // an HRESULT
constexpr Result kOk = 0;
// What a malformed script gives (DISP_E_EXCEPTION, as the platform's registrar).
constexpr Result kSyntaxError = static_cast<Result>(0x80020009u);

inline Result ResultFromError(long code) {
  return code == kSuccess ? kOk : static_cast<Result>((static_cast<uint32_t>(code) & 0xFFFFu) | 0x80070000u);
}

enum class Root { ClassesRoot, LocalMachine };

class RegistryBackend {
 public:
  using Key = std::uintptr_t;  // a handle the backend gave out

  virtual ~RegistryBackend() = default;

  virtual Key RootKey(Root root) = 0;
  // parent\name, created when missing.
  virtual long CreateKey(Key parent, const std::wstring &name, Key *key) = 0;
  // parent\name; kFileNotFound when missing.
  virtual long OpenKey(Key parent, const std::wstring &name, Key *key) = 0;
  virtual void CloseKey(Key key) = 0;
  // An empty name is the key's default value.
  virtual long SetString(Key key, const std::wstring &name, const std::wstring &data) = 0;
  virtual long SetDword(Key key, const std::wstring &name, uint32_t data) = 0;
  virtual long DeleteValue(Key key, const std::wstring &name) = 0;
  // parent\name with all its values and sub-keys.
  virtual long DeleteTree(Key parent, const std::wstring &name) = 0;
  // parent\name, which has no sub-keys.
  virtual long DeleteKey(Key parent, const std::wstring &name) = 0;
  virtual long HasSubKeys(Key key, bool *any) = 0;
};

}  // namespace registrar
