/*
 * Walks a parsed script against a RegistryBackend one root at a time, with Applier recursing down
 * each key item. Register creates a parent before its children and writes values on the way down.
 * Unregister removes the children's values and keys first and only then decides about the parent.
 * OpenedKey ties each opened handle to one recursion level, so every return path closes it.
 * Failures travel up as the backend's long codes and become a Result once, in ApplyScript;
 * RunScript expands variables and parses before anything reaches the registry.
 */
#include "atl/RegistryScriptApply.h"

namespace registrar {

namespace {

// Closes a key the backend opened when it goes out of scope.
class OpenedKey {
 public:
  // Only a reference to the backend is kept, so the backend must outlive every OpenedKey.
  explicit OpenedKey(RegistryBackend &registry) : registry(registry) {}
  ~OpenedKey() { Close(); }
  OpenedKey(const OpenedKey &) = delete;
  OpenedKey &operator=(const OpenedKey &) = delete;

  // Closes any key held before, so the pointer can go straight to CreateKey or OpenKey as an
  // out-parameter without leaking an earlier handle.
  RegistryBackend::Key *Receive() {
    Close();
    return &key;
  }
  RegistryBackend::Key Get() const { return key; }
  // Resetting to 0 lets Close run twice harmlessly: the explicit Close before DeleteKey and the
  // destructor's Close do not both close the handle.
  void Close() {
    if (key) registry.CloseKey(key);
    key = 0;
  }

 private:
  RegistryBackend &registry;
  RegistryBackend::Key key = 0;
};

// A delete that finds nothing counts as done, so unregistering twice, or ForceRemove on a key not
// yet present, is no error.
bool Gone(long code) { return code == kSuccess || code == kFileNotFound; }

class Applier {
 public:
  explicit Applier(RegistryBackend &registry) : registry(registry) {}

  // Returns the first backend code that is not success, and what was already written stays.
  // Sub-keys are handled depth first, in script order.
  long Register(RegistryBackend::Key parent, const ScriptItem &key) {
    long code;
    // Wiping the key and its subtree first means values from an earlier registration that the
    // script no longer names do not survive.
    if (key.mark == ScriptItem::ForceRemove) {
      code = registry.DeleteTree(parent, key.name);
      if (!Gone(code)) return code;
    }
    OpenedKey opened(registry);
    code = registry.CreateKey(parent, key.name, opened.Receive());
    if (code != kSuccess) return code;
    if (key.hasDefault) {
      // An empty name addresses the key's default value.
      code = registry.SetString(opened.Get(), std::wstring(), key.text);
      if (code != kSuccess) return code;
    }
    for (const ScriptItem &item : key.items) {
      switch (item.kind) {
        case ScriptItem::KeyItem:
          code = Register(opened.Get(), item);
          break;
        case ScriptItem::StringValue:
          code = registry.SetString(opened.Get(), item.name, item.text);
          break;
        case ScriptItem::DwordValue:
          code = registry.SetDword(opened.Get(), item.name, item.number);
          break;
      }
      if (code != kSuccess) return code;
    }
    return kSuccess;
  }

  // A key that is already missing counts as success. Its children are handled first, so by the
  // time this key's own fate is decided, the sub-keys the script wrote are gone.
  long Unregister(RegistryBackend::Key parent, const ScriptItem &key) {
    OpenedKey opened(registry);
    long code = registry.OpenKey(parent, key.name, opened.Receive());
    if (code == kFileNotFound) return kSuccess;
    if (code != kSuccess) return code;
    for (const ScriptItem &item : key.items) {
      code = item.kind == ScriptItem::KeyItem ? Unregister(opened.Get(), item)
                                              : registry.DeleteValue(opened.Get(), item.name);
      if (!Gone(code)) return code;
    }
    // NoRemove keeps the key and its default value, but the items below it have still been removed
    // above.
    if (key.mark == ScriptItem::NoRemove) return kSuccess;

    bool keepsSubKeys = false;
    // The count is taken after the script's children were removed, so any sub-key still present
    // was not written by this script.
    code = registry.HasSubKeys(opened.Get(), &keepsSubKeys);
    if (code != kSuccess) return code;
    if (keepsSubKeys) {
      // Others' sub-keys keep the key; only what the script wrote goes.
      if (key.hasDefault) {
        code = registry.DeleteValue(opened.Get(), std::wstring());
        if (!Gone(code)) return code;
      }
      return kSuccess;
    }
    // The handle is closed before the key is deleted by name through its parent.
    opened.Close();
    code = registry.DeleteKey(parent, key.name);
    return Gone(code) ? kSuccess : code;
  }

 private:
  RegistryBackend &registry;
};

}  // namespace

// Root keys from RootKey are never closed here. Work stops at the first failing top-level key, and
// the keys before it stay as already applied.
Result ApplyScript(const Script &script, RegistryBackend &registry, bool registering) {
  Applier applier(registry);
  for (const ScriptRoot &root : script) {
    RegistryBackend::Key rootKey = registry.RootKey(root.root);
    for (const ScriptItem &key : root.keys) {
      long code = registering ? applier.Register(rootKey, key) : applier.Unregister(rootKey, key);
      if (code != kSuccess) return ResultFromError(code);
    }
  }
  return kOk;
}

// Expansion comes first so the parser sees the substituted text; a failure in either step returns
// before the backend is touched.
Result RunScript(const std::wstring &text, const Variables &variables, RegistryBackend &registry, bool registering) {
  std::wstring expanded;
  Result result = ExpandVariables(text, variables, &expanded);
  if (result != kOk) return result;
  Script script;
  result = ParseScript(expanded, &script);
  if (result != kOk) return result;
  return ApplyScript(script, registry, registering);
}

}  // namespace registrar
