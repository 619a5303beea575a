// The hand-over's user-interface side: the waiting text becomes the panel's
// address.
#include "LoopSteps.h"
#include "UrlCheck.h"

void getInformation(Corvella04::Form1 &f) {
  std::wstring text;
  // The lock is released before navigating: the server never waits on the
  // browser.
  if (!takeWaitingText(text)) return;
  forms::Uri target;
  if (chooseTarget(text, target)) f.setUrl(target);
}
