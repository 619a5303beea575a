// The address server on its own thread beside a window titled "iTunes" that
// the test owns, with a client in another process.
#include <winsock2.h>

#include "AddressServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "LinuxThreadCpu.h"
#include "LoopbackClient.h"
#include "Pump.h"
#include "SenderProcess.h"

namespace {

using testing_support::PumpUntil;

const std::string kOk = "ok";

std::string withNul(const std::string &text) { return text + '\0'; }

std::string nulPadded(const std::string &text) {
  std::string padded = text;
  padded.resize(MessageSize, '\0');
  return padded;
}

class AddressServerTest : public testing::Test {
 protected:
  void SetUp() override {
    static bool initialised = (InitializeCriticalSection(&cs), true);
    (void)initialised;
    EnterCriticalSection(&cs);
    std::memset(buffer, 0, sizeof buffer);
    flag = 0;
    LeaveCriticalSection(&cs);
    openITunes();
    ASSERT_TRUE(sender_.start());
  }

  void TearDown() override {
    stopServer();
    closeITunes();
  }

  void openITunes() {
    static const wchar_t *windowClass = [] {
      WNDCLASSW wc = {};
      wc.lpfnWndProc = DefWindowProcW;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"CorvellaServerTestITunes";
      RegisterClassW(&wc);
      return wc.lpszClassName;
    }();
    iTunes_ = CreateWindowExW(0, windowClass, L"iTunes", WS_POPUP, 0, 0, 100, 100, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(iTunes_, nullptr);
  }

  void closeITunes() {
    if (iTunes_) DestroyWindow(iTunes_);
    iTunes_ = nullptr;
  }

  static DWORD WINAPI runServer(void *test) {
    auto *self = static_cast<AddressServerTest *>(test);
    self->serverLinuxThread_ = currentLinuxThread();
    self->serverStarted_ = true;
    serverThread(nullptr);
    return 0;
  }

  void startServer() {
    server_ = CreateThread(nullptr, 0, runServer, this, 0, nullptr);
    ASSERT_NE(server_, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return serverStarted_.load(); }, 5000));
  }

  bool serverEnded(int timeoutMs) { return WaitForSingleObject(server_, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0; }

  // Ends the thread through its own way out: iTunes goes, then the connection
  // it serves, or one made only to wake its accept, ends.
  void stopServer() {
    if (!server_) return;
    closeITunes();
    for (int id : {1, 2, 3}) sender_.abort(id);
    for (int poke = 0; poke < 20 && !serverEnded(0); ++poke) {
      if (sender_.connect(9)) sender_.abort(9);
      serverEnded(500);
    }
    EXPECT_TRUE(serverEnded(0)) << "the server thread did not end without iTunes";
    if (!serverEnded(0)) TerminateThread(server_, 1);
    CloseHandle(server_);
    server_ = nullptr;
  }

  void connectGreeted(int id) {
    std::string greeting;
    ASSERT_TRUE(sender_.connectAndReadGreeting(id, greeting, 15000)) << "no connection to 127.0.0.1:6666";
    ASSERT_EQ(greeting, kOk);
  }

  static std::string bufferNow() {
    EnterCriticalSection(&cs);
    std::string bytes(buffer, sizeof buffer);
    LeaveCriticalSection(&cs);
    return bytes;
  }

  static bool waitForBuffer(const std::string &text) {
    std::string expected = nulPadded(text);
    return PumpUntil([&] { return flag == 1 && bufferNow() == expected; }, 5000);
  }

  // The waiting text as the panel takes it; fails the test when none arrives.
  static std::wstring takeText() {
    std::wstring text;
    EXPECT_TRUE(PumpUntil([] { return flag != 0; }, 5000)) << "nothing was handed over";
    EXPECT_TRUE(takeWaitingText(text));
    return text;
  }

  void expectNothingMore(int id, int waitMs = 500) {
    SenderProcess::Read more = sender_.read(id, 1, waitMs);
    EXPECT_EQ(more.bytes, "");
    EXPECT_EQ(more.end, "timeout");
  }

  SenderProcess sender_;
  HWND iTunes_ = nullptr;
  HANDLE server_ = nullptr;
  LinuxThread serverLinuxThread_;
  std::atomic<bool> serverStarted_{false};
};

TEST_F(AddressServerTest, GreetsWithOkAndSendsNothingElse) {
  startServer();
  connectGreeted(1);
  expectNothingMore(1, 1500);
  ASSERT_TRUE(sender_.send(1, std::string("http://h/a\0", 11)));
  EXPECT_TRUE(waitForBuffer("http://h/a"));
  ASSERT_TRUE(sender_.send(1, std::string("not an address\0", 15)));
  EXPECT_TRUE(waitForBuffer("not an address"));
  expectNothingMore(1, 1000);
}

TEST_F(AddressServerTest, TextUpToItsNulIsHandedOverAndTakenOnce) {
  startServer();
  connectGreeted(1);
  ASSERT_TRUE(sender_.send(1, std::string("http://h/a?q=1\0", 15)));
  EXPECT_TRUE(waitForBuffer("http://h/a?q=1"));
  EXPECT_EQ(takeText(), L"http://h/a?q=1");
  // Taking clears the hand-over.
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(bufferNow(), std::string(MessageSize, '\0'));
  std::wstring untouched = L"kept";
  EXPECT_FALSE(takeWaitingText(untouched));
  EXPECT_EQ(untouched, L"kept");

  // 8-bit text is read in the ANSI code page (1252 here).
  ASSERT_TRUE(sender_.send(1, std::string("http://h/caf\xE9\0", 14)));
  EXPECT_EQ(takeText(), L"http://h/caf\u00E9");

  // An empty text still counts as a message.
  ASSERT_TRUE(sender_.send(1, std::string("\0", 1)));
  EXPECT_EQ(takeText(), L"");
}

TEST_F(AddressServerTest, NewestWaitingTextWins) {
  startServer();
  connectGreeted(1);
  ASSERT_TRUE(sender_.send(1, std::string("http://h/first\0", 15)));
  ASSERT_TRUE(waitForBuffer("http://h/first"));
  ASSERT_TRUE(sender_.send(1, std::string("http://h/second\0", 16)));
  ASSERT_TRUE(waitForBuffer("http://h/second"));
  EXPECT_EQ(takeText(), L"http://h/second");
}

TEST_F(AddressServerTest, FullReceiveWithoutNulIsTakenWhole) {
  startServer();
  connectGreeted(1);
  std::string full = "http://h/" + std::string(MessageSize - 9, 'x');
  ASSERT_TRUE(sender_.send(1, full));
  ASSERT_TRUE(waitForBuffer(full));
  std::wstring text = takeText();
  EXPECT_EQ(text.size(), static_cast<size_t>(MessageSize));
  EXPECT_EQ(text, std::wstring(full.begin(), full.end()));
}

TEST_F(AddressServerTest, EachTextIsTakenWholeAndAlone) {
  startServer();
  connectGreeted(1);
  const struct {
    std::string sent;
    std::wstring taken;
  } steps[] = {
      {withNul("http://h/a-much-longer-address"), L"http://h/a-much-longer-address"},
      // No tail of the longer one.
      {withNul("http://h/short"), L"http://h/short"},
      // The first, handed over, shows that the start of the second was
      // received as well: split over two receives, it is still whole.
      {withNul("http://h/first") + "http://h/spl", L"http://h/first"},
      {withNul("it"), L"http://h/split"},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE(testing::Message() << "step " << &step - steps);
    ASSERT_TRUE(sender_.send(1, step.sent));
    EXPECT_EQ(takeText(), step.taken);
  }
}

TEST_F(AddressServerTest, NewestOfTextsSentBackToBackIsShown) {
  startServer();
  connectGreeted(1);
  ASSERT_TRUE(sender_.send(1, std::string("http://h/a\0http://h/b\0", 22)));
  ASSERT_TRUE(waitForBuffer("http://h/b"));
  EXPECT_EQ(takeText(), L"http://h/b");

  // More than a receive holds, so receives begin and end inside addresses.
  std::string burst;
  for (int n = 0; n < 1000; ++n) burst += "http://h/seq/" + std::to_string(n) + '\0';
  ASSERT_TRUE(sender_.send(1, burst));
  EXPECT_TRUE(waitForBuffer("http://h/seq/999"));
}

TEST_F(AddressServerTest, WhatAnEndedConnectionLeftUnterminatedIsNeverShown) {
  const struct {
    const char *how;
    void (*end)(SenderProcess &, int);
  } ends[] = {
      {"closed", [](SenderProcess &s, int id) { s.close(id); }},
      {"reset", [](SenderProcess &s, int id) { s.abort(id); }},
      {"killed", [](SenderProcess &s, int) {
         s.kill();
         s.start();
       }},
      // The next connection below replaces it.
      {"replaced", [](SenderProcess &, int) {}},
  };
  startServer();
  int id = 0;
  for (const auto &e : ends) {
    SCOPED_TRACE(e.how);
    const int dying = ++id;
    connectGreeted(dying);
    ASSERT_TRUE(sender_.send(dying, "http://h/kil"));
    e.end(sender_, dying);
    // Its bytes came first: greeted once the server has taken them.
    const int next = ++id;
    connectGreeted(next);
    EXPECT_EQ(flag, 0) << "a piece of an address was handed over";
    // Had the piece stayed, this would complete it.
    ASSERT_TRUE(sender_.send(next, std::string("led\0", 4)));
    EXPECT_EQ(takeText(), L"led");
    sender_.abort(next);
    sender_.abort(dying);
  }
}

TEST_F(AddressServerTest, NewestClientReplacesTheServedOne) {
  startServer();
  // A client that stays silent keeps no one out: the next one is greeted at
  // once, and the silent one is closed.
  connectGreeted(1);
  ASSERT_TRUE(sender_.connect(2));
  SenderProcess::Read greeting = sender_.read(2, 2, 2000);
  EXPECT_EQ(greeting.bytes, kOk);
  SenderProcess::Read replaced = sender_.read(1, 1, 5000);
  EXPECT_EQ(replaced.bytes, "");
  EXPECT_NE(replaced.end, "timeout") << "the replaced client is still open";
  ASSERT_TRUE(sender_.send(2, std::string("http://h/two\0", 13)));
  EXPECT_EQ(takeText(), L"http://h/two");

  // One that sends stays served, until a newer one comes.
  ASSERT_TRUE(sender_.send(2, std::string("http://h/two-again\0", 19)));
  EXPECT_EQ(takeText(), L"http://h/two-again");
  connectGreeted(3);
  EXPECT_NE(sender_.read(2, 1, 5000).end, "timeout") << "the replaced sender is still open";
  ASSERT_TRUE(sender_.send(3, std::string("http://h/three\0", 15)));
  EXPECT_EQ(takeText(), L"http://h/three");

  // One that went away, closed or reset, is followed by the next as well.
  sender_.close(3);
  connectGreeted(1);
  ASSERT_TRUE(sender_.send(1, std::string("http://h/one\0", 13)));
  EXPECT_EQ(takeText(), L"http://h/one");
  sender_.abort(1);
  connectGreeted(2);
  ASSERT_TRUE(sender_.send(2, std::string("http://h/last\0", 14)));
  EXPECT_EQ(takeText(), L"http://h/last");
}

// accept as this process calls it, through its import table.
extern "C" SOCKET(WSAAPI *importedAccept)(SOCKET, sockaddr *, int *) __asm__("__imp__accept@12");

// Replaces this process's accept while it lives: the next `failures` calls
// wait for a queued client and fail with `error`, leaving it queued; later
// calls are the real accept.
class FailingAccept {
 public:
  FailingAccept(int failures, int error) {
    real_ = importedAccept;
    failures_ = failures;
    error_ = error;
    patch(&FailingAccept::accept);
  }
  ~FailingAccept() { patch(real_); }
  static int calls() { return calls_; }

 private:
  using Accept = SOCKET(WSAAPI *)(SOCKET, sockaddr *, int *);

  static SOCKET WSAAPI accept(SOCKET s, sockaddr *address, int *length) {
    ++calls_;
    if (failures_ > 0) {
      --failures_;
      // Fails only once a client is queued, as a client that reset there.
      fd_set queued;
      FD_ZERO(&queued);
      FD_SET(s, &queued);
      select(0, &queued, nullptr, nullptr, nullptr);
      WSASetLastError(error_);
      return INVALID_SOCKET;
    }
    return real_(s, address, length);
  }

  static void patch(Accept with) {
    DWORD old;
    VirtualProtect(&importedAccept, sizeof importedAccept, PAGE_READWRITE, &old);
    importedAccept = with;
    VirtualProtect(&importedAccept, sizeof importedAccept, old, &old);
  }

  static Accept real_;
  static std::atomic<int> failures_;
  static std::atomic<int> calls_;
  static int error_;
};

FailingAccept::Accept FailingAccept::real_ = nullptr;
std::atomic<int> FailingAccept::failures_{0};
std::atomic<int> FailingAccept::calls_{0};
int FailingAccept::error_ = 0;

TEST_F(AddressServerTest, FailedAcceptOfAResetClientKeepsTheQueuedOneWaiting) {
  // As Windows reports a queued client that reset before it was accepted.
  FailingAccept failing(1, WSAECONNRESET);
  startServer();
  // The connection made while the port is listening is the one greeted: the
  // listener was not closed under it.
  ASSERT_TRUE(PumpUntil([&] { return sender_.connect(1); }, 15000)) << "no connection to 127.0.0.1:6666";
  SenderProcess::Read greeting = sender_.read(1, 2, 2000);
  EXPECT_EQ(greeting.bytes, kOk) << "ended " << greeting.end;
  EXPECT_EQ(FailingAccept::calls(), 2);
  ASSERT_TRUE(sender_.send(1, std::string("http://h/after-a-reset\0", 23)));
  EXPECT_EQ(takeText(), L"http://h/after-a-reset");
}

TEST_F(AddressServerTest, TakenPortCostsLittleCpuAndIsBoundOnceFree) {
  testing_support::Winsock winsock;
  SOCKET holder = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = inet_addr("127.0.0.1");
  address.sin_port = htons(6666);
  ASSERT_EQ(bind(holder, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);

  startServer();
  long long before = threadCpuTicks(serverLinuxThread_);
  ASSERT_GE(before, 0) << "cannot read the server thread's CPU time from /proc";
  DWORD start = GetTickCount();
  testing_support::PumpFor(3000);
  long long used = threadCpuTicks(serverLinuxThread_) - before;
  DWORD elapsedMs = GetTickCount() - start;
  std::printf("server thread while the port was taken: %lld ticks of CPU in %lu ms\n", used,
              static_cast<unsigned long>(elapsedMs));
  // A thread that retries without a pause takes half a core or more here.
  EXPECT_LT(used * 10, static_cast<long long>(elapsedMs) / 10)
      << used << " ticks of CPU in " << elapsedMs << " ms while the port was taken";
  EXPECT_FALSE(sender_.connect(1)) << "something else answers on the port";

  closesocket(holder);
  connectGreeted(1);
  ASSERT_TRUE(sender_.send(1, std::string("http://h/bound\0", 15)));
  EXPECT_EQ(takeText(), L"http://h/bound");
}

TEST_F(AddressServerTest, EndsAfterAHandOverWhenITunesIsGone) {
  startServer();
  connectGreeted(1);
  closeITunes();
  ASSERT_TRUE(sender_.send(1, std::string("http://h/last\0", 14)));
  EXPECT_TRUE(serverEnded(5000));
  // The last text is still handed over, and nothing is sent before the close.
  EXPECT_EQ(takeText(), L"http://h/last");
  SenderProcess::Read rest = sender_.read(1, 1, 5000);
  EXPECT_EQ(rest.bytes, "");
  EXPECT_EQ(rest.end, "closed");
  EXPECT_FALSE(sender_.connect(2)) << "the port still accepts after the thread ended";
}

TEST_F(AddressServerTest, EndsWhenAConnectionEndsWithoutITunes) {
  startServer();
  connectGreeted(1);
  closeITunes();
  sender_.close(1);
  EXPECT_TRUE(serverEnded(5000));
  EXPECT_EQ(flag, 0);
}

}  // namespace
