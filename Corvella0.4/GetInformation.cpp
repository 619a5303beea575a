// The hand-over's user-interface side: the waiting text becomes the panel's
// address.
#include "LoopSteps.h"
#include "UrlCheck.h"
#include "forms/Uri.h"

void getInformation(Corvella04::Form1 &f) {
  std::wstring text;
  // The lock is released before navigating: the server never waits on the
  // browser.
  if (!takeWaitingText(text)) return;
  forms::Uri target;
  // The address parser may refuse what the http check let through: that,
  // too, is no address to show.
  if (forms::Uri::TryCreate(chooseTarget(text), target) ||
      forms::Uri::TryCreate(fallbackUrl(), target)) {
    f.setUrl(target);
  }
}
