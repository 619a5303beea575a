// The player's UI plug-in interface as the player calls it, declared here in
// the order of its published table ({4C5E8F9F-AD3E-4BF9-9753-FCD30D6D38DD},
// kPluginUiIid). SetProperty takes the value by pointer.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <wmp.h>

namespace wmp_host {

struct PluginUi : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetCore(IWMPCore *core) = 0;
  virtual HRESULT STDMETHODCALLTYPE Create(HWND parent, HWND *window) = 0;
  virtual HRESULT STDMETHODCALLTYPE Destroy() = 0;
  virtual HRESULT STDMETHODCALLTYPE DisplayPropertyPage(HWND parent) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetProperty(const WCHAR *name, VARIANT *value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetProperty(const WCHAR *name, const VARIANT *value) = 0;
  virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG *message) = 0;
};

}  // namespace wmp_host
