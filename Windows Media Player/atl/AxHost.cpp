/*
 * Implements the site that hosts one control. Make creates the object with one reference for the
 * caller and records the window and license key. CreateControlEx lets go of any earlier control,
 * resolves the name, creates the control and hands it to Activate, which sets the client site,
 * initialises the control and activates it in place. The window procedure drives OnSize and
 * TakeDown, and the control calls back through the site and frame methods, which mostly accept or
 * decline. inPlaceActive is set by OnInPlaceActivate and cleared by OnInPlaceDeactivate or
 * ReleaseControl.
 */
#include "atl/AxHost.h"

#include <ocidl.h>

#include "atl/ComBstr.h"
#include "atl/ComObject.h"
#include "atl/ComPtr.h"
#include "atl/Creator.h"

// IOleWindow is a base of both IOleInPlaceSite and IOleInPlaceFrame, so its entry names the path
// through IOleInPlaceSite to avoid an ambiguous conversion; End() closes the list.
const ComMapEntry *CAxHost::_GetEntries() {
  static const ComMapEntry entries[] = {
      ComMapEntry::Plain<CAxHost, IAxHostWindow>(),
      ComMapEntry::Plain<CAxHost, IOleClientSite>(),
      ComMapEntry::PlainVia<CAxHost, IOleWindow, IOleInPlaceSite>(),
      ComMapEntry::Plain<CAxHost, IOleInPlaceSite>(),
      ComMapEntry::Plain<CAxHost, IOleInPlaceUIWindow>(),
      ComMapEntry::Plain<CAxHost, IOleInPlaceFrame>(),
      ComMapEntry::End(),
  };
  return entries;
}

HRESULT CAxHost::Make(HWND window, const wchar_t *license, CAxHost **host) {
  *host = nullptr;
  // Released again when the license cannot be copied.
  ComPtr<IAxHostWindow> made;
  HRESULT hr = CComCreator<CComObject<CAxHost>>::CreateInstance(nullptr, __uuidof(IAxHostWindow),
                                                                made.ReceiveVoid());
  if (FAILED(hr)) return hr;
  CAxHost *object = static_cast<CAxHost *>(made.Get());
  object->window = window;
  if (license) object->license = license;
  // Detach passes the creation reference to *host without releasing it, so the caller owns the
  // object's only reference.
  made.Detach();
  *host = object;
  return S_OK;
}

void CAxHost::OnSize(int width, int height) {
  // Before a control is activated, or after it is released, there is nothing to size.
  if (!inPlaceObject) return;
  // A 300 by 200 client area gives {0,0,300,200} as both the position and the clip rectangle.
  RECT area = {0, 0, width, height};
  inPlaceObject->SetObjectRects(&area, &area);
}

void CAxHost::TakeDown() {
  ReleaseControl();
  // With no window, CanInPlaceActivate answers S_FALSE, GetWindow fails and CreateControlEx
  // returns E_UNEXPECTED.
  window = nullptr;
}

void CAxHost::ReleaseControl() {
  // The control may give back its references on this site during any of
  // these calls; the caller's reference keeps the site alive meanwhile.
  if (inPlaceObject && inPlaceActive) inPlaceObject->InPlaceDeactivate();
  inPlaceActive = false;
  if (oleObject) {
    oleObject->Close(OLECLOSE_NOSAVE);
    // Clearing the client site drops the control's reference to this site after it is closed.
    oleObject->SetClientSite(nullptr);
  }
  inPlaceObject.Reset();
  oleObject.Reset();
  control.Reset();
}

HRESULT CAxHost::CreateControlEx(LPCOLESTR name, IStream *stream, IUnknown **container, IUnknown **made) {
  // The outputs are nulled first, so every failure path leaves them null.
  if (container) *container = nullptr;
  if (made) *made = nullptr;
  if (!name) return E_POINTER;
  if (!window) return E_UNEXPECTED;
  // An earlier control is taken down before the name is resolved, so it is gone even when the new
  // one cannot be created.
  ReleaseControl();

  CLSID clsid;
  // A braced class identifier is tried first and a ProgID second; CO_E_CLASSSTRING only when both
  // fail.
  if (FAILED(CLSIDFromString(name, &clsid)) && FAILED(CLSIDFromProgID(name, &clsid))) return CO_E_CLASSSTRING;

  ComPtr<IUnknown> created;
  HRESULT hr;
  // An empty key, like a null one passed to Make, falls through to plain CoCreateInstance.
  if (!license.empty()) {
    ComPtr<IClassFactory2> factory;
    hr = CoGetClassObject(clsid, CLSCTX_SERVER, nullptr, IID_IClassFactory2, factory.ReceiveVoid());
    if (FAILED(hr)) return hr;
    ComBstr key(license.c_str());
    hr = factory->CreateInstanceLic(nullptr, nullptr, IID_IUnknown, key, created.ReceiveVoid());
  } else {
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IUnknown, created.ReceiveVoid());
  }
  if (FAILED(hr)) return hr;

  // The control must be stored before Activate, which queries its interfaces from this member.
  control = created;
  hr = Activate(stream);
  if (FAILED(hr)) {
    // A control that failed to initialise or activate is not kept.
    ReleaseControl();
    return hr;
  }
  // QueryInterface adds the reference the caller receives.
  if (container) static_cast<IAxHostWindow *>(this)->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(container));
  if (made) control.CopyTo(made);
  // hr is Activate's result, which may be a success code other than S_OK from DoVerb.
  return hr;
}

// Client site set before or after initialisation as the control asks, then
// in-place activation over the whole client area.
HRESULT CAxHost::Activate(IStream *stream) {
  // A control without IOleObject still gets initialised, but it gets no site and no in-place
  // activation.
  oleObject.QueryFrom(control);
  DWORD status = 0;
  if (oleObject) oleObject->GetMiscStatus(DVASPECT_CONTENT, &status);
  IOleClientSite *site = this;
  // Controls with OLEMISC_SETCLIENTSITEFIRST want the site before Load or InitNew; the others get
  // it afterwards.
  bool siteFirst = (status & OLEMISC_SETCLIENTSITEFIRST) != 0;
  if (oleObject && siteFirst) oleObject->SetClientSite(site);

  ComPtr<IPersistStreamInit> persist;
  persist.QueryFrom(control);
  if (persist) {
    HRESULT hr = stream ? persist->Load(stream) : persist->InitNew();
    if (FAILED(hr)) return hr;
  } else if (stream) {
    return E_NOINTERFACE;
  }

  if (oleObject && !siteFirst) oleObject->SetClientSite(site);
  HRESULT hr = S_OK;
  if (oleObject) {
    RECT area;
    GetClientRect(window, &area);
    hr = oleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, window, &area);
  }
  // This is queried even when DoVerb failed; CreateControlEx then releases it again.
  inPlaceObject.QueryFrom(control);
  return hr;
}

HRESULT CAxHost::QueryControl(REFIID iid, void **result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (!control) return E_FAIL;
  return control->QueryInterface(iid, result);
}

// ---- IOleClientSite ----

HRESULT CAxHost::SaveObject() { return E_NOTIMPL; }

HRESULT CAxHost::GetMoniker(DWORD, DWORD, IMoniker **moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT CAxHost::GetContainer(IOleContainer **container) {
  if (!container) return E_POINTER;
  *container = nullptr;
  return E_NOINTERFACE;
}

HRESULT CAxHost::ShowObject() { return S_OK; }

HRESULT CAxHost::OnShowWindow(BOOL) { return S_OK; }

HRESULT CAxHost::RequestNewObjectLayout() { return E_NOTIMPL; }

// ---- IOleWindow ----

HRESULT CAxHost::GetWindow(HWND *result) {
  if (!result) return E_POINTER;
  *result = window;
  return window ? S_OK : E_FAIL;
}

HRESULT CAxHost::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// ---- IOleInPlaceSite ----

HRESULT CAxHost::CanInPlaceActivate() { return window ? S_OK : S_FALSE; }

HRESULT CAxHost::OnInPlaceActivate() {
  inPlaceActive = true;
  return S_OK;
}

HRESULT CAxHost::OnUIActivate() { return S_OK; }

HRESULT CAxHost::GetWindowContext(IOleInPlaceFrame **frame, IOleInPlaceUIWindow **document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) {
  if (frame) *frame = nullptr;
  if (document) *document = nullptr;
  // The outputs are nulled before the pointer check, so the caller never reads stale interfaces.
  if (!frame || !document || !position || !clip || !frameInfo) return E_POINTER;
  if (!window) return E_FAIL;
  *frame = this;
  (*frame)->AddRef();
  // The document window is the frame's: none of its own.
  GetClientRect(window, position);
  *clip = *position;
  frameInfo->fMDIApp = FALSE;
  // The frame window the control sees is the host window's top-level ancestor.
  frameInfo->hwndFrame = GetAncestor(window, GA_ROOT);
  frameInfo->haccel = nullptr;
  // No accelerator table is offered.
  frameInfo->cAccelEntries = 0;
  return S_OK;
}

HRESULT CAxHost::Scroll(SIZE) { return E_NOTIMPL; }

HRESULT CAxHost::OnUIDeactivate(BOOL) { return S_OK; }

HRESULT CAxHost::OnInPlaceDeactivate() {
  // Clearing the flag here keeps ReleaseControl from calling InPlaceDeactivate a second time.
  inPlaceActive = false;
  return S_OK;
}

HRESULT CAxHost::DiscardUndoState() { return S_OK; }

HRESULT CAxHost::DeactivateAndUndo() {
  // No undo state is kept, so only the UI deactivation is done.
  if (inPlaceObject) inPlaceObject->UIDeactivate();
  return S_OK;
}

HRESULT CAxHost::OnPosRectChange(LPCRECT position) {
  // The rectangle that the control asks for becomes both its position and its clip.
  if (inPlaceObject && position) inPlaceObject->SetObjectRects(position, position);
  return S_OK;
}

// ---- IOleInPlaceUIWindow and IOleInPlaceFrame: no tools, menus or status ----

HRESULT CAxHost::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }

HRESULT CAxHost::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }

// A null widths pointer asks for no tools and is accepted; any space asked for is refused.
HRESULT CAxHost::SetBorderSpace(LPCBORDERWIDTHS widths) { return widths ? INPLACE_E_NOTOOLSPACE : S_OK; }

HRESULT CAxHost::SetActiveObject(IOleInPlaceActiveObject *, LPCOLESTR) { return S_OK; }

HRESULT CAxHost::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return S_OK; }

HRESULT CAxHost::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }

HRESULT CAxHost::RemoveMenus(HMENU) { return S_OK; }

HRESULT CAxHost::SetStatusText(LPCOLESTR) { return S_OK; }

HRESULT CAxHost::EnableModeless(BOOL) { return S_OK; }

// S_FALSE tells the control that the frame handled no key.
HRESULT CAxHost::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }
