// A control that hosts the system's web-browser control in place, in a child
// window of its own. The browser goes to its address when its form is first
// shown, and to every address given after that at once. Keyboard messages for
// the browser's windows are offered to it before they are dispatched.
#pragma once

#include <exdisp.h>
#include <ole2.h>

#include "Application.h"
#include "BrowserSite.h"
#include "Control.h"
#include "Scoped.h"
#include "Uri.h"
#include "WindowClass.h"

namespace forms {

class WebBrowser : public Control, private MessageFilter, private MessageTarget {
 public:
  WebBrowser() = default;
  ~WebBrowser() override;

  // The control is never made smaller than this.
  void MinimumSize(int width, int height);
  void Url(const Uri &address);

 protected:
  HWND CreateHandle(HWND parent, const forms::Bounds &bounds) override;
  void SetBoundsCore(const forms::Bounds &bounds) override;
  void OnParentShown() override;
  void OnHandleDestroyed() override;

 private:
  bool PreFilterMessage(MSG &message) override;
  LRESULT WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  void CreateBrowser(HWND host);
  void CloseBrowser();
  void Navigate();

  forms::Size minimumSize{0, 0};
  // The area last given to the browser, in the host window's client area.
  RECT objectArea = {0, 0, 0, 0};
  Uri url;
  bool hasUrl = false;
  bool shown = false;
  ComPtr<BrowserSite> site;
  ComPtr<IOleObject> object;
  ComPtr<IWebBrowser2> browser;
};

}  // namespace forms
