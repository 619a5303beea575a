// corvella_bare_baseline.exe: what any program beside iTunes costs at the
// least, measured by bench.sh beside the companion program. Two visible
// borderless windows with the companion's titles and idle sizes beside the
// "iTunes" window, and a loop that dispatches the thread's messages, looks
// for that window once and sleeps 20 ms, until the window has gone.
// corvella_bare_asking_baseline.exe (QUILLO_ASK_ABOUT_ITUNES) also asks the
// three questions a pass about the window that following it needs: its
// rectangle, the window behind it, whether it still exists. Each is a round
// trip to the window server, the floor of what the companion's loop costs.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND itunes = FindWindowW(nullptr, L"iTunes");
  RECT r;
  if (!itunes || !GetWindowRect(itunes, &r)) return 0;

  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = GetSysColorBrush(COLOR_3DDKSHADOW);
  windowClass.lpszClassName = L"CorvellaBench.Bare";
  RegisterClassW(&windowClass);
  // The panel expanded beside the window, the strip put away.
  CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"Form1", WS_POPUP | WS_VISIBLE,
                  r.right, r.top + 5, 397, r.bottom - r.top - 5, nullptr, nullptr, instance, nullptr);
  CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"CompactMode",
                  WS_POPUP | WS_VISIBLE, r.right, r.top, 1, 1, nullptr, nullptr, instance, nullptr);

  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    HWND found = FindWindowW(nullptr, L"iTunes");
    if (!found) return 0;
#ifdef QUILLO_ASK_ABOUT_ITUNES
    RECT now;
    GetWindowRect(found, &now);
    GetWindow(found, GW_HWNDNEXT);
    if (!IsWindow(found)) return 0;
#endif
    Sleep(20);
  }
}
