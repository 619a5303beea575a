// Browser events whose arguments come with other types than the browser's
// own: none is taken for a pointer, each counts as missing, and the view
// carries on.
#include <windows.h>

#include <algorithm>

#include "ViewFixture.h"

namespace view_test {
namespace {

const HRESULT kMemberNotFound = static_cast<HRESULT>(0x80020003);

VARIANTARG I4(LONG value) {
  VARIANTARG v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return v;
}

VARIANTARG ByRef(VARIANT *value) {
  VARIANTARG v;
  VariantInit(&v);
  V_VT(&v) = VT_VARIANT | VT_BYREF;
  V_VARIANTREF(&v) = value;
  return v;
}

// Fires the event with its arguments in parameter order (handed over
// reversed, as Automation lays them out).
HRESULT Fire(DISPID id, std::vector<VARIANTARG> arguments) {
  std::reverse(arguments.begin(), arguments.end());
  return fake_browser::FireEvent(id, arguments.empty() ? nullptr : arguments.data(),
                                 static_cast<UINT>(arguments.size()));
}

TEST_F(ViewTest, MalformedEventArgumentsCountAsMissing) {
  OpenViewAndWaitForFirstPage();
  VARIANT status200;
  VariantInit(&status200);
  V_VT(&status200) = VT_I4;
  V_I4(&status200) = 200;

  const struct {
    const char *name;
    DISPID id;
    std::vector<VARIANTARG> arguments;
    bool blankPage;  // handled as a failed navigation
  } rows[] = {
      // Small numbers in place of every pointer and reference.
      {"BeforeNavigate2", 250, {I4(0x10), I4(0x20), I4(0x30), I4(0x40), I4(0x50), I4(0x60), I4(0x70)}, false},
      {"NavigateComplete2", 252, {I4(0x10), I4(0x20)}, false},
      {"DocumentComplete", 259, {I4(0x10), I4(0x20)}, false},
      {"NewWindow2", 251, {I4(0x10), I4(0x20)}, false},
      {"NewWindow3", 273, {I4(0x10), I4(0x20), I4(0x30), I4(0x40), I4(0x50)}, false},
      {"FileDownload", 270, {I4(0x10), I4(0x20)}, false},
      {"StatusTextChange", 102, {I4(0x10)}, false},
      // A status of 200 with a cancel flag that is no pointer: nothing to cancel.
      {"NavigateError, 200 with a plain cancel", 271, {I4(0x10), I4(0x20), I4(0x30), ByRef(&status200), I4(0x40)},
       false},
      // A status that is not passed by reference is no status at all: a failure.
      {"NavigateError, plain status", 271, {I4(0x10), I4(0x20), I4(0x30), I4(200), I4(0x40)}, true},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    fake_browser::ClearLog();
    EXPECT_EQ(Fire(row.id, row.arguments), kMemberNotFound);
    host.PumpFor(200);
    const std::vector<std::string> navigated = fake_browser::NavigatedAddresses();
    if (row.blankPage) {
      EXPECT_EQ(navigated, std::vector<std::string>{"about:blank"});
    } else {
      EXPECT_TRUE(navigated.empty());
    }
  }

  // The view still follows the player.
  fake_browser::ClearLog();
  host.player.SetTrack("C:\\Music\\after.mp3", "After", "Band", 3);
  host.SendToPlayer(WM_USER, 0, kNewTrack);
  ASSERT_TRUE(WaitForFakeLog(1, "IWebBrowser2::Navigate "));
  EXPECT_EQ(fake_browser::NavigatedAddresses(),
            std::vector<std::string>{LyricsAddress("&player_version=5.9.2&t=After&musica=After&artista=Band"
                                                   "&segundos=3")});
}

}  // namespace
}  // namespace view_test
