/*
 * Checks that the build-written OddSetting text keeps its quotes, backslashes, @…@ and ${…}
 * literally.
 */
#include <gtest/gtest.h>

#include "OddSetting.h"

namespace {

TEST(TextSetting, ComesOutAsTheBuildWasGivenIt) {
  EXPECT_STREQ(OddSetting(), "a \"quoted\" \\host\\ @literal@ ${value}\\");
}

}  // namespace
