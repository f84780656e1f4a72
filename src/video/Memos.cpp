// Memos on output screens: a memo sub-cue's rich text shown full-size on a
// screen's video window, its font sizes scaled from the width it was
// designed at to the screen's size.
#include <charconv>
#include <cmath>
#include <string>

#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiRichEdit.h"
#include "ui/PreWindows.h"
#include "video/Memos.h"
#include "video/VideoPlay.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

namespace {
bool outputScreen(int t) { return t >= 2 && t <= JIX_LAST_VIDPIC_TARGET; }
int memoGadget(int t) {
  const size_t i = static_cast<size_t>(t - 2);
  const int g = i < aVideo.size() ? aVideo[i].rtfMemoGadget : 0;
  return g > 0 && guiIsGadget(g) ? g : 0;
}

// The height a memo was designed at, from its width and aspect ratio.
int designHeight(int dw, int nAspect) {
  switch (nAspect) {
    case 2: return dw * 3 / 4;
    case 3: return dw * 100 / 185;
    case 4: return dw * 100 / 235;
    default: return dw * 9 / 16;
  }
}
}  // namespace

std::string resizeMemoFonts(int pSubPtr, int nDispWidth, int nDispHeight) {
  if (pSubPtr < 1 || pSubPtr > gnLastSub) return "";
  const tySub& s = aSub[pSubPtr];
  const std::string& rtf = s.sMemoRTFText;
  if (!s.bMemoResizeFont || s.nMemoDesignWidth <= 0) return rtf;
  const int dw = s.nMemoDesignWidth, dh = designHeight(dw, s.nMemoAspectRatio);
  if (dh <= 0) return rtf;
  const double fScale = std::min(static_cast<double>(nDispWidth) / dw, static_cast<double>(nDispHeight) / dh);
  std::string out;
  size_t p = 0;
  while (p < rtf.size()) {
    const size_t f = rtf.find("\\fs", p);
    if (f == std::string::npos) break;
    out.append(rtf, p, f + 3 - p);
    // A backslash the memo's text holds is written doubled: "\\fs" there
    // is text, not a size.
    size_t nSlashes = 0;
    while (nSlashes < f && rtf[f - 1 - nSlashes] == '\\') nSlashes++;
    if (nSlashes % 2 == 1) {
      p = f + 3;
      continue;
    }
    size_t e = f + 3;
    while (e < rtf.size() && rtf[e] != ' ' && rtf[e] != '\\') e++;
    const std::string sWord = rtf.substr(f + 3, e - f - 3);
    long nSize = 0;
    // A size too long for any number (a damaged file) is not one: kept as written.
    const bool bNumber = !sWord.empty() && sWord.find_first_not_of("0123456789") == std::string::npos &&
                         std::from_chars(sWord.data(), sWord.data() + sWord.size(), nSize).ec == std::errc{};
    if (bNumber) {
      // Sizes are in half-points; an even number of them, taken down.
      const long n = std::lround(static_cast<double>(nSize) * fScale);
      out += std::to_string(n & ~1L);
    } else {
      out += sWord;
    }
    p = e;
  }
  if (p < rtf.size()) out.append(rtf, p, std::string::npos);
  return out;
}

namespace {
void drawMemoOn(int pSubPtr, int t) {
  const int g = memoGadget(t);
  if (!g) return;
  const tySub& s = aSub[pSubPtr];
  guiRichSetBackColor(g, s.nMemoPageColor);
  std::string sError;
  const std::string sRtf = resizeMemoFonts(pSubPtr, guiGadgetWidth(g), guiGadgetHeight(g));
  guiRichSetRtf(g, sRtf, false, &sError);
  // The memo's colours go on the text that has none of its own, as the
  // screen's window takes no input and would show such text in the
  // window's colour; colours written in the memo itself, also on some
  // words only, are kept.
  guiRichSetUnsetColors(g, s.nMemoTextColor, s.nMemoTextBackColor);
  setVisible(g, 1);
}

bool isMemo(int pSubPtr) { return pSubPtr >= 1 && pSubPtr <= gnLastSub && aSub[pSubPtr].bSubTypeE; }

// A memo the show has started and not yet ended.
bool showPlaysMemo(int pSubPtr) {
  return isMemo(pSubPtr) && !aSub[pSubPtr].bStartedInEditor && isActiveState(aSub[pSubPtr].nSubState);
}

// A video or picture item the show has started and not yet ended.
bool showPlaysItem(int pAudPtr) {
  if (!validAud(pAudPtr) || !isActiveState(aAud[pAudPtr].nAudState)) return false;
  const int j = aAud[pAudPtr].nSubIndex;
  return j >= 1 && j <= gnLastSub && !aSub[j].bStartedInEditor;
}
}  // namespace

void displayMemoOnSecondaryScreen(int pSubPtr, int t) {
  if (!outputScreen(t) || pSubPtr < 1 || pSubPtr > gnLastSub) return;
  tyVidPicTarget& rt = grVidPicTarget[static_cast<size_t>(t)];
  const int nPrevAud = rt.nPrimaryAudPtr, nPrevSub = rt.nPrimarySubPtr;
  drawMemoOn(pSubPtr, t);
  rt.nPrimarySubPtr = pSubPtr;
  rt.nPrimaryAudPtr = -1;
  closeWhatWasPlayingOnVidPicTarget(t, nPrevAud, nPrevSub);
  rt.nPrimarySubPtr = pSubPtr;
}

tyUnderMemoPreview previewMemoOnSecondaryScreen(int pSubPtr, int t) {
  if (!outputScreen(t) || pSubPtr < 1 || pSubPtr > gnLastSub) return {};
  tyVidPicTarget& rt = grVidPicTarget[static_cast<size_t>(t)];
  const tyUnderMemoPreview under{rt.nPrimarySubPtr, rt.nPrimaryAudPtr};
  // A preview over a memo, video or picture the show plays ends nothing:
  // that plays on under it, and is shown again when the preview goes.
  if (!showPlaysMemo(under.nSubPtr) && !showPlaysItem(under.nAudPtr)) {
    displayMemoOnSecondaryScreen(pSubPtr, t);
    return {};
  }
  drawMemoOn(pSubPtr, t);
  rt.nPrimarySubPtr = pSubPtr;
  return under;
}

void endMemoPreviewOnSecondaryScreen(int pSubPtr, int t, const tyUnderMemoPreview& under) {
  if (!outputScreen(t)) return;
  tyVidPicTarget& rt = grVidPicTarget[static_cast<size_t>(t)];
  // Another memo took the screen since: that stays. A video or picture
  // that took it, or the end of the one the preview covered, leaves the
  // preview's text to be taken away.
  if (rt.nPrimarySubPtr != pSubPtr && isMemo(rt.nPrimarySubPtr)) return;
  if (showPlaysMemo(under.nSubPtr)) {
    rt.nPrimarySubPtr = under.nSubPtr;
    drawMemoOn(under.nSubPtr, t);
    return;
  }
  if (!showPlaysMemo(pSubPtr)) hideMemoOnSecondaryScreen(t);
  if (showPlaysItem(under.nAudPtr) && rt.nPrimaryAudPtr == under.nAudPtr) rt.nPrimarySubPtr = under.nSubPtr;
}

void hideMemoOnSecondaryScreen(int t) {
  if (!outputScreen(t)) return;
  if (const int g = memoGadget(t)) setVisible(g, 0);
}

bool memoScreenShowsSub(int t, int pSubPtr) {
  return outputScreen(t) && pSubPtr >= 0 && grVidPicTarget[static_cast<size_t>(t)].nPrimarySubPtr == pSubPtr;
}
