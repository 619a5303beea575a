// CProbe: a class made into objects by the layer's wrappers, recording when
// each construction and destruction step runs and the module's lock count at
// that moment (relative to the count before the first step).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "atl/CoClass.h"
#include "atl/ComMap.h"
#include "atl/ObjectRoot.h"

MIDL_INTERFACE("B35082D9-4EDA-4568-9BB0-FEFEAC6EAB5C")
IProbeFirst : public IUnknown {
  virtual int STDMETHODCALLTYPE First() = 0;
};
__CRT_UUID_DECL(IProbeFirst, 0xB35082D9, 0x4EDA, 0x4568, 0x9B, 0xB0, 0xFE, 0xFE, 0xAC, 0x6E, 0xAB, 0x5C)

MIDL_INTERFACE("0A708B78-40DA-4289-A575-043A3A54B6E6")
IProbeSecond : public IUnknown {
  virtual int STDMETHODCALLTYPE Second() = 0;
};
__CRT_UUID_DECL(IProbeSecond, 0x0A708B78, 0x40DA, 0x4289, 0xA5, 0x75, 0x04, 0x3A, 0x3A, 0x54, 0xB6, 0xE6)

extern const CLSID CLSID_Probe;

class CProbe : public CComObjectRootEx<CComSingleThreadModel>,
               public CComCoClass<CProbe, &CLSID_Probe>,
               public IProbeFirst,
               public IProbeSecond {
 public:
  CProbe();
  ~CProbe();

  static std::vector<std::string> events;
  static HRESULT constructionResult;  // what FinishConstruction answers
  static LONG lockBase;               // subtracted from the lock counts logged
  static void Reset();

  static HRESULT WINAPI UpdateRegistryFromScript(BOOL registering);
  static void WINAPI ObjectMain(bool starting);

  static const ComMapEntry *_GetEntries();
  HRESULT QueryComMap(REFIID iid, void **result);

  void ConstructionAddRef();
  void ConstructionRelease();
  HRESULT FinishConstruction();
  void FinishRelease();

  int STDMETHODCALLTYPE First() override { return 1; }
  int STDMETHODCALLTYPE Second() override { return 2; }

  LONG Count() const { return m_dwRef; }
};
