// Reads a PNG file into 8-bit RGBA rows with the system's libpng, which
// shares nothing with the program that wrote the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
  int width = 0;
  int height = 0;
  int colorType = -1;
  int bitDepth = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel

  const std::uint8_t *At(int row, int column) const {
    return &rgba[(static_cast<size_t>(row) * width + column) * 4];
  }
  std::uint8_t Alpha(int row, int column) const { return At(row, column)[3]; }
};

// False, with `error` set, when the file cannot be read or decoded.
bool ReadPng(const std::string &path, RgbaImage &image, std::string &error);
