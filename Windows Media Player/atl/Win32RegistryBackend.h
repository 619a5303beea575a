// The registrar's backend on the process's own registry view (the 32-bit one
// for this DLL): wide-character functions, so that any path reads back as the
// loader reported it.
#pragma once

#include "atl/RegistryBackend.h"

namespace registrar {

class Win32RegistryBackend : public RegistryBackend {
 public:
  Key RootKey(Root root) override;
  long CreateKey(Key parent, const std::wstring &name, Key *key) override;
  long OpenKey(Key parent, const std::wstring &name, Key *key) override;
  void CloseKey(Key key) override;
  long SetString(Key key, const std::wstring &name, const std::wstring &data) override;
  long SetDword(Key key, const std::wstring &name, uint32_t data) override;
  long DeleteValue(Key key, const std::wstring &name) override;
  long DeleteTree(Key parent, const std::wstring &name) override;
  long DeleteKey(Key parent, const std::wstring &name) override;
  long HasSubKeys(Key key, bool *any) override;
};

}  // namespace registrar
