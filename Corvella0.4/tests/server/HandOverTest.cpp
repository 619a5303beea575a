// getInformation with the panel in this test's own process and the recording
// browser control of the "fake" prefix, which can hold a navigation: the
// lock that the server thread needs is given back before the panel
// navigates, so the server never waits for the browser.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "FakeBrowserClient.h"
#include "LoopSteps.h"

namespace {

void handOver(const std::string &text) {
  EnterCriticalSection(&cs);
  std::memset(buffer, 0, sizeof buffer);
  std::memcpy(buffer, text.data(), text.size());
  flag = 1;
  LeaveCriticalSection(&cs);
}

TEST(HandOver, PanelNavigatesWithTheLockGivenBack) {
  OleInitialize(nullptr);
  InitializeCriticalSection(&cs);
  fake_browser::SetOptions(FB_NO_FETCH);
  Corvella04::Form1 panel;
  panel.Show();
  handOver("http://127.0.0.1/held");
  fake_browser::ClearLog();
  fake_browser::HoldNavigation(true);

  // As the server thread with a text to hand over while the browser is busy.
  std::atomic<int> lockTaken{-1};
  std::thread server([&] {
    if (fake_browser::WaitForLog("navigation held", 10000)) {
      bool taken = TryEnterCriticalSection(&cs) != 0;
      if (taken) LeaveCriticalSection(&cs);
      lockTaken = taken ? 1 : 0;
    }
    fake_browser::HoldNavigation(false);
  });
  getInformation(panel);
  server.join();

  ASSERT_NE(lockTaken, -1) << "the panel did not navigate";
  EXPECT_EQ(lockTaken, 1) << "the panel navigated while holding the lock";
  EXPECT_EQ(fake_browser::NavigatedAddresses(), std::vector<std::string>{"http://127.0.0.1/held"});
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '\0'));
  panel.Close();
}

}  // namespace
