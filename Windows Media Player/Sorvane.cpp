// CSorvane's player interfaces. Placeholders until the pane and its pages
// exist: the plug-in UI answers E_NOTIMPL, every event is accepted and
// changes nothing.
#include <sorvane>

// Each UI method here returns E_NOTIMPL and keeps nothing it is given, so the object neither takes
// the player's core nor gives it a window; the event methods have empty bodies. No member of
// CSorvane is read or written, so these calls may come in any order and any number of times.
HRESULT CSorvane::SetCore(IWMPCore *) { return E_NOTIMPL; }
// The out-parameter is cleared even on failure, so a caller reading it after E_NOTIMPL finds null;
// a null pointer is skipped.
HRESULT CSorvane::Create(HWND, HWND *window) {
  if (window) *window = nullptr;
  return E_NOTIMPL;
}
HRESULT CSorvane::Destroy() { return E_NOTIMPL; }
HRESULT CSorvane::DisplayPropertyPage(HWND) { return E_NOTIMPL; }
// The VARIANT comes back as the caller passed it.
HRESULT CSorvane::GetProperty(const WCHAR *, VARIANT *) { return E_NOTIMPL; }
HRESULT CSorvane::SetProperty(const WCHAR *, const VARIANT *) { return E_NOTIMPL; }
HRESULT CSorvane::TranslateAccelerator(MSG *) { return E_NOTIMPL; }

// Parameters are unnamed: none is read, and no member changes.
void CSorvane::OpenStateChange(LONG) {}
void CSorvane::PlayStateChange(LONG) {}
void CSorvane::AudioLanguageChange(LONG) {}
void CSorvane::StatusChange() {}
void CSorvane::ScriptCommand(BSTR, BSTR) {}
void CSorvane::NewStream() {}
void CSorvane::Disconnect(LONG) {}
void CSorvane::Buffering(VARIANT_BOOL) {}
void CSorvane::Error() {}
void CSorvane::Warning(LONG, LONG, BSTR) {}
void CSorvane::EndOfStream(LONG) {}
void CSorvane::PositionChange(double, double) {}
void CSorvane::MarkerHit(LONG) {}
void CSorvane::DurationUnitChange(LONG) {}
void CSorvane::CdromMediaChange(LONG) {}
// The IDispatch and BSTR arguments are neither kept nor released; by COM's rule for inputs they
// stay the caller's.
void CSorvane::PlaylistChange(IDispatch *, WMPPlaylistChangeEventType) {}
void CSorvane::CurrentPlaylistChange(WMPPlaylistChangeEventType) {}
void CSorvane::CurrentPlaylistItemAvailable(BSTR) {}
void CSorvane::MediaChange(IDispatch *) {}
void CSorvane::CurrentMediaItemAvailable(BSTR) {}
void CSorvane::CurrentItemChange(IDispatch *) {}
void CSorvane::MediaCollectionChange() {}
void CSorvane::MediaCollectionAttributeStringAdded(BSTR, BSTR) {}
void CSorvane::MediaCollectionAttributeStringRemoved(BSTR, BSTR) {}
void CSorvane::MediaCollectionAttributeStringChanged(BSTR, BSTR, BSTR) {}
void CSorvane::PlaylistCollectionChange() {}
void CSorvane::PlaylistCollectionPlaylistAdded(BSTR) {}
void CSorvane::PlaylistCollectionPlaylistRemoved(BSTR) {}
void CSorvane::PlaylistCollectionPlaylistSetAsDeleted(BSTR, VARIANT_BOOL) {}
void CSorvane::ModeChange(BSTR, VARIANT_BOOL) {}
void CSorvane::MediaError(IDispatch *) {}
void CSorvane::OpenPlaylistSwitch(IDispatch *) {}
void CSorvane::DomainChange(BSTR) {}
void CSorvane::SwitchedToPlayerApplication() {}
void CSorvane::SwitchedToControl() {}
void CSorvane::PlayerDockedStateChange() {}
void CSorvane::PlayerReconnect() {}
void CSorvane::Click(short, short, LONG, LONG) {}
void CSorvane::DoubleClick(short, short, LONG, LONG) {}
void CSorvane::KeyDown(short, short) {}
void CSorvane::KeyPress(short) {}
void CSorvane::KeyUp(short, short) {}
void CSorvane::MouseDown(short, short, LONG, LONG) {}
void CSorvane::MouseMove(short, short, LONG, LONG) {}
void CSorvane::MouseUp(short, short, LONG, LONG) {}
