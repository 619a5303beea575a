// The images drawn at build time, read back with libpng and held against the
// numbers the forms are drawn to.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PngFile.h"
#include "forms/ColorKeyBlend.h"

namespace {

const std::string kDir = CORVELLA_IMAGE_DIR;

constexpr int kWidth = 30;
// Alpha of every row of the bar, from the left edge.
constexpr std::array<int, 10> kEdge = {224, 225, 224, 219, 212, 205, 200, 195, 193, 191};
constexpr int kBar = 191;
// The tab's first row and the end piece's last row.
constexpr std::array<int, 10> kSoftEdge = {207, 207, 206, 204, 200, 197, 194, 193, 192, 191};
constexpr std::array<int, 10> kFillerLast = {222, 223, 222, 218, 211, 204, 199, 195, 192, 191};

// The see-through colour on Windows and under Wine.
constexpr forms::Rgb kKeys[] = {0x696969, 0x6A6A6A};

RgbaImage Load(const std::string &name) {
  RgbaImage image;
  std::string error;
  EXPECT_TRUE(ReadPng(kDir + "/" + name, image, error)) << name << ": " << error;
  return image;
}

int BarAlpha(int column) { return column < 9 ? kEdge[column] : kBar; }

template <size_t N>
void ExpectRow(const RgbaImage &image, int row, const std::array<int, N> &alphas,
               const char *what) {
  for (int column = 0; column < kWidth; ++column) {
    const int expected = column < static_cast<int>(N) ? alphas[column] : alphas[N - 1];
    EXPECT_EQ(image.Alpha(row, column), expected) << what << ", row " << row << ", column " << column;
  }
}

void ExpectBarRow(const RgbaImage &image, int row, const char *what) {
  ExpectRow(image, row, kEdge, what);
}

bool IsWhite(const RgbaImage &image, int row, int column) {
  const std::uint8_t *p = image.At(row, column);
  return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

using Pixels = std::set<std::pair<int, int>>;  // (row, column)

Pixels WhitePixels(const RgbaImage &image) {
  Pixels white;
  for (int row = 0; row < image.height; ++row)
    for (int column = 0; column < image.width; ++column)
      if (IsWhite(image, row, column)) white.insert({row, column});
  return white;
}

// Rows 7 to 13, 4 columns, from the 7-pixel flat side to the 1-pixel tip.
Pixels Triangle(int flatColumn, int step) {
  Pixels pixels;
  for (int n = 0; n < 4; ++n)
    for (int row = 7 + n; row <= 13 - n; ++row) pixels.insert({row, flatColumn + n * step});
  return pixels;
}

bool InBrand(const std::pair<int, int> &p) {
  return p.first >= 21 && p.first <= 111 && p.second >= 7 && p.second <= 19;
}

struct Tab {
  const char *file;
  Pixels triangle;
};

const Tab kTabs[] = {
    {"form1_tab.png", Triangle(17, -1)},        // points left: tip in column 14
    {"compactmode_tab.png", Triangle(13, +1)},  // points right: tip in column 16
};

TEST(Images, SizesAndFormat) {
  const std::pair<const char *, std::pair<int, int>> files[] = {
      {"form1_tab.png", {30, 120}},
      {"compactmode_tab.png", {30, 120}},
      {"filler.png", {30, 1440}},
      {"end.png", {30, 30}},
  };
  for (const auto &file : files) {
    const RgbaImage image = Load(file.first);
    EXPECT_EQ(image.width, file.second.first) << file.first;
    EXPECT_EQ(image.height, file.second.second) << file.first;
    // 32 bits a pixel: 8-bit colour with alpha.
    EXPECT_EQ(image.colorType, 6) << file.first;
    EXPECT_EQ(image.bitDepth, 8) << file.first;
  }
}

TEST(Images, EveryPixelIsBlackOrTheTabsWhiteMarks) {
  for (const char *file : {"form1_tab.png", "compactmode_tab.png", "filler.png", "end.png"}) {
    const RgbaImage image = Load(file);
    for (int row = 0; row < image.height; ++row) {
      for (int column = 0; column < image.width; ++column) {
        const std::uint8_t *p = image.At(row, column);
        const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
        const bool opaqueWhite = IsWhite(image, row, column) && p[3] == 255;
        ASSERT_TRUE(black || opaqueWhite) << file << ", row " << row << ", column " << column;
      }
    }
  }
  EXPECT_TRUE(WhitePixels(Load("filler.png")).empty());
  EXPECT_TRUE(WhitePixels(Load("end.png")).empty());
}

TEST(Images, FillerIsTheBarWithItsLastSixRowsFading) {
  const RgbaImage image = Load("filler.png");
  ASSERT_EQ(image.height, 1440);
  for (int row = 0; row < 1434; ++row) ExpectBarRow(image, row, "filler");
  ExpectRow(image, 1439, kFillerLast, "filler's last row");
  for (int row = 1434; row < 1440; ++row) {
    for (int column = 0; column < kWidth; ++column) {
      const int fade = BarAlpha(column) - image.Alpha(row, column);
      EXPECT_TRUE(fade >= 0 && fade <= 2) << "row " << row << ", column " << column;
      if (row > 1434) {
        EXPECT_LE(image.Alpha(row, column), image.Alpha(row - 1, column));
      }
    }
  }
}

TEST(Images, EndPieceFadesFromRowSixteen) {
  const RgbaImage image = Load("end.png");
  ASSERT_EQ(image.height, 30);
  for (int row = 0; row < 16; ++row) ExpectBarRow(image, row, "end piece");
  ExpectRow(image, 29, kSoftEdge, "end piece's last row");
  for (int row = 16; row < 30; ++row) {
    for (int column = 0; column < kWidth; ++column) {
      EXPECT_LE(image.Alpha(row, column), image.Alpha(row - 1, column))
          << "row " << row << ", column " << column;
    }
  }
  // The fade starts at row 16, not later.
  EXPECT_LT(image.Alpha(16, 0), kEdge[0]);
}

TEST(Images, TabsHaveTheBarWithASofterTop) {
  for (const Tab &tab : kTabs) {
    const RgbaImage image = Load(tab.file);
    ASSERT_EQ(image.height, 120);
    ExpectRow(image, 0, kSoftEdge, tab.file);
    for (int row = 0; row < 120; ++row) {
      for (int column = 0; column < kWidth; ++column) {
        if (IsWhite(image, row, column)) continue;
        // The top rows fade "a little": between the first row and the bar.
        EXPECT_GE(image.Alpha(row, column), kSoftEdge[std::min(column, 9)]);
        EXPECT_LE(image.Alpha(row, column), BarAlpha(column));
        if (row >= 3) {
          EXPECT_EQ(image.Alpha(row, column), BarAlpha(column))
              << tab.file << ", row " << row << ", column " << column;
        }
      }
    }
  }
}

TEST(Images, TabsCarryTheBrandAndTheirTriangle) {
  for (const Tab &tab : kTabs) {
    const Pixels white = WhitePixels(Load(tab.file));
    Pixels brand;
    Pixels triangle;
    for (const auto &p : white) (InBrand(p) ? brand : triangle).insert(p);
    EXPECT_EQ(triangle, tab.triangle) << tab.file;

    // The brand fills its box from edge to edge.
    ASSERT_FALSE(brand.empty()) << tab.file;
    int top = 1000, bottom = -1, left = 1000, right = -1;
    for (const auto &p : brand) {
      top = std::min(top, p.first);
      bottom = std::max(bottom, p.first);
      left = std::min(left, p.second);
      right = std::max(right, p.second);
    }
    EXPECT_EQ(top, 21) << tab.file;
    EXPECT_EQ(bottom, 111) << tab.file;
    EXPECT_EQ(left, 7) << tab.file;
    EXPECT_EQ(right, 19) << tab.file;
  }

  // The two tabs differ in the triangle alone.
  const RgbaImage panel = Load("form1_tab.png");
  const RgbaImage strip = Load("compactmode_tab.png");
  for (int row = 0; row < 120; ++row) {
    for (int column = 0; column < kWidth; ++column) {
      if (row >= 7 && row <= 13 && column >= 13 && column <= 17) continue;
      EXPECT_EQ(0, std::memcmp(panel.At(row, column), strip.At(row, column), 4))
          << "row " << row << ", column " << column;
    }
  }
}

// Drawn over the forms' see-through colour, no pixel may come out as that
// colour, or it would vanish with the background.
TEST(Images, NoPixelBlendsBackToTheSeeThroughColour) {
  for (const char *file : {"form1_tab.png", "compactmode_tab.png", "filler.png", "end.png"}) {
    const RgbaImage image = Load(file);
    for (forms::Rgb key : kKeys) {
      for (int row = 0; row < image.height; ++row) {
        for (int column = 0; column < image.width; ++column) {
          const std::uint8_t *p = image.At(row, column);
          ASSERT_NE(forms::BlendOver(p[0], p[1], p[2], p[3], key), key)
              << file << ", row " << row << ", column " << column << ", key " << std::hex << key;
        }
      }
    }
  }
}

TEST(ColorKeyBlend, BlendsAndNeverGivesTheKeyBack) {
  // Black at three quarters over 0x6A: 106 * 64 / 255, rounded.
  EXPECT_EQ(forms::BlendOverKey(0, 0, 0, 191, 0x6A6A6A), 0x1B1B1Bu);
  EXPECT_EQ(forms::BlendOverKey(255, 255, 255, 255, 0x6A6A6A), 0xFFFFFFu);
  // Fully see-through stays see-through.
  EXPECT_EQ(forms::BlendOverKey(0, 0, 0, 0, 0x6A6A6A), 0x6A6A6Au);
  // A pixel that would come out as the key is moved off it.
  EXPECT_EQ(forms::BlendOver(0, 0, 0, 255, 0x000000), 0x000000u);
  EXPECT_NE(forms::BlendOverKey(0, 0, 0, 255, 0x000000), 0x000000u);
  EXPECT_NE(forms::BlendOverKey(0x6A, 0x6A, 0x6A, 128, 0x6A6A6A), 0x6A6A6Au);
}

// The program's icon: a window with a blue title bar and a white client area,
// 32 x 32 and 16 x 16, 16 colours.
TEST(Images, IconHasBothSizesInSixteenColours) {
  std::ifstream file(kDir + "/corvella.ico", std::ios::binary);
  const std::vector<unsigned char> ico((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
  ASSERT_GE(ico.size(), 6u + 2 * 16);
  auto u16 = [&](size_t at) { return ico[at] | ico[at + 1] << 8; };
  auto u32 = [&](size_t at) { return static_cast<size_t>(u16(at) | u16(at + 2) << 16); };
  EXPECT_EQ(u16(0), 0);
  EXPECT_EQ(u16(2), 1);  // icon
  ASSERT_EQ(u16(4), 2);
  const int sizes[] = {32, 16};
  for (int i = 0; i < 2; ++i) {
    const size_t entry = 6 + 16 * i;
    const int size = sizes[i];
    EXPECT_EQ(ico[entry], size);
    EXPECT_EQ(ico[entry + 1], size);
    EXPECT_EQ(ico[entry + 2], 16);      // colours
    EXPECT_EQ(u16(entry + 6), 4);       // bits a pixel
    const size_t image = u32(entry + 12);
    ASSERT_LE(image + 40 + 64, ico.size());
    EXPECT_EQ(u16(image + 14), 4);
    // Colour of pixel (x, y), rows stored bottom-up, 4 bits each.
    const size_t stride = ((size * 4 + 31) / 32) * 4;
    auto colour = [&](int x, int y) {
      const size_t at = image + 40 + 64 + (size - 1 - y) * stride + x / 2;
      const int index = x % 2 == 0 ? ico[at] >> 4 : ico[at] & 15;
      const size_t rgb = image + 40 + 4 * index;
      return (ico[rgb + 2] << 16) | (ico[rgb + 1] << 8) | ico[rgb];  // 0xRRGGBB
    };
    const int titleY = size == 32 ? 5 : 2;
    const int clientY = size == 32 ? 20 : 10;
    EXPECT_EQ(colour(size / 4, titleY) & 0xFFFF00, 0) << size << ": title bar is blue";
    EXPECT_NE(colour(size / 4, titleY) & 0xFF, 0) << size << ": title bar is blue";
    EXPECT_EQ(colour(size / 2, clientY), 0xFFFFFF) << size << ": client area is white";
  }
}

}  // namespace
