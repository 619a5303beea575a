// The module's class table: one entry per creatable class, ended by an entry
// whose every field is zero.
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
  Creator createClassObject;   // called with createInstance as its data
  Creator createInstance;      // data: the outer object's IUnknown, or null
  IUnknown *classObject;       // cached from the first request until termination
  DWORD registrationCookie;    // 0: class objects are never registered with COM by the module
  DescriptionFunction description;
  CategoryMapFunction categoryMap;  // component categories are not supported: must be null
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
