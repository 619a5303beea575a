// Base of a creatable class: names its class identifier and how the class
// table makes its class object and its instances.
#pragma once

#include <windows.h>

#include "atl/AggObject.h"
#include "atl/ClassFactory.h"
#include "atl/ComObject.h"
#include "atl/Creator.h"

template <class T, const CLSID *Clsid>
class CComCoClass {
 public:
  // The module's cached class factory.
  using ClassFactoryCreator = CComCreator<CComObjectCached<CComClassFactory>>;
  // Plain without an outer object, aggregated with one.
  using InstanceCreator = CComCreator2<CComCreator<CComObject<T>>, CComCreator<CComAggObject<T>>>;

  static constexpr const CLSID *ClassId() { return Clsid; }
  static const CLSID &GetObjectCLSID() { return *Clsid; }
};
