#pragma once
// The level change sub-cue editor: a type-L sub-cue shown in the panel that
// windows/SubPanels.h lays out, its target chosen among the earlier sub-cues
// that play media, its device rows filled from the target, every field
// validated and stored under undo, and the test that plays the target and
// runs the change on it. Main thread only.
#include <string>

struct tySub;

constexpr int JIX_WQL_PANEL = 1009;
// What a manual-override mark is for.
constexpr int JIX_WQL_OVERRIDE_LEVEL = 0, JIX_WQL_OVERRIDE_PAN = 1;

// The panel's state (main thread only).
struct tyWQLState {
  std::string sLevelFieldName, sPanFieldName;  // from the column headers, in the user's language
  bool bValidatingStartAt = false;
  int nInitCue = -1, nInitSub = -1;  // the earlier change that gave the before-change values
  float fBaseDB[16] = {};            // the adjust-all shortcuts' base levels
  int nAdjustSteps = 0;
  bool bLevelsChanged = true;  // the next adjust-all takes a new base
  bool bLevelOverride[16] = {}, bPanOverride[16] = {};
};
extern tyWQLState rWQL;

// ---- The panel, its display and its routing.
void WQL_Form_Load();
void WQL_drawForm();
void displaySubL(int pSubPtr);
void WQL_EventHandler();
bool WQL_valGadget(int nGadgetNo);
bool WQL_formValidation();
void WQL_adjustForSplitterSize();
void registerPanelL();
void WQL_cboLCCue_Click();
void WQL_DisplayOrHidePlayAtReqdLvlAndPan();

// ---- Levels, pans and durations of the rows.
void WQL_cboAbsRel_Click();
void WQL_fcLCAbsRel();
void WQL_fcLCSameLevel();
// A choice of the panel (nChoice) with every row's level and pan, as the undo
// record of a choice that also moves the levels judges a change: "same
// level" ticked gives every row the first row's level, kept when unticked;
// a relative change an absolute level cannot hold comes back smaller. Judged
// by the choice alone, such a step there and back would be dropped.
std::string WQL_levelsUndoValue(const tySub& L, int nChoice);
void WQL_fcLCSameTime();
void WQL_fcTxtLCTimes();
void WQL_fcSldLCLevel(int n);
void WQL_levelsChanged();
void WQL_refreshTargetDevices(int nTargetSub);
// An idle level change whose target Undo or Redo put back or took away is
// ready to run, or not, as after the choice itself.
void WQL_setStateAfterTargetPutBack(int j);
void WQL_fcSldLCPan(int n);
void WQL_fcTxtLCDBLevel(int n);
void WQL_fcTxtLCPan(int n);
void WQL_btnLCCenter_Click(int n);
void WQL_chkLCInclude_Click(int n);
void WQL_cmdLCReset_Click();
void WQL_adjustAllLevels(int nStep);
int WQL_txtLCDBLevel_Validate(int n);
// The refusal of level sLevel on row n of level change j as being above the
// row's trim, "" when the trim allows it (a relative change is not judged).
std::string WQL_levelAboveTrimRefusal(int j, int n, const std::string& sLevel);
int WQL_txtLCPan_Validate(int n);
int WQL_txtLCTime_Validate(int n);
int WQL_txtLCStartAt_Validate();
void WQL_setManualOverrideIfReqd(int n, int nKind);
void WQL_clearManualOverrides();
void WQL_adjustPlayingLevelsIfReqd();
void WQL_displayDBActualLevelsIfReqd();
bool WQL_checkLCStartAt();
// Whether row n's target device has exactly two output channels (a
// video/image target always offers pan).
bool WQL_rowOffersPan(int n);
// The trim factor of the target's device on row n.
float WQL_trimFactor(int n);
// The text a relative change shows: the change its text plays, signed (its
// gain read back as dB would stop at -75).
std::string WQL_relChangeText(const std::string& sChange);
// The text an absolute level shows in its row's box: a gain above 0 dB with
// its plus, so that the box reads the same however the level got there.
std::string WQL_absLevelText(float fLevel);

// ---- The rows from the target.
void populateLCAudioDevs(int pSubPtr);
void displayDevL();

// ---- The test.
// The item the test starts: a video's or playlist's first file in its play
// order (a random list's need not be its first file), else the target item.
int WQL_testItem();
// The item a rewind, pause or resume acts on and a level typed is heard on:
// a video's or playlist's file now playing (its first may have ended), else
// the target item.
int WQL_heldItem();
void editPlayLCCue();
void editPlayLevelChange();
void WQL_transportBtnClick(int nCode);
void editUpdateDisplayL();
