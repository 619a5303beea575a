// A player's whole life with the plug-in, as installed: regsvr32 registers
// the shipped DLL, the player creates the plug-in through COM, hands it its
// core, gives it a pane, plays a list of items, pauses, stops, takes the pane
// away, lets the plug-in go and unregisters it. Wine's browser control in the
// pane fetches every page from the site stub, which sees the exact addresses.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "CallLog.h"
#include "Player.h"
#include "PlayerCore.h"
#include "PlayerHost.h"
#include "PlayerMedia.h"
#include "Pump.h"
#include "SitePages.h"
#include "SiteStub.h"

namespace {

using namespace wmp_host;

using expected_pages::HomePage;

// A track page on the stand-in's default version; query: the item's keys.
std::string ItemPage(const std::string &query) {
  return expected_pages::TrackPage(query + expected_pages::PlayerKeys());
}

struct Played {
  const char *what;
  bool hasItem;
  MediaItem item;
  // As the site receives it: Wine's control sends %2D, %2E and %7E as the
  // marks they stand for (the fake's tests see them escaped), and bytes the
  // encoder passes as the code page's bytes.
  std::string address;
};

// Under code page 1252, the prefix's ANSI code page.
const Played kPlayed[] = {
    {"accented name, path, a slash in the artist", true,
     {L"P\u00E9tala", L"C:\\M\u00FAsica\\P\u00E9tala.mp3", L"AC/DC", L"P\u00E9tala", L"215.5"},
     ItemPage("a=P%C3%A9tala.mp3&t=P%C3%A9tala&segundos=215.5&musica=P%C3%A9tala&artista=AC%2FDC")},
    {"reserved marks, an address, escaped letters", true,
     {L"Rock & Roll? #1 = 100% + <b>", L"mms://server/media/clip.wmv", L"\u00D1and\u00FA \u00C7\u00E0",
      L"a'b\"c[d]e{f}g|h^i`j;k,l:m@n$o!p*q(r)s\\t_u", L"62.0"},
     ItemPage("a=clip.wmv&t=Rock%20%26%20Roll%3F%20%231%20%3D%20100%25%20%2B%20%3Cb%3E&segundos=62.0"
               "&musica=a%27b%22c%5Bd%5De%7Bf%7Dg%7Ch%5Ei%60j%3Bk%2Cl%3Am%40n%24o%21p%2Aq%28r%29s%5Ct_u"
               "&artista=%C3%91and%C3%BA%20%C3%87%C3%A0")},
    {"letters and signs that pass as they are", true,
     {L"\u00DCber Stra\u00DFe", L"C:\\M\u00FAsica\\\u00C6r\u00F8.wma", L"\u00D6ko \u00D7\u00F7",
      L"\u00CBl\u00EFs\u00EB \u00FF \u00A9\u20AC", L"0"},
     ItemPage("a=\xC6r\xF8.wma&t=\xDC" "ber%20Stra\xDF" "e&segundos=0&musica=\xCBl\xEFs\xEB%20\xFF%20\xA9\x80"
               "&artista=\xD6ko%20\xD7\xF7")},
    {"empty values", true, {L"", L"", L"", L"", L""}, ItemPage("a=&t=&segundos=&musica=&artista=")},
    {"a slash after the last backslash, a character the code page lacks", true,
     {L"\u66F2", L"C:\\dir/file.mp3", L"x", L"y", L"1"},
     ItemPage("a=dir%2Ffile.mp3&t=%3F&segundos=1&musica=y&artista=x")},
    {"a path ending in a backslash", true, {L"n", L"C:\\Music\\", L"x", L"y", L"2"},
     ItemPage("a=&t=n&segundos=2&musica=y&artista=x")},
    {"no current item", false, {}, HomePage()},
};

class PlayerWithPlugin : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(OleInitialize(nullptr), S_OK); }
  void TearDown() override { OleUninitialize(); }

  bool WaitForRequests(size_t count) {
    return testing_support::PumpUntil([&] { return site.Requests().size() >= count; }, 30000);
  }

  SiteStub site;
  CallLog log;
};

TEST_F(PlayerWithPlugin, RegisterPlayEveryItemStopAndUnregister) {
  const std::vector<std::wstring> rootBefore = DriveRootEntries();
  ASSERT_TRUE(site.StartAsSiteProxy());
  ToolRun registering = RunRegsvr32(ShippedPlugin(), false);
  ASSERT_TRUE(registering.finished);
  ASSERT_EQ(registering.exitCode, 0u);

  PlayerCore *core = new PlayerCore(log);
  core->version = L"12.0.7601.24562";
  auto makeCurrent = [&](const Played &played) {
    PlayerMedia *media = played.hasItem ? new PlayerMedia(log, played.item) : nullptr;
    core->SetCurrentMedia(media);
    if (media) media->Release();
  };
  makeCurrent(kPlayed[0]);

  HRESULT created = E_FAIL;
  PluginUi *plugin = CreatePlugin(&created);
  ASSERT_EQ(created, S_OK);
  ASSERT_EQ(plugin->SetCore(core), S_OK);
  Pane pane;
  HWND window = nullptr;
  ASSERT_EQ(plugin->Create(pane.Handle(), &window), S_OK);
  ASSERT_TRUE(IsWindow(window));

  // The pane shows the current item at once; each report of playing then
  // shows the item current at that moment.
  std::vector<std::string> expected;
  for (const Played &played : kPlayed) {
    SCOPED_TRACE(played.what);
    if (!expected.empty()) {
      makeCurrent(played);
      core->Sink()->PlayStateChange(3);
    }
    expected.push_back(played.address);
    ASSERT_TRUE(WaitForRequests(expected.size())) << "no request for it";
    EXPECT_EQ(site.Addresses().back(), played.address);
  }

  // A pause asks for nothing; a stop shows the home page.
  core->Sink()->PlayStateChange(2);
  testing_support::PumpFor(500);
  EXPECT_EQ(site.Requests().size(), expected.size()) << "a pause changes nothing";
  makeCurrent(kPlayed[0]);
  core->Sink()->PlayStateChange(1);
  expected.push_back(HomePage());
  ASSERT_TRUE(WaitForRequests(expected.size()));
  EXPECT_EQ(site.Addresses(), expected);

  EXPECT_EQ(plugin->Destroy(), S_OK);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(plugin->SetCore(nullptr), S_OK);
  EXPECT_EQ(plugin->Release(), 0u);
  EXPECT_EQ(core->Release(), 0u);
  EXPECT_EQ(PluginCanUnloadNow(), S_OK);
  CoFreeUnusedLibrariesEx(0, 0);
  EXPECT_EQ(LoadedPlugin(), nullptr) << "COM let the DLL go";

  testing_support::PumpFor(300);
  EXPECT_EQ(site.Requests().size(), expected.size()) << "nothing more after the pane went";
  ToolRun unregistering = RunRegsvr32(ShippedPlugin(), true);
  ASSERT_TRUE(unregistering.finished);
  EXPECT_EQ(unregistering.exitCode, 0u);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ClassKey()));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, PluginKey()));
  EXPECT_EQ(DriveRootEntries(), rootBefore) << "the plug-in writes no file";
}

}  // namespace
