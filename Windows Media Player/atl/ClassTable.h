// The module's class table: one entry per creatable class. The zero entry
// that ends it lets the module walk a plain array it did not size itself.
#pragma once

#include <windows.h>
#include <unknwn.h>

struct ClassTableEntry {
  using RegistryHook = HRESULT(WINAPI *)(BOOL registering);
  using Creator = HRESULT(WINAPI *)(void *data, REFIID iid, void **result);
  using DescriptionFunction = const wchar_t *(WINAPI *)();
  using CategoryMapFunction = const void *(WINAPI *)();
  using ObjectMainHook = void(WINAPI *)(bool starting);

  const CLSID *clsid;
  RegistryHook updateRegistry;
  // Called with createInstance as its data, so that one class factory type
  // serves every class.
  Creator createClassObject;
  Creator createInstance;      // data: the outer object's IUnknown, or null
  // Cached from the first request until termination, so that every request
  // meets the same factory and its server locks.
  IUnknown *classObject;
  // Stays 0: an in-process server hands its class objects out through
  // DllGetClassObject and never registers them with COM.
  DWORD registrationCookie;
  DescriptionFunction description;
  // Must be null: registration refuses a class that would join component
  // categories rather than leave them out silently.
  CategoryMapFunction categoryMap;
  ObjectMainHook objectMain;

  // The entry of class T (a CComCoClass with a static UpdateRegistryFromScript).
  template <class T>
  static constexpr ClassTableEntry For() {
    return {T::ClassId(),
            &T::UpdateRegistryFromScript,
            &T::ClassFactoryCreator::CreateInstance,
            &T::InstanceCreator::CreateInstance,
            nullptr,
            0,
            nullptr,
            nullptr,
            &T::ObjectMain};
  }
  static constexpr ClassTableEntry End() { return {}; }
};
