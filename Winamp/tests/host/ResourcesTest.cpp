// The module's resources, read back from the built DLL.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ResourceBytes.h"
#include "WinampHost.h"

namespace {

using testing_support::FieldReader;

// Each test reads the DLL found at the default plugin path. SetUp stops a test early when that
// file cannot be opened, so no check runs against a null handle.
class PluginResources : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(module.Handle(), nullptr) << "the shipped file does not load"; }
  // The bytes of resource (type, id); empty when it is missing.
  std::string Bytes(LPCWSTR type, int id) { return module.Bytes(type, MAKEINTRESOURCEW(id)); }
  // This is initialised as a member before SetUp runs, so SetUp can already test its handle.
  testing_support::ResourceModule module{winamp_host::Host::DefaultPluginPath()};
};

TEST_F(PluginResources, ViewDialogIsTheEmptyExtendedTemplate) {
  // The template is walked field by field in the order an extended dialog template stores them, so
  // a single extra or missing field shifts every later check.
  std::string bytes = Bytes(MAKEINTRESOURCEW(5) /* RT_DIALOG */, 101);
  ASSERT_FALSE(bytes.empty());
  FieldReader in{bytes};
  EXPECT_EQ(in.Word(), 1) << "dlgVer";
  // A second word of 0xFFFF marks the extended layout.
  EXPECT_EQ(in.Word(), 0xFFFF) << "extended template";
  EXPECT_EQ(in.Dword(), 0u) << "help id";
  EXPECT_EQ(in.Dword(), 0u) << "extended style";
  // WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | DS_SETFONT | DS_FIXEDSYS, nothing else.
  EXPECT_EQ(in.Dword(), 0x40000000u | 0x04000000u | 0x02000000u | 0x40u | 0x08u) << "style";
  // This is the count of controls in the dialog.
  EXPECT_EQ(in.Word(), 0) << "no controls";
  EXPECT_EQ(in.Word(), 0) << "x";
  EXPECT_EQ(in.Word(), 0) << "y";
  EXPECT_EQ(in.Word(), 225) << "width";
  EXPECT_EQ(in.Word(), 108) << "height";
  EXPECT_EQ(in.Word(), 0) << "no menu";
  EXPECT_EQ(in.Word(), 0) << "default dialog class";
  EXPECT_EQ(in.Text(), L"") << "empty caption";
  // The point size, weight, italic flag, character set and face name are present only because the
  // style includes DS_SETFONT; character set 1 is DEFAULT_CHARSET.
  EXPECT_EQ(in.Word(), 8) << "points";
  EXPECT_EQ(in.Word(), 400) << "weight";
  EXPECT_EQ(in.Byte(), 0) << "not italic";
  EXPECT_EQ(in.Byte(), 1) << "character set";
  EXPECT_EQ(in.Text(), L"MS Shell Dlg");
  // Trailing padding is allowed, but the reader must not have run past the end of the resource.
  EXPECT_LE(in.at, bytes.size());
}

TEST_F(PluginResources, TreeBitmapIsA16x16TrueColourGreyStarOnBlack) {
  std::string bytes = Bytes(MAKEINTRESOURCEW(2) /* RT_BITMAP */, 103);
  // The size is checked before memcpy, so a short resource fails the test instead of being read
  // past its end.
  ASSERT_GE(bytes.size(), sizeof(BITMAPINFOHEADER));
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes.data(), sizeof header);
  EXPECT_EQ(header.biWidth, 16);
  // A negative height marks a top-down bitmap; either row order is accepted, and the mirror check
  // does not depend on it.
  EXPECT_EQ(header.biHeight < 0 ? -header.biHeight : header.biHeight, 16);
  EXPECT_EQ(header.biPlanes, 1);
  EXPECT_EQ(header.biBitCount, 24);
  EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
  const size_t rowBytes = 48;  // 16 pixels of 3 bytes, already a multiple of 4
  // Pixels are taken to start right after the header, with no colour table in between; 16 rows of
  // 48 bytes need 768 bytes.
  ASSERT_GE(bytes.size(), header.biSize + 16 * rowBytes);

  const unsigned char *pixels = reinterpret_cast<const unsigned char *>(bytes.data()) + header.biSize;
  int star = 0;
  bool mirrored = true;
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) {
      const unsigned char *p = pixels + row * rowBytes + column * 3;
      // Bytes come in blue, green, red order; grey means all three are equal and at least 0xA0, so
      // darker greys fail the check above.
      bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
      bool lightGrey = p[0] == p[1] && p[1] == p[2] && p[0] >= 0xA0;
      EXPECT_TRUE(black || lightGrey) << "pixel " << column << "," << row;
      if (lightGrey) ++star;
    }
    // A five-pointed star standing on two points is symmetric about its
    // vertical axis, column 7.
    for (int column = 0; column < 7; ++column)
      if ((pixels[row * rowBytes + column * 3] != 0) != (pixels[row * rowBytes + (14 - column) * 3] != 0))
        mirrored = false;
  }
  // Out of 256 pixels, the star must cover more than 30 and fewer than 160, which rules out a
  // blank image and a filled square.
  EXPECT_GT(star, 30);
  EXPECT_LT(star, 160);
  EXPECT_TRUE(mirrored);
}

TEST_F(PluginResources, ContextMenuCarriesItsTwoItems) {
  // LoadMenuW needs a loaded module handle, so the DLL is loaded here and released at the end of
  // the test.
  HMODULE loaded = LoadLibraryW(winamp_host::Host::DefaultPluginPath().c_str());
  ASSERT_NE(loaded, nullptr);
  HMENU menu = LoadMenuW(loaded, MAKEINTRESOURCEW(102));
  ASSERT_NE(menu, nullptr);
  // The menu bar holds one item, a popup named NowPlayingContext that carries the two commands.
  ASSERT_EQ(GetMenuItemCount(menu), 1);
  wchar_t text[128] = {};
  GetMenuStringW(menu, 0, text, 128, MF_BYPOSITION);
  EXPECT_STREQ(text, L"NowPlayingContext");
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(GetMenuItemCount(popup), 2);
  EXPECT_EQ(GetMenuItemID(popup, 0), 40001u);
  EXPECT_EQ(GetMenuItemID(popup, 1), 40002u);
  // MF_BYCOMMAND looks the text up by command id, so each text is checked against its own id and
  // not only against its position.
  GetMenuStringW(popup, 40001, text, 128, MF_BYCOMMAND);
  EXPECT_STREQ(text, L"Allow media to automatically switch to this view");
  GetMenuStringW(popup, 40002, text, 128, MF_BYCOMMAND);
  EXPECT_STREQ(text, L"Allow Java/Javascript scripts and ActiveX controls");
  DestroyMenu(menu);
  FreeLibrary(loaded);
}

TEST_F(PluginResources, ManifestAsksForTheInvokersLevel) {
  // Type 24 is RT_MANIFEST.
  const LPCWSTR manifestType = MAKEINTRESOURCEW(24);
  std::string manifest = Bytes(manifestType, 2);
  ASSERT_FALSE(manifest.empty()) << "manifest resource 2";
  EXPECT_NE(manifest.find("requestedExecutionLevel"), std::string::npos);
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
  // Manifest id 1 is the one used when a process starts, and id 2 is the one a DLL uses for its
  // own activation context, so only id 2 is expected.
  EXPECT_TRUE(Bytes(manifestType, 1).empty()) << "a DLL carries no process manifest";
}

}  // namespace
