// The container's IDispatch: the browser's event sink and the site's ambient
// properties. Each handled event becomes a call of a virtual hook.
#include "HTMLContainer.h"

#include <exdispid.h>
#include <mshtmdid.h>

#include "base/Guarded.h"

namespace {

// Automation order: an event's last parameter is at index 0.
const VARIANTARG &Argument(const DISPPARAMS *params, UINT index) { return params->rgvarg[index]; }

// Every argument is read only when its type is the one the event passes; an
// argument of another type counts as missing (null, 0 or false), so that a
// plain number is never taken for a pointer.

// An argument that the event passes as a pointer to a VARIANT.
VARIANT *Referenced(const VARIANTARG &argument) {
  // Null unless the argument is a VARIANT passed by reference, the form these events use for the
  // address, flags, post-data and headers arguments.
  return V_VT(&argument) == (VT_VARIANT | VT_BYREF) ? V_VARIANTREF(&argument) : nullptr;
}

// ... holding a BSTR.
BSTR AsText(const VARIANTARG &argument) {
  const VARIANT *value = Referenced(argument);
  return value && V_VT(value) == VT_BSTR ? V_BSTR(value) : nullptr;
}

// ... holding a VT_I4.
LONG AsInteger(const VARIANTARG &argument) {
  const VARIANT *value = Referenced(argument);
  return value && V_VT(value) == VT_I4 ? V_I4(value) : 0;
}

// An IDispatch passed by value, such as the window that raised the event; borrowed, with no
// reference added.
IDispatch *PlainDispatch(const VARIANTARG &argument) {
  return V_VT(&argument) == VT_DISPATCH ? V_DISPATCH(&argument) : nullptr;
}

// A by-reference IDispatch slot, which the hook may write into.
IDispatch **DispatchPointer(const VARIANTARG &argument) {
  return V_VT(&argument) == (VT_DISPATCH | VT_BYREF) ? V_DISPATCHREF(&argument) : nullptr;
}

// The event's cancel flag, which a hook sets through this pointer; null when the argument has
// another type.
VARIANT_BOOL *BoolPointer(const VARIANTARG &argument) {
  return V_VT(&argument) == (VT_BOOL | VT_BYREF) ? V_BOOLREF(&argument) : nullptr;
}

VARIANT_BOOL PlainBool(const VARIANTARG &argument) {
  return V_VT(&argument) == VT_BOOL ? V_BOOL(&argument) : VARIANT_FALSE;
}

LONG PlainInteger(const VARIANTARG &argument) { return V_VT(&argument) == VT_I4 ? V_I4(&argument) : 0; }

// VT_I4 and VT_UI4 share the same four bytes, so either is read as unsigned.
DWORD PlainFlags(const VARIANTARG &argument) {
  return V_VT(&argument) == VT_I4 || V_VT(&argument) == VT_UI4 ? V_UI4(&argument) : 0;
}

BSTR PlainText(const VARIANTARG &argument) { return V_VT(&argument) == VT_BSTR ? V_BSTR(&argument) : nullptr; }

// Number of arguments each handled event carries; -1 for identifiers that
// are not handled.
int ExpectedArguments(DISPID id) {
  // Each count is the number of arguments the switch in Invoke reads: DISPID_BEFORENAVIGATE2, for
  // one, reads indexes 0 through 6.
  switch (id) {
    case DISPID_DOWNLOADCOMPLETE:
    case DISPID_DOWNLOADBEGIN:
      return 0;
    case DISPID_STATUSTEXTCHANGE:
      return 1;
    case DISPID_PROGRESSCHANGE:
    case DISPID_NEWWINDOW2:
    case DISPID_NAVIGATECOMPLETE2:
    case DISPID_DOCUMENTCOMPLETE:
    case DISPID_FILEDOWNLOAD:
      return 2;
    case DISPID_NAVIGATEERROR:
    case DISPID_NEWWINDOW3:
      return 5;
    case DISPID_BEFORENAVIGATE2:
      return 7;
    default:
      return -1;
  }
}

}  // namespace

STDMETHODIMP HTMLContainer::GetTypeInfoCount(UINT *) { return E_NOTIMPL; }

STDMETHODIMP HTMLContainer::GetTypeInfo(UINT, LCID, ITypeInfo **) { return E_NOTIMPL; }

// Names are never resolved: each of the count entries becomes DISPID_UNKNOWN, and a count of 0
// with a null ids array is accepted.
STDMETHODIMP HTMLContainer::GetIDsOfNames(REFIID, LPOLESTR *, UINT count, LCID, DISPID *ids) {
  if (count != 0 && !ids) return E_POINTER;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP HTMLContainer::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS *params, VARIANT *result,
                                   EXCEPINFO *, UINT *) {
  return Guarded(HRESULT(E_UNEXPECTED), [&]() -> HRESULT {
    // The control asks its site for this ambient property to learn what to download; it is
    // answered from downloadFlags, which starts as kDownloadFlags.
    if (id == DISPID_AMBIENT_DLCONTROL) {
      if (!result) return E_POINTER;
      VariantInit(result);
      V_VT(result) = VT_I4;
      V_I4(result) = static_cast<LONG>(downloadFlags);
      return S_OK;
    }

    // Never read past the list the caller gave: a short list is refused whole.
    const int expected = ExpectedArguments(id);
    if (expected < 0) return DISP_E_MEMBERNOTFOUND;
    // Example: NAVIGATEERROR with cArgs 4 is refused with DISP_E_BADPARAMCOUNT, while extra
    // arguments are allowed; events that take no arguments may come with no params at all.
    if (expected > 0) {
      if (!params || params->cArgs < static_cast<UINT>(expected)) return DISP_E_BADPARAMCOUNT;
      if (!params->rgvarg) return E_INVALIDARG;
    }

    switch (id) {
      case DISPID_STATUSTEXTCHANGE:
        OnStatusTextChange(PlainText(Argument(params, 0)));
        break;
      case DISPID_DOWNLOADCOMPLETE:
        OnDownloadComplete();
        break;
      case DISPID_DOWNLOADBEGIN:
        OnDownloadBegin();
        break;
      case DISPID_PROGRESSCHANGE:
        // The first parameter sits at index 1: progress comes from there, and the maximum from
        // index 0.
        OnProgressChange(PlainInteger(Argument(params, 1)), PlainInteger(Argument(params, 0)));
        break;
      case DISPID_BEFORENAVIGATE2:
        // Each Pre hook runs immediately before its full hook.
        PreBeforeNavigate2();
        // Seven parameters in reverse order: window at index 6, address 5, flags 4, target frame
        // 3, post data 2, headers 1, cancel 0.
        OnBeforeNavigate2(PlainDispatch(Argument(params, 6)), AsText(Argument(params, 5)),
                          AsInteger(Argument(params, 4)), AsText(Argument(params, 3)), Referenced(Argument(params, 2)),
                          AsText(Argument(params, 1)), BoolPointer(Argument(params, 0)));
        break;
      case DISPID_NEWWINDOW2:
        OnNewWindow2(DispatchPointer(Argument(params, 1)), BoolPointer(Argument(params, 0)));
        break;
      case DISPID_NAVIGATECOMPLETE2:
        PreNavigateComplete2();
        OnNavigateComplete2(PlainDispatch(Argument(params, 1)), AsText(Argument(params, 0)));
        break;
      case DISPID_DOCUMENTCOMPLETE:
        OnDocumentComplete(PlainDispatch(Argument(params, 1)), AsText(Argument(params, 0)));
        break;
      case DISPID_FILEDOWNLOAD:
        OnFileDownload(PlainBool(Argument(params, 1)), BoolPointer(Argument(params, 0)));
        break;
      case DISPID_NAVIGATEERROR: {
        // A status of 200 is no error: cancel it quietly.
        const VARIANT *status = Referenced(Argument(params, 1));
        // Only a VT_I4 status of exactly 200 counts; any other status, or a missing one, is
        // reported as an error.
        if (status && V_VT(status) == VT_I4 && V_I4(status) == 200) {
          if (VARIANT_BOOL *cancel = BoolPointer(Argument(params, 0))) *cancel = VARIANT_TRUE;
          return DISP_E_MEMBERNOTFOUND;
        }
        // Index 3 is the failed address, which OnNavigateError also receives.
        PreNavigateError(AsText(Argument(params, 3)));
        OnNavigateError(PlainDispatch(Argument(params, 4)), AsText(Argument(params, 3)), AsText(Argument(params, 2)),
                        AsInteger(Argument(params, 1)), BoolPointer(Argument(params, 0)));
        break;
      }
      case DISPID_NEWWINDOW3:
        // NewWindow3 passes its flags and both addresses by value, unlike the by-reference strings
        // of the other events.
        OnNewWindow3(DispatchPointer(Argument(params, 4)), BoolPointer(Argument(params, 3)),
                     PlainFlags(Argument(params, 2)), PlainText(Argument(params, 1)), PlainText(Argument(params, 0)));
        break;
      default:
        break;
    }
    return DISP_E_MEMBERNOTFOUND;
  });
}

// The default hooks do nothing; derived classes such as HTMLControl override the ones they need.
void HTMLContainer::OnBeforeNavigate2(IDispatch *, BSTR, LONG, BSTR, VARIANT *, BSTR, VARIANT_BOOL *) {}
void HTMLContainer::PreBeforeNavigate2() {}
void HTMLContainer::OnNavigateError(IDispatch *, BSTR, BSTR, LONG, VARIANT_BOOL *) {}
void HTMLContainer::PreNavigateError(const wchar_t *) {}
void HTMLContainer::OnNavigateComplete2(IDispatch *, BSTR) {}
void HTMLContainer::PreNavigateComplete2() {}
void HTMLContainer::OnDocumentComplete(IDispatch *, BSTR) {}
void HTMLContainer::OnDownloadBegin() {}
void HTMLContainer::OnDownloadComplete() {}
void HTMLContainer::OnFileDownload(VARIANT_BOOL, VARIANT_BOOL *) {}
void HTMLContainer::OnNewWindow2(IDispatch **, VARIANT_BOOL *) {}
void HTMLContainer::OnNewWindow3(IDispatch **, VARIANT_BOOL *, DWORD, BSTR, BSTR) {}
void HTMLContainer::OnProgressChange(LONG, LONG) {}
void HTMLContainer::OnStatusTextChange(BSTR) {}
