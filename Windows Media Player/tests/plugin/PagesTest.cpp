// The addresses as they enter the browser (Navigate's argument), where the
// escapes that Wine's own control rewrites on the wire (%2D, %2E, %7E) can
// still be seen, and the player queries each page makes.
#include "PluginFixture.h"

namespace plugin_test {
namespace {

using Lines = std::vector<std::string>;

// The calls on the player's objects but for their reference counts.
Lines Queries(const CallLog &log) {
  Lines queries;
  for (const std::string &line : log.Lines())
    if (line.find(" AddRef ") == std::string::npos && line.find(" Release ") == std::string::npos)
      queries.push_back(line);
  return queries;
}

class PluginPages : public PluginTest {
 protected:
  // The address navigated for a play report on core; the player queries it
  // made go to asked.
  Lines NavigatedOnPlay(PlayerCore *core) {
    PluginUi *plugin = NewPlugin();
    if (!plugin) return {};
    EXPECT_EQ(plugin->SetCore(core), S_OK);
    CreateWindowIn(plugin);
    fake_browser::ClearLog();
    log.Clear();
    core->Sink()->PlayStateChange(kPlaying);
    Lines navigated = Navigations();
    asked = Queries(log);
    mediaReferences = log.Starting("core.media AddRef").size() - log.Starting("core.media Release").size();
    Finish(plugin);
    return navigated;
  }

  Lines asked;
  ptrdiff_t mediaReferences = 0;
};

TEST_F(PluginPages, TrackPageAddresses) {
  struct Case {
    const char *what;
    MediaItem item;
    std::wstring version;
    std::string query;
  };
  const Case cases[] = {
      {"marks the wire would hide",
       {L"Nine-Inch.Nails~", L"C:\\Music\\a-b.c~d.mp3", L"A-ha", L"x.y~z", L"215.5"},
       L"12.0.7601.24562",
       "a=a%2Db%2Ec%7Ed%2Emp3&t=Nine%2DInch%2ENails%7E&segundos=215.5&musica=x%2Ey%7Ez&artista=A%2Dha"
       "&player=wmp&player_version=12.0.7601.24562&plugin_version=1.3"},
      {"duration and version go in unencoded",
       {L"Song", L"Song", L"Band", L"Title", L"3:25.5 & more"},
       L"12.0 beta&x=1",
       "a=Song&t=Song&segundos=3:25.5 & more&musica=Title&artista=Band&player=wmp&player_version=12.0 beta&x=1"
       "&plugin_version=1.3"},
      // Under code page 1252: Ü passes as the byte it is, é is sent as
      // UTF-8, and a character the code page lacks becomes "?".
      {"the ANSI code page",
       {L"\u00DCber", L"C:\\M\u00FAsica\\P\u00E9tala.mp3", L"\u66F2", L"P\u00E9tala", L"60"},
       L"11.0",
       "a=P%C3%A9tala%2Emp3&t=\xC3\x9C" "ber&segundos=60&musica=P%C3%A9tala&artista=%3F"
       "&player=wmp&player_version=11.0&plugin_version=1.3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PlayerCore *core = NewCore(c.item);
    core->version = c.version;
    EXPECT_EQ(NavigatedOnPlay(core), Lines{TrackPage(c.query)});
    EXPECT_EQ(core->Release(), 0u);
  }
}

// A query that fails leaves its value empty; the address is built anyway.
TEST_F(PluginPages, FailedQueriesGiveEmptyValues) {
  PlayerCore *core = NewCore(PlainItem());
  core->versionResult = E_FAIL;
  PluginUi *plugin = Subscribed(core);
  ASSERT_NE(plugin, nullptr);
  CreateWindowIn(plugin);
  fake_browser::ClearLog();

  PlayerMedia *failing = new PlayerMedia(log, PlainItem(), "failing");
  failing->failEveryQuery = true;
  core->SetCurrentMedia(failing);
  failing->Release();
  core->Sink()->PlayStateChange(kPlaying);
  core->Sink()->PlayStateChange(kStopped);
  EXPECT_EQ(Navigations(),
            (Lines{TrackPage("a=&t=&segundos=&musica=&artista=&player=wmp&player_version=&plugin_version=1.3"),
                   HomePage("")}));
  Finish(plugin);
  EXPECT_EQ(core->Release(), 0u);
}

// The item's name and four attributes, then the player's version; every
// reference to the item is given back.
TEST_F(PluginPages, TheTrackPageAsksInOrderAndGivesTheItemBack) {
  PlayerCore *core = NewCore(PlainItem());
  NavigatedOnPlay(core);
  EXPECT_EQ(asked, (Lines{"core get_currentMedia", "core.media get_name", "core.media getItemInfo SourceURL",
                          "core.media getItemInfo Artist", "core.media getItemInfo Title",
                          "core.media getItemInfo Duration", "core get_versionInfo"}))
      << log.Text();
  EXPECT_EQ(mediaReferences, 0);
  EXPECT_EQ(core->Release(), 0u);
}

// Without a current item, or when the player cannot say, only the version is
// asked for and the home page is shown.
TEST_F(PluginPages, NoCurrentItemGivesTheHomePage) {
  struct Case {
    const char *what;
    bool media;
    HRESULT currentMediaResult;
  };
  const Case cases[] = {
      {"no current item", false, S_OK},
      {"get_currentMedia fails", true, E_FAIL},
      {"get_currentMedia answers S_FALSE without an item", false, S_FALSE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PlayerCore *core = c.media ? NewCore(PlainItem()) : NewCoreWithoutMedia();
    core->currentMediaResult = c.currentMediaResult;
    core->version = L"9.0 & co";
    EXPECT_EQ(NavigatedOnPlay(core), Lines{HomePage("9.0 & co")});
    EXPECT_EQ(asked, (Lines{"core get_currentMedia", "core get_versionInfo"})) << log.Text();
    EXPECT_EQ(core->Release(), 0u);
  }
}

}  // namespace
}  // namespace plugin_test
