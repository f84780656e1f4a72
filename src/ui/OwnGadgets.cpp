// Recording setters and the own-drawn check and option boxes.
#include "common/StringUtils.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiCanvasKey.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

int gaOwnBoxImage[5][2] = {};
int gnGrayTextColor = 0x6D6D6D;   // the grey of disabled own-drawn text, fixed: never read from the desktop

namespace {

tyGadgetProps& props(const char* sProcName, int nGadgetNo) {
  return gaGadgetProps[getGadgetPropsIndex(sProcName, nGadgetNo)];
}

// Rounds to the nearest integer, halves to even.
int roundEven(double v) { return (int)std::nearbyint(v); }

// Draws one 13 x 13 box picture.
int drawBoxImage(bool bOption, int nState, bool bDisabled) {
  const int nImageNo = jixCreateImage(13, 13, 32);
  if (!nImageNo || !guiStartDrawingImage(nImageNo)) return nImageNo;
  const int64_t edge = bDisabled ? 0xFFB0B0B0LL : 0xFF707070LL;
  const int64_t face = bDisabled ? 0xFFF0F0F0LL : 0xFFFFFFFFLL;
  const int64_t mark = bDisabled ? 0xFFA0A0A0LL : 0xFF202020LL;
  guiDrawingMode(GUI_DRAW_ALPHABLEND);
  if (bOption) {
    guiEllipse(6, 6, 6, 6, edge);
    guiEllipse(6, 6, 5, 5, face);
    if (nState) guiEllipse(6, 6, 2, 2, mark);
  } else {
    guiBox(0, 0, 13, 13, edge);
    guiBox(1, 1, 11, 11, face);
    if (nState == 1) {
      // A tick of two strokes, two pixels thick.
      for (int d = 0; d < 2; ++d) {
        guiLine(3, 6 + d, 5, 8 + d, mark);
        guiLine(5, 8 + d, 9, 4 + d, mark);
      }
    } else if (nState == -1) {
      guiBox(3, 3, 7, 7, mark);
    }
  }
  guiStopDrawing();
  return nImageNo;
}

// All a box's picture is drawn from, with the key its canvas's picture had
// once drawn: a box asked to draw itself as it stands (an editor sets each
// box of a panel at every cue it shows) keeps the picture it has. The key
// changes with any change of the picture's pixels or size.
struct tyOwnLook {
  int64_t nPictureKey = 0;
  int64_t nFontsSerial = 0;
  int nImage = 0, nBack = 0, nTextColor = 0, nFont = 0;
  double dScaleX = 0, dScaleY = 0;
  std::string sText;
  bool operator==(const tyOwnLook&) const = default;
};
std::unordered_map<int, tyOwnLook> gDrawnOwnLooks;  // by gadget number; the window thread's

tyOwnLook lookOf(const tyGadgetProps& r, bool bOption) {
  int nKind;
  if (bOption) nKind = r.nOwnState != 0 ? JIX_BOX_OPTION_SET : JIX_BOX_OPTION_CLEAR;
  else nKind = r.nOwnState == 1 ? JIX_BOX_CHECK_SET : r.nOwnState == -1 ? JIX_BOX_CHECK_MIXED : JIX_BOX_CHECK_CLEAR;
  tyOwnLook k;
  k.nFontsSerial = guiFontsSerial();
  k.nImage = gaOwnBoxImage[nKind][r.bEnabled ? 0 : 1];
  k.nBack = r.nOwnBackColor >= 0 ? r.nOwnBackColor : 0xF0F0F0;
  const int nFront = r.nOwnFrontColor >= 0 ? r.nOwnFrontColor : 0x000000;
  k.nTextColor = (r.bEnabled || r.bIgnoreDisabledColor) ? nFront : gnGrayTextColor;
  k.nFont = r.nFontNo > 0 && guiIsFont(r.nFontNo) ? r.nFontNo : 0;
  k.dScaleX = _ScaleDPI_X_;
  k.dScaleY = _ScaleDPI_Y_;
  k.sText = r.sOwnText;
  return k;
}

void drawOwn(int nGadgetNo, bool bOption) {
  tyGadgetProps& r = gaGadgetProps[nGadgetNo - 4096];
  makeOwnBoxImages();
  tyOwnLook look = lookOf(r, bOption);
  look.nPictureKey = guiCanvasDrawnKey(nGadgetNo);
  const auto it = gDrawnOwnLooks.find(nGadgetNo);
  if (look.nPictureKey != 0 && it != gDrawnOwnLooks.end() && it->second == look) return;
  if (it != gDrawnOwnLooks.end()) gDrawnOwnLooks.erase(it);
  if (!guiStartDrawingCanvas(nGadgetNo)) return;
  const int nHeight = guiOutputHeight();
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiBox(0, 0, guiOutputWidth(), nHeight, look.nBack);
  const int y = roundEven((nHeight - 13 * _ScaleDPI_Y_ + 0) / 2);
  // The box pictures are made on first use, after the start-up has scaled
  // the built-in pictures: both kinds are drawn at the display's scale here.
  guiDrawImage(look.nImage, 0, y, roundEven(13 * _ScaleDPI_X_), roundEven(13 * _ScaleDPI_Y_));
  if (look.nFont) guiDrawingFont(look.nFont);
  if (!r.sOwnText.empty()) {
    guiDrawingMode(GUI_DRAW_DEFAULT);
    guiDrawText(roundEven(16 * _ScaleDPI_X_), y, r.sOwnText, look.nTextColor, look.nBack);
  }
  r.nOwnReqdWidth = roundEven(16 * _ScaleDPI_X_ + guiTextWidth(r.sOwnText) + 0);
  guiStopDrawing();
  look.nPictureKey = guiCanvasDrawnKey(nGadgetNo);
  gDrawnOwnLooks.emplace(nGadgetNo, std::move(look));
}

}  // namespace

void makeOwnBoxImages() {
  if (gaOwnBoxImage[0][0]) return;
  for (int d = 0; d < 2; ++d) {
    gaOwnBoxImage[JIX_BOX_CHECK_CLEAR][d] = drawBoxImage(false, 0, d);
    gaOwnBoxImage[JIX_BOX_CHECK_SET][d] = drawBoxImage(false, 1, d);
    gaOwnBoxImage[JIX_BOX_CHECK_MIXED][d] = drawBoxImage(false, -1, d);
    gaOwnBoxImage[JIX_BOX_OPTION_CLEAR][d] = drawBoxImage(true, 0, d);
    gaOwnBoxImage[JIX_BOX_OPTION_SET][d] = drawBoxImage(true, 1, d);
  }
}

void drawCheckBoxGadget2(int nGadgetNo) {
  getGadgetPropsIndex("drawCheckBoxGadget2", nGadgetNo);
  drawOwn(nGadgetNo, false);
}

void drawOptionGadget2(int nGadgetNo) {
  getGadgetPropsIndex("drawOptionGadget2", nGadgetNo);
  drawOwn(nGadgetNo, true);
}

void redrawOwnGadget(int nGadgetNo, int nGType) {
  if (nGType == JIX_GTYPE_OWN_CHECKBOX) drawCheckBoxGadget2(nGadgetNo);
  else if (nGType == JIX_GTYPE_OWN_OPTION) drawOptionGadget2(nGadgetNo);
}

int jixCheckBoxGadget2(int x, int y, int w, int h, const std::string& sText, int nFlags,
                       const std::string& sName, int nEventGadgetNo) {
  const bool bFitText = w <= 0;
  if (bFitText) w = 100;
  const int n = newGadget(sName, x, y, w, h, JIX_GTYPE_OWN_CHECKBOX, nEventGadgetNo);
  guiCreateCanvas(n, x, y, w, h, 0);
  tyGadgetProps& r = gaGadgetProps[n - 4096];
  r.sOwnText = sText;
  r.nOwnFlags = nFlags;
  r.bAllowEditorColors = 1;
  drawCheckBoxGadget2(n);
  if (bFitText && r.nOwnReqdWidth > 16 * _ScaleDPI_X_) {
    guiResizeGadget(n, GUI_KEEP, GUI_KEEP, r.nOwnReqdWidth, GUI_KEEP);
    // The canvas grew: draw the whole of it.
    drawCheckBoxGadget2(n);
    gnNextX = guiGadgetX(n) + guiGadgetWidth(n);
  }
  return n;
}

int jixOptionGadget2(int x, int y, int w, int h, const std::string& sText, const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, JIX_GTYPE_OWN_OPTION, 0);
  guiCreateCanvas(n, x, y, w, h, 0);
  tyGadgetProps& r = gaGadgetProps[n - 4096];
  r.sOwnText = sText;
  r.nOwnFlags = 0;
  r.bAllowEditorColors = 1;
  drawOptionGadget2(n);
  return n;
}

void setOwnState(int nGadgetNo, int nState) {
  tyGadgetProps& r = props("setOwnState", nGadgetNo);
  r.nOwnState = nState;
  redrawOwnGadget(nGadgetNo, r.nGType);
}

int getOwnState(int nGadgetNo) { return props("getOwnState", nGadgetNo).nOwnState; }

void setOwnText(int nGadgetNo, const std::string& sText) {
  tyGadgetProps& r = props("setOwnText", nGadgetNo);
  r.sOwnText = sText;
  redrawOwnGadget(nGadgetNo, r.nGType);
}

void setOwnColor(int nGadgetNo, int nColorType, int nColor) {
  tyGadgetProps& r = props("setOwnColor", nGadgetNo);
  if (nColorType == 1) r.nOwnFrontColor = nColor;
  else if (nColorType == 2) r.nOwnBackColor = nColor;
  redrawOwnGadget(nGadgetNo, r.nGType);
}

std::string getOwnText(int nGadgetNo) { return props("getOwnText", nGadgetNo).sOwnText; }

void setVisible(int nGadgetNo, int bVisible) {
  tyGadgetProps& r = props("setVisible", nGadgetNo);
  bVisible = bVisible ? 1 : 0;
  if (bVisible == r.bVisible) return;
  if (guiIsGadget(nGadgetNo)) guiHideGadget(nGadgetNo, !bVisible);
  r.bVisible = bVisible;
}

void selectGadgetItem(int nGadgetNo, int nItem) {
  if (guiIsGadget(nGadgetNo) && guiGetGadgetState(nGadgetNo) != nItem) guiSetGadgetState(nGadgetNo, nItem);
}

int getEnabled(int nGadgetNo) { return props("getEnabled", nGadgetNo).bEnabled; }

void setVisibleAndEnabled(int nGadgetNo, int nState) {
  setVisible(nGadgetNo, nState);
  setEnabled(nGadgetNo, nState, 0);
}

void setDummyGadgetFlag(int nGadgetNo, int bFlag) {
  tyGadgetProps& r = props("setDummyGadgetFlag", nGadgetNo);
  r.bDummyGadget = bFlag;
  if (bFlag && (r.nGType == JIX_GTYPE_STRING || r.nGType == JIX_GTYPE_STRING_READONLY)) guiStringHoldsFocusOnly(nGadgetNo);
  ++gnGadgetKindsVersion;
}
void setReverseEditorColors(int nGadgetNo, int bFlag) { props("setReverseEditorColors", nGadgetNo).bReverseEditorColors = bFlag; }

void setEnabled(int nGadgetNo, int bEnabled, int bUpdateTextBoxColor) {
  tyGadgetProps& r = props("setEnabled", nGadgetNo);
  bEnabled = bEnabled ? 1 : 0;
  if (bEnabled == r.bEnabled) return;
  guiDisableGadget(nGadgetNo, !bEnabled);
  if (r.nButtonType >= 1) guiSetButtonImage(nGadgetNo, bEnabled ? r.nEnabledImageNo : r.nDisabledImageNo);
  r.bEnabled = bEnabled;
  // An own-drawn box shows its record: enabled or disabled through either
  // setter, it is drawn as it now stands (other controls draw nothing here).
  redrawOwnGadget(nGadgetNo, r.nGType);
  if (bUpdateTextBoxColor) setTextBoxBackColor(nGadgetNo);
}

void setTextBoxBackColor(int nGadgetNo) {
  const tyGadgetProps& r = props("setTextBoxBackColor", nGadgetNo);
  // Enabled and read-only fields take the window-background colour, disabled
  // ones the button-face colour.
  const bool bWindowColor = r.bEnabled == 1 || r.nGType == JIX_GTYPE_STRING_READONLY;
  guiSetGadgetColor(nGadgetNo, GUI_COLOR_BACK, bWindowColor ? guiSystemColor(GUI_SYSCOLOR_WINDOW)
                                                            : guiSystemColor(GUI_SYSCOLOR_BTNFACE));
}

void setOwnEnabled(int nGadgetNo, int bEnabled) {
  tyGadgetProps& r = props("setOwnEnabled", nGadgetNo);
  bEnabled = bEnabled ? 1 : 0;
  if (bEnabled == r.bEnabled) return;
  r.bEnabled = bEnabled;
  redrawOwnGadget(nGadgetNo, r.nGType);
  guiDisableGadget(nGadgetNo, !bEnabled);
}

void setOwnFont(int nGadgetNo, int nFontNo) {
  tyGadgetProps& r = props("setOwnFont", nGadgetNo);
  r.nFontNo = nFontNo;
  redrawOwnGadget(nGadgetNo, r.nGType);
}

void jixSetGadgetFont(int nGadgetNo, int nFontNo) {
  if (nFontNo == 0) jixErrorHandler(4, "jixSetGadgetFont", 0, 0, "");
  if (!guiIsFont(nFontNo)) jixErrorHandler(5, "jixSetGadgetFont", nFontNo, 0, "");
  if (nGadgetNo == -1) {
    guiSetDefaultGadgetFont(nFontNo);
    gnDefaultGadgetFont = nFontNo;
    gnCurrentGadgetFont = nFontNo;
    return;
  }
  tyGadgetProps& r = props("jixSetGadgetFont", nGadgetNo);
  guiSetGadgetFont(nGadgetNo, nFontNo);
  r.nFontNo = nFontNo;
}

void setResizeFlags(int nGadgetNo, int nFlags) { props("setResizeFlags", nGadgetNo).nResizeFlags = nFlags; }
int getResizeFlags(int nGadgetNo) { return props("getResizeFlags", nGadgetNo).nResizeFlags; }
void setIgnoreDisabledColor(int nGadgetNo, int bFlag) { props("setIgnoreDisabledColor", nGadgetNo).bIgnoreDisabledColor = bFlag; }
void setAllowEditorColors(int nGadgetNo, int bFlag) { props("setAllowEditorColors", nGadgetNo).bAllowEditorColors = bFlag; }
void setUpperCase(int nGadgetNo, int bFlag) { props("setUpperCase", nGadgetNo).bUpperCase = bFlag; }

void setValidChars(int nGadgetNo, const std::string& sChars) {
  tyGadgetProps& r = props("setValidChars", nGadgetNo);
  r.sValidChars = sChars;
  r.bValidChars = sChars.empty() ? 0 : 1;
  // A field of numbers with decimals (a time, a level) shows them as the language writes them.
  if (sChars.find('.') != std::string::npos && sChars.find_first_not_of("0123456789.:+-") == std::string::npos)
    setNumberField(nGadgetNo);
}

void setNumberField(int nGadgetNo) {
  guiSetGadgetDecimalMark(nGadgetNo, gsDecimalMarker.empty() ? '.' : gsDecimalMarker[0]);
}

int getVisible(int nGadgetNo) { return props("getVisible", nGadgetNo).bVisible; }
int getButtonType(int nGadgetNo) { return props("getButtonType", nGadgetNo).nButtonType; }
int getOwnGadgetReqdWidth(int nGadgetNo) { return props("getOwnGadgetReqdWidth", nGadgetNo).nOwnReqdWidth; }

void makeGadgetBorderless(int nGadgetNo) {
  // The sunken client edge is the frame of frame-drawing kinds; without it
  // the gadget is drawn flat and raised above its siblings.
  guiMakeGadgetBorderless(nGadgetNo);
}
