// The colour getters: read on every grid row refresh and panel redraw, so each
// is a few comparisons and reads of the copied current scheme.
#include "dialogs/ColorHandler.h"

#include "common/ErrorRecord.h"
#include "editor/EditorShared.h"
#include "model/CueCommon.h"
#include "playback/GoControl.h"
#include "ui/InterfaceUtils.h"

namespace {

// Turns an item, a sub-cue or a cue into an item index and reads that item's colours from
// grColorScheme. For the cue list, getCurrColorsForCue gives a cue's colours by state, and the
// next-cue functions adapt a pair of colours to the scheme's setting. The designer's sample
// function follows grWorkScheme instead, so that it shows the scheme being edited.
constexpr float kLightenFactor = 0.7f;
constexpr float kDarkenFactor = -0.2f;

// Item of a sub-cue type letter, as encodeColorItem("Q" + letter) gives it,
// without building the code.
int colorItemForSubType(const std::string& sSubType) {
  // An empty or longer type gives DF, as does a letter not listed. The numbers below repeat
  // JIX_COL_QF to JIX_COL_QN and must change with them.
  if (sSubType.size() != 1) return JIX_COL_DF;
  switch (sSubType[0]) {
    case 'F': return 1;
    case 'P': return 2;
    case 'A': return 3;
    case 'I': return 4;
    case 'K': return 5;
    case 'S': return 6;
    case 'L': return 7;
    case 'M': return 8;
    case 'G': return 9;
    case 'T': return 10;
    case 'U': return 11;
    case 'R': return 12;
    case 'Q': return 13;
    case 'J': return 14;
    case 'E': return 15;
    case 'N': return 16;
    default: return JIX_COL_DF;
  }
}

const tyColorItem& currentItem(int nItemIndex, const char* sProcName) {
  checkSubscript(nItemIndex, JIX_LAST_COLOR_ITEM, "aColorItem", sProcName);
  const tyColorItem& c = grColorScheme.aColorItem[nItemIndex];
  // Resolves use-default at the moment of reading, so the result is right even if DF changed and
  // was not applied to the item.
  return c.bUseDflt ? grColorScheme.aColorItem[JIX_COL_DF] : c;
}

// The order sets the priority: a sub-cue that is both hotkey and callable takes HK, and the type
// letter counts when no flag is set. The index must not be negative.
int subColorItem(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  if (s.bHotkey || s.bExtAct) return JIX_COL_HK;
  if (s.bCallable) return JIX_COL_CQ;
  return colorItemForSubType(s.sSubType);
}

// The text colour is chosen against the new background, not derived from the cue's own text
// colour, which may no longer be readable on it.
void lightenOrDarken(float fFactor, int nBackColor, int& nNewBackColor, int& nNewTextColor) {
  nNewBackColor = lightenOrDarkenColor(nBackColor, fFactor);
  nNewTextColor = getContrastingTextColor(nNewBackColor);
}

// The first-choice item of a cue, or -1 with its own (or the error) colours.
int cueBaseItem(const tyCue& c, int& nBackColor, int& nTextColor) {
  // Tested before the flags, so a hotkey cue in error gets the error colours, not HK. A result of
  // -1 means both colours are already written; with an item index they are left for the caller to
  // fill.
  if (c.nCueState == JIX_CUE_STATE_ERROR) {
    nBackColor = 0x0000FF;  // red
    nTextColor = 0xFFFFFF;
    return -1;
  }
  if (c.bHotkey || c.bExtAct) return JIX_COL_HK;
  if (c.bCallable) return JIX_COL_CQ;
  nBackColor = c.nBackColor;
  nTextColor = c.nTextColor;
  return -1;
}

// The state's item for a cue away from the cue-list position, or -1.
int cueStateItem(const tyCue& c) {
  const int n = c.nCueState;
  // Completed hotkey, externally activated and callable cues keep their HK or CQ colours.
  if (n == JIX_CUE_STATE_COMPLETED && !c.bHotkey && !c.bExtAct && !c.bCallable) return JIX_COL_CM;
  // This test and the next rely on the numeric order of the cue states; hibernating lies inside
  // this range without counting as playing.
  if (n >= JIX_CUE_STATE_FADING_IN && n <= JIX_CUE_STATE_FADING_OUT && n != JIX_CUE_STATE_HIBERNATING)
    return JIX_COL_RU;
  if (n >= JIX_CUE_STATE_COUNTDOWN_TO_START && n <= JIX_CUE_STATE_AUD_COUNTDOWN_TO_START) return JIX_COL_CT;
  return -1;
}

}  // namespace

int getBackColorFromColorScheme(int nItemIndex) {
  if (nItemIndex < 0) return 0;
  return currentItem(nItemIndex, "getBackColorFromColorScheme").nBackColor;
}

int getTextColorFromColorScheme(int nItemIndex) {
  if (nItemIndex < 0) return 0;
  return currentItem(nItemIndex, "getTextColorFromColorScheme").nTextColor;
}

int getSubBackColor(int pSubPtr) {
  // Has to precede the negative test, which would otherwise answer 0 for -5.
  if (pSubPtr == -5) pSubPtr = nEditSubPtr;
  if (pSubPtr < 0) return 0;
  // The flag is not tested here: the colours are right because applyUseDfltColors has copied DF's
  // into flagged items.
  return grColorScheme.aColorItem[subColorItem(pSubPtr)].nBackColor;
}

int getSubTextColor(int pSubPtr) {
  if (pSubPtr == -5) pSubPtr = nEditSubPtr;
  if (pSubPtr < 0) return 0;
  return grColorScheme.aColorItem[subColorItem(pSubPtr)].nTextColor;
}

void getCurrColorsForCue(int pCuePtr, int& nBackColor, int& nTextColor) {
  int nItem = -1;
  // The end row lies one past the last cue, so it is settled before aCue is read.
  if (pCuePtr == gnLastCue + 1) {
    nItem = JIX_COL_EN;
  } else {
    const tyCue& c = aCue[pCuePtr];
    nItem = cueBaseItem(c, nBackColor, nTextColor);
    if (pCuePtr != gnHighlightedCue) {
      const int nStateItem = cueStateItem(c);
      // The state outranks the base item: a playing hotkey cue shows RU, not HK, unless it is the
      // highlighted one.
      if (nStateItem >= 0) nItem = nStateItem;
    }
  }
  if (nItem < 0) return;
  nBackColor = grColorScheme.aColorItem[nItem].nBackColor;
  nTextColor = grColorScheme.aColorItem[nItem].nTextColor;
}

void setColorsForNextManualCue(int nBackColor, int nTextColor, int& nNewBackColor, int& nNewTextColor) {
  switch (grColorScheme.nColNXAction) {
    case JIX_COLNX_USE_NX_COLORS:
      nNewBackColor = grColorScheme.aColorItem[JIX_COL_NX].nBackColor;
      nNewTextColor = grColorScheme.aColorItem[JIX_COL_NX].nTextColor;
      break;
    case JIX_COLNX_SWAP_CUE_COLORS:
      nNewBackColor = nTextColor;
      nNewTextColor = nBackColor;
      break;
    // Also covers lighten and darken, where the next cue stands out because setColorsForOtherCues
    // changes the rest.
    default:
      nNewBackColor = nBackColor;
      nNewTextColor = nTextColor;
  }
}

void setColorsForOtherCues(int nBackColor, int nTextColor, int& nNewBackColor, int& nNewTextColor) {
  switch (grColorScheme.nColNXAction) {
    case JIX_COLNX_LIGHTEN_OTHERS: lightenOrDarken(kLightenFactor, nBackColor, nNewBackColor, nNewTextColor); break;
    case JIX_COLNX_DARKEN_OTHERS: lightenOrDarken(kDarkenFactor, nBackColor, nNewBackColor, nNewTextColor); break;
    default:
      nNewBackColor = nBackColor;
      nNewTextColor = nTextColor;
  }
}

void setNXColorsForItemColors(int nItemIndex, int nBackColor, int nTextColor, int& nNewBackColor,
                              int& nNewTextColor) {
  nNewBackColor = nBackColor;
  nNewTextColor = nTextColor;
  // EN, at 17, is the first item past the range and keeps the colours given.
  if (nItemIndex < JIX_COL_DF || nItemIndex > JIX_COL_QN) return;  // only cue-type samples change
  switch (grWorkScheme.nColNXAction) {
    case JIX_COLNX_USE_CUE_COLORS: break;
    case JIX_COLNX_SWAP_CUE_COLORS:
      nNewBackColor = nTextColor;
      nNewTextColor = nBackColor;
      break;
    case JIX_COLNX_LIGHTEN_OTHERS: lightenOrDarken(kLightenFactor, nBackColor, nNewBackColor, nNewTextColor); break;
    case JIX_COLNX_DARKEN_OTHERS: lightenOrDarken(kDarkenFactor, nBackColor, nNewBackColor, nNewTextColor); break;
    default:
      nNewBackColor = grWorkScheme.aColorItem[JIX_COL_NX].nBackColor;
      nNewTextColor = grWorkScheme.aColorItem[JIX_COL_NX].nTextColor;
  }
}

int colorToRGB(int nColor) {
  // Swaps red and blue, leaves green in place and drops the top byte: 0x00FFE4B3 becomes 0xB3E4FF.
  return ((nColor & 0xFF) << 16) | (nColor & 0xFF00) | ((nColor >> 16) & 0xFF);
}
