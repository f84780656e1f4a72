#pragma once
// Cue display panels: one panel per playing or next cue, stacked in the main
// window's panel area. gaPnlVars holds each panel's gadgets, gaDispPanel what
// it shows and what it last drew, so that the refresh redraws only changes.
// Everything here runs on the main thread.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct tyAud;

// The panel area: a panel's height, the gap between panels and the pitch
// (panel n stands at y = n x pitch).
struct tyPanelArea {
  int nPanelHeight = 0;
  int nPanelGap = 0;
  int nPanelPitch = 0;
};
extern tyPanelArea grPanelArea;

// Device rows of every panel (4), their last index and level plus pan sliders.
extern int gnPnlDevRows;
extern int gnPnlLastDevRow;
extern int gnPnlDevSliders;
constexpr int gnMaxDispPanel = 49;  // the highest panel the assignment uses

struct tyPnlVars {
  int bExists = 0;
  std::string sPanelName;
  int bLoadingPanel = 0;
  int cntCuePanel = 0, cntTransportCtls = 0, cntFaderAndPanCtls = 0;
  int btnRewind = 0, btnPause = 0, btnPlay = 0, btnRelease = 0, btnFadeOut = 0, btnStop = 0, btnShuffle = 0;
  int cboSwitch = 0, lblLinked = 0;
  int lnBottomBorder = 0, lnTopBorder = 0;
  int sldProgress = 0;
  std::array<int, 16> sldLevel{}, sldPan{};
  int lblSoundCue = 0, lblDescriptionA = 0, lblDescriptionB = 0, lblOtherInfo = 0;
  std::array<int, 16> lblDevice{};
  int lblRunningInd = 0, imgType = 0;
  int nCuePtr = -1, nSubPtr = -1;
  int nWidth = 0, nHeight = 0, nLeft = 0, nTop = 0;
  std::array<int, 16> nPosTop{};
  int nBackColor = 0, nTextColor = 0;
  int bNextManualCue = 0, bActiveOrComplete = 0, bRunning = 0;
  int nTypeImage = 0;
  int nOrigLevelX = 0, nOrigLevelWidth = 0, nOrigPanX = 0, nOrigPanWidth = 0;
  // The two fader layouts: [0] a wide level column, [1] even columns.
  std::array<int, 2> nSldLevelX{}, nSldLevelWidth{}, nSldPanX{}, nSldPanWidth{};
  int nDevRowHeight = 0, nFaderAndPanHeight = 0;
  int bShowTransportControls = 1, bShowFaderAndPanControls = 1;
};
extern std::vector<tyPnlVars> gaPnlVars;

struct tyDispPanel {
  int nCuePtr = -1;
  int nSubPtr = -1;
  int nAudPtr = -1;
  std::string sSubType;
  int nStateDrawn = -1;
  bool bHideDevLabels = false;
  bool bLoadPending = false;
  std::array<bool, 16> bDevVisible{}, bDevNotOpen{}, bDevIgnored{}, bDevEnabled{};
  std::array<float, 16> fDevLevel{}, fDevPan{};
  std::array<bool, 16> bDevPanAvail{}, bDevHeldPan{};
  bool bAnyPan = false;
  int nCountDownShown = 0;
  std::string sLinkedText;
  bool bLoopReleaseEnabled = false;  // the item has a loop that can be released
  bool bFadeOutEnabled = false;      // a fade-out can be started
  int nLastDevNo = -1;
  std::array<std::string, 16> sDevices;
  int nFlashState = 0;
  int64_t qFlashTime = 0;
  int nSwitchIndex = 0, nSwitchScope = 0;
};
extern std::vector<tyDispPanel> gaDispPanel;
extern int gnLastDispPanel;  // highest panel index in use, -1 none

// One cue, sub-cue or item that may get a panel, in list order.
struct tyDisplayable {
  int nCuePtr = -1, nSubPtr = -1, nAudPtr = -1, nState = 0;
  int64_t qTimeCueStarted = 0;
  int nDisplayOrder = -1;
};
extern std::vector<tyDisplayable> gaDisplayable;
extern int gnLastDisplayable;

extern bool gbDispPanelsLoaded;
extern bool gbLoadingDispPanels;
extern bool gbLoadAllDispPanels;
extern int gnDispRefreshInterval;     // ms between refreshes, 0 every call
extern int64_t qLastDispPanelsUpdate;

// ---- Record and creation.
void initCuePanels(int nDevRows);
int Pnl_New(int nPnl, const std::string& sName, int nParent, int nLeft, int nTop, int nWidth, int nHeight);
void createCuePanelGadgets(int nPnl, int nParent, int nLeft, int nTop, int nWidth, int nHeight);
void Pnl_UserControl_Initialize(int nPnl);
void setOrigDisplaySettings(int nPnl);
int Pnl_Exists(int nPnl);
std::string buildPanelProcName(const std::string& sProcName, int nPnl);
// The name of a display panel (the cue-panel part of gadget names).
std::string getCuePanelName(int nCuePanelNo);

// ---- Layout.
void Pnl_SetVisible(int nPnl, int bVisible);
int Pnl_GadgetHeight(int nPnl);
void Pnl_SetWidth(int nPnl, int nWidth);

// ---- Progress slider and device faders.
void setDevFadersForAud(int nPnl, int pAudPtr);
void hideDevFaders(int nPnl);
// The level and pan an item's fader on panel record d stands at for device
// dev; the fill and the refresh both place the faders by them.
float panelLevelOfItem(const tyAud& a, int dev);
float panelPanOfItem(const tyAud& a, const tyDispPanel& d, int dev);
// The trim the fader law of an item's device fader reads the level through.
float panelTrimOfItem(const tyAud& a, int dev);
int getPanelProgressPos(int nPnl);
void setPanelProgressPos(int nPnl, int nPos);

// ---- The operator's faders.
void Pnl_SliderEventHandler(int nPnl);
void sldCueVol_Common(int nPnl, int d, int nValue);
void sldCuePan_Common(int nPnl, int d, int nValue);

// ---- Filling, assignment, refresh, states and information texts.
struct tySub;
struct tyProd;
// Sets a gadget's text only when it differs (no redraw otherwise).
void setTextIfDifferent(int nGadget, const std::string& sText);
void loadOneDispPanel(int nPnl, int pSubPtr, int pAudPtr, int bStateOnly);
void loadDispPanels();
void setDisplayOrder();
void loadNextCuePanels(int nBatch);
void refreshDispPanel(int pCuePtr, int pSubPtr, int pAudPtr, int bFull);
void reloadDispPanelForSub(int pSubPtr);
void setDispPanelCuesToNone();
struct tyAud;
// The fade-out time that the Fade out button of an item's panel fades it
// over: the list's own for the last file of a list that does not repeat,
// else the item's; 0 or less, none to offer.
int panelFadeOutTime(const tySub& s, const tyAud& a);
// The first display panel that shows the item, -1 none; any thread.
int getPanelIndexForAud(int pAudPtr);
// A cue its hide option keeps off the panels: "CP" always, "EC" unless the
// current mode shows hidden cues. Also read on the control thread: a shown
// cue that ends, or starts without a Go, has the panels given out again.
struct tyCue;
bool cueHiddenFromPanels(const tyCue& c);
// The items of a video/image or playlist sub-cue that have panels: the
// current one (or the one before it while it still plays), then the next.
std::vector<int> getPanelItemsOfSub(int pSubPtr);
// The item the panel of a one-item sub-cue shows: a control send's is the
// file of the message that is its MIDI file now, not an item left from a
// message changed since; -1 for none.
int getPanelItemOfSub(int pSubPtr);
void setDisplayPanFlags();
void setDispPanelsTransportControlsVisible(int bVisible, int bDeferLayout);
void setDispPanelsFaderAndPanControlsVisible(int bVisible, int bDeferLayout);
void updateDispPanels();
void updateDisplayPanel(int nPnl, int pCuePtr, int pSubPtr, int pAudPtr, int nFlags);
// ---- The operator's faders.
void Pnl_SliderEventHandler(int nPnl);
void sldCueVol_Common(int nPnl, int d, int nValue);
void sldCuePan_Common(int nPnl, int d, int nValue);

// ---- Layout, transport buttons and device faders.
// Lays a panel out for the main window's size: fY its vertical factor, fX
// its horizontal factor, 0 the main window's own.
void Pnl_Resize(int nPnl, float fY, float fX);
// The two fader layouts from the design positions and the main window's width.
void setSliderSizes(int nPnl);
// Puts the device labels and faders into the layout that the shown devices need.
void adjustSliderSizes(int nPnl, float fFactor);
void setPosTops(int nPnl, float fY);
// Moves every device row to its top.
void arrangeSliders(int nPnl);
// Gives the shown device labels one width, the widest text's, at least 50.
void adjustDevLabelSizes(int nPnl);
// Applies the active or inactive panel colours.
void drawPanelGradient(int nPnl);
int Pnl_GetVisible(int nPnl);
constexpr int JIX_PNL_KEEP = -65535;  // Pnl_ResizeGadget: leave the value as it is
void Pnl_ResizeGadget(const std::string& sProcName, int nPnl, int x, int y, int nWidth, int nHeight);
void setTransportControlsVisible(int nPnl, int bShow, int bRecordOnly);
void setFaderAndPanControlsVisible(int nPnl, int bShow, int bRecordOnly);

// Which devices the panel shows, their labels and the faders' kinds (pAudPtr
// -1 for a sub-cue without an item). setDevFadersForAud and setDevFadersForLC
// call it and then set the faders; hideDevFaders hides them all.
void loadPanelDevices(int nPnl, int pSubPtr, int pAudPtr);
// A level change's devices, the faders at the levels and pans it sets.
void setDevFadersForLC(int nPnl, int pSubPtr);

// The transport buttons, the switch combo and the clicks on the label and icon.
void Pnl_ButtonEventHandler(int nPnl);
void Pnl_btnPlay_Click(int nPnl);
void Pnl_btnPause_Click(int nPnl);
void Pnl_btnRelease_Click(int nPnl);
void Pnl_btnFadeOut_Click(int nPnl);
void Pnl_btnStop_Click(int nPnl);
void Pnl_btnRewind_Click(int nPnl);
void Pnl_btnShuffle_Click(int nPnl);
void Pnl_cboSwitch_Click(int nPnl);
void Pnl_imgType_Click(int nPnl);
void Pnl_lblSoundCue_Click(int nPnl);
void sldPnlProgress_Common(int nPnl, int nEvent);

// ---- Buttons, colours and state.
void setActiveOrComplete(int nPnl, int nState);
// The panel shows a state from counting down to completed (its sliders
// then take the active panels' background).
bool Pnl_ActiveOrComplete(int nPnl);
void setRunningInd(int nPnl, int nState);
// The timecode being sent is written into this panel's running indicator.
void showSentTimecodeInPanel(int nPnl);
void setDisplayButtons(int nPnl, int nState, int pLinkedAudPtr, int pLinkedSubPtr);
// Whether a panel showing item a of sub-cue s offers Shuffle.
bool panelOffersShuffle(const tySub& s, const tyAud* a);
// A list in random order whose first file in play order has not set off.
bool listOffersShuffle(const tySub& s);
void colorCueAndDescription(int nPnl, int pSubPtr);
void setPnlColorsForNextManualCue();
std::string loadOtherInfoTextForAud(int pAudPtr, const std::string& sPrefix, int bPanel);
void setOtherInfoText(int nPnl, const std::string& sText, int bError);
void colorOtherInfo(int nPnl, bool bError);
bool otherInfoColoredAsError(int nPnl);
// An item in error with a reason shows the reason on its panel's
// information line, laid out as an error (the fill and the refresh alike).
bool panelShowsErrorOf(const tyAud& a);
void buildDisplayInfoForCtrlSend(tySub& rSub, int nMsg);
void buildDisplayInfoForSub(int pSubPtr);
// The same for a record of either production, with that production's header.
void buildDisplayInfoForSub(tySub& rSub, const tyProd& rProd);
