#include "mainwin/ToolBar.h"

#include <algorithm>
#include <cmath>

#include "editor/EditorShared.h"
#include "mainwin/PaintAfterStart.h"
#include "platform/gui/Gui.h"
#include "playback/Threads.h"
#include "startup/Globals.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

tyToolBar gaToolBar[JIX_TOOLBAR_COUNT];
tyToolBarCat gaToolBarCat[JIX_TOOLBAR_CAT_COUNT];
tyToolBarBtn gaToolBarBtn[JIX_TOOLBAR_BTN_COUNT];
std::string gsWrapText;
int gnWrapLineCount = 0;

namespace {

constexpr int bgr(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr int TOOLBAR_BACK = bgr(217, 238, 255);
constexpr int CAT_BACK = bgr(193, 227, 255);
constexpr int CAPTION_BACK = bgr(0, 129, 234);
constexpr int CAPTION_TEXT = bgr(255, 255, 255);
constexpr int BTN_BACK = bgr(151, 208, 255);
constexpr int BTN_TEXT = bgr(0, 0, 0);
constexpr int HOVER_OUTLINE = bgr(64, 64, 64);
constexpr int ARROW_ENABLED = 0, ARROW_DISABLED = 1, ARROW_TITLE = 2;

int sx(double f) { return (int)std::lround(f * _ScaleDPI_X_); }
int sy(double f) { return (int)std::lround(f * _ScaleDPI_Y_); }

bool exists(int nGadget) { return nGadget != 0 && guiIsGadget(nGadget); }
bool validBtn(int n) { return n >= 0 && n < JIX_TOOLBAR_BTN_COUNT; }

std::string withoutEllipsis(std::string s) {
  for (size_t p; (p = s.find("...")) != std::string::npos;) s.erase(p, 3);
  return s;
}

// A caption as far as a button could ever show it: a cue's number made very
// long (a pasted text) is laid out, drawn and shown in the tool tip only as
// far as its first characters, cut with an ellipsis.
constexpr size_t kMostCaptionChars = 256;
// No caption widens its button beyond this (unscaled): a longer word breaks.
constexpr int kMostCaptionWidth = 200;

std::string shownCaption(const std::string& s) {
  const std::string_view v = guiFirstChars(s, kMostCaptionChars);
  return v.size() == s.size() ? s : std::string(v) + "\u2026";
}

// Creates a container in the current gadget list, or moves and sizes the
// existing one; either way it becomes the current gadget list.
void placeContainer(int& nContainer, int x, int y, int w, int h, int nFlags, const std::string& sName) {
  if (exists(nContainer)) {
    guiResizeGadget(nContainer, x, y, w, h);
    jixOpenGadgetList(nContainer);
  } else {
    nContainer = jixContainerGadget(x, y, w, h, nFlags, sName);
    setResizeFlags(nContainer, JIX_RESIZE_OWN_LAYOUT);
  }
}

void placeCanvas(int& nCanvas, int x, int y, int w, int h, const std::string& sName, int nGType) {
  if (exists(nCanvas)) {
    guiResizeGadget(nCanvas, x, y, w, h);
    return;
  }
  nCanvas = jixCanvasGadget(x, y, w, h, 0, sName, 0, nGType);
  if (nCanvas) setResizeFlags(nCanvas, JIX_RESIZE_OWN_LAYOUT);
}

int arrowImage(int nKind) {
  const int n = gaDropDownArrowImage[nKind];
  return guiIsImage(n) ? n : 0;
}

// ---- Drawing one button, one category, one tool bar.

std::vector<int> gaToolBarBtnsPaintHeld;  // in the order asked for, each once

void drawToolBarBtn(int nBtn, int x) {
  tyToolBarBtn& b = gaToolBarBtn[nBtn];
  if (!b.bVisible) return;
  // A button only painted again (not placed) waits while a Go starts its sound.
  if (x < 0 && paintHeld()) {
    auto& held = gaToolBarBtnsPaintHeld;
    if (std::find(held.begin(), held.end(), nBtn) == held.end()) held.push_back(nBtn);
    return;
  }
  const tyToolBarCat& c = gaToolBarCat[b.nCat];
  const int w = b.nWidth - 1;  // one free pixel between neighbours
  const int h = c.nBtnHeight;
  const int top = c.nBtnTop;
  if (x >= 0) {
    placeCanvas(b.nCanvas, x, top, w, h, "cvsToolBtn[" + std::to_string(nBtn) + "]", JIX_GTYPE_TOOLBAR_BUTTON);
    if (exists(b.nCanvas)) gaGadgetProps[b.nCanvas - 4096].nButtonType = nBtn;
    b.nLeft = x;
  }
  if (!exists(b.nCanvas)) return;

  const int set = b.nCurrentImageSet;
  const int nImage = b.bEnabled ? b.nImage[set] : b.nDisabledImage[set];
  const std::string sCaption = shownCaption(b.sCaption[set]);
  std::string sToolTip = b.sToolTip[set];
  const int nArrow = set == 0 ? arrowImage(b.bEnabled ? ARROW_ENABLED : ARROW_DISABLED) : 0;
  // Measured before the drawing starts: measuring draws on an image of its own.
  const tyToolBarCaption cap = toolBarBtnCaption(nBtn);

  if (guiStartDrawingCanvas(b.nCanvas)) {
    guiDrawingMode(GUI_DRAW_DEFAULT);
    guiBox(0, 0, w, h, BTN_BACK);
    if (b.bHovered && b.bEnabled) {
      guiDrawingMode(GUI_DRAW_OUTLINED);
      guiRoundBox(0, 0, w - 1, h - 1, 2, 2, HOVER_OUTLINE);
      guiDrawingMode(GUI_DRAW_DEFAULT);
    }
    if (nImage && guiIsImage(nImage)) {
      guiDrawingMode(GUI_DRAW_ALPHABLEND);
      guiDrawImage(nImage, (w - b.nImageWidth) >> 1, top);
      guiDrawingMode(GUI_DRAW_DEFAULT);
    }
    if (guiIsFont(cap.nFont)) jixDrawingFont(cap.nFont);
    WrapTextInit();
    WrapTextCenter(0, top + b.nImageHeight, sCaption, cap.nWidth, BTN_TEXT, BTN_BACK);
    // A caption too long for the button's lines is shown whole in the tool tip.
    if ((int)cap.lines.size() > cap.nRows && sToolTip.empty()) {
      for (const std::string& sLine : cap.lines) sToolTip += (sToolTip.empty() ? "" : " ") + sLine;
    }
    if (b.bDropDown && nArrow) {
      guiDrawingMode(GUI_DRAW_ALPHABLEND);
      guiDrawImage(nArrow, (int)std::lround((w - 9 * _ScaleDPI_X_) / 2), (int)std::lround(h - 7 * _ScaleDPI_Y_));
      guiDrawingMode(GUI_DRAW_DEFAULT);
    }
    guiStopDrawing();
  }
  // A tool tip an earlier caption or image set gave goes when this one has none.
  if (!sToolTip.empty() || !guiGetGadgetToolTip(b.nCanvas).empty()) jixGadgetToolTip(b.nCanvas, sToolTip);
  setVisible(b.nCanvas, 1);
  // A disabled Go still takes clicks: Ctrl may lift an exclusive cue's block
  // at the click, and the click handler ignores the others.
  setEnabled(b.nCanvas, b.bEnabled || nBtn == JIX_TBMB_GO);
}

void paintCatCaption(const tyToolBarCat& c, int w) {
  const tyToolBar& t = gaToolBar[c.nToolBar];
  if (!guiStartDrawingCanvas(c.nCaptionCanvas)) return;
  const int nStrip = sy(15);
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiBox(0, 0, w, nStrip, CAPTION_BACK);
  if (guiIsFont(t.nCaptionFont)) jixDrawingFont(t.nCaptionFont);
  const int nArrow = c.bCaptionArrow ? arrowImage(ARROW_TITLE) : 0;
  int tw = guiTextWidth(c.sCaption);
  if (c.bCaptionArrow) tw += sx(13);
  const int tx = tw < w ? (w - tw) >> 1 : 0;
  const int th = guiTextHeight("Qy");
  const int ty = th < nStrip ? (int)std::lround(15 * _ScaleDPI_Y_ - th) >> 1 : 0;
  const int nEnd = guiDrawText(tx, ty, c.sCaption, CAPTION_TEXT, CAPTION_BACK);
  if (nArrow) {
    guiDrawingMode(GUI_DRAW_ALPHABLEND);
    guiDrawImage(nArrow, (int)std::lround(4 * _ScaleDPI_X_ + nEnd), sy(9) >> 1);
    guiDrawingMode(GUI_DRAW_DEFAULT);
  }
  guiStopDrawing();
}

// The first visible record of a given owner and position, or -1.
template <typename Rec, int N, typename Owns>
int atPosition(Rec (&a)[N], int nPosition, Owns owns) {
  for (int n = 0; n < N; n++)
    if (owns(a[n]) && a[n].nPosition == nPosition && a[n].bVisible) return n;
  return -1;
}

void drawToolBarCat(int nCat, int x) {
  tyToolBarCat& c = gaToolBarCat[nCat];
  const tyToolBar& t = gaToolBar[c.nToolBar];
  placeContainer(c.nContainer, x, t.nTopMargin, c.nMinWidth, t.nCatHeight, GUI_CONTAINER_FLAT,
                 "cntToolCat[" + std::to_string(nCat) + "]");
  if (exists(c.nContainer)) {
    guiSetGadgetColor(c.nContainer, GUI_COLOR_BACK, CAT_BACK);
    gaGadgetProps[c.nContainer - 4096].nToolBarCat = nCat;
  }
  c.nLeft = x;
  for (tyToolBarBtn& b : gaToolBarBtn)
    if (b.nCat == nCat && exists(b.nCanvas)) setVisible(b.nCanvas, 0);

  int bx = c.nBtnLeft;
  for (int p = 1; p <= c.nBtnCount; p++) {
    const int n = atPosition(gaToolBarBtn, p, [nCat](const tyToolBarBtn& b) { return b.nCat == nCat; });
    if (n < 0) continue;
    drawToolBarBtn(n, bx);
    bx += gaToolBarBtn[n].nWidth;
  }
  int w = (int)std::lround(3 * _ScaleDPI_X_ + bx);
  if (w < c.nMinWidth) w = c.nMinWidth;
  if (exists(c.nContainer)) guiResizeGadget(c.nContainer, GUI_KEEP, GUI_KEEP, w, GUI_KEEP);

  placeCanvas(c.nCaptionCanvas, 0, (int)std::lround(t.nCatHeight - 17 * _ScaleDPI_Y_), w, sy(15),
              "cvsCatCaption[" + std::to_string(nCat) + "]", JIX_GTYPE_TOOLBAR_CAPTION);
  if (exists(c.nCaptionCanvas)) {
    gaGadgetProps[c.nCaptionCanvas - 4096].nToolBarCat = nCat;
    paintCatCaption(c, w);
  }
  c.nDrawnWidth = w;
  jixCloseGadgetList();
}

int toolBarOfBtn(int nBtn) { return gaToolBarCat[gaToolBarBtn[nBtn].nCat].nToolBar; }

}  // namespace

// ---- Building.

int addToolBar(int nToolBar, int nLeft, int nTop, int nWidth, int nHeight, int nParentHandle,
               int nCaptionFont, int nAltFont) {
  tyToolBar& t = gaToolBar[nToolBar];
  const int nContainer = t.nContainer;
  t = tyToolBar{};
  t.nNumber = nToolBar;
  t.nParentHandle = nParentHandle;
  t.nLeft = nLeft;
  t.nTop = nTop;
  t.nWidth = nWidth;
  t.nHeight = nHeight;
  t.nCaptionFont = nCaptionFont;
  t.nAltFont = nAltFont;
  t.nCatHeight = nHeight - 2 * t.nTopMargin;
  t.nContainer = nContainer;
  if (!exists(t.nContainer)) {
    t.nContainer = jixContainerGadget(nLeft, nTop, nWidth, nHeight, 0, "cntToolBar[" + std::to_string(nToolBar) + "]");
    if (t.nContainer) {
      setResizeFlags(t.nContainer, JIX_RESIZE_OWN_LAYOUT);
      guiSetGadgetColor(t.nContainer, GUI_COLOR_BACK, TOOLBAR_BACK);
    }
    jixCloseGadgetList();
  }
  return t.nContainer;
}

void addToolBarCat(int nCat, int nToolBar, const std::string& sCaption, int nMinWidth, bool bVisible,
                   bool bCaptionArrow) {
  tyToolBarCat& c = gaToolBarCat[nCat];
  tyToolBar& t = gaToolBar[nToolBar];
  c.nNumber = nCat;
  c.nToolBar = nToolBar;
  c.nMinWidth = nMinWidth == -1 ? sx(40) : nMinWidth;
  c.nPosition = ++t.nCatCount;
  c.nBtnCount = 0;
  c.sCaption = withoutEllipsis(sCaption);
  c.bVisible = bVisible;
  c.nBtnLeft = sx(2);
  c.nBtnTop = 1;
  c.nBtnHeight = (int)std::lround(t.nCatHeight - 2 * c.nBtnTop - 15 * _ScaleDPI_Y_ - 2);
  c.bCaptionArrow = bCaptionArrow;
}

namespace {

int captionFontOf(const tyToolBarBtn& b) {
  const tyToolBar& t = gaToolBar[gaToolBarCat[b.nCat].nToolBar];
  const int nFont = b.bAltFont ? t.nAltFont : t.nCaptionFont;
  return guiIsFont(nFont) ? nFont : 0;
}

// The width a button of that width wraps its caption in.
int captionWidthIn(int nBtnWidth) { return (int)std::lround(nBtnWidth - 1 - 2 * _ScaleDPI_X_); }

int linesOf(const std::string& sCaption, int nWidth, int nFont, size_t nMostLines) {
  return (int)captionLines(sCaption, nWidth, [nFont](const std::string& s) { return GetTextWidth(s, nFont); },
                           nMostLines)
      .size();
}

// A button is as wide as its captions need to fit its lines, each word
// whole on one line, in the face this computer gives the caption font: a
// translation longer than the English one widens its button rather than
// running into a third line (or into the line of a shortcut's text). No
// caption widens it beyond the most a caption may.
void widenForCaptions(tyToolBarBtn& b) {
  if (!guiStarted()) return;  // nothing to measure with
  const int nFont = captionFontOf(b);
  const int nRows = std::max(1, toolBarBtnCaption(b.nNumber).nRows);
  const int nMargin = (int)std::lround(2 * _ScaleDPI_X_) + 1;
  const int nMostWidth = std::max(b.nWidth, sx(kMostCaptionWidth));
  for (const std::string& sStored : b.sCaption) {
    if (sStored.empty()) continue;
    const std::string sCaption = shownCaption(sStored);
    int nWidest = 0;  // the widest word, and the widest line of the caption as it stands
    for (const std::string& sLine : captionLines(sCaption, 1 << 20, [nFont](const std::string& s) { return GetTextWidth(s, nFont); })) {
      nWidest = std::max(nWidest, GetTextWidth(sLine, nFont));
    }
    // The narrowest width, up to the widest line's, at which the caption
    // takes no more lines than the button has.
    int nLow = b.nWidth, nHigh = std::min(nWidest + nMargin, nMostWidth);
    if (nLow < nHigh && linesOf(sCaption, captionWidthIn(nLow), nFont, nRows + 1) > nRows) {
      while (nHigh - nLow > 1) {
        const int nMid = nLow + (nHigh - nLow) / 2;
        if (linesOf(sCaption, captionWidthIn(nMid), nFont, nRows + 1) > nRows) nLow = nMid;
        else nHigh = nMid;
      }
      b.nWidth = nHigh;
    }
    std::string sWord;
    for (const char ch : sCaption + " ") {
      if (ch != ' ' && ch != '\n') {
        sWord += ch;
        continue;
      }
      if (!sWord.empty()) b.nWidth = std::max(b.nWidth, std::min(GetTextWidth(sWord, nFont) + nMargin, nMostWidth));
      sWord.clear();
    }
  }
}

}  // namespace

void addToolBarBtn(int nBtn, int nCat, int nEnabledImage, int nDisabledImage, const std::string& sCaption,
                   const std::string& sToolTip, int nWidth, int nImageWidth, int nImageHeight,
                   bool bDropDown, bool bAltFont, bool bEnabled, bool bVisible) {
  tyToolBarBtn& b = gaToolBarBtn[nBtn];
  b.nNumber = nBtn;
  b.nCat = nCat;
  b.nWidth = nWidth == -1 ? sx(44) : nWidth;
  b.nImageWidth = nImageWidth == -1 ? sx(24) : nImageWidth;
  b.nImageHeight = nImageHeight == -1 ? sy(24) : nImageHeight;
  b.nPosition = ++gaToolBarCat[nCat].nBtnCount;
  b.nImage[0] = nEnabledImage;
  b.nDisabledImage[0] = nDisabledImage;
  b.sCaption[0] = withoutEllipsis(sCaption);
  b.sToolTip[0] = sToolTip;
  b.bDropDown = bDropDown;
  b.bAltFont = bAltFont;
  b.bEnabled = bEnabled;
  b.bVisible = bVisible;
  widenForCaptions(b);
}

void addHiddenToolBarBtn(int nBtn, int nCat, int nEnabledImage, int nDisabledImage,
                         const std::string& sCaption, const std::string& sToolTip, int nWidth,
                         int nImageWidth, int nImageHeight, bool bDropDown, bool bAltFont, bool bEnabled) {
  addToolBarBtn(nBtn, nCat, nEnabledImage, nDisabledImage, sCaption, sToolTip, nWidth, nImageWidth,
                nImageHeight, bDropDown, bAltFont, bEnabled, false);
}

void setToolBarBtnSecondImage(int nBtn, int nEnabledImage, int nDisabledImage, const std::string& sCaption,
                              const std::string& sToolTip) {
  tyToolBarBtn& b = gaToolBarBtn[nBtn];
  b.nImage[1] = nEnabledImage;
  b.nDisabledImage[1] = nDisabledImage;
  b.sCaption[1] = withoutEllipsis(sCaption);
  b.sToolTip[1] = sToolTip;
  widenForCaptions(b);
}

void drawToolBar(int nToolBar) {
  tyToolBar& t = gaToolBar[nToolBar];
  if (exists(t.nContainer)) {
    guiResizeGadget(t.nContainer, t.nLeft, t.nTop, t.nWidth, t.nHeight);
    jixOpenGadgetList(t.nContainer);
  } else {
    t.nContainer = jixContainerGadget(t.nLeft, t.nTop, t.nWidth, t.nHeight, 0,
                                      "cntToolBar[" + std::to_string(nToolBar) + "]");
    if (!t.nContainer) return;
    setResizeFlags(t.nContainer, JIX_RESIZE_OWN_LAYOUT);
  }
  guiSetGadgetColor(t.nContainer, GUI_COLOR_BACK, TOOLBAR_BACK);
  int x = t.nLeftMargin;
  for (int p = 1; p <= t.nCatCount; p++) {
    const int n = atPosition(gaToolBarCat, p, [nToolBar](const tyToolBarCat& c) { return c.nToolBar == nToolBar; });
    if (n < 0) continue;
    drawToolBarCat(n, x);
    x += gaToolBarCat[n].nDrawnWidth;
  }
  jixCloseGadgetList();
  t.nWidth = x + 1;
  guiResizeGadget(t.nContainer, GUI_KEEP, GUI_KEEP, t.nWidth, GUI_KEEP);
}

void deleteToolBar(int nToolBar) {
  tyToolBar& t = gaToolBar[nToolBar];
  if (!exists(t.nContainer)) return;
  guiFreeGadget(t.nContainer);
  for (tyToolBarCat& c : gaToolBarCat) {
    if (c.nToolBar != nToolBar) continue;
    for (tyToolBarBtn& b : gaToolBarBtn)
      if (b.nCat == c.nNumber) b.bVisible = false;
    c.bVisible = false;
  }
  t.nContainer = 0;
}

// ---- One button.

void setToolBarBtnCaption(int nBtn, const std::string& sCaption) {
  tyToolBarBtn& b = gaToolBarBtn[nBtn];
  b.sCaption[0] = withoutEllipsis(sCaption);
  // A caption that needs more room than the button has widens it, and the
  // tool bar is laid out again around it.
  if (!exists(b.nCanvas)) return;  // drawn, and measured, once it is built
  const int nWas = b.nWidth;
  widenForCaptions(b);
  if (b.nWidth != nWas && b.nPosition > 0) drawToolBar(toolBarOfBtn(nBtn));
  else drawToolBarBtn(nBtn, -1);
}

void setToolBarBtnCaptionIfChanged(int nBtn, const std::string& sCaption) {
  const tyToolBarBtn& b = gaToolBarBtn[nBtn];
  // Drawn with the caption it holds, it would be drawn and measured the same.
  if (exists(b.nCanvas) && b.sCaption[0] == withoutEllipsis(sCaption)) return;
  setToolBarBtnCaption(nBtn, sCaption);
}

void setToolBarBtnToolTip(int nBtn, const std::string& sToolTip) {
  tyToolBarBtn& b = gaToolBarBtn[nBtn];
  if (b.sToolTip[0] == sToolTip) return;  // a drawn button already has it
  b.sToolTip[0] = sToolTip;
  // The picture does not show the tool tip: a drawn button showing its
  // first set takes a tool tip of its own as it is; without one, the tool
  // tip comes from the caption as the drawing lays it out.
  if (!sToolTip.empty() && b.bVisible && b.nCurrentImageSet == 0 && exists(b.nCanvas)) {
    jixGadgetToolTip(b.nCanvas, sToolTip);
    return;
  }
  drawToolBarBtn(nBtn, -1);
}

void paintToolBarBtnsHeld() {
  const std::vector<int> held = std::move(gaToolBarBtnsPaintHeld);
  gaToolBarBtnsPaintHeld.clear();
  for (int nBtn : held) drawToolBarBtn(nBtn, -1);
}

void setToolBarBtnEnabled(int nBtn, bool bEnabled, bool bForce) {
  tyToolBarBtn& b = gaToolBarBtn[nBtn];
  if (b.bEnabled == bEnabled && !bForce) return;
  b.bEnabled = bEnabled;
  drawToolBarBtn(nBtn, -1);
}

// Until the tool bar has its Go button (button 1), that button's enabled
// state is the Go state that run control works out.
bool getToolBarBtnEnabled(int nBtn) {
  if (nBtn == 1 && gaToolBarBtn[1].nNumber == 0) return gnGoButtonState == 1;
  return gaToolBarBtn[nBtn].bEnabled;
}

void setToolBarCurrentImageIndex(int nBtn, int nFlag) {
  gaToolBarBtn[nBtn].nCurrentImageSet = nFlag != 0 ? 1 : 0;
  drawToolBarBtn(nBtn, -1);
}

void setToolBarBtnVisible(int nBtn, bool bVisible, bool bNoRedraw) {
  tyToolBarBtn& b = gaToolBarBtn[nBtn];
  if (b.bVisible == bVisible) return;
  b.bVisible = bVisible;
  if (!bNoRedraw) drawToolBar(toolBarOfBtn(nBtn));
}

void setToolBarBtnHover(int nBtn, int nEventType) {
  if (!validBtn(nBtn)) return;
  if (nEventType == GUI_TYPE_MOUSE_ENTER) gaToolBarBtn[nBtn].bHovered = true;
  else if (nEventType == GUI_TYPE_MOUSE_LEAVE) gaToolBarBtn[nBtn].bHovered = false;
  else return;
  drawToolBarBtn(nBtn, -1);
}

std::string getToolBarBtnCaption(int nBtn) { return gaToolBarBtn[nBtn].sCaption[0]; }
std::string getToolBarCatCaption(int nCat) { return gaToolBarCat[nCat].sCaption; }

// ---- The editor's favourites.

void showEditorFavorites(bool bNoRedraw) {
  bool bChanged = false;
  bool bAny = false;
  for (int n = JIX_TOOLBAR_FIRST_FAV_BTN; n <= JIX_TOOLBAR_LAST_FAV_BTN; n++) {
    tyToolBarBtn& b = gaToolBarBtn[n];
    int nSlot = -1;
    for (int i = 0; i < JIX_EDITOR_FAV_SLOTS && nSlot < 0; i++)
      if (gaEditorFavBtn[i] == n) nSlot = i;
    if (nSlot >= 0) {
      bAny = true;
      if (!b.bVisible || b.nPosition != nSlot + 1) {
        b.bVisible = true;
        b.nPosition = nSlot + 1;
        bChanged = true;
      }
    } else if (b.bVisible) {
      b.bVisible = false;
      b.nPosition = 0;
      bChanged = true;
    }
  }
  tyToolBarBtn& hold = gaToolBarBtn[JIX_TOOLBAR_FAV_PLACEHOLDER_BTN];
  if (bAny) {
    hold.bVisible = false;
    hold.nPosition = 0;
  } else {
    hold.bVisible = true;
    hold.nPosition = 1;
    hold.bEnabled = false;
  }
  if (!bNoRedraw && (bChanged || !bAny)) drawToolBar(JIX_TOOLBAR_EDITOR);
}

namespace {

bool startsChar(char c) { return ((unsigned char)c & 0xC0) != 0x80; }

// The starts of the characters of s[a, b), found as far as they are asked
// for: breaking a line looks only at the characters near it.
class tyCharStarts {
 public:
  tyCharStarts(const std::string& s, size_t a, size_t b) : s_(s), b_(b) { starts_.push_back(a); }
  // The byte offset after the first n characters (b when there are fewer).
  size_t after(size_t n) {
    while (starts_.size() <= n && starts_.back() < b_) {
      size_t i = starts_.back() + 1;
      while (i < b_ && !startsChar(s_[i])) i++;
      starts_.push_back(i);
    }
    return n < starts_.size() ? starts_[n] : b_;
  }
  // The number of characters, once after() has reached the end.
  bool reachesEnd(size_t n) { return after(n) >= b_; }

 private:
  const std::string& s_;
  size_t b_;
  std::vector<size_t> starts_;
};

// The smallest count of leading characters of s[a, b) that is wider than
// the width, or 0 when the whole of it fits. The counts tried double until
// one is too wide and are then halved down to it, so the work follows the
// length of the line, not of the text.
size_t firstTooWide(const std::string& s, size_t a, tyCharStarts& starts, int nWidth,
                    const std::function<int(const std::string&)>& fnWidth) {
  auto fits = [&](size_t n) { return fnWidth(s.substr(a, starts.after(n) - a)) <= nWidth; };
  size_t lo = 0, hi = 1;  // lo characters fit; hi is the count tried
  for (;;) {
    const bool bEnd = starts.reachesEnd(hi);
    if (!fits(hi)) break;
    if (bEnd) return 0;
    lo = hi;
    hi *= 2;
  }
  while (hi - lo > 1) {
    const size_t mid = lo + (hi - lo) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid;
  }
  return hi;
}

}  // namespace

std::vector<std::string> captionLines(const std::string& sText, int nWidth,
                                      const std::function<int(const std::string&)>& fnWidth, size_t nMostLines) {
  std::vector<std::string> out;
  size_t nFrom = 0;
  // The text after a line feed starts below every line of the text before
  // it, not one line below its start: a first part that wraps would
  // otherwise be drawn over.
  while (out.size() < nMostLines) {
    const size_t k = sText.find('\n', nFrom);
    size_t a = nFrom, b = k == std::string::npos ? sText.size() : k;
    while (a < b && sText[a] == ' ') a++;
    while (b > a && sText[b - 1] == ' ') b--;
    if (a == b) out.emplace_back();  // an empty line keeps its place
    while (a < b && out.size() < nMostLines) {
      tyCharStarts starts(sText, a, b);
      const size_t n = firstTooWide(sText, a, starts, nWidth, fnWidth);
      if (!n) {
        out.push_back(sText.substr(a, b - a));
        break;
      }
      size_t nBreak = 0;
      for (size_t p = n - 1; p >= 1 && !nBreak; p--) {
        const char c = sText[starts.after(p - 1)];
        if (c == ' ' || c == '-') nBreak = p;
      }
      if (!nBreak) nBreak = n - 1 >= 1 ? n - 1 : 1;
      size_t e = starts.after(nBreak);
      a = e;
      while (e > 0 && sText[e - 1] == ' ') e--;
      out.push_back(sText.substr(starts.after(0), e - starts.after(0)));
      while (a < b && sText[a] == ' ') a++;
    }
    if (k == std::string::npos) break;
    nFrom = k + 1;
  }
  return out;
}

tyToolBarCaption toolBarBtnCaption(int nBtn) {
  tyToolBarCaption c;
  if (!validBtn(nBtn)) return c;
  const tyToolBarBtn& b = gaToolBarBtn[nBtn];
  const tyToolBarCat& cat = gaToolBarCat[b.nCat];
  c.nFont = captionFontOf(b);
  c.nWidth = captionWidthIn(b.nWidth);
  c.nLineHeight = std::max(1, GetTextHeight("|", c.nFont));
  // Below the picture, and above the drop-down arrow when the button has one.
  const int nBottom = b.bDropDown ? (int)std::lround(cat.nBtnHeight - 7 * _ScaleDPI_Y_) : cat.nBtnHeight;
  c.nRows = std::max(0, (nBottom - cat.nBtnTop - b.nImageHeight) / c.nLineHeight);
  c.lines = captionLines(shownCaption(b.sCaption[b.nCurrentImageSet]), c.nWidth,
                         [&c](const std::string& s) { return GetTextWidth(s, c.nFont); });
  return c;
}

// ---- Word wrap.

void WrapTextInit() {
  gsWrapText.clear();
  gnWrapLineCount = 0;
}

void WrapTextAddLine(const std::string& sLine) {
  if (gnWrapLineCount > 0) gsWrapText += ' ';
  gsWrapText += sLine;
  gnWrapLineCount++;
}

namespace {

// Lines below the output's bottom are never seen: none is made, and only as
// much of the text is looked at as those lines could hold.
void wrapText(int x, int y, std::string_view sText, int nWidth, int nTextColor, int nBackColor, bool bCenter) {
  const int nLineHeight = std::max(1, guiTextHeight("|"));
  const int nBelow = guiOutputHeight() - y;
  if (nBelow <= 0) return;
  const size_t nMostLines = (size_t)((nBelow + nLineHeight - 1) / nLineHeight);
  std::string sShown(guiFirstChars(sText, 2 * nMostLines * (size_t)std::max(1, nWidth) + 1));
  if (!bCenter) std::erase(sShown, '\r');
  for (const std::string& s : captionLines(sShown, nWidth, [](const std::string& t) { return guiTextWidth(t); }, nMostLines)) {
    const int tw = guiTextWidth(s);
    guiDrawText(bCenter ? x + ((nWidth - tw) >> 1) : x, y, s, nTextColor, nBackColor);
    WrapTextAddLine(s);
    y += nLineHeight;
  }
}

}  // namespace

void WrapTextCenter(int x, int y, const std::string& sText, int nWidth, int nTextColor, int nBackColor) {
  wrapText(x, y, sText, nWidth, nTextColor, nBackColor, true);
}

void WrapTextLeft(int x, int y, const std::string& sText, int nWidth, int nTextColor, int nBackColor) {
  wrapText(x, y, sText, nWidth, nTextColor, nBackColor, false);
}
