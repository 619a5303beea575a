// The container's IDispatch: each event id reaches its hook with the right
// argument kinds, malformed calls are refused, and the ambient download
// flags are answered. Runs without any browser control.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BrowserClassOverride.h"
#include "browser/ComPtr.h"
#include "OleScope.h"
#include "ProbeContainer.h"

namespace {

// DISP_E_MEMBERNOTFOUND, which the container's Invoke returns for every event it receives, handled
// or not; -5512 is DISPID_AMBIENT_DLCONTROL, the ambient property for download flags.
const HRESULT kMemberNotFound = static_cast<HRESULT>(0x80020003);
const DISPID kAmbientDownloadControl = -5512;

// The helpers below only fill a VARIANTARG; none is ever cleared, so the BStr and Variant objects
// of each test keep owning the strings and values the arguments point at.
VARIANTARG Make(VARTYPE type) {
  VARIANTARG v;
  VariantInit(&v);
  V_VT(&v) = type;
  return v;
}
VARIANTARG Disp(IDispatch *p) { VARIANTARG v = Make(VT_DISPATCH); V_DISPATCH(&v) = p; return v; }
VARIANTARG DispRef(IDispatch **p) { VARIANTARG v = Make(VT_DISPATCH | VT_BYREF); V_DISPATCHREF(&v) = p; return v; }
VARIANTARG VarRef(VARIANT *p) { VARIANTARG v = Make(VT_VARIANT | VT_BYREF); V_VARIANTREF(&v) = p; return v; }
VARIANTARG BoolRef(VARIANT_BOOL *p) { VARIANTARG v = Make(VT_BOOL | VT_BYREF); V_BOOLREF(&v) = p; return v; }
VARIANTARG Bool(VARIANT_BOOL b) { VARIANTARG v = Make(VT_BOOL); V_BOOL(&v) = b; return v; }
VARIANTARG I4(LONG n) { VARIANTARG v = Make(VT_I4); V_I4(&v) = n; return v; }
VARIANTARG Bstr(BSTR s) { VARIANTARG v = Make(VT_BSTR); V_BSTR(&v) = s; return v; }

// Arguments given in the event's parameter order, handed over reversed as
// Automation lays them out (last parameter at index 0).
struct Call {
  std::vector<VARIANTARG> reversed;
  DISPPARAMS params{};
  // rgvarg points into reversed, so the arguments stay valid as long as this Call; with {a, b, c}
  // given, rgvarg[0] is c and rgvarg[2] is a, and an empty list gives a null rgvarg with cArgs 0.
  explicit Call(std::vector<VARIANTARG> inOrder) : reversed(inOrder.rbegin(), inOrder.rend()) {
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
  }
};

HRESULT Fire(IDispatch *sink, DISPID id, DISPPARAMS *params, VARIANT *result = nullptr) {
  // Events are sent as methods with no exception record and no argument-error index; result stays
  // null unless a test asks for a value.
  return sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, params, result, nullptr, nullptr);
}

class InvokeTest : public ::testing::Test {
 protected:
  OleScope ole;
  // Declared after ole and before container, so the refusing factory is in place when the
  // container is built and it ends up with no control.
  BrowserClassOverride noBrowser{RefusingFactory()};
  ProbeContainer container;
  // The container's own IDispatch, the sink the browser would call with its events.
  IDispatch *sink = static_cast<IDispatch *>(&container);

  // Stand-ins for the objects an event refers to; the sink never touches them.
  IDispatch *frame = reinterpret_cast<IDispatch *>(0x1234);
  // newWindow, cancel and postData are only used by address; their pointers appear in the expected
  // hook lines.
  IDispatch *newWindow = nullptr;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT postData{};
};

TEST_F(InvokeTest, RunsWithoutAControl) {
  ASSERT_TRUE(noBrowser.Registered());
  EXPECT_FALSE(container.HasControl());
  EXPECT_FALSE(container.HasBrowser());
}

TEST_F(InvokeTest, EachEventReachesItsHook) {
  BStr url(L"http://site/page"), target(L"main"), headers(L"X: 1"), status(L"ready"), context(L"http://a/"),
      opened(L"http://b/");
  Variant urlVar, targetVar, headersVar, code404, wrongType;
  V_VT(urlVar.Get()) = VT_BSTR;
  V_BSTR(urlVar.Get()) = SysAllocString(L"http://site/page");
  V_VT(targetVar.Get()) = VT_BSTR;
  V_BSTR(targetVar.Get()) = SysAllocString(L"main");
  V_VT(headersVar.Get()) = VT_BSTR;
  V_BSTR(headersVar.Get()) = SysAllocString(L"X: 1");
  V_VT(code404.Get()) = VT_I4;
  V_I4(code404.Get()) = 404;
  V_VT(wrongType.Get()) = VT_R8;
  V_R8(wrongType.Get()) = 12.0;
  Variant flags12(12);

  // Pointer arguments are printed with the same Describe the hooks use, so these texts match
  // whatever addresses this run gets; U is the quoted form of the URL string.
  const std::string F = Describe(frame), U = "'http://site/page'", C = Describe(&cancel), P = Describe(&postData),
                    W = Describe(&newWindow);

  struct Row {
    const char *name;
    DISPID id;
    std::vector<VARIANTARG> arguments;
    std::vector<std::string> expected;
  };
  // For BeforeNavigate2, NavigateComplete2 and NavigateError a Pre hook runs before the On hook; a
  // wrong-kind or null argument shows as (null) for text and 0 for numbers; FileDownload's
  // VARIANT_TRUE prints as -1; an unknown id and another ambient id call no hook.
  const Row rows[] = {
      {"StatusTextChange", 102, {Bstr(status.Get())}, {"OnStatusTextChange 'ready'"}},
      {"StatusTextChange, not a BSTR", 102, {I4(7)}, {"OnStatusTextChange (null)"}},
      {"DownloadComplete", 104, {}, {"OnDownloadComplete"}},
      {"DownloadBegin", 106, {}, {"OnDownloadBegin"}},
      {"ProgressChange", 108, {I4(5), I4(10)}, {"OnProgressChange 5 10"}},
      {"BeforeNavigate2",
       250,
       {Disp(frame), VarRef(urlVar.Get()), VarRef(flags12.Get()), VarRef(targetVar.Get()), VarRef(&postData),
        VarRef(headersVar.Get()), BoolRef(&cancel)},
       {"PreBeforeNavigate2", "OnBeforeNavigate2 " + F + " " + U + " 12 'main' " + P + " 'X: 1' " + C}},
      {"BeforeNavigate2, wrong kinds and null pointers",
       250,
       {Disp(frame), VarRef(wrongType.Get()), VarRef(wrongType.Get()), VarRef(nullptr), VarRef(&postData),
        VarRef(nullptr), BoolRef(&cancel)},
       {"PreBeforeNavigate2", "OnBeforeNavigate2 " + F + " (null) 0 (null) " + P + " (null) " + C}},
      {"NewWindow2", 251, {DispRef(&newWindow), BoolRef(&cancel)}, {"OnNewWindow2 " + W + " " + C}},
      {"NavigateComplete2",
       252,
       {Disp(frame), VarRef(urlVar.Get())},
       {"PreNavigateComplete2", "OnNavigateComplete2 " + F + " " + U}},
      {"DocumentComplete", 259, {Disp(frame), VarRef(urlVar.Get())}, {"OnDocumentComplete " + F + " " + U}},
      {"FileDownload", 270, {Bool(VARIANT_TRUE), BoolRef(&cancel)}, {"OnFileDownload -1 " + C}},
      {"NavigateError 404",
       271,
       {Disp(frame), VarRef(urlVar.Get()), VarRef(targetVar.Get()), VarRef(code404.Get()), BoolRef(&cancel)},
       {"PreNavigateError", "OnNavigateError " + F + " " + U + " 'main' 404 " + C}},
      {"NavigateError, status of another kind",
       271,
       {Disp(frame), VarRef(urlVar.Get()), VarRef(nullptr), VarRef(wrongType.Get()), BoolRef(&cancel)},
       {"PreNavigateError", "OnNavigateError " + F + " " + U + " (null) 0 " + C}},
      {"NavigateError, no status at all",
       271,
       {Disp(frame), VarRef(urlVar.Get()), VarRef(nullptr), VarRef(nullptr), BoolRef(&cancel)},
       {"PreNavigateError", "OnNavigateError " + F + " " + U + " (null) 0 " + C}},
      {"NewWindow3",
       273,
       {DispRef(&newWindow), BoolRef(&cancel), I4(6), Bstr(context.Get()), Bstr(opened.Get())},
       {"OnNewWindow3 " + W + " " + C + " 6 'http://a/' 'http://b/'"}},
      {"an unknown event", 9999, {I4(1)}, {}},
      {"another ambient property", -5501, {}, {}},
  };

  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // Both hooks and cancel are reset per row so each row is judged alone.
    container.hooks.clear();
    cancel = VARIANT_FALSE;
    Call call(row.arguments);
    // Every row, known or unknown id, gets the same kMemberNotFound back.
    EXPECT_EQ(kMemberNotFound, Fire(sink, row.id, &call.params));
    EXPECT_EQ(row.expected, container.hooks);
    EXPECT_EQ(VARIANT_FALSE, cancel) << "the base hooks never cancel";
  }
}

// An argument of another type than the event passes counts as missing: a
// plain number where a reference belongs is never followed as a pointer.
TEST_F(InvokeTest, ArgumentsOfAnotherTypeCountAsMissing) {
  BStr url(L"http://site/page");
  Variant urlVar, code200, otherKind200;
  V_VT(urlVar.Get()) = VT_BSTR;
  V_BSTR(urlVar.Get()) = SysAllocString(L"http://site/page");
  V_VT(code200.Get()) = VT_I4;
  V_I4(code200.Get()) = 200;
  V_VT(otherKind200.Get()) = VT_UI4;
  V_UI4(otherKind200.Get()) = 200;

  // N is how a null pointer prints, used for every argument read as missing.
  const std::string F = Describe(frame), N = Describe(static_cast<const void *>(nullptr)), U = "'http://site/page'",
                    C = Describe(&cancel);
  struct Row {
    const char *name;
    DISPID id;
    std::vector<VARIANTARG> arguments;
    std::vector<std::string> expected;
  };
  // A plain VT_I4 or VT_BSTR where the event passes a reference gives a null pointer, and a
  // reference where a plain value belongs gives null text or 0, so no number is ever read as an
  // address. The one row with status 200 as a VT_I4 reference runs no hook even though its cancel
  // is a plain number, since status 200 alone suppresses the hooks.
  const Row rows[] = {
      {"BeforeNavigate2, nothing by reference",
       250,
       {I4(0x1234), Bstr(url.Get()), I4(12), Bstr(url.Get()), I4(0x20), Bstr(url.Get()), I4(0x30)},
       {"PreBeforeNavigate2", "OnBeforeNavigate2 " + N + " (null) 0 (null) " + N + " (null) " + N}},
      {"NavigateComplete2, address not by reference",
       252,
       {I4(0x1234), Bstr(url.Get())},
       {"PreNavigateComplete2", "OnNavigateComplete2 " + N + " (null)"}},
      {"DocumentComplete, window by reference",
       259,
       {DispRef(&newWindow), VarRef(urlVar.Get())},
       {"OnDocumentComplete " + N + " " + U}},
      {"NavigateError, status 200 as a plain number",
       271,
       {Disp(frame), VarRef(urlVar.Get()), VarRef(urlVar.Get()), I4(200), I4(0x40)},
       {"PreNavigateError", "OnNavigateError " + F + " " + U + " " + U + " 0 " + N}},
      {"NavigateError, status 200 of another kind",
       271,
       {Disp(frame), VarRef(urlVar.Get()), I4(0x50), VarRef(otherKind200.Get()), BoolRef(&cancel)},
       {"PreNavigateError", "OnNavigateError " + F + " " + U + " (null) 0 " + C}},
      {"NavigateError, 200 but cancel as a plain number",
       271,
       {Disp(frame), VarRef(urlVar.Get()), VarRef(urlVar.Get()), VarRef(code200.Get()), I4(0x60)},
       {}},
      {"NewWindow2, plain numbers", 251, {I4(0x50), I4(0x60)}, {"OnNewWindow2 " + N + " " + N}},
      {"NewWindow3, plain numbers for pointers and texts",
       273,
       {I4(1), I4(2), Bstr(url.Get()), I4(3), I4(4)},
       {"OnNewWindow3 " + N + " " + N + " 0 (null) (null)"}},
      {"FileDownload, plain numbers", 270, {I4(1), I4(2)}, {"OnFileDownload 0 " + N}},
      {"ProgressChange, texts", 108, {Bstr(url.Get()), Bstr(url.Get())}, {"OnProgressChange 0 0"}},
      {"StatusTextChange, by reference", 102, {VarRef(urlVar.Get())}, {"OnStatusTextChange (null)"}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    container.hooks.clear();
    cancel = VARIANT_FALSE;
    Call call(row.arguments);
    EXPECT_EQ(kMemberNotFound, Fire(sink, row.id, &call.params));
    EXPECT_EQ(row.expected, container.hooks);
    EXPECT_EQ(VARIANT_FALSE, cancel);
  }
}

TEST_F(InvokeTest, NavigateErrorWithStatus200IsCancelledWithoutHook) {
  Variant url, code;
  V_VT(code.Get()) = VT_I4;
  V_I4(code.Get()) = 200;
  // The address Variant is left empty, which does not stop the 200 check; the sink sets cancel to
  // VARIANT_TRUE and runs neither the Pre nor the On hook.
  Call call({Disp(frame), VarRef(url.Get()), VarRef(url.Get()), VarRef(code.Get()), BoolRef(&cancel)});
  EXPECT_EQ(kMemberNotFound, Fire(sink, 271, &call.params));
  EXPECT_EQ(VARIANT_TRUE, cancel);
  EXPECT_TRUE(container.hooks.empty());

  // Without a cancel pointer there is nothing to store, and still no hook.
  Call noCancel({Disp(frame), VarRef(url.Get()), VarRef(url.Get()), VarRef(code.Get()), BoolRef(nullptr)});
  EXPECT_EQ(kMemberNotFound, Fire(sink, 271, &noCancel.params));
  EXPECT_TRUE(container.hooks.empty());
}

TEST_F(InvokeTest, ShortOrMissingArgumentListsAreRefused) {
  // Argument counts of the events that take arguments.
  const struct {
    DISPID id;
    UINT count;
  } events[] = {{102, 1}, {108, 2}, {250, 7}, {251, 2}, {252, 2}, {259, 2}, {270, 2}, {271, 5}, {273, 5}};

  for (const auto &event : events) {
    SCOPED_TRACE(event.id);
    container.hooks.clear();
    // A null DISPPARAMS is refused with a failure other than kMemberNotFound, the value handled
    // events return.
    HRESULT missing = Fire(sink, event.id, nullptr);
    EXPECT_TRUE(FAILED(missing));
    EXPECT_NE(kMemberNotFound, missing);

    // One argument short: every slot that exists is a VT_EMPTY VARIANT.
    std::vector<VARIANTARG> shortList(event.count - 1, Make(VT_EMPTY));
    // Fields in order are rgvarg, named ids, cArgs, named count; for NavigateError that is four
    // VT_EMPTY arguments, and for StatusTextChange a null list with cArgs 0.
    DISPPARAMS params{shortList.empty() ? nullptr : shortList.data(), nullptr, event.count - 1, 0};
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, Fire(sink, event.id, &params));

    // A count without a list.
    DISPPARAMS noList{nullptr, nullptr, event.count, 0};
    // cArgs claims the full count while rgvarg is null, so the call must fail before any argument
    // is read.
    EXPECT_TRUE(FAILED(Fire(sink, event.id, &noList)));
    EXPECT_TRUE(container.hooks.empty()) << "no hook may run on a refused call";
  }

  // Events without arguments need no list at all.
  EXPECT_EQ(kMemberNotFound, Fire(sink, 104, nullptr));
  EXPECT_EQ(kMemberNotFound, Fire(sink, 106, nullptr));
  EXPECT_EQ((std::vector<std::string>{"OnDownloadComplete", "OnDownloadBegin"}), container.hooks);
}

TEST_F(InvokeTest, AmbientDownloadControlAnswersTheCurrentFlags) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  Variant result;
  EXPECT_EQ(S_OK, Fire(sink, kAmbientDownloadControl, &none, result.Get()));
  EXPECT_EQ(VT_I4, V_VT(result.Get()));
  EXPECT_EQ(0x4030, V_I4(result.Get()));

  // SetDownloadControl returns the flags it replaces, 0x4030 here, and the next query answers the
  // new 0x10.
  EXPECT_EQ(0x4030u, container.SetDownloadControl(0x10));
  EXPECT_EQ(S_OK, Fire(sink, kAmbientDownloadControl, &none, result.Receive()));
  EXPECT_EQ(0x10, V_I4(result.Get()));

  // Without a result VARIANT there is nowhere to answer, so E_POINTER comes back.
  EXPECT_EQ(E_POINTER, Fire(sink, kAmbientDownloadControl, &none, nullptr));
  EXPECT_TRUE(container.hooks.empty());
}

TEST_F(InvokeTest, NamesAndTypeInformationAreNotOffered) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"Navigate"), const_cast<LPOLESTR>(L"Quit")};
  DISPID ids[3] = {7, 7, 7};
  // Each of the names given is marked DISPID_UNKNOWN (-1) and the call fails; ids[2] lies past the
  // two names and keeps its 7.
  EXPECT_EQ(DISP_E_UNKNOWNNAME, sink->GetIDsOfNames(IID_NULL, names, 2, 0, ids));
  EXPECT_EQ(-1, ids[0]);
  EXPECT_EQ(-1, ids[1]);
  EXPECT_EQ(7, ids[2]);

  // With zero names the call still fails and writes nothing.
  EXPECT_EQ(DISP_E_UNKNOWNNAME, sink->GetIDsOfNames(IID_NULL, names, 0, 0, ids));
  EXPECT_EQ(7, ids[2]);

  UINT count = 99;
  // GetTypeInfoCount fails without writing its out value, which keeps 99.
  EXPECT_EQ(E_NOTIMPL, sink->GetTypeInfoCount(&count));
  EXPECT_EQ(99u, count);
  ITypeInfo *info = nullptr;
  EXPECT_EQ(E_NOTIMPL, sink->GetTypeInfo(0, 0, &info));
}

}  // namespace
