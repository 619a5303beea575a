#include "PlayerCore.h"

#include "PlayerHost.h"

namespace wmp_host {

// ---- EventPoint ----

EventPoint::EventPoint(PlayerCore &core) : core(core) {}

HRESULT EventPoint::QueryInterface(REFIID iid, void **result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  // Only IUnknown and IConnectionPoint are answered; any other request is logged so a test can see
  // it.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
    *result = static_cast<IConnectionPoint *>(this);
    AddRef();
    return S_OK;
  }
  core.log.Add(core.logName + ".point QueryInterface other");
  return E_NOINTERFACE;
}

// The point lives inside its core: the two end together, once neither is
// referenced any more.
ULONG EventPoint::AddRef() {
  // The logged count is the one after the increment; for example, 0 references logs "AddRef 1".
  core.log.Add(core.logName + ".point AddRef " + std::to_string(references + 1));
  return static_cast<ULONG>(++references);
}

ULONG EventPoint::Release() {
  LONG count = --references;
  core.log.Add(core.logName + ".point Release " + std::to_string(count));
  // The core is deleted only when its own count is also zero; the point is a member, so it ends
  // with the core.
  if (count == 0 && core.references == 0) delete &core;
  return static_cast<ULONG>(count);
}

HRESULT EventPoint::GetConnectionInterface(IID *iid) {
  core.log.Add(core.logName + ".point GetConnectionInterface");
  if (!iid) return E_POINTER;
  *iid = kEventsIid;
  return S_OK;
}

HRESULT EventPoint::GetConnectionPointContainer(IConnectionPointContainer **container) {
  core.log.Add(core.logName + ".point GetConnectionPointContainer");
  if (!container) return E_POINTER;
  *container = &core;
  // The container's reference is added on the core, not on the point.
  core.AddRef();
  return S_OK;
}

// A real point takes the sink's event interface for the connection.
HRESULT EventPoint::Advise(IUnknown *unknown, DWORD *cookie) {
  core.log.Add(core.logName + ".point Advise");
  // The cookie is zeroed before any result is chosen, so a failure never leaves an old value
  // behind.
  if (!unknown || !cookie) return E_POINTER;
  *cookie = 0;
  // A failing adviseResult set by a test is returned before anything else is checked.
  if (FAILED(adviseResult)) return adviseResult;
  // A second Advise while a sink is held fails with CONNECT_E_ADVISELIMIT.
  if (sink) return CONNECT_E_ADVISELIMIT;
  // With adviseCookie 0 no sink is taken, and the call answers adviseResult with a zero cookie.
  // With a nonzero cookie, the sink's events interface is queried and kept until Unadvise or Drop.
  if (adviseCookie != 0) {
    HRESULT hr = unknown->QueryInterface(kEventsIid, reinterpret_cast<void **>(&sink));
    if (FAILED(hr)) return CONNECT_E_CANNOTCONNECT;
    cookieGiven = adviseCookie;
  }
  *cookie = adviseCookie;
  return adviseResult;
}

HRESULT EventPoint::Unadvise(DWORD cookie) {
  core.log.Add(core.logName + ".point Unadvise " + std::to_string(cookie));
  // Only the cookie handed out with a held sink disconnects; any other cookie, or a call with no
  // sink, gives CONNECT_E_NOCONNECTION.
  if (!sink || cookie != cookieGiven) return CONNECT_E_NOCONNECTION;
  Drop();
  return S_OK;
}

void EventPoint::Drop() {
  // The sink is cleared before it is released, so a Release that calls back into the point finds
  // no connection.
  IWMPEvents *held = sink;
  sink = nullptr;
  cookieGiven = 0;
  if (held) held->Release();
}

HRESULT EventPoint::EnumConnections(IEnumConnections **) {
  core.log.Add(core.logName + ".point EnumConnections");
  return E_NOTIMPL;
}

// ---- PlayerCore ----

PlayerCore::PlayerCore(CallLog &log, const std::string &logName) : log(log), logName(logName), point(*this) {}

PlayerCore::~PlayerCore() {
  // The connection's sink reference is released before the core goes.
  point.Drop();
  if (media) media->Release();
}

// AddRef comes before Release, so setting the item already held never frees it.
void PlayerCore::SetCurrentMedia(PlayerMedia *item) {
  if (item) item->AddRef();
  if (media) media->Release();
  media = item;
}

HRESULT PlayerCore::QueryInterface(REFIID iid, void **result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (IsEqualIID(iid, IID_IConnectionPointContainer)) {
    log.Add(logName + " QueryInterface IConnectionPointContainer");
    // A test can make the container query fail with any result it sets.
    if (containerResult != S_OK) return containerResult;
    *result = static_cast<IConnectionPointContainer *>(this);
  } else if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, kCoreIid)) {
    // IUnknown, IDispatch and the core IID all map to the IWMPCore base.
    log.Add(logName + " QueryInterface core");
    *result = static_cast<IWMPCore *>(this);
  } else {
    log.Add(logName + " QueryInterface other");
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG PlayerCore::AddRef() {
  log.Add(logName + " AddRef " + std::to_string(references + 1));
  return static_cast<ULONG>(++references);
}

ULONG PlayerCore::Release() {
  LONG count = --references;
  log.Add(logName + " Release " + std::to_string(count));
  // The core is deleted only when the point's count is also zero, mirroring EventPoint::Release.
  if (count == 0 && point.References() == 0) delete this;
  return static_cast<ULONG>(count);
}

HRESULT PlayerCore::NotHere(const char *method) {
  log.Add(logName + " " + method);
  return E_NOTIMPL;
}

HRESULT PlayerCore::GetTypeInfoCount(UINT *) { return NotHere("GetTypeInfoCount"); }
HRESULT PlayerCore::GetTypeInfo(UINT, LCID, ITypeInfo **) { return NotHere("GetTypeInfo"); }
HRESULT PlayerCore::GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) { return NotHere("GetIDsOfNames"); }
HRESULT PlayerCore::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *) {
  return NotHere("Invoke");
}

HRESULT PlayerCore::close() { return NotHere("close"); }
HRESULT PlayerCore::get_URL(BSTR *) { return NotHere("get_URL"); }
HRESULT PlayerCore::put_URL(BSTR) { return NotHere("put_URL"); }
HRESULT PlayerCore::get_openState(WMPOpenState *) { return NotHere("get_openState"); }
HRESULT PlayerCore::get_playState(WMPPlayState *) { return NotHere("get_playState"); }
HRESULT PlayerCore::get_controls(IWMPControls **) { return NotHere("get_controls"); }
HRESULT PlayerCore::get_settings(IWMPSettings **) { return NotHere("get_settings"); }

HRESULT PlayerCore::get_currentMedia(IWMPMedia **result) {
  log.Add(logName + " get_currentMedia");
  if (!result) return E_POINTER;
  *result = nullptr;
  // A set currentMediaResult fails the call after the out pointer is nulled; with no media, the
  // call succeeds with null.
  if (currentMediaResult != S_OK) return currentMediaResult;
  if (media) {
    media->AddRef();
    *result = media;
  }
  return S_OK;
}

HRESULT PlayerCore::put_currentMedia(IWMPMedia *) { return NotHere("put_currentMedia"); }
HRESULT PlayerCore::get_mediaCollection(IWMPMediaCollection **) { return NotHere("get_mediaCollection"); }
HRESULT PlayerCore::get_playlistCollection(IWMPPlaylistCollection **) { return NotHere("get_playlistCollection"); }

HRESULT PlayerCore::get_versionInfo(BSTR *result) {
  log.Add(logName + " get_versionInfo");
  if (!result) return E_POINTER;
  // The hook runs on every call with a valid pointer, before versionResult is checked.
  if (onVersionQuery) onVersionQuery();
  if (versionResult != S_OK) return versionResult;
  *result = SysAllocString(version.c_str());
  return S_OK;
}

HRESULT PlayerCore::launchURL(BSTR) { return NotHere("launchURL"); }
HRESULT PlayerCore::get_network(IWMPNetwork **) { return NotHere("get_network"); }
HRESULT PlayerCore::get_currentPlaylist(IWMPPlaylist **) { return NotHere("get_currentPlaylist"); }
HRESULT PlayerCore::put_currentPlaylist(IWMPPlaylist *) { return NotHere("put_currentPlaylist"); }
HRESULT PlayerCore::get_cdromCollection(IWMPCdromCollection **) { return NotHere("get_cdromCollection"); }
HRESULT PlayerCore::get_closedCaption(IWMPClosedCaption **) { return NotHere("get_closedCaption"); }
HRESULT PlayerCore::get_isOnline(VARIANT_BOOL *) { return NotHere("get_isOnline"); }
HRESULT PlayerCore::get_Error(IWMPError **) { return NotHere("get_Error"); }
HRESULT PlayerCore::get_status(BSTR *) { return NotHere("get_status"); }

HRESULT PlayerCore::EnumConnectionPoints(IEnumConnectionPoints **) { return NotHere("EnumConnectionPoints"); }

HRESULT PlayerCore::FindConnectionPoint(REFIID iid, IConnectionPoint **result) {
  // The log text is chosen before the null check, so even a call with a null out pointer is
  // logged.
  bool events = IsEqualIID(iid, kEventsIid);
  log.Add(logName + " FindConnectionPoint " + (events ? "IWMPEvents" : "other"));
  if (!result) return E_POINTER;
  *result = nullptr;
  if (findResult != S_OK) return findResult;
  if (!events) return CONNECT_E_NOCONNECTION;
  // The reference is added on the point itself, which keeps the core alive under the shared
  // deletion rule.
  point.AddRef();
  *result = &point;
  return S_OK;
}

}  // namespace wmp_host
