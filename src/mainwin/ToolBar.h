#pragma once
// The own-drawn tool bar of the main and editor windows: rows of titled
// categories of image buttons with word-wrapped captions, drawn on canvases.
// The tables below are the whole state; every operation names its tool bar,
// category or button by the number the builder chose, which indexes them.
// Also the word-wrapped text drawing that other windows use on canvases.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int JIX_TOOLBAR_COUNT = 4;
constexpr int JIX_TOOLBAR_CAT_COUNT = 11;
constexpr int JIX_TOOLBAR_BTN_COUNT = 58;
// The editor's favourites: buttons 25 to 53, and 55 holding the category's
// place while none is chosen.
constexpr int JIX_TOOLBAR_FIRST_FAV_BTN = 25;
constexpr int JIX_TOOLBAR_LAST_FAV_BTN = 53;
constexpr int JIX_TOOLBAR_FAV_PLACEHOLDER_BTN = 55;
// The editor window's tool bar.
constexpr int JIX_TOOLBAR_EDITOR = 2;
// Resize flag of every tool-bar gadget: the window resizer leaves them alone.
constexpr int JIX_RESIZE_OWN_LAYOUT = 16;

struct tyToolBar {
  int nNumber = 0;
  int nParentHandle = 0;
  int nCatCount = 0;
  int nLeft = 0, nTop = 0;
  int nWidth = 0;   // after drawToolBar: the laid-out width
  int nHeight = 0;
  int nCaptionFont = 0;
  int nAltFont = 0;
  int nLeftMargin = 1;
  int nTopMargin = 1;
  int nCatHeight = 0;
  int nContainer = 0;
};

struct tyToolBarCat {
  int nNumber = 0;
  int nToolBar = 0;
  int nLeft = 0;
  int nDrawnWidth = 0;
  int nMinWidth = 0;
  int nPosition = 0;   // 1-based order of adding within its tool bar
  int nBtnCount = 0;
  std::string sCaption;
  bool bVisible = false;
  int nBtnLeft = 0;
  int nBtnTop = 1;
  int nBtnHeight = 0;
  bool bCaptionArrow = false;
  int nContainer = 0;
  int nCaptionCanvas = 0;
};

struct tyToolBarBtn {
  int nNumber = 0;
  int nCat = 0;
  int nLeft = 0;
  int nWidth = 0;
  int nImageWidth = 0, nImageHeight = 0;
  int nPosition = 0;   // 1-based order within the category; 0 not placed
  int nImage[2] = {0, 0};           // enabled image of image set 0 and 1
  int nDisabledImage[2] = {0, 0};
  std::string sCaption[2];
  std::string sToolTip[2];
  bool bDropDown = false;
  bool bEnabled = false;
  bool bAltFont = false;
  bool bVisible = false;
  bool bHovered = false;
  int nCurrentImageSet = 0;
  int nCanvas = 0;
};

extern tyToolBar gaToolBar[JIX_TOOLBAR_COUNT];
extern tyToolBarCat gaToolBarCat[JIX_TOOLBAR_CAT_COUNT];
extern tyToolBarBtn gaToolBarBtn[JIX_TOOLBAR_BTN_COUNT];

// Building. Sizes of -1 take the defaults (category 40, button 44, image
// 24 x 24, scaled to the display). Captions lose every "...".
int addToolBar(int nToolBar, int nLeft, int nTop, int nWidth, int nHeight, int nParentHandle,
               int nCaptionFont, int nAltFont);
void addToolBarCat(int nCat, int nToolBar, const std::string& sCaption, int nMinWidth, bool bVisible,
                   bool bCaptionArrow);
void addToolBarBtn(int nBtn, int nCat, int nEnabledImage, int nDisabledImage, const std::string& sCaption,
                   const std::string& sToolTip, int nWidth, int nImageWidth, int nImageHeight,
                   bool bDropDown, bool bAltFont, bool bEnabled, bool bVisible);
void addHiddenToolBarBtn(int nBtn, int nCat, int nEnabledImage, int nDisabledImage,
                         const std::string& sCaption, const std::string& sToolTip, int nWidth,
                         int nImageWidth, int nImageHeight, bool bDropDown, bool bAltFont, bool bEnabled);
void setToolBarBtnSecondImage(int nBtn, int nEnabledImage, int nDisabledImage, const std::string& sCaption,
                              const std::string& sToolTip);
// Lays out and draws the whole tool bar.
void drawToolBar(int nToolBar);
void deleteToolBar(int nToolBar);

// One button; each redraws only that button's canvas, except a change of
// visibility, which lays the tool bar out again.
void setToolBarBtnCaption(int nBtn, const std::string& sCaption);
// As setToolBarBtnCaption, but a drawn button that already shows the caption
// is left as it is: for callers that set it again at every refresh.
void setToolBarBtnCaptionIfChanged(int nBtn, const std::string& sCaption);
void setToolBarBtnToolTip(int nBtn, const std::string& sToolTip);
void setToolBarBtnEnabled(int nBtn, bool bEnabled, bool bForce);
bool getToolBarBtnEnabled(int nBtn);
// The buttons' paints put off while a Go started its sound (PaintAfterStart.h).
void paintToolBarBtnsHeld();
void setToolBarCurrentImageIndex(int nBtn, int nFlag);
void setToolBarBtnVisible(int nBtn, bool bVisible, bool bNoRedraw);
// Mouse enter (GUI_TYPE_MOUSE_ENTER) and leave of a button's canvas.
void setToolBarBtnHover(int nBtn, int nEventType);
std::string getToolBarBtnCaption(int nBtn);
std::string getToolBarCatCaption(int nCat);

// Shows the editor's favourites (the editor's list of six button numbers)
// in their places in the favourites category.
void showEditorFavorites(bool bNoRedraw);

// The lines a caption takes in a width, as the canvases draw it: a line
// feed starts a new line (two in a row leave an empty one); a line is broken at the last blank (or after the
// last hyphen) that keeps it within the width; a word wider than the width
// is broken where the width ends. fnWidth measures a text. Only the first
// nMostLines lines are made: the work is that of the lines asked for, however
// long the text.
std::vector<std::string> captionLines(const std::string& sText, int nWidth,
                                      const std::function<int(const std::string&)>& fnWidth,
                                      size_t nMostLines = SIZE_MAX);

// How a tool-bar button shows its caption: the lines it draws below its
// picture, the width they are wrapped in, the lines the button has room for
// (above its drop-down arrow) and the caption's font.
struct tyToolBarCaption {
  std::vector<std::string> lines;
  int nWidth = 0;
  int nRows = 0;
  int nLineHeight = 0;
  int nFont = 0;
};
tyToolBarCaption toolBarBtnCaption(int nBtn);

// Word-wrapped text on the current drawing output, in its current font. The
// wrap record holds the lines drawn since WrapTextInit, joined by spaces.
extern std::string gsWrapText;
extern int gnWrapLineCount;
void WrapTextInit();
void WrapTextAddLine(const std::string& sLine);
void WrapTextCenter(int x, int y, const std::string& sText, int nWidth, int nTextColor, int nBackColor);
void WrapTextLeft(int x, int y, const std::string& sText, int nWidth, int nTextColor, int nBackColor);
