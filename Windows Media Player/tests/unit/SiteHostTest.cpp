#include <gtest/gtest.h>

#include <string>

#include "SiteHost.h"

namespace {

// The build writes the host given for this test program (CMakeLists.txt).
TEST(SiteHost, IsTheHostTheBuildGave) {
  EXPECT_EQ(std::string(SiteHost()), "lyrics.test:8080");
}

}  // namespace
