// The COM map: the table of interfaces an object answers QueryInterface for.
//
// A class lists its interfaces in a static _GetEntries() and forwards its
// QueryComMap and GetRawIdentity to the helpers below. Every entry is plain:
// the interface is a base class of the object, found at a fixed offset. The
// first entry is the object's identity, the IUnknown it answers with.
#pragma once

#include <windows.h>
#include <unknwn.h>

struct ComMapEntry {
  const IID *iid;     // null in the entry that ends the map
  DWORD_PTR offset;   // of the interface's base inside the class

  template <class Class, class Interface>
  static ComMapEntry Plain() {
    // The offset of a base class is the same in every object of the class, so
    // any non-null address serves to compute it.
    const DWORD_PTR probe = 0x1000;
    Class *object = reinterpret_cast<Class *>(probe);
    return {&__uuidof(Interface), reinterpret_cast<DWORD_PTR>(static_cast<Interface *>(object)) - probe};
  }
  // An interface that the class inherits along more than one branch, taken
  // from the branch named.
  template <class Class, class Interface, class Branch>
  static ComMapEntry PlainVia() {
    const DWORD_PTR probe = 0x1000;
    Class *object = reinterpret_cast<Class *>(probe);
    return {&__uuidof(Interface),
            reinterpret_cast<DWORD_PTR>(static_cast<Interface *>(static_cast<Branch *>(object))) - probe};
  }
  static ComMapEntry End() { return {nullptr, 0}; }
};

// The interface of the first entry: the object's IUnknown. No reference is added.
IUnknown *ComMapIdentity(void *object, const ComMapEntry *entries);

// QueryInterface over the map: IUnknown gives the identity; a listed interface
// is given with one reference added (through the interface itself, so that an
// aggregated object adds it on its outer object). E_POINTER for a null out
// pointer; E_NOINTERFACE, with *result null, for anything else.
HRESULT ComMapQuery(void *object, const ComMapEntry *entries, REFIID iid, void **result);
