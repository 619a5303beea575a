#include "Application.h"

#include <uxtheme.h>

#include <algorithm>
#include <vector>

namespace forms {
namespace Application {

namespace {

std::vector<MessageFilter *> &Filters() {
  static std::vector<MessageFilter *> filters;
  return filters;
}

bool Filtered(MSG &message) {
  // A filter may remove itself while it runs.
  const std::vector<MessageFilter *> filters = Filters();
  for (MessageFilter *filter : filters) {
    if (filter->PreFilterMessage(message)) return true;
  }
  return false;
}

}  // namespace

void EnableVisualStyles() {
  SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS | STAP_ALLOW_WEBCONTENT);
}

bool VisualStylesEnabled() { return (GetThemeAppProperties() & STAP_ALLOW_WEBCONTENT) != 0; }

void DoEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (Filtered(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void AddMessageFilter(MessageFilter &filter) { Filters().push_back(&filter); }

void RemoveMessageFilter(MessageFilter &filter) {
  auto &filters = Filters();
  filters.erase(std::remove(filters.begin(), filters.end(), &filter), filters.end());
}

}  // namespace Application
}  // namespace forms
