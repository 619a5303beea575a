// The container as the view needs it. Its last Release ends the browser
// thread that owns it: the thread lives exactly as long as a request queued
// to it, or the browser itself, may still call the control.
#pragma once

#include "ComPtr.h"
#include "HTMLContainer.h"

// The browser window's control id, given at the first page; the view's
// border painting finds the window by it.
constexpr int kBrowserWindowId = 0x1000;

class HTMLControl : public HTMLContainer {
 public:
  HTMLControl();
  ~HTMLControl() override;

  // Deletes the object and posts WM_QUIT to the calling thread when the
  // count reaches 0, so the last reference must go on the browser thread.
  STDMETHODIMP_(ULONG) Release() override;

  void SetHostWindow(HWND window);
  // address: 8-bit text in the ANSI code page; never read from or written to
  // the cache.
  void Navigate(const char *address);
  int GetReadyState();
  bool IsBusy();

  void PreNavigateError(const wchar_t *url) override;
  void OnBeforeNavigate2(IDispatch *window, BSTR address, LONG flags, BSTR targetFrame, VARIANT *postData,
                         BSTR headers, VARIANT_BOOL *cancel) override;
  void PreNavigateComplete2() override;

  using HTMLContainer::TranslateAccelerator;
  STDMETHODIMP TranslateAccelerator(LPMSG message, const GUID *group, DWORD command) override;
  // The external object goes only to pages on the lyrics site's host; any
  // other page (one a user followed from there) gets none.
  STDMETHODIMP GetExternal(IDispatch **out) override;

  // The object that pages on siteHost get as their external object: the
  // player's scripting object, marshalled to this control's thread. Holds a
  // reference until it is replaced or the control is gone. siteHost is
  // borrowed and must outlive the control.
  void SetExternal(IDispatch *object, const char *siteHost);
  // The host's colour lookup for the error page (red in the low byte); the
  // system's colours without one.
  using ColourLookup = COLORREF(__cdecl *)(int index);
  void SetColourLookup(ColourLookup lookup);
  // Called with the browser's window once it exists, at the first activation.
  using BrowserWindowHook = void (*)(HWND browserWindow);
  void SetBrowserWindowHook(BrowserWindowHook hook);

  virtual DWORD GetDownloadFlags();

  // Writes a small "Navigation Failed" page holding the message into the
  // browser's current document; nothing happens without a document.
  void ShowErrorPage(const wchar_t *message);

 private:
  bool PageIsOnSite();
  unsigned PageColour(int index) const;

  ComPtr<IDispatch> external;
  const char *externalHost = nullptr;
  ColourLookup colourLookup = nullptr;
  BrowserWindowHook browserWindowHook = nullptr;
  // Until the first Navigate the browser reports "uninitialised", which must
  // not count as busy or the start page would never be asked for.
  bool navigated = false;
  // The address whose failure led to the blank page, until another page
  // starts loading.
  BStr blankAfter;
  // Until the first completed navigation of this control: that one
  // activates the browser and lays it out.
  bool firstShow = true;
};

// Lays the control out in its host window's client area, inside the margins
// that the view's border painting needs.
void FitToParent(HTMLControl *control);

// The browser thread's teardown of its control: stops the browser, closes the
// control and gives back the thread's own reference. Returns the count left:
// 0 when that was the last reference and the control is gone.
ULONG CloseControl(HTMLControl *control);
