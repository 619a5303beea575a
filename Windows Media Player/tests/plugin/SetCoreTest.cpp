// How the plug-in takes the player's core and lets it go: its subscription
// to the core's events, and the order of its calls on the cores.
#include "PluginFixture.h"

namespace plugin_test {
namespace {

using Lines = std::vector<std::string>;

class PluginSetCore : public PluginTest {};

TEST_F(PluginSetCore, NullOnANewObjectCallsNothing) {
  PluginUi *plugin = NewPlugin();
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->SetCore(nullptr), S_OK);
  EXPECT_EQ(plugin->Release(), 0u);
  EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

// Subscribed as its own identity, through the core's connection point; the
// subscription ends with the very cookie it got, and nothing stays held.
TEST_F(PluginSetCore, SubscribesThenUnadvisesWithItsCookie) {
  PlayerCore *core = NewCoreWithoutMedia();
  core->Point().adviseCookie = 0x7A11;
  PluginUi *plugin = Subscribed(core);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(log.Starting("core QueryInterface"), Lines{"core QueryInterface IConnectionPointContainer"});
  EXPECT_EQ(log.Starting("core FindConnectionPoint"), Lines{"core FindConnectionPoint IWMPEvents"});
  EXPECT_EQ(log.Starting("core.point Advise"), Lines{"core.point Advise"});
  ASSERT_NE(core->Sink(), nullptr);
  IUnknown *identity = nullptr;
  ASSERT_EQ(plugin->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&identity)), S_OK);
  EXPECT_EQ(static_cast<void *>(core->Sink()), static_cast<void *>(identity));
  identity->Release();
  EXPECT_EQ(core->References(), 2) << "held once by the plug-in\n" << log.Text();
  EXPECT_EQ(core->Point().References(), 1);

  log.Clear();
  EXPECT_EQ(plugin->SetCore(nullptr), S_OK);
  EXPECT_EQ(log.Starting("core.point Unadvise"), Lines{"core.point Unadvise 31249"});
  EXPECT_EQ(core->Sink(), nullptr);
  EXPECT_EQ(core->References(), 1) << log.Text();
  EXPECT_EQ(core->Point().References(), 0);
  // Nothing left to end: a second null core and the last release call nothing.
  log.Clear();
  EXPECT_EQ(plugin->SetCore(nullptr), S_OK);
  EXPECT_EQ(plugin->Release(), 0u);
  EXPECT_TRUE(log.Lines().empty()) << log.Text();
  EXPECT_EQ(core->Release(), 0u);
}

// The first core is let go completely, subscription first, before anything
// is asked of the second.
TEST_F(PluginSetCore, TheFirstCoreGoesBeforeTheSecondIsAskedAnything) {
  PlayerCore *first = NewCoreWithoutMedia("core1");
  PlayerCore *second = NewCoreWithoutMedia("core2");
  PluginUi *plugin = NewPlugin();
  ASSERT_NE(plugin, nullptr);
  ASSERT_EQ(plugin->SetCore(first), S_OK);
  log.Clear();
  ASSERT_EQ(plugin->SetCore(second), S_OK);

  const Lines &lines = log.Lines();
  size_t secondAsked = log.First("core2");
  size_t unadvise = log.First("core1.point Unadvise");
  ASSERT_LT(secondAsked, lines.size()) << log.Text();
  ASSERT_LT(unadvise, secondAsked) << log.Text();
  for (size_t i = secondAsked; i < lines.size(); ++i)
    EXPECT_NE(lines[i].compare(0, 5, "core1"), 0) << "after the second core was asked: " << lines[i];
  EXPECT_EQ(first->References(), 1) << "only the test's own reference";
  EXPECT_EQ(first->Sink(), nullptr);
  EXPECT_NE(second->Sink(), nullptr);

  Finish(plugin);
  EXPECT_EQ(first->Release(), 0u);
  EXPECT_EQ(second->Release(), 0u);
}

// A core that cannot be subscribed to is still held, and later let go
// without an Unadvise.
TEST_F(PluginSetCore, ACoreWithoutSubscriptionIsHeldAndReleasedWithoutUnadvise) {
  struct Case {
    const char *what;
    void (*spoil)(PlayerCore &);
  };
  const Case cases[] = {
      {"not a connection point container", [](PlayerCore &c) { c.containerResult = E_NOINTERFACE; }},
      {"no point for the events", [](PlayerCore &c) { c.findResult = CONNECT_E_NOCONNECTION; }},
      {"Advise fails", [](PlayerCore &c) { c.Point().adviseResult = CONNECT_E_CANNOTCONNECT; }},
      {"Advise gives cookie 0", [](PlayerCore &c) { c.Point().adviseCookie = 0; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    PlayerCore *core = NewCoreWithoutMedia();
    c.spoil(*core);
    PluginUi *plugin = NewPlugin();
    ASSERT_NE(plugin, nullptr);
    plugin->SetCore(core);
    EXPECT_EQ(core->References(), 2) << "the core held, nothing else\n" << log.Text();
    EXPECT_EQ(core->Point().References(), 0) << "no connection point held";
    EXPECT_EQ(core->Sink(), nullptr);

    // Still held: the page of a play-state change comes from this core.
    EXPECT_EQ(plugin->SetCore(nullptr), S_OK);
    EXPECT_EQ(core->References(), 1);
    EXPECT_TRUE(log.Starting("core.point Unadvise").empty()) << log.Text();
    EXPECT_EQ(plugin->Release(), 0u);
    EXPECT_EQ(core->Release(), 0u);
  }
}

// While subscribed, the core's point holds the plug-in: the player lets go
// of the core first, or the plug-in never ends. A player that closes drops
// its sinks itself, which ends the plug-in then; its Unadvise finds nothing
// left to end, and every reference comes back.
TEST_F(PluginSetCore, TheSubscriptionHoldsThePluginUntilTheCoreIsLetGo) {
  PlayerCore *core = NewCoreWithoutMedia();
  PluginUi *plugin = Subscribed(core);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->Release(), 1u) << "the point's reference";
  EXPECT_EQ(wmp_host::PluginCanUnloadNow(), S_FALSE);

  log.Clear();
  core->Point().Drop();
  EXPECT_EQ(wmp_host::PluginCanUnloadNow(), S_OK) << "the last reference ended the object";
  EXPECT_EQ(core->References(), 1) << log.Text();
  EXPECT_EQ(core->Point().References(), 0);
  EXPECT_EQ(log.Starting("core.point Unadvise"), Lines{"core.point Unadvise 23063"});
  EXPECT_EQ(core->Release(), 0u);
}

}  // namespace
}  // namespace plugin_test
