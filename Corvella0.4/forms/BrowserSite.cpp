#include "BrowserSite.h"

#include "Application.h"

namespace forms {

int BrowserSite::alive = 0;

BrowserSite *BrowserSite::Create(HWND host) { return new BrowserSite(host); }

STDMETHODIMP BrowserSite::QueryInterface(REFIID iid, void **out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite)) {
    *out = static_cast<IOleClientSite *>(this);
  } else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite)) {
    *out = static_cast<IOleInPlaceSite *>(this);
  } else if (IsEqualIID(iid, IID_IOleInPlaceUIWindow) || IsEqualIID(iid, IID_IOleInPlaceFrame)) {
    *out = static_cast<IOleInPlaceFrame *>(this);
  } else if (IsEqualIID(iid, IID_IDocHostUIHandler)) {
    *out = static_cast<IDocHostUIHandler *>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

// Only the user-interface thread that made the site ever calls it.
STDMETHODIMP_(ULONG) BrowserSite::AddRef() { return ++references; }

STDMETHODIMP_(ULONG) BrowserSite::Release() {
  const ULONG left = --references;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP BrowserSite::SaveObject() { return E_NOTIMPL; }
STDMETHODIMP BrowserSite::GetMoniker(DWORD, DWORD, IMoniker **moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}
STDMETHODIMP BrowserSite::GetContainer(IOleContainer **container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}
STDMETHODIMP BrowserSite::ShowObject() { return S_OK; }
STDMETHODIMP BrowserSite::OnShowWindow(BOOL) { return S_OK; }
STDMETHODIMP BrowserSite::RequestNewObjectLayout() { return E_NOTIMPL; }

STDMETHODIMP BrowserSite::GetWindow(HWND *window) {
  if (!window) return E_POINTER;
  *window = host;
  return host ? S_OK : E_FAIL;
}
STDMETHODIMP BrowserSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

STDMETHODIMP BrowserSite::CanInPlaceActivate() { return host ? S_OK : S_FALSE; }
STDMETHODIMP BrowserSite::OnInPlaceActivate() { return S_OK; }
STDMETHODIMP BrowserSite::OnUIActivate() { return S_OK; }

STDMETHODIMP BrowserSite::GetWindowContext(IOleInPlaceFrame **frame,
                                           IOleInPlaceUIWindow **document, LPRECT position,
                                           LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) {
  if (!frame || !document || !position || !clip || !frameInfo) return E_POINTER;
  *frame = static_cast<IOleInPlaceFrame *>(this);
  AddRef();
  *document = nullptr;
  // The browser covers the host window's client area.
  RECT client = {};
  if (host) GetClientRect(host, &client);
  *position = client;
  *clip = client;
  frameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
  frameInfo->fMDIApp = FALSE;
  frameInfo->hwndFrame = host ? GetAncestor(host, GA_ROOT) : nullptr;
  frameInfo->haccel = nullptr;
  frameInfo->cAccelEntries = 0;
  return S_OK;
}

STDMETHODIMP BrowserSite::Scroll(SIZE) { return E_NOTIMPL; }
STDMETHODIMP BrowserSite::OnUIDeactivate(BOOL) { return S_OK; }
STDMETHODIMP BrowserSite::OnInPlaceDeactivate() { return S_OK; }
STDMETHODIMP BrowserSite::DiscardUndoState() { return E_NOTIMPL; }
STDMETHODIMP BrowserSite::DeactivateAndUndo() { return E_NOTIMPL; }
STDMETHODIMP BrowserSite::OnPosRectChange(LPCRECT) { return S_OK; }

STDMETHODIMP BrowserSite::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP BrowserSite::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP BrowserSite::SetBorderSpace(LPCBORDERWIDTHS) { return OLE_E_INVALIDRECT; }
STDMETHODIMP BrowserSite::SetActiveObject(IOleInPlaceActiveObject *, LPCOLESTR) { return S_OK; }
STDMETHODIMP BrowserSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP BrowserSite::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
STDMETHODIMP BrowserSite::RemoveMenus(HMENU) { return E_NOTIMPL; }
STDMETHODIMP BrowserSite::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP BrowserSite::EnableModeless(BOOL) { return S_OK; }
STDMETHODIMP BrowserSite::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

// As the forms' own browser control answers: no 3D border around the page
// (frames inside it keep theirs), flat scroll bars, no script while the
// control is not yet active, and themed content when the program turned the
// system's visual styles on.
STDMETHODIMP BrowserSite::GetHostInfo(DOCHOSTUIINFO *info) {
  if (!info) return E_POINTER;
  info->dwFlags = DOCHOSTUIFLAG_NO3DOUTERBORDER | DOCHOSTUIFLAG_DISABLE_SCRIPT_INACTIVE |
                  DOCHOSTUIFLAG_FLAT_SCROLLBAR |
                  (Application::VisualStylesEnabled() ? DOCHOSTUIFLAG_THEME : DOCHOSTUIFLAG_NOTHEME);
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  info->pchHostCss = nullptr;
  info->pchHostNS = nullptr;
  return S_OK;
}

// S_FALSE: the browser shows its own menu, its own user interface.
STDMETHODIMP BrowserSite::ShowContextMenu(DWORD, POINT *, IUnknown *, IDispatch *) { return S_FALSE; }
STDMETHODIMP BrowserSite::ShowUI(DWORD, IOleInPlaceActiveObject *, IOleCommandTarget *,
                                 IOleInPlaceFrame *, IOleInPlaceUIWindow *) {
  return S_FALSE;
}
STDMETHODIMP BrowserSite::HideUI() { return E_NOTIMPL; }
STDMETHODIMP BrowserSite::UpdateUI() { return E_NOTIMPL; }
STDMETHODIMP BrowserSite::OnDocWindowActivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP BrowserSite::OnFrameWindowActivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP BrowserSite::ResizeBorder(LPCRECT, IOleInPlaceUIWindow *, BOOL) { return E_NOTIMPL; }
// S_FALSE: not translated, the browser handles the key itself.
STDMETHODIMP BrowserSite::TranslateAccelerator(LPMSG, const GUID *, DWORD) { return S_FALSE; }
// S_FALSE with no key: the browser's default settings.
STDMETHODIMP BrowserSite::GetOptionKeyPath(LPOLESTR *key, DWORD) {
  if (key) *key = nullptr;
  return S_FALSE;
}
STDMETHODIMP BrowserSite::GetDropTarget(IDropTarget *, IDropTarget **replacement) {
  if (replacement) *replacement = nullptr;
  return E_NOTIMPL;
}
STDMETHODIMP BrowserSite::GetExternal(IDispatch **external) {
  if (external) *external = nullptr;
  return E_NOTIMPL;
}
// S_FALSE: the address and the data object are used as they are.
STDMETHODIMP BrowserSite::TranslateUrl(DWORD, LPWSTR, LPWSTR *translated) {
  if (translated) *translated = nullptr;
  return S_FALSE;
}
STDMETHODIMP BrowserSite::FilterDataObject(IDataObject *, IDataObject **replacement) {
  if (replacement) *replacement = nullptr;
  return S_FALSE;
}

}  // namespace forms
