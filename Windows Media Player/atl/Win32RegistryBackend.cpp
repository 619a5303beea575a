/*
 * Maps each RegistryBackend operation onto one Win32 registry call and returns the Win32 code
 * unchanged as the backend's long. Keys travel as opaque Key values cast to and from HKEY. An
 * empty value name stands for the key's default value.
 */
#include "atl/Win32RegistryBackend.h"

#include <windows.h>

namespace registrar {

namespace {

HKEY Handle(RegistryBackend::Key key) { return reinterpret_cast<HKEY>(key); }

// RegSetValueExW and RegDeleteValueW treat a null name as the key's default value.
const wchar_t *ValueName(const std::wstring &name) { return name.empty() ? nullptr : name.c_str(); }

// Keys are opened for both reading and writing, since the same handles write values, delete values
// and query sub-key counts.
constexpr REGSAM kAccess = KEY_READ | KEY_WRITE;

}  // namespace

RegistryBackend::Key Win32RegistryBackend::RootKey(Root root) {
  // Any root other than ClassesRoot maps to HKEY_LOCAL_MACHINE.
  return reinterpret_cast<Key>(root == Root::ClassesRoot ? HKEY_CLASSES_ROOT : HKEY_LOCAL_MACHINE);
}

// On failure *key is 0, so OpenedKey has nothing to close.
long Win32RegistryBackend::CreateKey(Key parent, const std::wstring &name, Key *key) {
  HKEY created = nullptr;
  LONG code = RegCreateKeyExW(Handle(parent), name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess,
                              nullptr, &created, nullptr);
  *key = code == ERROR_SUCCESS ? reinterpret_cast<Key>(created) : 0;
  return code;
}

long Win32RegistryBackend::OpenKey(Key parent, const std::wstring &name, Key *key) {
  HKEY opened = nullptr;
  LONG code = RegOpenKeyExW(Handle(parent), name.c_str(), 0, kAccess, &opened);
  *key = code == ERROR_SUCCESS ? reinterpret_cast<Key>(opened) : 0;
  return code;
}

void Win32RegistryBackend::CloseKey(Key key) { RegCloseKey(Handle(key)); }

long Win32RegistryBackend::SetString(Key key, const std::wstring &name, const std::wstring &data) {
  // The size is in bytes and includes the terminating NUL: for "abc" it is (3 + 1) * 2 = 8.
  DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(Handle(key), ValueName(name), 0, REG_SZ, reinterpret_cast<const BYTE *>(data.c_str()),
                        bytes);
}

long Win32RegistryBackend::SetDword(Key key, const std::wstring &name, uint32_t data) {
  DWORD value = data;
  return RegSetValueExW(Handle(key), ValueName(name), 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value),
                        sizeof value);
}

long Win32RegistryBackend::DeleteValue(Key key, const std::wstring &name) {
  return RegDeleteValueW(Handle(key), ValueName(name));
}

// RegDeleteTreeW removes the named key together with all its sub-keys and values.
long Win32RegistryBackend::DeleteTree(Key parent, const std::wstring &name) {
  return RegDeleteTreeW(Handle(parent), name.c_str());
}

long Win32RegistryBackend::DeleteKey(Key parent, const std::wstring &name) {
  return RegDeleteKeyW(Handle(parent), name.c_str());
}

// *any is false whenever the query fails, so callers must check the returned code before trusting
// it.
long Win32RegistryBackend::HasSubKeys(Key key, bool *any) {
  DWORD subKeys = 0;
  LONG code = RegQueryInfoKeyW(Handle(key), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
  *any = code == ERROR_SUCCESS && subKeys > 0;
  return code;
}

}  // namespace registrar
