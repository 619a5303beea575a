// The site that hosts one control inside a control-host window: it creates
// the control, activates it in place over the window's client area, keeps it
// sized to the window and takes it down when the window goes. One object
// serves as client site, in-place site and frame, with one reference count.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <oleidl.h>

#include <string>

#include "atl/ComMap.h"
#include "atl/ComPtr.h"
#include "atl/ObjectRoot.h"

// What a control-host window's WM_ATLGETHOST answer offers.
MIDL_INTERFACE("338ED24E-E1F1-4A5B-974E-F0095E0005F6")
IAxHostWindow : public IUnknown {
  // Creates the control named by a class identifier in braces or a ProgID,
  // initialises it from stream (or as new) and activates it in the window.
  // container receives the host's IUnknown, control the control's; either
  // may be null. A control hosted before is taken down first.
  virtual HRESULT STDMETHODCALLTYPE CreateControlEx(LPCOLESTR name, IStream *stream, IUnknown **container,
                                                    IUnknown **control) = 0;
  // QueryInterface on the hosted control; E_FAIL without one.
  virtual HRESULT STDMETHODCALLTYPE QueryControl(REFIID iid, void **result) = 0;
};
__CRT_UUID_DECL(IAxHostWindow, 0x338ED24E, 0xE1F1, 0x4A5B, 0x97, 0x4E, 0xF0, 0x09, 0x5E, 0x00, 0x05, 0xF6)

class CAxHost : public CComObjectRootEx<CComSingleThreadModel>,
                public IAxHostWindow,
                public IOleClientSite,
                public IOleInPlaceSite,
                public IOleInPlaceFrame {
 public:
  static const ComMapEntry *_GetEntries();
  HRESULT QueryComMap(REFIID iid, void **result) { return ComMapQuery(this, _GetEntries(), iid, result); }

  // A new host for window, with one reference for the caller. A license key
  // makes controls come from IClassFactory2::CreateInstanceLic.
  static HRESULT Make(HWND window, const wchar_t *license, CAxHost **host);

  // From the window's procedure.
  void OnSize(int width, int height);
  // Deactivates, closes and lets go of the control, and forgets the window.
  void TakeDown();

  // IAxHostWindow
  STDMETHOD(CreateControlEx)(LPCOLESTR name, IStream *stream, IUnknown **container, IUnknown **control) override;
  STDMETHOD(QueryControl)(REFIID iid, void **result) override;

  // IOleClientSite
  STDMETHOD(SaveObject)() override;
  STDMETHOD(GetMoniker)(DWORD assign, DWORD which, IMoniker **moniker) override;
  STDMETHOD(GetContainer)(IOleContainer **container) override;
  STDMETHOD(ShowObject)() override;
  STDMETHOD(OnShowWindow)(BOOL show) override;
  STDMETHOD(RequestNewObjectLayout)() override;

  // IOleWindow, for the in-place site and the frame alike
  STDMETHOD(GetWindow)(HWND *window) override;
  STDMETHOD(ContextSensitiveHelp)(BOOL enterMode) override;

  // IOleInPlaceSite
  STDMETHOD(CanInPlaceActivate)() override;
  STDMETHOD(OnInPlaceActivate)() override;
  STDMETHOD(OnUIActivate)() override;
  STDMETHOD(GetWindowContext)(IOleInPlaceFrame **frame, IOleInPlaceUIWindow **document, LPRECT position,
                              LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) override;
  STDMETHOD(Scroll)(SIZE extent) override;
  STDMETHOD(OnUIDeactivate)(BOOL undoable) override;
  STDMETHOD(OnInPlaceDeactivate)() override;
  STDMETHOD(DiscardUndoState)() override;
  STDMETHOD(DeactivateAndUndo)() override;
  STDMETHOD(OnPosRectChange)(LPCRECT position) override;

  // IOleInPlaceUIWindow
  STDMETHOD(GetBorder)(LPRECT border) override;
  STDMETHOD(RequestBorderSpace)(LPCBORDERWIDTHS widths) override;
  STDMETHOD(SetBorderSpace)(LPCBORDERWIDTHS widths) override;
  STDMETHOD(SetActiveObject)(IOleInPlaceActiveObject *object, LPCOLESTR name) override;

  // IOleInPlaceFrame
  STDMETHOD(InsertMenus)(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
  STDMETHOD(SetMenu)(HMENU shared, HOLEMENU descriptor, HWND activeObject) override;
  STDMETHOD(RemoveMenus)(HMENU shared) override;
  STDMETHOD(SetStatusText)(LPCOLESTR text) override;
  STDMETHOD(EnableModeless)(BOOL enable) override;
  STDMETHOD(TranslateAccelerator)(LPMSG message, WORD id) override;

 private:
  HRESULT Activate(IStream *stream);
  void ReleaseControl();

  HWND window = nullptr;
  std::wstring license;
  ComPtr<IUnknown> control;
  ComPtr<IOleObject> oleObject;
  ComPtr<IOleInPlaceObject> inPlaceObject;
  bool inPlaceActive = false;
};
