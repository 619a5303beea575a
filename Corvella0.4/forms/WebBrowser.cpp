/*
 * Hosts the system browser object in place inside a child window of its own. CreateHandle makes
 * that window, then the site and the object. Sizes reach the object's rectangles through
 * SetBoundsCore, and WM_DESTROY or the destructor closes everything again. Navigation waits for
 * the parent's first show and after that follows every new address. While the object exists it
 * sits in the application's message filters, so keystrokes for its windows reach it first.
 */
#include "WebBrowser.h"

#include <algorithm>

namespace forms {

namespace {

const wchar_t kClassName[] = L"Corvella04.WebBrowser";

// The system's web-browser control.
const CLSID kWebBrowserClsid = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

}  // namespace

WebBrowser::~WebBrowser() {
  // Destroying the window closes the browser through WM_DESTROY. CloseBrowser acts only on what it
  // still holds, so this second call cleans up just a site whose browser could not be made.
  DestroyHandle();
  CloseBrowser();
}

void WebBrowser::MinimumSize(int width, int height) {
  minimumSize = {width, height};
  const forms::Bounds now = GetBounds();
  // Reapplies the current bounds through SetBoundsCore, which raises them: a minimum of 300x200 on
  // 250x400 bounds gives 300x400.
  if (now.width < width || now.height < height) SetBoundsCore(now);
}

void WebBrowser::SetBoundsCore(const forms::Bounds &requested) {
  forms::Bounds bounds = requested;
  bounds.width = std::max(bounds.width, minimumSize.width);
  bounds.height = std::max(bounds.height, minimumSize.height);
  Control::SetBoundsCore(bounds);
  RECT area = {0, 0, bounds.width, bounds.height};
  // An unchanged size makes no call. objectArea is updated only after SetObjectRects succeeds, so
  // a failed call is tried again on the next resize.
  if (EqualRect(&area, &objectArea)) return;
  ComPtr<IOleInPlaceObject> inPlace;
  if (object.As(IID_IOleInPlaceObject, inPlace) && SUCCEEDED(inPlace->SetObjectRects(&area, &area))) {
    objectArea = area;
  }
}

HWND WebBrowser::CreateHandle(HWND parent, const forms::Bounds &bounds) {
  HWND host = CreateTargetWindow(kClassName, GetSysColorBrush(COLOR_WINDOW), 0,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                 bounds.x, bounds.y, bounds.width, bounds.height, parent, *this);
  if (host) CreateBrowser(host);
  return host;
}

void WebBrowser::CreateBrowser(HWND host) {
  site.Reset(BrowserSite::Create(host));
  if (FAILED(CoCreateInstance(kWebBrowserClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              object.ReceiveVoid()))) {
    object.Reset();
    return;
  }
  // The client site is set before in-place activation, which places the object over the host's
  // whole client area.
  object->SetClientSite(site.Get());
  RECT area;
  GetClientRect(host, &area);
  object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site.Get(), 0, host, &area);
  objectArea = area;
  object.As(IID_IWebBrowser2, browser);
  // The filter is added only once the object exists, and CloseBrowser removes it under the same
  // condition.
  Application::AddMessageFilter(*this);
}

void WebBrowser::CloseBrowser() {
  if (object) {
    // The filter is removed first so no keystroke reaches an object that is closing. Clearing the
    // client site afterwards lets go of the object's hold on the site.
    Application::RemoveMessageFilter(*this);
    browser.Reset();
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
    object.Reset();
  }
  // Made before the control, and kept when the control could not be made.
  if (site) {
    site->HostGone();
    site.Reset();
  }
}

void WebBrowser::Url(const Uri &address) {
  url = address;
  hasUrl = true;
  if (shown) Navigate();
}

void WebBrowser::OnParentShown() {
  if (shown) return;
  shown = true;
  if (hasUrl) Navigate();
}

void WebBrowser::Navigate() {
  if (!browser) return;
  BStr address(url.AbsoluteUri().c_str());
  VARIANT empty;
  VariantInit(&empty);
  // VariantInit makes VT_EMPTY, which stands for each optional argument left out. Without a
  // browser the address is kept but never visited.
  browser->Navigate(address.Get(), &empty, &empty, &empty, &empty);
}

void WebBrowser::OnHandleDestroyed() { CloseBrowser(); }

bool WebBrowser::PreFilterMessage(MSG &message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
  HWND host = Handle();
  // Only keyboard messages for the host or a window below it are offered. The result is true only
  // when the browser answers S_OK.
  if (!host || (message.hwnd != host && !IsChild(host, message.hwnd))) return false;
  ComPtr<IOleInPlaceActiveObject> active;
  return object.As(IID_IOleInPlaceActiveObject, active) &&
         active->TranslateAccelerator(&message) == S_OK;
}

LRESULT WebBrowser::WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      // The browser is closed here, while the host window it lives in still exists.
      OnHandleDestroyed();
      break;
    case WM_NCDESTROY:
      HandleGone();
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace forms
