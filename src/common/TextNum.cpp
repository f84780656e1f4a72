/*
 * Stateless conversions between numbers and text, and a case-blind removal; each builds a new
 * result and leaves its input unchanged.
 */
#include "common/TextNum.h"

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <strings.h>

double valText(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  // Only a sign, digits and one point reach strtod, so exponents and hex are not read: "1e5" gives
  // 1.
  std::string num;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) num += s[i++];
  bool bDigits = false, bPoint = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      num += c;
      bDigits = true;
    } else if (c == '.' && !bPoint) {
      num += c;
      bPoint = true;
    } else {
      break;
    }
  }
  if (!bDigits) return 0.0;
  return std::strtod(num.c_str(), nullptr);
}

std::string fixedText(double v, int nDecimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", nDecimals, v);
  std::string s = buf;
  // With two decimals, -0.004 prints as "-0.00" and becomes "0.00".
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string removeNoCase(const std::string& s, const std::string& sFind) {
  // An empty match would never advance i, and the loop would not end.
  if (sFind.empty()) return s;
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (i + sFind.size() <= s.size() &&
        strncasecmp(s.c_str() + i, sFind.c_str(), sFind.size()) == 0) {
      // Text joined by a removal is not searched again: "ab" taken from "aabb" leaves "ab".
      i += sFind.size();
    } else {
      out += s[i++];
    }
  }
  return out;
}
