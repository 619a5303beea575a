/*
 * Loads a module's REGISTRY resource as text, reads the module's path, and passes both to
 * RunScript on the Win32 backend, with the quoted path bound to MODULE. Each step returns its
 * failure as an HRESULT before the next step runs, so nothing is written unless both the resource
 * and the path were found.
 */
#include "atl/ResourceRegistrar.h"

#include <string>

#include "atl/RegistryScriptApply.h"
#include "atl/Win32RegistryBackend.h"

namespace {

// GetLastError can be 0 after a failure that set no code; E_FAIL keeps the result a failure.
HRESULT LastError() {
  DWORD code = GetLastError();
  return code ? HRESULT_FROM_WIN32(code) : E_FAIL;
}

// Resource bytes carry no terminator, so the size is passed explicitly and the result holds
// exactly the converted characters. A resource of size 0 gives an empty script and S_OK.
HRESULT LoadScript(HMODULE module, UINT id, std::wstring *script) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), L"REGISTRY");
  if (!found) return LastError();
  DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);
  const char *bytes = loaded ? static_cast<const char *>(LockResource(loaded)) : nullptr;
  if (!bytes) return LastError();
  script->clear();
  if (size == 0) return S_OK;
  // The first call only measures the length; the second converts into the sized string.
  int length = MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(size), nullptr, 0);
  if (length <= 0) return LastError();
  script->resize(static_cast<size_t>(length));
  MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(size), &(*script)[0], length);
  return S_OK;
}

HRESULT ModulePath(HMODULE module, std::wstring *path) {
  wchar_t buffer[MAX_PATH];
  DWORD length = GetModuleFileNameW(module, buffer, MAX_PATH);
  if (length == 0) return LastError();
  // GetModuleFileNameW returns the buffer size when it truncates, so a length of MAX_PATH is
  // treated as too long.
  if (length >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  path->assign(buffer, length);
  return S_OK;
}

}  // namespace

HRESULT ApplyRegistryResource(HMODULE module, UINT id, bool registering) {
  std::wstring script, path;
  HRESULT hr = LoadScript(module, id, &script);
  if (FAILED(hr)) return hr;
  hr = ModulePath(module, &path);
  if (FAILED(hr)) return hr;
  // Quoting doubles any ' in the path, so after expansion the parser reads it back as one quote.
  registrar::Variables variables = {{L"MODULE", registrar::QuoteForScript(path)}};
  registrar::Win32RegistryBackend registry;
  return registrar::RunScript(script, variables, registry, registering);
}
