// The shipped DLL's resources, as the player and the loader read them.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "PlayerHost.h"
#include "ResourceBytes.h"

namespace {

// Every lookup through Bytes uses this one language, so a resource stored only under another
// language comes back as an empty string, the same as a missing one.
const WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

using testing_support::FieldReader;

class ShippedResources : public testing::Test {
 protected:
  // An ASSERT failing in SetUp skips the test body, so no test below reads resources from a module
  // that did not load.
  void SetUp() override { ASSERT_NE(module.Handle(), nullptr) << "the shipped file does not load"; }
  // The bytes of (type, id) in US English; empty when missing.
  std::string Bytes(LPCWSTR type, int id) { return module.Bytes(type, MAKEINTRESOURCEW(id), kEnglishUs); }
  // The member initializer runs when the fixture is constructed, before SetUp, so SetUp only has
  // to check the handle it produced.
  testing_support::ResourceModule module{wmp_host::ShippedPlugin()};
};

// Reads the whole file in 4096-byte chunks and returns an empty string when the file cannot be
// opened. A failed ReadFile or a zero-byte read ends the loop, keeping what was read up to then.
std::string FileBytes(const std::wstring &path) {
  std::string bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[4096];
  DWORD read;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}


// Compares the REGISTRY resource 101 with the script file. EXPECT_EQ already catches any
// difference, but the last-byte check gives its own message when the resource ends in a NUL byte.
TEST_F(ShippedResources, TheScriptIsTheFileInTheSourcesByteForByte) {
  std::string resource = Bytes(L"REGISTRY", 101);
  std::string file = FileBytes(wmp_host::ScriptInSources());
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(resource, file);
  EXPECT_NE(resource.back(), '\0') << "no terminating NUL";
}

TEST_F(ShippedResources, TheStringsThePlayerShows) {
  wchar_t text[128];
  // LoadStringW returns the number of characters copied, or 0 when the identifier has no string.
  // The buffer holds 128 characters including the terminator, so longer text would be cut short.
  ASSERT_GT(LoadStringW(module.Handle(), 102, text, 128), 0);
  EXPECT_STREQ(text, L"Plugin Quillo");
  ASSERT_GT(LoadStringW(module.Handle(), 103, text, 128), 0);
  EXPECT_STREQ(text, L"Plugin que retorna quillo de acordo com a m\u00FAsica tocada");

  // Block 7 holds identifiers 96 to 111: the two strings, fourteen empty slots.
  std::string block = Bytes(MAKEINTRESOURCEW(6) /* RT_STRING */, 7);
  // String tables are stored in blocks of sixteen; block n holds identifiers (n-1)*16 to
  // (n-1)*16+15, so block 7 covers 96 to 111.
  ASSERT_FALSE(block.empty());
  FieldReader in{block};
  for (int id = 96; id < 112; ++id) {
    // Each slot is a WORD count of UTF-16 units followed by that many characters, with no
    // terminator; an unused slot is a count of 0.
    uint16_t length = in.Word();
    EXPECT_EQ(length != 0, id == 102 || id == 103) << id;
    // Skips the slot's characters, two bytes each; for example, "Plugin Quillo" has 13 characters
    // and moves the reader 26 bytes.
    in.at += length * 2u;
  }
}

TEST_F(ShippedResources, TheInformationDialog) {
  std::string bytes = Bytes(MAKEINTRESOURCEW(5) /* RT_DIALOG */, 104);
  ASSERT_FALSE(bytes.empty());
  FieldReader in{bytes};
  // An extended dialog template starts with version 1 and then the 0xFFFF signature; a plain
  // template would not have that signature, hence the ASSERT.
  EXPECT_EQ(in.Word(), 1);
  ASSERT_EQ(in.Word(), 0xFFFF) << "extended template";
  EXPECT_EQ(in.Dword(), 0u) << "help id";
  EXPECT_EQ(in.Dword(), 0u) << "extended style";
  EXPECT_EQ(in.Dword(), static_cast<uint32_t>(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(in.Word(), 2) << "controls";
  EXPECT_EQ(in.Word(), 0);
  EXPECT_EQ(in.Word(), 0);
  // x and y are 0, and the size is 170 by 76 dialog units.
  EXPECT_EQ(in.Word(), 170);
  EXPECT_EQ(in.Word(), 76);
  EXPECT_EQ(in.Word(), 0) << "no menu";
  EXPECT_EQ(in.Word(), 0) << "default class";
  EXPECT_EQ(in.Text(), L"Plugin Quillo");
  // The point size, weight, italic/charset and face name are present only because the style
  // includes DS_SETFONT.
  EXPECT_EQ(in.Word(), 8) << "points";
  in.Word();  // weight
  in.Word();  // italic, character set
  EXPECT_EQ(in.Text(), L"MS Shell Dlg");

  struct Control {
    uint32_t style;
    uint16_t x, y, cx, cy;
    uint32_t id;
    uint16_t atom;
    std::wstring text;
  };
  std::string host = WMP_SITE_HOST;
  const Control expected[] = {
      {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 61, 57, 50, 14, 1, 0x80, L"OK"},
      {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 8, 8, 156, 45, 0xFFFFFFFF, 0x82,
       L"Este plugin n\u00E3o possui op\u00E7\u00F5es, basta tocar a sua m\u00FAsica preferida. Para desabilitar "
       L"ou desinstalar, use as fun\u00E7\u00F5es do Windows Media Player.\n\n" +
           std::wstring(host.begin(), host.end())},
  };
  for (const Control &control : expected) {
    // Each extended item begins on a DWORD boundary, so padding after the previous text or
    // creation data must be skipped first.
    in.AlignDword();
    EXPECT_EQ(in.Dword(), 0u) << "help id";
    EXPECT_EQ(in.Dword(), 0u) << "extended style";
    EXPECT_EQ(in.Dword(), control.style);
    EXPECT_EQ(in.Word(), control.x);
    EXPECT_EQ(in.Word(), control.y);
    EXPECT_EQ(in.Word(), control.cx);
    EXPECT_EQ(in.Word(), control.cy);
    // In the extended format the control id is a DWORD; the static text uses 0xFFFFFFFF, which is
    // -1.
    EXPECT_EQ(in.Dword(), control.id);
    // 0xFFFF followed by an atom names a predefined class by ordinal: 0x80 is Button and 0x82 is
    // Static.
    EXPECT_EQ(in.Word(), 0xFFFF);
    EXPECT_EQ(in.Word(), control.atom);
    EXPECT_EQ(in.Text(), control.text);
    EXPECT_EQ(in.Word(), 0) << "no creation data";
  }
  // After both controls the reader must not have gone past the end of the resource.
  EXPECT_LE(in.at, bytes.size());
}

TEST_F(ShippedResources, ManifestAndNothingElse) {
  std::string manifest = Bytes(MAKEINTRESOURCEW(24) /* RT_MANIFEST */, 2);
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
  EXPECT_NE(manifest.find("uiAccess=\"false\""), std::string::npos);
  // FindResourceW returns null when the module has no version resource with identifier 1.
  EXPECT_EQ(FindResourceW(module.Handle(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16) /* RT_VERSION */), nullptr);
}

}  // namespace
