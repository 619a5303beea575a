// A child control of a form: a child window with bounds, an anchor and a
// place in the form's stacking order. When the form's client area changes
// size, the control follows its anchors from the bounds last set by the
// program and the client size at that moment.
#pragma once

#include <windows.h>

#include "AnchorLayout.h"

namespace forms {

class Form;

class Control {
 public:
  Control(const Control &) = delete;
  Control &operator=(const Control &) = delete;
  virtual ~Control();

  // Null until the control is on a form, and again once its window is gone.
  HWND Handle() const { return window; }

  void Location(int x, int y);
  void SetSize(int width, int height);
  // Where the program last put the control, in its form's client area.
  forms::Bounds GetBounds() const { return bounds; }
  void Anchor(AnchorStyles anchor) { this->anchor = anchor; }
  AnchorStyles Anchor() const { return anchor; }

 protected:
  Control() = default;

  Form *Parent() const { return parent; }

  // Makes the control's child window of `parent` at `bounds`.
  virtual HWND CreateHandle(HWND parent, const forms::Bounds &bounds) = 0;
  // Puts the window at `bounds` unless it is there already; the control may
  // adjust them first.
  virtual void SetBoundsCore(const forms::Bounds &bounds);
  // The form has been shown.
  virtual void OnParentShown() {}
  // The control's window is being destroyed; the handle is still valid.
  virtual void OnHandleDestroyed() {}

  // The control's windows call this from their WM_NCDESTROY.
  void HandleGone() { window = nullptr; }
  // Destroys the window now. Derived controls call it from their destructor,
  // while their window procedure can still reach all of them.
  void DestroyHandle();

 private:
  friend class Form;

  void SetBoundsByProgram(const forms::Bounds &next);
  // The window's own rectangle in its form's client area.
  forms::Bounds PlacedAt() const;
  void Attach(Form &form, HWND parentWindow, const forms::Size &parentClient);
  void Detach() { parent = nullptr; }
  void ParentResized(const forms::Size &client);

  Form *parent = nullptr;
  HWND window = nullptr;
  forms::Bounds bounds{0, 0, 0, 0};
  forms::Bounds design{0, 0, 0, 0};
  forms::Size designClient{0, 0};
  AnchorStyles anchor = AnchorTop | AnchorLeft;
};

}  // namespace forms
