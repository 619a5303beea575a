/*
 * Logs each construction, destruction, registration and interface query of CProbe into the shared
 * events list. Most entries carry the module lock count minus lockBase, so a test calls Reset
 * first and then reads the order of the steps the layer's wrappers drove. UpdateRegistryFromScript
 * and ObjectMain log without a lock count.
 */
#include "Probe.h"

#include "atl/Module.h"

// {4528289C-D22A-4181-A7E1-2A86D0960C30}
const CLSID CLSID_Probe = {0x4528289C, 0xD22A, 0x4181, {0xA7, 0xE1, 0x2A, 0x86, 0xD0, 0x96, 0x0C, 0x30}};

std::vector<std::string> CProbe::events;
HRESULT CProbe::constructionResult = S_OK;
LONG CProbe::lockBase = 0;

namespace {

void Record(const std::string &what) {
  // Example: with lockBase 3 and a current lock count of 4, the constructor logs "constructor
  // lock+1".
  CProbe::events.push_back(what + " lock+" + std::to_string(CComModule::Instance()->GetLockCount() - CProbe::lockBase));
}

}  // namespace

void CProbe::Reset() {
  events.clear();
  constructionResult = S_OK;
  // The current count becomes the base, so a later step that leaves the lock count where Reset
  // found it logs lock+0.
  lockBase = CComModule::Instance()->GetLockCount();
}

CProbe::CProbe() { Record("constructor"); }

CProbe::~CProbe() { Record("destructor"); }

HRESULT WINAPI CProbe::UpdateRegistryFromScript(BOOL registering) {
  events.push_back(registering ? "register" : "unregister");
  return S_OK;
}

void WINAPI CProbe::ObjectMain(bool starting) { events.push_back(starting ? "ObjectMain true" : "ObjectMain false"); }

const ComMapEntry *CProbe::_GetEntries() {
  static const ComMapEntry entries[] = {
      ComMapEntry::Plain<CProbe, IProbeFirst>(),
      ComMapEntry::Plain<CProbe, IProbeSecond>(),
      ComMapEntry::End(),
  };
  return entries;
}

HRESULT CProbe::QueryComMap(REFIID iid, void **result) {
  Record("QueryComMap");
  return ComMapQuery(this, _GetEntries(), iid, result);
}

void CProbe::ConstructionAddRef() {
  // The base call runs first, so the count logged is the one after its change.
  CComObjectRootEx::ConstructionAddRef();
  Record("ConstructionAddRef count=" + std::to_string(m_dwRef));
}

void CProbe::ConstructionRelease() {
  CComObjectRootEx::ConstructionRelease();
  Record("ConstructionRelease count=" + std::to_string(m_dwRef));
}

HRESULT CProbe::FinishConstruction() {
  Record("FinishConstruction");
  // Answers whatever a test stored in constructionResult, so a failing value here makes
  // construction report that failure.
  return constructionResult;
}

void CProbe::FinishRelease() { Record("FinishRelease"); }
