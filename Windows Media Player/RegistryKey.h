// CRegistryKey: one open registry key and the ANSI registry functions.
//
// Every operation but Close, and HasNoSubKeys without a key, leaves the
// result code of its registry call as the thread's last error (0 on
// success); a BOOL result is TRUE exactly when that code is 0. Value
// operations take their data first and the value name after it; a null name
// is the key's default value.
#pragma once

#include <windows.h>

class CRegistryKey {
 public:
  CRegistryKey();
  ~CRegistryKey();
  CRegistryKey(const CRegistryKey &) = delete;
  CRegistryKey &operator=(const CRegistryKey &) = delete;

  // Opens (or with create, creates) parent\name with full access. A key held
  // before is closed first; after a failure none is held.
  BOOL Open(HKEY parent, LPCSTR name, BOOL create);
  void Close();

  BOOL WriteString(LPCSTR text, LPCSTR valueName);
  BOOL WriteDword(DWORD value, LPCSTR valueName);
  BOOL WriteDword(LONG value, LPCSTR valueName);
  BOOL WriteBinary(const void *data, LPCSTR valueName, DWORD size);

  // A REG_DWORD value; anything else gives the default and FALSE.
  BOOL ReadDword(DWORD &result, LPCSTR valueName, DWORD defaultValue);
  BOOL ReadDword(LONG &result, LPCSTR valueName, LONG defaultValue);
  // A REG_BINARY value into buffer, which holds capacity bytes; a larger
  // value fails with ERROR_MORE_DATA and leaves the buffer untouched.
  BOOL ReadBinary(void *buffer, LPCSTR valueName, DWORD capacity);
  // The value's size in bytes; 0 on any error.
  DWORD GetValueSize(LPCSTR valueName);
  BOOL DeleteValue(LPCSTR valueName);

  // parent\name with all its sub-keys; ERROR_BADKEY for a null or empty name.
  static BOOL DeleteKeyTree(HKEY parent, LPCSTR name);
  // TRUE only when the held key has no sub-key.
  BOOL HasNoSubKeys();

  HKEY Handle() const { return m_hKey; }

 private:
  HKEY m_hKey;
};
