// Drawing a straight-alpha image over a colour key, once, so that the result
// can be copied to the screen as is.
#pragma once

#include <cstdint>

namespace forms {

// Colours as 0x00RRGGBB.
using Rgb = std::uint32_t;

inline Rgb MakeRgb(unsigned red, unsigned green, unsigned blue) {
  return (red << 16) | (green << 8) | blue;
}

// The pixel (straight, not premultiplied alpha) drawn over the background
// `key`. A pixel that is not fully see-through never comes out as `key` itself,
// which would make it see-through on a colour-keyed window: it is moved by one
// step in its blue channel instead.
Rgb BlendOverKey(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha,
                 Rgb key);

// The same without that correction: the plain blend, rounded to the nearest.
Rgb BlendOver(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha,
              Rgb background);

}  // namespace forms
