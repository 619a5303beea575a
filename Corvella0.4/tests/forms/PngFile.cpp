/*
 * Decodes a PNG file with libpng's simplified png_image API. The header read gives the size and
 * the color type and depth the file declares. The format is then switched to 8-bit RGBA and the
 * pixels are decoded into the image's vector. Any failure returns false with a message.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>

bool ReadPng(const std::string &path, RgbaImage &image, std::string &error) {
  std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  png_image decoded = {};
  decoded.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&decoded, file.get())) {
    error = decoded.message;
    return false;
  }
  image.width = static_cast<int>(decoded.width);
  image.height = static_cast<int>(decoded.height);
  // What the file declares, before libpng converts it.
  image.colorType = (decoded.format & PNG_FORMAT_FLAG_COLOR ? PNG_COLOR_MASK_COLOR : 0) |
                    (decoded.format & PNG_FORMAT_FLAG_ALPHA ? PNG_COLOR_MASK_ALPHA : 0);
  image.bitDepth = decoded.format & PNG_FORMAT_FLAG_LINEAR ? 16 : 8;
  decoded.format = PNG_FORMAT_RGBA;
  // Sized after the format switch, so 4 bytes a pixel; the zero stride passed below means packed
  // rows.
  image.rgba.resize(PNG_IMAGE_SIZE(decoded));
  if (!png_image_finish_read(&decoded, nullptr, image.rgba.data(), 0, nullptr)) {
    error = decoded.message;
    png_image_free(&decoded);
    return false;
  }
  return true;
}
