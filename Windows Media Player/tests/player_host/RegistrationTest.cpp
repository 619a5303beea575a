// Registering the shipped DLL for real: regsvr32 in a process of its own,
// the player's registry keys read back in the 32-bit view, and the broadcast
// seen by a hidden window of this process.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "PlayerHost.h"

namespace {

using namespace wmp_host;

using Names = std::vector<std::wstring>;

// Registry enumeration order is left out of the comparison by sorting both sides first.
Names Sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Each character is cut down to a char, which keeps the ASCII key names readable in failure
// messages.
std::string Narrow(const std::wstring &text) { return std::string(text.begin(), text.end()); }

// The keys that registration needs and unregistration leaves in place.
const wchar_t *const kSharedKeys[] = {L"SOFTWARE", L"SOFTWARE\\Microsoft", L"SOFTWARE\\Microsoft\\MediaPlayer",
                                      kUiPluginsKey};

// Each test starts and ends with neither of the plug-in's keys present, and the watcher exists
// from fixture construction, so its count covers every broadcast of one test.
class Registration : public testing::Test {
 protected:
  void SetUp() override {
    // COM has to be initialized on this thread for CoCreateInstance in
    // ThePlayerListsThePluginAndCreatesIt.
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    ForgetRegistration();
  }
  void TearDown() override {
    ForgetRegistration();
    OleUninitialize();
  }

  // Checks the exact set of values and sub-keys, so a leftover value or key fails here, not only a
  // missing one.
  void ExpectRegisteredAs(const std::wstring &dllPath) {
    EXPECT_EQ(SubKeys(HKEY_CLASSES_ROOT, L"CLSID").size() > 0, true);
    Names classKeys = SubKeys(HKEY_CLASSES_ROOT, L"CLSID");
    EXPECT_NE(std::find(classKeys.begin(), classKeys.end(), kPluginClsidText), classKeys.end())
        << "the class key spelled as the script spells it";
    Value className = ReadValue(HKEY_CLASSES_ROOT, ClassKey(), nullptr);
    EXPECT_EQ(className.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(className.text, L"Sorvane Class");
    // Only InprocServer32 may sit under the class key; a leftover ProgID makes this list differ.
    EXPECT_EQ(SubKeys(HKEY_CLASSES_ROOT, ClassKey()), Names{L"InprocServer32"});

    std::wstring server = ClassKey() + L"\\InprocServer32";
    Value path = ReadValue(HKEY_CLASSES_ROOT, server, nullptr);
    EXPECT_EQ(path.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(path.text, dllPath);
    Value threading = ReadValue(HKEY_CLASSES_ROOT, server, L"ThreadingModel");
    EXPECT_EQ(threading.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(threading.text, L"Apartment");
    EXPECT_EQ(Sorted(ValueNames(HKEY_CLASSES_ROOT, server)), (Names{L"", L"ThreadingModel"}));

    Value name = ReadValue(HKEY_LOCAL_MACHINE, PluginKey(), L"FriendlyName");
    EXPECT_EQ(name.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(name.text, L"res://Sorvane.dll/RT_STRING/#102");
    Value description = ReadValue(HKEY_LOCAL_MACHINE, PluginKey(), L"Description");
    EXPECT_EQ(description.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(description.text, L"res://Sorvane.dll/RT_STRING/#103");
    Value capabilities = ReadValue(HKEY_LOCAL_MACHINE, PluginKey(), L"Capabilities");
    EXPECT_EQ(capabilities.type, static_cast<DWORD>(REG_DWORD));
    // 3758096387 is 0xE0000003: display-area type 3 in the low bits plus the flags 0x80000000,
    // 0x40000000 and 0x20000000.
    EXPECT_EQ(capabilities.number, 3758096387u);
    EXPECT_EQ(Sorted(ValueNames(HKEY_LOCAL_MACHINE, PluginKey())),
              (Names{L"Capabilities", L"Description", L"FriendlyName"}));
    EXPECT_TRUE(SubKeys(HKEY_LOCAL_MACHINE, PluginKey()).empty());
  }

  void ExpectNothingOfOurs() {
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ClassKey()));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, PluginKey()));
    // The shared CLSID key must survive unregistering; only the plug-in's own keys go.
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID"));
  }

  PluginListWatcher watcher;
};

TEST_F(Registration, Regsvr32WritesEveryValueAndTakesThemAwayAgain) {
  ToolRun registering = RunRegsvr32(ShippedPlugin(), false);
  ASSERT_TRUE(registering.finished);
  EXPECT_EQ(registering.exitCode, 0u);
  // Registering broadcasts once; Count pumps this thread so the message has arrived before it is
  // read.
  EXPECT_EQ(watcher.Count(), 1);
  ExpectRegisteredAs(ShippedPlugin());

  ToolRun unregistering = RunRegsvr32(ShippedPlugin(), true);
  ASSERT_TRUE(unregistering.finished);
  EXPECT_EQ(unregistering.exitCode, 0u);
  EXPECT_EQ(watcher.Count(), 2);
  ExpectNothingOfOurs();
  // Unregistering removes only the plug-in's key; the parent keys stay.
  for (const wchar_t *key : kSharedKeys) EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, key)) << Narrow(key);

  std::printf("regsvr32 /s %.2f s, /u %.2f s, together %.2f s\n", registering.seconds, unregistering.seconds,
              registering.seconds + unregistering.seconds);
  // Timings go into the test's recorded properties in whole milliseconds: 0.4567 s records 456.
  RecordProperty("register_ms", static_cast<int>(registering.seconds * 1000));
  RecordProperty("unregister_ms", static_cast<int>(unregistering.seconds * 1000));
}

TEST_F(Registration, RegisteringAgainLeavesTheSameKeysWithoutStaleEntries) {
  ASSERT_EQ(RunRegsvr32(ShippedPlugin(), false).exitCode, 0u);
  // Stale entries are planted in both keys and in a sub-key two levels deep; registering again
  // must remove all of them and set ThreadingModel back to Apartment.
  ASSERT_EQ(WriteString(HKEY_CLASSES_ROOT, ClassKey(), L"Stale", L"x"), ERROR_SUCCESS);
  ASSERT_EQ(WriteString(HKEY_CLASSES_ROOT, ClassKey() + L"\\ProgID", nullptr, L"stale"), ERROR_SUCCESS);
  ASSERT_EQ(WriteString(HKEY_CLASSES_ROOT, ClassKey() + L"\\InprocServer32", L"ThreadingModel", L"Both"),
            ERROR_SUCCESS);
  ASSERT_EQ(WriteString(HKEY_LOCAL_MACHINE, PluginKey(), L"Stale", L"x"), ERROR_SUCCESS);
  ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, PluginKey() + L"\\Stale\\Deeper"), ERROR_SUCCESS);

  ToolRun again = RunRegsvr32(ShippedPlugin(), false);
  EXPECT_EQ(again.exitCode, 0u);
  // Two registrations in this test, so two broadcasts.
  EXPECT_EQ(watcher.Count(), 2);
  ExpectRegisteredAs(ShippedPlugin());
}

TEST_F(Registration, UnregisteringWhatIsNotThereSucceedsAndStillBroadcasts) {
  // Whether UIPlugins exists depends on the machine, so the test checks only that unregistering
  // leaves that unchanged.
  bool pluginsKeyBefore = KeyExists(HKEY_LOCAL_MACHINE, kUiPluginsKey);
  ToolRun run = RunRegsvr32(ShippedPlugin(), true);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(watcher.Count(), 1);
  ExpectNothingOfOurs();
  EXPECT_EQ(KeyExists(HKEY_LOCAL_MACHINE, kUiPluginsKey), pluginsKeyBefore) << "nothing made, nothing taken";
}

// The module's path goes into a quoted script value: a quote in it must come
// back as it was. The copy carries the name the registry's res:// references
// use, under which the file is installed.
TEST_F(Registration, APathWithAQuoteIsRegisteredExactly) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // Single and doubled apostrophes in the folder name both have to come back unchanged from the
  // script's quoted value.
  std::wstring folder = std::wstring(temp) + L"quillo's plug-in ''test''";
  std::wstring copy = folder + L"\\Sorvane.dll";
  // A folder left by an earlier run makes CreateDirectoryW fail without stopping the test, and
  // CopyFileW with FALSE overwrites an old copy.
  CreateDirectoryW(folder.c_str(), nullptr);
  ASSERT_TRUE(CopyFileW(ShippedPlugin().c_str(), copy.c_str(), FALSE));

  EXPECT_EQ(RunRegsvr32(copy, false).exitCode, 0u);
  ExpectRegisteredAs(copy);
  EXPECT_EQ(RunRegsvr32(copy, true).exitCode, 0u);
  ExpectNothingOfOurs();
  EXPECT_EQ(watcher.Count(), 2);
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(folder.c_str());
}

// A plug-in list key that takes only volatile sub-keys makes the second half
// of the script fail: the failure comes back, and the broadcast still goes.
TEST_F(Registration, AFailedRegistrationReportsItAndStillBroadcasts) {
  // Deleting UIPlugins wholesale would also drop any other plug-in's entry, so the test stops
  // unless it is empty.
  Names others = SubKeys(HKEY_LOCAL_MACHINE, kUiPluginsKey);
  ASSERT_TRUE(others.empty()) << "the test prefix holds no other plug-in";
  DeleteTree(HKEY_LOCAL_MACHINE, kUiPluginsKey);
  // Under a volatile key RegCreateKeyExW refuses a non-volatile child with
  // ERROR_CHILD_MUST_BE_VOLATILE, which is how creating the plug-in key is made to fail.
  ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, kUiPluginsKey, REG_OPTION_VOLATILE), ERROR_SUCCESS);
  {
    // The block ends the Server, freeing the DLL from this process, before regsvr32 runs.
    Server server;
    ASSERT_NE(server.Module(), nullptr);
    // DllRegisterServer called in-process hands the Win32 error back as an HRESULT and still
    // broadcasts once.
    EXPECT_EQ(server.Register(), HRESULT_FROM_WIN32(ERROR_CHILD_MUST_BE_VOLATILE));
    EXPECT_EQ(watcher.Count(), 1);
  }
  ToolRun run = RunRegsvr32(ShippedPlugin(), false);
  ASSERT_TRUE(run.finished);
  EXPECT_NE(run.exitCode, 0u);
  EXPECT_EQ(watcher.Count(), 2);
  // UIPlugins is put back as a non-volatile key so later tests find it as before.
  DeleteTree(HKEY_LOCAL_MACHINE, kUiPluginsKey);
  EXPECT_EQ(CreateKey(HKEY_LOCAL_MACHINE, kUiPluginsKey), ERROR_SUCCESS);
}

// What the player does with the registration: list the plug-in from its key
// and create it by class through COM, which loads the registered DLL.
TEST_F(Registration, ThePlayerListsThePluginAndCreatesIt) {
  ASSERT_EQ(RunRegsvr32(ShippedPlugin(), false).exitCode, 0u);
  std::vector<ListedPlugin> plugins = ListPlugins();
  auto ours = std::find_if(plugins.begin(), plugins.end(),
                           [](const ListedPlugin &plugin) { return IsEqualCLSID(plugin.clsid, kPluginClsid); });
  ASSERT_NE(ours, plugins.end());
  // The low 16 bits give the type, 3, and the high bits must be exactly the three flags, no more.
  EXPECT_EQ(ours->capabilities & kPluginTypeMask, kPluginTypeDisplayArea);
  EXPECT_EQ(ours->capabilities & ~kPluginTypeMask,
            kFlagHasPropertyPage | kFlagInstallAutorun | kFlagLaunchPropertyPage);

  IUnknown *pluginUi = nullptr;
  // CoCreateInstance finds the DLL through the InprocServer32 path the registration wrote.
  ASSERT_EQ(CoCreateInstance(kPluginClsid, nullptr, CLSCTX_INPROC_SERVER, kPluginUiIid,
                             reinterpret_cast<void **>(&pluginUi)),
            S_OK);
  IUnknown *events = nullptr;
  // The object must also answer the event interface; the reference gained is given back at once.
  EXPECT_EQ(pluginUi->QueryInterface(kEventsIid, reinterpret_cast<void **>(&events)), S_OK);
  if (events) events->Release();
  // Release returning 0 means the test held the last reference, so the plug-in kept none of its
  // own.
  EXPECT_EQ(pluginUi->Release(), 0u);
  // CoFreeUnusedLibraries asks the DLL through DllCanUnloadNow whether it may be unloaded now its
  // object is gone.
  CoFreeUnusedLibraries();
}

}  // namespace
