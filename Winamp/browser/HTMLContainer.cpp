/*
 * Hosts the system web-browser control in place inside a host window, with this one object acting
 * as its client site, in-place site and frame, control site, UI handler and event sink.
 * Construction first initialises COM on the thread. It then creates the control and gives it this
 * object as its site. It keeps the browser interface the control offers, IWebBrowser2 if it can
 * and IWebBrowser otherwise, and connects this object to the control's event connection point. The
 * public operations then move, show, focus and feed keys to the control through its OLE
 * interfaces, with objectRect as the shared position. Teardown goes through ReleaseControl, which
 * ends the event connection before dropping the control, and CloseBrowser, which also quits and
 * drops the browser interface; the destructor runs it before leaving COM.
 */
#include "HTMLContainer.h"

#include <cwchar>
#include <new>

#include "base/Guarded.h"

namespace {

// The system's web-browser control and its event interface.
const CLSID kWebBrowserClsid = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
const IID kWebBrowserEvents2 = {0x34A715A0, 0x6587, 0x11D0, {0x92, 0x4A, 0x00, 0x20, 0xAF, 0xC7, 0xAC, 0x4D}};

// Handed to the control by GetHostInfo until SetHostFlags replaces them: no 3-D borders inside or
// around the page, and navigation stays within this control.
const DWORD kDefaultHostUiFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_ENABLE_INPLACE_NAVIGATION |
                                  DOCHOSTUIFLAG_NO3DOUTERBORDER;

}  // namespace

HTMLContainer::HTMLContainer() : hostWindow(nullptr) { Construct(); }

HTMLContainer::HTMLContainer(HWND window) : hostWindow(window) { Construct(); }

void HTMLContainer::Construct() {
  // Starts at one, the creator's own reference, which CloseControl later gives up through Release.
  refCount = 1;
  browserIsV2 = false;
  // Zero means no event connection; Unadvise and the early returns below rely on it.
  eventCookie = 0;
  // S_FALSE on a thread that already set up COM: nothing of ours to undo then.
  comInitialized = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) == S_OK;
  hostUiFlags = kDefaultHostUiFlags;
  downloadFlags = kDownloadFlags;
  SetRectEmpty(&objectRect);

  // Must come first: every later step reaches the control through GetUnknown, which yields null
  // when creation failed.
  CreateControl(kWebBrowserClsid);

  ComPtr<IUnknown> unknown = ComPtr<IUnknown>::Adopt(GetUnknown());
  if (!unknown) return;

  ComPtr<IWebBrowser2> browser2;
  // IWebBrowser2 is tried first; it derives from IWebBrowser, so the same browser member holds
  // either one, and browserIsV2 records which, for GetWebBrowser2 and CloseBrowser to cast back.
  if (unknown.As(IID_IWebBrowser2, browser2)) {
    browser.Attach(browser2.Detach());
    browserIsV2 = true;
  } else if (!unknown.As(IID_IWebBrowser, browser)) {
    // Neither browser interface: no event connection is made and eventCookie stays 0.
    return;
  }

  ComPtr<IConnectionPoint> point = ComPtr<IConnectionPoint>::Adopt(GetConnectionPoint(kWebBrowserEvents2));
  if (point) {
    eventCookie = 0;
    // From here until Unadvise the control holds this object as its IDispatch event sink; the
    // cookie is what Unadvise hands back.
    point->Advise(static_cast<IDispatch *>(this), &eventCookie);
  }
}

HTMLContainer::~HTMLContainer() {
  CloseBrowser();
  hostCss.reset();
  // Undone only when this object's own CoInitializeEx returned S_OK, and only after the control
  // and browser interfaces were released above.
  if (comInitialized) CoUninitialize();
}

void HTMLContainer::CreateControl(CLSID clsid) {
  // On failure the out-pointer is reset, so control is plainly null for every later check.
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, control.ReceiveVoid())))
    control.Reset();
  if (!control) return;

  ComPtr<IOleObject> object;
  if (!control.As(IID_IOleObject, object)) return;
  // The site is set before InitNew, so the control already knows its container while it
  // initialises.
  object->SetClientSite(static_cast<IOleClientSite *>(this));
  object.Reset();

  ComPtr<IPersistStreamInit> persist;
  // InitNew gives the control a fresh, empty state; a control without IPersistStreamInit is left
  // as created.
  if (control.As(IID_IPersistStreamInit, persist)) persist->InitNew();
}

// Returns the control's connection point for iid with a reference the caller must release, or null
// when there is no control, no IConnectionPointContainer or no such point.
IConnectionPoint *HTMLContainer::GetConnectionPoint(REFIID iid) {
  ComPtr<IUnknown> unknown = ComPtr<IUnknown>::Adopt(GetUnknown());
  if (!unknown) return nullptr;
  ComPtr<IConnectionPointContainer> points;
  ComPtr<IConnectionPoint> point;
  if (unknown.As(IID_IConnectionPointContainer, points)) {
    if (FAILED(points->FindConnectionPoint(iid, point.Receive()))) point.Reset();
  }
  return point.Detach();
}

void HTMLContainer::Unadvise() {
  if (!eventCookie) return;
  ComPtr<IConnectionPoint> point = ComPtr<IConnectionPoint>::Adopt(GetConnectionPoint(kWebBrowserEvents2));
  if (point) point->Unadvise(eventCookie);
  // Cleared even when the point was not found, so a second call does nothing.
  eventCookie = 0;
}

// Adds a reference to control for the caller; null when no control exists, as after
// ReleaseControl.
IUnknown *HTMLContainer::GetUnknown() { return ComPtr<IUnknown>::Share(control.Get()).Detach(); }

IDispatch *HTMLContainer::GetDispatch() {
  ComPtr<IDispatch> dispatch;
  control.As(IID_IDispatch, dispatch);
  return dispatch.Detach();
}

// --- IUnknown ------------------------------------------------------------

STDMETHODIMP HTMLContainer::QueryInterface(REFIID iid, void **out) {
  if (!out) return E_POINTER;
  // Bases that share an ancestor are reached through one fixed base: IOleWindow through
  // IOleInPlaceSite, IOleInPlaceUIWindow through IOleInPlaceFrame, and IUnknown always through
  // IOleClientSite, so every IUnknown query gets the same pointer.
  void *found = nullptr;
  if (IsEqualIID(iid, IID_IOleClientSite)) {
    found = static_cast<IOleClientSite *>(this);
  } else if (IsEqualIID(iid, IID_IOleInPlaceSite)) {
    found = static_cast<IOleInPlaceSite *>(this);
  } else if (IsEqualIID(iid, IID_IOleInPlaceFrame) || IsEqualIID(iid, IID_IOleInPlaceUIWindow)) {
    found = static_cast<IOleInPlaceFrame *>(this);
  } else if (IsEqualIID(iid, IID_IOleControlSite)) {
    found = static_cast<IOleControlSite *>(this);
  } else if (IsEqualIID(iid, IID_IOleWindow)) {
    found = static_cast<IOleInPlaceSite *>(this);
  } else if (IsEqualIID(iid, IID_IDispatch)) {
    found = static_cast<IDispatch *>(this);
  } else if (IsEqualIID(iid, IID_IUnknown)) {
    found = static_cast<IOleClientSite *>(this);
  } else if (IsEqualIID(iid, IID_IDocHostUIHandler)) {
    found = static_cast<IDocHostUIHandler *>(this);
  }
  *out = found;
  // *out has already been set to null for an unknown interface.
  if (!found) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

// The host's thread takes references too, hence the interlocked operations.
STDMETHODIMP_(ULONG) HTMLContainer::AddRef() { return InterlockedIncrement(&refCount); }

STDMETHODIMP_(ULONG) HTMLContainer::Release() { return InterlockedDecrement(&refCount); }

// --- IOleClientSite ----------------------------------------------------------

STDMETHODIMP HTMLContainer::SaveObject() { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::GetMoniker(DWORD, DWORD, IMoniker **) { return E_NOTIMPL; }
// The control is told there is no IOleContainer behind this site.
STDMETHODIMP HTMLContainer::GetContainer(IOleContainer **) { return E_NOINTERFACE; }
STDMETHODIMP HTMLContainer::ShowObject() { return S_OK; }
STDMETHODIMP HTMLContainer::OnShowWindow(BOOL) { return S_OK; }
STDMETHODIMP HTMLContainer::RequestNewObjectLayout() { return E_NOTIMPL; }

// --- IOleWindow / IOleInPlaceSite --------------------------------------------

STDMETHODIMP HTMLContainer::GetWindow(HWND *window) {
  if (!window) return E_POINTER;
  // No valid host window yet, as with the default constructor before SetHostWindow: S_FALSE and a
  // null handle.
  if (!IsWindow(hostWindow)) {
    *window = nullptr;
    return S_FALSE;
  }
  *window = hostWindow;
  return S_OK;
}

STDMETHODIMP HTMLContainer::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::CanInPlaceActivate() { return S_OK; }
STDMETHODIMP HTMLContainer::OnInPlaceActivate() { return S_OK; }
STDMETHODIMP HTMLContainer::OnUIActivate() { return S_OK; }

STDMETHODIMP HTMLContainer::GetWindowContext(IOleInPlaceFrame **frame, IOleInPlaceUIWindow **document,
                                             LPRECT position, LPRECT clip,
                                             LPOLEINPLACEFRAMEINFO frameInfo) {
  return Guarded(HRESULT(E_UNEXPECTED), [&]() -> HRESULT {
    // All five out-parameters are required; a missing one fails before any of them is written.
    if (!frame || !document || !position || !clip || !frameInfo) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame *>(this);
    *document = nullptr;

    // The whole client area, not objectRect: the control places itself later.
    RECT client;
    // Example: a host client area of 640 by 480 gives position 0,0,640,480; if hostWindow is not a
    // window the rectangle is empty.
    if (GetClientRect(hostWindow, &client)) {
      SetRect(position, 0, 0, client.right - client.left, client.bottom - client.top);
    } else {
      SetRectEmpty(position);
    }
    // Clip equals position, so no part of the control's own area is clipped.
    CopyRect(clip, position);

    // The host window also serves as the frame window, and no accelerator table is offered; the
    // frame returned above carries a reference that the caller releases.
    frameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
    frameInfo->fMDIApp = FALSE;
    frameInfo->hwndFrame = hostWindow;
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;

    (*frame)->AddRef();
    return S_OK;
  });
}

STDMETHODIMP HTMLContainer::Scroll(SIZE) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::OnUIDeactivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::OnInPlaceDeactivate() { return S_OK; }
STDMETHODIMP HTMLContainer::DiscardUndoState() { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::DeactivateAndUndo() { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::OnPosRectChange(LPCRECT) { return S_OK; }

// --- IOleInPlaceFrame ----------------------------------------------------------

STDMETHODIMP HTMLContainer::GetBorder(LPRECT) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::RequestBorderSpace(LPCBORDERWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::SetBorderSpace(LPCBORDERWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::SetActiveObject(IOleInPlaceActiveObject *, LPCOLESTR) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::SetMenu(HMENU, HOLEMENU, HWND) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::RemoveMenus(HMENU) { return E_NOTIMPL; }
// Status text is accepted and dropped here; it reaches derived classes through OnStatusTextChange
// instead.
STDMETHODIMP HTMLContainer::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP HTMLContainer::EnableModeless(BOOL) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::TranslateAccelerator(LPMSG, WORD) { return S_OK; }

// --- IOleControlSite -----------------------------------------------------------

STDMETHODIMP HTMLContainer::OnControlInfoChanged() { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::LockInPlaceActive(BOOL) { return E_NOTIMPL; }

STDMETHODIMP HTMLContainer::GetExtendedControl(IDispatch **out) {
  // A null out-pointer gives E_INVALIDARG; otherwise this object is returned with a reference
  // added for the caller.
  if (!out) return E_INVALIDARG;
  *out = static_cast<IDispatch *>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP HTMLContainer::TransformCoords(POINTL *, POINTF *, DWORD) { return E_NOTIMPL; }
// S_FALSE: the site takes no keys, so the control handles the message itself.
STDMETHODIMP HTMLContainer::TranslateAccelerator(MSG *, DWORD) { return S_FALSE; }
STDMETHODIMP HTMLContainer::OnFocus(BOOL) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::ShowPropertyFrame() { return E_NOTIMPL; }

// --- IDocHostUIHandler ---------------------------------------------------------
// E_NOTIMPL leaves the control's own behaviour in place.

STDMETHODIMP HTMLContainer::ShowContextMenu(DWORD, POINT *, IUnknown *, IDispatch *) { return E_NOTIMPL; }

// Both hostUiFlags and hostCss are read at call time, so SetHostFlags and SetHostCss affect only
// later calls of this method.
STDMETHODIMP HTMLContainer::GetHostInfo(DOCHOSTUIINFO *info) {
  return Guarded(HRESULT(E_UNEXPECTED), [&]() -> HRESULT {
    if (!info) return E_POINTER;
    info->cbSize = sizeof(DOCHOSTUIINFO);
    info->dwFlags = hostUiFlags;
    // Example: a hostCss of 6 characters gives a 7-character copy, terminator included; without
    // CSS, or when allocation fails, pchHostCss is left unset and the call still succeeds.
    const int length = hostCss ? lstrlenW(hostCss.get()) : 0;
    if (length != 0) {
      // The control frees the copy with CoTaskMemFree.
      auto *copy = static_cast<wchar_t *>(CoTaskMemAlloc((length + 1) * sizeof(wchar_t)));
      if (copy) {
        lstrcpynW(copy, hostCss.get(), length + 1);
        info->pchHostCss = copy;
      }
    }
    return S_OK;
  });
}

STDMETHODIMP HTMLContainer::ShowUI(DWORD, IOleInPlaceActiveObject *, IOleCommandTarget *, IOleInPlaceFrame *,
                                   IOleInPlaceUIWindow *) {
  return E_NOTIMPL;
}
STDMETHODIMP HTMLContainer::HideUI() { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::UpdateUI() { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::OnDocWindowActivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::OnFrameWindowActivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::ResizeBorder(LPCRECT, IOleInPlaceUIWindow *, BOOL) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::TranslateAccelerator(LPMSG, const GUID *, DWORD) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::GetOptionKeyPath(LPOLESTR *, DWORD) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::GetDropTarget(IDropTarget *, IDropTarget **) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::GetExternal(IDispatch **) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::TranslateUrl(DWORD, LPWSTR, LPWSTR *) { return E_NOTIMPL; }
STDMETHODIMP HTMLContainer::FilterDataObject(IDataObject *, IDataObject **) { return E_NOTIMPL; }

// --- Operations ----------------------------------------------------------------

void HTMLContainer::SetHostWindow(HWND window) { hostWindow = window; }

HWND HTMLContainer::GetHostWindow() const { return hostWindow; }

IWebBrowser2 *HTMLContainer::GetWebBrowser2() const {
  // Casts back only when Construct stored an IWebBrowser2 in browser.
  return browserIsV2 ? static_cast<IWebBrowser2 *>(browser.Get()) : nullptr;
}

void HTMLContainer::SetLocation(int x, int y, int width, int height) {
  // Width and height become right and bottom: x 10 and width 100 give left 10, right 110. The
  // rectangle serves as both position and clip and is kept for SetVisible and SetFocus.
  SetRect(&objectRect, x, y, x + width, y + height);
  ComPtr<IOleInPlaceObject> inPlace;
  // Without an in-place object, only objectRect changes.
  if (control.As(IID_IOleInPlaceObject, inPlace)) inPlace->SetObjectRects(&objectRect, &objectRect);
}

void HTMLContainer::SetVisible(bool show) {
  ComPtr<IOleObject> object;
  if (!control.As(IID_IOleObject, object)) return;
  IOleClientSite *site = static_cast<IOleClientSite *>(this);
  if (show) {
    // In-place activation comes before showing, so the control is active within hostWindow by the
    // time it is shown.
    object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, hostWindow, &objectRect);
    object->DoVerb(OLEIVERB_SHOW, nullptr, site, 0, hostWindow, &objectRect);
  } else {
    object->DoVerb(OLEIVERB_HIDE, nullptr, site, 0, hostWindow, nullptr);
  }
}

void HTMLContainer::SetFocus(bool focus) {
  // Only ever takes the focus; giving it away is the window manager's business.
  if (!focus) return;
  ComPtr<IOleObject> object;
  if (!control.As(IID_IOleObject, object)) return;
  object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, static_cast<IOleClientSite *>(this), 0, hostWindow,
                 &objectRect);
}

bool HTMLContainer::TranslateKey(MSG *message) {
  ComPtr<IOleInPlaceActiveObject> active;
  // True only when the active control reports it consumed the message; false also when there is no
  // control.
  return control.As(IID_IOleInPlaceActiveObject, active) && active->TranslateAccelerator(message) == S_OK;
}

void HTMLContainer::ReleaseControl(bool unsite) {
  // A repeated call returns here. Unadvise must run before control.Reset below, because it finds
  // the connection point through GetUnknown, which gives null once the control is gone.
  if (!control) return;
  // The connection would otherwise keep a reference on this object.
  Unadvise();
  ComPtr<IOleObject> object;
  if (control.As(IID_IOleObject, object)) {
    object->Close(OLECLOSE_NOSAVE);
    if (unsite) object->SetClientSite(nullptr);
  }
  object.Reset();
  ComPtr<IOleInPlaceObject> inPlace;
  // In-place deactivation happens only when unsiting, that is, from DestroyControl.
  if (unsite && control.As(IID_IOleInPlaceObject, inPlace)) {
    inPlace->UIDeactivate();
    inPlace->InPlaceDeactivate();
  }
  inPlace.Reset();
  control.Reset();
}

void HTMLContainer::DestroyControl() { ReleaseControl(true); }

void HTMLContainer::CloseBrowser() {
  ReleaseControl(false);
  // ReleaseControl(false) closes the control without taking away its site; the browser interface
  // is a separate reference, quit and dropped here.
  if (!browser) return;
  // Quit belongs to IWebBrowserApp, which the older IWebBrowser lacks.
  if (browserIsV2) static_cast<IWebBrowser2 *>(browser.Get())->Quit();
  browserIsV2 = false;
  browser.Reset();
}

BOOL HTMLContainer::SetHostCss(const wchar_t *text) {
  hostCss.reset();
  // Null or empty text only clears the CSS; a failed allocation also leaves it null, and TRUE is
  // returned in every case.
  if (text && text[0] != L'\0') {
    const size_t length = wcslen(text);
    hostCss.reset(new (std::nothrow) wchar_t[length + 1]);
    // Copies length + 1 units, so the terminator comes along.
    if (hostCss) wmemcpy(hostCss.get(), text, length + 1);
  }
  return TRUE;
}

HWND HTMLContainer::GetBrowserWindow() {
  ComPtr<IOleInPlaceObject> inPlace;
  // Null without an in-place object, or while that object has no window.
  if (!control.As(IID_IOleInPlaceObject, inPlace)) return nullptr;
  HWND window = nullptr;
  if (FAILED(inPlace->GetWindow(&window))) window = nullptr;
  return window;
}

// Returns the old flags; Invoke answers the control's DISPID_AMBIENT_DLCONTROL query with whatever
// is set at that moment.
DWORD HTMLContainer::SetDownloadControl(DWORD flags) {
  const DWORD previous = downloadFlags;
  downloadFlags = flags;
  return previous;
}

// Returns the old flags; the control sees the new ones the next time it calls GetHostInfo.
DWORD HTMLContainer::SetHostFlags(DWORD flags) {
  const DWORD previous = hostUiFlags;
  hostUiFlags = flags;
  return previous;
}

void HTMLContainer::FitToWindowRect(HWND window) {
  RECT bounds;
  // A failed lookup counts as zero size.
  if (!GetWindowRect(window, &bounds)) SetRectEmpty(&bounds);
  const int height = bounds.bottom - bounds.top;
  // Zero height hides both the host and the given window, yet the control still gets height 1.
  // Example: a window 300 wide and 0 high gives SW_HIDE and SetLocation(0, 0, 300, 1).
  const int show = height != 0 ? SW_SHOWNA : SW_HIDE;
  ShowWindow(hostWindow, show);
  ShowWindow(window, show);
  // Only the size is taken from window; the control is always placed at the host's origin.
  SetLocation(0, 0, bounds.right - bounds.left, height != 0 ? height : 1);
}
