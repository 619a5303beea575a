// A view's browser thread: a single-threaded apartment with a message loop of
// its own, which owns the view's HTMLControl and does every browser
// operation. The view reaches it through APCs (ViewDialog.cpp) and through
// the close request.
#pragma once

#include <windows.h>

#include <atomic>

#include "Handles.h"
#include "MarshalledObject.h"

class HTMLControl;

// What a view and its browser thread share, counted: the thread holds one
// reference until it ends, and whoever started it holds one.
class BrowserThread {
 public:
  // Starts a thread for the dialog; the caller holds the reference that it
  // returns. external, the player's object marshalled for the thread, goes
  // with it. Null when no thread could be started.
  static BrowserThread *Start(HWND dialog, MarshalledDispatch external);
  // The window class of the threads' close windows, once no thread runs.
  static void UnregisterWindowClass();

  // Waits until the thread has made its control, answering the messages
  // that other threads send meanwhile, for at most timeoutMs; true when it
  // has. A thread that is not ready in time, or that was asked to close
  // meanwhile, is given up: it ends by itself as soon as it gets that far,
  // and Control() stays null.
  bool WaitUntilStarted(DWORD timeoutMs);
  // The thread's control while the thread is up, else null.
  HTMLControl *Control() const;
  HANDLE Handle() const { return handle.Get(); }
  // The view side keeps every thread that may still run in a list of its
  // own through this link, which never needs an allocation.
  BrowserThread *next = nullptr;
  // Asks the thread to close its control; it ends once every request queued
  // for it has run. The request reaches the thread whatever message loop
  // runs there: a modal loop (a page's message box, a menu, a dialog) is
  // ended first, so the control is closed from the thread's own loop. A
  // thread still starting is given up, and a start-up wait for it returns.
  void RequestClose();
  void AddRef();
  void Release();

 private:
  enum Startup { kStarting, kStarted, kGivenUp };

  BrowserThread(HWND dialog, MarshalledDispatch external);
  ~BrowserThread() = default;
  static DWORD WINAPI ThreadProc(LPVOID parameter);
  void Run();
  void Loop(HTMLControl *own, const bool &closeRequested);

  volatile LONG refs = 2;
  HWND dialog;
  UniqueHandle startupEvent;
  UniqueHandle handle;
  ModuleReference module;  // the thread's own reference on this DLL
  std::atomic<int> startup{kStarting};
  MarshalledDispatch external;  // taken by the thread
  // Written by the thread before it reports kStarted.
  HTMLControl *control = nullptr;
  HWND closeWindow = nullptr;
};
