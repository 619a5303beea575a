/*
 * Connection point for DWebBrowserEvents2 in the fake browser. It keeps no reference count of its
 * own: AddRef and Release go to its owner. Advise stores each sink's IDispatch under a new cookie
 * and raises the shared heldSiteReferences count; Unadvise and DisconnectAll release sinks and
 * lower it. Sinks hands out AddRef'd copies that the caller must release.
 */
#include "EventPoint.h"

#include <olectl.h>

#include "FakeState.h"

namespace fake_browser {

// No references are taken on owner or container, so both must outlive this point.
EventPoint::EventPoint(IUnknown *owner, IConnectionPointContainer *container)
    : owner_(owner), container_(container) {}

EventPoint::~EventPoint() { DisconnectAll(); }

STDMETHODIMP EventPoint::QueryInterface(REFIID riid, void **out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IConnectionPoint)) {
    *out = static_cast<IConnectionPoint *>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) EventPoint::AddRef() { return owner_->AddRef(); }

STDMETHODIMP_(ULONG) EventPoint::Release() { return owner_->Release(); }

STDMETHODIMP EventPoint::GetConnectionInterface(IID *iid) {
  Log("IConnectionPoint::GetConnectionInterface");
  if (!iid) return E_POINTER;
  *iid = DIID_DWebBrowserEvents2;
  return S_OK;
}

STDMETHODIMP EventPoint::GetConnectionPointContainer(IConnectionPointContainer **out) {
  Log("IConnectionPoint::GetConnectionPointContainer");
  if (!out) return E_POINTER;
  *out = container_;
  container_->AddRef();
  return S_OK;
}

STDMETHODIMP EventPoint::Advise(IUnknown *sink, DWORD *cookie) {
  if (!sink || !cookie) {
    Log("IConnectionPoint::Advise null");
    return E_POINTER;
  }
  // As the real control: the event interface itself first, then IDispatch.
  IDispatch *dispatch = nullptr;
  // A query that succeeds with a null pointer counts as a failure; dispatch is reset before the
  // IDispatch query.
  if (FAILED(sink->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void **>(&dispatch))) ||
      !dispatch) {
    dispatch = nullptr;
    if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(&dispatch))) || !dispatch) {
      Log("IConnectionPoint::Advise no IDispatch");
      *cookie = 0;
      return CONNECT_E_CANNOTCONNECT;
    }
  }
  // Every held sink is counted, so tests can check that all of them were let go.
  InterlockedIncrement(&heldSiteReferences);
  *cookie = nextCookie_++;
  sinks_.emplace_back(*cookie, dispatch);
  LogF("IConnectionPoint::Advise cookie=%lu", *cookie);
  return S_OK;
}

STDMETHODIMP EventPoint::Unadvise(DWORD cookie) {
  LogF("IConnectionPoint::Unadvise %lu", cookie);
  for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
    if (it->first == cookie) {
      IDispatch *sink = it->second;
      // The entry leaves the list before Release, so any call the sink makes while releasing no
      // longer finds it.
      sinks_.erase(it);
      sink->Release();
      InterlockedDecrement(&heldSiteReferences);
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

STDMETHODIMP EventPoint::EnumConnections(IEnumConnections **out) {
  Log("IConnectionPoint::EnumConnections");
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

// Each pointer is AddRef'd, so events can be fired while sinks are added or removed; the caller
// releases each one.
std::vector<IDispatch *> EventPoint::Sinks() const {
  std::vector<IDispatch *> copy;
  for (const auto &s : sinks_) {
    s.second->AddRef();
    copy.push_back(s.second);
  }
  return copy;
}

void EventPoint::DisconnectAll() {
  // The list is emptied before any sink is released, so an Unadvise made during a release finds
  // nothing; clear() makes the moved-from vector empty for certain.
  auto sinks = std::move(sinks_);
  sinks_.clear();
  for (auto &s : sinks) {
    s.second->Release();
    InterlockedDecrement(&heldSiteReferences);
  }
}

}  // namespace fake_browser
