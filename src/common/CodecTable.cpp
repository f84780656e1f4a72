/*
 * Turns a 64-bit integer into prefixed hexadecimal text.
 */
#include "common/CodecTable.h"

#include <cstdio>

std::string dollarHex64(int64_t nValue) {
  // The longest result takes 18 bytes, terminator included.
  char buf[24];
  std::snprintf(buf, sizeof buf, "$%llX",
                static_cast<unsigned long long>(static_cast<uint64_t>(nValue)));
  return buf;
}
