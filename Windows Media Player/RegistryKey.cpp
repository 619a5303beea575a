/*
 * Wraps one handle, m_hKey, which a successful Open sets and which Close or the destructor clears.
 * The value operations pass it straight to the ANSI registry calls, so Open comes first. Result
 * codes go through Report into the last error and the BOOL. DeleteKeyTree is static and recurses
 * depth first, opening each level itself.
 */
#include "RegistryKey.h"

namespace {

// SetLastError(0) runs on success as well, so GetLastError after a TRUE reads 0 rather than an
// older code.
BOOL Report(LONG code) {
  SetLastError(static_cast<DWORD>(code));
  return code == ERROR_SUCCESS;
}

// Sub-key names are at most 255 characters.
constexpr DWORD kNameCapacity = 256;

}  // namespace

CRegistryKey::CRegistryKey() : m_hKey(nullptr) {}

CRegistryKey::~CRegistryKey() { Close(); }

BOOL CRegistryKey::Open(HKEY parent, LPCSTR name, BOOL create) {
  // A key already held would otherwise leak.
  Close();
  HKEY key = nullptr;
  LONG code;
  if (create) {
    // RegCreateKeyExA takes a non-const class string, which a local array gives without a cast.
    char emptyClass[] = "";
    code = RegCreateKeyExA(parent, name, 0, emptyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr);
  } else {
    code = RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key);
  }
  m_hKey = code == ERROR_SUCCESS ? key : nullptr;
  return Report(code);
}

void CRegistryKey::Close() {
  if (m_hKey) RegCloseKey(m_hKey);
  m_hKey = nullptr;
}

BOOL CRegistryKey::WriteString(LPCSTR text, LPCSTR valueName) {
  // The size counts the terminating NUL: for "abc" lstrlenA gives 3 and 4 bytes are stored.
  DWORD size = static_cast<DWORD>(lstrlenA(text) + 1);
  return Report(RegSetValueExA(m_hKey, valueName, 0, REG_SZ, reinterpret_cast<const BYTE *>(text), size));
}

BOOL CRegistryKey::WriteDword(DWORD value, LPCSTR valueName) {
  return Report(RegSetValueExA(m_hKey, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value),
                               sizeof value));
}

BOOL CRegistryKey::WriteDword(LONG value, LPCSTR valueName) {
  return WriteDword(static_cast<DWORD>(value), valueName);
}

BOOL CRegistryKey::WriteBinary(const void *data, LPCSTR valueName, DWORD size) {
  return Report(RegSetValueExA(m_hKey, valueName, 0, REG_BINARY, static_cast<const BYTE *>(data), size));
}

BOOL CRegistryKey::ReadDword(DWORD &result, LPCSTR valueName, DWORD defaultValue) {
  DWORD type = 0, size = 0;
  // The first query, with no buffer, learns only type and size, so only a REG_DWORD is read into
  // result.
  LONG code = RegQueryValueExA(m_hKey, valueName, nullptr, &type, nullptr, &size);
  if (code != ERROR_SUCCESS || type != REG_DWORD) {
    result = defaultValue;
    Report(code);
    return FALSE;
  }
  size = sizeof result;
  return Report(RegQueryValueExA(m_hKey, valueName, nullptr, nullptr, reinterpret_cast<BYTE *>(&result), &size));
}

BOOL CRegistryKey::ReadDword(LONG &result, LPCSTR valueName, LONG defaultValue) {
  // Bits pass unchanged both ways: a default of -1 goes in as 0xFFFFFFFF and comes back as -1.
  DWORD value = static_cast<DWORD>(result);
  BOOL read = ReadDword(value, valueName, static_cast<DWORD>(defaultValue));
  result = static_cast<LONG>(value);
  return read;
}

BOOL CRegistryKey::ReadBinary(void *buffer, LPCSTR valueName, DWORD capacity) {
  DWORD type = 0, size = 0;
  LONG code = RegQueryValueExA(m_hKey, valueName, nullptr, &type, nullptr, &size);
  if (code != ERROR_SUCCESS || type != REG_BINARY) {
    Report(code);
    return FALSE;
  }
  // The size is checked before reading: a 12-byte value with a capacity of 8 stops here.
  if (size > capacity) return Report(ERROR_MORE_DATA);
  return Report(RegQueryValueExA(m_hKey, valueName, nullptr, nullptr, static_cast<BYTE *>(buffer), &size));
}

DWORD CRegistryKey::GetValueSize(LPCSTR valueName) {
  DWORD size = 0;
  LONG code = RegQueryValueExA(m_hKey, valueName, nullptr, nullptr, nullptr, &size);
  Report(code);
  return code == ERROR_SUCCESS ? size : 0;
}

BOOL CRegistryKey::DeleteValue(LPCSTR valueName) { return Report(RegDeleteValueA(m_hKey, valueName)); }

BOOL CRegistryKey::DeleteKeyTree(HKEY parent, LPCSTR name) {
  if (!name || !*name) return Report(ERROR_BADKEY);
  HKEY key = nullptr;
  LONG code = RegOpenKeyExA(parent, name, 0, DELETE | KEY_ENUMERATE_SUB_KEYS, &key);
  if (code != ERROR_SUCCESS) return Report(code);
  for (;;) {
    char subKey[kNameCapacity];
    DWORD length = kNameCapacity;
    // Always index 0: each deleted sub-key lets the next move into its place, until the
    // enumeration fails, as it does once none is left.
    if (RegEnumKeyExA(key, 0, subKey, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (!DeleteKeyTree(key, subKey)) {
      // A sub-key that stays would be found again at index 0 for ever.
      code = static_cast<LONG>(GetLastError());
      RegCloseKey(key);
      return Report(code);
    }
  }
  // With its sub-keys gone, the key is deleted by name through parent before its own handle is
  // closed.
  code = RegDeleteKeyA(parent, name);
  RegCloseKey(key);
  return Report(code);
}

BOOL CRegistryKey::HasNoSubKeys() {
  if (!m_hKey) return FALSE;
  char subKey[kNameCapacity];
  DWORD length = kNameCapacity;
  // Only ERROR_NO_MORE_ITEMS means none; a found sub-key or any other error gives FALSE.
  LONG code = RegEnumKeyExA(m_hKey, 0, subKey, &length, nullptr, nullptr, nullptr, nullptr);
  Report(code);
  return code == ERROR_NO_MORE_ITEMS;
}
