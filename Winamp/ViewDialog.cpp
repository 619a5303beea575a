// Bookkeeping of the views on the host's thread: every dialog from its
// WM_INITDIALOG to its WM_NCDESTROY, the open views oldest first, and every
// browser thread from its start until it is seen to end, so that quit finds
// all of them, also those still in their start-up hand-shake.
#include "ViewDialog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "BrowserThread.h"
#include "LyricsPage.h"
#include "MessageWait.h"
#include "ModuleState.h"
#include "base/Guarded.h"
#include "browser/HTMLControl.h"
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
  BrowserThread *thread = nullptr;  // while it starts or runs; null when none was started or it was given up
  HTMLControl *control = nullptr;   // the thread's control while the view is open and its thread up
  bool starting = false;            // inside the start-up hand-shake
  bool closed = false;              // the dialog went away during the hand-shake
};

// Host thread only: every view dialog that exists, the open views oldest
// first, and every browser thread not yet seen to end (with the list's
// reference on it).
std::vector<HWND> dialogs;
std::vector<View *> views;
BrowserThread *threads = nullptr;
// Quit is closing every view: none of them is shown anything more.
bool endingAll = false;
// Start-up hand-shakes under way; the host's thread returns into them.
int startupsUnderWay = 0;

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

// Empty on purpose: the plugin sets no host style sheet on the browser, so
// the site's pages keep their own look after a display change as before it.
// The skin reaches the browser window's background (BrowserWindow.cpp) and
// the error page's colours instead.
void ApplySkinCss(HTMLControl *) {}

// Every APC gives back exactly the reference QueueTo took for it (its
// parameter), whatever the work did; the work itself is done only while the
// thread still holds its control.
void RunQueuedWork(ULONG_PTR parameter, void (*work)(HTMLControl *own)) {
  HTMLControl *queuedFor = reinterpret_cast<HTMLControl *>(parameter);
  Guarded([work] {
    if (HTMLControl *own = ThreadControl()) work(own);
  });
  queuedFor->Release();
}

void CALLBACK ShowStartPageApc(ULONG_PTR parameter) {
  RunQueuedWork(parameter, [](HTMLControl *) { ShowStartPage(); });
}
void CALLBACK FitApc(ULONG_PTR parameter) { RunQueuedWork(parameter, FitToParent); }
void CALLBACK ApplySkinApc(ULONG_PTR parameter) { RunQueuedWork(parameter, ApplySkinCss); }

void StartView(HWND dialog) {
  SkinWindowRecord skin = {dialog, 3, 7};
  SendMessageW(pluginRecord.libraryWindow, ml::kLibraryMessage, reinterpret_cast<WPARAM>(&skin), ml::kSkinWindow);

  auto owned = std::make_unique<View>();
  views.push_back(owned.get());
  View *view = owned.release();
  view->dialog = dialog;
  view->starting = true;
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(view));
  ForgetEndedThreads();

  // Pages get no player object when it cannot be marshalled.
  BrowserThread *thread = BrowserThread::Start(dialog, MarshalledDispatch::Of(playerDispatch.Get()));
  if (thread) {
    // Known from its start: closing the view gives the thread up, and quit
    // waits for it like for any other.
    thread->AddRef();
    thread->next = threads;
    threads = thread;
    view->thread = thread;
    // Messages sent from other threads are answered meanwhile; one of them
    // may close this view, or even quit.
    ++startupsUnderWay;
    thread->WaitUntilStarted(kStartupTimeoutMs);
    --startupsUnderWay;
  }
  view->starting = false;
  view->control = thread ? thread->Control() : nullptr;
  if (thread) thread->Release();  // the list keeps its own
  if (view->closed) {
    delete view;
    return;
  }
  if (!view->control) {
    view->thread = nullptr;  // given up: the list alone follows it until it ends
    return;                  // the view stays empty
  }
  PublishCurrentControl();
  QueueTo(view, ShowStartPageApc);
}

void CloseView(HWND dialog) {
  View *view = ViewOf(dialog);
  if (!view) return;
  SetWindowLongPtrA(dialog, DWLP_USER, 0);
  const bool wasCurrent = NewestRunningView() == view;
  views.erase(std::remove(views.begin(), views.end(), view), views.end());
  view->control = nullptr;
  PublishCurrentControl();
  // A thread still starting is given up, and the start-up wait returns.
  if (view->thread) view->thread->RequestClose();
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
  // Room for the dialog in the list that quit goes by, made before it
  // exists: a dialog that quit could not find must not exist.
  dialogs.reserve(dialogs.size() + 1);
  HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_VIEW), parent, ViewDialogProc, 0);
  // One closed during its own start-up (by quit, say) is gone already.
  if (!dialog || std::find(dialogs.begin(), dialogs.end(), dialog) == dialogs.end()) return nullptr;
  return dialog;
}

bool QueueControlApc(PAPCFUNC routine) { return QueueTo(NewestRunningView(), routine); }

void CALLBACK ShowTrackPageApc(ULONG_PTR parameter) {
  RunQueuedWork(parameter, [](HTMLControl *) { ShowTrackPage(); });
}

bool ViewStartUpUnderWay() { return startupsUnderWay > 0; }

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
  return Guarded(INT_PTR(0), [&]() -> INT_PTR {
    // Known to quit from the moment it exists; CreateViewDialog made room.
    if (message == WM_INITDIALOG) dialogs.push_back(dialog);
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
  });
}
