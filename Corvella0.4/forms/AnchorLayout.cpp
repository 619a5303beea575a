#include "AnchorLayout.h"

namespace forms {

namespace {

// One axis: position and length of the control, and the anchors at the
// near (top, left) and far (bottom, right) edges.
void LayoutAxis(int &position, int &length, bool nearEdge, bool farEdge, int growth) {
  if (nearEdge && farEdge) {
    length += growth;
    if (length < 0) length = 0;
  } else if (farEdge) {
    position += growth;
  } else if (!nearEdge) {
    position += growth / 2;
  }
}

}  // namespace

Bounds LayoutAnchored(const Bounds &design, AnchorStyles anchor, const Size &designClient,
                      const Size &client) {
  Bounds result = design;
  LayoutAxis(result.x, result.width, anchor & AnchorLeft, anchor & AnchorRight,
             client.width - designClient.width);
  LayoutAxis(result.y, result.height, anchor & AnchorTop, anchor & AnchorBottom,
             client.height - designClient.height);
  return result;
}

}  // namespace forms
