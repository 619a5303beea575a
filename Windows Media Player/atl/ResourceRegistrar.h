// Runs a module's registry script resource against the real registry.
#pragma once

#include <windows.h>

// The "REGISTRY" resource `id` of `module`, text in the ANSI code page, with
// %MODULE% standing for the module's full path (at most MAX_PATH - 1
// characters, else HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER)).
// Throws nothing: E_OUTOFMEMORY when memory runs out on the way.
HRESULT ApplyRegistryResource(HMODULE module, UINT id, bool registering);
