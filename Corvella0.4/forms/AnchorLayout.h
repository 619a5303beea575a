// Where an anchored child control goes when its form's client area changes
// size. Pure arithmetic, so the layout of both forms can be checked natively.
#pragma once

namespace forms {

// The edges of the parent's client area to which a control keeps its
// distance; Top | Left is the default.
enum AnchorStyles : unsigned {
  AnchorNone = 0,
  AnchorTop = 1,
  AnchorBottom = 2,
  AnchorLeft = 4,
  AnchorRight = 8,
};

inline AnchorStyles operator|(AnchorStyles a, AnchorStyles b) {
  return static_cast<AnchorStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

struct Size {
  int width;
  int height;
};

struct Bounds {
  int x;
  int y;
  int width;
  int height;
};

inline bool operator==(const Bounds &a, const Bounds &b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The control's bounds in a client area of `client`, from its bounds at the
// design client size. Anchored to both opposite edges it stretches; to the far
// edge only, it moves with it; to neither, it keeps its place relative to the
// middle. A stretch below nothing gives a size of 0, and the design values
// stay the reference, so growing back restores the design layout.
Bounds LayoutAnchored(const Bounds &design, AnchorStyles anchor, const Size &designClient,
                      const Size &client);

}  // namespace forms
