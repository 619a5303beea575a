// CSorvane's pages: the lyrics page of the player's current media item and
// the home page, built from what the player reports at the moment of asking.
#include <sorvane>

#include "FileNameFromPath.h"
#include "PageAddress.h"
#include "PlayerText.h"
#include "SiteHost.h"
#include "UrlEncode.h"
#include "atl/ComBstr.h"

namespace {

// An attribute of the media item as 8-bit text; empty when the player has none.
std::string ItemInfo(IWMPMedia *media, const wchar_t *attribute) {
  ComBstr name(attribute);
  ComBstr value;
  media->getItemInfo(name, value.Receive());
  return pages::AnsiFromPlayerText(value);
}

std::string PlayerVersion(IWMPCore *core) {
  ComBstr version;
  core->get_versionInfo(version.Receive());
  return pages::AnsiFromPlayerText(version);
}

}  // namespace

std::string CSorvane::FileNameFromPath(const std::string &path) {
  return pages::FileNameFromPath(path, pages::ThreadLeadBytes());
}

std::string CSorvane::UrlEncode(const std::string &text) { return pages::UrlEncode(text, pages::ThreadLeadBytes()); }

// Only the current media item decides anything: a query that fails leaves its
// value empty and the address is built all the same. An address that cannot
// be built (its memory cannot be had) is not navigated to; nothing thrown may
// reach the player, which would end.
void CSorvane::ShowTrackPage() noexcept {
  try {
    ComPtr<IWMPMedia> media;
    HRESULT hr = m_spCore->get_currentMedia(media.Receive());
    if (FAILED(hr) || !media) {
      ShowHomePage();
      return;
    }
    pages::MediaTexts texts;
    ComBstr name;
    media->get_name(name.Receive());
    texts.nomeMedia = pages::AnsiFromPlayerText(name);
    texts.urlMedia = ItemInfo(media, L"SourceURL");
    texts.artistaMedia = ItemInfo(media, L"Artist");
    texts.tituloMedia = ItemInfo(media, L"Title");
    texts.duracaoMedia = ItemInfo(media, L"Duration");
    std::string playerVersion = PlayerVersion(m_spCore);
    media.Reset();
    Navigate(pages::TrackPageAddress(SiteHost(), texts, playerVersion, pages::ThreadLeadBytes()));
  } catch (...) {
  }
}

void CSorvane::ShowHomePage() noexcept {
  try {
    Navigate(pages::HomePageAddress(SiteHost(), PlayerVersion(m_spCore)));
  } catch (...) {
  }
}

// No flags, frame, post data or headers; the browser's answer changes nothing.
void CSorvane::Navigate(const std::string &address) {
  // The browser may run the player's messages while it navigates, and the
  // player may take the pane down meanwhile: this reference keeps it whole.
  ComPtr<IWebBrowser2> browser = m_spBrowser;
  ComBstr url(pages::WideFromAnsi(address).c_str());
  if (!url) return;  // no memory for it
  browser->Navigate(url, &m_varEmpty, &m_varEmpty, &m_varEmpty, &m_varEmpty);
}
