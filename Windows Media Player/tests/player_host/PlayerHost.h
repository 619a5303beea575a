// A stand-in for Windows Media Player, as far as the plug-in's DLL meets it:
// the registry keys where the player finds its UI plug-ins, the broadcast it
// re-reads them on, and the in-process server it loads. Its core, media items
// and pane are in PlayerCore.h, PlayerMedia.h and Player.h.
//
// Every number and name is declared here from the player's published
// interface, not taken from the plug-in's headers, so that a wrong number in
// the plug-in cannot pass by being wrong on both sides.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <string>
#include <vector>

namespace wmp_host {

// The plug-in's class, as its registry script spells it.
extern const CLSID kPluginClsid;
extern const wchar_t kPluginClsidText[];
// The player's UI plug-in interface and its event interface.
extern const IID kPluginUiIid;
extern const IID kEventsIid;
// The player's core and media item interfaces.
extern const IID kCoreIid;
extern const IID kMediaIid;

constexpr char kPluginListMessage[] = "WMPlayer_PluginAddRemove";
constexpr wchar_t kUiPluginsKey[] = L"SOFTWARE\\Microsoft\\MediaPlayer\\UIPlugins";
// Capabilities: the plug-in type in the low bits, flags in the high ones.
constexpr DWORD kPluginTypeMask = 0x0000FFFF;
constexpr DWORD kPluginTypeDisplayArea = 3;
constexpr DWORD kFlagHasPropertyPage = 0x80000000;
constexpr DWORD kFlagInstallAutorun = 0x40000000;
constexpr DWORD kFlagLaunchPropertyPage = 0x20000000;

// dist/PluginQuillo.dll, as a Windows path.
std::wstring ShippedPlugin();
// The registry script in the source tree.
std::wstring ScriptInSources();

// The DLL loaded the way COM loads an in-process server.
class Server {
 public:
  explicit Server(const std::wstring &path = ShippedPlugin());
  ~Server();
  Server(const Server &) = delete;
  Server &operator=(const Server &) = delete;

  HMODULE Module() const { return module; }
  HRESULT CanUnloadNow() const { return canUnloadNow(); }
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void **result) const { return getClassObject(clsid, iid, result); }
  HRESULT Register() const { return registerServer(); }
  HRESULT Unregister() const { return unregisterServer(); }

 private:
  void *Export(const char *name) const;

  HMODULE module = nullptr;
  HRESULT(WINAPI *canUnloadNow)() = nullptr;
  HRESULT(WINAPI *getClassObject)(REFCLSID, REFIID, void **) = nullptr;
  HRESULT(WINAPI *registerServer)() = nullptr;
  HRESULT(WINAPI *unregisterServer)() = nullptr;
};

// regsvr32 in a process of its own: /s, and /u to unregister.
struct ToolRun {
  bool finished = false;
  DWORD exitCode = 0;
  double seconds = 0;
};
ToolRun RunRegsvr32(const std::wstring &dll, bool unregister);

// A hidden top-level window that counts the plug-in list broadcast.
class PluginListWatcher {
 public:
  PluginListWatcher();
  ~PluginListWatcher();
  // What arrived, after the thread's queue has been served for a moment.
  int Count();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window = nullptr;
  UINT message = 0;
  int count = 0;
};

// The 32-bit registry view, where a 32-bit server's registration lands.
struct Value {
  bool found = false;
  DWORD type = REG_NONE;
  std::wstring text;
  DWORD number = 0;
};
bool KeyExists(HKEY root, const std::wstring &path);
Value ReadValue(HKEY root, const std::wstring &path, const wchar_t *name);
std::vector<std::wstring> SubKeys(HKEY root, const std::wstring &path);
std::vector<std::wstring> ValueNames(HKEY root, const std::wstring &path);
LONG DeleteTree(HKEY root, const std::wstring &path);
LONG CreateKey(HKEY root, const std::wstring &path, DWORD options = REG_OPTION_NON_VOLATILE);
LONG WriteString(HKEY root, const std::wstring &path, const wchar_t *name, const std::wstring &text);

std::wstring ClassKey();    // CLSID\{...} under HKEY_CLASSES_ROOT
std::wstring PluginKey();   // UIPlugins\{...} under HKEY_LOCAL_MACHINE
// Takes both keys away, as if nothing had ever been registered.
void ForgetRegistration();

// One entry of the player's plug-in list.
struct ListedPlugin {
  CLSID clsid;
  std::wstring friendlyName;
  std::wstring description;
  DWORD capabilities = 0;
};
// What the player lists: every sub-key of UIPlugins named by a class identifier.
std::vector<ListedPlugin> ListPlugins();

}  // namespace wmp_host
