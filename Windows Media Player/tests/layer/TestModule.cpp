/*
 * Defines the tests' CComModule and its class table holding CProbe, and a static object
 * initialises the module with the program's instance.
 */
#include "TestModule.h"

#include "Probe.h"

namespace {

CComModule module;

}  // namespace

ClassTableEntry TestClassTable[] = {
    ClassTableEntry::For<CProbe>(),
    ClassTableEntry::End(),
};

namespace {

struct Initialise {
  Initialise() { module.Init(TestClassTable, GetModuleHandleW(nullptr)); }
} initialise;

}  // namespace

CComModule &TestModule() { return module; }
