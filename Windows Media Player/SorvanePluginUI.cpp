// CSorvane as the player's UI plug-in: the core, the pane's window with its
// browser, and the pane's properties.
#include <sorvane>

#include "atl/Guard.h"

namespace {

const wchar_t kBrowserControl[] = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";

}  // namespace

// The old core is let go, subscription first, before the new one is asked
// anything. The new core stays held even when it cannot be subscribed to.
HRESULT CSorvane::SetCore(IWMPCore *core) {
  return Guarded(E_OUTOFMEMORY, [&] { return Subscribe(core); });
}

HRESULT CSorvane::Subscribe(IWMPCore *core) {
  ReleaseCore();
  if (!core) return S_OK;
  m_spCore = core;

  ComPtr<IConnectionPointContainer> spConnectionContainer;
  HRESULT hr = core->QueryInterface(IID_IConnectionPointContainer, spConnectionContainer.ReceiveVoid());
  if (FAILED(hr)) return hr;
  hr = spConnectionContainer->FindConnectionPoint(__uuidof(IWMPEvents), m_spConnectionPoint.Receive());
  if (FAILED(hr)) return hr;
  hr = m_spConnectionPoint->Advise(GetIdentity(), &m_dwAdviseCookie);
  // A cookie of 0 could never be given back: such a point is not kept.
  if (FAILED(hr) || m_dwAdviseCookie == 0) {
    m_spConnectionPoint.Reset();
    m_dwAdviseCookie = 0;
  }
  return hr;
}

// S_OK whenever the handle can be returned, window and browser or not: the
// window and the page are guarded each by itself, so that a window without
// memory for its object is a null handle, and a page without memory for its
// address costs only that page.
HRESULT CSorvane::Create(HWND parent, HWND *window) {
  if (!window) return E_UNEXPECTED;
  Guarded([&] { CreateHostWindow(parent); });
  *window = m_pWindow ? m_pWindow->m_hWnd : nullptr;
  if (m_spCore && m_spBrowser) Guarded([&] { ShowTrackPage(); });
  return S_OK;
}

void CSorvane::CreateHostWindow(HWND parent) {
  // One pane at a time: an earlier window and its browser go first, or the
  // player would be left with a window that no one destroys.
  DestroyHostWindow();
  m_spBrowser.Reset();
  m_spBrowserUnknown.Reset();

  RECT rcPos = {};
  GetClientRect(parent, &rcPos);
  auto host = std::make_unique<CAxWindow>();
  // An empty title: the control is created below, not from the title.
  if (host->Create(parent, rcPos, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, nullptr)) {
    m_pWindow = std::move(host);
    m_pWindow->CreateControlEx(kBrowserControl, nullptr, nullptr, m_spBrowserUnknown.Receive());
  }
  if (m_spBrowserUnknown) m_spBrowser.QueryFrom(m_spBrowserUnknown);
}

HRESULT CSorvane::Destroy() {
  return Guarded(E_UNEXPECTED, [&] {
    if (!m_pWindow) return E_UNEXPECTED;
    // The browser references stay until the next Create or the object's end.
    DestroyHostWindow();
    return S_OK;
  });
}

void CSorvane::DestroyHostWindow() {
  if (!m_pWindow) return;
  m_pWindow->DestroyWindow();
  m_pWindow.reset();
}

// The methods below only look at their arguments and the object's members:
// nothing there can throw, and they need no guard.

// The plug-in has no settings to show.
HRESULT CSorvane::DisplayPropertyPage(HWND) { return S_OK; }

HRESULT CSorvane::GetProperty(const WCHAR *name, VARIANT *value) {
  if (!value) return E_POINTER;
  if (lstrcmpiW(name, L"DefaultWidth") == 0 || lstrcmpiW(name, L"DefaultHeight") == 0) {
    // The player hands in an empty VARIANT: what it held is not freed.
    value->vt = VT_I4;
    value->lVal = 100;
    return S_OK;
  }
  return E_NOTIMPL;
}

HRESULT CSorvane::SetProperty(const WCHAR *, const VARIANT *) { return E_NOTIMPL; }

// The plug-in takes no keys: S_FALSE leaves each one to the player.
HRESULT CSorvane::TranslateAccelerator(MSG *message) {
  if (!m_pWindow) return E_UNEXPECTED;
  if (!message) return E_POINTER;
  return S_FALSE;
}
