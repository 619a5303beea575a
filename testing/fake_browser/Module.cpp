// The DLL's COM server side: class object, exports and self-registration,
// and the test functions that fire events on the latest object.
#define FAKE_BROWSER_BUILD
#include <windows.h>

#include <exdispid.h>
#include <olectl.h>

#include <string>

#include "FakeBrowserApi.h"
#include "FakeBrowserObject.h"
#include "FakeState.h"

using namespace fake_browser;

namespace {

// The class object answers only for this CLSID. kClassKey spells out the same GUID for
// registration, so the two must change together.
const CLSID kBrowserClsid = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
const wchar_t kClassKey[] = L"CLSID\\{8856F961-340A-11D0-A96B-00C04FD705A2}";

// One static factory serves every request; its reference counting feeds serverLocks, so
// DllCanUnloadNow refuses while any caller holds it.
class Factory : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void **out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory *>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Static object: its references keep the server loaded, as locks do.
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&serverLocks) + 1; }
  STDMETHODIMP_(ULONG) Release() override { return InterlockedDecrement(&serverLocks) + 1; }

  STDMETHODIMP CreateInstance(IUnknown *outer, REFIID riid, void **out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // Comparing 0 with 0 reads the flag atomically without changing it.
    if (InterlockedCompareExchange(&creationHeld, 0, 0)) {
      Log("creation held");
      // Waits at most 60 seconds, then creates the object anyway.
      WaitForSingleObject(creationReleased, 60000);
      Log("creation released");
    }
    auto *object = new FakeBrowser();
    HRESULT hr = object->QueryInterface(riid, out);
    // Drops this function's own reference, leaving only the one QueryInterface handed out, if it
    // succeeded.
    object->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock)
      InterlockedIncrement(&serverLocks);
    else
      InterlockedDecrement(&serverLocks);
    return S_OK;
  }
};

Factory factory;

// Gives E_FAIL when no object lives or the send fails or passes 30 seconds. Otherwise it returns
// the handler's result.
HRESULT SendToLatest(UINT message, LPARAM lParam) {
  HWND window = LatestWindow();
  if (!window) return E_FAIL;
  // SendMessage runs the handler on the object's thread (directly when that
  // is this thread) and waits for it.
  DWORD_PTR result = static_cast<DWORD_PTR>(E_FAIL);
  if (!SendMessageTimeoutW(window, message, 0, lParam, SMTO_NORMAL, 30000, &result)) return E_FAIL;
  return static_cast<HRESULT>(result);
}

HRESULT FireOnLatest(DISPID event, const wchar_t *url, int status) {
  // The request lives on this stack. It stays valid for the handler only because the send waits
  // for the handler to finish.
  FakeBrowser::FireRequest request = {event, url, status};
  return SendToLatest(FakeBrowser::kFire, reinterpret_cast<LPARAM>(&request));
}

// A hold: the flag that callers test, and the event they wait on while it is set.
void SetHeld(volatile LONG &held, HANDLE released, int hold) {
  InterlockedExchange(&held, hold ? 1 : 0);
  // Resetting makes callers block. Setting wakes every waiter at once, since both events are
  // manual-reset.
  if (hold)
    ResetEvent(released);
  else
    SetEvent(released);
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    module = instance;
    // Both events start signaled, so nothing is held until a test asks for it.
    creationReleased = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    navigationReleased = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    DisableThreadLibraryCalls(instance);
    FakeBrowser::RegisterClasses(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    FakeBrowser::UnregisterClasses(instance);
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID *out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualCLSID(clsid, kBrowserClsid)) return CLASS_E_CLASSNOTAVAILABLE;
  // Hands out IUnknown or IClassFactory, each of which raises serverLocks.
  return factory.QueryInterface(riid, out);
}

STDAPI DllCanUnloadNow() {
  // Plain reads of the counters; the DLL may unload only when no objects live and no locks or
  // factory references remain.
  return liveObjects == 0 && serverLocks == 0 ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return SELFREG_E_CLASS;
  std::wstring key = std::wstring(kClassKey) + L"\\InprocServer32";
  HKEY handle;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS)
    return SELFREG_E_CLASS;
  const wchar_t model[] = L"Apartment";
  // The size counts the terminator: (n + 1) wide characters, i.e. 2n + 2 bytes.
  LONG r1 = RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(path), (n + 1) * sizeof(wchar_t));
  // sizeof model includes the terminating zero.
  LONG r2 = RegSetValueExW(handle, L"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE *>(model), sizeof model);
  RegCloseKey(handle);
  return r1 == ERROR_SUCCESS && r2 == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() {
  LONG r = RegDeleteTreeW(HKEY_CLASSES_ROOT, kClassKey);
  // A missing key counts as success, so unregistering twice does not fail.
  return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}

HRESULT __cdecl FakeBrowser_FireNavigateComplete2(const wchar_t *url) {
  return FireOnLatest(DISPID_NAVIGATECOMPLETE2, url, 0);
}

HRESULT __cdecl FakeBrowser_FireDocumentComplete(const wchar_t *url) {
  return FireOnLatest(DISPID_DOCUMENTCOMPLETE, url, 0);
}

HRESULT __cdecl FakeBrowser_FireNavigateError(const wchar_t *url, int status) {
  return FireOnLatest(DISPID_NAVIGATEERROR, url, status);
}

HRESULT __cdecl FakeBrowser_FollowLink(const wchar_t *url) {
  // The caller's string is passed directly, which relies on the send waiting for the handler.
  return url ? SendToLatest(FakeBrowser::kFollowLink, reinterpret_cast<LPARAM>(url)) : E_INVALIDARG;
}

HRESULT __cdecl FakeBrowser_ShowAlert(const wchar_t *text) {
  HWND window = LatestWindow();
  if (!window || !text) return E_FAIL;
  const size_t length = lstrlenW(text) + 1;
  // The text is copied because the posted message outlives the caller's string. On success the
  // copy goes with the message; on failure it is freed here.
  wchar_t *copy = new wchar_t[length];
  lstrcpynW(copy, text, static_cast<int>(length));
  // Posted: the box stays up until something closes it.
  if (PostMessageW(window, FakeBrowser::kAlert, 0, reinterpret_cast<LPARAM>(copy))) return S_OK;
  delete[] copy;
  return E_FAIL;
}

HRESULT __cdecl FakeBrowser_FireEvent(DISPID id, VARIANTARG *args, UINT count) {
  // The arguments are not copied; they are used only while the send is in progress.
  FakeBrowser::RawEvent event = {id, args, count};
  return SendToLatest(FakeBrowser::kFireRaw, reinterpret_cast<LPARAM>(&event));
}

void __cdecl FakeBrowser_HoldCreation(int hold) { SetHeld(creationHeld, creationReleased, hold); }

void __cdecl FakeBrowser_HoldNavigation(int hold) { SetHeld(navigationHeld, navigationReleased, hold); }

}  // extern "C"
