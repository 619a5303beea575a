// The item's view: dialog 101 on the host's thread, and the browser thread
// that owns the view's HTMLControl. The host's thread reaches the browser
// thread only through APCs (each holding a reference on the control until it
// has run) and the close request.
#include "ViewDialog.h"

#include <algorithm>
#include <new>
#include <vector>

#include "BrowserThread.h"
#include "BrowserWindow.h"
#include "HTMLControl.h"
#include "LyricsPage.h"
#include "MessageWait.h"
#include "ModuleState.h"
#include "resources/resource.h"

namespace {

// How long the host's thread waits for a new browser thread to make its
// control, and at quit for every browser thread to end.
constexpr DWORD kStartupTimeoutMs = 10000;
constexpr DWORD kQuitTimeoutMs = 10000;

// One view. Requests from a dialog go to its own view; track pages go to the
// newest view whose thread runs.
struct View {
  HWND dialog = nullptr;
  BrowserThread *thread = nullptr;  // null when none was started
  HTMLControl *control = nullptr;   // the thread's control while the view is open and its thread up
  bool starting = false;            // inside the start-up hand-shake
  bool closed = false;              // the dialog went away during the hand-shake
};

// Host thread only: every view dialog that exists, the open views oldest
// first, and every browser thread not yet seen to end (with the view side's
// reference on it).
std::vector<HWND> dialogs;
std::vector<View *> views;
BrowserThread *threads = nullptr;
// Quit is closing every view: none of them is shown anything more.
bool endingAll = false;

// One entry for the library's border painter: the browser window's control id
// in the low 16 bits, 1 (the library's own border style) in the high 16.
constexpr int kBorderStyle = 1;
int borderTable = (kBorderStyle << 16) | kBrowserWindowId;

View *ViewOf(HWND dialog) { return reinterpret_cast<View *>(GetWindowLongPtrA(dialog, DWLP_USER)); }

View *NewestRunningView() {
  for (auto view = views.rbegin(); view != views.rend(); ++view)
    if ((*view)->control) return *view;
  return nullptr;
}

void PublishCurrentControl() {
  View *current = NewestRunningView();
  currentControl = current ? current->control : nullptr;
}

void ForgetEndedThreads() {
  for (BrowserThread **link = &threads; *link;) {
    BrowserThread *thread = *link;
    if (WaitForSingleObject(thread->Handle(), 0) == WAIT_OBJECT_0) {
      *link = thread->next;
      thread->Release();
    } else {
      link = &thread->next;
    }
  }
}

bool QueueTo(View *view, PAPCFUNC routine) {
  if (!view || !view->control) return false;
  HTMLControl *control = view->control;
  control->AddRef();
  if (QueueUserAPC(routine, view->thread->Handle(), reinterpret_cast<ULONG_PTR>(control))) return true;
  control->Release();  // never the last: the thread keeps its own until the close request
  return false;
}

void ApplySkinCss(HTMLControl *) {}

// Every APC gives back exactly the reference QueueTo took for it (its
// parameter); the work itself is done only while the thread still holds its
// control. Nothing thrown may leave an APC: it would end the player.
void RunQueuedWork(ULONG_PTR parameter, void (*work)(HTMLControl *own)) {
  HTMLControl *queuedFor = reinterpret_cast<HTMLControl *>(parameter);
  try {
    if (HTMLControl *own = ThreadControl()) work(own);
  } catch (...) {
  }
  queuedFor->Release();
}

void CALLBACK ShowStartPageApc(ULONG_PTR parameter) {
  RunQueuedWork(parameter, [](HTMLControl *) { ShowStartPage(); });
}
void CALLBACK FitApc(ULONG_PTR parameter) { RunQueuedWork(parameter, FitToParent); }
void CALLBACK ApplySkinApc(ULONG_PTR parameter) { RunQueuedWork(parameter, ApplySkinCss); }

// The player's scripting object, marshalled for a browser thread; null when
// there is none or it cannot be marshalled (pages then get no object).
IStream *MarshalPlayerObject() {
  IStream *stream = nullptr;
  if (!playerDispatch || FAILED(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, playerDispatch, &stream)))
    return nullptr;
  return stream;
}

void StartView(HWND dialog) {
  SkinWindowRecord skin = {dialog, 3, 7};
  SendMessageW(pluginRecord.libraryWindow, ml::kLibraryMessage, reinterpret_cast<WPARAM>(&skin), ml::kSkinWindow);

  View *view = new (std::nothrow) View();
  if (!view) return;  // the view stays empty
  try {
    views.push_back(view);
  } catch (...) {
    delete view;
    return;
  }
  view->dialog = dialog;
  view->starting = true;
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(view));
  ForgetEndedThreads();

  // Messages sent from other threads are answered during the hand-shake; one
  // of them may even close this view.
  BrowserThread *thread = BrowserThread::Start(dialog, MarshalPlayerObject(), kStartupTimeoutMs);
  view->starting = false;
  if (thread) {
    thread->next = threads;
    threads = thread;
  }
  if (view->closed) {
    if (thread) thread->RequestClose();
    delete view;
    return;
  }
  view->thread = thread;
  view->control = thread ? thread->Control() : nullptr;
  if (!view->control) return;  // no thread, or given up: the view stays empty
  PublishCurrentControl();
  QueueTo(view, ShowStartPageApc);
}

void CloseView(HWND dialog) {
  View *view = ViewOf(dialog);
  if (!view) return;
  SetWindowLongPtrA(dialog, DWLP_USER, 0);
  const bool wasCurrent = NewestRunningView() == view;
  views.erase(std::remove(views.begin(), views.end(), view), views.end());
  const bool running = view->control != nullptr;
  view->control = nullptr;
  PublishCurrentControl();
  if (running) view->thread->RequestClose();
  // The view that is current again missed the track pages, and perhaps its
  // own start page, while the closed one was current: it starts afresh.
  if (wasCurrent && !endingAll) QueueTo(NewestRunningView(), ShowStartPageApc);
  if (view->starting) {
    view->closed = true;  // StartView finishes with it
    return;
  }
  delete view;
}

}  // namespace

HWND CreateViewDialog(HINSTANCE instance, HWND parent) {
  try {
    dialogs.reserve(dialogs.size() + 1);
  } catch (...) {
    return nullptr;  // a dialog that quit could not find must not exist
  }
  HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_VIEW), parent, ViewDialogProc, 0);
  if (dialog) dialogs.push_back(dialog);
  return dialog;
}

bool QueueControlApc(PAPCFUNC routine) { return QueueTo(NewestRunningView(), routine); }

void CALLBACK ShowTrackPageApc(ULONG_PTR parameter) {
  RunQueuedWork(parameter, [](HTMLControl *) { ShowTrackPage(); });
}

bool EndViews() {
  // Each dialog's own close sequence asks its thread to close.
  endingAll = true;
  while (!dialogs.empty()) {
    HWND dialog = dialogs.back();
    DestroyWindow(dialog);
    if (!dialogs.empty() && dialogs.back() == dialog) dialogs.pop_back();  // not ours to destroy after all
  }
  endingAll = false;

  const DWORD start = GetTickCount();
  for (ForgetEndedThreads(); threads; ForgetEndedThreads()) {
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= kQuitTimeoutMs) break;
    HANDLE handles[MAXIMUM_WAIT_OBJECTS - 1];
    DWORD count = 0;
    for (BrowserThread *thread = threads; thread && count < MAXIMUM_WAIT_OBJECTS - 1; thread = thread->next)
      handles[count++] = thread->Handle();
    // A thread may still ask the player, or release the player's object
    // (a call into this thread's apartment), before it ends. Nothing else
    // runs: a host message handled here could open a view during quit.
    WaitForAnyHandle(handles, count, kQuitTimeoutMs - elapsed, WhileWaiting::AnswerSentMessagesAndComCalls);
  }
  if (threads) return false;
  BrowserThread::UnregisterWindowClass();
  return true;
}

INT_PTR CALLBACK ViewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Whatever the host's pre-handler did with WM_DESTROY, the dialog is gone
  // now and its view closes.
  if (message == WM_NCDESTROY) {
    CloseView(dialog);
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), dialog), dialogs.end());
  }
  if (dialogPreHandler) {
    if (INT_PTR handled = dialogPreHandler(dialog, message, wParam, lParam)) return handled;
  }
  switch (message) {
    case WM_INITDIALOG:
      StartView(dialog);
      return 0;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) QueueTo(ViewOf(dialog), FitApc);
      return 0;
    case WM_DISPLAYCHANGE:
      QueueTo(ViewOf(dialog), ApplySkinApc);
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
