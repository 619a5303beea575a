// Corvella0.4: a browser panel and a collapsed strip beside the iTunes
// window, showing the page addresses that a sender on this machine hands over.
#include <windows.h>
#include <ole2.h>
#include <process.h>

#include "CompactMode.h"
#include "Form1.h"
#include "LoopSteps.h"
#include "StartingConsole.h"
#include "forms/Application.h"
#include "forms/Scoped.h"

int main(int, char **) {
  // The browser control needs a single-threaded apartment on this thread; it
  // lasts until the process ends.
  OleInitialize(nullptr);

  forms::Application::EnableVisualStyles();
  forms::Application::SetCompatibleTextRenderingDefault(false);

  closeStartingConsole();

  Form1 f;
  CompactMode cm;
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
    if (resizeProprieties(f, cm, hideWebVClicked, unhideWebVClicked, flagNormal, flagCompact,
                          nScreenX, nScreenY, fullScreen)) {
      return 0;
    }
    verifyIfITunesInFront(f, cm);
    if (!FindWindowW(nullptr, L"iTunes")) {
      cm.Close();
      f.Close();
      return 1;
    }
    Sleep(20);
  }
  return 0;
}
