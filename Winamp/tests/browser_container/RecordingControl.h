// An HTMLControl that records the navigation events it sees, for the tests
// against a real or fake browser control.
#pragma once

#include <string>
#include <vector>

#include "browser/HTMLControl.h"
#include "Pump.h"

class RecordingControl : public HTMLControl {
 public:
  std::vector<std::string> events;
  // Addresses of BeforeNavigate2 exactly as the browser gave them.
  std::vector<std::wstring> addresses;
  // Site methods the browser called, in order.
  std::vector<std::string> siteCalls;
  int completions = 0;

  STDMETHODIMP ShowObject() override { return Note("ShowObject", HTMLControl::ShowObject()); }
  STDMETHODIMP OnShowWindow(BOOL show) override { return Note("OnShowWindow", HTMLControl::OnShowWindow(show)); }
  STDMETHODIMP CanInPlaceActivate() override {
    return Note("CanInPlaceActivate", HTMLControl::CanInPlaceActivate());
  }
  STDMETHODIMP OnInPlaceActivate() override { return Note("OnInPlaceActivate", HTMLControl::OnInPlaceActivate()); }
  STDMETHODIMP OnUIActivate() override { return Note("OnUIActivate", HTMLControl::OnUIActivate()); }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame **frame, IOleInPlaceUIWindow **document, LPRECT position,
                                LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
    return Note("GetWindowContext", HTMLControl::GetWindowContext(frame, document, position, clip, info));
  }
  STDMETHODIMP OnInPlaceDeactivate() override {
    return Note("OnInPlaceDeactivate", HTMLControl::OnInPlaceDeactivate());
  }
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO *info) override { return Note("GetHostInfo", HTMLControl::GetHostInfo(info)); }

  void OnBeforeNavigate2(IDispatch *window, BSTR address, LONG flags, BSTR targetFrame, VARIANT *postData,
                         BSTR headers, VARIANT_BOOL *cancel) override;
  void OnNavigateError(IDispatch *window, BSTR address, BSTR frame, LONG status, VARIANT_BOOL *cancel) override;
  void OnNavigateComplete2(IDispatch *window, BSTR address) override;

  LONG Count() const { return refCount; }
  RECT ObjectRect() const { return objectRect; }
  bool HasControl() const { return control.Get() != nullptr; }

 private:
  HRESULT Note(const char *name, HRESULT result) {
    siteCalls.push_back(name);
    return result;
  }
};

using testing_support::PumpUntil;

// Runs the thread's messages for a while, e.g. to let late events arrive.
void PumpFor(int ms);

// Takes a WM_QUIT from the calling thread's queue; its exit code, or -1.
int TakeQuitMessage();
