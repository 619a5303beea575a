// Lead bytes of the code pages the tests use, written out from the code
// pages' published tables rather than asked of a system.
#pragma once

#include "LeadBytes.h"

namespace unit_test {

// 1252 and every other single-byte code page.
inline pages::LeadBytes SingleByte() { return {}; }

// Japanese (Shift JIS): 0x81-0x9F and 0xE0-0xFC start two-byte characters.
inline pages::LeadBytes CodePage932() {
  pages::LeadBytes leads;
  leads.Add(0x81, 0x9F);
  leads.Add(0xE0, 0xFC);
  return leads;
}

}  // namespace unit_test
