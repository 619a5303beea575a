// A top-level form: a borderless pop-up tool window, layered from its
// creation so that a colour key can make its background see-through. It owns
// no controls; it places and stacks those added to it.
//
// Every operation on a form whose window is gone (closed by the program or
// by the user) does nothing.
#pragma once

#include <windows.h>

#include <vector>

#include "AnchorLayout.h"
#include "Events.h"
#include "WindowClass.h"

namespace forms {

class Control;

class Form : private MessageTarget {
 public:
  Form();
  Form(const Form &) = delete;
  Form &operator=(const Form &) = delete;
  virtual ~Form();

  // Null once the form has closed.
  HWND Handle() const { return window; }

  void Text(const wchar_t *title);
  // Sizes and places below change the window only when they differ from its
  // own: the main loop gives them again in every pass.
  void ClientSize(int width, int height);
  forms::Size ClientSize() const;
  // Moves the form without activating it or changing its place in the
  // stacking order.
  void Location(int x, int y);
  void BackColor(COLORREF color);
  COLORREF BackColor() const { return backColor; }
  // Pixels of exactly this colour are see-through.
  void TransparencyKey(COLORREF color);

  // Adds a control behind those added before it.
  void AddControl(Control &control);

  // Shows the form without waiting for it.
  void Show();
  // Closes the form: FormClosed is raised and the window destroyed.
  void Close();

  // Raised once, when the form's window goes.
  EventHandler<Form> FormClosed;

 private:
  friend class Control;
  void Remove(Control &control);

  LRESULT WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void LayoutControls();

  HWND window = nullptr;
  COLORREF backColor;
  std::vector<Control *> controls;
};

}  // namespace forms
