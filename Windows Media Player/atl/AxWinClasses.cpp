/*
 * Registers two window classes whose procedures differ only in whether the creation data is taken
 * as a license key. Each window keeps one CAxHost pointer in its extra slot, set at WM_CREATE and
 * released at WM_NCDESTROY. The two query messages are registered on first use and cached in file
 * statics. Unregistration is left to the module's termination function, which also resets
 * registeredWith so that a later AtlAxWinInit registers it again.
 */
#include "atl/AxWinClasses.h"

#include <string>

#include "atl/AxHost.h"
#include "atl/Guard.h"
#include "atl/Module.h"

namespace {

// Zero means not registered yet; a failed RegisterWindowMessageW also returns 0, so the next call
// tries again.
UINT getHostMessage = 0;
UINT getControlMessage = 0;
// The module whose termination unregisters the classes.
CComModule *registeredWith = nullptr;

// Slot 0 holds the host; it is null before WM_CREATE stores it and after WM_NCDESTROY clears it.
CAxHost *HostOf(HWND window) { return reinterpret_cast<CAxHost *>(GetWindowLongPtrW(window, 0)); }

LRESULT HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool licensed) {
  CAxHost *host = HostOf(window);
  switch (message) {
    case WM_CREATE: {
      const CREATESTRUCTW *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
      const wchar_t *license = licensed ? static_cast<const wchar_t *>(create->lpCreateParams) : nullptr;
      // Returning -1 makes CreateWindowEx fail; the system then destroys the window, and
      // WM_NCDESTROY releases any host already stored.
      if (FAILED(CAxHost::Make(window, license, &host))) return -1;
      // The window holds this reference until WM_NCDESTROY.
      SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(host));
      int length = GetWindowTextLengthW(window);
      if (length > 0) {
        // One extra character for the terminator; for a 38-character title the buffer is 39, then
        // it is cut back to the 38 copied.
        std::wstring name(static_cast<size_t>(length) + 1, L'\0');
        name.resize(static_cast<size_t>(GetWindowTextW(window, &name[0], length + 1)));
        if (FAILED(host->CreateControlEx(name.c_str(), nullptr, nullptr, nullptr))) return -1;
      }
      return 0;
    }
    case WM_SIZE:
      // The low and high words of lParam are the new client width and height.
      if (host) host->OnSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_DESTROY:
      if (host) host->TakeDown();
      break;
    case WM_NCDESTROY:
      // The slot is cleared before Release, so a message sent during the release finds no freed
      // host.
      SetWindowLongPtrW(window, 0, 0);
      if (host) static_cast<IAxHostWindow *>(host)->Release();
      break;
    default:
      // The check on 0 keeps a message of 0 from matching before the messages are registered.
      if (message != 0 && message == getHostMessage) {
        IUnknown *unknown = nullptr;
        // QueryInterface adds the caller's reference; without a host the answer is 0.
        if (host) static_cast<IAxHostWindow *>(host)->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&unknown));
        return reinterpret_cast<LRESULT>(unknown);
      }
      if (message != 0 && message == getControlMessage) {
        IUnknown *unknown = nullptr;
        if (host) host->QueryControl(IID_IUnknown, reinterpret_cast<void **>(&unknown));
        return reinterpret_cast<LRESULT>(unknown);
      }
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// What fails for want of memory makes no window when it is being created (a
// title too long to copy, as a control that cannot be created), and answers 0
// to any other message.
LRESULT GuardedHostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool licensed) {
  return Guarded(LRESULT(message == WM_CREATE ? -1 : 0),
                 [&] { return HostWindowProc(window, message, wParam, lParam, licensed); });
}

LRESULT CALLBACK AxWinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return GuardedHostWindowProc(window, message, wParam, lParam, false);
}

LRESULT CALLBACK AxWinLicProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return GuardedHostWindowProc(window, message, wParam, lParam, true);
}

struct HostClass {
  const wchar_t *name;
  WNDPROC procedure;
};

const HostClass kHostClasses[] = {
    {L"AtlAxWin100", AxWinProc},
    {L"AtlAxWinLic100", AxWinLicProc},
};

// Because registeredWith is reset here, the next AtlAxWinInit adds the termination function again.
void WINAPI UnregisterHostClasses(void *instance) {
  for (const HostClass &hostClass : kHostClasses)
    UnregisterClassW(hostClass.name, static_cast<HINSTANCE>(instance));
  registeredWith = nullptr;
}

}  // namespace

UINT AxGetHostMessage() {
  if (!getHostMessage) getHostMessage = RegisterWindowMessageW(L"WM_ATLGETHOST");
  return getHostMessage;
}

UINT AxGetControlMessage() {
  if (!getControlMessage) getControlMessage = RegisterWindowMessageW(L"WM_ATLGETCONTROL");
  return getControlMessage;
}

BOOL AtlAxWinInit() {
  CComModule *module = CComModule::Instance();
  // Without a module there is no instance to register under, so nothing is registered.
  if (!module) return FALSE;
  HINSTANCE instance = module->GetModuleInstance();
  AxGetHostMessage();
  AxGetControlMessage();

  BOOL all = TRUE;
  for (const HostClass &hostClass : kHostClasses) {
    // A class of the same name that another module registered (global or
    // not) is not ours: this instance gets its own.
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof existing;
    // The class is skipped only when this instance already has it with this file's own procedure.
    if (GetClassInfoExW(instance, hostClass.name, &existing) && existing.lpfnWndProc == hostClass.procedure)
      continue;
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = hostClass.procedure;
    // The extra space holds the host pointer that HostOf reads.
    windowClass.cbWndExtra = sizeof(CAxHost *);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = hostClass.name;
    // A failure marks the result FALSE, but the other class is still attempted.
    if (!RegisterClassExW(&windowClass)) all = FALSE;
  }
  // The termination function is added once per module; if adding fails, the next call tries again.
  if (registeredWith != module && module->AddTermFunc(UnregisterHostClasses, instance)) registeredWith = module;
  return all;
}
