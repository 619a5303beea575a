// A control that shows one image over its form's background colour: the
// image is drawn over that colour once, and painted from then on as is.
#pragma once

#include "Control.h"
#include "Events.h"
#include "Image.h"
#include "Scoped.h"
#include "WindowClass.h"

namespace forms {

enum class PictureBoxSizeMode {
  Normal,       // from the top-left corner, clipped
  CenterImage,  // centred in the box, clipped
};

class PictureBox : public Control, private MessageTarget {
 public:
  PictureBox() = default;
  ~PictureBox() override { DestroyHandle(); }

  void SizeMode(PictureBoxSizeMode mode);
  void SetImage(const forms::Image &image);

  // Raised when the left mouse button is let go over the box.
  EventHandler<PictureBox> Click;

 protected:
  HWND CreateHandle(HWND parent, const forms::Bounds &bounds) override;

 private:
  LRESULT WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HWND window);
  // The image over `background`, made again only when the colour changed.
  HBITMAP Composed(COLORREF background);

  PictureBoxSizeMode sizeMode = PictureBoxSizeMode::Normal;
  forms::Image image;
  GdiObject<HBITMAP> composed;
  COLORREF composedOver = 0;
};

}  // namespace forms
