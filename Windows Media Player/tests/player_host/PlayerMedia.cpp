#include "PlayerMedia.h"

#include "PlayerHost.h"

namespace wmp_host {

namespace {

std::string Narrow(const wchar_t *text) {
  std::string narrow;
  // Non-ASCII characters become '?', so log lines stay plain text: L"Titlé" logs as "Titl?". A
  // null text logs as empty.
  for (; text && *text; ++text) narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
  return narrow;
}

}  // namespace

PlayerMedia::PlayerMedia(CallLog &log, const MediaItem &item, const std::string &logName)
    : log(log), logName(logName), name(item.name) {
  // All four attributes are stored even when empty, so an item without an artist still answers
  // Artist with empty text.
  attributes[L"SourceURL"] = item.sourceUrl;
  attributes[L"Artist"] = item.artist;
  attributes[L"Title"] = item.title;
  attributes[L"Duration"] = item.duration;
}

HRESULT PlayerMedia::QueryInterface(REFIID iid, void **result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  // Only refused queries are logged; accepted ones show up through the AddRef they cause.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, kMediaIid)) {
    *result = static_cast<IWMPMedia *>(this);
    AddRef();
    return S_OK;
  }
  log.Add(logName + " QueryInterface other");
  return E_NOINTERFACE;
}

ULONG PlayerMedia::AddRef() {
  // The log shows the count after the increment, e.g. "media AddRef 2" from the starting one.
  log.Add(logName + " AddRef " + std::to_string(references + 1));
  return static_cast<ULONG>(++references);
}

ULONG PlayerMedia::Release() {
  // The count is copied into a local before delete, so logging and the return value never touch
  // the freed object.
  LONG count = --references;
  log.Add(logName + " Release " + std::to_string(count));
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

HRESULT PlayerMedia::NotHere(const char *method) {
  log.Add(logName + " " + method);
  return E_NOTIMPL;
}

HRESULT PlayerMedia::GetTypeInfoCount(UINT *) { return NotHere("GetTypeInfoCount"); }
HRESULT PlayerMedia::GetTypeInfo(UINT, LCID, ITypeInfo **) { return NotHere("GetTypeInfo"); }
HRESULT PlayerMedia::GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) { return NotHere("GetIDsOfNames"); }
HRESULT PlayerMedia::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *) {
  return NotHere("Invoke");
}

HRESULT PlayerMedia::get_isIdentical(IWMPMedia *, VARIANT_BOOL *) { return NotHere("get_isIdentical"); }
HRESULT PlayerMedia::get_sourceURL(BSTR *) { return NotHere("get_sourceURL"); }

HRESULT PlayerMedia::get_name(BSTR *result) {
  log.Add(logName + " get_name");
  // The call is logged before any check, so a call with a null pointer or under failEveryQuery
  // still appears; a null pointer answers E_POINTER even when failEveryQuery is set.
  if (!result) return E_POINTER;
  if (failEveryQuery) return E_FAIL;
  *result = SysAllocString(name.c_str());
  return S_OK;
}

HRESULT PlayerMedia::put_name(BSTR) { return NotHere("put_name"); }
HRESULT PlayerMedia::get_imageSourceWidth(LONG *) { return NotHere("get_imageSourceWidth"); }
HRESULT PlayerMedia::get_imageSourceHeight(LONG *) { return NotHere("get_imageSourceHeight"); }
HRESULT PlayerMedia::get_markerCount(LONG *) { return NotHere("get_markerCount"); }
HRESULT PlayerMedia::getMarkerTime(LONG, double *) { return NotHere("getMarkerTime"); }
HRESULT PlayerMedia::getMarkerName(LONG, BSTR *) { return NotHere("getMarkerName"); }
HRESULT PlayerMedia::get_duration(double *) { return NotHere("get_duration"); }
HRESULT PlayerMedia::get_durationString(BSTR *) { return NotHere("get_durationString"); }
HRESULT PlayerMedia::get_attributeCount(LONG *) { return NotHere("get_attributeCount"); }
HRESULT PlayerMedia::getAttributeName(LONG, BSTR *) { return NotHere("getAttributeName"); }

// An attribute the item lacks reads as an empty text, as the player answers.
HRESULT PlayerMedia::getItemInfo(BSTR attribute, BSTR *value) {
  log.Add(logName + " getItemInfo " + Narrow(attribute));
  if (!value) return E_POINTER;
  if (failEveryQuery) return E_FAIL;
  // A null attribute looks up as the empty name, and the lookup is exact and case-sensitive:
  // "title" finds nothing and answers empty text, just as an unknown name does.
  auto found = attributes.find(attribute ? attribute : L"");
  *value = SysAllocString(found != attributes.end() ? found->second.c_str() : L"");
  return S_OK;
}

HRESULT PlayerMedia::setItemInfo(BSTR, BSTR) { return NotHere("setItemInfo"); }
HRESULT PlayerMedia::getItemInfoByAtom(LONG, BSTR *) { return NotHere("getItemInfoByAtom"); }
HRESULT PlayerMedia::isMemberOf(IWMPPlaylist *, VARIANT_BOOL *) { return NotHere("isMemberOf"); }
HRESULT PlayerMedia::isReadOnlyItem(BSTR, VARIANT_BOOL *) { return NotHere("isReadOnlyItem"); }

}  // namespace wmp_host
