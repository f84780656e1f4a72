#include "common/CodecTable.h"

#include <cstdio>

std::string codecUpper(const std::string& s) {
  std::string u = s;
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

std::string dollarHex64(int64_t nValue) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "$%llX",
                static_cast<unsigned long long>(static_cast<uint64_t>(nValue)));
  return buf;
}
