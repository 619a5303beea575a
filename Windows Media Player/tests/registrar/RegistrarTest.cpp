// The registrar's parser and applier on the DLL's own registry script,
// against an in-memory registry.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "MemoryRegistry.h"
#include "atl/RegistryScriptApply.h"

namespace {

// These are compared as text against the paths the script writes; the registry matches them
// without case.
const std::wstring kClassKey = L"HKCR\\CLSID\\{7669655C-2100-4e81-BA65-7325BF9E4FEB}";
const std::wstring kServerKey = kClassKey + L"\\InprocServer32";
const std::wstring kPluginKey =
    L"HKLM\\SOFTWARE\\Microsoft\\MediaPlayer\\UIPlugins\\{7669655C-2100-4e81-BA65-7325BF9E4FEB}";
const std::wstring kModulePath = L"C:\\Program Files\\Plugin Quillo\\PluginQuillo.dll";

// Binary mode keeps the CR LF pairs; a missing file reads as an empty string.
std::string ScriptBytes() {
  std::ifstream file(WMP_REGISTRY_SCRIPT_PATH, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::wstring ScriptText() {
  std::string bytes = ScriptBytes();
  return std::wstring(bytes.begin(), bytes.end());  // the script is ASCII
}

// MODULE is bound to the quoted form of the path, so %MODULE% in the script receives text already
// made safe for quoting; the script file is read again on every run.
registrar::Result RunOn(MemoryRegistry &registry, bool registering, const std::wstring &modulePath = kModulePath) {
  registrar::Variables variables = {{L"MODULE", registrar::QuoteForScript(modulePath)}};
  return registrar::RunScript(ScriptText(), variables, registry, registering);
}

// The picture one registration leaves in an empty registry, for cases that run the script more
// than once.
std::vector<std::wstring> DumpAfterOneRegistration() {
  MemoryRegistry registry;
  RunOn(registry, true);
  return registry.Dump();
}

void ExpectString(const MemoryRegistry &registry, const std::wstring &path, const std::wstring &name,
                  const std::wstring &text) {
  // A failing ASSERT here returns only from this helper; the caller's other checks still run.
  const MemoryRegistry::Value *value = registry.FindValue(path, name);
  ASSERT_NE(value, nullptr) << "missing " << std::string(path.begin(), path.end());
  EXPECT_EQ(value->type, MemoryRegistry::Value::String);
  EXPECT_EQ(value->text, text);
}

// The registry left by registration, every value of it and nothing else.
void ExpectRegistered(const MemoryRegistry &registry, const std::wstring &modulePath = kModulePath) {
  ExpectString(registry, kClassKey, L"", L"Sorvane Class");
  ExpectString(registry, kServerKey, L"", modulePath);
  ExpectString(registry, kServerKey, L"ThreadingModel", L"Apartment");
  ExpectString(registry, kPluginKey, L"FriendlyName", L"res://Sorvane.dll/RT_STRING/#102");
  ExpectString(registry, kPluginKey, L"Description", L"res://Sorvane.dll/RT_STRING/#103");
  const MemoryRegistry::Value *capabilities = registry.FindValue(kPluginKey, L"Capabilities");
  ASSERT_NE(capabilities, nullptr);
  EXPECT_EQ(capabilities->type, MemoryRegistry::Value::Dword);
  // The same number the script writes in decimal, 3758096387.
  EXPECT_EQ(capabilities->number, 0xE0000003u);
}

// A row runs before, if any, clears the log, then runs each entry of runs in order; only the last
// run's result is compared, and check sees the final registry.
struct Case {
  const char *name;
  std::function<void(MemoryRegistry &)> before;
  std::vector<bool> runs;  // true: register; the result of the last is checked
  registrar::Result result;
  std::function<void(MemoryRegistry &)> check;
};

// The parent keys that unregistration must leave in place.
const std::vector<std::wstring> kNoRemoveKeys = {
    L"HKCR\\CLSID", L"HKLM\\SOFTWARE", L"HKLM\\SOFTWARE\\Microsoft", L"HKLM\\SOFTWARE\\Microsoft\\MediaPlayer",
    L"HKLM\\SOFTWARE\\Microsoft\\MediaPlayer\\UIPlugins"};

const Case kCases[] = {
    {"RegisterWritesTheTable", nullptr, {true}, registrar::kOk,
     [](MemoryRegistry &registry) {
       ExpectRegistered(registry);
       // 2 roots, 5 NoRemove keys and 3 keys of ours (the class key, InprocServer32 and the
       // plug-in key) make 10 lines; any other key changes the count.
       EXPECT_EQ(registry.Dump().size(), 2u + kNoRemoveKeys.size() + 3u) << "no other key";
       EXPECT_EQ(registry.OpenHandles(), 0u);
     }},
    {"RegisterTwiceIsIdempotent", nullptr, {true, true}, registrar::kOk,
     [](MemoryRegistry &registry) { EXPECT_EQ(registry.Dump(), DumpAfterOneRegistration()); }},
    {"StaleValuesAndSubKeysUnderForceRemoveKeysGo",
     [](MemoryRegistry &registry) {
       // Registers first, then spoils both ForceRemove keys with an extra value, a changed
       // ThreadingModel and extra sub-keys; the run must restore exactly the single-registration
       // picture.
       RunOn(registry, true);
       registry.PutString(kClassKey, L"Stale", L"x");
       registry.PutString(kServerKey, L"ThreadingModel", L"Both");
       registry.PutString(kClassKey + L"\\ProgID\\Deeper", L"", L"stale");
       registry.PutString(kPluginKey, L"Extra", L"x");
       registry.PutKey(kPluginKey + L"\\Stale");
       // Neighbours outside the two keys stay.
       registry.PutString(L"HKCR\\CLSID\\{00000000-0000-0000-0000-000000000001}", L"", L"Other");
       registry.PutString(L"HKLM\\SOFTWARE\\Microsoft\\MediaPlayer\\UIPlugins\\{Other}", L"FriendlyName", L"o");
     },
     {true}, registrar::kOk,
     [](MemoryRegistry &registry) {
       std::vector<std::wstring> expected = DumpAfterOneRegistration();
       // Under NoCase, {00000000...1} sorts before our {7669...}, so it lands at index 2, after
       // "HKCR" and "HKCR\\CLSID"; {Other} sorts after ours ('o' > '7') and, being in the HKLM
       // part with no sub-keys, comes last.
       expected.insert(expected.begin() + 2, L"HKCR\\CLSID\\{00000000-0000-0000-0000-000000000001} []=s:Other");
       expected.push_back(L"HKLM\\SOFTWARE\\Microsoft\\MediaPlayer\\UIPlugins\\{Other} [FriendlyName]=s:o");
       EXPECT_EQ(registry.Dump(), expected);
     }},
    {"UnregisterOnAnEmptyRegistrySucceedsAndCreatesNothing", nullptr, {false}, registrar::kOk,
     [](MemoryRegistry &registry) { EXPECT_EQ(registry.Dump(), MemoryRegistry().Dump()); }},
    {"UnregisterRemovesOursAndKeepsNoRemoveKeys", nullptr, {true, false}, registrar::kOk,
     [](MemoryRegistry &registry) {
       EXPECT_FALSE(registry.HasKey(kClassKey));
       EXPECT_FALSE(registry.HasKey(kPluginKey));
       for (const std::wstring &key : kNoRemoveKeys) EXPECT_TRUE(registry.HasKey(key));
       // 2 roots plus the 5 NoRemove keys: nothing of ours is left.
       EXPECT_EQ(registry.Dump().size(), 2u + kNoRemoveKeys.size());
       EXPECT_EQ(registry.OpenHandles(), 0u);
     }},
    {"UnregisterTwiceSucceeds", nullptr, {true, false, false}, registrar::kOk,
     [](MemoryRegistry &registry) { EXPECT_FALSE(registry.HasKey(kClassKey)); }},
    {"AForeignSubKeyKeepsItsParentWithoutOurValues",
     [](MemoryRegistry &registry) {
       RunOn(registry, true);
       // A sub-key that is not ours keeps the class key alive, but our default value and our
       // InprocServer32 must still go.
       registry.PutString(kClassKey + L"\\Foreign", L"", L"theirs");
     },
     {false}, registrar::kOk,
     [](MemoryRegistry &registry) {
       EXPECT_TRUE(registry.HasKey(kClassKey + L"\\Foreign"));
       EXPECT_EQ(registry.FindValue(kClassKey, L""), nullptr) << "our default value goes";
       EXPECT_FALSE(registry.HasKey(kServerKey));
       EXPECT_FALSE(registry.HasKey(kPluginKey));
     }},
    {"AFailingRegistryStopsAtTheFirstErrorAndReturnsIt",
     [](MemoryRegistry &registry) {
       // UIPlugins belongs to the HKLM part, so the HKCR part is already written; the expected
       // result is failCode 5 in HRESULT form, 0x8007 in the high word.
       registry.failOn = L"create HKLM\\SOFTWARE\\Microsoft\\MediaPlayer\\UIPlugins";
       registry.failCode = 5;  // ERROR_ACCESS_DENIED
     },
     {true}, static_cast<registrar::Result>(0x80070005u),
     [](MemoryRegistry &registry) {
       // Fails logs the failing call, so its being last shows nothing was attempted after it.
       EXPECT_EQ(registry.log.back(), registry.failOn);
       EXPECT_TRUE(registry.HasKey(kServerKey)) << "the first root was written before";
       // Handles opened before the failure must still be closed.
       EXPECT_EQ(registry.OpenHandles(), 0u);
     }},
    {"AFailingUnregistrationStopsAtTheFirstError",
     [](MemoryRegistry &registry) {
       RunOn(registry, true);
       // The deletion of InprocServer32 belongs to the HKCR part, so the HKLM part is never
       // reached.
       registry.failOn = L"delete key " + kServerKey;
       registry.failCode = 5;
     },
     {false}, static_cast<registrar::Result>(0x80070005u),
     [](MemoryRegistry &registry) {
       EXPECT_EQ(registry.log.back(), registry.failOn);
       EXPECT_TRUE(registry.HasKey(kPluginKey)) << "the second root is not reached";
     }},
};

class RegistrarTable : public testing::TestWithParam<Case> {};

TEST_P(RegistrarTable, Case) {
  const Case &c = GetParam();
  MemoryRegistry registry;
  if (c.before) c.before(registry);
  // Drops before's own calls, so a log check sees only the runs under test.
  registry.log.clear();
  // Starts at kOk, so a row with no runs expects kOk.
  registrar::Result result = registrar::kOk;
  for (bool registering : c.runs) result = RunOn(registry, registering);
  EXPECT_EQ(static_cast<uint32_t>(result), static_cast<uint32_t>(c.result));
  c.check(registry);
}

// Each row's name becomes the test name, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Script, RegistrarTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// %MODULE% is replaced in the text before it is parsed: quotes in the path
// must come back as they were, and nothing in it is read as a variable.
TEST(RegistrarModulePath, ReadsBackExactly) {
  // The apostrophes must come back single after quoting, "%MODULE%" inside the path must not be
  // expanded again, and a lone quote is the smallest case.
  for (const std::wstring &path : {std::wstring(L"C:\\Users\\O'Brien\\Plug'in''s\\PluginQuillo.dll"),
                                  std::wstring(L"C:\\100%MODULE%\\a b\\PluginQuillo.dll"), std::wstring(L"'")}) {
    MemoryRegistry registry;
    ASSERT_EQ(RunOn(registry, true, path), registrar::kOk);
    ExpectRegistered(registry, path);
  }
}

// A script that does not parse changes nothing.
TEST(RegistrarSyntax, RejectedScriptsChangeNothing) {
  // Each script is wrong in one way; an empty log afterwards shows the whole script is parsed
  // before the first registry call.
  const wchar_t *const scripts[] = {
      L"HKCR { Key = s 'unterminated }",
      L"HKCR { Key { val V = s 'x' }",                 // a brace missing
      L"HKCU { Key }",                                 // a root the grammar does not know
      L"HKCR { val V = s 'x' }",                       // a value straight under a root
      L"HKCR { Key { val V = d '4294967296' } }",      // more than 32 bits
      L"HKCR { Key { val V = d '-1' } }",
      L"HKCR { Key { val V = b '01' } }",              // an unknown type
      L"HKCR { Key { val V = s %UNKNOWN% } }",
      L"HKCR { NoRemove ForceRemove Key }",
      L"HKCR { Key = s 'x' } }",
  };
  for (const wchar_t *script : scripts) {
    MemoryRegistry registry;
    // MODULE is bound so that only %UNKNOWN% is undefined.
    registrar::Variables variables = {{L"MODULE", L"m"}};
    EXPECT_EQ(registrar::RunScript(script, variables, registry, true), registrar::kSyntaxError)
        << std::string(script, script + std::char_traits<wchar_t>::length(script));
    EXPECT_TRUE(registry.log.empty());
  }
}

TEST(RegistrarSyntax, QuotesKeywordCaseAndTheLargestNumber) {
  MemoryRegistry registry;
  // Keywords, type letters and variable names are matched without case ("Module" serves %module%),
  // '' inside quotes gives one quote, CR LF between tokens is whitespace, and 4294967295 is
  // accepted while 4294967296 above is refused.
  registrar::Variables variables = {{L"Module", L"m"}};
  ASSERT_EQ(registrar::RunScript(L"hkey_classes_root { noremove 'Key A' = s 'it''s' { VAL Max = D '4294967295'\r\n"
                                 L"val Path = s '%module%' } }",
                                 variables, registry, true),
            registrar::kOk);
  // The quotes let the key name contain a space, and "= s" after the key name sets its default
  // value.
  ExpectString(registry, L"HKCR\\Key A", L"", L"it's");
  ExpectString(registry, L"HKCR\\Key A", L"Path", L"m");
  const MemoryRegistry::Value *max = registry.FindValue(L"HKCR\\Key A", L"Max");
  ASSERT_NE(max, nullptr);
  EXPECT_EQ(max->number, 0xFFFFFFFFu);
}

// The resource is this file byte for byte, so its form is checked here.
TEST(RegistryScriptFile, ThirtyFourLinesEachEndingInCrLf) {
  std::string bytes = ScriptBytes();
  ASSERT_FALSE(bytes.empty());
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  // start reaches the end only if the last bytes are CR LF.
  EXPECT_EQ(start, bytes.size()) << "text after the last CR LF";
  ASSERT_EQ(lines.size(), 34u);
  // The three-character string includes the NUL, so a stray CR, LF or NUL inside any line fails.
  for (const std::string &line : lines) EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
  // Both lines are compared exactly, indentation included: one uses four tabs, the other 24
  // spaces, so re-indenting the script fails here.
  EXPECT_EQ(lines[8], "\t\t\t\tval ThreadingModel = s 'Apartment'");
  EXPECT_EQ(lines[27], std::string(24, ' ') + "val Capabilities = d '3758096387'");
}

}  // namespace
