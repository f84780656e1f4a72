#pragma once
// Small text and number helpers shared by the conversions of this folder.
#include <string>

#include "common/StringUtils.h"

// The decimal number at the start of the text (leading blanks skipped, an
// optional sign, digits, "." as the decimal point); 0 when there is none.
double valText(const std::string& s);

// The value printed with a fixed count of decimals, "." as the decimal point;
// a value that prints as minus zero prints without its sign.
std::string fixedText(double v, int nDecimals);

// Every occurrence of sFind removed, letters compared without regard to case.
std::string removeNoCase(const std::string& s, const std::string& sFind);
