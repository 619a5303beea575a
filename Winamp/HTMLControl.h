// The plugin's browser object: the container specialised for the view. Its
// last Release ends the browser thread that owns it.
#pragma once

#include "HTMLContainer.h"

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

  void PreNavigateError() override;
  void PreNavigateComplete2() override;

  using HTMLContainer::TranslateAccelerator;
  STDMETHODIMP TranslateAccelerator(LPMSG message, const GUID *group, DWORD command) override;
  STDMETHODIMP GetExternal(IDispatch **out) override;

  virtual DWORD GetDownloadFlags();

  // Writes a small "Navigation Failed" page holding the message into the
  // browser's current document; nothing happens without a document.
  void ShowErrorPage(const wchar_t *message);

 private:
  // Until the first Navigate the browser reports "uninitialised", which must
  // not count as busy or the start page would never be asked for.
  bool navigated = false;
  // The last address handed to the browser was the blank page; a failure of
  // that one must not ask for it again.
  bool lastWasBlank = false;
};

// Lays the control out in its host window's client area, inside the margins
// that the view's border painting needs.
void FitToParent(HTMLControl *control);
