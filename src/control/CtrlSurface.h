#pragma once
// The control surfaces (two models in their factory preset 1, control
// changes on channel 1 both ways): what an incoming control change does, the
// feedback that keeps the surface's faders, rings and lights in line with
// the faders window, the surface reset and the BCF2000's fader assignment;
// and the least of the faders window that the surface drives: the list of
// fader strips with their levels, selection and mutes.
#include <string>
#include <vector>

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

// ---- The faders window's strips: live inputs first, then outputs, then
// the master (gaFaderCtrl, 1-based).
struct tyFaderCtrl {
  int nCtrlType = 0;  // 1 live input, 2 output, 3 master
  int nCtrlNo = 0;    // within its type, from 1
  std::string sCtrlLabel;
  std::string sLogicalDev;
  int nDevPtr = -1;        // gaDev() of the current map, -1 none
  int nLogicalDevNo = -1;  // in the production's device table, -1 the master
  bool bMute = false;
  bool bSolo = false;
  float fLevel = 0.0f;
  std::string sLevelDB;
  int nSliderValue = 0;  // the level slider's position, 0 to 10000
};
extern std::vector<tyFaderCtrl> gaFaderCtrl;
struct tyWCN {
  int nInputCount = 0, nOutputCount = 0, nMasterCount = 0, nCtrlCount = 0;
  int nMasterCtrl = -1;
  int nSelectedCtrl = -1;
};
extern tyWCN grWCN;

void WCN_initControllers();
// Takes the devices' levels over and sends them to the surface.
void WCN_primeControllers();
void WCN_setFader(int nKind, int nIndex, int nSliderValue, bool bSend);
void WCN_fcSldLevel(int nStrip, bool bSend);
void WCN_selectController(int nStrip, int nValue);
void WCN_processMuteButton(int nStrip);
void WCN_setAllFaders();
// The surface's actions handed over to the main thread arrive here.
void WCN_EventHandler(const tyGuiEvent& ev);
