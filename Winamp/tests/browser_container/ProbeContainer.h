// A container that records every hook call as one line of text and lets the
// tests read its state.
#pragma once

#include <string>
#include <vector>

#include "browser/HTMLContainer.h"

// Output is recorded as one line of text per hook call.
std::string Describe(const void *pointer);
// A text value comes out in single quotes, as in "BeforeNavigate2 'about:blank'".
std::string Describe(BSTR text);

class ProbeContainer : public HTMLContainer {
 public:
  using HTMLContainer::HTMLContainer;

  // Holds one line per hook call, in the order the calls arrived. It is public so tests can read
  // it and clear it between steps.
  std::vector<std::string> hooks;

  // These accessors expose the protected state of HTMLContainer, so tests can check reference
  // counts, layout and whether the control and browser objects exist.
  LONG Count() const { return refCount; }
  RECT ObjectRect() const { return objectRect; }
  bool HasControl() const { return control.Get() != nullptr; }
  bool HasBrowser() const { return browser.Get() != nullptr; }
  // Returns the raw pointer held by hostCss, which is null when nothing is held.
  const wchar_t *HostCss() const { return hostCss.get(); }

  void OnBeforeNavigate2(IDispatch *window, BSTR address, LONG flags, BSTR targetFrame, VARIANT *postData,
                         BSTR headers, VARIANT_BOOL *cancel) override;
  void PreBeforeNavigate2() override;
  void OnNavigateError(IDispatch *window, BSTR address, BSTR frame, LONG status, VARIANT_BOOL *cancel) override;
  void PreNavigateError(const wchar_t *url) override;
  void OnNavigateComplete2(IDispatch *window, BSTR address) override;
  void PreNavigateComplete2() override;
  void OnDocumentComplete(IDispatch *window, BSTR address) override;
  void OnDownloadBegin() override;
  void OnDownloadComplete() override;
  void OnFileDownload(VARIANT_BOOL activeDocument, VARIANT_BOOL *cancel) override;
  void OnNewWindow2(IDispatch **window, VARIANT_BOOL *cancel) override;
  void OnNewWindow3(IDispatch **window, VARIANT_BOOL *cancel, DWORD flags, BSTR context, BSTR address) override;
  void OnProgressChange(LONG progress, LONG maximum) override;
  void OnStatusTextChange(BSTR text) override;

 private:
  // The only writer of hooks.
  void Record(const std::string &line) { hooks.push_back(line); }
};
