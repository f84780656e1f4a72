// Undo and redo replay over a scripted series of edits of every recorder kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "ModelFixture.h"
#include "platform/audio/JixAudio.h"
#include "model/CueListHandler.h"
#include "audio/TestTone.h"
#include "common/Levels.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "editor/EditorShared.h"
#include "graph/LvlEnv.h"
#include "model/UndoRedo.h"
#include "playback/CueLoad.h"
#include "playback/GoControl.h"
#include "playback/HotkeyTable.h"
#include "playback/Threads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/StartUpPhases.h"

using namespace modeltest;

namespace {

// The production as it stands: every cue, every existing sub-cue and item
// (by slot) and the header.
struct Snapshot {
  int nLastCue = 0;
  std::vector<tyCue> cues;
  std::vector<std::pair<int, tySub>> subs;
  std::vector<std::pair<int, tyAud>> auds;
  std::unique_ptr<tyProd> prod;
};

Snapshot takeSnapshot() {
  Snapshot s;
  s.nLastCue = gnLastCue;
  for (int i = 1; i <= gnLastCue; i++) s.cues.push_back(aCue[i]);
  for (int j = 1; j <= gnLastSub; j++)
    if (aSub[j].bExists) s.subs.emplace_back(j, aSub[j]);
  for (int k = 1; k <= gnLastAud; k++)
    if (aAud[k].bExists) s.auds.emplace_back(k, aAud[k]);
  s.prod = std::make_unique<tyProd>(grProd);
  return s;
}

void expectSame(const Snapshot& want, const char* sWhen) {
  Snapshot got = takeSnapshot();
  ASSERT_EQ(got.nLastCue, want.nLastCue) << sWhen;
  for (size_t i = 0; i < want.cues.size(); i++)
    EXPECT_TRUE(got.cues[i] == want.cues[i]) << sWhen << ": cue " << i + 1;
  ASSERT_EQ(got.subs.size(), want.subs.size()) << sWhen;
  for (size_t n = 0; n < want.subs.size(); n++) {
    EXPECT_EQ(got.subs[n].first, want.subs[n].first) << sWhen;
        EXPECT_TRUE(got.subs[n].second == want.subs[n].second)
        << sWhen << ": sub-cue " << want.subs[n].first;
  }
  ASSERT_EQ(got.auds.size(), want.auds.size()) << sWhen;
  for (size_t n = 0; n < want.auds.size(); n++) {
    EXPECT_EQ(got.auds[n].first, want.auds[n].first) << sWhen;
        EXPECT_TRUE(got.auds[n].second == want.auds[n].second)
        << sWhen << ": item " << want.auds[n].first;
  }
  EXPECT_TRUE(*got.prod == *want.prod) << sWhen << ": production";
}

// ---- editor operations, each bracketed by the recorders as the editors do;
// a structural edit relinks the records afterwards, as the editor does ----

void changeProdTitle(const std::string& s) {
  int32_t h = preChangeProdS(grProd.sTitle, "Title");
  grProd.sTitle = s;
  postChangeProdS(h, s);
}

void changeProdMasterLevel(float f) {
  int32_t h = preChangeProdF(grProd.fMasterLevel, "Master Level", -5, JIX_UNDO_ACTION_CHANGE, -1, 0x400);
  grProd.fMasterLevel = f;
  postChangeProdF(h, f);
}

void changeProdDefFadeIn(int n) {
  int32_t h = preChangeProdL(grProd.nDefFadeInTime, "Default Fade In Time");
  grProd.nDefFadeInTime = n;
  postChangeProdL(h, n);
}

void changeSubDescr(int j, const std::string& s) {
  int32_t h = preChangeSubS(aSub[j].sSubDescr, "Description", j);
  aSub[j].sSubDescr = s;
  postChangeSubS(h, s, j);
}

void changeAudDescr(int k, const std::string& s) {
  int32_t h = preChangeAudS(aAud[k].sAudDescr, "Description", k);
  aAud[k].sAudDescr = s;
  postChangeAudS2(h, s, k);
}

void changeCueDescr(int i, const std::string& s) {
  int32_t h = preChangeCueS(aCue[i].sDescr, "Description", i, JIX_UNDO_ACTION_CHANGE, -1, 0x1000);
  aCue[i].sDescr = s;
  postChangeCueS(h, s, i);
}

void changeSubRelStart(int j, int n) {
  int32_t h = preChangeSubL(aSub[j].nRelStartTime, "Relative Start Time", j);
  aSub[j].nRelStartTime = n;
  postChangeSubL2(h, n, j);
}

void changeSubPan(int j, int nDev, float f) {
  int32_t h = preChangeSubF(aSub[j].fPLPan[nDev], "Pan", j, JIX_UNDO_ACTION_CHANGE, nDev);
  aSub[j].fPLPan[nDev] = f;
  postChangeSubF2(h, f, j, nDev);
}

void changeAudRelLevel(int k, float f) {
  int32_t h = preChangeAudF(aAud[k].fRelLevel, "Relative Level", k);
  aAud[k].fRelLevel = f;
  postChangeAudF2(h, f, k);
}

void changeAudFadeIn(int k, int n) {
  int32_t h = preChangeAudL(aAud[k].nFadeInTime, "Fade In Time", k);
  aAud[k].nFadeInTime = aAud[k].nCurrFadeInTime = n;  // as the editor types it
  postChangeAudL2(h, n, k);
}

int addCueAtEnd(const std::string& sLabel) {
  int32_t h = preChangeCueL(0, "Add Cue " + sLabel, -1, JIX_UNDO_ACTION_ADD_CUE, -1, 6, 88000);
  int i = addCue(sLabel);
  aCue[i].nCueId = 88000;
  postChangeCueL(h, 1, i);
  setCuePtrs(0);
  return i;
}

void deleteLastCue() {
  int i = gnLastCue;
  int32_t h = preChangeCueL(0, "Delete Cue", i, JIX_UNDO_ACTION_DELETE, -1, 6);
  for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    aSub[j].bExists = false;
    for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aAud[k].bExists = false;
  }
  gnLastCue--;
  gnCueEnd--;
  postChangeCueL(h, 1, -1);
  setCuePtrs(0);
}

void moveCue(int nFrom, int nTo) {
  int32_t h = preChangeCueL(nFrom, "Move Cue", nFrom, JIX_UNDO_ACTION_MOVE_CUE, -1, 6);
  tyCue c = aCue[nFrom];
  for (int i = nFrom; i > nTo; i--) aCue[i] = aCue[i - 1];
  aCue[nTo] = c;
  resyncCuePtrs(-1);
  postChangeCueL(h, nTo, nTo);
  setCuePtrs(0);
}

int addSubToCue(int i, const std::string& sType) {
  int32_t h = preChangeSubL(0, "Add Sub-Cue", -1, JIX_UNDO_ACTION_ADD_SUB, -1, 6, 77000);
  int j = addSub(i, sType);
  aSub[j].nSubId = 77000;
  postChangeSubL2(h, 1, j);
  setCuePtrs(0);
  return j;
}

void deleteSub(int j) {
  int32_t h = preChangeSubL(0, "Delete Sub-Cue", j, JIX_UNDO_ACTION_DELETE, -1, 6);
  delSubForSubPtr(j);
  postChangeSubL2(h, 1, -1);
  setCuePtrs(0);
}

void moveSub(int j, int nTargetCue, int nSubNo) {
  int32_t h = preChangeSubL(aSub[j].nCueIndex, "Move Sub-Cue", j, JIX_UNDO_ACTION_MOVE_SUB, -1, 6);
  moveOneSub(j, nTargetCue, nSubNo);
  postChangeSubL2(h, aSub[j].nCueIndex, j);
  setCuePtrs(0);
}

int addItem(int j) {
  int32_t h = preChangeAudL(0, "Add File", -1, JIX_UNDO_ACTION_ADD_AUD, -1, 0x20, 66000);
  int k = addAud(j);
  aAud[k].nAudId = 66000;
  generatePlayOrder(j, true);  // the playlist's play order takes the new item in
  postChangeAudL2(h, 1, k);
  setCuePtrs(0);
  return k;
}

void deleteItem(int k) {
  int32_t h = preChangeAudL(0, "Delete File", k, JIX_UNDO_ACTION_DELETE, -1, 0x20);
  const int j = aAud[k].nSubIndex;
  delAudForAudPtr(k);
  resyncCuePtrs(aAud[k].nCueIndex);
  generatePlayOrder(j, true);  // and leaves the deleted item out of the order and the count
  postChangeAudL2(h, 1, -1);
  setCuePtrs(0);
}

// Undo as the editor does it: when the undone group changed the structure
// (flag 0x2), the records are relinked afterwards.
int undoAsTheEditor(tyUndoRedoResult& r) {
  const int g = undoLastGroup(r);
  if (r.nAllFlags & 0x2) setCuePtrs(0);
  return g;
}

class UndoReplay : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    q1 = addCue("Q1");
    f1 = addSub(q1, "F");
    a1 = addAud(f1);
    q2 = addCue("Q2");
    e2 = addSub(q2, "E");
    p2 = addSub(q2, "P");
    a2 = addAud(p2);
    a3 = addAud(p2);
    q3 = addCue("Q3");
    n3 = addSub(q3, "N");
    resyncCuePtrs(-1);
    setCuePtrs(0);
    // The playlists have their play order, as after a load.
    generatePlayOrder(f1, true);
    generatePlayOrder(p2, true);
  }
  // One group per edit: every record kind, every value kind, and adds,
  // deletes and moves. With nSaveAfter, the production is saved after that
  // many groups.
  void editEveryKind(int nSaveAfter = -1) {
    const std::function<void()> edits[] = {
        [] { changeProdTitle("Opening night"); },
        [] { changeProdMasterLevel(0.5f); },
        [] { changeProdDefFadeIn(1200); },
        [this] { changeCueDescr(q1, "House lights"); },
        [this] { changeSubRelStart(e2, 1500); },
        [this] { changeSubDescr(e2, "Programme note"); },
        // Fields no derivation reads back into other records: an item added
        // later re-derives its playlist's items, which no undo records.
        [this] { changeSubPan(f1, 3, 0.25f); },
        [this] { changeAudFadeIn(a1, 2000); },
        [this] { changeAudRelLevel(a1, 60.0f); },
        [this] { changeAudDescr(a1, "Overture take 2"); },
        [this] { q4 = addCueAtEnd("Q4"); },
        [this] { m4 = addSubToCue(q4, "N"); },
        [this] { addSubToCue(q1, "E"); },
        [this] { addItem(p2); },
        [this] { deleteItem(a2); },
        [this] { deleteSub(n3); },
        [this] { moveSub(m4, q2, 1); },
        [] { moveCue(3, 1); },
        [] { deleteLastCue(); },
    };
    int n = 0;
    for (const auto& edit : edits) {
      edit();
      if (++n == nSaveAfter) setLatestUndoGroupIdAtSave();
    }
  }
  int q1 = 0, f1 = 0, a1 = 0, q2 = 0, e2 = 0, p2 = 0, a2 = 0, a3 = 0, q3 = 0, n3 = 0, q4 = 0, m4 = 0;
};

}  // namespace

TEST_F(UndoReplay, EveryKindOfEditUndoneToTheStartAndRedoneToTheEnd) {
  Snapshot start = takeSnapshot();

  editEveryKind();
  const int nGroups = grUndo.nUndoGroupPtr + 1;
  ASSERT_EQ(nGroups, 19);
  Snapshot end = takeSnapshot();

  tyUndoRedoResult r;
  for (int g = nGroups - 1; g >= 0; g--) ASSERT_EQ(undoAsTheEditor(r), g);
  EXPECT_EQ(undoLastGroup(r), -1);
  expectSame(start, "after undoing everything");
  EXPECT_FALSE(changedSinceLastSave());
  EXPECT_TRUE(sanityCheck()) << shownMessages();  // the editor checks after every undo

  for (int g = 0; g < nGroups; g++) ASSERT_EQ(redoLastGroup(r), g);
  EXPECT_EQ(redoLastGroup(r), -1);
  expectSame(end, "after redoing everything");
  EXPECT_TRUE(sanityCheck()) << shownMessages();

  // The copies stay: undo, redo, undo, redo of one group ends as after it.
  undoAsTheEditor(r);
  redoLastGroup(r);
  undoAsTheEditor(r);
  redoLastGroup(r);
  expectSame(end, "after undo and redo twice");
}

TEST_F(UndoReplay, TheSavedPositionFollowsUndoAndRedo) {
  constexpr int nSaved = 6;  // groups done when the production was saved
  editEveryKind(nSaved);
  const int nGroups = grUndo.nUndoGroupPtr + 1;
  EXPECT_TRUE(changedSinceLastSave());
  tyUndoRedoResult r;
  // Exactly at the saved group the production counts as unchanged.
  while (undoLastGroup(r) >= 0)
    EXPECT_EQ(changedSinceLastSave(), grUndo.nUndoGroupPtr != nSaved - 1) << grUndo.nUndoGroupPtr;
  EXPECT_TRUE(changedSinceLastSave());
  while (redoLastGroup(r) >= 0)
    EXPECT_EQ(changedSinceLastSave(), grUndo.nUndoGroupPtr != nSaved - 1) << grUndo.nUndoGroupPtr;
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups - 1);

  // A save after undoing: the redoable groups stay until the next change.
  for (int g = 0; g < 3; g++) undoLastGroup(r);
  setLatestUndoGroupIdAtSave();
  EXPECT_FALSE(changedSinceLastSave());
  EXPECT_TRUE(redoAvailable());
  redoLastGroup(r);
  EXPECT_TRUE(changedSinceLastSave());
}

TEST_F(UndoReplay, NothingToUndoOrRedoLeavesEverythingAlone) {
  Snapshot start = takeSnapshot();
  tyUndoRedoResult r;
  r.nCuePtr1 = 5;
  EXPECT_EQ(undoLastGroup(r), -1);
  EXPECT_EQ(redoLastGroup(r), -1);
  EXPECT_EQ(r.nCuePtr1, -1);
  EXPECT_EQ(grUndo.nUndoGroupPtr, -1);
  expectSame(start, "after empty replays");
}

TEST_F(UndoReplay, OneActionOverACueAndItsSubCueUndoesBoth) {
  // The cue change opens the action; the sub-cue change joins it.
  int32_t hCue = preChangeCueS(aCue[q2].sDescr, "Description", q2);
  int32_t hSub = preChangeSubS(aSub[e2].sSubDescr, "Description", e2);
  aCue[q2].sDescr = "Memo cue";
  aSub[e2].sSubDescr = "Memo";
  postChangeSubS(hSub, "Memo", e2);
  postChangeCueS(hCue, "Memo cue", q2);
  ASSERT_EQ(grUndo.nUndoGroupPtr, 0);

  tyUndoRedoResult r;
  EXPECT_EQ(undoLastGroup(r), 0);
  EXPECT_EQ(aCue[q2].sDescr, "");
  EXPECT_EQ(aSub[e2].sSubDescr, "");
  EXPECT_EQ(r.nAllTypes, UNDO_TYPE_CUE | UNDO_TYPE_SUB);
  EXPECT_TRUE(r.nAllFlags & JIX_UNDO_FLAG_PROD_TITLE);  // added for every cue item
  EXPECT_EQ(r.nSubPtr, e2);
  EXPECT_EQ(gnRAIStatus.load() & 6, 6);
  EXPECT_EQ(redoLastGroup(r), 0);
  EXPECT_EQ(aCue[q2].sDescr, "Memo cue");
  EXPECT_EQ(aSub[e2].sSubDescr, "Memo");
}

DWORD silence(HSTREAM, void* pBuffer, DWORD nLength, void*) {
  std::fill_n(static_cast<char*>(pBuffer), nLength, 0);
  return nLength;
}

TEST_F(UndoReplay, UndoKeepsTheRunTimeStateOfAPlayingItem) {
  aAud[a1].nFirstDev = 0;
  aAud[a1].nLastDev = 0;
  changeAudFadeIn(a1, 3000);
  // A stream that exists (on the no-sound device): the undo's file-state
  // repair keeps the item open.
  const bool bInit = BASS_Init(0, 48000, 0, nullptr, nullptr) != 0;
  const DWORD hStream = BASS_StreamCreate(48000, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, silence, nullptr);
  ASSERT_NE(hStream, 0u) << BASS_ErrorGetCode();
  aAud[a1].nAudState = JIX_CUE_STATE_PLAYING;
  aAud[a1].nChannel[0] = static_cast<int>(hStream);
  aAud[a1].nFileState = 1;
  aSub[f1].nSubState = JIX_CUE_STATE_PLAYING;
  tyUndoRedoResult r;
  undoLastGroup(r);
  BASS_StreamFree(hStream);
  if (bInit) {
    BASS_SetDevice(0);
    BASS_Free();
  }
  EXPECT_EQ(aAud[a1].nFadeInTime, -2);
  EXPECT_EQ(aAud[a1].nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(aAud[a1].nChannel[0], static_cast<int>(hStream));
  EXPECT_EQ(aAud[a1].nFileState, 1);
  EXPECT_EQ(r.nAudPtr, a1);
  EXPECT_EQ(r.nSubPtr, f1);
}

// The item shown in the editor plays on after an Undo with its level envelope
// where it plays: its play position counts from its earliest point, here a
// loop start before its start, and the envelope from the file's start.
TEST_F(UndoReplay, UndoOfTheShownItemFollowsItsEnvelopeAtItsPlayPosition) {
  tyAud& a = aAud[a1];
  a.nFirstDev = a.nLastDev = 0;
  a.sLogicalDev[0] = "Front";
  a.fBVLevel[0] = 1.0f;
  a.nAbsStartAt = 10000;
  a.nAbsMin = 5000;  // the loop starts at 5 s
  a.nRelStartAt = a.nAbsStartAt - a.nAbsMin;
  const struct { int nTime, nType; float fRelDB; } points[] = {
      {10000, JIX_LVLPT_START, 0.0f}, {12000, JIX_LVLPT_STD, -6.0f}, {30000, JIX_LVLPT_END, -6.0f}};
  for (const auto& p : points)
    addDBLevelPointItemsWithSameSettings(a1, addOneLevelPoint(a1, p.nTime, p.nType), p.fRelDB, 0.0f);
  a.nRelFilePos = 6000;  // 11 s into the file, 1 s after the start
  a.nAudState = JIX_CUE_STATE_PLAYING;
  changeAudFadeIn(a1, 3000);
  nEditAudPtr = a1;
  tyUndoRedoResult r;
  undoLastGroup(r);
  EXPECT_EQ(aAud[a1].nFadeInTime, -2);
  EXPECT_EQ(aAud[a1].aLvlPtRun[0].nPrevLvlPtTime, 10000);
  EXPECT_EQ(aAud[a1].aLvlPtRun[0].nNextLvlPtTime, 12000);
}

// A Save As between the edit and its undo gave the production another id and
// device-map file: undo and redo of the header keep them.
TEST_F(UndoReplay, UndoAndRedoOfTheHeaderKeepTheFileTheProductionWasSavedAs) {
  grProd.sProdId = "1A2B";
  grProd.sDevMapFile = "Show_1A2B.jixd";
  const std::string sTitle = grProd.sTitle;
  changeProdTitle("Opening night");
  grProd.sProdId = "3C4D";
  grProd.sDevMapFile = "Show_3C4D.jixd";
  tyUndoRedoResult r;
  for (const bool bUndo : {true, false}) {
    ASSERT_EQ(bUndo ? undoLastGroup(r) : redoLastGroup(r), 0);
    EXPECT_EQ(grProd.sTitle, bUndo ? sTitle : "Opening night");
    EXPECT_EQ(grProd.sProdId, "3C4D");
    EXPECT_EQ(grProd.sDevMapFile, "Show_3C4D.jixd");
  }
}

// A test tone playing through a mixer (its stream's volume is the level)
// sounds at the test level an undo or a redo puts back, as the fader then
// shows it.
TEST_F(UndoReplay, UndoAndRedoOfTheTestToneLevelReachTheTonePlaying) {
  const bool bInit = BASS_Init(0, 48000, 0, nullptr, nullptr) != 0;
  const DWORD hTone = BASS_StreamCreate(48000, 1, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, silence, nullptr);
  ASSERT_NE(hTone, 0u) << BASS_ErrorGetCode();
  const bool bUseBassBefore = gbUseBASS;
  gbUseBASS = true;
  grTestTone = tyTestTone{};
  grTestTone.bPlaying = true;
  grTestTone.nStream = hTone;
  grProd.sTestDBLevel = "-6.0";
  grProd.fTestToneLevel = dbStringToLevel(grProd.sTestDBLevel);
  const float fBefore = grProd.fTestToneLevel;
  BASS_ChannelSetAttribute(hTone, BASS_ATTRIB_VOL, fBefore);
  // The fader moved, as the production editor records it.
  const std::string sNew = "-12.0";
  const float fNew = dbStringToLevel(sNew);
  const int32_t h = preChangeProdS(grProd.sTestDBLevel, "Test Tone Level");
  grProd.sTestDBLevel = sNew;
  grProd.fTestToneLevel = fNew;
  postChangeProdS(h, sNew);
  setTestToneLevel();
  float fVolume = -1.0f;
  BASS_ChannelGetAttribute(hTone, BASS_ATTRIB_VOL, &fVolume);
  EXPECT_FLOAT_EQ(fVolume, fNew);
  tyUndoRedoResult r;
  for (const bool bUndo : {true, false}) {
    SCOPED_TRACE(bUndo ? "undo" : "redo");
    ASSERT_EQ(bUndo ? undoLastGroup(r) : redoLastGroup(r), 0);
    BASS_ChannelGetAttribute(hTone, BASS_ATTRIB_VOL, &fVolume);
    EXPECT_FLOAT_EQ(fVolume, bUndo ? fBefore : fNew);
  }
  grTestTone = tyTestTone{};
  gbUseBASS = bUseBassBefore;
  BASS_StreamFree(hTone);
  if (bInit) {
    BASS_SetDevice(0);
    BASS_Free();
  }
}

// The header put back can change what the grid and the cue panels show:
// undo and redo ask the control thread for both.
TEST_F(UndoReplay, UndoAndRedoOfTheHeaderAskForTheGridAndThePanelsAgain) {
  changeProdDefFadeIn(1200);
  tyUndoRedoResult r;
  for (const bool bUndo : {true, false}) {
    SCOPED_TRACE(bUndo ? "undo" : "redo");
    gbCallPopulateGrid = gbCallLoadDispPanels = false;
    ASSERT_EQ(bUndo ? undoLastGroup(r) : redoLastGroup(r), 0);
    EXPECT_TRUE(gbCallPopulateGrid.exchange(false));
    EXPECT_TRUE(gbCallLoadDispPanels.exchange(false));
  }
}

// The operator chose another hotkey bank after the edit: undoing or redoing
// the edit leaves the keys on the bank chosen, as the menu still shows it.
TEST_F(UndoReplay, UndoAndRedoOfTheHeaderLeaveTheHotkeyBankInForce) {
  tyCue& c = aCue[q1];
  c.nActivationMethod = JIX_ACT_HK_TRIGGER;
  c.bHotkey = true;
  c.sHotkey = "A";
  c.nHotkeyBank = 3;
  c.bCueCurrentlyEnabled = true;
  grProd.nCurrHotkeyBank = 0;
  changeProdTitle("Opening night");
  grProd.nCurrHotkeyBank = 3;
  initHotkeyArray();
  loadHotkeyArray();
  ASSERT_EQ(gaCurrHotkey[0].nCuePtr, q1);
  tyUndoRedoResult r;
  for (const bool bUndo : {true, false}) {
    ASSERT_EQ(bUndo ? undoLastGroup(r) : redoLastGroup(r), 0);
    EXPECT_EQ(grProd.nCurrHotkeyBank, 3) << (bUndo ? "undo" : "redo");
    loadCurrHotkeys();  // as the hotkey list's next refresh does
    EXPECT_EQ(gaCurrHotkey[0].nCuePtr, q1) << (bUndo ? "undo" : "redo") << ": key A of bank 3";
  }
}

TEST_F(UndoReplay, MenuTextsNameTheGroups) {
  changeCueDescr(q1, "Preset");
  addCueAtEnd("Q9");
  EXPECT_TRUE(undoAvailable());
  EXPECT_EQ(gsUndoRedoText, "Add Cue Q9");
  tyUndoRedoResult r;
  undoLastGroup(r);
  EXPECT_TRUE(undoAvailable());
  EXPECT_EQ(gsUndoRedoText, "Change Cue Q1: Description");
  EXPECT_TRUE(redoAvailable());
  EXPECT_EQ(gsUndoRedoText, "Add Cue Q9");
}

TEST_F(UndoReplay, AnUnhandledTypeAndActionStopsTheReplay) {
  // A plain add of a cue has no replay.
  int32_t h = preChangeCueL(0, "Odd", q1, JIX_UNDO_ACTION_ADD);
  postChangeCueL(h, 1, q1);
  tyUndoRedoResult r;
  EXPECT_EQ(undoLastGroup(r), -1);
  EXPECT_EQ(grUndo.nUndoGroupPtr, 0);
  EXPECT_EQ(shownMessages(),
            box("undoLastGroup",
                "unhandled type/action. type=UNDO_TYPE_CUE, action=#JIX_UNDO_ACTION_ADD"));
}

TEST_F(UndoReplay, UndoingACueMadeFromAllSubCuesOfAnotherPutsThemBack) {
  // Cue Q4 is made from both sub-cues of Q2 and inserted after Q2.
  int32_t h = preChangeCueL(0, "Make Cue", -1, JIX_UNDO_ACTION_MAKE_JIX_CUE_FROM_SUBS, -1, 6,
                            55000);
  int nNew = q2 + 1;
  checkMaxCue(gnLastCue + 1);
  for (int i = gnLastCue; i >= nNew; i--) aCue[i + 1] = aCue[i];
  gnLastCue++;
  gnCueEnd++;
  aCue[nNew] = tyCue{};
  aCue[nNew].nCueId = 55000;
  aCue[nNew].sCue = "Q4";
  aCue[nNew].nFirstSubIndex = aCue[q2].nFirstSubIndex;
  aCue[q2].nFirstSubIndex = -1;
  resyncCuePtrs(-1);
  postChangeCueL(h, 1, nNew);
  gaUndoItem[h & JIX_UNDO_ITEM_MASK].nPtrBefore = q2;

  tyUndoRedoResult r;
  ASSERT_EQ(undoLastGroup(r), 0);
  EXPECT_EQ(gnLastCue, 3);
  EXPECT_EQ(aCue[q2].sCue, "Q2");
  EXPECT_EQ(aCue[q2].nFirstSubIndex, e2);
  EXPECT_EQ(aSub[e2].nSubNo, 1);
  EXPECT_EQ(aSub[p2].nSubNo, 2);
  EXPECT_EQ(aSub[p2].sCue, "Q2");
  EXPECT_EQ(aCue[3].sCue, "Q3");
}

// An Apply of device changes gives new items, and the files written, the
// default output's new trim and level; its Undo gives back the old ones,
// and its Redo the new again.
TEST_F(UndoReplay, UndoingADeviceApplyGivesNewItemsAndFilesTheDefaultsPutBack) {
  tyAudioLogicalDev& dev = grProd.aAudioLogicalDevs[0];
  dev.sLogicalDev = "Front";
  dev.nDevType = 0;
  dev.nNumChans = 2;
  dev.bAutoInclude = true;
  const auto setDefaults = [](const std::string& sTrim, const std::string& sLevel) {
    tyAudioLogicalDev& d = grProd.aAudioLogicalDevs[0];
    d.sDfltDBTrim = sTrim;
    d.fDfltTrimFactor = dbTrimStringToFactor(sTrim);
    d.sDfltDBLevel = sLevel;
    d.fDfltBVLevel = dbStringToLevel(sLevel);
    setDefaults_PropogateProdDevs();
  };
  setDefaults("0", "0.0");
  // As the Apply records it: the whole header in one step.
  const int32_t h = preChangeProdL(1, "Apply Device Changes");
  setDefaults("-6", "-10.0");
  postChangeProdL(h, 0);
  const auto expectDefaults = [](const std::string& sTrim, const std::string& sLevel, const char* sWhen) {
    EXPECT_EQ(grAudNew.sDBTrim[0], sTrim) << sWhen;
    EXPECT_EQ(grAudNew.sDBLevel[0], sLevel) << sWhen;
    EXPECT_EQ(grAudDef.sDBTrim[0], sTrim) << sWhen;
    EXPECT_EQ(grAudDefForFile.sDBTrim[0], sTrim) << sWhen;
    EXPECT_EQ(grSubDefForFile.sPLDBTrim[0], sTrim) << sWhen;
  };
  expectDefaults("-6", "-10.0", "applied");
  tyUndoRedoResult r;
  ASSERT_GE(undoLastGroup(r), 0);
  ASSERT_EQ(grProd.aAudioLogicalDevs[0].sDfltDBTrim, "0");
  expectDefaults("0", "0.0", "undone");
  ASSERT_GE(redoLastGroup(r), 0);
  expectDefaults("-6", "-10.0", "redone");
}

// An item at rest (open and ready) plays its next run between the start and
// end put back by an Undo or a Redo, not those of the edit undone.
TEST_F(UndoReplay, AnItemAtRestPlaysBetweenTheStartAndEndPutBack) {
  tyAud& a = aAud[a1];
  a.nFileFormat = 1;
  a.nFileDuration = 10000;
  a.nStartAt = 1000;
  a.nEndAt = 5000;
  a.nAudState = JIX_CUE_STATE_READY;
  setDerivedAudFields(a1);
  auto changeTimes = [this](int nStart, int nEnd) {
    int32_t h = preChangeAudL(aAud[a1].nEndAt, "Times", a1);
    aAud[a1].nStartAt = nStart;
    aAud[a1].nEndAt = nEnd;
    setDerivedAudFields(a1);  // as the editor derives a typed time
    postChangeAudL2(h, nEnd, a1);
  };
  changeTimes(2000, 8000);
  struct Step {
    bool bUndo;
    int nStart, nEnd;
  };
  for (const Step& st : {Step{true, 1000, 5000}, Step{false, 2000, 8000}}) {
    tyUndoRedoResult r;
    ASSERT_GE(st.bUndo ? undoLastGroup(r) : redoLastGroup(r), 0);
    const tyAud& b = aAud[a1];
    EXPECT_EQ(b.nAbsEndAt, st.nEnd);
    EXPECT_EQ(relCurrEndAt(b) + b.nFilePosOffset, st.nEnd) << (st.bUndo ? "undo" : "redo");
    resetSubRunTimes(f1, true, true);  // rewound for its next run
    EXPECT_EQ(aAud[a1].nRelFilePos + aAud[a1].nAbsMin, st.nStart) << (st.bUndo ? "undo" : "redo");
  }
}
