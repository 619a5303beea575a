// An in-memory registry for the registrar's backend: keys and value names are
// matched without regard to case, as in the real one. Every call is logged,
// and one call can be made to fail.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "atl/RegistryBackend.h"

struct NoCase {
  bool operator()(const std::wstring &a, const std::wstring &b) const;
};

class MemoryRegistry : public registrar::RegistryBackend {
 public:
  struct Value {
    enum Type { String, Dword } type = String;
    std::wstring text;
    uint32_t number = 0;
    bool operator==(const Value &other) const {
      return type == other.type && text == other.text && number == other.number;
    }
  };
  struct Node {
    std::map<std::wstring, Node, NoCase> keys;
    std::map<std::wstring, Value, NoCase> values;
  };

  MemoryRegistry();  // both roots, empty

  // Paths start with the root, "HKCR" or "HKLM": L"HKLM\\SOFTWARE\\Microsoft".
  void PutKey(const std::wstring &path);
  void PutString(const std::wstring &path, const std::wstring &name, const std::wstring &text);
  bool HasKey(const std::wstring &path) const;
  const Value *FindValue(const std::wstring &path, const std::wstring &name) const;
  // Every key (with its values) in path order, one line each: a stable picture.
  std::vector<std::wstring> Dump() const;

  // Calls, in order: "create HKCR\\CLSID", "set HKCR\\CLSID\\X [name]", ...
  std::vector<std::wstring> log;
  // The call whose log line this is fails with failCode.
  std::wstring failOn;
  long failCode = 5;

  Key RootKey(registrar::Root root) override;
  long CreateKey(Key parent, const std::wstring &name, Key *key) override;
  long OpenKey(Key parent, const std::wstring &name, Key *key) override;
  void CloseKey(Key key) override;
  long SetString(Key key, const std::wstring &name, const std::wstring &data) override;
  long SetDword(Key key, const std::wstring &name, uint32_t data) override;
  long DeleteValue(Key key, const std::wstring &name) override;
  long DeleteTree(Key parent, const std::wstring &name) override;
  long DeleteKey(Key parent, const std::wstring &name) override;
  long HasSubKeys(Key key, bool *any) override;

  size_t OpenHandles() const { return handles.size(); }

 private:
  bool Fails(const std::wstring &line);
  Node *Resolve(const std::wstring &path);
  const Node *Resolve(const std::wstring &path) const;
  std::wstring PathOf(Key key) const;
  Key NewHandle(const std::wstring &path);

  Node root;  // its keys are HKCR and HKLM
  std::map<Key, std::wstring> handles;
  Key nextHandle = 0x100;
};
