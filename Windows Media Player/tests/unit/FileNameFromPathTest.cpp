#include <gtest/gtest.h>

#include <string>

#include "CodePages.h"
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
    EXPECT_EQ(pages::FileNameFromPath(c.path, unit_test::SingleByte()), c.expected) << "path: " << c.path;
  }
}

// Code page 932: the second byte of a character may be 0x5C or 0x2F; it is
// never a separator.
TEST(FileNameFromPath, TrailBytesAreNoSeparators) {
  const struct {
    std::string path;
    std::string expected;
  } cases[] = {
      // "C:\音楽\表示.mp3": 表 is 0x95 0x5C.
      {"C:\\\x89\xB9\x8A\x79\\\x95\x5C\x8E\xA6.mp3", "\x95\x5C\x8E\xA6.mp3"},
      // A folder "ソ" (0x83 0x5C) and no other backslash before the name.
      {"\x83\x5C\\a.mp3", "a.mp3"},
      // Only trail bytes 0x5C: no backslash at all, so the slash counts.
      {"http://server/\x83\x5C\x83\x5C.mp3", "\x83\x5C\x83\x5C.mp3"},
      // Trail byte 0x2F: no slash either.
      {"\x81\x2F\x81\x2F", "\x81\x2F\x81\x2F"},
      // Half-width katakana are single bytes: the byte after one is read as is.
      {"\xB1\\b.mp3", "b.mp3"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(pages::FileNameFromPath(c.path, unit_test::CodePage932()), c.expected) << "path: " << c.path;
  }
  // In a single-byte code page the same bytes hold separators.
  EXPECT_EQ(pages::FileNameFromPath("\x83\x5C\x83\x5C.mp3", unit_test::SingleByte()), ".mp3");
}

}  // namespace
