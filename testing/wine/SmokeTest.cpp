// Proves the Wine test bed: a window works on the display, the browser's
// class id resolves to the browser this prefix is meant to serve, and a
// test program survives debug output while several threads run.
#include <windows.h>
#include <exdisp.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

// The same cases run in both prefixes, under their own names.
#ifdef QUILLO_EXPECT_FAKE_BROWSER
#define TEST_BED WineTestBedFake
#else
#define TEST_BED WineTestBedReal
#endif

namespace {

const UINT kPing = WM_APP + 7;

LRESULT CALLBACK PingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kPing) return static_cast<LRESULT>(wParam * 2 + lParam);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(TEST_BED, WindowShowsAndAnswersMessages) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = PingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "QuilloTestBedPing";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hwnd = CreateWindowExA(0, wc.lpszClassName, "ping", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                              nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(hwnd, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(SendMessageA(hwnd, kPing, 20, 2), 42);

  // A message posted from another thread arrives through this thread's queue.
  std::thread poster([hwnd] { PostMessageA(hwnd, kPing, 1, 0); });
  poster.join();
  MSG msg;
  bool seen = false;
  for (int i = 0; i < 100 && !seen; ++i) {
    seen = PeekMessageA(&msg, hwnd, kPing, kPing, PM_REMOVE) && msg.wParam == 1;
    if (!seen) Sleep(10);
  }
  EXPECT_TRUE(seen);
  EXPECT_TRUE(DestroyWindow(hwnd));
}

TEST(TEST_BED, BrowserClassIdServedByExpectedModule) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  // {8856F961-340A-11D0-A96B-00C04FD705A2}
  const CLSID browser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
  IWebBrowser2* web = nullptr;
  HRESULT hr = CoCreateInstance(browser, nullptr, CLSCTX_INPROC_SERVER, IID_IWebBrowser2,
                                reinterpret_cast<void**>(&web));
  ASSERT_EQ(hr, S_OK);
  ASSERT_NE(web, nullptr);
#ifdef QUILLO_EXPECT_FAKE_BROWSER
  EXPECT_NE(GetModuleHandleA("fake_browser.dll"), nullptr) << "prefix fake serves Wine's browser";
#else
  EXPECT_EQ(GetModuleHandleA("fake_browser.dll"), nullptr) << "prefix real serves the fake browser";
#endif
  web->Release();
  CoUninitialize();
}

// Debug output raises an exception for a debugger to catch, and under the
// emulator that kills the process once a second thread runs; the entry point
// (WineGTestMain.cpp) turns it into nothing, for GoogleTest and the code
// under test alike.
std::atomic<int> debugPrints{0};
const DWORD kDebugPrint = 0x40010006;      // DBG_PRINTEXCEPTION_C
const DWORD kDebugPrintWide = 0x4001000A;  // DBG_PRINTEXCEPTION_WIDE_C

LONG CALLBACK CountDebugPrints(EXCEPTION_POINTERS* info) {
  const DWORD code = info->ExceptionRecord->ExceptionCode;
  if (code == kDebugPrint || code == kDebugPrintWide) ++debugPrints;
  return EXCEPTION_CONTINUE_SEARCH;
}

TEST(TEST_BED, DebugOutputWithSecondThreadAliveRaisesNothing) {
  std::atomic<bool> stop{false};
  std::thread busy([&stop] {
    while (!stop) Sleep(1);
  });
  void* handler = AddVectoredExceptionHandler(1, CountDebugPrints);
  ASSERT_NE(handler, nullptr);
  for (int i = 0; i < 20; ++i) {
    OutputDebugStringA("quillo test bed\n");
    OutputDebugStringW(L"quillo test bed\n");
  }
  RemoveVectoredExceptionHandler(handler);
  stop = true;
  busy.join();
  EXPECT_EQ(debugPrints, 0);
}

}  // namespace
