/*
 * Resolves interfaces through a COM map: each entry's offset is added to the object's address, the
 * first entry serves as the identity, and the rest are searched in order up to the entry with a
 * null iid.
 */
#include "atl/ComMap.h"

namespace {

IUnknown *InterfaceAt(void *object, const ComMapEntry &entry) {
  return reinterpret_cast<IUnknown *>(static_cast<BYTE *>(object) + entry.offset);
}

}  // namespace

IUnknown *ComMapIdentity(void *object, const ComMapEntry *entries) {
  return InterfaceAt(object, entries[0]);
}

HRESULT ComMapQuery(void *object, const ComMapEntry *entries, REFIID iid, void **result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  const ComMapEntry *found = nullptr;
  if (IsEqualIID(iid, IID_IUnknown)) {
    found = &entries[0];
  } else {
    // The first match wins, so a duplicate iid later in the map is never reached.
    for (const ComMapEntry *entry = entries; entry->iid; ++entry) {
      if (IsEqualIID(*entry->iid, iid)) {
        found = entry;
        break;
      }
    }
  }
  if (!found) return E_NOINTERFACE;
  IUnknown *unknown = InterfaceAt(object, *found);
  unknown->AddRef();
  *result = unknown;
  return S_OK;
}
