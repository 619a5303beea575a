// A media item of the stand-in player: a display name and attributes by name,
// as the player's media object reports them. Every call is logged.
#pragma once

#include <windows.h>
#include <wmp.h>

#include <map>
#include <string>

#include "CallLog.h"

namespace wmp_host {

// What a media item carries, in the player's UTF-16.
struct MediaItem {
  std::wstring name;
  std::wstring sourceUrl;  // "SourceURL"
  std::wstring artist;     // "Artist"
  std::wstring title;      // "Title"
  std::wstring duration;   // "Duration": the player words it, e.g. "215.5"
};

class PlayerMedia : public IWMPMedia {
 public:
  // One reference, the caller's.
  PlayerMedia(CallLog &log, const MediaItem &item, const std::string &logName = "media");

  // Every query fails without giving a text.
  bool failEveryQuery = false;
  LONG References() const { return references; }

  // IUnknown
  STDMETHOD(QueryInterface)(REFIID iid, void **result) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  // IDispatch
  STDMETHOD(GetTypeInfoCount)(UINT *count) override;
  STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo **info) override;
  STDMETHOD(GetIDsOfNames)(REFIID iid, LPOLESTR *names, UINT count, LCID locale, DISPID *ids) override;
  STDMETHOD(Invoke)(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS *params, VARIANT *result,
                    EXCEPINFO *exception, UINT *argumentError) override;
  // IWMPMedia
  STDMETHOD(get_isIdentical)(IWMPMedia *other, VARIANT_BOOL *identical) override;
  STDMETHOD(get_sourceURL)(BSTR *url) override;
  STDMETHOD(get_name)(BSTR *name) override;
  STDMETHOD(put_name)(BSTR name) override;
  STDMETHOD(get_imageSourceWidth)(LONG *width) override;
  STDMETHOD(get_imageSourceHeight)(LONG *height) override;
  STDMETHOD(get_markerCount)(LONG *count) override;
  STDMETHOD(getMarkerTime)(LONG marker, double *time) override;
  STDMETHOD(getMarkerName)(LONG marker, BSTR *name) override;
  STDMETHOD(get_duration)(double *duration) override;
  STDMETHOD(get_durationString)(BSTR *duration) override;
  STDMETHOD(get_attributeCount)(LONG *count) override;
  STDMETHOD(getAttributeName)(LONG index, BSTR *name) override;
  STDMETHOD(getItemInfo)(BSTR attribute, BSTR *value) override;
  STDMETHOD(setItemInfo)(BSTR attribute, BSTR value) override;
  STDMETHOD(getItemInfoByAtom)(LONG atom, BSTR *value) override;
  STDMETHOD(isMemberOf)(IWMPPlaylist *playlist, VARIANT_BOOL *member) override;
  STDMETHOD(isReadOnlyItem)(BSTR attribute, VARIANT_BOOL *readOnly) override;

 private:
  virtual ~PlayerMedia() = default;
  HRESULT NotHere(const char *method);

  CallLog &log;
  std::string logName;
  std::wstring name;
  std::map<std::wstring, std::wstring> attributes;
  LONG references = 1;
};

}  // namespace wmp_host
