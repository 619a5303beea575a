// Each counter sees a deliberate leak of ten, and only its own kind of it:
// a leak check built on a counter that reads 0 could never fail.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ResourceCounts.h"
#include "WinePath.h"

namespace {

using testing_support::CountResources;
using testing_support::ResourceCounts;

const int kLeak = 10;

struct Leak {
  const char *name;
  // Makes ten of a kind and returns how to free them again.
  std::function<std::function<void()>()> make;
  ResourceCounts expected;  // what the ten add
};

HWND Window(HWND parent, DWORD style) {
  return CreateWindowExW(0, L"STATIC", L"leak", style, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
}

std::function<void()> DestroyAll(std::vector<HWND> windows) {
  return [windows] {
    for (HWND window : windows) DestroyWindow(window);
  };
}

std::function<void()> DeleteAll(std::vector<HGDIOBJ> objects) {
  return [objects] {
    for (HGDIOBJ object : objects) DeleteObject(object);
  };
}

const Leak kLeaks[] = {
    {"events",
     [] {
       std::vector<HANDLE> events;
       for (int i = 0; i < kLeak; ++i) events.push_back(CreateEventW(nullptr, FALSE, FALSE, nullptr));
       return std::function<void()>([events] {
         for (HANDLE event : events) CloseHandle(event);
       });
     },
     {kLeak, 0, 0}},
    {"top-level windows",
     [] {
       std::vector<HWND> windows;
       for (int i = 0; i < kLeak; ++i) windows.push_back(Window(nullptr, WS_OVERLAPPED));
       return DestroyAll(windows);
     },
     {0, kLeak, 0}},
    // One top-level window and nine below it, some two levels down.
    {"child windows",
     [] {
       HWND top = Window(nullptr, WS_OVERLAPPED);
       HWND parent = top;
       for (int i = 1; i < kLeak; ++i) {
         HWND child = Window(parent, WS_CHILD);
         if (i % 3 == 0) parent = child;
       }
       return DestroyAll({top});
     },
     {0, kLeak, 0}},
    {"message-only windows",
     [] {
       std::vector<HWND> windows;
       for (int i = 0; i < kLeak; ++i) windows.push_back(Window(HWND_MESSAGE, 0));
       return DestroyAll(windows);
     },
     {0, kLeak, 0}},
    {"brushes",
     [] {
       std::vector<HGDIOBJ> brushes;
       for (int i = 0; i < kLeak; ++i) brushes.push_back(CreateSolidBrush(RGB(i, 0, 0)));
       return DeleteAll(brushes);
     },
     {0, 0, kLeak}},
    {"bitmaps and regions",
     [] {
       std::vector<HGDIOBJ> objects;
       for (int i = 0; i < kLeak / 2; ++i) {
         objects.push_back(CreateBitmap(4, 4, 1, 32, nullptr));
         objects.push_back(CreateRectRgn(0, 0, i + 1, i + 1));
       }
       return DeleteAll(objects);
     },
     {0, 0, kLeak}},
};

ResourceCounts Difference(const ResourceCounts &after, const ResourceCounts &before) {
  return {after.handles - before.handles, after.windows - before.windows,
          after.gdiObjects - before.gdiObjects};
}

// Wine gives each thread with a top-level window an IME window of its own
// while it has one: a window kept open for the whole test keeps that window
// out of the differences.
class CountResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { kept_ = Window(nullptr, WS_OVERLAPPED); }
  void TearDown() override { DestroyWindow(kept_); }

 private:
  HWND kept_ = nullptr;
};

TEST_F(CountResourcesTest, EachCounterSeesALeakOfTenOfItsOwnKind) {
  for (const Leak &leak : kLeaks) {
    SCOPED_TRACE(leak.name);
    ResourceCounts before = CountResources();
    std::function<void()> free = leak.make();
    EXPECT_EQ(Difference(CountResources(), before), leak.expected);
    free();
    EXPECT_EQ(CountResources(), before) << "after freeing them again";
  }
}

TEST_F(CountResourcesTest, WindowsOfEveryThreadCount) {
  ResourceCounts before = CountResources();
  HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread other([&] {
    for (int i = 0; i < kLeak; ++i) Window(HWND_MESSAGE, 0);
    SetEvent(made);
    WaitForSingleObject(done, INFINITE);
  });
  WaitForSingleObject(made, INFINITE);
  ResourceCounts during = CountResources();
  SetEvent(done);
  other.join();
  EXPECT_EQ(during.windows - before.windows, DWORD(kLeak));
  CloseHandle(made);
  CloseHandle(done);
  EXPECT_EQ(CountResources().windows, before.windows) << "a thread's windows go with it";
}

// Starts handle_holder, which holds ten handles and more of its own, and
// ends it again.
class HandleHolder {
 public:
  HandleHolder() {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    ready_ = CreateEventW(&inherit, TRUE, FALSE, nullptr);
    std::wstring command = L"\"" + testing_support::WinePath(HANDLE_HOLDER_PATH) + L"\" " +
                           std::to_wstring(reinterpret_cast<ULONG_PTR>(ready_));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child_))
      child_ = {};
  }
  ~HandleHolder() {
    if (child_.hProcess) {
      TerminateProcess(child_.hProcess, 0);
      WaitForSingleObject(child_.hProcess, INFINITE);
      CloseHandle(child_.hThread);
      CloseHandle(child_.hProcess);
    }
    CloseHandle(ready_);
  }
  bool Ready() const { return child_.hProcess && WaitForSingleObject(ready_, 30000) == WAIT_OBJECT_0; }

 private:
  HANDLE ready_ = nullptr;
  PROCESS_INFORMATION child_ = {};
};

TEST(CountResources, AnotherProcessesHandlesAreNotCounted) {
  // The first process started after the window system was first used
  // leaves eight handles that stay for the life of the process (Wine's, once
  // per process): that happens now.
  CountResources();
  { ASSERT_TRUE(HandleHolder().Ready()); }
  ResourceCounts before = CountResources();
  {
    HandleHolder holder;
    ASSERT_TRUE(holder.Ready());
    // Ours: the event it sets, its process and its thread.
    EXPECT_EQ(Difference(CountResources(), before), (ResourceCounts{3, 0, 0}));
  }
  EXPECT_EQ(CountResources(), before);
}

}  // namespace
