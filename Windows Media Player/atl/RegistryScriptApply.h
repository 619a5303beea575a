// Writes a parsed registry script into a registry, or takes it out again.
//
// Registering: a ForceRemove key is first deleted with everything below it,
// so that it holds exactly what the script writes; every key is then opened
// or created, and its default value and values are written.
// Unregistering: the script's values are deleted, then every key without
// NoRemove that has no sub-keys left; a key that keeps sub-keys of others
// stays (without the script's default value). What is already missing is no
// error.
// Either way the first failure of the registry ends the work and is returned.
#pragma once

#include <string>

#include "atl/RegistryBackend.h"
#include "atl/RegistryScript.h"

namespace registrar {

Result ApplyScript(const Script &script, RegistryBackend &registry, bool registering);

// ExpandVariables, ParseScript and ApplyScript in a row; a script with a
// syntax error changes nothing.
Result RunScript(const std::wstring &text, const Variables &variables, RegistryBackend &registry, bool registering);

}  // namespace registrar
