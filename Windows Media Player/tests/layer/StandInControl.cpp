#include "StandInControl.h"

#include <cstdio>

namespace standin {

const CLSID kClsid = {0x8B1D5E10, 0x5C1B, 0x4F43, {0x9E, 0x55, 0x2A, 0x0B, 0x7C, 0x1D, 0x3E, 0x01}};
const wchar_t kClsidText[] = L"{8B1D5E10-5C1B-4F43-9E55-2A0B7C1D3E01}";

namespace {

std::vector<std::string> calls;
int liveObjects = 0;
int heldSiteReferences = 0;
HWND lastWindow = nullptr;
Options options;

void Record(const std::string &line) { calls.push_back(line); }

// Formats the HRESULT as eight uppercase hex digits; for example, E_FAIL gives 0x80004005.
std::string Hex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

// A missing rectangle logs as "null", so DoVerb and SetObjectRects can log an absent position or
// clip.
std::string Rect(const RECT *rect) {
  if (!rect) return "null";
  char text[64];
  std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", rect->left, rect->top, rect->right, rect->bottom);
  return text;
}

// Replaces a held site pointer and keeps heldSiteReferences equal to the references this file
// holds. The new value is AddRef'd before the old one is released, so passing the pointer already
// held never lets its count touch zero.
template <class T>
void Hold(T *&slot, T *value) {
  if (value) {
    value->AddRef();
    ++heldSiteReferences;
  }
  if (slot) {
    slot->Release();
    --heldSiteReferences;
  }
  slot = value;
}

const wchar_t kWindowClass[] = L"StandInControlWindow";

class Control : public IOleObject, public IOleInPlaceObject, public IPersistStreamInit {
 public:
  Control() {
    ++liveObjects;
    Record("object created");
  }
  // Dropping both site references here brings HeldSiteReferences back to zero once every object is
  // gone, even if the container never called SetClientSite(null) or Close.
  virtual ~Control() {
    Hold(clientSite, static_cast<IOleClientSite *>(nullptr));
    Hold(inPlaceSite, static_cast<IOleInPlaceSite *>(nullptr));
    if (window) DestroyWindow(window);
    --liveObjects;
    Record("object destroyed");
  }

  // IUnknown
  STDMETHOD(QueryInterface)(REFIID iid, void **result) override {
    // IUnknown maps to the IOleObject base and IOleWindow to IOleInPlaceObject, so each identity
    // is always handed out through the same base pointer.
    if (!result) return E_POINTER;
    *result = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleObject))
      *result = static_cast<IOleObject *>(this);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceObject))
      *result = static_cast<IOleInPlaceObject *>(this);
    else if (IsEqualIID(iid, IID_IPersist) || IsEqualIID(iid, IID_IPersistStreamInit))
      *result = static_cast<IPersistStreamInit *>(this);
    else
      return E_NOINTERFACE;
    // A successful query adds one reference for the caller.
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references; }
  STDMETHOD_(ULONG, Release)() override {
    // The object deletes itself when its count reaches zero; the local copy of the count means the
    // return never reads freed memory.
    ULONG count = --references;
    if (count == 0) delete this;
    return count;
  }

  // IOleObject
  STDMETHOD(SetClientSite)(IOleClientSite *site) override {
    Record(site ? "SetClientSite site" : "SetClientSite null");
    // Hold AddRefs the new site, and SetClientSite(null) releases the one held.
    Hold(clientSite, site);
    return S_OK;
  }
  // Hands out the held site with a reference added, or null with S_OK when none is held.
  STDMETHOD(GetClientSite)(IOleClientSite **site) override {
    *site = clientSite;
    if (clientSite) clientSite->AddRef();
    return S_OK;
  }
  STDMETHOD(SetHostNames)(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHOD(Close)(DWORD option) override {
    Record("Close " + std::to_string(option));
    // Deactivates only while an in-place site is held, that is, after a successful activation.
    if (inPlaceSite) InPlaceDeactivate();
    return S_OK;
  }
  STDMETHOD(SetMoniker)(DWORD, IMoniker *) override { return E_NOTIMPL; }
  STDMETHOD(GetMoniker)(DWORD, DWORD, IMoniker **) override { return E_NOTIMPL; }
  STDMETHOD(InitFromData)(IDataObject *, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(GetClipboardData)(DWORD, IDataObject **) override { return E_NOTIMPL; }
  STDMETHOD(DoVerb)(LONG verb, LPMSG, IOleClientSite *site, LONG, HWND parent, LPCRECT position) override {
    Record("DoVerb " + std::to_string(verb) + " rect=" + Rect(position));
    // Only in-place activation is handled; other verbs are logged and answered
    // OLEOBJ_S_INVALIDVERB.
    if (verb != OLEIVERB_INPLACEACTIVATE) return OLEOBJ_S_INVALIDVERB;
    // A second activation while the window exists changes nothing.
    if (window) return S_OK;
    IOleInPlaceSite *inPlace = nullptr;
    if (!site || FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void **>(&inPlace))))
      return E_NOINTERFACE;
    // Hold adds its own reference, so the one QueryInterface added is released next; the site
    // stays held until InPlaceDeactivate.
    Hold(inPlaceSite, inPlace);
    inPlace->Release();
    // The results of CanInPlaceActivate and OnInPlaceActivate are only logged; a failure from
    // either does not stop activation.
    Record("site CanInPlaceActivate " + Hex(inPlaceSite->CanInPlaceActivate()));
    Record("site OnInPlaceActivate " + Hex(inPlaceSite->OnInPlaceActivate()));
    HWND siteWindow = nullptr;
    HRESULT hr = inPlaceSite->GetWindow(&siteWindow);
    // The note is added only when the site's window equals the parent passed to DoVerb.
    Record("site GetWindow " + Hex(hr) + (siteWindow == parent ? " (the verb's parent)" : ""));
    IOleInPlaceFrame *frame = nullptr;
    IOleInPlaceUIWindow *document = nullptr;
    RECT framePosition = {}, clip = {};
    OLEINPLACEFRAMEINFO info = {};
    info.cb = sizeof info;
    hr = inPlaceSite->GetWindowContext(&frame, &document, &framePosition, &clip, &info);
    Record("site GetWindowContext " + Hex(hr) + " position=" + Rect(&framePosition) + " clip=" + Rect(&clip) +
           (frame ? " frame" : "") + (document ? " document" : ""));
    // The frame and document are only logged as present, then released at once.
    if (frame) frame->Release();
    if (document) document->Release();
    // The verb's rectangle wins, and without one the position from GetWindowContext is used. For
    // example, 10,20,110,70 gives a 100 by 50 window at 10,20, parented to the site's window when
    // it has one, else to the verb's parent.
    const RECT &at = position ? *position : framePosition;
    window = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE, at.left, at.top, at.right - at.left,
                             at.bottom - at.top, siteWindow ? siteWindow : parent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    // lastWindow keeps the newest handle and is not cleared when that window is destroyed.
    lastWindow = window;
    return S_OK;
  }
  STDMETHOD(EnumVerbs)(IEnumOLEVERB **) override { return E_NOTIMPL; }
  STDMETHOD(Update)() override { return S_OK; }
  STDMETHOD(IsUpToDate)() override { return S_OK; }
  STDMETHOD(GetUserClassID)(CLSID *clsid) override {
    *clsid = kClsid;
    return S_OK;
  }
  STDMETHOD(GetUserType)(DWORD, LPOLESTR *) override { return E_NOTIMPL; }
  STDMETHOD(SetExtent)(DWORD, SIZEL *) override { return E_NOTIMPL; }
  STDMETHOD(GetExtent)(DWORD, SIZEL *) override { return E_NOTIMPL; }
  STDMETHOD(Advise)(IAdviseSink *, DWORD *) override { return E_NOTIMPL; }
  STDMETHOD(Unadvise)(DWORD) override { return E_NOTIMPL; }
  STDMETHOD(EnumAdvise)(IEnumSTATDATA **) override { return E_NOTIMPL; }
  STDMETHOD(GetMiscStatus)(DWORD, DWORD *status) override {
    Record("GetMiscStatus");
    *status = options.miscStatus;
    return S_OK;
  }
  STDMETHOD(SetColorScheme)(LOGPALETTE *) override { return E_NOTIMPL; }

  // IOleWindow
  STDMETHOD(GetWindow)(HWND *result) override {
    *result = window;
    // Before activation and after deactivation the window is null, so the call answers E_FAIL.
    return window ? S_OK : E_FAIL;
  }
  STDMETHOD(ContextSensitiveHelp)(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceObject
  STDMETHOD(InPlaceDeactivate)() override {
    Record("InPlaceDeactivate");
    // The window is destroyed first, then the site is told and released, so the log shows
    // OnInPlaceDeactivate after the window is gone.
    if (window) DestroyWindow(window);
    window = nullptr;
    if (inPlaceSite) {
      Record("site OnInPlaceDeactivate " + Hex(inPlaceSite->OnInPlaceDeactivate()));
      Hold(inPlaceSite, static_cast<IOleInPlaceSite *>(nullptr));
    }
    return S_OK;
  }
  STDMETHOD(UIDeactivate)() override { return S_OK; }
  STDMETHOD(SetObjectRects)(LPCRECT position, LPCRECT clip) override {
    Record("SetObjectRects " + Rect(position) + " " + Rect(clip));
    // Only an active window is moved; the rectangles are logged either way.
    if (window && position)
      MoveWindow(window, position->left, position->top, position->right - position->left,
                 position->bottom - position->top, TRUE);
    return S_OK;
  }
  STDMETHOD(ReactivateAndUndo)() override { return E_NOTIMPL; }

  // IPersistStreamInit
  STDMETHOD(GetClassID)(CLSID *clsid) override {
    *clsid = kClsid;
    return S_OK;
  }
  STDMETHOD(IsDirty)() override { return S_FALSE; }
  STDMETHOD(Load)(LPSTREAM stream) override {
    // At most 63 bytes are read into a zeroed buffer, so the text stays terminated, and a longer
    // stream logs only its start.
    char text[64] = {};
    ULONG read = 0;
    stream->Read(text, sizeof text - 1, &read);
    Record(std::string("Load ") + text);
    return S_OK;
  }
  STDMETHOD(Save)(LPSTREAM, BOOL) override { return E_NOTIMPL; }
  STDMETHOD(GetSizeMax)(ULARGE_INTEGER *) override { return E_NOTIMPL; }
  STDMETHOD(InitNew)() override {
    Record("InitNew");
    return S_OK;
  }

 private:
  // Starts at 1 for the creator's reference, which Make releases after its query.
  ULONG references = 1;
  IOleClientSite *clientSite = nullptr;
  IOleInPlaceSite *inPlaceSite = nullptr;
  HWND window = nullptr;
};

// The factory is one static object whose AddRef and Release return fixed counts and never delete
// it.
class Factory : public IClassFactory2 {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void **result) override {
    *result = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory) &&
        !IsEqualIID(iid, IID_IClassFactory2))
      return E_NOINTERFACE;
    *result = static_cast<IClassFactory2 *>(this);
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }

  STDMETHOD(CreateInstance)(IUnknown *outer, REFIID iid, void **result) override {
    Record("CreateInstance");
    return Make(outer, iid, result);
  }
  STDMETHOD(LockServer)(BOOL) override { return S_OK; }
  STDMETHOD(GetLicInfo)(LICINFO *) override { return E_NOTIMPL; }
  STDMETHOD(RequestLicKey)(DWORD, BSTR *) override { return E_NOTIMPL; }
  STDMETHOD(CreateInstanceLic)(IUnknown *outer, IUnknown *, REFIID iid, BSTR key, PVOID *result) override {
    std::string text;
    // The key's wide characters are narrowed one by one; a null key logs nothing after the method
    // name.
    for (const wchar_t *c = key; c && *c; ++c) text += static_cast<char>(*c);
    Record("CreateInstanceLic " + text);
    return Make(outer, iid, result);
  }

 private:
  // Aggregation is refused. The Control's initial reference is released after the query, so on
  // success the caller holds the only reference, and on failure the object deletes itself at once.
  static HRESULT Make(IUnknown *outer, REFIID iid, void **result) {
    *result = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    Control *control = new Control;
    HRESULT hr = control->QueryInterface(iid, result);
    control->Release();
    return hr;
  }
};

Factory factory;

}  // namespace

// Stores the options for GetMiscStatus and registers the window class DoVerb uses, ignoring a
// repeated registration's failure. It then registers the factory with COM; if that fails, cookie
// stays 0, Ok() reports false and the destructor revokes nothing.
Registration::Registration(const Options &chosen) {
  options = chosen;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
  if (FAILED(CoRegisterClassObject(kClsid, static_cast<IClassFactory2 *>(&factory), CLSCTX_INPROC_SERVER,
                                   REGCLS_MULTIPLEUSE, &cookie)))
    cookie = 0;
}

Registration::~Registration() {
  if (cookie) CoRevokeClassObject(cookie);
}

// Returns a copy, so later calls do not change a list already taken.
std::vector<std::string> Log() { return calls; }
void ClearLog() { calls.clear(); }
int LiveObjects() { return liveObjects; }
int HeldSiteReferences() { return heldSiteReferences; }
HWND LastControlWindow() { return lastWindow; }

}  // namespace standin
