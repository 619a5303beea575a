#include "Player.h"

#include <algorithm>

#include "PlayerHost.h"

namespace wmp_host {

namespace {

const wchar_t kPaneClass[] = L"StandInPlayerPane";

void RegisterPaneClass() {
  WNDCLASSW paneClass = {};
  paneClass.lpfnWndProc = DefWindowProcW;
  paneClass.hInstance = GetModuleHandleW(nullptr);
  paneClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  paneClass.lpszClassName = kPaneClass;
  RegisterClassW(&paneClass);  // fails harmlessly once registered
}

}  // namespace

Pane::Pane(int width, int height) {
  RegisterPaneClass();
  window = CreateWindowExW(0, kPaneClass, L"Stand-in player", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40,
                           width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
}

Pane::~Pane() {
  if (window) DestroyWindow(window);
}

std::vector<HWND> Pane::Children(const char *className) const {
  std::vector<HWND> found;
  // Walks only direct children, from the first child through each next sibling; class names longer
  // than 63 characters are cut short and will not match.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpA(name, className) == 0) found.push_back(child);
  }
  return found;
}

PluginUi *CreatePlugin(HRESULT *result) {
  PluginUi *plugin = nullptr;
  HRESULT hr = CoCreateInstance(kPluginClsid, nullptr, CLSCTX_INPROC_SERVER, kPluginUiIid,
                                reinterpret_cast<void **>(&plugin));
  // The HRESULT is reported even on failure, while the pointer returned is null unless creation
  // succeeded.
  if (result) *result = hr;
  return SUCCEEDED(hr) ? plugin : nullptr;
}

IWMPEvents *EventsOf(IUnknown *plugin) {
  IWMPEvents *events = nullptr;
  if (plugin) plugin->QueryInterface(kEventsIid, reinterpret_cast<void **>(&events));
  return events;
}

HMODULE LoadedPlugin() { return GetModuleHandleW(L"PluginQuillo.dll"); }

HRESULT PluginCanUnloadNow() {
  HMODULE module = LoadedPlugin();
  if (!module) return E_FAIL;
  // The export is looked up by name at call time, so the test needs no import of the plug-in.
  auto canUnloadNow =
      reinterpret_cast<HRESULT(WINAPI *)()>(reinterpret_cast<void *>(GetProcAddress(module, "DllCanUnloadNow")));
  return canUnloadNow ? canUnloadNow() : E_FAIL;
}

std::vector<std::wstring> DriveRootEntries() {
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  // The first three characters of the system directory form the drive root; for example,
  // "C:\Windows\system32" gives "C:\*".
  std::wstring pattern = std::wstring(system, 3) + L"*";  // "C:\*"
  std::vector<std::wstring> entries;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  // FindFirstFileW already put the first match in found, so it is stored before FindNextFileW
  // runs.
  do {
    entries.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  // Sorting makes two listings comparable whatever order the file system returns.
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace wmp_host
