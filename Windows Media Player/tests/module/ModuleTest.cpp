// DllMain as the module defines it: process attach sets the module and its
// host window classes up, detach takes them down, and every other reason
// answers TRUE and changes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <sorvane>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
STDAPI DllCanUnloadNow();
STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID *result);

namespace {

// True only when both host window classes are registered under the given instance.
bool HostClassesRegistered(HINSTANCE instance) {
  WNDCLASSEXW found = {};
  found.cbSize = sizeof found;
  return GetClassInfoExW(instance, L"AtlAxWin100", &found) && GetClassInfoExW(instance, L"AtlAxWinLic100", &found);
}

// A failed call is recorded as a test failure without stopping the test; the caller owns any
// reference returned.
IUnknown *ClassObject() {
  IUnknown *object = nullptr;
  EXPECT_EQ(DllGetClassObject(CLSID_Sorvane, IID_IUnknown, reinterpret_cast<void **>(&object)), S_OK);
  return object;
}

TEST(ModuleEntry, AttachSetsUpDetachTakesDownOtherReasonsChangeNothing) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // Fails at once if the host classes already exist, since this test needs the first attach in the
  // process.
  ASSERT_FALSE(HostClassesRegistered(instance));
  IUnknown *none = reinterpret_cast<IUnknown *>(1);
  EXPECT_EQ(DllGetClassObject(CLSID_Sorvane, IID_IUnknown, reinterpret_cast<void **>(&none)),
            CLASS_E_CLASSNOTAVAILABLE)
      << "no class table before the attach";

  EXPECT_TRUE(DllMain(instance, DLL_PROCESS_ATTACH, nullptr));
  EXPECT_TRUE(HostClassesRegistered(instance));
  IUnknown *classObject = ClassObject();
  ASSERT_NE(classObject, nullptr);
  // While the class object is held, the module must refuse to unload.
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "the class object is held";

  // A thread's start and end, and reasons no loader sends.
  for (DWORD reason : {DWORD(DLL_THREAD_ATTACH), DWORD(DLL_THREAD_DETACH), DWORD(4), DWORD(0xFFFFFFFF)}) {
    // Tags any failure inside the loop with the reason that was being tried.
    SCOPED_TRACE(reason);
    EXPECT_TRUE(DllMain(instance, reason, nullptr));
    EXPECT_TRUE(HostClassesRegistered(instance));
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    IUnknown *again = ClassObject();
    EXPECT_EQ(again, classObject) << "the module's class object is the one kept";
    if (again) again->Release();
  }
  // Releasing the last held reference must let DllCanUnloadNow answer S_OK.
  classObject->Release();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);

  EXPECT_TRUE(DllMain(instance, DLL_PROCESS_DETACH, nullptr));
  EXPECT_FALSE(HostClassesRegistered(instance));
  // The pointer is set to a non-null value again so the check below shows the failing call cleared
  // it.
  none = reinterpret_cast<IUnknown *>(1);
  EXPECT_NE(DllGetClassObject(CLSID_Sorvane, IID_IUnknown, reinterpret_cast<void **>(&none)), S_OK);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
