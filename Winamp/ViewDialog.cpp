// The item's view: dialog 101 on the host's thread, and the browser thread
// that owns the view's HTMLControl. The host's thread reaches the browser
// thread only through APCs (each holding a reference on the control until it
// has run) and the close request, thread message 0x857.
#include "ViewDialog.h"

#include <new>

#include "BrowserWindow.h"
#include "HTMLControl.h"
#include "LyricsPage.h"
#include "ModuleState.h"

namespace {

constexpr UINT kCloseRequest = 0x857;

// State of one view. Each view keeps its own, so that closing one view never
// ends another's thread; activeView is the one QueueControlApc serves.
struct View {
  HWND dialog = nullptr;
  HANDLE browserThread = nullptr;
  DWORD browserThreadId = 0;
  HANDLE startupEvent = nullptr;
  HMODULE module = nullptr;              // the thread's own reference on this DLL
  HTMLControl *control = nullptr;        // published by the thread before the hand-shake
};

View *activeView = nullptr;  // host thread only

// Low 16 bits: the browser window's control id; high 16 bits: 1.
int borderTable = 0x11000;

View *ViewOf(HWND dialog) { return reinterpret_cast<View *>(GetWindowLongPtrA(dialog, DWLP_USER)); }

void ApplySkinCss(HTMLControl *) {}

// Every APC gives back exactly the reference QueueControlApc took for it (its
// parameter); the work itself is done only while the thread still holds its
// control.
void RunQueuedWork(ULONG_PTR parameter, void (*work)(HTMLControl *own)) {
  HTMLControl *queuedFor = reinterpret_cast<HTMLControl *>(parameter);
  if (HTMLControl *own = ThreadControl()) work(own);
  queuedFor->Release();
}

void CALLBACK ShowStartPageApc(ULONG_PTR parameter) {
  RunQueuedWork(parameter, [](HTMLControl *) { ShowStartPage(); });
}
void CALLBACK FitApc(ULONG_PTR parameter) { RunQueuedWork(parameter, FitToParent); }
void CALLBACK ApplySkinApc(ULONG_PTR parameter) { RunQueuedWork(parameter, ApplySkinCss); }

void CloseControl(HTMLControl *control) {
  if (IWebBrowser2 *browser = control->GetWebBrowser2()) browser->Stop();
  control->DestroyControl();
  control->CloseBrowser();
  TlsSetValue(controlSlot, nullptr);
  control->Release();
}

DWORD WINAPI BrowserThreadProc(LPVOID parameter) {
  View *view = static_cast<View *>(parameter);
  HWND dialog = view->dialog;
  HMODULE module = view->module;

  OleInitialize(nullptr);
  firstShow = true;
  HTMLControl *control = new (std::nothrow) HTMLControl();
  if (control) {
    view->control = control;
    currentControl = control;
    TlsSetValue(controlSlot, control);
    control->SetHostWindow(dialog);
  }
  // From here on the view belongs to the host's thread again.
  SetEvent(view->startupEvent);

  if (!control) {
    // Nothing could ever post WM_QUIT to this thread: end it now.
    OleUninitialize();
    FreeLibraryAndExitThread(module, 0);
  }

  ApplySkinCss(control);
  if (HWND browserWindow = control->GetBrowserWindow()) {
    SetWindowPos(browserWindow, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    SubclassBrowserWindow(browserWindow);
  }

  // The thread ends on WM_QUIT, posted when the control's last reference goes.
  HTMLControl *own = control;
  for (;;) {
    DWORD woke = MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, 0xFF, MWMO_ALERTABLE | MWMO_INPUTAVAILABLE);
    if (woke != WAIT_OBJECT_0) continue;  // APCs ran
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        OleUninitialize();
        FreeLibraryAndExitThread(module, 0);
      }
      if (message.message == kCloseRequest && message.hwnd == nullptr) {
        if (own) {
          HTMLControl *closing = own;
          own = nullptr;
          CloseControl(closing);
        }
        continue;
      }
      if (own && message.message >= WM_KEYDOWN && message.message <= 0x108 && own->TranslateKey(&message))
        continue;
      if (!IsDialogMessageA(dialog, &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
  }
}

void StartView(HWND dialog) {
  SkinWindowRecord skin = {dialog, 3, 7};
  SendMessageW(pluginRecord.libraryWindow, ml::kLibraryMessage, reinterpret_cast<WPARAM>(&skin), ml::kSkinWindow);

  View *view = new View();
  view->dialog = dialog;
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(view));

  view->startupEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!view->startupEvent) return;  // no hand-shake possible: the view stays empty

  // The thread holds the module until its very last instruction, so a quit
  // while it runs cannot unload the code under it.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&BrowserThreadProc),
                     &view->module);
  view->browserThread = CreateThread(nullptr, 0, BrowserThreadProc, view, 0, &view->browserThreadId);
  if (view->browserThread) {
    // Also wake if the thread ends without signalling.
    HANDLE waitFor[2] = {view->startupEvent, view->browserThread};
    WaitForMultipleObjects(2, waitFor, FALSE, INFINITE);
    activeView = view;
    QueueControlApc(ShowStartPageApc);
  } else if (view->module) {
    FreeLibrary(view->module);
    view->module = nullptr;
  }
  CloseHandle(view->startupEvent);
  view->startupEvent = nullptr;
}

void CloseView(HWND dialog) {
  View *view = ViewOf(dialog);
  if (!view) return;
  SetWindowLongPtrA(dialog, DWLP_USER, 0);
  HTMLControl *expected = view->control;
  if (expected) currentControl.compare_exchange_strong(expected, nullptr);
  if (activeView == view) activeView = nullptr;
  if (view->browserThread) {
    PostThreadMessageA(view->browserThreadId, kCloseRequest, 0, 0);
    CloseHandle(view->browserThread);
  }
  delete view;
}

}  // namespace

bool QueueControlApc(PAPCFUNC routine) {
  View *view = activeView;
  HTMLControl *control = currentControl.load();
  if (!view || !view->browserThread || !control || control != view->control) return false;
  control->AddRef();
  if (QueueUserAPC(routine, view->browserThread, reinterpret_cast<ULONG_PTR>(control))) return true;
  control->Release();  // never the last: the thread keeps its own until the close request
  return false;
}

void CALLBACK ShowTrackPageApc(ULONG_PTR parameter) {
  RunQueuedWork(parameter, [](HTMLControl *) { ShowTrackPage(); });
}

INT_PTR CALLBACK ViewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (dialogPreHandler) {
    if (INT_PTR handled = dialogPreHandler(dialog, message, wParam, lParam)) return handled;
  }
  switch (message) {
    case WM_INITDIALOG:
      StartView(dialog);
      return 0;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) QueueControlApc(FitApc);
      return 0;
    case WM_DISPLAYCHANGE:
      QueueControlApc(ApplySkinApc);
      return 0;
    case WM_ERASEBKGND:
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
      return 1;
    case WM_PAINT:
      if (drawChildBorders) drawChildBorders(dialog, &borderTable, 1);
      return 0;
    case WM_DESTROY:
      CloseView(dialog);
      return 0;
  }
  return 0;
}
