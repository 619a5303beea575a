#include <gtest/gtest.h>

#include <string>

#include "FileNameFromPath.h"

namespace {

TEST(FileNameFromPath, TakesWhatFollowsTheLastSeparator) {
  const struct {
    std::string path;
    std::string expected;
  } cases[] = {
      {"C:\\Music\\Album\\track.mp3", "track.mp3"},
      {"mms://server/media/clip.wmv", "clip.wmv"},
      {"file:///C:/Music/track.mp3", "track.mp3"},
      {"clip.wma", "clip.wma"},
      {"", ""},
      // A separator at the end leaves an empty name.
      {"C:\\Music\\", ""},
      {"http://server/media/", ""},
      {"\\", ""},
      {"/", ""},
      // A slash is looked for only where there is no backslash at all.
      {"C:\\dir/file.mp3", "dir/file.mp3"},
      {"\\\\server\\share/media/clip.wma", "share/media/clip.wma"},
      {"C:/Music/Album\\track.mp3", "track.mp3"},
      {"http://server/a\\b/c.mp3", "b/c.mp3"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(pages::FileNameFromPath(c.path), c.expected) << "path: " << c.path;
  }
}

}  // namespace
