/*
 * Registers a test-chosen class factory under the browser control's class id in the calling
 * thread's apartment for as long as the override object lives, and supplies a factory that refuses
 * to create anything. The constructor keeps the registration cookie, which stays 0 when
 * registration fails, so Registered() reports false and the destructor has nothing to revoke.
 */
#include "BrowserClassOverride.h"

const CLSID kBrowserClsid = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

BrowserClassOverride::BrowserClassOverride(IClassFactory *factory) {
  if (FAILED(CoRegisterClassObject(kBrowserClsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie))) {
    // A failed call may leave its own value in the cookie, so it is reset to keep 0 as the only
    // "not registered" mark.
    cookie = 0;
  }
}

BrowserClassOverride::~BrowserClassOverride() {
  if (cookie) CoRevokeClassObject(cookie);
}

namespace {

class Refusing : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void **out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory *>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The factory is a function-local static that Release never deletes, so the counts are fixed
  // values and do not track references.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown *, REFIID, void **out) override {
    if (out) *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

}  // namespace

IClassFactory *RefusingFactory() {
  static Refusing factory;
  return &factory;
}
