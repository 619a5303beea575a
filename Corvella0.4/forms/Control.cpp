#include "Control.h"

#include "Form.h"

namespace forms {

Control::~Control() {
  if (parent) parent->Remove(*this);
  DestroyHandle();
}

void Control::DestroyHandle() {
  if (window) DestroyWindow(window);
}

void Control::Location(int x, int y) {
  forms::Bounds next = bounds;
  next.x = x;
  next.y = y;
  SetBoundsByProgram(next);
}

void Control::SetSize(int width, int height) {
  forms::Bounds next = bounds;
  next.width = width;
  next.height = height;
  SetBoundsByProgram(next);
}

// Bounds that the program sets become the layout's reference, at the form's
// present client size, so a later resize of the form starts from them.
void Control::SetBoundsByProgram(const forms::Bounds &next) {
  SetBoundsCore(next);
  design = bounds;
  if (parent) designClient = parent->ClientSize();
}

void Control::SetBoundsCore(const forms::Bounds &next) {
  bounds = next;
  if (window && !(PlacedAt() == bounds)) {
    SetWindowPos(window, nullptr, bounds.x, bounds.y, bounds.width, bounds.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

forms::Bounds Control::PlacedAt() const {
  RECT r = {};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT *>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Control::Attach(Form &form, HWND parentWindow, const forms::Size &parentClient) {
  parent = &form;
  designClient = parentClient;
  window = CreateHandle(parentWindow, bounds);
  // Each control added goes behind those added before it.
  if (window) {
    SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void Control::ParentResized(const forms::Size &client) {
  SetBoundsCore(LayoutAnchored(design, anchor, designClient, client));
}

}  // namespace forms
