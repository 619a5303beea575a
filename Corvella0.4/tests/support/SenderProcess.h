// The test's side of corvella_test_client.exe (ClientMain.cpp): a client of
// the address server in a process of its own, one command at a time.
#pragma once

#include <windows.h>

#include <string>

class SenderProcess {
 public:
  struct Read {
    std::string bytes;
    std::string end;  // "full", "closed", "timeout" or "error"
  };

  SenderProcess() = default;
  ~SenderProcess();
  SenderProcess(const SenderProcess &) = delete;
  SenderProcess &operator=(const SenderProcess &) = delete;

  bool start();
  // Ends the client's process at once, as a sender that is killed: the system
  // closes its connections. start() may follow.
  void kill();

  // Each connection has an id of the test's choosing.
  bool connect(int id);
  // Holds 127.0.0.1:port with a bound socket until close(id).
  bool bind(int id, int port);
  // sentAt, when given, receives the client's QueryPerformanceCounter reading
  // taken just before the bytes went to its socket.
  bool send(int id, const std::string &bytes, long long *sentAt = nullptr);
  Read read(int id, int max, int timeoutMs);
  void close(int id);
  void abort(int id);

  // Connects until the server accepts (it may still be starting or waiting to
  // bind) and reads its greeting; false at the deadline.
  bool connectAndReadGreeting(int id, std::string &greeting, int timeoutMs);

 private:
  std::string call(const std::string &command, int timeoutMs);

  HANDLE process_ = nullptr;
  HANDLE toClient_ = nullptr;
  HANDLE fromClient_ = nullptr;
  std::string pending_;
};
