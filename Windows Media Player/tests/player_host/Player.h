// What the stand-in player does with the plug-in: create it by class through
// COM, as the registration made it creatable, and give it a pane.
#pragma once

#include <windows.h>
#include <wmp.h>

#include <string>
#include <vector>

#include "PluginUi.h"

namespace wmp_host {

// The player's plug-in pane: a shown top-level window; the plug-in's window
// fills its client area.
class Pane {
 public:
  explicit Pane(int width = 420, int height = 320);
  ~Pane();
  Pane(const Pane &) = delete;
  Pane &operator=(const Pane &) = delete;

  HWND Handle() const { return window; }
  // The pane's child windows of the given class.
  std::vector<HWND> Children(const char *className) const;

 private:
  HWND window = nullptr;
};

// CoCreateInstance of the plug-in's class for its UI interface; null on failure.
PluginUi *CreatePlugin(HRESULT *result = nullptr);
// The plug-in's event interface, as its connection point would take it (a
// reference added), or null.
IWMPEvents *EventsOf(IUnknown *plugin);

// The plug-in's DLL as COM loaded it into this process (no reference taken),
// or null when it is not loaded.
HMODULE LoadedPlugin();
// DllCanUnloadNow of the loaded DLL; E_FAIL when it is not loaded.
HRESULT PluginCanUnloadNow();

// The files and folders in the root of the system drive.
std::vector<std::wstring> DriveRootEntries();

}  // namespace wmp_host
