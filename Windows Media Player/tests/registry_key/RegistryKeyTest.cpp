// CRegistryKey on the real registry, under a key of its own in HKCU.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "RegistryKey.h"

namespace {

// Each test gets its own key under HKCU, named with the process id so that test programs running
// at the same time in different processes never share a key.
class RegistryKeyTest : public testing::Test {
 protected:
  void SetUp() override {
    base = "Software\\QuilloTests\\RegistryKey" + std::to_string(GetCurrentProcessId());
    // A run that died before TearDown would leave values and subkeys behind, so they are removed
    // before the key is created; the result is ignored because usually nothing is there.
    RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str());
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, base.c_str(), TRUE));
  }
  void TearDown() override {
    // The fixture's handle is released before the key under it is removed.
    key.Close();
    RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str());
  }
  // The path is appended to base as it is, so callers pass a leading backslash: "\\A" checks
  // base\A.
  bool Exists(const std::string &path) {
    HKEY opened;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, (base + path).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
  }
  // ERROR_INVALID_HANDLE is the only answer taken as closed; the subkey count itself is not used.
  static bool Closed(HKEY handle) {
    DWORD subKeys;
    return RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr) == ERROR_INVALID_HANDLE;
  }
  // Reads the stored type directly from the registry; type stays 0 when the query fails, for
  // example for a missing value.
  DWORD TypeOf(const char *name) {
    DWORD type = 0;
    RegQueryValueExA(key.Handle(), name, nullptr, &type, nullptr, nullptr);
    return type;
  }

  std::string base;
  CRegistryKey key;
};

TEST_F(RegistryKeyTest, WritesAndReadsBackEachType) {
  // Setting a stale code first shows that a successful call leaves the last error at 0 rather than
  // untouched.
  SetLastError(1234);
  ASSERT_TRUE(key.WriteString("texto", "Text"));
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(TypeOf("Text"), static_cast<DWORD>(REG_SZ));
  // "texto" is 5 characters plus the NUL: 6 bytes.
  EXPECT_EQ(key.GetValueSize("Text"), 6u) << "the terminating NUL is stored";
  ASSERT_TRUE(key.WriteString("", "Empty"));
  EXPECT_EQ(TypeOf("Empty"), static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(key.GetValueSize("Empty"), 1u);
  ASSERT_TRUE(key.WriteString("default", nullptr));
  // A null name writes the key's default value: "default" is 7 characters plus NUL, 8 bytes.
  EXPECT_EQ(key.GetValueSize(nullptr), 8u);

  // The high bit is set, so any sign handling in the DWORD path would show up in the value read
  // back.
  ASSERT_TRUE(key.WriteDword(DWORD(0xE0000003), "Flags"));
  DWORD flags = 0;
  EXPECT_TRUE(key.ReadDword(flags, "Flags", DWORD(7)));
  EXPECT_EQ(flags, 0xE0000003u);
  // A LONG is stored as REG_DWORD and comes back as -2 when read into a LONG.
  ASSERT_TRUE(key.WriteDword(LONG(-2), "Signed"));
  EXPECT_EQ(TypeOf("Signed"), static_cast<DWORD>(REG_DWORD));
  LONG signedValue = 0;
  EXPECT_TRUE(key.ReadDword(signedValue, "Signed", LONG(7)));
  EXPECT_EQ(signedValue, -2);

  // A 0 byte inside and 0xFF check that binary data is not cut at a NUL or altered above 0x7F.
  const unsigned char bytes[5] = {1, 0, 2, 0xFF, 3};
  ASSERT_TRUE(key.WriteBinary(bytes, "Bytes", sizeof bytes));
  EXPECT_EQ(key.GetValueSize("Bytes"), 5u);
  unsigned char read[5] = {};
  SetLastError(1234);
  EXPECT_TRUE(key.ReadBinary(read, "Bytes", sizeof read));
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(std::memcmp(read, bytes, sizeof bytes), 0);

  ASSERT_TRUE(key.DeleteValue("Bytes"));
  EXPECT_EQ(key.GetValueSize("Bytes"), 0u);
}

TEST_F(RegistryKeyTest, ReadsThatFindNoValueOfTheirType) {
  ASSERT_TRUE(key.WriteString("5", "Text"));
  ASSERT_TRUE(key.WriteDword(DWORD(5), "Number"));
  struct Case {
    const char *name;
    DWORD error;
  };
  // "Text" holds REG_SZ "5", which is not converted: a value of the wrong type fails with last
  // error 0, a missing one with ERROR_FILE_NOT_FOUND.
  for (const Case &c : {Case{"Text", ERROR_SUCCESS}, Case{"Missing", ERROR_FILE_NOT_FOUND}}) {
    SetLastError(1234);
    DWORD number = 1;
    // On failure the default replaces whatever the variable held before (1 becomes 42).
    EXPECT_FALSE(key.ReadDword(number, c.name, DWORD(42))) << c.name;
    EXPECT_EQ(number, 42u) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
    LONG signedNumber = 1;
    EXPECT_FALSE(key.ReadDword(signedNumber, c.name, LONG(-42))) << c.name;
    EXPECT_EQ(signedNumber, -42) << c.name;
  }
  for (const Case &c : {Case{"Number", ERROR_SUCCESS}, Case{"Missing", ERROR_FILE_NOT_FOUND}}) {
    unsigned char buffer[8];
    std::memset(buffer, 0xAA, sizeof buffer);
    SetLastError(1234);
    // The buffer keeps its 0xAA fill, so a refused read writes nothing.
    EXPECT_FALSE(key.ReadBinary(buffer, c.name, sizeof buffer)) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
    EXPECT_EQ(buffer[0], 0xAA) << c.name;
  }
  SetLastError(1234);
  // A missing value reports size 0 with ERROR_FILE_NOT_FOUND left as the last error.
  EXPECT_EQ(key.GetValueSize("Missing"), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(key.DeleteValue("Missing"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A value larger than the caller's buffer is refused, not written past it.
TEST_F(RegistryKeyTest, ReadBinaryNeverWritesPastTheCapacity) {
  unsigned char bytes[16];
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<unsigned char>(i + 1);
  ASSERT_TRUE(key.WriteBinary(bytes, "Bytes", sizeof bytes));
  unsigned char buffer[16];
  std::memset(buffer, 0xAA, sizeof buffer);
  SetLastError(1234);
  // 16 stored bytes against a capacity of 8: refused with ERROR_MORE_DATA, while a capacity of
  // exactly 16 succeeds.
  EXPECT_FALSE(key.ReadBinary(buffer, "Bytes", 8));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  for (unsigned char byte : buffer) EXPECT_EQ(byte, 0xAA) << "the buffer stays untouched";
  EXPECT_TRUE(key.ReadBinary(buffer, "Bytes", 16));
}

// Opening again closes the key held before, and a failed open holds none.
// A closed handle is either invalid now or was given out again (handle
// values of open keys are unique).
TEST_F(RegistryKeyTest, OpenLetsGoOfTheKeyItHeld) {
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, (base + "\\A").c_str(), TRUE));
  HKEY first = key.Handle();
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, base.c_str(), FALSE));
  // The old handle value may be handed out again for the new key, so it is either equal to the new
  // one or invalid.
  EXPECT_TRUE(key.Handle() == first || Closed(first));
  HKEY second = key.Handle();

  SetLastError(1234);
  // With create FALSE a missing key fails, leaves no handle, closes the key held before and
  // creates nothing.
  EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, (base + "\\Missing").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(key.Handle(), nullptr);
  EXPECT_TRUE(Closed(second));
  EXPECT_FALSE(Exists("\\Missing"));

  // Without a key the value operations fail with the registry's own code.
  EXPECT_FALSE(key.WriteString("x", "Text"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // A second Close on a key that holds nothing is expected to return quietly.
  key.Close();
  key.Close();
}

TEST_F(RegistryKeyTest, DeleteKeyTreeRemovesEveryLevel) {
  CRegistryKey deep;
  ASSERT_TRUE(deep.Open(HKEY_CURRENT_USER, (base + "\\A\\B\\C").c_str(), TRUE));
  ASSERT_TRUE(deep.WriteString("x", "Value"));
  deep.Close();
  ASSERT_TRUE(deep.Open(HKEY_CURRENT_USER, (base + "\\A\\D").c_str(), TRUE));
  deep.Close();
  ASSERT_TRUE(deep.Open(HKEY_CURRENT_USER, (base + "\\Sibling").c_str(), TRUE));
  deep.Close();

  SetLastError(1234);
  // The name is taken relative to the fixture's key; subkeys at every depth go, siblings stay.
  EXPECT_TRUE(CRegistryKey::DeleteKeyTree(key.Handle(), "A"));
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_FALSE(Exists("\\A"));
  EXPECT_TRUE(Exists("\\Sibling"));

  struct Case {
    const char *name;
    DWORD error;
  };
  // Null and empty names are refused with ERROR_BADKEY instead of deleting the fixture's key
  // itself; "A" is already gone.
  for (const Case &c : {Case{nullptr, ERROR_BADKEY}, Case{"", ERROR_BADKEY}, Case{"A", ERROR_FILE_NOT_FOUND}}) {
    EXPECT_FALSE(CRegistryKey::DeleteKeyTree(key.Handle(), c.name));
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_TRUE(Exists("\\Sibling")) << "a refused name deletes nothing";
}

TEST_F(RegistryKeyTest, HasNoSubKeys) {
  SetLastError(1234);
  EXPECT_TRUE(key.HasNoSubKeys());
  // An empty key answers true with ERROR_NO_MORE_ITEMS left as the last error; with a child it
  // answers false with 0.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  CRegistryKey child;
  ASSERT_TRUE(child.Open(key.Handle(), "Child", TRUE));
  EXPECT_FALSE(key.HasNoSubKeys());
  EXPECT_EQ(GetLastError(), 0u);

  CRegistryKey none;
  SetLastError(1234);
  // A key never opened answers false without calling the registry, so the last error stays 1234.
  EXPECT_FALSE(none.HasNoSubKeys());
  EXPECT_EQ(GetLastError(), 1234u) << "nothing was asked of the registry";
}

}  // namespace
