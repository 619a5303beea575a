// fake_browser_fetch <window> <message> <tag> <address>: one HTTP GET of
// exactly the given address, single-threaded, then PostMessage(window,
// message, tag, status), where status is the answer's status code or an
// INET_E_ value when there is none (also the exit code). Only loopback hosts
// are ever contacted.
#include <winsock2.h>
#include <windows.h>

#include <string>

#include "Fetch.h"

using namespace fake_browser;

namespace {

// Limits in milliseconds: the first for the connection, the second for sending the request and
// receiving the status line.
constexpr ULONGLONG kConnectMs = 5000;
constexpr ULONGLONG kAnswerMs = 10000;

// Characters below 0x100 become single bytes, so the server sees what was
// asked for; anything above goes as UTF-8.
std::string Bytes(const std::wstring &text) {
  std::string out;
  for (wchar_t c : text) {
    // For example, L'é' (0xE9) becomes the single byte 0xE9, while U+20AC becomes its three UTF-8
    // bytes.
    if (c < 0x100) {
      out += static_cast<char>(c);
    } else {
      char utf8[4];
      int n = WideCharToMultiByte(CP_UTF8, 0, &c, 1, utf8, sizeof utf8, nullptr, nullptr);
      out.append(utf8, n > 0 ? n : 0);
    }
  }
  return out;
}

bool LoopbackAddress(const std::string &host, in_addr *address) {
  if (_stricmp(host.c_str(), "localhost") == 0) {
    address->s_addr = htonl(INADDR_LOOPBACK);
    return true;
  }
  unsigned long a = inet_addr(host.c_str());
  if (a == INADDR_NONE) return false;
  address->s_addr = a;
  return (ntohl(a) >> 24) == 127;
}

DWORD Fetch(const std::string &url) {
  if (_strnicmp(url.c_str(), "http://", 7) != 0) return kUnknownProtocol;
  std::string rest = url.substr(7);
  size_t hostEnd = rest.find_first_of("/?#");
  std::string hostPort = rest.substr(0, hostEnd);
  std::string path = hostEnd == std::string::npos ? std::string() : rest.substr(hostEnd);
  path = path.substr(0, path.find('#'));
  if (path.empty() || path[0] != '/') path = "/" + path;

  std::string host = hostPort;
  int port = 80;
  size_t colon = hostPort.rfind(':');
  if (colon != std::string::npos) {
    host = hostPort.substr(0, colon);
    port = atoi(hostPort.c_str() + colon + 1);
  }
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<u_short>(port));
  if (!LoopbackAddress(host, &addr.sin_addr)) return kNameNotResolved;

  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return kConnectionFailed;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return kConnectionFailed;
  // The socket is non-blocking, so connect returns at once, and the select loop below bounds the
  // wait by kConnectMs in 20 ms slices.
  u_long nonBlocking = 1;
  ioctlsocket(s, FIONBIO, &nonBlocking);
  bool connected = connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
  ULONGLONG deadline = GetTickCount64() + kConnectMs;
  while (!connected) {
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    timeval slice = {0, 20 * 1000};
    int ready = select(0, nullptr, &writable, &failed, &slice);
    if (ready < 0 || FD_ISSET(s, &failed)) return kConnectionFailed;
    if (FD_ISSET(s, &writable)) connected = true;
    if (!connected && GetTickCount64() >= deadline) return kTimedOut;
  }

  std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + hostPort +
                        "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
  size_t sent = 0;
  deadline = GetTickCount64() + kAnswerMs;
  std::string answer;
  char chunk[4096];
  // Runs until the status line is complete; the whole request is sent before any receive, and
  // kAnswerMs covers both.
  while (answer.find("\r\n") == std::string::npos) {
    if (GetTickCount64() >= deadline) return kTimedOut;
    if (sent < request.size()) {
      int n = send(s, request.data() + sent, static_cast<int>(request.size() - sent), 0);
      if (n > 0) sent += n;
      else if (WSAGetLastError() != WSAEWOULDBLOCK) return kConnectionFailed;
      continue;
    }
    int n = recv(s, chunk, sizeof chunk, 0);
    if (n > 0) {
      answer.append(chunk, n);
    } else if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK) {
      break;
    } else {
      Sleep(2);
    }
  }
  closesocket(s);
  WSACleanup();
  // "HTTP/1.1 404 Not Found"
  size_t space = answer.find(' ');
  // For "HTTP/1.1 404 Not Found" the first space is at 8, and atoi of "404 Not Found" gives 404;
  // text not starting with HTTP/, or without a positive code, gives kConnectionFailed.
  if (answer.compare(0, 5, "HTTP/") != 0 || space == std::string::npos) return kConnectionFailed;
  int status = atoi(answer.c_str() + space + 1);
  return status > 0 ? static_cast<DWORD>(status) : kConnectionFailed;
}

// Reads decimal digits and moves p past them and one following space, so "123 456" gives 123 and
// leaves p at "456".
unsigned long long Number(const wchar_t *&p) {
  unsigned long long n = 0;
  while (*p >= L'0' && *p <= L'9') n = n * 10 + (*p++ - L'0');
  if (*p == L' ') ++p;
  return n;
}

}  // namespace

int main() {
  const wchar_t *line = GetCommandLineW();
  // Skip the program's (quoted) name and the one space after it.
  if (*line == L'"') {
    ++line;
    while (*line && *line != L'"') ++line;
    if (*line) ++line;
  } else {
    while (*line && *line != L' ') ++line;
  }
  if (*line == L' ') ++line;
  // The window handle, message and tag come as decimal numbers; everything after the third number,
  // spaces included, is the address.
  HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(Number(line)));
  UINT message = static_cast<UINT>(Number(line));
  WPARAM tag = static_cast<WPARAM>(Number(line));
  DWORD status = Fetch(Bytes(line));
  // A window of 0 posts nothing, and the status is still the exit code.
  if (window) PostMessageW(window, message, tag, static_cast<LPARAM>(status));
  return static_cast<int>(status);
}
