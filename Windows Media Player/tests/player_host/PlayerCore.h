// The stand-in player's core: the object a player hands its UI plug-in. It is
// a connectable object with one connection point, for the player's events; it
// reports a current media item and the player's version. Every call the
// plug-in makes on it or its connection point is logged, reference counts
// included ("core AddRef 2", "core.point Unadvise 7").
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>
#include <wmp.h>

#include <functional>
#include <string>

#include "CallLog.h"
#include "PlayerMedia.h"

namespace wmp_host {

class PlayerCore;

// The core's connection point for the player's events. It keeps the sink's
// event interface while advised; the player's events go through it.
class EventPoint : public IConnectionPoint {
 public:
  explicit EventPoint(PlayerCore &core);

  // What Advise answers: its result and the cookie it gives. A cookie of 0
  // keeps no sink.
  HRESULT adviseResult = S_OK;
  DWORD adviseCookie = 0x5A17;

  IWMPEvents *Sink() const { return sink; }
  LONG References() const { return references; }

  STDMETHOD(QueryInterface)(REFIID iid, void **result) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetConnectionInterface)(IID *iid) override;
  STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer **container) override;
  STDMETHOD(Advise)(IUnknown *sink, DWORD *cookie) override;
  STDMETHOD(Unadvise)(DWORD cookie) override;
  STDMETHOD(EnumConnections)(IEnumConnections **connections) override;

  // Lets the sink go, as a closing player does.
  void Drop();

 private:
  PlayerCore &core;
  IWMPEvents *sink = nullptr;
  DWORD cookieGiven = 0;
  LONG references = 0;
};

class PlayerCore : public IWMPCore, public IConnectionPointContainer {
 public:
  // One reference, the caller's. The name starts each of its log lines.
  PlayerCore(CallLog &log, const std::string &logName = "core");

  // The result of QueryInterface for IConnectionPointContainer and of
  // FindConnectionPoint.
  HRESULT containerResult = S_OK;
  HRESULT findResult = S_OK;
  // The current media item (null for none), and what get_currentMedia answers.
  void SetCurrentMedia(PlayerMedia *media);
  HRESULT currentMediaResult = S_OK;
  // The player's version; versionResult other than S_OK gives no text.
  std::wstring version = L"12.0.7601.24562";
  HRESULT versionResult = S_OK;
  // Runs as the version is asked for, before it is answered.
  std::function<void()> onVersionQuery;

  EventPoint &Point() { return point; }
  IWMPEvents *Sink() const { return point.Sink(); }
  // The core's own count; its point counts apart.
  LONG References() const { return references; }
  CallLog &Log() { return log; }
  const std::string &Name() const { return logName; }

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
  // IWMPCore
  STDMETHOD(close)() override;
  STDMETHOD(get_URL)(BSTR *url) override;
  STDMETHOD(put_URL)(BSTR url) override;
  STDMETHOD(get_openState)(WMPOpenState *state) override;
  STDMETHOD(get_playState)(WMPPlayState *state) override;
  STDMETHOD(get_controls)(IWMPControls **controls) override;
  STDMETHOD(get_settings)(IWMPSettings **settings) override;
  STDMETHOD(get_currentMedia)(IWMPMedia **media) override;
  STDMETHOD(put_currentMedia)(IWMPMedia *media) override;
  STDMETHOD(get_mediaCollection)(IWMPMediaCollection **collection) override;
  STDMETHOD(get_playlistCollection)(IWMPPlaylistCollection **collection) override;
  STDMETHOD(get_versionInfo)(BSTR *version) override;
  STDMETHOD(launchURL)(BSTR url) override;
  STDMETHOD(get_network)(IWMPNetwork **network) override;
  STDMETHOD(get_currentPlaylist)(IWMPPlaylist **playlist) override;
  STDMETHOD(put_currentPlaylist)(IWMPPlaylist *playlist) override;
  STDMETHOD(get_cdromCollection)(IWMPCdromCollection **collection) override;
  STDMETHOD(get_closedCaption)(IWMPClosedCaption **caption) override;
  STDMETHOD(get_isOnline)(VARIANT_BOOL *online) override;
  STDMETHOD(get_Error)(IWMPError **error) override;
  STDMETHOD(get_status)(BSTR *status) override;
  // IConnectionPointContainer
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints **points) override;
  STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint **point) override;

 private:
  friend class EventPoint;
  virtual ~PlayerCore();
  HRESULT NotHere(const char *method);

  CallLog &log;
  std::string logName;
  EventPoint point;
  PlayerMedia *media = nullptr;
  LONG references = 1;
};

}  // namespace wmp_host
