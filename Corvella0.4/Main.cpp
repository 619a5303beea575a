// Corvella0.4: a browser panel and a collapsed strip beside the iTunes
// window, showing the page addresses that a sender on this machine hands over.
#include <windows.h>
#include <ole2.h>
#include <process.h>

#include "CompactMode.h"
#include "Form1.h"
#include "ITunesTitle.h"
#include "LoopSteps.h"
#include "StartingConsole.h"
#include "forms/Application.h"
#include "forms/Scoped.h"

int main(int, char **) {
  // The browser control needs a single-threaded apartment on this thread; it
  // lasts until the process ends.
  OleInitialize(nullptr);

  // None of the controls draws text of its own: there is no text rendering
  // to choose.
  forms::Application::EnableVisualStyles();

  closeStartingConsole();

  Corvella04::Form1 f;
  Corvella04::CompactMode cm;
  cm.Show();
  f.Show();

  // Layered (see-through where the background shows) tool windows, and
  // nothing else. The forms are known by their own handles: other programs'
  // windows may have the same titles.
  const LONG toolWindowStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
  SetWindowLongW(f.Handle(), GWL_EXSTYLE, toolWindowStyle);
  SetWindowLongW(cm.Handle(), GWL_EXSTYLE, toolWindowStyle);

  int nScreenX, nScreenY;
  {
    forms::WindowDC screen(GetDesktopWindow());
    nScreenX = GetDeviceCaps(screen.Get(), HORZRES);
    nScreenY = GetDeviceCaps(screen.Get(), VERTRES);
  }

  InitializeCriticalSection(&cs);
  _beginthread(serverThread, 0, nullptr);

  bool hideWebVClicked = false;
  bool unhideWebVClicked = false;
  bool flagNormal = false;
  bool flagCompact = false;
  bool fullScreen = false;
  while (!f.isClosed()) {
    forms::Application::DoEvents();
    if (f.isClosed()) return 0;
    if (flag != 0) getInformation(f);
    // Looked up once a pass; the loop's own check below asks whether that
    // same window is still there.
    HWND iTunes = FindWindowW(nullptr, kITunesTitle);
    if (resizeProprieties(iTunes, f, cm, hideWebVClicked, unhideWebVClicked, flagNormal,
                          flagCompact, nScreenX, nScreenY, fullScreen)) {
      return 0;
    }
    verifyIfITunesInFront(iTunes, f, cm);
    if (!IsWindow(iTunes)) {
      cm.Close();
      f.Close();
      return 1;
    }
    Sleep(20);
  }
  return 0;
}
