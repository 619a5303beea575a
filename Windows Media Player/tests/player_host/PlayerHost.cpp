#include "PlayerHost.h"

#include <chrono>

#include "Pump.h"
#include "WinePath.h"

namespace wmp_host {

const CLSID kPluginClsid = {0x7669655C, 0x2100, 0x4E81, {0xBA, 0x65, 0x73, 0x25, 0xBF, 0x9E, 0x4F, 0xEB}};
const wchar_t kPluginClsidText[] = L"{7669655C-2100-4e81-BA65-7325BF9E4FEB}";
const IID kPluginUiIid = {0x4C5E8F9F, 0xAD3E, 0x4BF9, {0x97, 0x53, 0xFC, 0xD3, 0x0D, 0x6D, 0x38, 0xDD}};
const IID kEventsIid = {0x19A6627B, 0xDA9E, 0x47C1, {0xBB, 0x23, 0x00, 0xB5, 0xE6, 0x68, 0x23, 0x6A}};
const IID kCoreIid = {0xD84CCA99, 0xCCE2, 0x11D2, {0x9E, 0xCC, 0x00, 0x00, 0xF8, 0x08, 0x59, 0x81}};
const IID kMediaIid = {0x94D55E95, 0x3FAC, 0x11D3, {0xB1, 0x55, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}};

namespace {

// On 32-bit Windows this flag is ignored, so the same helpers work there unchanged.
constexpr REGSAM kView = KEY_WOW64_32KEY;

}  // namespace

std::wstring ShippedPlugin() { return testing_support::WinePath(WMP_SHIPPED_PLUGIN); }

std::wstring ScriptInSources() { return testing_support::WinePath(WMP_REGISTRY_SCRIPT); }

// If LoadLibraryW fails, module stays null and no export is looked up, so every function pointer
// stays null; Module() tells whether the load worked.
Server::Server(const std::wstring &path) {
  module = LoadLibraryW(path.c_str());
  if (!module) return;
  canUnloadNow = reinterpret_cast<decltype(canUnloadNow)>(Export("DllCanUnloadNow"));
  getClassObject = reinterpret_cast<decltype(getClassObject)>(Export("DllGetClassObject"));
  registerServer = reinterpret_cast<decltype(registerServer)>(Export("DllRegisterServer"));
  unregisterServer = reinterpret_cast<decltype(unregisterServer)>(Export("DllUnregisterServer"));
}

void *Server::Export(const char *name) const { return reinterpret_cast<void *>(GetProcAddress(module, name)); }

// Each Server holds the one LoadLibraryW reference it took and gives back just that one; copying
// is deleted so no two objects free the same load.
Server::~Server() {
  if (module) FreeLibrary(module);
}

ToolRun RunRegsvr32(const std::wstring &dll, bool unregister) {
  ToolRun run;
  // The path is wrapped in double quotes so spaces and apostrophes in it reach regsvr32 as one
  // argument.
  std::wstring command = std::wstring(L"regsvr32.exe /s ") + (unregister ? L"/u " : L"") + L"\"" + dll + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  auto start = std::chrono::steady_clock::now();
  // CreateProcessW may write into its command line, so it gets the string's own mutable buffer. On
  // failure the run comes back with finished false and exit code 0.
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return run;
  // Serve this thread's windows meanwhile: the tool's broadcast must not wait on them.
  run.finished = testing_support::PumpUntil(
      [&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, 60000);
  // The time includes process start-up, since start is taken before CreateProcessW.
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // If the process has not ended by now, GetExitCodeProcess reports STILL_ACTIVE rather than a
  // real exit code.
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return run;
}

PluginListWatcher::PluginListWatcher() {
  // RegisterWindowMessageA returns the same number in every process for the same name, so this
  // matches the broadcast sent under that name from regsvr32's process.
  message = RegisterWindowMessageA(kPluginListMessage);
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"PluginListWatcher";
  // A second watcher in the same process fails to register the class again, but the class stays
  // registered from the first, so CreateWindowExW still succeeds.
  RegisterClassW(&windowClass);
  // Top-level and never shown, as a player's hidden message window.
  window = CreateWindowExW(0, L"PluginListWatcher", L"", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), this);
  // Procedure reads the watcher from GWLP_USERDATA, which is set only after creation returns;
  // messages sent during CreateWindowExW find null and go straight to DefWindowProcW.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

PluginListWatcher::~PluginListWatcher() {
  if (window) DestroyWindow(window);
}

// The count adds up over the watcher's life and is never reset, so a test that registers and then
// unregisters expects 1 and then 2.
int PluginListWatcher::Count() {
  testing_support::PumpFor(300);
  return count;
}

LRESULT CALLBACK PluginListWatcher::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto *watcher = reinterpret_cast<PluginListWatcher *>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Only the plug-in list message with both parameters zero counts; the same message with other
  // parameters passes uncounted.
  if (watcher && message == watcher->message && wParam == 0 && lParam == 0) ++watcher->count;
  return DefWindowProcW(window, message, wParam, lParam);
}

bool KeyExists(HKEY root, const std::wstring &path) {
  HKEY key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | kView, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

Value ReadValue(HKEY root, const std::wstring &path, const wchar_t *name) {
  Value value;
  HKEY key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | kView, &key) != ERROR_SUCCESS) return value;
  BYTE data[2048] = {};
  // One wchar_t is held back and the buffer starts zeroed, so a REG_SZ value stored without its
  // terminator still ends in a zero when read as text. A value larger than the buffer fails with
  // ERROR_MORE_DATA and reads as not found.
  DWORD size = sizeof data - sizeof(wchar_t);
  if (RegQueryValueExW(key, name, nullptr, &value.type, data, &size) == ERROR_SUCCESS) {
    value.found = true;
    if (value.type == REG_SZ) {
      value.text = reinterpret_cast<const wchar_t *>(data);
    } else if (value.type == REG_DWORD && size == sizeof(DWORD)) {
      value.number = *reinterpret_cast<const DWORD *>(data);
    }
  }
  RegCloseKey(key);
  return value;
}

std::vector<std::wstring> SubKeys(HKEY root, const std::wstring &path) {
  std::vector<std::wstring> names;
  HKEY key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | kView, &key) != ERROR_SUCCESS) return names;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    // The length goes in as the buffer size in characters and comes back as the name's length
    // without its terminator, which is what emplace_back copies. Enumeration stops at the first
    // failure, normally ERROR_NO_MORE_ITEMS.
    DWORD length = 256;
    if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  RegCloseKey(key);
  return names;
}

std::vector<std::wstring> ValueNames(HKEY root, const std::wstring &path) {
  std::vector<std::wstring> names;
  HKEY key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | kView, &key) != ERROR_SUCCESS) return names;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = 256;
    // The key's default value enumerates under an empty name, so a list can hold L"".
    if (RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  RegCloseKey(key);
  return names;
}

LONG DeleteTree(HKEY root, const std::wstring &path) {
  // The path splits at its last backslash: for CLSID\{...} the parent CLSID is opened and {...} is
  // deleted with every sub-key. A parent that cannot be opened returns its error, e.g.
  // ERROR_FILE_NOT_FOUND, and nothing is deleted.
  size_t split = path.rfind(L'\\');
  HKEY parent;
  LONG code = RegOpenKeyExW(root, path.substr(0, split).c_str(), 0, KEY_ALL_ACCESS | kView, &parent);
  if (code != ERROR_SUCCESS) return code;
  code = RegDeleteTreeW(parent, path.substr(split + 1).c_str());
  RegCloseKey(parent);
  return code;
}

LONG CreateKey(HKEY root, const std::wstring &path, DWORD options) {
  HKEY key;
  // An existing key is opened as it is and keeps its own volatile or non-volatile option; options
  // only applies to keys made here.
  LONG code = RegCreateKeyExW(root, path.c_str(), 0, nullptr, options, KEY_ALL_ACCESS | kView, nullptr, &key, nullptr);
  if (code == ERROR_SUCCESS) RegCloseKey(key);
  return code;
}

LONG WriteString(HKEY root, const std::wstring &path, const wchar_t *name, const std::wstring &text) {
  HKEY key;
  LONG code = RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | kView, nullptr, &key, nullptr);
  if (code != ERROR_SUCCESS) return code;
  code = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return code;
}

std::wstring ClassKey() { return std::wstring(L"CLSID\\") + kPluginClsidText; }

std::wstring PluginKey() { return std::wstring(kUiPluginsKey) + L"\\" + kPluginClsidText; }

// Both results are ignored, so a key already gone does not stop the other from being deleted.
void ForgetRegistration() {
  DeleteTree(HKEY_CLASSES_ROOT, ClassKey());
  DeleteTree(HKEY_LOCAL_MACHINE, PluginKey());
}

std::vector<ListedPlugin> ListPlugins() {
  std::vector<ListedPlugin> plugins;
  for (const std::wstring &name : SubKeys(HKEY_LOCAL_MACHINE, kUiPluginsKey)) {
    ListedPlugin plugin;
    // Sub-keys that do not parse as a class identifier are skipped, not listed.
    if (FAILED(CLSIDFromString(name.c_str(), &plugin.clsid))) continue;
    std::wstring key = std::wstring(kUiPluginsKey) + L"\\" + name;
    // A missing value reads as empty text or 0, since ReadValue then returns a default Value.
    plugin.friendlyName = ReadValue(HKEY_LOCAL_MACHINE, key, L"FriendlyName").text;
    plugin.description = ReadValue(HKEY_LOCAL_MACHINE, key, L"Description").text;
    plugin.capabilities = ReadValue(HKEY_LOCAL_MACHINE, key, L"Capabilities").number;
    plugins.push_back(plugin);
  }
  return plugins;
}

}  // namespace wmp_host
