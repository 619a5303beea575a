/*
 * CAxWindow holds the handle of a control-host window. Create registers the classes and makes a
 * window of the unlicensed class. The other methods reach the host or its control by sending
 * WM_ATLGETHOST or WM_ATLGETCONTROL and querying the IUnknown that the window hands back.
 */
#include "atl/AxWindow.h"

#include "atl/AxHost.h"
#include "atl/AxWinClasses.h"
#include "atl/ComPtr.h"
#include "atl/Module.h"

namespace {

HRESULT AnswerOf(HWND window, UINT message, REFIID iid, void **result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  // A missing window, or a message that could not be registered, gives E_FAIL without sending
  // anything.
  if (!window || !message) return E_FAIL;
  ComPtr<IUnknown> unknown;
  // Attach takes over the reference that the window added, so it is released when unknown goes out
  // of scope.
  unknown.Attach(reinterpret_cast<IUnknown *>(SendMessageW(window, message, 0, 0)));
  if (!unknown) return E_FAIL;
  return unknown->QueryInterface(iid, result);
}

}  // namespace

LPCSTR CAxWindow::GetWndClassName() { return kAxWinClassName; }

HWND CAxWindow::Create(HWND parent, const RECT &position, LPCSTR name, DWORD style, DWORD exStyle, UINT id,
                       void *createData) {
  AtlAxWinInit();
  CComModule *module = CComModule::Instance();
  HINSTANCE instance = module ? module->GetModuleInstance() : nullptr;
  // createData reaches WM_CREATE as lpCreateParams; the unlicensed class used here never reads it.
  m_hWnd = CreateWindowExA(exStyle, kAxWinClassName, name ? name : "", style, position.left, position.top,
                           position.right - position.left, position.bottom - position.top, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, createData);
  return m_hWnd;
}

HRESULT CAxWindow::CreateControlEx(LPCOLESTR name, IStream *stream, IUnknown **container, IUnknown **control) {
  ComPtr<IAxHostWindow> host;
  HRESULT hr = QueryHost(__uuidof(IAxHostWindow), host.ReceiveVoid());
  if (FAILED(hr)) {
    if (container) *container = nullptr;
    if (control) *control = nullptr;
    return hr;
  }
  return host->CreateControlEx(name, stream, container, control);
}

HRESULT CAxWindow::QueryHost(REFIID iid, void **result) const {
  return AnswerOf(m_hWnd, AxGetHostMessage(), iid, result);
}

HRESULT CAxWindow::QueryControl(REFIID iid, void **result) const {
  return AnswerOf(m_hWnd, AxGetControlMessage(), iid, result);
}

BOOL CAxWindow::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  BOOL destroyed = ::DestroyWindow(m_hWnd);
  // The handle is forgotten only when the window was really destroyed.
  if (destroyed) m_hWnd = nullptr;
  return destroyed;
}
