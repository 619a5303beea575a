// CSorvane's pages: the lyrics page of the player's current media item and
// the home page, built from what the player reports at the moment of asking.
#include <sorvane>

#include "FileNameFromPath.h"
#include "PageAddress.h"
#include "PlayerText.h"
#include "SiteHost.h"
#include "UrlEncode.h"
#include "atl/ComBstr.h"

#include <utility>

namespace {

// An attribute of the media item as 8-bit text; empty when the player has none.
std::string ItemInfo(IWMPMedia *media, const wchar_t *attribute, const pages::ThreadCodePage &codePage) {
  ComBstr name(attribute);
  ComBstr value;
  media->getItemInfo(name, value.Receive());
  return codePage.Ansi(value);
}

std::string PlayerVersion(IWMPCore *core, const pages::ThreadCodePage &codePage) {
  ComBstr version;
  core->get_versionInfo(version.Receive());
  return codePage.Ansi(version);
}

}  // namespace

// Both read the text in the calling thread's ANSI code page, the one the
// player's texts were converted to: a double-byte character's second byte is
// neither a separator nor encoded apart from its first.
std::string CSorvane::FileNameFromPath(const std::string &path) {
  return pages::FileNameFromPath(path, pages::ThreadCodePage().Leads());
}

std::string CSorvane::UrlEncode(const std::string &text) {
  return pages::UrlEncode(text, pages::ThreadCodePage().Leads());
}

// Only the current media item decides anything: a query that fails leaves its
// value empty and the address is built all the same. The values are encoded
// in the order the site has always seen the encoder run: file name, name,
// title, artist.
void CSorvane::ShowTrackPage() {
  ComPtr<IWMPMedia> media;
  HRESULT hr = m_spCore->get_currentMedia(media.Receive());
  if (FAILED(hr) || !media) {
    ShowHomePage();
    return;
  }
  const pages::ThreadCodePage codePage;
  ComBstr name;
  media->get_name(name.Receive());
  const std::string nomeMedia = codePage.Ansi(name);
  const std::string urlMedia = ItemInfo(media, L"SourceURL", codePage);
  const std::string artistaMedia = ItemInfo(media, L"Artist", codePage);
  const std::string tituloMedia = ItemInfo(media, L"Title", codePage);
  std::string duracaoMedia = ItemInfo(media, L"Duration", codePage);
  std::string playerVersion = PlayerVersion(m_spCore, codePage);
  media.Reset();

  pages::TrackPageParts parts;
  parts.fileName = UrlEncode(FileNameFromPath(urlMedia));
  parts.name = UrlEncode(nomeMedia);
  parts.title = UrlEncode(tituloMedia);
  parts.artist = UrlEncode(artistaMedia);
  parts.duration = std::move(duracaoMedia);
  parts.playerVersion = std::move(playerVersion);
  Navigate(pages::TrackPageAddress(SiteHost(), parts), codePage);
}

void CSorvane::ShowHomePage() {
  const pages::ThreadCodePage codePage;
  Navigate(pages::HomePageAddress(SiteHost(), PlayerVersion(m_spCore, codePage)), codePage);
}

// No flags, frame, post data or headers; the browser's answer changes nothing.
void CSorvane::Navigate(const std::string &address, const pages::ThreadCodePage &codePage) {
  // The browser may run the player's messages while it navigates, and the
  // player may take the pane down meanwhile: this reference keeps it whole.
  ComPtr<IWebBrowser2> browser = m_spBrowser;
  ComBstr url;
  *url.Receive() = codePage.Bstr(address);
  if (!url) return;  // no memory for it
  browser->Navigate(url, &m_varEmpty, &m_varEmpty, &m_varEmpty, &m_varEmpty);
}
