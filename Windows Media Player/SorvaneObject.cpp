// CSorvane as a COM object: its members, its COM map and its life.
#include <sorvane>

// {7669655C-2100-4E81-BA65-7325BF9E4FEB}
const CLSID CLSID_Sorvane = {0x7669655C, 0x2100, 0x4E81, {0xBA, 0x65, 0x73, 0x25, 0xBF, 0x9E, 0x4F, 0xEB}};

CSorvane::CSorvane() : m_dwAdviseCookie(0) {}

// Nothing of its own to do: FinishRelease has already let the player go, and
// what is left is owned by members that free themselves.
CSorvane::~CSorvane() = default;

const ComMapEntry *CSorvane::_GetEntries() {
  static const ComMapEntry entries[] = {
      ComMapEntry::Plain<CSorvane, IWMPEvents>(),
      ComMapEntry::Plain<CSorvane, IWMPPluginUI>(),
      ComMapEntry::End(),
  };
  return entries;
}

IUnknown *CSorvane::GetRawIdentity() { return ComMapIdentity(this, _GetEntries()); }

IUnknown *CSorvane::GetIdentity() { return GetRawIdentity(); }

HRESULT CSorvane::QueryComMap(REFIID iid, void **result) { return ComMapQuery(this, _GetEntries(), iid, result); }

HRESULT CSorvane::FinishConstruction() { return S_OK; }

// A window still held would outlive its object, with a procedure in a DLL
// that may then be unloaded: it goes with the object.
void CSorvane::FinishRelease() {
  ReleaseCore();
  DestroyHostWindow();
}

void CSorvane::ReleaseCore() {
  if (m_spConnectionPoint) {
    if (m_dwAdviseCookie != 0) {
      m_spConnectionPoint->Unadvise(m_dwAdviseCookie);
      m_dwAdviseCookie = 0;
    }
    m_spConnectionPoint.Reset();
  }
  m_spCore.Reset();
}
