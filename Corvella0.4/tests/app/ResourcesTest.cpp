// What the shipped program file carries: the forms' images under their
// names, the icon, the version and the manifest. Read from the file as data,
// the images decoded with the system's codecs as the program does.
#include <windows.h>
#include <wincodec.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ResourceBytes.h"
#include "WinePath.h"

namespace {

// Built once from SHIPPED_COMPANION_PATH through WinePath; the module below and the version
// queries both read the file at this path.
const std::wstring kShipped = testing_support::WinePath(SHIPPED_COMPANION_PATH);

// A failed decode leaves width and height 0 and no pixels. At indexes row by row with no bounds
// check: At(60, 29) in a 30-wide image reads pixels[60 * 30 + 29], pixels[1829]. Callers check the
// sizes before they read.
struct Decoded {
  UINT width = 0;
  UINT height = 0;
  // WIC's 32bppBGRA puts the bytes B, G, R, A in memory, so a little-endian uint32 reads them as
  // 0xAARRGGBB.
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, straight alpha
  std::uint32_t At(UINT row, UINT column) const { return pixels[row * width + column]; }
};

class ShippedResources : public testing::Test {
 protected:
  // COM is started once for the suite, apartment-threaded, before any test creates the WIC factory
  // in Image.
  static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

  void SetUp() override {
    // Stops each test at once when the file could not be loaded, so no test reads resources from
    // an empty module.
    ASSERT_NE(module.Handle(), nullptr) << "cannot read " << testing_support::WinePathA(SHIPPED_COMPANION_PATH);
  }

  // The argument order is swapped: name comes first here, but module.Bytes takes the type first.
  std::string Bytes(const wchar_t *name, const wchar_t *type) const { return module.Bytes(type, name); }

  Decoded Image(const wchar_t *form, const wchar_t *name) const {
    Decoded image;
    std::string bytes = Bytes(name, form);
    IWICImagingFactory *factory = nullptr;
    IWICStream *stream = nullptr;
    IWICBitmapDecoder *decoder = nullptr;
    IWICBitmapFrameDecode *frame = nullptr;
    IWICFormatConverter *converter = nullptr;
    // Each step runs only when every step before it succeeded, because && stops at the first
    // failure. A failure at any step returns the empty Decoded. `bytes` stays alive until after
    // the releases, so the stream's memory is valid for the whole chain.
    if (!bytes.empty() &&
        SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, reinterpret_cast<void **>(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromMemory(reinterpret_cast<BYTE *>(&bytes[0]),
                                               static_cast<DWORD>(bytes.size()))) &&
        SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnLoad,
                                                   &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) &&
        SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA,
                                        WICBitmapDitherTypeNone, nullptr, 0,
                                        WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->GetSize(&image.width, &image.height))) {
      // Rows are width * 4 bytes apart. For the 30 x 120 tab the stride is 120 bytes and the
      // buffer is 14400 bytes.
      image.pixels.resize(image.width * image.height);
      if (FAILED(converter->CopyPixels(nullptr, image.width * 4, image.pixels.size() * 4,
                                       reinterpret_cast<BYTE *>(image.pixels.data())))) {
        // A failed copy resets the image to empty, so callers never see a size with pixels that
        // were only partly filled.
        image = Decoded();
      }
    }
    // Releases in the reverse order of creation. Pointers left null by steps that never ran are
    // skipped.
    for (IUnknown *p : std::initializer_list<IUnknown *>{converter, frame, decoder, stream, factory})
      if (p) p->Release();
    return image;
  }

  testing_support::ResourceModule module{kShipped};
};

// Colour 0 with `alpha` in the top byte; Black(191) is 0xBF000000.
constexpr std::uint32_t Black(std::uint32_t alpha) { return alpha << 24; }
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

TEST_F(ShippedResources, EachFormCarriesItsThreeImages) {
  for (const wchar_t *form : {L"Form1", L"CompactMode"}) {
    const Decoded tab = Image(form, L"pictureBox1.Image");
    const Decoded filler = Image(form, L"pictureBox2.Image");
    const Decoded end = Image(form, L"pictureBox3.Image");
    // These ASSERTs stop the test before At could index past a smaller image.
    ASSERT_EQ(tab.width, 30u);
    ASSERT_EQ(tab.height, 120u);
    ASSERT_EQ(filler.width, 30u);
    ASSERT_EQ(filler.height, 1440u);
    ASSERT_EQ(end.width, 30u);
    ASSERT_EQ(end.height, 30u);
    // The shaded left edge: the tab's soft top row, the bar, the faded ends.
    EXPECT_EQ(tab.At(0, 0), Black(207));
    EXPECT_EQ(tab.At(60, 0), Black(224));
    EXPECT_EQ(tab.At(60, 29), Black(191));
    EXPECT_EQ(filler.At(0, 1), Black(225));
    EXPECT_EQ(filler.At(1439, 0), Black(222));
    EXPECT_EQ(end.At(15, 0), Black(224));
    EXPECT_EQ(end.At(29, 0), Black(207));
  }
  // The triangle points left on the panel's tab, right on the strip's.
  const Decoded panelTab = Image(L"Form1", L"pictureBox1.Image");
  const Decoded stripTab = Image(L"CompactMode", L"pictureBox1.Image");
  // Both tabs are decoded again here, so their sizes are checked before At reads from them.
  ASSERT_FALSE(panelTab.pixels.empty());
  ASSERT_FALSE(stripTab.pixels.empty());
  EXPECT_EQ(panelTab.At(10, 14), kWhite);
  EXPECT_EQ(panelTab.At(7, 17), kWhite);
  EXPECT_EQ(panelTab.At(7, 14), Black(191));
  EXPECT_EQ(stripTab.At(10, 16), kWhite);
  EXPECT_EQ(stripTab.At(7, 13), kWhite);
  EXPECT_EQ(stripTab.At(7, 16), Black(191));
}

TEST_F(ShippedResources, IconIn32And16PixelsWith16Colours) {
  const std::string group = Bytes(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  // The group starts with a 6-byte header: the type at offset 2 and the count at 4. Then come
  // 14-byte entries: width, height, colour count, and the bit count at offset 6. Two entries need
  // 6 + 28 = 34 bytes.
  ASSERT_GE(group.size(), 6u + 2 * 14);
  auto u8 = [&](size_t at) { return static_cast<unsigned char>(group[at]); };
  // Little-endian 16-bit reads, as the icon group format stores them.
  auto u16 = [&](size_t at) { return u8(at) | u8(at + 1) << 8; };
  EXPECT_EQ(u16(2), 1);  // icons
  ASSERT_EQ(u16(4), 2);
  std::vector<int> sizes;
  // Reads the entries at offsets 6 and 20, in the order they are stored.
  for (size_t entry = 6; entry < 6 + 2 * 14; entry += 14) {
    sizes.push_back(u8(entry));
    // Square icons: the height byte equals the width byte.
    EXPECT_EQ(u8(entry + 1), u8(entry));
    EXPECT_EQ(u8(entry + 2), 16);   // colours
    EXPECT_EQ(u16(entry + 6), 4);   // bits a pixel
  }
  EXPECT_EQ(sizes, (std::vector<int>{32, 16}));
}

TEST_F(ShippedResources, VersionNamesTheProductAndNoCompany) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(kShipped.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(kShipped.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO *fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);  // 1.0
  // Build: days since 2000-01-01, so past 2024; revision: half-seconds of a day.
  EXPECT_GT(HIWORD(fixed->dwFileVersionLS), 8766u);
  EXPECT_LT(LOWORD(fixed->dwFileVersionLS), 43200u);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  // Looks the name up in the string table for language 0000, code page 04b0. A missing key or a
  // null value gives "(none)", which lets a test expect that a field is absent.
  auto text = [&](const wchar_t *name) -> std::wstring {
    wchar_t *value = nullptr;
    UINT chars = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\000004b0\\") + name;
    if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void **>(&value), &chars) ||
        !value) {
      return L"(none)";
    }
    return value;
  };
  EXPECT_EQ(text(L"ProductName"), L"Corvella04");
  EXPECT_EQ(text(L"FileDescription"), L"Corvella04");
  // The string versions must match the fixed numbers. For example, build 9000 and revision 100
  // give "1.0.9000.100".
  const std::wstring version = L"1.0." + std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
                               std::to_wstring(LOWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(text(L"FileVersion"), version);
  EXPECT_EQ(text(L"ProductVersion"), version);
  EXPECT_EQ(text(L"CompanyName"), L"(none)");
  EXPECT_EQ(text(L"Comments"), L"(none)");
  EXPECT_EQ(text(L"LegalTrademarks"), L"(none)");
}

TEST_F(ShippedResources, ManifestAsksForTheInvokersLevelAndNoDpiAwareness) {
  const std::string manifest = Bytes(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_FALSE(manifest.empty());
  // A plain substring search, so the manifest must spell each value exactly, quotes and closing
  // tag included.
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
  EXPECT_NE(manifest.find(">false</dpiAware>"), std::string::npos) << manifest;
}

}  // namespace
