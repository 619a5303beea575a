// A view's browser thread: a single-threaded apartment with a message loop of
// its own, which owns the view's HTMLControl and does every browser
// operation. The view reaches it through APCs (ViewDialog.cpp) and through
// the close request.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <atomic>

class HTMLControl;

// What a view and its browser thread share. Both hold a reference; the view
// side lets go with Release, the thread when it ends.
class BrowserThread {
 public:
  // Starts a thread for the dialog and waits until it has made its control,
  // answering the messages that other threads send meanwhile, for at most
  // timeoutMs. external, the player's object marshalled for the thread (or
  // null), is taken over. Null when no thread could be started. A thread
  // that is not ready in time is given up: it ends by itself as soon as it
  // gets that far, and Control() stays null.
  static BrowserThread *Start(HWND dialog, IStream *external, DWORD timeoutMs);
  // The window class of the threads' close windows, once no thread runs.
  static void UnregisterWindowClass();

  // The thread's control while the thread is up, else null.
  HTMLControl *Control() const;
  HANDLE Handle() const { return handle; }
  // The view side keeps every thread that may still run in a list of its
  // own through this link, which never needs an allocation.
  BrowserThread *next = nullptr;
  // Asks the thread to close its control; it ends once every request queued
  // for it has run. The request reaches the thread whatever message loop
  // runs there: a modal loop (a page's message box, a menu, a dialog) is
  // ended first, so the control is closed from the thread's own loop.
  void RequestClose();
  void Release();

 private:
  enum Startup { kStarting, kStarted, kGivenUp };

  BrowserThread(HWND dialog, IStream *external);
  ~BrowserThread();
  static DWORD WINAPI ThreadProc(LPVOID parameter);
  void Run();
  void Loop(HTMLControl *own, const bool &closeRequested);

  volatile LONG refs = 2;
  HWND dialog;
  HANDLE startupEvent = nullptr;
  HANDLE handle = nullptr;
  HMODULE module = nullptr;  // the thread's own reference on this DLL
  std::atomic<int> startup{kStarting};
  std::atomic<IStream *> external;
  // Written by the thread before it reports kStarted.
  HTMLControl *control = nullptr;
  HWND closeWindow = nullptr;
};
