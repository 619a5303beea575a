/*
 * Implements the fake browser COM object as one class that serves IOleObject, in-place activation,
 * IPersistStreamInit, a connection point container and the browser automation interfaces, logging
 * each call it receives. Each object owns a hidden message-only notify window on its creating
 * thread. Fetch completions, test-requested events, followed links, raw events and alerts all
 * arrive there as messages, and NotifyProc routes them back to the object, so sinks are called on
 * the object's own thread. Each navigation takes a new number in navigation_, and completions
 * carrying an older number are dropped; this lets Stop, or a sink that navigates again, supersede
 * pending work. References taken on the client site and the in-place site are counted in
 * heldSiteReferences as they are taken and given back.
 */
#include "FakeBrowserObject.h"

#include <exdispid.h>
#include <olectl.h>

#include <cstdio>

#include "FakeBrowserApi.h"
#include "FakeState.h"
#include "Fetch.h"

namespace fake_browser {

namespace {

// RegisterClasses registers both classes. The notify class dispatches to NotifyProc, while the
// visible class only uses DefWindowProcW on a white background.
const wchar_t kNotifyClass[] = L"FakeBrowserNotify";
const wchar_t kWindowClass[] = L"FakeBrowserWindow";
// Returned by GetClassID, so hosts see the browser's class id.
const CLSID kBrowserClsid = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
// An ambient property that AskDownloadControl reads from the site's IDispatch; its value is only
// logged.
constexpr DISPID kAmbientDownloadControl = -5512;

// Formats a rectangle as left,top,right,bottom, for example "0,0,300,200".
std::string Rect(const RECT &r) {
  char buffer[64];
  snprintf(buffer, sizeof buffer, "%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
  return buffer;
}

// Gives "null" for a missing VARIANT and "empty" for VT_EMPTY. Otherwise it gives the value
// converted to a 32-bit integer, so a BSTR "3" gives "3". If the conversion fails, it gives "vt"
// followed by the type number.
std::string FlagsText(const VARIANT *flags) {
  if (!flags) return "null";
  VARIANT value;
  VariantInit(&value);
  std::string text;
  if (V_VT(flags) == VT_EMPTY) {
    text = "empty";
  } else if (SUCCEEDED(VariantChangeType(&value, const_cast<VARIANT *>(flags), 0, VT_I4))) {
    text = std::to_string(V_I4(&value));
  } else {
    text = "vt" + std::to_string(V_VT(flags));
  }
  VariantClear(&value);
  return text;
}

std::string StatusText(LONG status) {
  // Values from 0 to 999 are printed as decimal statuses, for example 404. Any other value is
  // printed through HResult.
  if (status >= 0 && status < 1000) return std::to_string(status);
  return HResult(status);
}

// A window of the object's own thread may be destroyed directly; from any
// other thread it is asked to close itself.
void DestroyOwnWindow(HWND window) {
  if (!window) return;
  // DestroyWindow works only on the window's own thread. A posted WM_CLOSE reaches DefWindowProc
  // on that thread, which destroys the window there.
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
    DestroyWindow(window);
  else
    PostMessageW(window, WM_CLOSE, 0, 0);
}

// The VARIANT that a by-reference event argument points to.
struct ByRefText {
  // Owns the BSTR. Sinks receive a pointer to this VARIANT, so it must outlive the Fire call; each
  // firing function keeps it as a local.
  VARIANT value;
  explicit ByRefText(const std::wstring &text) {
    VariantInit(&value);
    V_VT(&value) = VT_BSTR;
    V_BSTR(&value) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }
  ~ByRefText() { VariantClear(&value); }
  // arg only borrows value, so clearing arg leaves the string alone.
  void Into(VARIANTARG &arg) {
    V_VT(&arg) = VT_VARIANT | VT_BYREF;
    V_VARIANTREF(&arg) = &value;
  }
};

}  // namespace

// Must run before any object is created. Without the notify class, the constructor's window cannot
// be created and the object gets no completion or fire messages.
void FakeBrowser::RegisterClasses(HINSTANCE instance) {
  WNDCLASSW notify = {};
  notify.lpfnWndProc = NotifyProc;
  notify.hInstance = instance;
  notify.lpszClassName = kNotifyClass;
  RegisterClassW(&notify);
  WNDCLASSW window = {};
  window.lpfnWndProc = DefWindowProcW;
  window.hInstance = instance;
  window.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  window.lpszClassName = kWindowClass;
  RegisterClassW(&window);
}

void FakeBrowser::UnregisterClasses(HINSTANCE instance) {
  UnregisterClassW(kNotifyClass, instance);
  UnregisterClassW(kWindowClass, instance);
}

// options_ is a snapshot taken at creation, so SetOptions affects only objects created later.
// events_ gets the IOleObject base as its owner, which is the same pointer that QueryInterface
// returns for IUnknown.
FakeBrowser::FakeBrowser()
    : options_(Options()),
      events_(static_cast<IOleObject *>(this), static_cast<IConnectionPointContainer *>(this)) {
  InterlockedIncrement(&liveObjects);
  // A message-only window on the creating thread. That thread must run its message loop for
  // completions and test requests to be delivered. It is recorded as the latest window so the test
  // exports reach the most recently created object.
  notify_ = CreateWindowExW(0, kNotifyClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
  if (notify_) {
    SetWindowLongPtrW(notify_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetLatestWindow(notify_);
  }
  Log("object created");
}

FakeBrowser::~FakeBrowser() {
  Log("object destroyed");
  if (notify_) {
    // The object pointer is cleared first. A message that still reaches NotifyProc then finds no
    // object, and fire requests get E_FAIL.
    SetWindowLongPtrW(notify_, GWLP_USERDATA, 0);
    ForgetLatestWindow(notify_);
    DestroyOwnWindow(notify_);
  }
  // The in-place site is given back first. Then the client site and the sinks are given back,
  // keeping heldSiteReferences in step.
  DeactivateInternal();
  if (clientSite_) {
    clientSite_->Release();
    InterlockedDecrement(&heldSiteReferences);
  }
  events_.DisconnectAll();
  InterlockedDecrement(&liveObjects);
}

STDMETHODIMP FakeBrowser::QueryInterface(REFIID riid, void **out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // With FB_ONLY_WEBBROWSER, IDispatch and IWebBrowser are still offered but IWebBrowserApp and
  // IWebBrowser2 are refused. FB_NO_WEBBROWSER refuses all four.
  const bool automation = !(options_ & FB_NO_WEBBROWSER);
  const bool browser2 = automation && !(options_ & FB_ONLY_WEBBROWSER);
  // IUnknown always maps to the IOleObject base, even with FB_NO_OLEOBJECT, so COM identity stays
  // the same on every path.
  if (IsEqualIID(riid, IID_IUnknown))
    *out = static_cast<IOleObject *>(this);
  else if (IsEqualIID(riid, IID_IOleObject) && !(options_ & FB_NO_OLEOBJECT))
    *out = static_cast<IOleObject *>(this);
  else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceObject))
    *out = static_cast<IOleInPlaceObject *>(this);
  else if (IsEqualIID(riid, IID_IOleInPlaceActiveObject))
    *out = static_cast<IOleInPlaceActiveObject *>(this);
  else if (IsEqualIID(riid, IID_IPersist) || IsEqualIID(riid, IID_IPersistStreamInit))
    *out = static_cast<IPersistStreamInit *>(this);
  else if (IsEqualIID(riid, IID_IConnectionPointContainer) && !(options_ & FB_NO_CONNECTION_POINT))
    *out = static_cast<IConnectionPointContainer *>(this);
  else if ((IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IWebBrowser)) && automation)
    *out = static_cast<IWebBrowser2 *>(this);
  else if ((IsEqualIID(riid, IID_IWebBrowserApp) || IsEqualIID(riid, IID_IWebBrowser2)) && browser2)
    *out = static_cast<IWebBrowser2 *>(this);
  if (!*out) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) FakeBrowser::AddRef() { return InterlockedIncrement(&refs_); }

STDMETHODIMP_(ULONG) FakeBrowser::Release() {
  LONG n = InterlockedDecrement(&refs_);
  // The object is deleted on whichever thread releases it last. The destructor handles a notify
  // window that belongs to another thread.
  if (n == 0) delete this;
  return n;
}

// ---- siting and activation

STDMETHODIMP FakeBrowser::SetClientSite(IOleClientSite *site) {
  Log(site ? "IOleObject::SetClientSite site" : "IOleObject::SetClientSite null");
  // The new site is referenced before the old one is released, so setting the same site again
  // never drops its count to zero in between.
  if (site) {
    site->AddRef();
    InterlockedIncrement(&heldSiteReferences);
  }
  if (clientSite_) {
    clientSite_->Release();
    InterlockedDecrement(&heldSiteReferences);
  }
  clientSite_ = site;
  // The download-control property is read on every siting. A null site only clears the current
  // one.
  if (site) AskDownloadControl();
  return S_OK;
}

STDMETHODIMP FakeBrowser::GetClientSite(IOleClientSite **site) {
  Log("IOleObject::GetClientSite");
  if (!site) return E_POINTER;
  *site = clientSite_;
  if (clientSite_) clientSite_->AddRef();
  return S_OK;
}

STDMETHODIMP FakeBrowser::SetHostNames(LPCOLESTR app, LPCOLESTR object) {
  Log("IOleObject::SetHostNames " + Utf8(app));
  return S_OK;
}

STDMETHODIMP FakeBrowser::Close(DWORD saveOption) {
  LogF("IOleObject::Close %lu", saveOption);
  // Deactivation comes first because it still calls the in-place site. The client site is then
  // released and nulled, so later calls see no site.
  DeactivateInternal();
  if (clientSite_) {
    clientSite_->Release();
    clientSite_ = nullptr;
    InterlockedDecrement(&heldSiteReferences);
  }
  return S_OK;
}

STDMETHODIMP FakeBrowser::DoVerb(LONG verb, LPMSG msg, IOleClientSite *activeSite, LONG index,
                                 HWND parent, LPCRECT rect) {
  LogF("IOleObject::DoVerb %ld rect=%s", verb, rect ? Rect(*rect).c_str() : "null");
  HRESULT hr;
  // INPLACEACTIVATE leaves the window hidden, because it is created without WS_VISIBLE. PRIMARY
  // and SHOW show it without activating it. UIACTIVATE shows it, focuses it and tells the site.
  // HIDE only hides it. Unknown verbs get OLEOBJ_S_INVALIDVERB, which is a success code.
  switch (verb) {
    case OLEIVERB_INPLACEACTIVATE:
      return ActivateInPlace(parent, rect);
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
      hr = ActivateInPlace(parent, rect);
      if (window_) ShowWindow(window_, SW_SHOWNA);
      return hr;
    case OLEIVERB_UIACTIVATE:
      hr = ActivateInPlace(parent, rect);
      if (FAILED(hr)) return hr;
      if (window_) ShowWindow(window_, SW_SHOW);
      // inPlaceSite_ is set here, because ActivateInPlace returns S_OK only with a site.
      // OnUIActivate is sent once until UIDeactivateInternal clears the flag.
      if (!uiActive_) {
        uiActive_ = true;
        LogF("site OnUIActivate %s", HResult(inPlaceSite_->OnUIActivate()).c_str());
        if (window_) ::SetFocus(window_);
      }
      return S_OK;
    case OLEIVERB_HIDE:
      if (window_) ShowWindow(window_, SW_HIDE);
      return S_OK;
    default:
      return OLEOBJ_S_INVALIDVERB;
  }
}

HRESULT FakeBrowser::ActivateInPlace(HWND parent, LPCRECT rect) {
  // When already active, only the rectangle is updated; a null rect changes nothing.
  if (inPlaceSite_) {
    if (rect) {
      objectRect_ = *rect;
      if (window_)
        MoveWindow(window_, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    }
    return S_OK;
  }
  if (!clientSite_) {
    Log("activation without a client site");
    return E_UNEXPECTED;
  }
  IOleInPlaceSite *site = nullptr;
  HRESULT hr = clientSite_->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void **>(&site));
  if (FAILED(hr) || !site) {
    LogF("site IOleInPlaceSite none %s", HResult(hr).c_str());
    return E_NOINTERFACE;
  }
  hr = site->CanInPlaceActivate();
  LogF("site CanInPlaceActivate %s", HResult(hr).c_str());
  // Only S_OK allows activation. S_FALSE counts as a refusal, and the site reference is given
  // back.
  if (hr != S_OK) {
    site->Release();
    return E_FAIL;
  }
  inPlaceSite_ = site;
  // The reference from QueryInterface is kept as inPlaceSite_ and is counted until
  // DeactivateInternal releases it.
  InterlockedIncrement(&heldSiteReferences);
  LogF("site OnInPlaceActivate %s", HResult(site->OnInPlaceActivate()).c_str());

  HWND siteWindow = nullptr;
  hr = site->GetWindow(&siteWindow);
  LogF("site GetWindow %s%s", HResult(hr).c_str(),
       hr == S_OK && siteWindow == parent ? " (the verb's parent)" : "");
  // Falls back to the verb's parent when the site gives no window.
  if (hr != S_OK) siteWindow = parent;

  IOleInPlaceFrame *frame = nullptr;
  IOleInPlaceUIWindow *document = nullptr;
  RECT position = {}, clip = {};
  OLEINPLACEFRAMEINFO info = {};
  info.cb = sizeof info;
  hr = site->GetWindowContext(&frame, &document, &position, &clip, &info);
  LogF("site GetWindowContext %s position=%s clip=%s", HResult(hr).c_str(), Rect(position).c_str(),
       Rect(clip).c_str());
  // The frame and document are only logged, so they are released at once.
  if (frame) frame->Release();
  if (document) document->Release();

  // The verb's rectangle takes precedence. DoVerb with 0,0,300,200 gives a 300x200 window at the
  // origin, whatever GetWindowContext reported.
  objectRect_ = rect ? *rect : position;
  if (siteWindow) {
    window_ = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                              objectRect_.left, objectRect_.top, objectRect_.right - objectRect_.left,
                              objectRect_.bottom - objectRect_.top, siteWindow, nullptr, module, nullptr);
  }
  // Activation still succeeds without a window; GetWindow then reports E_FAIL.
  if (!window_) Log("no window: the site gave no parent");
  // Host info is asked once per object, on its first activation.
  if (!hostInfoAsked_) AskHostInfo();
  return S_OK;
}

void FakeBrowser::UIDeactivateInternal() {
  if (!uiActive_) return;
  uiActive_ = false;
  if (inPlaceSite_) LogF("site OnUIDeactivate %s", HResult(inPlaceSite_->OnUIDeactivate(FALSE)).c_str());
}

// Order: UI-deactivate, destroy the window, and clear inPlaceSite_ before calling the site. A call
// back into the object from OnInPlaceDeactivate then finds it already inactive.
void FakeBrowser::DeactivateInternal() {
  if (!inPlaceSite_) return;
  UIDeactivateInternal();
  DestroyOwnWindow(window_);
  window_ = nullptr;
  IOleInPlaceSite *site = inPlaceSite_;
  inPlaceSite_ = nullptr;
  LogF("site OnInPlaceDeactivate %s", HResult(site->OnInPlaceDeactivate()).c_str());
  site->Release();
  InterlockedDecrement(&heldSiteReferences);
}

void FakeBrowser::AskDownloadControl() {
  IDispatch *ambient = nullptr;
  if (FAILED(clientSite_->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(&ambient))) || !ambient) {
    Log("site DLControl no IDispatch");
    return;
  }
  DISPPARAMS none = {};
  VARIANT result;
  VariantInit(&result);
  HRESULT hr = ambient->Invoke(kAmbientDownloadControl, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                               &none, &result, nullptr, nullptr);
  // A VT_I4 answer is logged in hex. Any other answer logs the HRESULT and the variant type.
  if (hr == S_OK && V_VT(&result) == VT_I4)
    LogF("site DLControl 0x%lX", static_cast<unsigned long>(V_I4(&result)));
  else
    LogF("site DLControl %s vt=%u", HResult(hr).c_str(), V_VT(&result));
  VariantClear(&result);
  ambient->Release();
}

void FakeBrowser::AskHostInfo() {
  hostInfoAsked_ = true;
  IDocHostUIHandler *handler = nullptr;
  HRESULT hr = clientSite_->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void **>(&handler));
  if (FAILED(hr) || !handler) {
    LogF("site IDocHostUIHandler none %s", HResult(hr).c_str());
    return;
  }
  DOCHOSTUIINFO info = {};
  info.cbSize = sizeof info;
  hr = handler->GetHostInfo(&info);
  if (hr == S_OK) {
    std::string line = "site GetHostInfo flags=0x";
    char hex[16];
    snprintf(hex, sizeof hex, "%lX", info.dwFlags);
    line += hex;
    if (info.pchHostCss) line += " css=" + Utf8(info.pchHostCss);
    Log(line);
  } else {
    LogF("site GetHostInfo failed %s", HResult(hr).c_str());
  }
  // The host allocates these strings. They are freed whatever GetHostInfo returned, because info
  // starts zeroed and CoTaskMemFree ignores null.
  CoTaskMemFree(info.pchHostCss);
  CoTaskMemFree(info.pchHostNS);
  handler->Release();
}

STDMETHODIMP FakeBrowser::GetWindow(HWND *window) {
  Log("IOleInPlaceObject::GetWindow");
  if (!window) return E_POINTER;
  *window = window_;
  return window_ ? S_OK : E_FAIL;
}

STDMETHODIMP FakeBrowser::InPlaceDeactivate() {
  Log("IOleInPlaceObject::InPlaceDeactivate");
  DeactivateInternal();
  return S_OK;
}

STDMETHODIMP FakeBrowser::UIDeactivate() {
  Log("IOleInPlaceObject::UIDeactivate");
  UIDeactivateInternal();
  return S_OK;
}

STDMETHODIMP FakeBrowser::SetObjectRects(LPCRECT position, LPCRECT clip) {
  if (!position || !clip) {
    Log("IOleInPlaceObject::SetObjectRects null");
    return E_INVALIDARG;
  }
  Log("IOleInPlaceObject::SetObjectRects " + Rect(*position) + " " + Rect(*clip));
  objectRect_ = *position;
  if (window_)
    MoveWindow(window_, position->left, position->top, position->right - position->left,
               position->bottom - position->top, TRUE);
  return S_OK;
}

STDMETHODIMP FakeBrowser::TranslateAccelerator(LPMSG msg) {
  if (msg)
    LogF("IOleInPlaceActiveObject::TranslateAccelerator 0x%X 0x%X", msg->message,
         static_cast<unsigned>(msg->wParam));
  else
    Log("IOleInPlaceActiveObject::TranslateAccelerator null");
  // S_FALSE tells the container the message was not used. FB_ACCEPT_KEYS makes every message count
  // as handled.
  return (options_ & FB_ACCEPT_KEYS) ? S_OK : S_FALSE;
}

STDMETHODIMP FakeBrowser::GetClassID(CLSID *clsid) {
  Log("IPersistStreamInit::GetClassID");
  if (!clsid) return E_POINTER;
  *clsid = kBrowserClsid;
  return S_OK;
}

STDMETHODIMP FakeBrowser::IsDirty() {
  Log("IPersistStreamInit::IsDirty");
  return S_FALSE;
}

STDMETHODIMP FakeBrowser::InitNew() {
  Log("IPersistStreamInit::InitNew");
  return S_OK;
}

STDMETHODIMP FakeBrowser::FindConnectionPoint(REFIID riid, IConnectionPoint **out) {
  bool events = IsEqualIID(riid, DIID_DWebBrowserEvents2);
  Log(std::string("IConnectionPointContainer::FindConnectionPoint ") +
      (events ? "DWebBrowserEvents2" : "other"));
  if (!out) return E_POINTER;
  // Only DWebBrowserEvents2 has a connection point; any other interface gets
  // CONNECT_E_NOCONNECTION with null.
  if (!events) {
    *out = nullptr;
    return CONNECT_E_NOCONNECTION;
  }
  *out = &events_;
  events_.AddRef();
  return S_OK;
}

// ---- navigation

const char *FakeBrowser::BrowserName() const {
  // The log prefix follows the offered interface, so with FB_ONLY_WEBBROWSER a call is logged as
  // IWebBrowser::Navigate.
  return (options_ & FB_ONLY_WEBBROWSER) ? "IWebBrowser" : "IWebBrowser2";
}

STDMETHODIMP FakeBrowser::Navigate(BSTR url, VARIANT *flags, VARIANT *targetFrame, VARIANT *postData,
                                   VARIANT *headers) {
  // The time is taken before logging or any hold, so NavigateTimes shows when the container made
  // the call.
  RecordNavigateTime();
  // A null BSTR counts as an empty address. SysStringLen keeps any embedded NULs.
  std::wstring address(url ? url : L"", url ? SysStringLen(url) : 0);
  return StartNavigation(std::string(BrowserName()) + "::Navigate " +
                             Utf8(address.c_str(), static_cast<int>(address.size())) + " flags=" + FlagsText(flags),
                         address);
}

STDMETHODIMP FakeBrowser::Navigate2(VARIANT *url, VARIANT *flags, VARIANT *targetFrame, VARIANT *postData,
                                    VARIANT *headers) {
  VARIANT text;
  VariantInit(&text);
  // Any VARIANT that converts to a string is accepted. A failed conversion is logged and returns
  // E_INVALIDARG, with no navigation and no recorded time.
  if (!url || FAILED(VariantChangeType(&text, url, 0, VT_BSTR))) {
    Log("IWebBrowser2::Navigate2 no address");
    return E_INVALIDARG;
  }
  RecordNavigateTime();
  std::wstring address(V_BSTR(&text), SysStringLen(V_BSTR(&text)));
  HRESULT hr = StartNavigation(std::string(BrowserName()) + "::Navigate2 " +
                                   Utf8(address.c_str(), static_cast<int>(address.size())) + " flags=" +
                                   FlagsText(flags),
                               address);
  VariantClear(&text);
  return hr;
}

HRESULT FakeBrowser::StartNavigation(const std::string &line, const std::wstring &address) {
  Log(line);
  // The flag is read atomically. The wait is capped at 60000 ms, so an unreleased hold ends after
  // a minute.
  if (InterlockedCompareExchange(&navigationHeld, 0, 0)) {
    Log("navigation held");
    WaitForSingleObject(navigationReleased, 60000);
    Log("navigation released");
  }
  const LONG navigation = ++navigation_;  // supersedes any pending completion
  url_ = address;
  readyState_ = READYSTATE_LOADING;
  // With FB_NO_FETCH the state stays READYSTATE_LOADING and no events fire.
  if (options_ & FB_NO_FETCH) return S_OK;

  AddRef();  // a sink may drop its last reference from inside an event
  bool cancelled = FireBeforeNavigate2(address);
  // A sink may navigate or stop inside BeforeNavigate2. If it does, navigation_ has moved on, and
  // this navigation neither completes nor changes the state.
  if (navigation == navigation_) {
    if (cancelled) {
      Log("navigation cancelled");
      readyState_ = READYSTATE_COMPLETE;
    } else if (_wcsicmp(address.c_str(), L"about:blank") == 0) {
      // about:blank completes with status 200 through the same message as a fetch, so its events
      // also come later, from the message loop.
      PostMessageW(notify_, kFetchDone, navigation, 200);
    } else {
      StartFetch(notify_, kFetchDone, navigation, address);
    }
  }
  Release();
  return S_OK;
}

void FakeBrowser::OnFetchDone(LONG navigation, DWORD status) {
  if (navigation != navigation_) return;  // superseded or stopped
  std::wstring url = url_;
  // Statuses from 200 to 399 succeed: 302 completes the page, while 404 fires NavigateError.
  if (status >= 200 && status < 400) {
    readyState_ = READYSTATE_COMPLETE;
    // location_ changes only on success, so after a failure get_LocationURL still reports the last
    // completed page.
    location_ = url;
    FireUrlEvent(DISPID_NAVIGATECOMPLETE2, "NavigateComplete2", url);
    // A sink that navigated again from inside the event replaced this page.
    if (navigation != navigation_) return;
    FireUrlEvent(DISPID_DOCUMENTCOMPLETE, "DocumentComplete", url);
    // Rechecked because a DocumentComplete sink may have navigated again.
    if ((options_ & FB_PAGE_USES_EXTERNAL) && navigation == navigation_) AskExternal(url);
  } else {
    FireNavigateError(url, static_cast<LONG>(status));
    // Unless the error sink navigated again, the failed load ends as complete.
    if (navigation == navigation_) readyState_ = READYSTATE_COMPLETE;
  }
}

STDMETHODIMP FakeBrowser::Stop() {
  LogF("%s::Stop", BrowserName());
  // Only the number changes; readyState_ is not touched here.
  ++navigation_;  // the pending completion is not delivered
  return S_OK;
}

STDMETHODIMP FakeBrowser::Quit() {
  Log("IWebBrowser2::Quit");
  return S_OK;
}

STDMETHODIMP FakeBrowser::get_ReadyState(READYSTATE *state) {
  int forced = ForcedReadyState();
  // A forced value (0 or more) replaces each object's own state.
  int value = forced >= 0 ? forced : readyState_;
  LogF("IWebBrowser2::get_ReadyState %d", value);
  if (!state) return E_POINTER;
  *state = static_cast<READYSTATE>(value);
  return S_OK;
}

STDMETHODIMP FakeBrowser::get_Busy(VARIANT_BOOL *busy) {
  int forced = ForcedReadyState();
  int value = forced >= 0 ? forced : readyState_;
  // Busy is true only for a state strictly between uninitialized and complete: a forced 3 is busy,
  // while 4 or 0 is not.
  bool loading = value > READYSTATE_UNINITIALIZED && value < READYSTATE_COMPLETE;
  LogF("%s::get_Busy %d", BrowserName(), loading ? 1 : 0);
  if (!busy) return E_POINTER;
  *busy = loading ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP FakeBrowser::get_LocationURL(BSTR *url) {
  LogF("%s::get_LocationURL %s", BrowserName(), Utf8(location_.c_str(), static_cast<int>(location_.size())).c_str());
  if (!url) return E_POINTER;
  *url = SysAllocStringLen(location_.data(), static_cast<UINT>(location_.size()));
  return *url ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP FakeBrowser::get_Document(IDispatch **document) {
  LogF("%s::get_Document", BrowserName());
  if (!document) return E_POINTER;
  *document = nullptr;  // no document is ever loaded
  // S_FALSE together with null reports that there is no document, rather than an error.
  return S_FALSE;
}

// ---- events

HRESULT FakeBrowser::Fire(DISPID event, VARIANTARG *args, UINT count) {
  // The arguments are in Automation order, and none are named.
  DISPPARAMS params = {args, nullptr, count, 0};
  HRESULT hr = E_FAIL;
  // Sinks hands back a list of its own with a reference per sink, so a sink that unadvises inside
  // Invoke does not disturb this loop. The result is that of the last sink, or E_FAIL when none is
  // connected.
  for (IDispatch *sink : events_.Sinks()) {
    hr = sink->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr,
                      nullptr);
    sink->Release();
  }
  return hr;
}

bool FakeBrowser::FireBeforeNavigate2(const std::wstring &url) {
  Log("event BeforeNavigate2 " + Utf8(url.c_str(), static_cast<int>(url.size())));
  // Each argument lives on this frame until Fire returns. URL, target frame and headers are BSTRs
  // passed by reference. Flags is a by-reference VT_I4 0, PostData points to an empty VARIANT, and
  // Cancel points to a VARIANT_BOOL.
  ByRefText address(url), target(L""), headers(L"");
  VARIANT flags, postDataEmpty, postData;
  VariantInit(&flags);
  V_VT(&flags) = VT_I4;
  V_I4(&flags) = 0;
  VariantInit(&postDataEmpty);
  VariantInit(&postData);
  V_VT(&postData) = VT_VARIANT | VT_BYREF;
  V_VARIANTREF(&postData) = &postDataEmpty;
  VARIANT_BOOL cancel = VARIANT_FALSE;

  VARIANTARG args[7];
  for (auto &a : args) VariantInit(&a);
  V_VT(&args[6]) = VT_DISPATCH;
  // The object is passed without an AddRef, as an in-argument, so a sink that keeps it must add
  // its own reference.
  V_DISPATCH(&args[6]) = static_cast<IWebBrowser2 *>(this);
  address.Into(args[5]);
  V_VT(&args[4]) = VT_VARIANT | VT_BYREF;
  V_VARIANTREF(&args[4]) = &flags;
  target.Into(args[3]);
  V_VT(&args[2]) = VT_VARIANT | VT_BYREF;
  V_VARIANTREF(&args[2]) = &postData;
  headers.Into(args[1]);
  V_VT(&args[0]) = VT_BOOL | VT_BYREF;
  V_BOOLREF(&args[0]) = &cancel;
  Fire(DISPID_BEFORENAVIGATE2, args, 7);
  // Any nonzero value that a sink stores through the Cancel pointer cancels the navigation.
  return cancel != VARIANT_FALSE;
}

HRESULT FakeBrowser::FireUrlEvent(DISPID event, const char *name, const std::wstring &url) {
  Log(std::string("event ") + name + " " + Utf8(url.c_str(), static_cast<int>(url.size())));
  ByRefText address(url);
  // The object goes at index 1 and the URL by reference at index 0, the argument shape that both
  // NavigateComplete2 and DocumentComplete use.
  VARIANTARG args[2];
  VariantInit(&args[1]);
  V_VT(&args[1]) = VT_DISPATCH;
  V_DISPATCH(&args[1]) = static_cast<IWebBrowser2 *>(this);
  VariantInit(&args[0]);
  address.Into(args[0]);
  return Fire(event, args, 2);
}

HRESULT FakeBrowser::FireNavigateError(const std::wstring &url, LONG status) {
  Log("event NavigateError " + Utf8(url.c_str(), static_cast<int>(url.size())) + " status=" +
      StatusText(status));
  ByRefText address(url), frame(L"");
  VARIANT code;
  VariantInit(&code);
  V_VT(&code) = VT_I4;
  V_I4(&code) = status;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  // The object goes at index 4, then the URL, the frame, the status code by reference, and Cancel
  // at index 0.
  VARIANTARG args[5];
  for (auto &a : args) VariantInit(&a);
  V_VT(&args[4]) = VT_DISPATCH;
  V_DISPATCH(&args[4]) = static_cast<IWebBrowser2 *>(this);
  address.Into(args[3]);
  frame.Into(args[2]);
  V_VT(&args[1]) = VT_VARIANT | VT_BYREF;
  V_VARIANTREF(&args[1]) = &code;
  V_VT(&args[0]) = VT_BOOL | VT_BYREF;
  V_BOOLREF(&args[0]) = &cancel;
  HRESULT hr = Fire(DISPID_NAVIGATEERROR, args, 5);
  // Cancel is only logged; nothing later in the navigation depends on it.
  if (cancel != VARIANT_FALSE) Log("event NavigateError cancelled by the sink");
  return hr;
}

// What a page's script does with window.external: ask the site for the
// object, then call it (its default member), from the object's thread.
void FakeBrowser::AskExternal(const std::wstring &url) {
  const std::string page = Utf8(url.c_str(), static_cast<int>(url.size()));
  IDocHostUIHandler *handler = nullptr;
  if (!clientSite_ || FAILED(clientSite_->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void **>(&handler))) ||
      !handler) {
    Log("page GetExternal " + page + " no IDocHostUIHandler");
    return;
  }
  IDispatch *external = nullptr;
  HRESULT hr = handler->GetExternal(&external);
  handler->Release();
  Log("page GetExternal " + page + " " + HResult(hr) + (external ? " object" : " none"));
  if (!external) return;
  DISPPARAMS none = {};
  VARIANT result;
  VariantInit(&result);
  // The default member is read as a property get with no arguments. A VT_I4 result is logged with
  // its value.
  hr = external->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                        nullptr);
  if (V_VT(&result) == VT_I4)
    LogF("page external Invoke %s %ld", HResult(hr).c_str(), static_cast<long>(V_I4(&result)));
  else
    LogF("page external Invoke %s vt=%u", HResult(hr).c_str(), V_VT(&result));
  VariantClear(&result);
  external->Release();
}

void FakeBrowser::ShowAlert(const wchar_t *text) {
  Log("page alert shown");
  AddRef();  // the page's script holds its window while the box is up
  // MessageBoxW runs a modal loop on this thread. Other messages to the notify window, such as
  // completions or fire requests, can therefore be handled while the box is up.
  int answer = MessageBoxW(nullptr, text, L"Fake browser alert", MB_OK);
  LogF("page alert closed %d", answer);
  Release();
}

HRESULT FakeBrowser::OnFireRequest(const FireRequest &request) {
  // A null url fires with an empty address. Every event other than NavigateError uses the
  // two-argument URL shape, logged as DocumentComplete unless it is NavigateComplete2.
  std::wstring url = request.url ? request.url : L"";
  if (request.event == DISPID_NAVIGATEERROR) return FireNavigateError(url, request.status);
  return FireUrlEvent(request.event,
                      request.event == DISPID_NAVIGATECOMPLETE2 ? "NavigateComplete2" : "DocumentComplete", url);
}

LRESULT CALLBACK FakeBrowser::NotifyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // self is null before the constructor stores the pointer and after the destructor clears it.
  auto *self = reinterpret_cast<FakeBrowser *>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == kAlert) {
    wchar_t *text = reinterpret_cast<wchar_t *>(lParam);
    if (self) self->ShowAlert(text);
    // The message owns the text: it is deleted with delete[] even when no object remains, so the
    // sender must allocate it with new[] and not use it afterwards.
    delete[] text;
    return 0;
  }
  if (message == kFetchDone || message == kFire || message == kFollowLink || message == kFireRaw) {
    // Without an object, E_FAIL is returned as the message result.
    if (!self) return E_FAIL;
    self->AddRef();  // the object may lose its last other reference inside an event
    LRESULT result = 0;
    if (message == kFetchDone) {
      self->OnFetchDone(static_cast<LONG>(wParam), static_cast<DWORD>(lParam));
    } else if (message == kFire) {
      // The request belongs to the sender and is read only during this call, so it must arrive by
      // a send that waits, not by a post.
      result = self->OnFireRequest(*reinterpret_cast<const FireRequest *>(lParam));
    } else if (message == kFollowLink) {
      std::wstring address = reinterpret_cast<const wchar_t *>(lParam);
      result = self->StartNavigation("page follows link " + Utf8(address.c_str(), static_cast<int>(address.size())),
                                     address);
    } else {
      // The arguments of the raw event go to the sinks unchanged, in the order given.
      const RawEvent &raw = *reinterpret_cast<const RawEvent *>(lParam);
      LogF("event %ld fired as given", static_cast<long>(raw.event));
      result = self->Fire(raw.event, raw.args, raw.count);
    }
    self->Release();
    return result;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace fake_browser
