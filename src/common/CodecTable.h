#pragma once
// The small table machinery every setting codec shares: a value and its stored
// keyword, searched one row at a time. Encoders match the whole text exactly
// (case-sensitively) unless a codec says otherwise; the first match wins.
#include <cstdint>
#include <string>

#include "common/StringUtils.h"

struct tyCodecEntry {
  int nValue;
  const char* sKeyword;
};

template <std::size_t N>
std::string codecDecode(const tyCodecEntry (&table)[N], int nValue,
                        const std::string& sFallback = "") {
  for (const auto& e : table)
    if (e.nValue == nValue) return e.sKeyword;
  return sFallback;
}

template <std::size_t N>
int codecEncode(const tyCodecEntry (&table)[N], const std::string& sKeyword,
                int nFallback = 0) {
  for (const auto& e : table)
    if (sKeyword == e.sKeyword) return e.nValue;
  return nFallback;
}

// As codecEncode, but both sides are upper-cased before the comparison.
template <std::size_t N>
int codecEncodeNoCase(const tyCodecEntry (&table)[N], const std::string& sKeyword,
                      int nFallback = 0) {
  const std::string u = upperCaseText(sKeyword);
  for (const auto& e : table)
    if (u == upperCaseText(e.sKeyword)) return e.nValue;
  return nFallback;
}

// "$" and the value in upper-case hexadecimal without leading zeros, a negative
// value taken as its 64-bit two's complement (16 digits).
std::string dollarHex64(int64_t nValue);
