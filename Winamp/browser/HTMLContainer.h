// OLE container for the system's web-browser control. The control asks its
// site for each of the six interfaces in turn and holds them all, so they are
// one object with one identity and one reference count.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <exdisp.h>
#include <mshtmdid.h>
#include <mshtmhst.h>

#include <memory>

#include "ComPtr.h"

class HTMLContainer : public IOleClientSite,
                      public IOleInPlaceSite,
                      public IOleInPlaceFrame,
                      public IOleControlSite,
                      public IDocHostUIHandler,
                      public IDispatch {
 public:
  // What the browser fetches of a page besides its text, and that it always
  // asks the server afresh: the site's pages change with every track.
  static constexpr DWORD kDownloadFlags = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_PRAGMA_NO_CACHE;

  HTMLContainer();
  explicit HTMLContainer(HWND hostWindow);
  HTMLContainer(const HTMLContainer &) = delete;
  HTMLContainer &operator=(const HTMLContainer &) = delete;

  // IUnknown, one implementation for all six interfaces. Release never
  // deletes here: ending the object's life belongs to the derived class.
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

  virtual ~HTMLContainer();

  // Event hooks, called from Invoke on the browser's events; empty here.
  virtual void OnBeforeNavigate2(IDispatch *window, BSTR address, LONG flags, BSTR targetFrame,
                                 VARIANT *postData, BSTR headers, VARIANT_BOOL *cancel);
  virtual void PreBeforeNavigate2();
  virtual void OnNavigateError(IDispatch *window, BSTR address, BSTR frame, LONG status,
                               VARIANT_BOOL *cancel);
  // url: the address that failed, null when the event gave none.
  virtual void PreNavigateError(const wchar_t *url);
  virtual void OnNavigateComplete2(IDispatch *window, BSTR address);
  virtual void PreNavigateComplete2();
  virtual void OnDocumentComplete(IDispatch *window, BSTR address);
  virtual void OnDownloadBegin();
  virtual void OnDownloadComplete();
  virtual void OnFileDownload(VARIANT_BOOL activeDocument, VARIANT_BOOL *cancel);
  virtual void OnNewWindow2(IDispatch **window, VARIANT_BOOL *cancel);
  virtual void OnNewWindow3(IDispatch **window, VARIANT_BOOL *cancel, DWORD flags, BSTR context,
                            BSTR address);
  virtual void OnProgressChange(LONG progress, LONG maximum);
  virtual void OnStatusTextChange(BSTR text);

  virtual BOOL SetHostCss(const wchar_t *text);
  virtual HWND GetBrowserWindow();

  // IOleWindow (shared by IOleInPlaceSite and IOleInPlaceFrame)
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

  // IOleInPlaceUIWindow / IOleInPlaceFrame
  STDMETHODIMP GetBorder(LPRECT border) override;
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS widths) override;
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) override;
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject *object, LPCOLESTR name) override;
  STDMETHODIMP InsertMenus(HMENU menu, LPOLEMENUGROUPWIDTHS widths) override;
  STDMETHODIMP SetMenu(HMENU menu, HOLEMENU oleMenu, HWND activeObject) override;
  STDMETHODIMP RemoveMenus(HMENU menu) override;
  STDMETHODIMP SetStatusText(LPCOLESTR text) override;
  // Shared by IOleInPlaceFrame and IDocHostUIHandler.
  STDMETHODIMP EnableModeless(BOOL enable) override;
  STDMETHODIMP TranslateAccelerator(LPMSG message, WORD id) override;

  // IOleControlSite
  STDMETHODIMP OnControlInfoChanged() override;
  STDMETHODIMP LockInPlaceActive(BOOL lock) override;
  STDMETHODIMP GetExtendedControl(IDispatch **out) override;
  STDMETHODIMP TransformCoords(POINTL *himetric, POINTF *container, DWORD flags) override;
  STDMETHODIMP TranslateAccelerator(MSG *message, DWORD modifiers) override;
  STDMETHODIMP OnFocus(BOOL gotFocus) override;
  STDMETHODIMP ShowPropertyFrame() override;

  // IDocHostUIHandler
  STDMETHODIMP ShowContextMenu(DWORD id, POINT *point, IUnknown *target, IDispatch *object) override;
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO *info) override;
  STDMETHODIMP ShowUI(DWORD id, IOleInPlaceActiveObject *active, IOleCommandTarget *target,
                      IOleInPlaceFrame *frame, IOleInPlaceUIWindow *document) override;
  STDMETHODIMP HideUI() override;
  STDMETHODIMP UpdateUI() override;
  STDMETHODIMP OnDocWindowActivate(BOOL activate) override;
  STDMETHODIMP OnFrameWindowActivate(BOOL activate) override;
  STDMETHODIMP ResizeBorder(LPCRECT border, IOleInPlaceUIWindow *window, BOOL frameWindow) override;
  STDMETHODIMP TranslateAccelerator(LPMSG message, const GUID *group, DWORD command) override;
  STDMETHODIMP GetOptionKeyPath(LPOLESTR *key, DWORD reserved) override;
  STDMETHODIMP GetDropTarget(IDropTarget *target, IDropTarget **replacement) override;
  STDMETHODIMP GetExternal(IDispatch **out) override;
  STDMETHODIMP TranslateUrl(DWORD translate, LPWSTR address, LPWSTR *translated) override;
  STDMETHODIMP FilterDataObject(IDataObject *object, IDataObject **replacement) override;

  // IDispatch: the browser's event sink and the site's ambient properties.
  STDMETHODIMP GetTypeInfoCount(UINT *count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR *names, UINT count, LCID locale,
                             DISPID *ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS *params,
                      VARIANT *result, EXCEPINFO *exception, UINT *argumentError) override;

  void SetHostWindow(HWND window);
  HWND GetHostWindow() const;
  void SetLocation(int x, int y, int width, int height);
  void SetVisible(bool show);
  void SetFocus(bool focus);
  bool TranslateKey(MSG *message);
  void DestroyControl();
  void CloseBrowser();
  // Borrowed; null when the control gave only IWebBrowser, or nothing.
  IWebBrowser2 *GetWebBrowser2() const;
  DWORD SetDownloadControl(DWORD flags);
  DWORD SetHostFlags(DWORD flags);
  void FitToWindowRect(HWND window);
  // Each holds a reference for the caller, or is null.
  IUnknown *GetUnknown();
  IDispatch *GetDispatch();

 protected:
  void CreateControl(CLSID clsid);
  IConnectionPoint *GetConnectionPoint(REFIID iid);
  // Ends the event connection, so that the control lets go of the sink.
  void Unadvise();

  volatile LONG refCount;
  ComPtr<IUnknown> control;
  RECT objectRect;
  bool comInitialized;
  HWND hostWindow;
  // IWebBrowser2, or the older IWebBrowser when browserIsV2 is false.
  ComPtr<IWebBrowser> browser;
  bool browserIsV2;
  DWORD eventCookie;
  std::unique_ptr<wchar_t[]> hostCss;
  DWORD downloadFlags;
  DWORD hostUiFlags;

 private:
  void Construct();
  // The one teardown of the control: ends the event connection and closes
  // it without saving; unsite also takes its site away and deactivates it.
  // Then the container's reference goes.
  void ReleaseControl(bool unsite);
};
