// A minimal OLE container site for the tests of the fake browser (and of the
// real one): client site, in-place site and frame, document host UI handler,
// and the IDispatch that answers ambient properties and records events.
#pragma once

#include <windows.h>

#include <exdisp.h>
#include <mshtmhst.h>
#include <ocidl.h>
#include <oleidl.h>

#include <functional>
#include <string>
#include <vector>

class TestSite : public IOleClientSite,
                 public IOleInPlaceSite,
                 public IOleInPlaceFrame,
                 public IDocHostUIHandler,
                 public IDispatch {
 public:
  struct Event {
    DISPID id;
    std::string url;     // the URL argument, UTF-8
    LONG status;         // NavigateError's status code
    std::string types;   // the arguments' VARTYPEs, last argument first
    DWORD thread;        // thread that delivered it
  };

  explicit TestSite(HWND host);
  virtual ~TestSite();

  ULONG Refs() const { return refs_; }
  const std::vector<Event> &Events() const { return events_; }
  std::vector<Event> EventsOf(DISPID id) const;
  void ClearEvents() { events_.clear(); }
  // What the next events' Invoke answers; BeforeNavigate2 cancels when asked.
  HRESULT invokeResult = S_OK;
  bool cancelNavigation = false;
  bool offerHostInfo = true;
  LONG downloadControl = 0x4030;
  // What GetExternal hands out (with a reference added); none: E_NOTIMPL.
  IDispatch *external = nullptr;
  // Runs inside Invoke after an event was recorded, as a container's hook would.
  std::function<void(const Event &)> onEvent;
  std::vector<std::string> calls;  // site methods the browser called

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void **out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker **) override { return E_NOTIMPL; }
  STDMETHODIMP GetContainer(IOleContainer **c) override {
    if (c) *c = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
  // IOleWindow, shared by the in-place site and the frame
  STDMETHODIMP GetWindow(HWND *window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override;
  STDMETHODIMP OnInPlaceActivate() override;
  STDMETHODIMP OnUIActivate() override;
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame **frame, IOleInPlaceUIWindow **document, LPRECT position,
                                LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override;
  STDMETHODIMP OnInPlaceDeactivate() override;
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }
  // IOleInPlaceUIWindow / IOleInPlaceFrame
  STDMETHODIMP GetBorder(LPRECT) override { return E_NOTIMPL; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject *, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return E_NOTIMPL; }
  STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }
  // IDocHostUIHandler
  STDMETHODIMP ShowContextMenu(DWORD, POINT *, IUnknown *, IDispatch *) override { return E_NOTIMPL; }
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO *info) override;
  STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject *, IOleCommandTarget *, IOleInPlaceFrame *,
                      IOleInPlaceUIWindow *) override { return E_NOTIMPL; }
  STDMETHODIMP HideUI() override { return E_NOTIMPL; }
  STDMETHODIMP UpdateUI() override { return E_NOTIMPL; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow *, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(LPMSG, const GUID *, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetOptionKeyPath(LPOLESTR *, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetDropTarget(IDropTarget *, IDropTarget **) override { return E_NOTIMPL; }
  STDMETHODIMP GetExternal(IDispatch **d) override {
    if (!d) return E_POINTER;
    *d = external;
    if (!external) return E_NOTIMPL;
    external->AddRef();
    return S_OK;
  }
  STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR *) override { return E_NOTIMPL; }
  STDMETHODIMP FilterDataObject(IDataObject *, IDataObject **) override { return E_NOTIMPL; }
  // IDispatch: ambient properties and the browser's events
  STDMETHODIMP GetTypeInfoCount(UINT *) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS *params, VARIANT *result, EXCEPINFO *,
                      UINT *) override;

 private:
  ULONG refs_ = 1;
  HWND host_;
  std::vector<Event> events_;
};

