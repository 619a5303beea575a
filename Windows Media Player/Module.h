// The DLL's one module object and its class table.
#pragma once

#include "atl/ClassTable.h"
#include "atl/Module.h"

extern CComModule g_module;
extern ClassTableEntry ServerClassTable[];
