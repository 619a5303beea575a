/*
 * Implements the registrar's backend as a tree of nodes whose keys and value names compare without
 * case, reached by backslash paths that begin with "HKCR" or "HKLM". Backend calls take integer
 * handles, and each handle maps to the path it was opened with, so every operation turns its
 * handle back into a path with PathOf and walks from the root with Resolve. Each backend call
 * except RootKey and CloseKey first builds a log line and passes it to Fails, so a chosen call
 * fails before it touches the tree. Handles stay in the map until CloseKey, which lets tests count
 * leaks with OpenHandles.
 */
#include "MemoryRegistry.h"

#include <cwctype>
#include <functional>

namespace {

// The roots are handles 1 and 2; opened keys start at nextHandle, 0x100, so they never collide
// with these.
constexpr registrar::RegistryBackend::Key kClassesRoot = 1;
constexpr registrar::RegistryBackend::Key kLocalMachine = 2;

// Empty pieces are kept: "HKCR\\\\X" gives "HKCR", "" and "X", and an empty path gives one empty
// part.
std::vector<std::wstring> Split(const std::wstring &path) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (;;) {
    size_t end = path.find(L'\\', start);
    // For "HKCR\\CLSID" the first find returns 4, giving "HKCR"; start becomes 5 and the npos
    // branch takes the rest, "CLSID".
    parts.push_back(path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) return parts;
    start = end + 1;
  }
}

std::wstring Join(const std::wstring &parent, const std::wstring &name) { return parent + L"\\" + name; }

// The sub-key name as the key stores it (first spelling wins), or name.
std::wstring Spelled(const MemoryRegistry::Node &node, const std::wstring &name) {
  auto found = node.keys.find(name);
  return found == node.keys.end() ? name : found->first;
}

}  // namespace

// Lowercases both sides, so "CLSID" and "clsid" are one map key; when one name is a prefix of the
// other, the shorter sorts first. This order is also the order of Dump's lines.
bool NoCase::operator()(const std::wstring &a, const std::wstring &b) const {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    wchar_t x = std::towlower(a[i]), y = std::towlower(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// Never creates anything: the first part that is missing returns null.
MemoryRegistry::Node *MemoryRegistry::Resolve(const std::wstring &path) {
  Node *node = &root;
  for (const std::wstring &part : Split(path)) {
    auto found = node->keys.find(part);
    if (found == node->keys.end()) return nullptr;
    node = &found->second;
  }
  return node;
}

// The non-const walk only looks things up, so casting away const here changes nothing.
const MemoryRegistry::Node *MemoryRegistry::Resolve(const std::wstring &path) const {
  return const_cast<MemoryRegistry *>(this)->Resolve(path);
}

void MemoryRegistry::PutKey(const std::wstring &path) {
  Node *node = &root;
  // operator[] creates each missing part and leaves existing keys with their values and first
  // spelling.
  for (const std::wstring &part : Split(path)) node = &node->keys[part];
}

void MemoryRegistry::PutString(const std::wstring &path, const std::wstring &name, const std::wstring &text) {
  PutKey(path);
  // Resolve cannot return null here because PutKey has just built the whole path.
  Value &value = Resolve(path)->values[name];
  value.type = Value::String;
  value.text = text;
}

bool MemoryRegistry::HasKey(const std::wstring &path) const { return Resolve(path) != nullptr; }

const MemoryRegistry::Value *MemoryRegistry::FindValue(const std::wstring &path, const std::wstring &name) const {
  const Node *node = Resolve(path);
  if (!node) return nullptr;
  auto found = node->values.find(name);
  return found == node->values.end() ? nullptr : &found->second;
}

std::vector<std::wstring> MemoryRegistry::Dump() const {
  std::vector<std::wstring> lines;
  // A std::function lets the lambda call itself; the root's empty path prints no line, so output
  // starts at "HKCR" and goes depth first, each value as " [name]=s:text" or " [name]=d:number".
  std::function<void(const std::wstring &, const Node &)> walk = [&](const std::wstring &path, const Node &node) {
    if (!path.empty()) {
      std::wstring line = path;
      for (const auto &value : node.values) {
        line += L" [" + value.first + L"]=";
        line += value.second.type == Value::String ? L"s:" + value.second.text
                                                   : L"d:" + std::to_wstring(value.second.number);
      }
      lines.push_back(line);
    }
    for (const auto &key : node.keys) walk(path.empty() ? key.first : Join(path, key.first), key.second);
  };
  walk(std::wstring(), root);
  return lines;
}

// The line is logged even when the call fails, so log.back() is the failing call; an empty failOn
// fails nothing.
bool MemoryRegistry::Fails(const std::wstring &line) {
  log.push_back(line);
  return !failOn.empty() && line == failOn;
}

// An unknown or closed handle yields "?", which Resolve never finds, so later calls on it return
// kFileNotFound.
std::wstring MemoryRegistry::PathOf(Key key) const {
  if (key == kClassesRoot) return L"HKCR";
  if (key == kLocalMachine) return L"HKLM";
  auto found = handles.find(key);
  return found == handles.end() ? std::wstring(L"?") : found->second;
}

// Numbers are never reused; opening the same path twice gives two handles.
MemoryRegistry::Key MemoryRegistry::NewHandle(const std::wstring &path) {
  Key key = nextHandle++;
  handles[key] = path;
  return key;
}

MemoryRegistry::MemoryRegistry() {
  PutKey(L"HKCR");
  PutKey(L"HKLM");
}

MemoryRegistry::Key MemoryRegistry::RootKey(registrar::Root which) {
  return which == registrar::Root::ClassesRoot ? kClassesRoot : kLocalMachine;
}

// *key is zeroed first, so any failure leaves 0 behind.
long MemoryRegistry::CreateKey(Key parent, const std::wstring &name, Key *key) {
  *key = 0;
  std::wstring path = Join(PathOf(parent), name);
  if (Fails(L"create " + path)) return failCode;
  Node *node = Resolve(PathOf(parent));
  if (!node) return registrar::kFileNotFound;
  // Inserts the sub-key if absent; an existing one, in whatever case, keeps its values and
  // sub-keys.
  node->keys[name];
  *key = NewHandle(Join(PathOf(parent), Spelled(*node, name)));
  return 0;
}

long MemoryRegistry::OpenKey(Key parent, const std::wstring &name, Key *key) {
  *key = 0;
  std::wstring path = Join(PathOf(parent), name);
  if (Fails(L"open " + path)) return failCode;
  Node *node = Resolve(PathOf(parent));
  if (!node || !node->keys.count(name)) return registrar::kFileNotFound;
  *key = NewHandle(Join(PathOf(parent), Spelled(*node, name)));
  return 0;
}

// Only forgets the handle; a root or unknown handle is not in the map, so this does nothing for
// them.
void MemoryRegistry::CloseKey(Key key) { handles.erase(key); }

long MemoryRegistry::SetString(Key key, const std::wstring &name, const std::wstring &data) {
  if (Fails(L"set " + PathOf(key) + L" [" + name + L"]")) return failCode;
  Node *node = Resolve(PathOf(key));
  if (!node) return registrar::kFileNotFound;
  Value &value = node->values[name];
  // Resetting to Value() makes the type String and clears number, so a former Dword becomes a
  // plain string.
  value = Value();
  value.text = data;
  return 0;
}

long MemoryRegistry::SetDword(Key key, const std::wstring &name, uint32_t data) {
  if (Fails(L"set " + PathOf(key) + L" [" + name + L"]")) return failCode;
  Node *node = Resolve(PathOf(key));
  if (!node) return registrar::kFileNotFound;
  Value &value = node->values[name];
  value = Value();
  value.type = Value::Dword;
  value.number = data;
  return 0;
}

long MemoryRegistry::DeleteValue(Key key, const std::wstring &name) {
  if (Fails(L"delete value " + PathOf(key) + L" [" + name + L"]")) return failCode;
  Node *node = Resolve(PathOf(key));
  if (!node || !node->values.erase(name)) return registrar::kFileNotFound;
  return 0;
}

// Erasing the map entry drops the whole subtree; handles opened inside it keep their paths, which
// then resolve to nothing.
long MemoryRegistry::DeleteTree(Key parent, const std::wstring &name) {
  if (Fails(L"delete tree " + Join(PathOf(parent), name))) return failCode;
  Node *node = Resolve(PathOf(parent));
  if (!node || !node->keys.erase(name)) return registrar::kFileNotFound;
  return 0;
}

long MemoryRegistry::DeleteKey(Key parent, const std::wstring &name) {
  if (Fails(L"delete key " + Join(PathOf(parent), name))) return failCode;
  Node *node = Resolve(PathOf(parent));
  if (!node) return registrar::kFileNotFound;
  auto found = node->keys.find(name);
  if (found == node->keys.end()) return registrar::kFileNotFound;
  // Only a key without sub-keys goes; values do not stop the deletion.
  if (!found->second.keys.empty()) return 5;  // the real registry refuses too
  node->keys.erase(found);
  return 0;
}

long MemoryRegistry::HasSubKeys(Key key, bool *any) {
  *any = false;
  if (Fails(L"sub-keys " + PathOf(key))) return failCode;
  Node *node = Resolve(PathOf(key));
  if (!node) return registrar::kFileNotFound;
  *any = !node->keys.empty();
  return 0;
}
