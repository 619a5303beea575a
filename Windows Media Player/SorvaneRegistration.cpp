// The class's registration hook: the DLL's registry script, applied in place.
#include <sorvane>

#include "Module.h"
#include "resources/resource.h"

HRESULT WINAPI CSorvane::UpdateRegistryFromScript(BOOL registering) {
  return g_module.UpdateRegistryFromResource(IDR_REGISTRY_SCRIPT, registering);
}
