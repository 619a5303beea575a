// Registry scripts: the text form of the keys and values a class registers,
// as a module carries it in a "REGISTRY" resource.
//
// The grammar is the part of the platform registrar's that class scripts use:
//
//   script := { root '{' { key } '}' }
//   root   := HKCR | HKEY_CLASSES_ROOT | HKLM | HKEY_LOCAL_MACHINE
//   key    := [ NoRemove | ForceRemove ] name [ '=' 's' quoted ] [ '{' { key | value } '}' ]
//   value  := 'val' name '=' ( 's' quoted | 'd' quoted-decimal )
//
// Tokens are separated by white space; a quoted text is in single quotes,
// with '' standing for one quote; keywords are matched without regard to
// case. %NAME% anywhere in the text is replaced first by the value of a
// variable (MODULE: the module's path), not scanned again.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "atl/RegistryBackend.h"

namespace registrar {

struct ScriptItem {
  enum Kind { KeyItem, StringValue, DwordValue };
  enum Mark { NoMark, NoRemove, ForceRemove };

  Kind kind = KeyItem;
  std::wstring name;
  // KeyItem
  Mark mark = NoMark;
  bool hasDefault = false;
  std::wstring text;        // KeyItem: its default value; StringValue: the data
  std::vector<ScriptItem> items;
  // DwordValue
  uint32_t number = 0;
};

struct ScriptRoot {
  Root root;
  std::vector<ScriptItem> keys;
};

using Script = std::vector<ScriptRoot>;

// Variables by name; names are matched without regard to case.
using Variables = std::map<std::wstring, std::wstring>;

// Replaces every %NAME%; an unknown or unterminated name is a syntax error.
Result ExpandVariables(const std::wstring &text, const Variables &variables, std::wstring *expanded);

// The whole text, or nothing: on a syntax error *script is left empty.
Result ParseScript(const std::wstring &text, Script *script);

// A text to put between single quotes so that it reads back unchanged.
std::wstring QuoteForScript(const std::wstring &text);

}  // namespace registrar
