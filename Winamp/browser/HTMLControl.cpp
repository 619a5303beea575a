#include "HTMLControl.h"

#include <mshtml.h>

#include <cstdio>
#include <cstring>

#include "address/SiteAddress.h"
#include "base/Guarded.h"

namespace {

const LONG kNoCacheFlags = navNoReadFromCache | navNoWriteToCache;
const char kBlankPage[] = "about:blank";
const wchar_t kBlankPageWide[] = L"about:blank";

}  // namespace

HTMLControl::HTMLControl() = default;

HTMLControl::~HTMLControl() = default;

STDMETHODIMP_(ULONG) HTMLControl::Release() {
  const LONG count = InterlockedDecrement(&refCount);
  if (count != 0) return count;
  delete this;
  PostQuitMessage(0);
  return 0;
}

void HTMLControl::SetHostWindow(HWND window) { HTMLContainer::SetHostWindow(window); }

void HTMLControl::Navigate(const char *address) {
  if (!browser || !address) return;
  // Measured first: on a double-byte code page two bytes make one UTF-16
  // unit, and the string's length must cover exactly what was converted.
  const int units = MultiByteToWideChar(CP_ACP, 0, address, -1, nullptr, 0);
  if (units <= 0) return;
  BStr wide;
  wide.Reset(SysAllocStringLen(nullptr, units - 1));
  if (!wide.Get()) return;
  if (MultiByteToWideChar(CP_ACP, 0, address, -1, wide.Get(), units) != units) return;

  navigated = true;
  Variant flags(kNoCacheFlags);
  browser->Navigate(wide.Get(), flags.Get(), nullptr, nullptr, nullptr);
}

int HTMLControl::GetReadyState() {
  // The older IWebBrowser has no ready state.
  IWebBrowser2 *browser2 = GetWebBrowser2();
  if (!browser2) return 0;
  READYSTATE state = READYSTATE_UNINITIALIZED;
  if (FAILED(browser2->get_ReadyState(&state))) return 0;
  return static_cast<int>(state);
}

bool HTMLControl::IsBusy() {
  if (!browser) return true;
  if (!navigated) return false;
  const int state = GetReadyState();
  return state < READYSTATE_LOADED || state > READYSTATE_COMPLETE;
}

void HTMLControl::PreNavigateError(const wchar_t *url) {
  // The blank page's own failure would ask for it again and again, each
  // failure starting the next; a failure that is reported twice (with two
  // status codes) has already been answered. Any other failure, a frame's or
  // a followed link's among them, ends on the blank page.
  if (url && (lstrcmpiW(url, kBlankPageWide) == 0 || (blankAfter.Get() && lstrcmpW(url, blankAfter.Get()) == 0)))
    return;
  blankAfter.Reset(url ? SysAllocString(url) : nullptr);
  Navigate(kBlankPage);
}

void HTMLControl::OnBeforeNavigate2(IDispatch *, BSTR address, LONG, BSTR, VARIANT *, BSTR, VARIANT_BOOL *) {
  // Another page is on its way; should it fail, that is a new failure.
  if (!address || lstrcmpiW(address, kBlankPageWide) != 0) blankAfter.Reset();
}

void HTMLControl::PreNavigateComplete2() {
  // Each control's own: another view's thread starting, or given up, must
  // not make this one activate again.
  if (!firstShow) return;
  firstShow = false;
  if (hostWindow) SendMessageA(hostWindow, WM_SETREDRAW, FALSE, 0);
  SetVisible(true);
  FitToParent(this);
  // The browser's window exists only now that it is active in place.
  if (HWND window = GetBrowserWindow()) {
    SetWindowLongA(window, GWL_ID, kBrowserWindowId);
    SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    if (browserWindowHook) browserWindowHook(window);
  }
  if (hostWindow) {
    SendMessageA(hostWindow, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hostWindow, nullptr, TRUE);
  }
}

STDMETHODIMP HTMLControl::TranslateAccelerator(LPMSG message, const GUID *group, DWORD command) {
  return Guarded(HRESULT(E_UNEXPECTED), [&]() -> HRESULT {
    // Shortcuts with Alt or Ctrl belong to the media library around the view.
    const bool modifier = (GetAsyncKeyState(VK_MENU) & 0x8000) || (GetAsyncKeyState(VK_CONTROL) & 0x8000);
    if (modifier && message) {
      HWND library = GetParent(hostWindow);
      if (library) {
        PostMessageW(library, message->message, message->wParam, message->lParam);
        return S_OK;
      }
    }
    return HTMLContainer::TranslateAccelerator(message, group, command);
  });
}

STDMETHODIMP HTMLControl::GetExternal(IDispatch **out) {
  return Guarded(HRESULT(E_UNEXPECTED), [&]() -> HRESULT {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (external && PageIsOnSite()) *out = ComPtr<IDispatch>::Share(external.Get()).Detach();
    return S_OK;
  });
}

void HTMLControl::SetExternal(IDispatch *object, const char *siteHost) {
  external = ComPtr<IDispatch>::Share(object);
  externalHost = siteHost;
}

void HTMLControl::SetColourLookup(ColourLookup lookup) { colourLookup = lookup; }

void HTMLControl::SetBrowserWindowHook(BrowserWindowHook hook) { browserWindowHook = hook; }

bool HTMLControl::PageIsOnSite() {
  // The browser's own idea of the page it shows, asked afresh every time.
  if (!browser) return false;
  BStr location;
  if (FAILED(browser->get_LocationURL(location.Receive())) || !location.Get()) return false;
  return IsAddressOnHost(location.Get(), SysStringLen(location.Get()), externalHost);
}

DWORD HTMLControl::GetDownloadFlags() { return HTMLContainer::kDownloadFlags; }

// A host colour (red in the low byte) as the page's RRGGBB number.
unsigned HTMLControl::PageColour(int index) const {
  COLORREF colour = colourLookup ? colourLookup(index)
                                 : GetSysColor(index == 0 || index == 19 ? COLOR_WINDOW : COLOR_WINDOWTEXT);
  return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

void HTMLControl::ShowErrorPage(const wchar_t *message) {
  IWebBrowser2 *browser2 = GetWebBrowser2();
  if (!browser2) return;
  ComPtr<IDispatch> documentDispatch;
  if (FAILED(browser2->get_Document(documentDispatch.Receive())) || !documentDispatch) return;
  ComPtr<IHTMLDocument2> document;
  if (!documentDispatch.As(IID_IHTMLDocument2, document)) return;

  wchar_t head[1024];
  const unsigned border = PageColour(18);
  _snwprintf(head, sizeof head / sizeof head[0] - 1,
             L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"
             L"<html><head><title>Navigation Failed</title></head>"
             L"<body style=\"margin:0;border:0;padding:10px;overflow:hidden;background-color:#%06X\" scroll=\"no\">"
             L"<div align=\"center\"><div style=\"width:350px;padding:10px;text-align:left;"
             L"font-family:Verdana,Arial;font-size:70%%;background-color:#%06X;color:#%06X;"
             L"border:2px solid #%06X\"><b style=\"color:#%06X\">Sorry:</b><br>",
             PageColour(0), PageColour(19), border, border, PageColour(1));
  head[sizeof head / sizeof head[0] - 1] = L'\0';
  const wchar_t *parts[3] = {head, message ? message : L"", L"</div></div></body></html>"};

  // Destroying the array frees the three strings.
  SafeArray lines(SafeArrayCreateVector(VT_VARIANT, 0, 3));
  if (!lines.Get()) return;
  VARIANT *slots = nullptr;
  if (FAILED(SafeArrayAccessData(lines.Get(), reinterpret_cast<void **>(&slots)))) return;
  for (int i = 0; i < 3; ++i) {
    V_VT(&slots[i]) = VT_BSTR;
    V_BSTR(&slots[i]) = SysAllocString(parts[i]);
  }
  SafeArrayUnaccessData(lines.Get());
  document->write(lines.Get());
  document->close();
}

void FitToParent(HTMLControl *control) {
  if (!control) return;
  HWND host = control->GetHostWindow();
  if (!host) return;
  RECT client;
  if (!GetClientRect(host, &client)) return;
  control->SetLocation(client.left, client.top + 2, client.right - client.left - 3, client.bottom - client.top - 3);
  InvalidateRect(host, nullptr, TRUE);
}

ULONG CloseControl(HTMLControl *control) {
  if (IWebBrowser2 *browser = control->GetWebBrowser2()) browser->Stop();
  control->DestroyControl();
  control->CloseBrowser();
  return control->Release();
}
