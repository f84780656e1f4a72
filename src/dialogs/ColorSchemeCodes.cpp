// The stored codes of colour items and next-cue settings, and their texts.
#include "dialogs/ColorHandler.h"

#include "startup/Lang.h"

namespace {

// Translates item indexes and next-cue settings to stored text and back by position in two tables,
// whose order must therefore match the JIX_COL_ and JIX_COLNX_ values. Decoding is an array read,
// encoding a case-sensitive search.
constexpr const char* kItemCode[JIX_LAST_COLOR_ITEM + 1] = {
    "DF", "QF", "QP", "QA", "QI", "QK", "QS", "QL", "QM", "QG", "QT", "QU", "QR", "QQ", "QJ",
    "QE", "QN", "EN", "DP", "DA", "HK", "CQ", "RU", "CT", "CM", "NX", "PR", "CP", "MW"};

constexpr const char* kColNXKeyword[] = {"UseNXColors", "UseCueColors", "SwapCueColors", "LightenOthers",
                                         "DarkenOthers"};
constexpr int kLastColNXAction = JIX_COLNX_DARKEN_OTHERS;

}  // namespace

int encodeColorItem(const std::string& sCode) {
  for (int n = 0; n <= JIX_LAST_COLOR_ITEM; n++)
    if (sCode == kItemCode[n]) return n;
  // An unknown code such as "qf" gives 0, just as "DF" does, so the result does not tell them
  // apart.
  return JIX_COL_DF;
}

std::string decodeColorItem(int nItemIndex) {
  if (nItemIndex < 0 || nItemIndex > JIX_LAST_COLOR_ITEM) return "";
  return kItemCode[nItemIndex];
}

std::string decodeColNXAction(int nColNXAction) {
  if (nColNXAction < 1 || nColNXAction > kLastColNXAction) return kColNXKeyword[0];
  return kColNXKeyword[nColNXAction];
}

int encodeColNXAction(const std::string& sKeyword) {
  // Entry 0 is skipped because its value is also the fallback.
  for (int n = 1; n <= kLastColNXAction; n++)
    if (sKeyword == kColNXKeyword[n]) return n;
  return JIX_COLNX_USE_NX_COLORS;
}

// Setting 3 looks up the key "ColNXLightenOthers".
std::string decodeColNXActionL(int nColNXAction) { return Lang("WCS", "ColNX" + decodeColNXAction(nColNXAction)); }
