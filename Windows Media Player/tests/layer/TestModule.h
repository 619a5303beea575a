// The module object of the layer's test programs: its class table holds
// CProbe, and it is initialised with the program's own instance before the
// tests run.
#pragma once

#include "atl/Module.h"

CComModule &TestModule();
extern ClassTableEntry TestClassTable[];
