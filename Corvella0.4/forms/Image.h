// An image decoded from the program's own resources with the system's image
// codecs, kept as straight-alpha pixels until a control draws it over its
// background.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace forms {

class Image {
 public:
  Image() = default;

  // The PNG (or any format the system decodes) stored as resource `name` of
  // type `type` in the program file. An image that cannot be found or decoded
  // is empty.
  static Image FromResource(const wchar_t *type, const wchar_t *name);

  int Width() const { return width; }
  int Height() const { return height; }
  bool Empty() const { return pixels.empty(); }
  // Row after row from the top, each pixel 0xAARRGGBB, not premultiplied.
  const std::vector<std::uint32_t> &Pixels() const { return pixels; }

 private:
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

}  // namespace forms
