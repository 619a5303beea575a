/*
 * Parses and prepares registry scripts. The tokenizer splits on whitespace, reads single-quoted
 * text as one token, and keeps one token of lookback so that ParseKey can hand back a token it did
 * not use. Each root (HKCR or HKLM, long names allowed) holds a braced list of keys. Keys nest and
 * may carry a NoRemove or ForceRemove mark, a string default and val entries of string or decimal
 * DWORD type.
 */
#include "atl/RegistryScript.h"

#include <cwctype>

namespace registrar {

namespace {

// Equal only when both end together, so a prefix such as "HK" does not match "HKCR".
bool SameText(const std::wstring &a, const wchar_t *b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return i == a.size() && !b[i];
}

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

struct Token {
  std::wstring text;
  bool quoted = false;

  // A quoted word is never a keyword, so '{' or 'val' in quotes are names.
  bool Is(const wchar_t *word) const { return !quoted && SameText(text, word); }
};

class Parser {
 public:
  explicit Parser(const std::wstring &text) : text(text) {}

  Result Parse(Script *script) {
    Token token;
    while (Next(&token)) {
      ScriptRoot root;
      if (!RootOf(token, &root.root)) return kSyntaxError;
      if (!Next(&token) || !token.Is(L"{")) return kSyntaxError;
      for (;;) {
        if (!Next(&token)) return kSyntaxError;
        if (token.Is(L"}")) break;
        ScriptItem key;
        // A root holds only keys; val directly under a root is rejected.
        if (token.Is(L"val") || !ParseKey(token, &key)) return kSyntaxError;
        root.keys.push_back(std::move(key));
      }
      script->push_back(std::move(root));
    }
    // A tokenizer failure ends the loop just as the end of the text does; failed tells the two
    // apart.
    return failed ? kSyntaxError : kOk;
  }

 private:
  // False at the end of the text or on an unterminated quote (failed).
  bool Next(Token *token) {
    if (pushedBack) {
      pushedBack = false;
      *token = last;
      return true;
    }
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at == text.size()) return false;
    token->text.clear();
    // Unquoted tokens end only at whitespace, so braces and = must stand apart: a{ is one token.
    token->quoted = text[at] == L'\'';
    if (token->quoted) {
      for (++at;; ++at) {
        if (at == text.size()) {
          failed = true;
          return false;
        }
        if (text[at] == L'\'') {
          // Two quotes in a row inside a quoted token stand for one: 'it''s' gives it's.
          if (at + 1 < text.size() && text[at + 1] == L'\'') {
            token->text += L'\'';
            ++at;
            continue;
          }
          ++at;
          break;
        }
        token->text += text[at];
      }
    } else {
      while (at < text.size() && !IsSpace(text[at])) token->text += text[at++];
    }
    last = *token;
    return true;
  }

  void PushBack() { pushedBack = true; }

  static bool RootOf(const Token &token, Root *root) {
    if (token.Is(L"HKCR") || token.Is(L"HKEY_CLASSES_ROOT")) {
      *root = Root::ClassesRoot;
      return true;
    }
    if (token.Is(L"HKLM") || token.Is(L"HKEY_LOCAL_MACHINE")) {
      *root = Root::LocalMachine;
      return true;
    }
    return false;
  }

  static bool IsName(const Token &token) {
    // An empty quoted token '' is no name.
    return !token.text.empty() && (token.quoted || (!token.Is(L"{") && !token.Is(L"}") && !token.Is(L"=")));
  }

  // `first` is the key's first token (a mark or its name).
  bool ParseKey(Token first, ScriptItem *key) {
    key->kind = ScriptItem::KeyItem;
    // Only one mark is taken: a second mark where the name should be is rejected below.
    if (first.Is(L"NoRemove") || first.Is(L"ForceRemove")) {
      key->mark = first.Is(L"NoRemove") ? ScriptItem::NoRemove : ScriptItem::ForceRemove;
      if (!Next(&first)) return false;
    }
    if (!IsName(first) || first.Is(L"NoRemove") || first.Is(L"ForceRemove") || first.Is(L"val")) return false;
    key->name = first.text;

    Token token;
    // At the end of the text after a bare name the key is kept, and Parse then fails when it looks
    // for the root's closing brace.
    if (!Next(&token)) return !failed;  // the root's closing brace is then missing: the caller finds out
    if (token.Is(L"=")) {
      Token type, data;
      // A default must be written = s 'text'; any other type or unquoted data fails.
      if (!Next(&type) || !type.Is(L"s") || !Next(&data) || !data.quoted) return false;
      key->hasDefault = true;
      key->text = data.text;
      if (!Next(&token)) return !failed;
    }
    // A key without a body: the token just read belongs to the next item, so it is handed back.
    if (!token.Is(L"{")) {
      PushBack();
      return true;
    }
    for (;;) {
      // The end of the text inside a key's braces fails.
      if (!Next(&token)) return false;
      if (token.Is(L"}")) return true;
      ScriptItem item;
      bool parsed = token.Is(L"val") ? ParseValue(&item) : ParseKey(token, &item);
      if (!parsed) return false;
      key->items.push_back(std::move(item));
    }
  }

  bool ParseValue(ScriptItem *value) {
    Token name, equals, type, data;
    if (!Next(&name) || !IsName(name) || !Next(&equals) || !equals.Is(L"=") || !Next(&type) ||
        !Next(&data) || !data.quoted)
      return false;
    value->name = name.text;
    if (type.Is(L"s")) {
      value->kind = ScriptItem::StringValue;
      value->text = data.text;
      return true;
    }
    if (type.Is(L"d")) {
      value->kind = ScriptItem::DwordValue;
      // The data token must be quoted even for a number: val n = d '5'.
      return ParseDecimal(data.text, &value->number);
    }
    return false;
  }

  // Unsigned 32-bit: flags with the top bit set must not be clamped.
  static bool ParseDecimal(const std::wstring &digits, uint32_t *number) {
    if (digits.empty()) return false;
    uint64_t value = 0;
    for (wchar_t c : digits) {
      if (c < L'0' || c > L'9') return false;
      // Checked after each digit, so the value is at most 0xFFFFFFFF before each multiply and
      // cannot overflow 64 bits: '4294967295' passes, '4294967296' fails.
      value = value * 10 + static_cast<uint64_t>(c - L'0');
      if (value > 0xFFFFFFFFull) return false;
    }
    *number = static_cast<uint32_t>(value);
    return true;
  }

  const std::wstring &text;
  size_t at = 0;
  bool failed = false;
  bool pushedBack = false;
  Token last;
};

}  // namespace

Result ExpandVariables(const std::wstring &text, const Variables &variables, std::wstring *expanded) {
  std::wstring out;
  for (size_t at = 0; at < text.size();) {
    if (text[at] != L'%') {
      out += text[at++];
      continue;
    }
    // A % with no closing one makes the text malformed.
    size_t end = text.find(L'%', at + 1);
    if (end == std::wstring::npos) return kSyntaxError;
    std::wstring name = text.substr(at + 1, end - at - 1);
    const std::wstring *value = nullptr;
    for (const auto &variable : variables) {
      // Names compare without case; with duplicates, the last pair in the list wins.
      if (SameText(name, variable.first.c_str())) value = &variable.second;
    }
    // '%%' gives an empty name, which always fails, as does a name not in the list.
    if (!value || name.empty()) return kSyntaxError;
    out += *value;
    at = end + 1;
  }
  *expanded = std::move(out);
  return kOk;
}

Result ParseScript(const std::wstring &text, Script *script) {
  Script parsed;
  Result result = Parser(text).Parse(&parsed);
  // On failure the output is left empty, never half filled.
  script->clear();
  if (result == kOk) *script = std::move(parsed);
  return result;
}

std::wstring QuoteForScript(const std::wstring &text) {
  std::wstring out;
  for (wchar_t c : text) {
    out += c;
    // The inverse of the tokenizer's quote rule: it's becomes it''s.
    if (c == L'\'') out += L'\'';
  }
  return out;
}

}  // namespace registrar
