#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

TEST(TextSettingResource, ComesOutAsTheBuildWasGivenIt) {
  const wchar_t *text = nullptr;
  // Length 0 asks for the string in place, without a copy that could cut it.
  int length = LoadStringW(GetModuleHandleW(nullptr), 1, reinterpret_cast<wchar_t *>(&text), 0);
  ASSERT_GT(length, 0);
  EXPECT_EQ(std::wstring(text, length), L"a \"quoted\" \\host\\ @literal@ ${value}\\");
}

}  // namespace
