#pragma once
// The canvas slider: every slider of the program (progress bars, level and
// pan faders, position sliders, the faders window's vertical faders, the
// audio editor's scroll bar) is drawn by the program on a canvas and kept in
// one table, addressed by slider number. Main thread only, except the fader
// law's conversions, which any thread may call.
//
// Fader law: level to slider position and back. One law of three straight
// segments on the dB scale for every level fader, with one set of constants
// for a production whose maximum is +12 dB and one for 0 dB.
#include <array>
#include <string>
#include <vector>

// The constants of the law in force (values out of 10000; slopes in value
// per dB). grFaderLaw is the main thread's copy, taken by initFaderConstants;
// the conversions below read laws worked out once, safe on any thread.
struct tyFaderLaw {
  bool bSet = false;            // computed for the range below
  bool bFor0DB = true;          // the range they were computed for
  float fTopDB = 0.0f;
  float fBreak1DB = 0.0f;       // first break: segment 1 is above it
  float fBreak2DB = 0.0f;       // second break: segment 2 lies between
  float fBottomDB = 0.0f;
  float fStep1DB = 0.0f, fStep2DB = 0.0f, fStep3DB = 0.0f;
  float fUnitsPerStep1 = 0.0f, fUnitsPerStep2 = 0.0f, fUnitsPerStep3 = 0.0f;
  int nUnits1 = 0, nUnits2 = 0, nUnits3 = 0;
  int nValueSpan1 = 0, nValueSpan2 = 0, nValueSpan3 = 0;
  int nLowValue1 = 0, nLowValue2 = 0;
  float fSlope1 = 0.0f, fSlope2 = 0.0f, fSlope3 = 0.0f;
};
extern tyFaderLaw grFaderLaw;

// Takes the constants for the production's maximum level unless done.
void initFaderConstants();
// Level to fader value 0..10000; a factor of 0.0 means unscaled.
int levelToSliderValue(float fLevel, float fFactor);
// Fader value to level, the inverse of levelToSliderValue.
float sliderValueToLevel(int nValue, float fFactor);
// Level to a whole percentage of the fader travel, 0..100.
int levelToFaderPercent(float fLevel, float fFactor);
// Whole percentage of the fader travel to level.
float faderPercentToLevel(int nPercent, float fFactor);
// The number of mark slots of the law in force (27 under +12 dB, 22 under 0 dB).
int faderMarkSlots();
// Fills the slider's fader-law marks for the law in force.
void defineLevelMarkers(int nSlider);
// Re-applies the law to every level slider after the maximum level changed.
void redrawAllLevelSliders();

// ---------------------------------------------------------------------------
// Slider types.
constexpr int JIX_ST_PROGRESS = 0, JIX_ST_PLAIN = 1, JIX_ST_PAN = 2, JIX_ST_PAN_NO_LR = 3,
              JIX_ST_LEVEL_DB = 5, JIX_ST_LEVEL = 6, JIX_ST_KNOB = 7, JIX_ST_PERCENT = 8,
              JIX_ST_LVL_TARGET = 9, JIX_ST_LVL_TARGET_STAR = 10, JIX_ST_HPOS = 11, JIX_ST_VPOS = 12,
              JIX_ST_FADER_1 = 13, JIX_ST_FADER_2 = 14, JIX_ST_FADER_3 = 15, JIX_ST_SCROLLBAR = 16;
constexpr int JIX_LAST_SLIDER_TYPE = 16;

// Slider events reported to the owner's handler; owners read the value on
// MOUSE_DOWN, MOUSE_UP and SCROLL.
constexpr int JIX_SLD_EVENT_NONE = 0, JIX_SLD_EVENT_MOUSE_DOWN = 1, JIX_SLD_EVENT_MOUSE_UP = 2,
              JIX_SLD_EVENT_MOUSE_MOVE = 3, JIX_SLD_EVENT_SCROLL = 4, JIX_SLD_EVENT_GOT_FOCUS = 5,
              JIX_SLD_EVENT_LOST_FOCUS = 6;

constexpr int JIX_SLD_NO_BASE = -9999999;          // no base value, no marker
constexpr int JIX_SLD_BASE_AT_VALUE = -8888888;    // Sld_Let_BaseVal: the current value
constexpr int JIX_SLD_UNBOUNDED_MAX = 0x7FFFFFEF;  // a maximum from here up has no usable range
constexpr int JIX_SLD_NOT_DRAWN = -1000;           // extent of a pointer or marker not drawn
constexpr int JIX_SLD_MAX_MARKS = 30;
constexpr int JIX_SLD_MAX_LINES = 10;
constexpr int JIX_SLD_DEFAULT_BACK = 0x444450;     // 0x00BBGGRR
constexpr int JIX_SLD_TOOLTIP_WINDOW = 46;

// One level-point entry of a progress slider: the point, the device, and
// the point's place on the level line and on the pan line (y -999: that
// line is not shown).
struct tySldLvlPt {
  int nLvlPtIndex = 0;
  int nDevNo = 0;
  int nLevelX = 0;
  int nLevelY = -999;
  int nPanX = 0;
  int nPanY = -999;
  bool operator==(const tySldLvlPt&) const = default;
};

// What a slider's pointer drawing last showed: the fields of tySldVars the
// drawing reads that can change without a redraw, under the same names (see
// shownFields), and the background it was drawn on.
struct tySldShown {
  int nValue = 0, nBaseValue = 0, nMin = 0, nMax = 0, nRange = 0;
  int nSliderType = 0, nPointerStyle = 0, nPointerColor = 0, nPointerColor2 = 0;
  int nPointerWidth = 0, nPointerHeight = 0, nBaseMarkColor = 0, nDrawingFontID = 0;
  int cvsSlider = 0, nCanvasWidth = 0, nCanvasHeight = 0, nTrackLeft = 0, nTravel = 0;
  int nLineCount = 0, nGraphImage = 0, nMaxSldLvlPt = 0, nFormat = 0, nPageLength = 0, nKnobImage = 0;
  bool bEnabled = false, bUnboundedMax = false, bSymbolFontInUse = false, bGraphLoaded = false, bHorizontal = false;
  float fLevel = 0.0f, fTrimFactor = 0.0f;
  std::array<int, JIX_SLD_MAX_LINES> nLinePos{};
  std::string sCaptionLeft, sCaptionRight, sCaptionTop, sCaptionBottom;
  std::vector<tySldLvlPt> aSldLvlPt;
  int nBack = 0;
};

// One slider. Colours are 0x00BBGGRR; positions are pixels on the canvas.
struct tySldVars {
  bool bExists = false;
  std::string sName;
  bool bCreated = false;
  int cvsSlider = 0;
  int nFontNo = 0;
  int nSymbolFontNo = 0;
  int nSliderType = 0;
  int nTooltipType = 0;        // 0 none, 1 the value, 2 the value negated
  int nCanvasWidth = 0, nCanvasHeight = 0;
  int nHalfWidth = 0, nHalfHeight = 0;
  int nCanvasX = 0, nCanvasY = 0;
  int nLeftCaptionWidth = 0, nRightCaptionWidth = 0;
  int nLeftCaptionX = 0, nRightCaptionX = 0;
  int nTopCaptionWidth = 0, nBottomCaptionWidth = 0;
  int nTopCaptionHeight = 0, nBottomCaptionHeight = 0;
  int nTopCaptionY = 0, nBottomCaptionY = 0;
  bool bMainWindowFonts = false;
  bool bCuePanelFonts = false;
  bool bUnboundedMax = false;
  bool bHorizontal = true;
  int nPointerStyle = 0;       // 0 pentagon, 1 gradient box, 3..5 knob image, 6 scroll thumb
  int nPointerColor = 0, nPointerColor2 = 0;
  int nPointerHeight = 0, nPointerWidth = 0;
  int nTicks = 0;
  std::string sCaptionLeft, sCaptionRight, sCaptionTop, sCaptionBottom;
  std::string sTargetCaption;
  bool bDragging = false;
  int nBaseMarkX1 = JIX_SLD_NOT_DRAWN, nBaseMarkX2 = JIX_SLD_NOT_DRAWN;
  int nPointerX1 = JIX_SLD_NOT_DRAWN, nPointerX2 = JIX_SLD_NOT_DRAWN;
  int nBaseMarkY1 = JIX_SLD_NOT_DRAWN, nBaseMarkY2 = JIX_SLD_NOT_DRAWN;
  int nPointerY1 = JIX_SLD_NOT_DRAWN, nPointerY2 = JIX_SLD_NOT_DRAWN;
  bool bClickOnBaseMark = false;
  int nDrawingFontID = 0;
  bool bSymbolFontInUse = false;
  bool bVerticalFader = false;
  int nFaderLineX = 0, nFaderLineTop = 0, nFaderLineBottom = 0, nFaderLineLength = 0;
  int nKnobMargin = 0;
  int nKnobImage = 0;
  int nKnobX = 0;
  int nKnobWidth = 0, nKnobHeight = 0, nHalfKnobHeight = 0;
  int nSlotLeft = 0, nSlotRight = 0;
  int nBaseMarkColor = 0xFFFFFF;
  int nEventWindow = -1;
  int nMaxSldLvlPt = -1;
  int nFirstLvlPtDev = 0, nLastLvlPtDev = -1;
  std::vector<tySldLvlPt> aSldLvlPt;
  float fTickSpacing = 0.0f;
  int nHalfPointerHeight = 0, nHalfPointerWidth = 0;
  std::array<int, JIX_SLD_MAX_MARKS> nFaderMarkLength{};
  std::array<int, JIX_SLD_MAX_MARKS> nFaderMarks{};
  int nTrackLeft = 0;
  int nTrackRightMargin = 0;
  int nTrackLength = 0;
  int nTrackTop = 0;
  int nTrackBottomMargin = 0;
  int nGrooveX1 = 0, nGrooveX2 = 0, nGrooveY1 = 0, nGrooveY2 = 0;
  int nClickX1 = 0, nClickX2 = 0;
  int nClickY1 = 0, nClickY2 = 0;
  bool bFaderLaw = false;
  float fUnitWidth = 0.0f;
  int nTravel = 0;
  int nRange = 0;
  bool bMouseDown = false;
  bool bDrawingStarted = false;
  int nFaderBottomY = 0, nFaderTopY = 0;
  int nMouseX = 0, nMouseY = 0;
  int nPanelIndex = -1;
  int nControlKeyAction = 0;   // Ctrl+press: 0 nothing, 1 base value, 2 value 0, 3 0 dB
  int nGraphFileDataPtr = -1;
  int nGraphImage = 0;
  bool bGraphLoaded = false;
  bool bRedrawRequested = false;
  bool bReloadRequested = false;
  bool bGraphToSave = false;
  int nBaseValue = JIX_SLD_NO_BASE;
  int nValue = 0;
  float fBaseLevel = 0.0f;
  float fLevel = 0.0f;
  int nBackColor = JIX_SLD_DEFAULT_BACK;
  bool bEnabled = true;
  int nMin = 0, nMax = 0;
  int nLineCount = 0;
  std::array<int, JIX_SLD_MAX_LINES> nLinePos{};
  float fTrimFactor = 1.0f;
  float fXFactor = 1.0f, fYFactor = 1.0f;
  float fKeyFactorS = 1.0f;
  float fKeyFactorL = 100.0f;
  int nFormat = 0;             // 1: a progress slider shows its item's waveform
  int nAudPtr = -1;
  int nPageLength = -1;
  bool bShownKnown = false;    // rShown holds what the canvas shows
  tySldShown rShown;
};

// The slider table, 1-based (slot 0 is never handed out); numbers are never
// reused. gnSldCurrID is the highest number handed out (0 at start-up).
extern std::vector<tySldVars> aSldVars;
extern int gnSldCurrID;
extern int gnLastSliderCreated;   // mirrors gnSldCurrID; bounds the request queues
extern int gnSliderWithFocus;     // the slider showing the focus mark, 0 none

// ---- Creation and release.
int Sld_New(const std::string& sName, int nContainer, int nContainerItem, int x, int y, int nWidth, int nHeight,
            int nSliderType, int nMin, int nMax, int nValue, int nBaseValue, int bEnabled, int bMainWindowFonts,
            int bCuePanelFonts, const std::string& sCaption1, const std::string& sCaption2);
void createSliderGadgets(int nSlider, int nContainer, int nContainerItem);
void fcSliderType(int nSlider);
void setFaderVariables(int nSlider);
void Sld_Release(int nSlider);
std::string buildSliderProcName(const std::string& sProcName, int nSlider);

// ---- Layout and drawing.
void Sld_Resize(int nSlider, int nResize, float fXFactor, float fYFactor, int bOddHeight);
void calcUnitWidth(int nSlider);
void setButtonPos(int nSlider);
// Whether the canvas already shows the slider as it stands, so that drawing
// its pointer again would change nothing.
bool buttonShownAsIs(int nSlider);
void drawSlider(int nSlider);
void drawButton(int nSlider);
void setSliderValueInternal(int nSlider, int nValue);
void setSliderValue(int nSlider, int nValue);
void Sld_SetDBLabel(int nSlider, const std::string& sText);
void Sld_SetLevel(int nSlider, float fLevel);

// ---- Events.
int Sld_Event(int nSlider, int nEvent, int nWindow, int nGadget, int nEventType, int bFromLoop);
int cvsSlider_MouseDown(int nSlider, int bLeftButton, int x, int y);
int cvsSlider_MouseMove(int nSlider, int bLeftButton, int x, int y);
int cvsSlider_MouseUp(int nSlider, int bLeftButton, int x, int y);
int cvsSlider_MouseWheel(int nSlider);
int cvsSlider_KeyDown(int nSlider, int nKey);
void clickSlider(int nSlider, int x, int y);
void adjustButton(int nSlider, int x, int y);
int cvsSlider_ProcessControlKeyIfReqd(int nSlider);
void Sld_GotFocus(int nSlider);
void Sld_LostFocus(int nSlider);
void clearFocusSlider(int nForce);
void sldTooltip(int nSlider, int bHide, const std::string& sText);
// What the tool tip shows and where it lives (window 46 and its canvas).
struct tySldTooltip {
  int nParentWindow = -1;
  int cvsToolTip = 0;
  int nTextHeight = 0;   // of "8", measured once
  std::string sText;     // the text last shown
};
extern tySldTooltip grSldTooltip;

// ---- Waveform and level points of progress sliders.
void sldLoadAudioGraph(int nSlider, int bSameSlider);
int drawSldAudioGraph(int nSlider);
void sldLoadLvlPts(int nSlider);
void sldClearLvlPts(int nSlider);
void drawSldLvlPts(int nSlider);
void reloadSlidersWhereRequested();
void redrawSlidersWhereRequested();
extern int gnSldReloadRequests;   // sliders with bReloadRequested set
extern int gnSldRedrawRequests;   // sliders with bRedrawRequested set

// ---- Properties.
void Sld_SetValue(int nSlider, int nValue, int bForce);
void Sld_Let_max(int nSlider, int nMax);
void Sld_Let_BaseVal(int nSlider, int nBaseValue);
// Sld_Let_BaseVal and then Sld_SetValue forced, with the slider drawn once.
void Sld_SetBaseAndValue(int nSlider, int nBaseValue, int nValue);
void Sld_Let_SliderType(int nSlider, int nSliderType);
void Sld_SetEnabled(int nSlider, int bEnabled);
int Sld_GetEnabled(int nSlider);
void Sld_SetBackColor(int nSlider, int nColor);
int Sld_GetBackColor(int nSlider);
void Sld_SetVisible(int nSlider, int bVisible);
void Sld_SetControlKeyAction(int nSlider, int nAction);
void Sld_SetTooltipType(int nSlider, int nType);
void Sld_Let_KeyFactorS(int nSlider, float fFactor);
void Sld_Let_KeyFactorL(int nSlider, float fFactor);
void Sld_Let_PageLength(int nSlider, int nLength);
void Sld_Let_Format(int nSlider, int nFormat);
void Sld_Let_AudPtr(int nSlider, int pAudPtr);
int Sld_GetAudPtr(int nSlider);
void Sld_Let_LineCount(int nSlider, int nCount);
void Sld_Let_LinePos(int nSlider, int nIndex, int nValue);
void Sld_SetTrimFactor(int nSlider, float fFactor);
void Sld_SetXFactor(int nSlider, float fFactor);
void Sld_SetYFactor(int nSlider, float fFactor);
float Sld_GetXFactor(int nSlider);
float Sld_GetYFactor(int nSlider);
void Sld_SetPanelIndex(int nSlider, int nPanel);
void Sld_ResizeGadget(int nSlider, const std::string& sProcName, int x, int y, int nWidth, int nHeight);
int Sld_GetValue(int nSlider);
// Whether the left button is still held after a press on the track (a drag).
bool Sld_GetMouseDown(int nSlider);
int Sld_GetMin(int nSlider);
int Sld_GetMax(int nSlider);
int Sld_GetBaseVal(int nSlider);
float Sld_GetLevel(int nSlider);
int Sld_GetSliderType(int nSlider);
int Sld_GetCanvas(int nSlider);
int Sld_GadgetX(int nSlider);
int Sld_GadgetY(int nSlider);
int Sld_GadgetWidth(int nSlider);
int Sld_GadgetHeight(int nSlider);

// Checks a slider number against the table: error 6 with "aSldVars()" and
// a raise when it lies outside.
void checkSliderNo(int nSlider, const std::string& sProcName);
