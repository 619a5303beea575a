// The player's UI plug-in interface. mingw-w64 declares the player's core,
// media and event interfaces (<wmp.h>) but not this one.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <wmp.h>

// The player hands its core over through SetCore, asks for the pane's window
// with Create and drops it with Destroy. SetProperty takes the value by
// pointer: a VARIANT passed by value would leave the stdcall stack unbalanced
// against the player's caller.
MIDL_INTERFACE("4C5E8F9F-AD3E-4BF9-9753-FCD30D6D38DD")
IWMPPluginUI : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetCore(IWMPCore *core) = 0;
  virtual HRESULT STDMETHODCALLTYPE Create(HWND parent, HWND *window) = 0;
  virtual HRESULT STDMETHODCALLTYPE Destroy() = 0;
  virtual HRESULT STDMETHODCALLTYPE DisplayPropertyPage(HWND parent) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetProperty(const WCHAR *name, VARIANT *value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetProperty(const WCHAR *name, const VARIANT *value) = 0;
  virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG *message) = 0;
};
__CRT_UUID_DECL(IWMPPluginUI, 0x4C5E8F9F, 0xAD3E, 0x4BF9, 0x97, 0x53, 0xFC, 0xD3, 0x0D, 0x6D, 0x38, 0xDD)
