/*
 * ResourceModule loads a file as data and copies a single resource's bytes into a std::string.
 * FieldReader then walks such a string field by field, returning zeros once the data runs out.
 */
#include "ResourceBytes.h"

#include <cstring>

namespace testing_support {

ResourceModule::ResourceModule(const std::wstring &path)
    : module_(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}

ResourceModule::~ResourceModule() {
  if (module_) FreeLibrary(module_);
}

std::string ResourceModule::Bytes(LPCWSTR type, LPCWSTR name, WORD language) const {
  if (!module_) return std::string();
  // FindResourceW takes the name before the type, while FindResourceExW takes the type first.
  // Language 0 uses the lookup that does not take a language.
  HRSRC found = language ? FindResourceExW(module_, type, name, language) : FindResourceW(module_, name, type);
  if (!found) return std::string();
  const char *data = static_cast<const char *>(LockResource(LoadResource(module_, found)));
  return data ? std::string(data, SizeofResource(module_, found)) : std::string();
}

uint8_t FieldReader::Byte() { return at < bytes.size() ? static_cast<uint8_t>(bytes[at++]) : 0; }

uint16_t FieldReader::Word() {
  uint16_t value = 0;
  if (at + 2 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 2);
  // at advances even when the read ran out of data, so every later read past the end also yields
  // zero. With three bytes left, for example, Dword returns 0 and moves at by four.
  at += 2;
  return value;
}

uint32_t FieldReader::Dword() {
  uint32_t value = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
  at += 4;
  return value;
}

std::wstring FieldReader::Text() {
  std::wstring text;
  // The loop stops at a NUL character or once a Word has read past the end, which is when at
  // exceeds the size.
  for (uint16_t c = Word(); c != 0 && at <= bytes.size(); c = Word()) text += static_cast<wchar_t>(c);
  return text;
}

}  // namespace testing_support
