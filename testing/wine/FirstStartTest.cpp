// testing_wine_first_start_test: a test program whose first start after a
// build fails before its own code runs (FirstStartFails.cpp). That its test
// is listed and runs in a ctest run shows the launcher starts such a program
// again. With QUILLO_PROBE_END_BEFORE_MAIN set, it ends from a static object
// instead, after it was loaded and before its main (check-retry.sh).
#include <windows.h>

#include <gtest/gtest.h>

extern "C" __declspec(dllimport) int QuilloFirstStartFails();

namespace {

struct EndBeforeMain {
  EndBeforeMain() {
    if (GetEnvironmentVariableA("QUILLO_PROBE_END_BEFORE_MAIN", nullptr, 0)) ExitProcess(3);
  }
} endBeforeMain;

TEST(FirstStart, RunsOnceWineStartedIt) {
  EXPECT_EQ(0, QuilloFirstStartFails());
}

}  // namespace
