/*
 * Renders each event hook call as one line of text through Record, for tests to compare with
 * expected strings: pointers print as their addresses, BSTRs as quoted ASCII, numbers in decimal,
 * and the Pre hooks as their bare names.
 */
#include "ProbeContainer.h"

#include <cstdio>

// Pointers go through %p, so tests build expected lines with this same function instead of writing
// addresses out; a null pointer prints in the same format.
std::string Describe(const void *pointer) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

// Null gives (null); otherwise the text is quoted and each character from 0x80 up becomes '?', so
// a followed by any such character gives 'a?'. Reading stops at the first null character, not at
// the BSTR's stored length.
std::string Describe(BSTR text) {
  if (!text) return "(null)";
  std::string narrow;
  for (const wchar_t *p = text; *p; ++p) narrow += *p < 0x80 ? static_cast<char>(*p) : '?';
  return "'" + narrow + "'";
}

void ProbeContainer::OnBeforeNavigate2(IDispatch *window, BSTR address, LONG flags, BSTR targetFrame,
                                       VARIANT *postData, BSTR headers, VARIANT_BOOL *cancel) {
  Record("OnBeforeNavigate2 " + Describe(window) + " " + Describe(address) + " " + std::to_string(flags) + " " +
         Describe(targetFrame) + " " + Describe(postData) + " " + Describe(headers) + " " + Describe(cancel));
}
void ProbeContainer::PreBeforeNavigate2() { Record("PreBeforeNavigate2"); }
void ProbeContainer::OnNavigateError(IDispatch *window, BSTR address, BSTR frame, LONG status,
                                     VARIANT_BOOL *cancel) {
  Record("OnNavigateError " + Describe(window) + " " + Describe(address) + " " + Describe(frame) + " " +
         std::to_string(status) + " " + Describe(cancel));
}
// The address passed in is ignored; only the call is recorded.
void ProbeContainer::PreNavigateError(const wchar_t *) { Record("PreNavigateError"); }
void ProbeContainer::OnNavigateComplete2(IDispatch *window, BSTR address) {
  Record("OnNavigateComplete2 " + Describe(window) + " " + Describe(address));
}
void ProbeContainer::PreNavigateComplete2() { Record("PreNavigateComplete2"); }
void ProbeContainer::OnDocumentComplete(IDispatch *window, BSTR address) {
  Record("OnDocumentComplete " + Describe(window) + " " + Describe(address));
}
void ProbeContainer::OnDownloadBegin() { Record("OnDownloadBegin"); }
void ProbeContainer::OnDownloadComplete() { Record("OnDownloadComplete"); }
void ProbeContainer::OnFileDownload(VARIANT_BOOL activeDocument, VARIANT_BOOL *cancel) {
  // std::to_string on a VARIANT_BOOL prints VARIANT_TRUE as -1 and VARIANT_FALSE as 0.
  Record("OnFileDownload " + std::to_string(activeDocument) + " " + Describe(cancel));
}
void ProbeContainer::OnNewWindow2(IDispatch **window, VARIANT_BOOL *cancel) {
  Record("OnNewWindow2 " + Describe(window) + " " + Describe(cancel));
}
void ProbeContainer::OnNewWindow3(IDispatch **window, VARIANT_BOOL *cancel, DWORD flags, BSTR context,
                                  BSTR address) {
  Record("OnNewWindow3 " + Describe(window) + " " + Describe(cancel) + " " + std::to_string(flags) + " " +
         Describe(context) + " " + Describe(address));
}
void ProbeContainer::OnProgressChange(LONG progress, LONG maximum) {
  Record("OnProgressChange " + std::to_string(progress) + " " + std::to_string(maximum));
}
void ProbeContainer::OnStatusTextChange(BSTR text) { Record("OnStatusTextChange " + Describe(text)); }
