#pragma once
// The control surfaces (two models in their factory preset 1, control
// changes on channel 1 both ways): what an incoming control change does, the
// feedback that keeps the surface's faders, rings and lights in line with
// the faders window, the surface reset and the BCF2000's fader assignment;
// and the faders window, which the surface drives.
#include <string>
#include <vector>

#include "model/Records.h"
#include "platform/gui/Gui.h"

constexpr int WCN = 4;  // the faders window

// Models (nController) and configurations (nCtrlConfig).
constexpr int JIX_CTRL_BCF2000 = 1, JIX_CTRL_BCR2000 = 2, JIX_CTRL_MM2 = 3;
constexpr int JIX_CTRLCONF_BCF2000_PRESET_A = 1, JIX_CTRLCONF_BCR2000_PRESET_A = 2,
              JIX_CTRLCONF_BCR2000_PRESET_B = 3;
// The BCF2000's fader assignments (grGeneralOptions.nFaderAssignments).
constexpr int JIX_FADERS_OUT_1_7_M = 0, JIX_FADERS_IN_1_8 = 1;
// Control kinds, as the incoming table gives them and the feedback takes them.
constexpr int JIX_CTRL_LIVE_INPUT = 1, JIX_CTRL_OUTPUT = 2, JIX_CTRL_MASTER = 3, JIX_CTRL_SELECT = 4,
              JIX_CTRL_EQ_KNOB = 5, JIX_CTRL_EQ_GROUP = 6, JIX_CTRL_MUTE = 7;
// Custom events posted to the main window.
constexpr int JIX_EVENT_GO = 65537, JIX_EVENT_NEXT_CUE = 65539, JIX_EVENT_PREV_CUE = 65540,
              JIX_EVENT_TOP_CUE = 65541,
              JIX_EVENT_FADER_ASSIGNMENTS = 65543, JIX_EVENT_STOP_EVERYTHING = 65544;

// The surface's entry for one message from its input port (message type as
// the status byte's high nibble, 11 a control change; channel from 1); on
// the MIDI input callback's thread. Fader, knob, select, group and mute
// actions are handed to the main thread.
void processMidiControllerMsg(int nMsgType, int nChannel, int nController, int nValue);
// Feedback for one control; true when a message was sent.
bool sendControllerMsg(int nKind, int bFader, int nIndex, int nValue);
void resetController();
void resetControllerSelectButtons(int nSelected);
void setFaderAssignments();
int sliderValueToMidiValue(int nValue);
int midiValueToSliderValue(int nMidiValue);

// ---- The faders window (window 4): one strip per live input, then per
// output, then the master (gaFaderCtrl, 1-based), the equalisation panel of
// the selected live input, and the levels sent back to the surface. Main
// thread only; the surface's actions are handed to it.
struct tyFaderCtrl {
  // The strip's gadgets, 0 while the window is closed or for a kind that
  // has none.
  int nCntCtrl = 0;
  int nCvsEQInd = 0;
  int nCvsLabel = 0;
  int nCvsLive = 0;
  int nCvsMute = 0;
  int nCvsSelect = 0;
  int nCvsSolo = 0;
  int nSldLevel = 0;  // the level slider
  int nCtrlType = 0;  // 1 live input, 2 output, 3 master
  int nCtrlNo = 0;    // within its type, from 1
  std::string sCtrlLabel;
  std::string sLogicalDev;
  int nDevPtr = -1;        // gaDev() of the current map, -1 none
  int nLogicalDevNo = -1;  // slot in the production's device table as the list was built, -1 the master
  bool bLiveOn = false;
  bool bMute = false;
  bool bSolo = false;
  float fLevel = 0.0f;
  std::string sLevelDB;
  std::string sSavedLevelDB;
  tyDev rOrigDev;        // the device as taken over or last written to the map file
  int nSliderValue = 0;  // the level slider's position, 0 to 10000 (kept while closed)
};
extern std::vector<tyFaderCtrl> gaFaderCtrl;
struct tyWCN {
  bool bClearSolosBtn = false;
  bool bEQPanel = false;
  int nInputCount = 0, nOutputCount = 0, nMasterCount = 0, nCtrlCount = 0;
  int nMasterCtrl = -1;
  int nInputSolos = 0, nOutputSolos = 0;
  int nSelectedCtrl = -1;
  int nProdRef = -1, nDevMapId = -1;  // the production and device map the strips' device indexes belong to
};
extern tyWCN grWCN;
// The window is shown (the equalisation's save reason is
// gbCtrlSurfaceEQChanged).
extern bool gbFadersWindowOpen;

// The window's own gadgets, 0 when absent.
struct tyWCNGadgets {
  int txtDummy = 0;
  int cntEQPanel = 0;
  int cvsLoCut = 0;
  int cvsEQBand[2] = {};
  int lblLoCutFreq = 0;
  int lblEQGain[2] = {}, lblEQFreq[2] = {}, lblEQQ[2] = {};
  int cntKnob[7] = {};
  int lblSelection = 0;
  int cvsInputTitle = 0, cvsOutputTitle = 0, cvsMasterTitle = 0;
  int cvsFaderAssignments[2] = {};
  int btnClearSolos = 0, btnSave = 0, btnClose = 0, btnSetup = 0;
};
extern tyWCNGadgets gWCN;
// The faders window's gadget background colour (start-up sets it before any
// window exists); the rotary knobs take it as their back colour.
extern int gnFadersWindowBackColor;
// Colours (0x00BBGGRR) of the strips.
constexpr int JIX_WCN_STRIP_BACK = 0x606060, JIX_WCN_LABEL_BACK = 0x404040, JIX_WCN_LIGHT_GREY = 0xC0C0C0,
              JIX_WCN_ORANGE = 0x00A5FF, JIX_WCN_MUTE_ON = 0x4080FF, JIX_WCN_SOLO_ON = 0x00D900,
              JIX_WCN_LIVE_ON = 0x00FFFF, JIX_WCN_ASSIGNED = 0x00FF00;

// Builds the window's controls for the list as WCN_Form_Show prepared it;
// false when the window cannot be opened.
bool createfmControllers();

void WCN_Form_Show();
// Closes the window after the mute and solo question; false when the
// operator kept it open.
bool WCN_Form_Unload();
// Closes an open window, mutes and solos cleared, without asking: for a
// production being loaded or cleared. The note that reopens it at the next
// start stays.
void WCN_closeForProductionChange();
void WCN_displayFadersWindowIfReqd();
void WCN_initControllers();
// Takes the devices' levels over and sends them to the surface.
void WCN_primeControllers();
void WCN_setFader(int nKind, int nIndex, int nSliderValue, bool bSend);
void WCN_fcSldLevel(int nStrip, bool bSend);
// The master strip shows a master level set from elsewhere (a remote app,
// DMX or MIDI cue control) while the window is open and holds the master,
// and the surface's master fader follows. Main thread; the strip's own moves are no
// change.
void WCN_followMasterLevel(float fLevel);
void WCN_setKnob(int nKnob, int nMidiValue, bool bSend);
void WCN_processKnobValue(int nKnob, bool bSend, bool bApply);
void WCN_primeKnobs();
void WCN_selectController(int nStrip, int nValue);
void WCN_selectEQGroup(int nGroup, int nMode);
void WCN_processMuteButton(int nStrip);
void WCN_cvsSolo_Event(int nStrip);
void WCN_applySolos(int nType);
void WCN_btnClearSolos_Click();
void WCN_btnSave_Click();
void WCN_checkEQChanged();
// The strip's device in the current map, nullptr when it has none (or the
// list belongs to another device map).
tyDev* WCN_stripDev(int nStrip);
// Feedback goes to the surface: it is in use and its output port is known.
bool WCN_surfaceInUse();
bool WCN_isControllerUsingEQ(int nStrip);
void WCN_setLiveOnInds();
void WCN_setAllFaders();
// The strips whose devices an Apply of device changes (or its Undo or Redo)
// renamed take the new names, so that the window goes on controlling them.
void WCN_followDevNames();
void WCN_resetOrigDevs();
void WCN_drawFaderAssignmentsIfReqd();
// The surface's mute light of a live-input strip, as its mute now stands.
void WCN_sendMuteLight(int nStrip);
// Drawing of the strips and the panel (nothing while the window is closed).
void WCN_setButtons(int nStrip);
void WCN_setLabel(int nStrip);
void WCN_setSelectButtons();
void WCN_setEQLabels(int nStrip);
void WCN_setWindowButtons();
// The window's events, and the surface's actions handed over to the main
// thread.
void WCN_EventHandler(const tyGuiEvent& ev);
// Carries out a surface action handed over by processMidiControllerMsg;
// false when the event is not one.
bool WCN_doSurfaceAction(const tyGuiEvent& ev);
