/*
 * Implements the test container site: the control asks it for interfaces, a window and a window
 * context during activation, then reads ambient properties and raises its events through the one
 * IDispatch. Each site callback appends its name to calls, and each event with a non-negative
 * DISPID becomes an Event in events_ with its argument types and, for navigation events, the URL
 * from its by-reference VARIANT. Public fields set before navigating steer the answers: whether
 * BeforeNavigate2 cancels, what Invoke returns, the download control value and whether
 * IDocHostUIHandler is offered.
 */
#include "TestSite.h"

#include <exdispid.h>

namespace {

// The first call asks for the size; n counts the terminating null, so the string gets n - 1 bytes
// and the second call writes that null into the string's own terminator slot. For an empty input n
// is 1 and the second call is skipped.
std::string Utf8(const wchar_t *text) {
  if (!text) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
  return out;
}

// The text of a by-reference VARIANT argument holding a BSTR.
std::string RefText(const VARIANTARG &arg) {
  // Navigation events pass their URL as a VARIANT* pointing at a BSTR; any other shape yields a
  // marker string that shows up in a test's comparison.
  if (V_VT(&arg) != (VT_VARIANT | VT_BYREF) || !V_VARIANTREF(&arg)) return "<not a VARIANT*>";
  const VARIANT *inner = V_VARIANTREF(&arg);
  if (V_VT(inner) != VT_BSTR) return "<not a BSTR>";
  return Utf8(V_BSTR(inner));
}

}  // namespace

TestSite::TestSite(HWND host) : host_(host) {}

TestSite::~TestSite() = default;

std::vector<TestSite::Event> TestSite::EventsOf(DISPID id) const {
  std::vector<Event> out;
  for (const auto &e : events_)
    if (e.id == id) out.push_back(e);
  return out;
}

STDMETHODIMP TestSite::QueryInterface(REFIID riid, void **out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // IOleWindow maps to the in-place site's base and IOleInPlaceUIWindow to the frame's, so the
  // shared GetWindow answers through either. IDocHostUIHandler is refused while offerHostInfo is
  // false.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
    *out = static_cast<IOleClientSite *>(this);
  else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite))
    *out = static_cast<IOleInPlaceSite *>(this);
  else if (IsEqualIID(riid, IID_IOleInPlaceFrame) || IsEqualIID(riid, IID_IOleInPlaceUIWindow))
    *out = static_cast<IOleInPlaceFrame *>(this);
  else if (IsEqualIID(riid, IID_IDocHostUIHandler) && offerHostInfo)
    *out = static_cast<IDocHostUIHandler *>(this);
  else if (IsEqualIID(riid, IID_IDispatch))
    *out = static_cast<IDispatch *>(this);
  if (!*out) return E_NOINTERFACE;
  // Each handed-out pointer is counted, so Refs() shows how many references the control still
  // holds.
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) TestSite::AddRef() { return ++refs_; }

// The test owns the site on its stack; the count only tells what was given back.
STDMETHODIMP_(ULONG) TestSite::Release() { return --refs_; }

STDMETHODIMP TestSite::GetWindow(HWND *window) {
  if (!window) return E_POINTER;
  *window = host_;
  return S_OK;
}

STDMETHODIMP TestSite::CanInPlaceActivate() {
  calls.push_back("CanInPlaceActivate");
  return S_OK;
}

STDMETHODIMP TestSite::OnInPlaceActivate() {
  calls.push_back("OnInPlaceActivate");
  return S_OK;
}

STDMETHODIMP TestSite::OnUIActivate() {
  calls.push_back("OnUIActivate");
  return S_OK;
}

STDMETHODIMP TestSite::GetWindowContext(IOleInPlaceFrame **frame, IOleInPlaceUIWindow **document,
                                        LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  calls.push_back("GetWindowContext");
  if (frame) {
    *frame = static_cast<IOleInPlaceFrame *>(this);
    AddRef();
  }
  if (document) *document = nullptr;
  RECT client = {};
  // Position and clip are both the host's whole client area, e.g. 0,0 to 400,300 for the proxy
  // tests' window.
  GetClientRect(host_, &client);
  if (position) *position = client;
  if (clip) *clip = client;
  if (info) {
    info->fMDIApp = FALSE;
    info->hwndFrame = host_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
  }
  return S_OK;
}

STDMETHODIMP TestSite::OnUIDeactivate(BOOL) {
  calls.push_back("OnUIDeactivate");
  return S_OK;
}

STDMETHODIMP TestSite::OnInPlaceDeactivate() {
  calls.push_back("OnInPlaceDeactivate");
  return S_OK;
}

STDMETHODIMP TestSite::GetHostInfo(DOCHOSTUIINFO *info) {
  calls.push_back("GetHostInfo");
  info->cbSize = 20;
  info->dwFlags = 0x210004;
  return S_OK;
}

STDMETHODIMP TestSite::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS *params, VARIANT *result, EXCEPINFO *,
                              UINT *) {
  if (id == -5512) {  // DISPID_AMBIENT_DLCONTROL
    calls.push_back("DLControl");
    if (result) {
      V_VT(result) = VT_I4;
      V_I4(result) = downloadControl;
    }
    return S_OK;
  }
  // Other negative DISPIDs are ambient property requests and get DISP_E_MEMBERNOTFOUND; only
  // non-negative ones are recorded as events.
  if (id < 0) return DISP_E_MEMBERNOTFOUND;  // other ambient properties

  Event e = {id, "", 0, "", GetCurrentThreadId()};
  // rgvarg holds the arguments last first, and types is built in that order in hex: arguments
  // (BSTR, I4) give "3 8", and a by-reference VARIANT shows as 400C.
  for (UINT i = 0; params && i < params->cArgs; ++i) {
    char hex[16];
    wsprintfA(hex, "%s%X", i ? " " : "", V_VT(&params->rgvarg[i]));
    e.types += hex;
  }
  switch (id) {
    case DISPID_BEFORENAVIGATE2:
      // BeforeNavigate2 has seven arguments, so its URL, the second, sits at reversed index 5, and
      // Cancel, the last, at index 0.
      e.url = RefText(params->rgvarg[5]);
      if (cancelNavigation) *V_BOOLREF(&params->rgvarg[0]) = VARIANT_TRUE;
      break;
    case DISPID_NAVIGATECOMPLETE2:
    case DISPID_DOCUMENTCOMPLETE:
      // Both events take the dispatch and then the URL, so the URL is last, at index 0.
      e.url = RefText(params->rgvarg[0]);
      break;
    case DISPID_NAVIGATEERROR: {
      // NavigateError's five reversed arguments put the URL at index 3 and the status code at
      // index 1; status stays 0 unless the code is a by-reference I4.
      e.url = RefText(params->rgvarg[3]);
      const VARIANTARG &code = params->rgvarg[1];
      if (V_VT(&code) == (VT_VARIANT | VT_BYREF) && V_VT(V_VARIANTREF(&code)) == VT_I4)
        e.status = V_I4(V_VARIANTREF(&code));
      break;
    }
    default:
      break;
  }
  events_.push_back(e);
  // The hook runs after recording, so a hook reading Events() already sees this event;
  // invokeResult is returned for every recorded event.
  if (onEvent) onEvent(e);
  return invokeResult;
}
