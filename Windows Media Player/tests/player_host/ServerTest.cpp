// The shipped DLL loaded into the stand-in player's process: its exports,
// its class object and plug-in object, its lock count and its host window.
#include <gtest/gtest.h>

#include <windows.h>
#include <exdisp.h>
#include <ole2.h>

#include <map>
#include <set>
#include <string>

#include "CountingOuter.h"
#include "PlayerHost.h"
#include "Pump.h"

namespace {

using wmp_host::Server;

// The loaded module's PE headers, and an address inside it.
const IMAGE_NT_HEADERS32 *Headers(HMODULE module) {
  // A loaded module's handle is its base address, and e_lfanew in the DOS header is the offset of
  // the NT headers. They are read with the 32-bit layout.
  const BYTE *base = reinterpret_cast<const BYTE *>(module);
  return reinterpret_cast<const IMAGE_NT_HEADERS32 *>(base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
}
template <class T>
const T *At(HMODULE module, DWORD offset) {
  // Adds a relative virtual address to the base; this works because the image is mapped, not read
  // as a file.
  return reinterpret_cast<const T *>(reinterpret_cast<const BYTE *>(module) + offset);
}

class ShippedServer : public testing::Test {
 protected:
  void SetUp() override {
    // OleInitialize returns S_FALSE when the thread is already initialized, so requiring S_OK also
    // catches a leaked initialization from an earlier test.
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    ASSERT_NE(server.Module(), nullptr) << "cannot load " << std::string(path.begin(), path.end());
  }
  void TearDown() override { OleUninitialize(); }

  // Returns one reference that the caller must release, or null with a recorded failure.
  IClassFactory *Factory() {
    IClassFactory *factory = nullptr;
    EXPECT_EQ(server.GetClassObject(wmp_host::kPluginClsid, IID_IClassFactory, reinterpret_cast<void **>(&factory)),
              S_OK);
    return factory;
  }

  // Declared before server so that it is initialized first; members are built in declaration
  // order, and server's initializer reads path.
  std::wstring path = wmp_host::ShippedPlugin();
  Server server{path};
};

TEST_F(ShippedServer, ExportsTheFourFunctionsByNameAndOrdinal) {
  const HMODULE module = server.Module();
  // The export directory entry of the optional header; a VirtualAddress of 0 means the DLL exports
  // nothing.
  const IMAGE_DATA_DIRECTORY &directory = Headers(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  ASSERT_NE(directory.VirtualAddress, 0u);
  const auto *exports = At<IMAGE_EXPORT_DIRECTORY>(module, directory.VirtualAddress);
  EXPECT_STREQ(At<char>(module, exports->Name), "PluginQuillo.dll");
  EXPECT_EQ(exports->Base, 1u);
  EXPECT_EQ(exports->NumberOfFunctions, 4u);
  ASSERT_EQ(exports->NumberOfNames, 4u);

  const auto *names = At<DWORD>(module, exports->AddressOfNames);
  const auto *ordinals = At<WORD>(module, exports->AddressOfNameOrdinals);
  std::map<std::string, DWORD> byName;
  // AddressOfNameOrdinals holds indexes into the function table, so adding Base turns them into
  // ordinals; for example, index 0 plus Base 1 gives ordinal 1.
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) byName[At<char>(module, names[i])] = ordinals[i] + exports->Base;
  EXPECT_EQ(byName, (std::map<std::string, DWORD>{{"DllCanUnloadNow", 1},
                                                  {"DllGetClassObject", 2},
                                                  {"DllRegisterServer", 3},
                                                  {"DllUnregisterServer", 4}}));
  for (const auto &entry : byName) {
    // Looking up by ordinal (MAKEINTRESOURCEA) and by name must reach the same address for each
    // export.
    EXPECT_EQ(GetProcAddress(server.Module(), MAKEINTRESOURCEA(entry.second)),
              GetProcAddress(server.Module(), entry.first.c_str()))
        << entry.first;
  }
}

// Formatting through the C++ library's streams and locales makes the C
// runtime switch the process's locale back and forth (setlocale), which
// every thread of the player sees; that code is also most of a DLL's size.
TEST_F(ShippedServer, ImportsNoLocaleSwitchAndStaysSmall) {
  const HMODULE module = server.Module();
  const IMAGE_DATA_DIRECTORY &directory = Headers(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  ASSERT_NE(directory.VirtualAddress, 0u);
  std::set<std::string> imported;
  // The descriptor array ends with an all-zero entry, detected here by a zero Name.
  for (const auto *dll = At<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress); dll->Name != 0; ++dll) {
    // OriginalFirstThunk is the lookup table the loader leaves as it was. FirstThunk has been
    // overwritten with resolved addresses, so names must be read from the original.
    for (const auto *thunk = At<IMAGE_THUNK_DATA32>(module, dll->OriginalFirstThunk); thunk->u1.AddressOfData != 0;
         ++thunk) {
      // Imports by ordinal carry no name to check.
      if (IMAGE_SNAP_BY_ORDINAL32(thunk->u1.Ordinal)) continue;
      imported.insert(reinterpret_cast<const char *>(At<IMAGE_IMPORT_BY_NAME>(module, thunk->u1.AddressOfData)->Name));
    }
  }
  // GetClientRect is expected among the imports; if it is absent, the walk above found nothing and
  // the checks that follow would pass without proving anything.
  ASSERT_TRUE(imported.count("GetClientRect")) << "the import table was not read";
  for (const char *name : {"setlocale", "_wsetlocale", "_configthreadlocale"})
    EXPECT_EQ(imported.count(name), 0u) << name;

  WIN32_FILE_ATTRIBUTE_DATA file = {};
  ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &file));
  // The size must fit in the low DWORD and be at most 450 KiB.
  EXPECT_EQ(file.nFileSizeHigh, 0u);
  EXPECT_LE(file.nFileSizeLow, 450u * 1024u);
}

TEST_F(ShippedServer, ClassObjectRequests) {
  // Setting result to a non-null value first shows that the call itself writes null on failure.
  void *result = reinterpret_cast<void *>(1);
  // IID_IDispatch is used as a class id that the DLL does not serve.
  EXPECT_EQ(server.GetClassObject(IID_IDispatch, IID_IClassFactory, &result), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(server.GetClassObject(wmp_host::kPluginClsid, IID_IClassFactory, nullptr), E_POINTER);
  result = reinterpret_cast<void *>(1);
  EXPECT_EQ(server.GetClassObject(wmp_host::kPluginClsid, IID_IDispatch, &result), E_NOINTERFACE);
  EXPECT_EQ(result, nullptr);

  IClassFactory *first = Factory();
  IUnknown *second = nullptr;
  ASSERT_EQ(server.GetClassObject(wmp_host::kPluginClsid, IID_IUnknown, reinterpret_cast<void **>(&second)), S_OK);
  // Both requests must return the same class object, compared through IUnknown.
  EXPECT_EQ(static_cast<IUnknown *>(first), second) << "one class object for every request";
  second->Release();
  first->Release();
}

// The lock count follows plug-in objects, server locks and references to the
// class object held outside the DLL.
TEST_F(ShippedServer, CanUnloadNowFollowsObjectsLocksAndFactoryReferences) {
  // The sequence takes the count through each source in turn: factory reference, object, lock,
  // lock alone, factory again, and nothing.
  EXPECT_EQ(server.CanUnloadNow(), S_OK);
  IClassFactory *factory = Factory();
  EXPECT_EQ(server.CanUnloadNow(), S_FALSE) << "factory held";
  IUnknown *object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, wmp_host::kPluginUiIid, reinterpret_cast<void **>(&object)), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  factory->Release();
  EXPECT_EQ(server.CanUnloadNow(), S_FALSE) << "object and lock";
  // Release returning 0 means the plug-in object is gone; only the server lock still holds the
  // DLL.
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(server.CanUnloadNow(), S_FALSE) << "lock";
  factory = Factory();
  // After the unlock, the factory reference obtained just before is what still keeps the DLL
  // loaded.
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(server.CanUnloadNow(), S_FALSE) << "factory held again";
  factory->Release();
  EXPECT_EQ(server.CanUnloadNow(), S_OK);
}

TEST_F(ShippedServer, TheFactoryMakesThePluginObject) {
  IClassFactory *factory = Factory();
  EXPECT_EQ(factory->CreateInstance(nullptr, wmp_host::kPluginUiIid, nullptr), E_POINTER);
  IUnknown *pluginUi = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, wmp_host::kPluginUiIid, reinterpret_cast<void **>(&pluginUi)), S_OK);
  factory->Release();

  IUnknown *events = nullptr, *identity = nullptr, *identityAgain = nullptr;
  ASSERT_EQ(pluginUi->QueryInterface(wmp_host::kEventsIid, reinterpret_cast<void **>(&events)), S_OK);
  ASSERT_EQ(pluginUi->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&identity)), S_OK);
  ASSERT_EQ(events->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&identityAgain)), S_OK);
  // The events interface pointer doubles as the object's IUnknown, while the plug-in UI interface
  // is a different pointer within the same object.
  EXPECT_EQ(identity, events) << "the event interface is the object's identity";
  EXPECT_EQ(identity, identityAgain);
  EXPECT_NE(static_cast<void *>(pluginUi), static_cast<void *>(events));
  void *none = reinterpret_cast<void *>(1);
  EXPECT_EQ(pluginUi->QueryInterface(IID_IDispatch, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  identityAgain->Release();
  identity->Release();
  events->Release();
  EXPECT_EQ(pluginUi->Release(), 0u);
  EXPECT_EQ(server.CanUnloadNow(), S_OK);
}

TEST_F(ShippedServer, AggregationOnlyThroughIUnknown) {
  IClassFactory *factory = Factory();
  CountingOuter outer;
  void *result = reinterpret_cast<void *>(1);
  // When an outer object is given, any interface other than IUnknown is refused and the output is
  // cleared.
  EXPECT_EQ(factory->CreateInstance(&outer, wmp_host::kPluginUiIid, &result), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(result, nullptr);

  IUnknown *inner = nullptr;
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void **>(&inner)), S_OK);
  factory->Release();
  IUnknown *pluginUi = nullptr;
  ASSERT_EQ(inner->QueryInterface(wmp_host::kPluginUiIid, reinterpret_cast<void **>(&pluginUi)), S_OK);
  // The interface obtained through the inner object adds its reference to the outer object's
  // count, not the inner's. Releasing it and identity brings the count back to 1.
  EXPECT_EQ(outer.references, 2) << "counted on the outer object";
  IUnknown *identity = nullptr;
  ASSERT_EQ(pluginUi->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&identity)), S_OK);
  EXPECT_EQ(identity, static_cast<IUnknown *>(&outer));
  identity->Release();
  pluginUi->Release();
  EXPECT_EQ(outer.references, 1);
  EXPECT_EQ(server.CanUnloadNow(), S_FALSE);
  // Only the inner IUnknown's own count keeps the aggregated object alive; its final Release
  // destroys it and frees the DLL.
  EXPECT_EQ(inner->Release(), 0u);
  EXPECT_EQ(server.CanUnloadNow(), S_OK);
}

// The shipped file's entry point (the runtime's, in front of the module's
// DllMain, which tests/module calls itself) accepts thread notifications: they
// were switched off, but a caller may still send them.
TEST_F(ShippedServer, EntryPointAnswersTrueForThreadNotifications) {
  // AddressOfEntryPoint is a relative address; adding it to the base gives the entry function,
  // which is called directly with thread notifications.
  auto entry = reinterpret_cast<BOOL(WINAPI *)(HINSTANCE, DWORD, void *)>(
      const_cast<BYTE *>(At<BYTE>(server.Module(), Headers(server.Module())->OptionalHeader.AddressOfEntryPoint)));
  EXPECT_TRUE(entry(server.Module(), DLL_THREAD_ATTACH, nullptr));
  EXPECT_TRUE(entry(server.Module(), DLL_THREAD_DETACH, nullptr));
  EXPECT_EQ(server.CanUnloadNow(), S_OK);
}

// The DLL's control-host classes are its own, and a window of the first one
// hosts the system's browser control named by its title.
TEST_F(ShippedServer, HostWindowClassesBelongToTheDll) {
  // Classes registered without CS_GLOBALCLASS belong to the module's instance, so looking them up
  // under the executable's handle must fail.
  for (const char *name : {"AtlAxWin100", "AtlAxWinLic100"}) {
    WNDCLASSEXA found = {};
    found.cbSize = sizeof found;
    ASSERT_TRUE(GetClassInfoExA(server.Module(), name, &found)) << name;
    EXPECT_EQ(found.style & CS_GLOBALCLASS, 0u) << name;
    EXPECT_FALSE(GetClassInfoExA(GetModuleHandleW(nullptr), name, &found)) << name << " seen by another module";
  }
  HWND parent = CreateWindowExA(0, "STATIC", "pane", WS_OVERLAPPEDWINDOW, 0, 0, 420, 320, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  // The class creates the control whose class id is given as the window title, and the window is
  // created under the DLL's instance.
  HWND host = CreateWindowExA(0, "AtlAxWin100", "{8856F961-340A-11D0-A96B-00C04FD705A2}",
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300, parent, nullptr,
                              server.Module(), nullptr);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(server.CanUnloadNow(), S_FALSE) << "a host window keeps the DLL";
  // The registered message returns the hosted control's IUnknown with a reference that the test
  // releases.
  IUnknown *control =
      reinterpret_cast<IUnknown *>(SendMessageA(host, RegisterWindowMessageA("WM_ATLGETCONTROL"), 0, 0));
  ASSERT_NE(control, nullptr);
  IWebBrowser2 *browser = nullptr;
  EXPECT_EQ(control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void **>(&browser)), S_OK);
  if (browser) browser->Release();
  EXPECT_NE(GetWindow(host, GW_CHILD), nullptr) << "the control's window inside the host window";
  control->Release();
  // Destroying the parent also destroys the host window inside it.
  DestroyWindow(parent);
  // Wine's control may let go of its last references on later messages.
  EXPECT_TRUE(testing_support::PumpUntil([&] { return server.CanUnloadNow() == S_OK; }, 5000));
}

}  // namespace
