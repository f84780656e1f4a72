// System facts for the trace-log header and the diagnostic file.
#include "Sys.h"
#include "SysParse.h"

#include <pwd.h>
#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A "Key:   123 kB" line of /proc/meminfo, in bytes; 0 when absent.
uint64_t memInfoBytes(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) != 0) continue;
    return std::strtoull(line.c_str() + key.size() + 1, nullptr, 10) * 1024;
  }
  return 0;
}

}  // namespace

std::string sysTrimBlanks(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::string sysCpuInfoField(const std::string& cpuinfo, const std::string& key) {
  std::istringstream in(cpuinfo);
  std::string line;
  while (std::getline(in, line)) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    if (sysTrimBlanks(line.substr(0, colon)) == key) return sysTrimBlanks(line.substr(colon + 1));
  }
  return "";
}

std::string sysOsReleasePrettyName(const std::string& osRelease) {
  std::istringstream in(osRelease);
  std::string line;
  while (std::getline(in, line)) {
    line = sysTrimBlanks(line);
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string v = line.substr(12);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    return v;
  }
  return "";
}

void sysParseKernelRelease(const std::string& release, int& major, int& minor, int& build) {
  int parts[3] = {0, 0, 0};
  size_t pos = 0;
  for (int i = 0; i < 3 && pos < release.size(); ++i) {
    size_t end = pos;
    long v = 0;
    while (end < release.size() && release[end] >= '0' && release[end] <= '9' && v < INT_MAX / 10)
      v = v * 10 + (release[end++] - '0');
    if (end == pos) break;
    parts[i] = static_cast<int>(v);
    if (end >= release.size() || release[end] != '.') break;
    pos = end + 1;
  }
  major = parts[0];
  minor = parts[1];
  build = parts[2];
}

std::string sysComputerName() {
  char buf[HOST_NAME_MAX + 1] = {};
  if (gethostname(buf, sizeof buf - 1) != 0) return "";
  return buf;
}

std::string sysUserName() {
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
  for (const char* v : {"USER", "LOGNAME"})
    if (const char* s = std::getenv(v); s && *s) return s;
  return "";
}

std::string sysCpuVendor() { return sysCpuInfoField(readText("/proc/cpuinfo"), "vendor_id"); }

std::string sysCpuBrand() { return sysCpuInfoField(readText("/proc/cpuinfo"), "model name"); }

uint64_t sysAffinityMask() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  uint64_t mask = 0;
  for (int i = 0; i < 64; ++i)
    if (CPU_ISSET(i, &set)) mask |= uint64_t(1) << i;
  return mask;
}

tySysMemory sysMemoryStatus() {
  std::string text = readText("/proc/meminfo");
  tySysMemory m{memInfoBytes(text, "MemTotal"), memInfoBytes(text, "MemAvailable"), 0};
  if (m.availPhys == 0) m.availPhys = memInfoBytes(text, "MemFree");
  if (m.totalPhys > 0 && m.availPhys <= m.totalPhys)
    m.loadPercent = static_cast<int>((m.totalPhys - m.availPhys) * 100 / m.totalPhys);
  return m;
}

tySysOSVersion sysOSVersion() {
  tySysOSVersion v{0, 0, 0, ""};
  utsname u{};
  if (uname(&u) == 0) sysParseKernelRelease(u.release, v.major, v.minor, v.build);
  v.name = sysOsReleasePrettyName(readText("/etc/os-release"));
  if (v.name.empty()) v.name = sysOsReleasePrettyName(readText("/usr/lib/os-release"));
  if (v.name.empty()) v.name = "Linux";
  return v;
}
