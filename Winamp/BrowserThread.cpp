#include "BrowserThread.h"

#include <new>

#include "BrowserWindow.h"
#include "MessageWait.h"
#include "ModuleState.h"
#include "SiteHost.h"
#include "base/Guarded.h"
#include "browser/HTMLControl.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// The close request, posted to the thread's close window.
constexpr UINT kCloseRequest = 0x857;
const wchar_t kCloseWindowClass[] = L"QuilloBrowserThread";

HINSTANCE ThisModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

BOOL CALLBACK EndDialogOfThread(HWND window, LPARAM) {
  wchar_t name[8] = {};
  if (GetClassNameW(window, name, 8) && lstrcmpW(name, L"#32770") == 0) EndDialog(window, IDCANCEL);
  return TRUE;
}

// Ends the modal loops that may run on this thread: menu tracking, mouse
// capture loops and dialog boxes (message boxes among them). The view is a
// child of the player's window, so the two threads share input state and the
// capture may be the player's own: only this thread's is cancelled.
void EndModalLoops() {
  EndMenu();
  HWND capture = GetCapture();
  if (capture && GetWindowThreadProcessId(capture, nullptr) == GetCurrentThreadId())
    SendMessageW(capture, WM_CANCELMODE, 0, 0);
  EnumThreadWindows(GetCurrentThreadId(), EndDialogOfThread, 0);
}

LRESULT CALLBACK CloseWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Guarded(LRESULT(0), [&]() -> LRESULT {
    if (message != kCloseRequest) return DefWindowProcW(window, message, wParam, lParam);
    // Whichever loop dispatched the request, the thread's own loop acts on it.
    if (bool *asked = reinterpret_cast<bool *>(GetWindowLongPtrW(window, GWLP_USERDATA))) *asked = true;
    EndModalLoops();
    return 0;
  });
}

void SubclassTheBrowserWindow(HWND window) { SubclassBrowserWindow(window); }

void RegisterWindowClass() {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = CloseWindowProc;
  windowClass.hInstance = ThisModule();
  windowClass.lpszClassName = kCloseWindowClass;
  RegisterClassW(&windowClass);  // fails harmlessly when already registered
}

}  // namespace

BrowserThread::BrowserThread(HWND dialog, MarshalledDispatch external)
    : dialog(dialog), external(std::move(external)) {}

void BrowserThread::AddRef() { InterlockedIncrement(&refs); }

void BrowserThread::Release() {
  if (InterlockedDecrement(&refs) == 0) delete this;
}

BrowserThread *BrowserThread::Start(HWND dialog, MarshalledDispatch external) {
  BrowserThread *thread = new (std::nothrow) BrowserThread(dialog, std::move(external));
  if (!thread) return nullptr;
  RegisterWindowClass();
  thread->startupEvent.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  // The thread holds the module until its very last instruction, so that
  // an unload while it runs cannot take the code from under it.
  thread->module = ModuleReference::Of(reinterpret_cast<const void *>(&ThreadProc));
  if (thread->startupEvent) thread->handle.Reset(CreateThread(nullptr, 0, ThreadProc, thread, 0, nullptr));
  if (!thread->handle) {
    delete thread;
    return nullptr;
  }
  return thread;
}

bool BrowserThread::WaitUntilStarted(DWORD timeoutMs) {
  // Also wakes when the thread ends without getting ready.
  HANDLE waitFor[2] = {startupEvent.Get(), handle.Get()};
  WaitForAnyHandle(waitFor, 2, timeoutMs, WhileWaiting::AnswerSentMessages);
  // The thread's own state decides, whatever the wait saw: once given up,
  // the thread finds out when it gets ready and ends.
  int expected = kStarting;
  startup.compare_exchange_strong(expected, kGivenUp);
  return Control() != nullptr;
}

void BrowserThread::UnregisterWindowClass() { UnregisterClassW(kCloseWindowClass, ThisModule()); }

HTMLControl *BrowserThread::Control() const { return startup.load() == kStarted ? control : nullptr; }

void BrowserThread::RequestClose() {
  int expected = kStarting;
  if (startup.compare_exchange_strong(expected, kGivenUp)) {
    SetEvent(startupEvent.Get());  // a start-up wait has nothing more to wait for
    return;
  }
  if (expected == kStarted) PostMessageW(closeWindow, kCloseRequest, 0, 0);
}

DWORD WINAPI BrowserThread::ThreadProc(LPVOID parameter) {
  BrowserThread *self = static_cast<BrowserThread *>(parameter);
  HMODULE module = self->module.Detach();
  Guarded([self] { self->Run(); });
  self->Release();
  if (module) FreeLibraryAndExitThread(module, 0);
  return 0;
}

void BrowserThread::Run() {
  OleInitialize(nullptr);
  bool closeRequested = false;
  HWND window = CreateWindowExW(0, kCloseWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(),
                                nullptr);
  HTMLControl *own = nullptr;
  if (window) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&closeRequested));
    own = new (std::nothrow) HTMLControl();
  }
  if (own) {
    TlsSetValue(controlSlot, own);
    own->SetHostWindow(dialog);
    own->SetColourLookup(skinColour);
    own->SetBrowserWindowHook(SubclassTheBrowserWindow);
    control = own;
    closeWindow = window;
  }
  // Nothing so far involves a window of the host's thread, which may still
  // be waiting for this.
  int expected = kStarting;
  const bool started = own && startup.compare_exchange_strong(expected, kStarted);
  if (started) SetEvent(startupEvent.Get());

  // Taken or given back while this thread's apartment still exists.
  if (started)
    own->SetExternal(external.Unmarshal().Get(), SiteHost());
  else
    external.Discard();

  if (started) {
    Loop(own, closeRequested);
  } else if (own) {
    // Given up by the view: nobody will ever ask this thread for anything.
    TlsSetValue(controlSlot, nullptr);
    CloseControl(own);
  }
  if (window) DestroyWindow(window);
  OleUninitialize();
}

void BrowserThread::Loop(HTMLControl *own, const bool &closeRequested) {
  auto closeIfAsked = [&] {
    if (!own || !closeRequested) return;
    HTMLControl *closing = own;
    own = nullptr;
    TlsSetValue(controlSlot, nullptr);
    CloseControl(closing);
  };
  // The thread ends on WM_QUIT, posted when the control's last reference
  // goes: at the close, or in the last request still queued then.
  for (;;) {
    // The request may also have come while a queued request ran.
    closeIfAsked();
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, 0xFF, MWMO_ALERTABLE | MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return;
      const bool key = message.message >= WM_KEYDOWN && message.message <= 0x108;
      if (!(own && key && own->TranslateKey(&message)) && !IsDialogMessageA(dialog, &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
      closeIfAsked();
    }
  }
}
