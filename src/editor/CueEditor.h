#pragma once
// The cue editor's core: opening the editor on the running production,
// applying (saving) and closing it; the records it creates, deletes, moves,
// copies and pastes; the validation of cues, sub-cues, items and the whole
// production; the repair of links, labels and numbers after a structural
// edit; the preview of the edited sub-cue; files dropped on the tree. The
// editor changes the live arrays in place and records every change for
// undo. Main thread only, unless a declaration says otherwise.
#include <atomic>
#include <string>
#include <vector>

#include "model/Records.h"

// ---- Editor state (opening, applying and closing).
// 1 from startEditor until closeEditor (cleared too when a production is
// closed); read without a lock by the control thread and the playback code.
extern bool gbEditorOpen;
// The editor window is the active window; the control thread keeps it up to date.
extern std::atomic<bool> gbEditorHasFocus;
// The cue, sub-cue and item the panels show, -1 for none.
extern int nEditCuePtr;
extern int nEditSubPtr;
extern int nEditAudPtr;
// Set while startEditor selects its first node, so that the node click does
// not validate; the control thread clears it when it takes the node mailbox.
extern bool bEditorStarting;
// What the last display of a node used (-1 none).
extern int nLastShownCuePtr;
extern int nLastShownSubPtr;
extern int nLastShownAudPtr;
// The production header and the items as at the editor's opening and after
// every successful apply; the device part of the production panel edits the
// header's working copy grProdForDevChgs (model/CueCommon.h).
extern tyProd grProdHold;
// What the audio-file panel's Reset brings back of an item: its play
// settings and level points as held (the rest of an item is not needed, and
// copying whole items made the editor's opening slow on large productions).
struct tyHeldAud {
  decltype(tyAud::nFileDuration) nFileDuration{};
  decltype(tyAud::nStartAt) nStartAt{};
  decltype(tyAud::nEndAt) nEndAt{};
  decltype(tyAud::bContainsLoop) bContainsLoop{};
  decltype(tyAud::nLoopStart) nLoopStart{};
  decltype(tyAud::nLoopEnd) nLoopEnd{};
  decltype(tyAud::bLoopLinked) bLoopLinked{};
  decltype(tyAud::nFadeInTime) nFadeInTime{};
  decltype(tyAud::nFadeOutTime) nFadeOutTime{};
  decltype(tyAud::nFadeInType) nFadeInType{};
  decltype(tyAud::nFadeOutType) nFadeOutType{};
  decltype(tyAud::nLoopXFadeTime) nLoopXFadeTime{};
  decltype(tyAud::nNumLoops) nNumLoops{};
  decltype(tyAud::sStartAtCPName) sStartAtCPName{};
  decltype(tyAud::qStartAtSamplePos) qStartAtSamplePos{};
  decltype(tyAud::dStartAtCPTime) dStartAtCPTime{};
  decltype(tyAud::sLoopStartCPName) sLoopStartCPName{};
  decltype(tyAud::qLoopStartSamplePos) qLoopStartSamplePos{};
  decltype(tyAud::dLoopStartCPTime) dLoopStartCPTime{};
  decltype(tyAud::sLoopEndCPName) sLoopEndCPName{};
  decltype(tyAud::qLoopEndSamplePos) qLoopEndSamplePos{};
  decltype(tyAud::dLoopEndCPTime) dLoopEndCPTime{};
  decltype(tyAud::sEndAtCPName) sEndAtCPName{};
  decltype(tyAud::qEndAtSamplePos) qEndAtSamplePos{};
  decltype(tyAud::dEndAtCPTime) dEndAtCPTime{};
  decltype(tyAud::nMaxLevelPoint) nMaxLevelPoint{};
  decltype(tyAud::aPoint) aPoint{};
  // The rows' devices and tracks the points' items were held for.
  decltype(tyAud::sLogicalDev) sLogicalDev{};
  decltype(tyAud::sTracks) sTracks{};
};
extern std::vector<tyHeldAud> aHoldAud;
// The unsaved-changes state last given to setUnsavedChanges.
extern int gnUnsavedChanges;
// Set while displayCue / displayProd fill a panel: the undo recorders record
// nothing and the change handlers do nothing.
extern bool gbInDisplayCue;
extern bool gbInDisplayProd;
// Set while the editor's preview refresh writes gadget values.
extern bool gbInEditUpdateDisplay;
// The editor's field-changed flag (fieldChange).
extern bool gbFieldChanged;
// The refill marks of the device combos of the A, F, I and P panels.
extern bool gbRefillDevCboA, gbRefillDevCboF, gbRefillDevCboI, gbRefillDevCboP;
// Raised by the production panel when the production's default DMX fade time changed.
extern bool gbProdDefDMXFadeTimeChanged;
// Raised when a control-send device's For MTC option was clicked; valForMTC lowers it.
extern bool gbMTCCheckReqd;
// 1 inside one add action or paste: field setters treat an equal value as changed.
extern bool gbCreatingCueOrSub;
// A message box of the editor's drop is up.
extern bool gbMessageBoxOpen;

// Opens the editor from the main window on a cue (-1: the one the main
// window points at). Suspends the control thread and locks the cue list for
// the opening alone.
void callEditor(int pCuePtr);
// The main loop opens the editor on a cue at its next pass (-1 no particular
// cue), unless editing is locked: the lock keeps the editor shut whoever asks
// for it, a load's pending device changes or a recovered editor among them.
void askForEditor(int nEditCue);
extern int gnEditorCueReqd;  // 0 none asked for
void startEditor(int pCuePtr, int bClickFlag);
void holdDataForEditCancel();
// The device pages' copies of the maps taken again after a save or an import
// dropped maps that kept no device (nLastDevMapBefore: the last map index
// before it), unless device edits wait there.
void followDroppedDevMaps(int nLastDevMapBefore);
// Validates and writes the production; 1 when the file was written.
int editApplyChanges();
// Asks whether unsaved changes are to be saved; 1 when the caller must
// cancel what it was about to do.
int checkDataChanged(int nCreateDatabaseFlag);
void newProd();
void openProd();
void closeEditor();
void setUnsavedChanges(int nState);
// The unsaved state from the production's reasons to save: set while one is
// counted, cleared when none is (after a save), with both titles refreshed.
void refreshUnsavedChanges();
void setEditCueSubAudPtrs(int nCuePtr);
void displayProd();
void displayCue(int pCuePtr, int pSubPtr);
void redisplayEditorComponent();
void fcEditSubType(const std::string& sSubType);
void redoCueListTree(int nNodeKey);
// The tree after whole cues were put in or taken out and nothing else changed:
// only the nodes that differ are made again, then nNodeKey is shown as
// redoCueListTree shows it.
void updateCueListTree(int nNodeKey);
// The tree rebuilt after cues were put in by an import, showing the node of
// nNodeKey (none when 0 or less) in the panels even when its record takes
// the place of the one shown before.
void showImportedCues(int nNodeKey);

// ---- Field services and combos.
void buildEditCBO(int nGadgetNo, const std::string& sKind);
std::string buildCueForCBO(int pCuePtr);
std::string buildSubCueForCBO(int pSubPtr);
void setSubDescrToolTip(int nGadgetNo);
void fieldChange();
void fcEditLabelsFrozen();
void propogateProdDevs(const std::string& sType);
// The production's devices have changed: each panel's device combos are
// filled again the next time it is shown.
void markDevCombosForRefill();
int changeDevLogicalName(const std::string& sOldName, const std::string& sNewName);
void propagateProdDefDMXFadeTime();

// ---- Creating cues, sub-cues and items (the one place records enter the arrays).
int addCue(int pCuePtr);
int addSub(int pCuePtr, int pSubPtr);
int addAud(int pCuePtr, int pSubPtr, int pAudPtr);
int addSubToCue(int pCuePtr, int nSubNo, const std::string& sSubType);
int addAudToSub(int pCuePtr, int pSubPtr, int nCtrlSendIndex);
int newCue();
int newSub(int pCuePtr, int nSubNo, const std::string& sSubType);
int saveLastInfoForSub(const tySub& rSub);
int setSubInfoFromLastInfoForSub(tySub& rSub, const tyProd& rProd);
// The remembered level-change choice and timecode settings for new sub-cues.
extern int gnNewLCAbsRel;
extern int gnNewMTCFrameRate;
extern int gnNewMTCPreRoll;

// ---- Adding cues and sub-cues in the editor.
int checkOKToAddLiveInputCue();
int checkOKToAddLightingCue();
// The production's first lighting device row that holds a device; -1 when none does.
int firstLightingDevInUse();
// Another node shown, or another editing period: the place kept while a
// device was set up is the operator's no longer.
void forgetPlaceBeforeDevSetUp();
int checkOKToAddCtrlSendCue();
int checkOKToAddMTCCue();
int addCueWithSubCue(const std::string& sSubType, int bClickNode, int bMakeItems, const std::string& sFileName,
                     int bSkipValidation, int bFromList, const std::string& sFileList);
int addSubCue(const std::string& sSubType, int bMakeItems, const std::string& sFileName, int bSkipValidation);

// ---- Deleting, copying and pasting; the editor's clipboard.
extern std::vector<tyCue> aClipCue;
extern std::vector<tySub> aClipSub;
extern std::vector<tyAud> aClipAud;
extern int gnClipCueCount, gnClipSubCount, gnClipAudCount;
extern bool gbClipLoaded;
// A copy of an item that holds none of its live audio handles: it opens its
// own file when it is to play.
tyAud clipItem(const tyAud& a);
// A copied cue whose hotkey or MIDI cue number another cue holds gives them
// up (a hotkey cue becomes a manual one), so that the key and the number go
// on firing the cue they were given to.
void dropTakenCueKeys(tyCue& rCopy, bool bHotkeyTaken, bool bMidiTaken);
void copyCueOrSubToClipboard();
int delCueOrSubCheck(const std::string& sAction, int bNoConfirm);
void pasteFromClipboard(int bRedoTree);
// Takes the cue out with all it holds; pBase, when given, receives the
// records as they were just before (for setCuePtrsAfterCueRemoved).
struct tyCueAddBase;
int delCue(int nNodeKey, const std::string& sAction, tyCueAddBase* pBase = nullptr);
// A cue about to be taken out of the list (a delete, or its Redo) is
// stopped and gives back its files and channels: once out, no record of the
// list holds them, and nothing would stop or free them.
void stopAndCloseCueTakenOut(int c);
int delSubForNodeKey(int nNodeKey);
// Takes the sub-cue out of its cue; with bRepair the references and the
// hotkey table are brought up to date after it, without it the caller does
// that before anything reads them. bRowsCurrent: the rows that aim at
// sub-cues hold their targets' numbers, so they are numbered again only
// when the cue's own numbers change.
int delSubForSubPtr(int pSubPtr, bool bRepair = true, bool bRowsCurrent = false);
void delAudForAudPtr(int pAudPtr);

// ---- Moving cues and sub-cues.
int moveUpOrDown(int pCuePtr, int pSubPtr, int nNodeKey, int bUp);
int moveLeft(int pCuePtr, int pSubPtr, int nNodeKey);
int moveRightUp(int pCuePtr, int pSubPtr, int nNodeKey);
int moveOneSub(int pSubPtr, int pTargetCuePtr, int nNewSubNo);
int autoSetNodeExpanded(int pCuePtr);

// ---- Validation messages.
// The gadget that gets the keyboard focus after the current event when a
// validation failed; 0 none.
extern int gnFocusGadgetAfterValidation;
void valErrMsg(int nGadgetNo, const std::string& sMessage);
void valErrMsgTxt(int nGadgetNo, const std::string& sMessage);
void valErrMustBeEntered(int nGadgetNo, int nLabelGadgetNo);
void valAudErrMsg(int pAudPtr, const std::string& sFieldCode, const std::string& sMessage, int nDevNo, int nAudNo);
// The rules the editor applies when it leaves a sub-cue, run on the records as
// they stand, for one of its items (pAudPtr above 0) or for the sub-cue with
// all its items: "" when they pass, else the refusal the editor would show.
// Nothing is shown, focused or changed: for tools that check the values they
// plan to write before writing any.
std::string subRulesRefusal(int pSubPtr, int pAudPtr);
std::string addBracketedText(int nGadgetNo, int nGadgetNo2);
void markValidationOK(int nGadgetNo);
// Runs the check pending on gadget g through step; true when none is pending
// or it passes, which marks the gadget valid.
bool validatePendingGadget(int g, int (*step)(int));
int getRelTime(int nTime, int nBaseTime);
// The field caption of a label gadget: line feeds become blanks, trimmed.
std::string fieldCaption(int nLabelGadgetNo);

// ---- Cue, sub-cue, item and production-wide validation.
int valCue(int bSkipLabelChecks);
int valSub();
int valAud(int pAudPtr, int nAudNo);
int valProd();
int valForMTC();
// The control-send slots that mark a MIDI Out device for timecode, one bit each.
unsigned timecodeMarksOf(const tyProd& rProd);
int validateChanges();

// ---- Links, labels and numbering.
void resyncCuePtrs(int pCuePtr);
// Numbers the cue's sub-cues (and their items unless nFlag is 1) in chain
// order and the level changes and stop/fade/release rows that aim at any
// sub-cue by its reference; true when a number changed.
bool renumberSubNos(int pCuePtr, int nFlag);
// The two halves of that: the cue's own sub-cues and items, and the rows
// that aim at any sub-cue; each true when a number changed.
bool renumberCueSubNos(int pCuePtr, int nFlag);
bool renumberRowsToTargets();
void setChildInfoForCue(int pCuePtr);
std::string generateNextCueLabel(const std::string& sPrevLabel, int nIncrement, const std::string& sPrefix,
                                 int nFlag);
void promoteSubDescrIfReqd(const std::string& sOldSubDescr, const std::string& sChangeDescr);
std::string buildLiveInputDescr(int pSubPtr);
void setResyncLinksReqd(int pAudPtr);
int getCuePtrForNodeKey(int nNodeKey);
int getSubPtrForNodeKey(int nNodeKey);
int getLastSubForCue(int pCuePtr);

// ---- Preview of the edited sub-cue.
extern bool gbInEditPlaySub;
void editPlaySub(int nFirstArg, int nStartItem);
void editUpdateDisplay(int nForce);
// The edited cue's display panels follow a level or pan set in the editor
// (their refresh compares each fader with its item's level and pan): no
// playback asks for that while the cue stands idle.
void showEditedLevelsOnPanels();
// The level an idle item's device starts at, as opening it gives it:
// silence when it fades in.
float idleStartLevel(const tyAud& a, int d);
// An idle item's current level and pan become those it starts at, which its
// display panel shows.
void takeIdleStart(tyAud& a, int d);

// ---- Level-change starting level.
// The type letter of the target found ("A", "F", "I", "P", or "L" when an
// earlier level change applied last). While a panel is being filled
// (gbInDisplaySub, editor/EditorShared.h) only the starting values are written.
extern std::string sLCTargetType;
void getInitLevelAndPan();

// ---- Files dropped on the editor's tree.
// The drag-and-drop callback of the tree: state 1 entered, 2 moved, 3 left,
// 4 dropped; always 1.
int DropCallback(int nTarget, int nState, int nFormat, int nAction, int x, int y);
int pasteCuesFromOLE(const std::string& sFiles);
