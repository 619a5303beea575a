// The object's one connection point, DWebBrowserEvents2. It lives inside the
// browser object and shares its reference count.
#pragma once

#include <exdisp.h>
#include <ocidl.h>

#include <utility>
#include <vector>

namespace fake_browser {

class EventPoint : public IConnectionPoint {
 public:
  EventPoint(IUnknown *owner, IConnectionPointContainer *container);
  ~EventPoint();

  STDMETHODIMP QueryInterface(REFIID riid, void **out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  STDMETHODIMP GetConnectionInterface(IID *iid) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer **out) override;
  STDMETHODIMP Advise(IUnknown *sink, DWORD *cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections **out) override;

  // The connected sinks, each with a reference the caller gives back.
  std::vector<IDispatch *> Sinks() const;
  void DisconnectAll();

 private:
  IUnknown *owner_;
  IConnectionPointContainer *container_;
  std::vector<std::pair<DWORD, IDispatch *>> sinks_;
  DWORD nextCookie_ = 1;
};

}  // namespace fake_browser
