#include "ColorKeyBlend.h"

namespace forms {

namespace {

unsigned BlendChannel(unsigned foreground, unsigned background, unsigned alpha) {
  return (foreground * alpha + background * (255 - alpha) + 127) / 255;
}

}  // namespace

Rgb BlendOver(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha,
              Rgb background) {
  return MakeRgb(BlendChannel(red, (background >> 16) & 0xFF, alpha),
                 BlendChannel(green, (background >> 8) & 0xFF, alpha),
                 BlendChannel(blue, background & 0xFF, alpha));
}

Rgb BlendOverKey(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha,
                 Rgb key) {
  Rgb result = BlendOver(red, green, blue, alpha, key);
  if (alpha != 0 && result == key) result ^= 1;
  return result;
}

}  // namespace forms
