// fake_browser_fetch <window> <message> <tag> <address>: one HTTP GET of
// exactly the given address, single-threaded, then PostMessage(window,
// message, tag, status), where status is the answer's status code or an
// INET_E_ value when there is none (also the exit code). Only loopback hosts
// are ever contacted: a named host is reached only through the prefix's
// proxy, which the test bed points at loopback.
#include <winsock2.h>
#include <windows.h>

#include <string>

#include "Fetch.h"
#include "LoopbackClient.h"

using namespace fake_browser;

namespace {

constexpr DWORD kConnectMs = 5000;
constexpr DWORD kAnswerMs = 10000;

// Characters below 0x100 become single bytes, so the server sees what was
// asked for; anything above goes as UTF-8.
std::string Bytes(const std::wstring &text) {
  std::string out;
  for (wchar_t c : text) {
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

std::string SettingText(HKEY key, const char *name) {
  char value[512];
  DWORD size = sizeof value - 1, type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(value), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return std::string();
  value[size] = 0;
  return value;
}

// The proxy the real control would use for this host, as the prefix's
// Internet settings give it ("127.0.0.1:port"), or "" to go direct. Only the
// forms the test bed writes are understood: one server for every scheme, and
// a list of hosts that bypass it.
std::string ProxyFor(const std::string &host) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                    KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return std::string();
  DWORD enabled = 0, size = sizeof enabled;
  RegQueryValueExA(key, "ProxyEnable", nullptr, nullptr, reinterpret_cast<BYTE *>(&enabled), &size);
  std::string server = enabled ? SettingText(key, "ProxyServer") : std::string();
  std::string bypass = ";" + SettingText(key, "ProxyOverride") + ";";
  RegCloseKey(key);
  if (server.empty()) return server;
  if (host.find('.') == std::string::npos && bypass.find(";<local>;") != std::string::npos) return std::string();
  std::string lowered = host;
  for (auto &c : lowered) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  if (bypass.find(";" + lowered + ";") != std::string::npos) return std::string();
  return server;
}

// "host[:port]" to a loopback socket address; false for any other host.
bool LoopbackEndpoint(const std::string &hostPort, std::string *host, int *port, sockaddr_in *address) {
  *host = hostPort;
  *port = 80;
  size_t colon = hostPort.rfind(':');
  if (colon != std::string::npos) {
    *host = hostPort.substr(0, colon);
    *port = atoi(hostPort.c_str() + colon + 1);
  }
  *address = {};
  address->sin_family = AF_INET;
  address->sin_port = htons(static_cast<u_short>(*port));
  return LoopbackAddress(*host, &address->sin_addr);
}

DWORD Fetch(const std::string &url) {
  if (_strnicmp(url.c_str(), "http://", 7) != 0) return kUnknownProtocol;
  std::string rest = url.substr(7);
  size_t hostEnd = rest.find_first_of("/?#");
  std::string hostPort = rest.substr(0, hostEnd);
  std::string path = hostEnd == std::string::npos ? std::string() : rest.substr(hostEnd);
  path = path.substr(0, path.find('#'));
  if (path.empty() || path[0] != '/') path = "/" + path;

  std::string host;
  int port;
  sockaddr_in target;
  bool loopback = LoopbackEndpoint(hostPort, &host, &port, &target);
  std::string proxy = ProxyFor(host);
  std::string requestTarget = path;
  if (!proxy.empty()) {
    // As the real control asks a proxy: the absolute address, port included.
    requestTarget = "http://" + host + ":" + std::to_string(port) + path;
    std::string proxyHost;
    int proxyPort;
    if (!LoopbackEndpoint(proxy, &proxyHost, &proxyPort, &target)) return kNameNotResolved;
  } else if (!loopback) {
    return kNameNotResolved;
  }

  testing_support::Winsock winsock;
  SOCKET s = testing_support::ConnectWithin(target, kConnectMs);
  if (s == INVALID_SOCKET) return kConnectionFailed;
  std::string request = "GET " + requestTarget + " HTTP/1.1\r\nHost: " + hostPort +
                        "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
  std::string answer;
  const ULONGLONG deadline = GetTickCount64() + kAnswerMs;
  bool sent = testing_support::SendAll(s, request, kAnswerMs);
  bool statusLine = sent && testing_support::ReceiveUntil(
                                s, answer, [](const std::string &a) { return a.find("\r\n") != std::string::npos; },
                                kAnswerMs);
  closesocket(s);
  if (!sent) return kConnectionFailed;
  if (!statusLine && GetTickCount64() >= deadline) return kTimedOut;
  // "HTTP/1.1 404 Not Found"
  size_t space = answer.find(' ');
  if (answer.compare(0, 5, "HTTP/") != 0 || space == std::string::npos) return kConnectionFailed;
  int status = atoi(answer.c_str() + space + 1);
  return status > 0 ? static_cast<DWORD>(status) : kConnectionFailed;
}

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
  HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(Number(line)));
  UINT message = static_cast<UINT>(Number(line));
  WPARAM tag = static_cast<WPARAM>(Number(line));
  DWORD status = Fetch(Bytes(line));
  if (window) PostMessageW(window, message, tag, static_cast<LPARAM>(status));
  return static_cast<int>(status);
}
