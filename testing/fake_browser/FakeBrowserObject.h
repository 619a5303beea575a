// The fake web-browser control: one COM object with the interfaces that an
// OLE container uses to site, activate, size, navigate and close the real one.
#pragma once

#include <exdisp.h>
#include <mshtmhst.h>
#include <ocidl.h>
#include <oleidl.h>

#include <string>

#include "EventPoint.h"

namespace fake_browser {

// Expands to an overriding COM method that writes "Interface::Method" to the log and returns
// E_NOTIMPL. The parameter list holds types only, so the body cannot use the arguments. The two
// stringized names join into one literal for Log. The tests match log lines by prefix, so changing
// this text format breaks them.
#define FB_NOTIMPL(iface, name, params) \
  STDMETHODIMP name params override {    \
    Log(#iface "::" #name);             \
    return E_NOTIMPL;                   \
  }

// Appends one line to the shared log, which the tests read back through FakeBrowser_GetLog and
// FakeBrowser_WaitForLog. The tests compare lines by exact prefix or substring, so the wording of
// each logged line is part of what they check.
void Log(const std::string &line);

// IOleInPlaceObject and IOleInPlaceActiveObject both derive from IOleWindow, and every base
// derives from IUnknown. So one GetWindow override serves both in-place interfaces. A plain
// conversion of this to IUnknown, IOleWindow or IDispatch would be ambiguous and has to pass
// through one named base.
class FakeBrowser : public IOleObject,
                    public IOleInPlaceObject,
                    public IOleInPlaceActiveObject,
                    public IPersistStreamInit,
                    public IConnectionPointContainer,
                    public IWebBrowser2 {
 public:
  // Sets options_, which is const, so a later FakeBrowser_SetOptions cannot change an object that
  // already exists; the tests set options before each creation.
  FakeBrowser();

  // Window messages of the object's notification window.
  static constexpr UINT kFetchDone = WM_APP + 1;  // wParam navigation, lParam status
  // The HRESULT comes back as the handler's return value, which only a sent message has. So the
  // FireRequest can live on the sender's stack, and a sender on another thread blocks until the
  // object's thread handles it. The test expects events fired from any thread to reach the sink on
  // the object's thread.
  static constexpr UINT kFire = WM_APP + 2;       // lParam FireRequest*, returns HRESULT
  // Handled like kFire: the address stays owned by the sender and must stay valid until the send
  // returns.
  static constexpr UINT kFollowLink = WM_APP + 3;  // lParam the address, returns HRESULT
  // Ownership of the text passes with the message, so the sender must not free it and can post
  // rather than send.
  static constexpr UINT kAlert = WM_APP + 4;       // lParam the text, from new[]; freed by the object
  // Lets a caller deliver any DISPID with arguments of its own; the test expects their order and
  // types to reach the sink unchanged, for example VT_I4 then VT_BSTR as "3 8".
  static constexpr UINT kFireRaw = WM_APP + 5;     // lParam RawEvent*, returns HRESULT
  // The payload of kFire. url is borrowed from the sender, and status is what a NavigateError
  // carries; the test passes 404 and expects "status=404" in the log.
  struct FireRequest {
    DISPID event;
    const wchar_t *url;
    int status;
  };
  // The payload of kFireRaw: count VARIANTARGs starting at args, borrowed from the sender for the
  // length of the send.
  struct RawEvent {
    DISPID event;
    VARIANTARG *args;
    UINT count;
  };
  // Registers the classes of the notification window and the in-place window; the test expects the
  // in-place one to be named "FakeBrowserWindow". This has to run before any object creates its
  // windows.
  static void RegisterClasses(HINSTANCE instance);
  // The counterpart of RegisterClasses; UnregisterClass fails while any window of the class still
  // exists.
  static void UnregisterClasses(HINSTANCE instance);

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void **out) override;
  // refs_ starts at 1, so whoever constructs the object already owns the first reference.
  STDMETHODIMP_(ULONG) AddRef() override;
  // The destructor is private, so only the final Release can destroy the object. The test expects
  // that release to give back the client site, the in-place site and the sink even when Close was
  // never called.
  STDMETHODIMP_(ULONG) Release() override;

  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite *site) override;
  STDMETHODIMP GetClientSite(IOleClientSite **site) override;
  STDMETHODIMP SetHostNames(LPCOLESTR app, LPCOLESTR object) override;
  // The test expects Close to end UI activation and then in-place activation, calling the site's
  // OnUIDeactivate and then OnInPlaceDeactivate, and to destroy the in-place window.
  STDMETHODIMP Close(DWORD saveOption) override;
  FB_NOTIMPL(IOleObject, SetMoniker, (DWORD, IMoniker *))
  FB_NOTIMPL(IOleObject, GetMoniker, (DWORD, DWORD, IMoniker **))
  FB_NOTIMPL(IOleObject, InitFromData, (IDataObject *, BOOL, DWORD))
  FB_NOTIMPL(IOleObject, GetClipboardData, (DWORD, IDataObject **))
  STDMETHODIMP DoVerb(LONG verb, LPMSG msg, IOleClientSite *activeSite, LONG index, HWND parent,
                      LPCRECT rect) override;
  FB_NOTIMPL(IOleObject, EnumVerbs, (IEnumOLEVERB **))
  FB_NOTIMPL(IOleObject, Update, ())
  FB_NOTIMPL(IOleObject, IsUpToDate, ())
  FB_NOTIMPL(IOleObject, GetUserClassID, (CLSID *))
  FB_NOTIMPL(IOleObject, GetUserType, (DWORD, LPOLESTR *))
  FB_NOTIMPL(IOleObject, SetExtent, (DWORD, SIZEL *))
  FB_NOTIMPL(IOleObject, GetExtent, (DWORD, SIZEL *))
  FB_NOTIMPL(IOleObject, Advise, (IAdviseSink *, DWORD *))
  FB_NOTIMPL(IOleObject, Unadvise, (DWORD))
  FB_NOTIMPL(IOleObject, EnumAdvise, (IEnumSTATDATA **))
  FB_NOTIMPL(IOleObject, GetMiscStatus, (DWORD, DWORD *))
  FB_NOTIMPL(IOleObject, SetColorScheme, (LOGPALETTE *))

  // IOleWindow (shared by IOleInPlaceObject and IOleInPlaceActiveObject)
  STDMETHODIMP GetWindow(HWND *window) override;
  FB_NOTIMPL(IOleWindow, ContextSensitiveHelp, (BOOL))
  // IOleInPlaceObject
  STDMETHODIMP InPlaceDeactivate() override;
  STDMETHODIMP UIDeactivate() override;
  // The test expects the window to be moved to position in the parent's client coordinates;
  // 10,20,310,220 must land exactly there. Both rectangles are logged.
  STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
  FB_NOTIMPL(IOleInPlaceObject, ReactivateAndUndo, ())
  // IOleInPlaceActiveObject
  STDMETHODIMP TranslateAccelerator(LPMSG msg) override;
  FB_NOTIMPL(IOleInPlaceActiveObject, OnFrameWindowActivate, (BOOL))
  FB_NOTIMPL(IOleInPlaceActiveObject, OnDocWindowActivate, (BOOL))
  FB_NOTIMPL(IOleInPlaceActiveObject, ResizeBorder, (LPCRECT, IOleInPlaceUIWindow *, BOOL))
  FB_NOTIMPL(IOleInPlaceActiveObject, EnableModeless, (BOOL))

  // IPersistStreamInit
  STDMETHODIMP GetClassID(CLSID *clsid) override;
  STDMETHODIMP IsDirty() override;
  FB_NOTIMPL(IPersistStreamInit, Load, (LPSTREAM))
  FB_NOTIMPL(IPersistStreamInit, Save, (LPSTREAM, BOOL))
  FB_NOTIMPL(IPersistStreamInit, GetSizeMax, (ULARGE_INTEGER *))
  STDMETHODIMP InitNew() override;

  // IConnectionPointContainer
  FB_NOTIMPL(IConnectionPointContainer, EnumConnectionPoints, (IEnumConnectionPoints **))
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint **out) override;

  // IDispatch of the browser
  FB_NOTIMPL(IDispatch, GetTypeInfoCount, (UINT *))
  FB_NOTIMPL(IDispatch, GetTypeInfo, (UINT, LCID, ITypeInfo **))
  FB_NOTIMPL(IDispatch, GetIDsOfNames, (REFIID, LPOLESTR *, UINT, LCID, DISPID *))
  FB_NOTIMPL(IDispatch, Invoke, (DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *))

  // IWebBrowser
  FB_NOTIMPL(IWebBrowser2, GoBack, ())
  FB_NOTIMPL(IWebBrowser2, GoForward, ())
  FB_NOTIMPL(IWebBrowser2, GoHome, ())
  FB_NOTIMPL(IWebBrowser2, GoSearch, ())
  STDMETHODIMP Navigate(BSTR url, VARIANT *flags, VARIANT *targetFrame, VARIANT *postData,
                        VARIANT *headers) override;
  FB_NOTIMPL(IWebBrowser2, Refresh, ())
  FB_NOTIMPL(IWebBrowser2, Refresh2, (VARIANT *))
  STDMETHODIMP Stop() override;
  FB_NOTIMPL(IWebBrowser2, get_Application, (IDispatch **))
  FB_NOTIMPL(IWebBrowser2, get_Parent, (IDispatch **))
  FB_NOTIMPL(IWebBrowser2, get_Container, (IDispatch **))
  STDMETHODIMP get_Document(IDispatch **document) override;
  FB_NOTIMPL(IWebBrowser2, get_TopLevelContainer, (VARIANT_BOOL *))
  FB_NOTIMPL(IWebBrowser2, get_Type, (BSTR *))
  FB_NOTIMPL(IWebBrowser2, get_Left, (LONG *))
  FB_NOTIMPL(IWebBrowser2, put_Left, (LONG))
  FB_NOTIMPL(IWebBrowser2, get_Top, (LONG *))
  FB_NOTIMPL(IWebBrowser2, put_Top, (LONG))
  FB_NOTIMPL(IWebBrowser2, get_Width, (LONG *))
  FB_NOTIMPL(IWebBrowser2, put_Width, (LONG))
  FB_NOTIMPL(IWebBrowser2, get_Height, (LONG *))
  FB_NOTIMPL(IWebBrowser2, put_Height, (LONG))
  FB_NOTIMPL(IWebBrowser2, get_LocationName, (BSTR *))
  STDMETHODIMP get_LocationURL(BSTR *url) override;
  // The test expects VARIANT_TRUE only for ready states 1 through 3, and the forced state counts
  // the same as the object's own.
  STDMETHODIMP get_Busy(VARIANT_BOOL *busy) override;
  // IWebBrowserApp
  STDMETHODIMP Quit() override;
  FB_NOTIMPL(IWebBrowser2, ClientToWindow, (int *, int *))
  FB_NOTIMPL(IWebBrowser2, PutProperty, (BSTR, VARIANT))
  FB_NOTIMPL(IWebBrowser2, GetProperty, (BSTR, VARIANT *))
  FB_NOTIMPL(IWebBrowser2, get_Name, (BSTR *))
  FB_NOTIMPL(IWebBrowser2, get_HWND, (SHANDLE_PTR *))
  FB_NOTIMPL(IWebBrowser2, get_FullName, (BSTR *))
  FB_NOTIMPL(IWebBrowser2, get_Path, (BSTR *))
  FB_NOTIMPL(IWebBrowser2, get_Visible, (VARIANT_BOOL *))
  FB_NOTIMPL(IWebBrowser2, put_Visible, (VARIANT_BOOL))
  FB_NOTIMPL(IWebBrowser2, get_StatusBar, (VARIANT_BOOL *))
  FB_NOTIMPL(IWebBrowser2, put_StatusBar, (VARIANT_BOOL))
  FB_NOTIMPL(IWebBrowser2, get_StatusText, (BSTR *))
  FB_NOTIMPL(IWebBrowser2, put_StatusText, (BSTR))
  FB_NOTIMPL(IWebBrowser2, get_ToolBar, (int *))
  FB_NOTIMPL(IWebBrowser2, put_ToolBar, (int))
  FB_NOTIMPL(IWebBrowser2, get_MenuBar, (VARIANT_BOOL *))
  FB_NOTIMPL(IWebBrowser2, put_MenuBar, (VARIANT_BOOL))
  FB_NOTIMPL(IWebBrowser2, get_FullScreen, (VARIANT_BOOL *))
  FB_NOTIMPL(IWebBrowser2, put_FullScreen, (VARIANT_BOOL))
  // IWebBrowser2
  STDMETHODIMP Navigate2(VARIANT *url, VARIANT *flags, VARIANT *targetFrame, VARIANT *postData,
                         VARIANT *headers) override;
  FB_NOTIMPL(IWebBrowser2, QueryStatusWB, (OLECMDID, OLECMDF *))
  FB_NOTIMPL(IWebBrowser2, ExecWB, (OLECMDID, OLECMDEXECOPT, VARIANT *, VARIANT *))
  FB_NOTIMPL(IWebBrowser2, ShowBrowserBar, (VARIANT *, VARIANT *, VARIANT *))
  STDMETHODIMP get_ReadyState(READYSTATE *state) override;
  FB_NOTIMPL(IWebBrowser2, get_Offline, (VARIANT_BOOL *))
  FB_NOTIMPL(IWebBrowser2, put_Offline, (VARIANT_BOOL))
  FB_NOTIMPL(IWebBrowser2, get_Silent, (VARIANT_BOOL *))
  FB_NOTIMPL(IWebBrowser2, put_Silent, (VARIANT_BOOL))
  FB_NOTIMPL(IWebBrowser2, get_RegisterAsBrowser, (VARIANT_BOOL *))
  FB_NOTIMPL(IWebBrowser2, put_RegisterAsBrowser, (VARIANT_BOOL))
  FB_NOTIMPL(IWebBrowser2, get_RegisterAsDropTarget, (VARIANT_BOOL *))
  FB_NOTIMPL(IWebBrowser2, put_RegisterAsDropTarget, (VARIANT_BOOL))
  FB_NOTIMPL(IWebBrowser2, get_TheaterMode, (VARIANT_BOOL *))
  FB_NOTIMPL(IWebBrowser2, put_TheaterMode, (VARIANT_BOOL))
  FB_NOTIMPL(IWebBrowser2, get_AddressBar, (VARIANT_BOOL *))
  FB_NOTIMPL(IWebBrowser2, put_AddressBar, (VARIANT_BOOL))
  FB_NOTIMPL(IWebBrowser2, get_Resizable, (VARIANT_BOOL *))
  FB_NOTIMPL(IWebBrowser2, put_Resizable, (VARIANT_BOOL))

 private:
  // Private, so no caller can delete the object directly; the last Release is the only way it is
  // destroyed.
  virtual ~FakeBrowser();
  static LRESULT CALLBACK NotifyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // The interface name that navigation log lines carry. With FB_ONLY_WEBBROWSER the test expects
  // "IWebBrowser::Navigate", and otherwise "IWebBrowser2::Navigate".
  const char *BrowserName() const;
  // Shared by Navigate and Navigate2. line is the log text, address the target. The test expects
  // BeforeNavigate2 to fire first, with readyState already LOADING.
  HRESULT StartNavigation(const std::string &line, const std::wstring &address);
  void AskExternal(const std::wstring &url);
  void ShowAlert(const wchar_t *text);
  // Runs on the object's thread via kFetchDone. A completion whose navigation differs from
  // navigation_ is dropped, so a newer Navigate or a Stop hides an answer that arrives late.
  void OnFetchDone(LONG navigation, DWORD status);
  HRESULT OnFireRequest(const FireRequest &request);

  // In the order the test expects: CanInPlaceActivate, OnInPlaceActivate, GetWindow,
  // GetWindowContext, then GetHostInfo. GetWindowContext adds a frame reference that must be given
  // back.
  HRESULT ActivateInPlace(HWND parent, LPCRECT rect);
  void UIDeactivateInternal();
  void DeactivateInternal();
  void AskDownloadControl();
  // Guarded by hostInfoAsked_, so repeated activation asks the site only once.
  void AskHostInfo();

  // Returns the sink's own HRESULT, such as DISP_E_MEMBERNOTFOUND. The test expects E_FAIL when
  // there is no object or no advised sink.
  HRESULT Fire(DISPID event, VARIANTARG *args, UINT count);
  // Its result decides whether the navigation goes on. A sink that sets Cancel stops it before any
  // request is made.
  bool FireBeforeNavigate2(const std::wstring &url);
  HRESULT FireUrlEvent(DISPID event, const char *name, const std::wstring &url);
  // The status is logged in decimal for an HTTP code (status=404) and as 0x-prefixed hex for a
  // failure HRESULT.
  HRESULT FireNavigateError(const std::wstring &url, LONG status);

  // Starts at 1 for the creator's reference.
  volatile LONG refs_ = 1;
  // The FB_ option bits that decide which interfaces QueryInterface answers and how navigation
  // behaves.
  const unsigned options_;
  // The connection point for DWebBrowserEvents2; the first Advise is expected to return cookie 1.
  EventPoint events_;
  // A window on the object's thread. Messages sent to it from fetch threads or the test API run
  // the object's work and fire events on that thread.
  HWND notify_ = nullptr;
  // The in-place window, a child of the parent passed to DoVerb; it is destroyed on deactivation.
  HWND window_ = nullptr;
  // A counted reference, included in FakeBrowser_HeldSiteReferences.
  IOleClientSite *clientSite_ = nullptr;
  // Obtained during in-place activation and counted like clientSite_; it raises the held count
  // from 2 to 3 in the test.
  IOleInPlaceSite *inPlaceSite_ = nullptr;
  bool uiActive_ = false;
  bool hostInfoAsked_ = false;
  RECT objectRect_ = {};
  // Holds READYSTATE values 0 through 4 as an int.
  int readyState_ = 0;
  // Incremented for each new navigation, so an older fetch's kFetchDone no longer matches.
  LONG navigation_ = 0;  // a completion counts only for the latest one
  std::wstring url_;
  // Empty until a navigation completes; get_LocationURL then returns a zero-length string.
  std::wstring location_;  // the page last completed
};

}  // namespace fake_browser
