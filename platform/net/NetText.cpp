// The Windows-1252 text form of sends, and this computer's IPv4 addresses
// and IP configuration report from the interface list.
#include "Net.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A code up to 255 is its own byte. Those from 0x80 to 0x9F are control
// characters that nobody types: they are how a message typed in
// hexadecimal holds the bytes 80 to 9F, which go out as typed.
char toAnsiByte(char32_t c) {
  if (c <= 0xFF) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

// One code point from UTF-8 at s[i], moving i past it; an ill-formed
// sequence gives one U+FFFD per byte.
char32_t nextCodePoint(const std::string& s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int more = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
  if (more < 0 || b >= 0xF5) return 0xFFFD;
  char32_t c = b & (0x3F >> more);
  size_t start = i;
  for (int k = 0; k < more; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      i = start;
      return 0xFFFD;
    }
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

std::string dotted(const sockaddr* a) {
  char text[INET6_ADDRSTRLEN] = {};
  if (a->sa_family == AF_INET)
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
  else if (a->sa_family == AF_INET6)
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text, sizeof text);
  return text;
}

}  // namespace

std::string netToAnsi(const std::string& utf8Text) {
  std::string out;
  out.reserve(utf8Text.size());
  size_t i = 0;
  while (i < utf8Text.size()) out.push_back(toAnsiByte(nextCodePoint(utf8Text, i)));
  return out;
}

std::vector<std::string> netLocalIPv4Addresses() {
  std::vector<std::string> out;
  if (!netAvailable()) return out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP)) continue;
    std::string ip = dotted(a->ifa_addr);
    if (ip != "127.0.0.1") out.push_back(ip);
  }
  ::freeifaddrs(list);
  return out;
}

std::string netIPConfigReport() {
  if (!netAvailable()) return "";
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return "";
  // Adapters in the order the system lists them, each with its lines.
  std::vector<std::pair<std::string, std::string>> adapters;
  auto linesOf = [&](const char* name) -> std::string& {
    for (auto& [n, lines] : adapters)
      if (n == name) return lines;
    adapters.emplace_back(name, "");
    return adapters.back().second;
  };
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    std::string& lines = linesOf(a->ifa_name);
    if (!a->ifa_addr) continue;
    if (a->ifa_addr->sa_family == AF_INET) {
      lines += "   IPv4 Address. . . . . . . . . . . : " + dotted(a->ifa_addr) + "\n";
      if (a->ifa_netmask) lines += "   Subnet Mask . . . . . . . . . . . : " + dotted(a->ifa_netmask) + "\n";
    } else if (a->ifa_addr->sa_family == AF_INET6) {
      lines += "   IPv6 Address. . . . . . . . . . . : " + dotted(a->ifa_addr) + "\n";
    }
  }
  ::freeifaddrs(list);
  std::string report;
  for (auto& [name, lines] : adapters) {
    report += "Ethernet adapter " + name + ":\n";
    report += lines.empty() ? "   Media State . . . . . . . . . . . : Media disconnected\n" : lines;
  }
  return report;
}
