// Where a hosted browser control lives: its client site, its in-place site,
// a minimal in-place frame and the document host's user-interface handler,
// in one object with one reference count. The browser keeps the site alive
// as long as it holds it; the site holds nothing of the browser's.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <mshtmhst.h>
#include <oleidl.h>

namespace forms {

class BrowserSite final : public IOleClientSite,
                          public IOleInPlaceSite,
                          public IOleInPlaceFrame,
                          public IDocHostUIHandler {
 public:
  // A new site in `host`, with one reference for the caller.
  static BrowserSite *Create(HWND host);
  // Sites not yet given back by their last reference.
  static int Alive() { return alive; }

  // The host window is going: the site answers without it from now on.
  void HostGone() { host = nullptr; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void **out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IOleClientSite
  STDMETHODIMP SaveObject() override;
  STDMETHODIMP GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker **moniker) override;
  STDMETHODIMP GetContainer(IOleContainer **container) override;
  STDMETHODIMP ShowObject() override;
  STDMETHODIMP OnShowWindow(BOOL show) override;
  STDMETHODIMP RequestNewObjectLayout() override;

  // IOleWindow, for the in-place site and the frame alike: the host window.
  STDMETHODIMP GetWindow(HWND *window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL enterMode) override;

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override;
  STDMETHODIMP OnInPlaceActivate() override;
  STDMETHODIMP OnUIActivate() override;
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame **frame, IOleInPlaceUIWindow **document,
                                LPRECT position, LPRECT clip,
                                LPOLEINPLACEFRAMEINFO frameInfo) override;
  STDMETHODIMP Scroll(SIZE extent) override;
  STDMETHODIMP OnUIDeactivate(BOOL undoable) override;
  STDMETHODIMP OnInPlaceDeactivate() override;
  STDMETHODIMP DiscardUndoState() override;
  STDMETHODIMP DeactivateAndUndo() override;
  STDMETHODIMP OnPosRectChange(LPCRECT position) override;

  // IOleInPlaceUIWindow, IOleInPlaceFrame: no menus, tools or status bar.
  STDMETHODIMP GetBorder(LPRECT border) override;
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS widths) override;
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) override;
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject *object, LPCOLESTR name) override;
  STDMETHODIMP InsertMenus(HMENU menu, LPOLEMENUGROUPWIDTHS widths) override;
  STDMETHODIMP SetMenu(HMENU menu, HOLEMENU oleMenu, HWND activeObject) override;
  STDMETHODIMP RemoveMenus(HMENU menu) override;
  STDMETHODIMP SetStatusText(LPCOLESTR text) override;
  // Also IDocHostUIHandler's.
  STDMETHODIMP EnableModeless(BOOL enable) override;
  STDMETHODIMP TranslateAccelerator(LPMSG message, WORD id) override;

  // IDocHostUIHandler: the host information; nothing else is handled, and
  // the browser does what it does by itself.
  STDMETHODIMP ShowContextMenu(DWORD id, POINT *at, IUnknown *commandTarget,
                               IDispatch *element) override;
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO *info) override;
  STDMETHODIMP ShowUI(DWORD id, IOleInPlaceActiveObject *object, IOleCommandTarget *commandTarget,
                      IOleInPlaceFrame *frame, IOleInPlaceUIWindow *document) override;
  STDMETHODIMP HideUI() override;
  STDMETHODIMP UpdateUI() override;
  STDMETHODIMP OnDocWindowActivate(BOOL activate) override;
  STDMETHODIMP OnFrameWindowActivate(BOOL activate) override;
  STDMETHODIMP ResizeBorder(LPCRECT border, IOleInPlaceUIWindow *window, BOOL frameWindow) override;
  STDMETHODIMP TranslateAccelerator(LPMSG message, const GUID *group, DWORD command) override;
  STDMETHODIMP GetOptionKeyPath(LPOLESTR *key, DWORD reserved) override;
  STDMETHODIMP GetDropTarget(IDropTarget *dropTarget, IDropTarget **replacement) override;
  STDMETHODIMP GetExternal(IDispatch **external) override;
  STDMETHODIMP TranslateUrl(DWORD reserved, LPWSTR url, LPWSTR *translated) override;
  STDMETHODIMP FilterDataObject(IDataObject *data, IDataObject **replacement) override;

 private:
  explicit BrowserSite(HWND host) : host(host) { ++alive; }
  ~BrowserSite() { --alive; }

  static int alive;

  ULONG references = 1;
  HWND host;
};

}  // namespace forms
