// CSorvane as the player's event sink. Only the play state moves the page;
// every other event is taken and changes nothing (and, doing nothing, needs no
// guard).
#include <sorvane>

#include "atl/Guard.h"

namespace {

// The player's play states that pick a page.
constexpr LONG kStopped = 1;
constexpr LONG kPlaying = 3;

}  // namespace

// Every report of playing asks for the page anew: a resumed track, or one
// reported twice, is loaded again. Once the pane's window is gone its browser
// is no longer asked for pages, so nothing is fetched for a pane not shown.
// A page without memory for its address is not shown; the next report tries
// again.
void CSorvane::PlayStateChange(LONG state) {
  Guarded([&] {
    if (!m_spCore || !m_spBrowser || !m_pWindow) return;
    if (state == kStopped) {
      ShowHomePage();
    } else if (state == kPlaying) {
      ShowTrackPage();
    }
  });
}

void CSorvane::OpenStateChange(LONG) {}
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
