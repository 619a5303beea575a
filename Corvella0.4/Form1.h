// The browser panel: the page in a browser, with a column of images along
// its right edge (the tab, a filler, an end piece). A click on the tab or the
// filler waits to be read by the loop, which then collapses the panel.
#pragma once

#include <cstdint>

#include "forms/Form.h"
#include "forms/PictureBox.h"
#include "forms/Uri.h"
#include "forms/WebBrowser.h"

namespace Corvella04 {

class Form1 : public forms::Form {
 public:
  Form1();

  bool isClosed();
  // Read-and-clear: true once for any number of clicks since the last read.
  bool isButtonClicked();
  void setUrl(const forms::Uri &url);
  void setLocation(int x, int y);
  // The client area becomes width x heigth, the browser browserwidth x heigth.
  void resize(int width, int heigth);

 private:
  void pictureBox1_Click(forms::PictureBox &sender, const forms::EventArgs &e);
  void Form1_FormClosed_1(forms::Form &sender, const forms::EventArgs &e);

  bool closed;
  bool buttonClicked;
  forms::PictureBox pictureBox2;
  forms::PictureBox pictureBox3;
  static std::uint32_t browserwidth;
  forms::WebBrowser webBrowser1;
  forms::PictureBox pictureBox1;
};

}  // namespace Corvella04
