// Reading a shipped binary's resources back, as the loader and a host read
// them: the raw bytes of one resource, and a reader for their fields.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace testing_support {

// A module loaded as data only: no code of it runs.
class ResourceModule {
 public:
  explicit ResourceModule(const std::wstring &path);
  ~ResourceModule();
  ResourceModule(const ResourceModule &) = delete;
  ResourceModule &operator=(const ResourceModule &) = delete;
  HMODULE Handle() const { return module_; }
  // The bytes of (type, name) in the given language (any when 0); empty when
  // it is missing.
  std::string Bytes(LPCWSTR type, LPCWSTR name, WORD language = 0) const;

 private:
  HMODULE module_;
};

// Reads little-endian fields in order; past the end it reads zeros.
struct FieldReader {
  const std::string &bytes;
  size_t at = 0;
  uint8_t Byte();
  uint16_t Word();
  uint32_t Dword();
  // A NUL-terminated UTF-16 text.
  std::wstring Text();
  void AlignDword() { at = (at + 3) & ~size_t(3); }
};

}  // namespace testing_support
