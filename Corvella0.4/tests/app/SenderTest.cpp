// The shipped Corvella0.4.exe beside the stand-in iTunes, served by a sender
// in a process of its own: every address it sends is fetched by the panel's
// browser (Wine's own control) from the loopback site stub, exactly as sent.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Companion.h"
#include "Expected.h"
#include "ITunesWindow.h"
#include "LinuxProcess.h"
#include "PassEnds.h"
#include "Pump.h"
#include "SenderProcess.h"
#include "SiteStub.h"
#include "Timing.h"

namespace {

constexpr DWORD kStartMs = 60000;
// The server may still be starting, or waiting a second to bind again.
constexpr int kGreetingMs = 15000;
// Generous: the fetch follows within a pass or two of the loop.
constexpr DWORD kFetchMs = 10000;
// What a sender may hand over in one message.
constexpr size_t kMessageSize = 5000;

const std::string kFallbackAddress =
    std::string("http://") + CORVELLA_FALLBACK_HOST + "/winamp.php?&a=&t=";

std::string withNul(const std::string &text) { return text + std::string(1, '\0'); }

class SenderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(FindWindowW(nullptr, expected::kITunesTitle))
        << "another program's iTunes window is open";
    ASSERT_TRUE(site_.Start(0));
    ASSERT_TRUE(sender_.start());
    itunes_.reset(new ITunesWindow({100, 100, 700, 600}));
  }

  void TearDown() override {
    // Reset by the client first: a connection that the program closes first
    // would hold port 6666 for a while after it ends.
    for (int id : used_) sender_.abort(id);
    itunes_->Destroy();
    DWORD code = 99;
    if (companion_.ProcessId()) {
      EXPECT_TRUE(companion_.WaitForExit(kStartMs, code));
    }
  }

  void StartCompanion() {
    ASSERT_TRUE(companion_.Start());
    ASSERT_TRUE(companion_.WaitForForms(kStartMs));
  }

  void ConnectGreeted(int id) {
    used_.push_back(id);
    std::string greeting;
    ASSERT_TRUE(sender_.connectAndReadGreeting(id, greeting, kGreetingMs))
        << "no connection to 127.0.0.1:6666";
    ASSERT_EQ(greeting, "ok");
  }

  std::string Address(const std::string &pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(site_.Port()) + pathAndQuery;
  }

  // Sends the bytes and waits for the one request they lead to at `stub`;
  // the request line, or "" when none came. The time from the send to the
  // request goes to `latencyMs` when given.
  std::string SendAndFetch(int id, const std::string &bytes, SiteStub &stub,
                           double *latencyMs = nullptr) {
    const size_t before = stub.Requests().size();
    long long sentAt = 0;
    EXPECT_TRUE(sender_.send(id, bytes, &sentAt));
    const bool fetched = testing_support::PumpUntil(
        [&] { return stub.Requests().size() > before; }, kFetchMs);
    if (!fetched) return std::string();
    const SiteStub::Request request = stub.TimedRequests().at(before);
    if (latencyMs) *latencyMs = testing_support::Milliseconds(request.received - sentAt);
    return request.line;
  }

  static std::string Get(const std::string &target) { return "GET " + target + " HTTP/1.1"; }

  static bool WaitForRequest(SiteStub &stub, const std::string &line) {
    return testing_support::PumpUntil(
        [&] {
          const std::vector<std::string> requests = stub.Requests();
          return std::find(requests.begin(), requests.end(), line) != requests.end();
        },
        kFetchMs);
  }

  void ExpectNothingFromTheProgram(int id, int waitMs) {
    SenderProcess::Read more = sender_.read(id, 1, waitMs);
    EXPECT_EQ(more.bytes, "");
    EXPECT_EQ(more.end, "timeout");
  }

  SiteStub site_;
  SenderProcess sender_;
  std::unique_ptr<ITunesWindow> itunes_;
  Companion companion_;
  std::vector<int> used_;
};

TEST_F(SenderTest, GreetedWithOkAndNothingElse) {
  StartCompanion();
  ConnectGreeted(1);
  ExpectNothingFromTheProgram(1, 1500);
  EXPECT_EQ(SendAndFetch(1, withNul(Address("/first")), site_), Get("/first"));
  ExpectNothingFromTheProgram(1, 1000);
}

TEST_F(SenderTest, EachAddressReachesTheSiteExactlyWithinAPassOrSo) {
  StartCompanion();
  ConnectGreeted(1);
  const std::string targets[] = {
      "/winamp.php?player=itunes&musica=Song%20Title&artista=The%20Band&segundos=215",
      "/",
      "/a/b/c.php?q=%C3%A7%26x&empty=&t=1",
      "/winamp.php?player=itunes&musica=Other&artista=Someone&segundos=99",
      "/path/with+plus/and%2Fslash?x=1;y=2",
  };
  std::vector<double> latencies;
  for (const std::string &target : targets) {
    double latency = 0;
    EXPECT_EQ(SendAndFetch(1, withNul(Address(target)), site_, &latency), Get(target));
    latencies.push_back(latency);
  }
  const double median = testing_support::Percentile(latencies, 0.5);
  std::printf("send to request at the site: median %.1f ms, longest %.1f ms\n", median,
              testing_support::Percentile(latencies, 1));
  // The hand-over takes a pass of about 20 ms plus its work, the browser's
  // fetch the next one. A hand-over that waited for anything else would show.
  EXPECT_LT(median, 250.0);
}

TEST_F(SenderTest, FullMessageWithoutNulIsTheWholeAddress) {
  StartCompanion();
  ConnectGreeted(1);
  const std::string origin = Address("");
  const std::string start = Address("/long?q=");
  const std::string text = start + std::string(kMessageSize - start.size(), 'x');
  EXPECT_EQ(SendAndFetch(1, text, site_), Get(text.substr(origin.size())));
}

TEST_F(SenderTest, ShortTextAfterALongerOneShowsNoStaleTail) {
  StartCompanion();
  ConnectGreeted(1);
  EXPECT_EQ(SendAndFetch(1, withNul(Address("/a-much-longer-address-than-the-next")), site_),
            Get("/a-much-longer-address-than-the-next"));
  EXPECT_EQ(SendAndFetch(1, withNul(Address("/short")), site_), Get("/short"));
}

TEST_F(SenderTest, NewestOfAddressesSentBackToBackIsShown) {
  StartCompanion();
  ConnectGreeted(1);
  ASSERT_TRUE(sender_.send(1, withNul(Address("/a")) + withNul(Address("/b"))));
  EXPECT_TRUE(WaitForRequest(site_, Get("/b")));

  // More than one receive holds: receives begin and end inside addresses.
  const size_t before = site_.Requests().size();
  std::string burst;
  for (int n = 0; n < 1000; ++n) burst += withNul(Address("/seq/" + std::to_string(n)));
  ASSERT_TRUE(sender_.send(1, burst));
  EXPECT_TRUE(WaitForRequest(site_, Get("/seq/999")));
  // Some of the others, whole and in the order sent.
  const std::vector<std::string> requests = site_.Requests();
  int previous = -1;
  for (size_t i = before; i < requests.size(); ++i) {
    int n = -1;
    ASSERT_EQ(std::sscanf(requests[i].c_str(), "GET /seq/%d HTTP/1.1", &n), 1) << requests[i];
    EXPECT_EQ(requests[i], Get("/seq/" + std::to_string(n)));
    EXPECT_GT(n, previous);
    previous = n;
  }
}

TEST_F(SenderTest, AddressSplitByTheNetworkIsShownWhole) {
  StartCompanion();
  ConnectGreeted(1);
  const std::string split = Address("/split");
  // The first address, once fetched, shows that the start of the second has
  // arrived as well.
  EXPECT_EQ(SendAndFetch(1, withNul(Address("/first")) + split.substr(0, split.size() - 2), site_),
            Get("/first"));
  EXPECT_EQ(SendAndFetch(1, withNul("it"), site_), Get("/split"));
}

TEST_F(SenderTest, SenderKilledMidSendShowsNoPieceOfItsAddress) {
  StartCompanion();
  ConnectGreeted(1);
  EXPECT_EQ(SendAndFetch(1, withNul(Address("/before")), site_), Get("/before"));
  ASSERT_TRUE(sender_.send(1, Address("/kil")));
  sender_.kill();
  ASSERT_TRUE(sender_.start());
  // Its bytes came first: once the next sender is greeted, they were taken,
  // and a piece handed over would be fetched within these passes.
  ConnectGreeted(2);
  ASSERT_TRUE(companion_.WaitForPasses(itunes_->Handle(), 3, kFetchMs));
  EXPECT_EQ(SendAndFetch(2, withNul(Address("/next")), site_), Get("/next"));
  for (const std::string &line : site_.Requests()) EXPECT_NE(line, Get("/kil"));
}

TEST_F(SenderTest, ClientsThatLeaveAreFollowedByTheNext) {
  StartCompanion();
  ConnectGreeted(1);
  EXPECT_EQ(SendAndFetch(1, withNul(Address("/one")), site_), Get("/one"));
  sender_.close(1);
  ConnectGreeted(2);
  EXPECT_EQ(SendAndFetch(2, withNul(Address("/two")), site_), Get("/two"));
  // Gone with a reset this time.
  sender_.abort(2);
  ConnectGreeted(3);
  EXPECT_EQ(SendAndFetch(3, withNul(Address("/three")), site_), Get("/three"));
}

TEST_F(SenderTest, NewestClientReplacesTheServedOne) {
  StartCompanion();
  // A client that connects and stays silent keeps no sender out.
  ConnectGreeted(1);
  used_.push_back(2);
  ASSERT_TRUE(sender_.connect(2));
  const SenderProcess::Read greeting = sender_.read(2, 2, kFetchMs);
  EXPECT_EQ(greeting.bytes, "ok") << "ended " << greeting.end;
  EXPECT_EQ(SendAndFetch(2, withNul(Address("/after-a-silent-client")), site_),
            Get("/after-a-silent-client"));
  EXPECT_NE(sender_.read(1, 1, kFetchMs).end, "timeout") << "the silent client is still open";

  // A sender that reconnects is served on its new connection; what it sends
  // on the old one shows no more.
  ConnectGreeted(3);
  EXPECT_NE(sender_.read(2, 1, kFetchMs).end, "timeout") << "the replaced sender is still open";
  sender_.send(2, withNul(Address("/from-the-replaced-one")));
  EXPECT_EQ(SendAndFetch(3, withNul(Address("/newest")), site_), Get("/newest"));
  for (const std::string &line : site_.Requests())
    EXPECT_NE(line, Get("/from-the-replaced-one"));
}

TEST_F(SenderTest, TextThatIsNoHttpAddressShowsTheFallbackPage) {
  // The fallback page is on a named host: the bed's site proxy brings its
  // request here.
  SiteStub proxy;
  ASSERT_TRUE(proxy.StartAsSiteProxy());
  StartCompanion();
  ConnectGreeted(1);
  const std::string port = std::to_string(site_.Port());
  const std::string texts[] = {
      "HTTP://127.0.0.1:" + port + "/upper-case",
      "https://127.0.0.1:" + port + "/secure",
      "",
      "ftp://127.0.0.1:" + port + "/file",
      "http://",
      "http://bad host:" + port + "/",
      // Passes the http check, but no address parser takes this host.
      "http://bad!host/",
      "http://127.0.0.1:65536/port",
      "http://127.0.0.1:" + port + "/tab\there",
      "not an address",
  };
  int shown = 0;
  for (const std::string &text : texts) {
    SCOPED_TRACE("text \"" + text + "\"");
    const std::string line = SendAndFetch(1, withNul(text), proxy);
    EXPECT_EQ(SiteStub::AddressOf(line), kFallbackAddress) << line;
    // An address between two fallbacks, so that each is a new navigation.
    const std::string target = "/shown-" + std::to_string(++shown);
    EXPECT_EQ(SendAndFetch(1, withNul(Address(target)), site_), Get(target));
  }
  // Nothing but the addresses in between reached the site's own stub.
  EXPECT_EQ(site_.Requests().size(), static_cast<size_t>(shown));
}

TEST_F(SenderTest, TakenPortCostsLittleCpuAndIsServedOnceFree) {
  ASSERT_TRUE(sender_.bind(9, 6666)) << "port 6666 is in use already";
  used_.push_back(9);
  StartCompanion();
  // The server thread starts before the loop's first pass: once a pass has
  // ended, it is among the program's threads.
  PassEnds ends(itunes_->Handle(), companion_.Panel());
  ASSERT_TRUE(ends.Next(kStartMs)) << "the loop ends no pass";
  EXPECT_FALSE(sender_.connect(1)) << "something listens on the taken port";

  const long pid = linuxProcessOf(Companion::ShippedPath());
  ASSERT_NE(pid, 0) << "the program's Linux process was not found";
  std::vector<LinuxThread> threads = linuxThreadsOf(pid);
  ASSERT_FALSE(threads.empty());
  std::vector<long long> before;
  for (const LinuxThread &t : threads) before.push_back(threadCpuTicks(t));
  const DWORD start = GetTickCount();
  testing_support::PumpFor(3000);
  const DWORD elapsedMs = GetTickCount() - start;
  // Clock ticks of 10 ms.
  long long mainTicks = 0, otherMost = 0;
  for (size_t i = 0; i < threads.size(); ++i) {
    long long used = threadCpuTicks(threads[i]) - before[i];
    std::printf("thread %ld%s: %lld ticks in %lu ms\n", threads[i].tid, i == 0 ? " (main)" : "",
                used, static_cast<unsigned long>(elapsedMs));
    if (i == 0) mainTicks = used;
    else otherMost = std::max(otherMost, used);
  }
  // A server thread that retries without a pause takes half a core or more
  // here; the loop on the main thread a fifth of one under the emulator.
  EXPECT_LT(otherMost * 10, static_cast<long long>(elapsedMs) / 10)
      << "a thread other than the loop's used " << otherMost << " ticks in " << elapsedMs << " ms";
  EXPECT_LT(mainTicks * 10, static_cast<long long>(elapsedMs) / 2)
      << "the loop used " << mainTicks << " ticks in " << elapsedMs << " ms";

  sender_.close(9);
  ConnectGreeted(1);
  EXPECT_EQ(SendAndFetch(1, withNul(Address("/bound-at-last")), site_), Get("/bound-at-last"));
}

}  // namespace
