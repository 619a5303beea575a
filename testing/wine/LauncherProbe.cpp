// Cases that must end badly, run on purpose by the launcher tests in
// CMakeLists.txt (disabled, so test discovery never picks them up).
#include <windows.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Keeps a second thread alive: the situation in which the emulated process
// loses failures (debug output) or its exit status (crash).
class SecondThread {
 public:
  SecondThread() : thread_([this] {
      while (!stop_) Sleep(1);
    }) {}
  ~SecondThread() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(LauncherProbe, DISABLED_FailsWithSecondThread) {
  SecondThread second;
  ADD_FAILURE() << "probe failure";
}

TEST(LauncherProbe, DISABLED_CrashesWithSecondThread) {
  SecondThread second;
  Sleep(20);
  *static_cast<volatile int*>(nullptr) = 1;
}

}  // namespace
