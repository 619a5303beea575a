// The subclass procedures when no predecessor was recorded (the subclassing
// failed): they still react, and the window still gets the default answer.
#include <gtest/gtest.h>

#include <vector>

#include "ModuleState.h"
#include "PlayerWindowHooks.h"

namespace {

// Holds one 0x1400 message as the library window received it.
struct LibraryMessage {
  WPARAM wParam;
  LPARAM subId;
};
// This is a global because a window procedure cannot capture state. It is cleared after hook
// activation and between checks.
std::vector<LibraryMessage> libraryMessages;

// Records 0x1400 messages and answers 0; every other message gets the default procedure, so window
// creation works.
LRESULT CALLBACK RecordingLibrary(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == 0x1400) {
    libraryMessages.push_back({wParam, lParam});
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// From the second test on, RegisterClassW fails because the class already exists, but
// CreateWindowExW still finds that class.
HWND MakeWindow(const wchar_t *className, WNDPROC procedure) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = className;
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, className, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// The player keeps DefWindowProcW and is never subclassed, so the hooks have no predecessor to
// call.
class PlayerHookFallback : public testing::Test {
 protected:
  void SetUp() override {
    player = MakeWindow(L"FallbackPlayer", DefWindowProcW);
    library = MakeWindow(L"FallbackLibrary", RecordingLibrary);
    ASSERT_TRUE(player && library);
    // The hooks read these module globals: the window that 0x1400 goes to, and the item id 77 sent
    // with 0x105.
    pluginRecord.libraryWindow = library;
    treeItemId = 77;
    // Nothing hooked in this program: no predecessor is recorded.
    ActivatePlayerHooks();
    // Anything sent during activation is dropped, so tests see only their own messages.
    libraryMessages.clear();
  }
  void TearDown() override {
    DestroyWindow(player);
    DestroyWindow(library);
    // Reset so that no later test sends to a destroyed window.
    pluginRecord.libraryWindow = nullptr;
  }
  HWND player = nullptr;
  HWND library = nullptr;
};

TEST_F(PlayerHookFallback, BothHooksGiveTheDefaultProceduresAnswer) {
  // "ansi title" has 10 characters, so WM_GETTEXTLENGTH must answer 10.
  EXPECT_EQ(PlayerWindowHookA(player, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ansi title")), TRUE);
  char ansi[32] = {};
  GetWindowTextA(player, ansi, sizeof ansi);
  EXPECT_STREQ(ansi, "ansi title");
  EXPECT_EQ(PlayerWindowHookA(player, WM_GETTEXTLENGTH, 0, 0), 10);

  EXPECT_EQ(PlayerWindowHookW(player, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"wide title")), TRUE);
  wchar_t wide[32] = {};
  GetWindowTextW(player, wide, 32);
  EXPECT_STREQ(wide, L"wide title");
  EXPECT_EQ(PlayerWindowHookW(player, WM_GETTEXTLENGTH, 0, 0), 10);
}

TEST_F(PlayerHookFallback, StillReactToTheirNotices) {
  // Notice 3003 yields 0x753 with wParam 0, then 0x105 with item 77, and the hook still returns
  // the default answer 0.
  EXPECT_EQ(PlayerWindowHookA(player, WM_USER, 0, 3003), 0);
  ASSERT_EQ(libraryMessages.size(), 2u);
  EXPECT_EQ(libraryMessages[0].subId, 0x753);
  EXPECT_EQ(libraryMessages[0].wParam, 0u);
  EXPECT_EQ(libraryMessages[1].subId, 0x105);
  EXPECT_EQ(libraryMessages[1].wParam, 77u);

  libraryMessages.clear();
  // wParam 32 with id 249 selects only: a single 0x105 message.
  EXPECT_EQ(PlayerWindowHookW(player, WM_USER, 32, 249), 0);
  ASSERT_EQ(libraryMessages.size(), 1u);
  EXPECT_EQ(libraryMessages[0].subId, 0x105);
  EXPECT_EQ(libraryMessages[0].wParam, 77u);
}

}  // namespace
