/*
 * Shows one image by blending its straight-alpha pixels over the form's background colour into a
 * 32-bit DIB section, which Paint then copies unchanged with BitBlt. Composed keeps that bitmap
 * together with the colour it was made for, so repaints reuse it until the colour changes or
 * SetImage drops it. Paint fills the whole client area before drawing, so the window's own erase
 * step is skipped.
 */
#include "PictureBox.h"

#include "ColorKeyBlend.h"
#include "Form.h"

namespace forms {

namespace {

const wchar_t kClassName[] = L"Corvella04.PictureBox";

// COLORREF keeps red in its lowest byte; MakeRgb rebuilds the colour in the 0x00RRGGBB order that
// a DIB pixel uses.
Rgb ToRgb(COLORREF color) { return MakeRgb(GetRValue(color), GetGValue(color), GetBValue(color)); }

}  // namespace

HWND PictureBox::CreateHandle(HWND parent, const forms::Bounds &bounds) {
  // No class brush is given because WM_PAINT covers every pixel of the box.
  return CreateTargetWindow(kClassName, nullptr, 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                            bounds.x, bounds.y, bounds.width, bounds.height, parent, *this);
}

void PictureBox::SizeMode(PictureBoxSizeMode mode) {
  sizeMode = mode;
  // FALSE asks for no erase, since WM_PAINT paints the whole client area anyway.
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

void PictureBox::SetImage(const forms::Image &next) {
  image = next;
  // Dropping the cached bitmap forces a new blend, even when the background colour has not
  // changed.
  composed.Reset();
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

HBITMAP PictureBox::Composed(COLORREF background) {
  if (image.Empty()) return nullptr;
  if (composed.Get() && composedOver == background) return composed.Get();

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.Width();
  info.bmiHeader.biHeight = -image.Height();  // top-down rows, like the image
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void *bits = nullptr;
  composed.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // On failure nothing is cached and composedOver keeps its old value, so Paint shows only the
  // background.
  if (!composed.Get() || !bits) {
    composed.Reset();
    return nullptr;
  }
  const Rgb key = ToRgb(background);
  auto *out = static_cast<std::uint32_t *>(bits);
  // Blending each pixel over the background here means the bitmap needs no per-pixel alpha when it
  // is painted.
  for (std::uint32_t pixel : image.Pixels()) {
    // A 32-bit DIB pixel is 0x00RRGGBB, as Rgb is.
    *out++ = BlendOverKey((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF, pixel >> 24, key);
  }
  composedOver = background;
  return composed.Get();
}

void PictureBox::Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  // The box's background is its form's, so that it stays see-through where
  // the image does not reach.
  const COLORREF background = Parent() ? Parent()->BackColor() : GetSysColor(COLOR_3DFACE);
  {
    GdiObject<HBRUSH> brush(CreateSolidBrush(background));
    FillRect(dc, &client, brush.Get());
  }
  if (HBITMAP bitmap = Composed(background)) {
    int x = 0, y = 0;
    if (sizeMode == PictureBoxSizeMode::CenterImage) {
      // These are integer halves of the spare room: a 60-pixel image in a 100-pixel box starts at
      // 20, and an image larger than the box gets a negative offset and is clipped on both sides.
      x = (client.right - image.Width()) / 2;
      y = (client.bottom - image.Height()) / 2;
    }
    MemoryDC source(dc, bitmap);
    BitBlt(dc, x, y, image.Width(), image.Height(), source.Get(), 0, 0, SRCCOPY);
  }
  EndPaint(window, &paint);
}

LRESULT PictureBox::WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills the whole box
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_LBUTTONUP:
      if (Click) Click(*this, EventArgs{});
      return 0;
    case WM_NCDESTROY:
      HandleGone();
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace forms
