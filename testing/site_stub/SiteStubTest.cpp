/*
 * Tests SiteStub from the test program's side, with each test starting a stub and talking to it
 * through the non-blocking loopback client helpers. The tests check both the answers and the
 * request lines that the server process records in shared memory. Exchange opens one connection
 * per request and reads until the server closes it, so each request leaves one record. In every
 * test the Winsock object is declared before the stub, so WSACleanup runs only after the stub and
 * its sockets are gone.
 */
#include <winsock2.h>

#include "LoopbackClient.h"
#include "SiteStub.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ConnectLoopback;
using testing_support::Winsock;

// Sends the request and returns everything the server answered until it
// closed.
std::string Exchange(unsigned short port, const std::string &request) {
  SOCKET s = ConnectLoopback(port);
  // A failed connection yields a readable sentinel instead of an empty answer, so it shows up in
  // the failing expectation's output.
  if (s == INVALID_SOCKET) return "<no connection>";
  testing_support::SendAll(s, request);
  std::string answer = testing_support::ReceiveAll(s, 5000);
  closesocket(s);
  return answer;
}

// This is the text before the first CRLF. Without a CRLF, find gives npos and substr returns the
// whole answer, e.g. "<no connection>".
std::string StatusLine(const std::string &answer) { return answer.substr(0, answer.find("\r\n")); }

TEST(SiteStub, RecordsRequestLinesVerbatimAndAnswers200) {
  Winsock ws;
  SiteStub stub;
  // Port 0 lets the system choose any free port, so Port() must report the one actually taken.
  ASSERT_TRUE(stub.Start(0));
  ASSERT_NE(stub.Port(), 0);

  const std::string lines[] = {
      "GET /winamp.php?player=winamp&t=a%20b HTTP/1.1",
      "GET /winamp_home.php HTTP/1.1",
      // Raw bytes above 0x7F and odd spacing are kept as they came.
      "GET /x?artista=\xE7\xC3\xA7  HTTP/1.0",
  };
  for (const auto &line : lines) {
    std::string answer = Exchange(stub.Port(), line + "\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
    EXPECT_NE(answer.find("\r\n\r\n<html>"), std::string::npos) << answer;
  }
  // The server writes records asynchronously, so the test waits for the count to reach three
  // before reading them.
  ASSERT_TRUE(stub.WaitForRequests(3, 2000));
  EXPECT_EQ(stub.Requests(), std::vector<std::string>(std::begin(lines), std::end(lines)));
}

TEST(SiteStub, AnswersTheChosenStatus) {
  Winsock ws;
  SiteStub stub;
  ASSERT_TRUE(stub.Start());
  const struct {
    int status;
    const char *line;
  } cases[] = {{404, "HTTP/1.1 404 Not Found"},
               {500, "HTTP/1.1 500 Internal Server Error"},
               {200, "HTTP/1.1 200 OK"}};
  for (const auto &c : cases) {
    // The status holds for every later answer. The last case sets 200 again, which leaves the stub
    // as it started.
    stub.SetStatus(c.status);
    EXPECT_EQ(StatusLine(Exchange(stub.Port(), "GET / HTTP/1.1\r\n\r\n")), c.line);
  }
}

TEST(SiteStub, RequestLineSplitAcrossReadsIsRecordedOnceWhole) {
  Winsock ws;
  SiteStub stub;
  ASSERT_TRUE(stub.Start());
  SOCKET s = ConnectLoopback(stub.Port());
  ASSERT_NE(s, INVALID_SOCKET);
  // Each piece leaves at once, and the next one only after the server has
  // read this one: the line reaches it in four reads, its CRLF in two.
  BOOL noDelay = TRUE;
  // Without TCP_NODELAY, Nagle's algorithm could merge the small pieces into fewer segments and
  // the server would see fewer reads.
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&noDelay), sizeof noDelay);
  long sent = 0;
  for (const std::string piece : {"GET /wina", "mp.php?a=1 HT", "TP/1.1\r", "\nHost: x\r\n\r\n"}) {
    // The line only becomes whole when the fourth piece brings its "\n", so no record may exist
    // before that piece is sent.
    EXPECT_TRUE(stub.Requests().empty()) << "recorded before the line was whole";
    testing_support::SendAll(s, piece);
    sent += static_cast<long>(piece.size());
    // The server's byte count covers every read, so the running total is the target. After the
    // first two pieces, for example, it waits for 9 + 13 = 22 bytes.
    ASSERT_TRUE(stub.WaitForBytesRead(sent, 5000)) << "the server never read \"" << piece << '"';
  }
  std::string answer = testing_support::ReceiveAll(s, 5000);
  closesocket(s);
  EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
  EXPECT_EQ(stub.Requests(), std::vector<std::string>{"GET /winamp.php?a=1 HTTP/1.1"});
}

TEST(SiteStub, TimestampsFollowArrivalAndWaitTimesOut) {
  Winsock ws;
  SiteStub stub;
  ASSERT_TRUE(stub.Start());
  // Nothing has been sent yet, so this wait must run out after 100 ms and return false.
  EXPECT_FALSE(stub.WaitForRequests(1, 100));

  LARGE_INTEGER before;
  QueryPerformanceCounter(&before);
  Exchange(stub.Port(), "GET /1 HTTP/1.1\r\n\r\n");
  Exchange(stub.Port(), "GET /2 HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(stub.WaitForRequests(2, 2000));
  auto timed = stub.TimedRequests();
  ASSERT_EQ(timed.size(), 2u);
  // The stamps come from QueryPerformanceCounter in the server process, and that counter is shared
  // system-wide, so they compare directly with the test's own reading.
  EXPECT_GE(timed[0].received, before.QuadPart);
  EXPECT_LE(timed[0].received, timed[1].received);

  stub.ClearRequests();
  EXPECT_TRUE(stub.Requests().empty());
}

TEST(SiteStub, HeldBackAnswerArrivesAfterTheDelay) {
  Winsock ws;
  SiteStub stub;
  ASSERT_TRUE(stub.Start());
  stub.SetResponseDelay(300);
  ULONGLONG start = GetTickCount64();
  std::string answer = Exchange(stub.Port(), "GET / HTTP/1.1\r\n\r\n");
  EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
  // The bound is 250 rather than 300 to allow for the coarse resolution of GetTickCount64.
  EXPECT_GE(GetTickCount64() - start, 250u);
}

TEST(SiteStub, StopEndsPromptlyWithSilentOrHeldClients) {
  Winsock ws;
  SiteStub stub;
  ASSERT_TRUE(stub.Start());
  // A one-minute delay means that Stop would take far too long if it waited for the held answer or
  // for the silent client's line.
  stub.SetResponseDelay(60000);
  SOCKET silent = ConnectLoopback(stub.Port());
  SOCKET held = ConnectLoopback(stub.Port());
  ASSERT_NE(silent, INVALID_SOCKET);
  ASSERT_NE(held, INVALID_SOCKET);
  const char request[] = "GET /held HTTP/1.1\r\n\r\n";
  send(held, request, sizeof request - 1, 0);
  // Once the request is recorded, the server is already holding it back when Stop is timed.
  ASSERT_TRUE(stub.WaitForRequests(1, 2000));

  ULONGLONG start = GetTickCount64();
  stub.Stop();
  EXPECT_LT(GetTickCount64() - start, 1500u);
  closesocket(silent);
  closesocket(held);
  // Nothing listens any more.
  EXPECT_EQ(ConnectLoopback(stub.Port()), INVALID_SOCKET);
}

TEST(SiteStub, TwoStubsGetDifferentPortsAndAFixedPortCanBeTaken) {
  Winsock ws;
  SiteStub a, b;
  ASSERT_TRUE(a.Start());
  ASSERT_TRUE(b.Start());
  EXPECT_NE(a.Port(), b.Port());
  SiteStub c;
  // The port is still bound by the first stub, so Start must fail.
  EXPECT_FALSE(c.Start(a.Port()));  // already taken
}

TEST(SiteStub, AddressOfARequestDropsOnlyTheDefaultPortAProxiedBrowserAdds) {
  const struct {
    const char *line, *address;
  } cases[] = {
      {"GET http://quillo.example:80/winamp.php?a=1 HTTP/1.1", "http://quillo.example/winamp.php?a=1"},
      {"GET http://h.example:8080/x HTTP/1.1", "http://h.example:8080/x"},
      {"GET http://h.example/x:80/y HTTP/1.1", "http://h.example/x:80/y"},
      {"GET /winamp_home.php HTTP/1.1", "/winamp_home.php"},
      {"garbage", ""},
  };
  // Only a ":80" directly after the host is dropped. Another port, a ":80" inside the path and an
  // origin-form path all stay, and an unparsable line gives an empty address.
  for (const auto &c : cases) EXPECT_EQ(SiteStub::AddressOf(c.line), c.address) << c.line;
}

}  // namespace
