#include "Form.h"

#include <algorithm>

#include "Control.h"
#include "Scoped.h"
#include "SystemColors.h"

namespace forms {

namespace {

const wchar_t kClassName[] = L"Corvella04.Form";

}  // namespace

Form::Form() : backColor(SystemColors::Control()) {
  // The window procedure sets `window` from the window's first message on.
  CreateTargetWindow(kClassName, nullptr, WS_EX_LAYERED | WS_EX_TOOLWINDOW,
                     WS_POPUP | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 300, 300, nullptr,
                     *this);
  if (!window) return;
  // A layered window is not drawn at all until it has attributes: opaque
  // until a colour key is given.
  SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
}

Form::~Form() {
  // The derived form's handlers must not run while it is being torn down.
  FormClosed = nullptr;
  for (Control *control : controls) control->Detach();
  if (window) DestroyWindow(window);
}

void Form::Text(const wchar_t *title) {
  if (window) SetWindowTextW(window, title);
}

void Form::ClientSize(int width, int height) {
  if (!window) return;
  const forms::Size now = ClientSize();
  if (now.width == width && now.height == height) return;
  // No border and no caption: the window is its client area.
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

forms::Size Form::ClientSize() const {
  RECT client = {};
  if (window) GetClientRect(window, &client);
  return {client.right, client.bottom};
}

void Form::Location(int x, int y) {
  if (!window) return;
  RECT now;
  if (GetWindowRect(window, &now) && now.left == x && now.top == y) return;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::BackColor(COLORREF color) {
  backColor = color;
  if (window) InvalidateRect(window, nullptr, TRUE);
}

void Form::TransparencyKey(COLORREF color) {
  if (window) SetLayeredWindowAttributes(window, color, 0, LWA_COLORKEY);
}

void Form::AddControl(Control &control) {
  if (!window) return;
  controls.push_back(&control);
  control.Attach(*this, window, ClientSize());
}

void Form::Remove(Control &control) {
  controls.erase(std::remove(controls.begin(), controls.end(), &control), controls.end());
}

void Form::Show() {
  if (!window) return;
  ShowWindow(window, SW_SHOW);
  for (Control *control : controls) control->OnParentShown();
}

void Form::Close() {
  if (window) SendMessageW(window, WM_CLOSE, 0, 0);
}

void Form::LayoutControls() {
  const forms::Size client = ClientSize();
  for (Control *control : controls) control->ParentResized(client);
}

LRESULT Form::WindowMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      window = handle;
      break;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window, &client);
      GdiObject<HBRUSH> brush(CreateSolidBrush(backColor));
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush.Get());
      return 1;
    }
    case WM_SIZE:
      LayoutControls();
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      if (FormClosed) FormClosed(*this, EventArgs{});
      return 0;
    case WM_NCDESTROY:
      window = nullptr;
      break;
  }
  return DefWindowProcW(handle, message, wParam, lParam);
}

}  // namespace forms
