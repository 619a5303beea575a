// The collapsed strip: the column of images alone. A click on any of them
// waits to be read by the loop, which then expands the panel again.
#pragma once

#include "forms/Form.h"
#include "forms/PictureBox.h"

namespace Corvella04 {

class CompactMode : public forms::Form {
 public:
  CompactMode();

  // Read-and-clear: true once for any number of clicks since the last read.
  bool isButtonClicked();
  void setLocation(int x, int y);
  void resize(int width, int heigth);

 private:
  void pictureBox1_Click(forms::PictureBox &sender, const forms::EventArgs &e);

  forms::PictureBox pictureBox1;
  forms::PictureBox pictureBox2;
  forms::PictureBox pictureBox3;
  bool buttonClicked;
};

}  // namespace Corvella04
