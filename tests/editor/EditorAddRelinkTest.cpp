// The relink after the editor puts a cue in or takes one out leaves the
// other cues their derived fields and labels: every record, the link sets
// and the grid rows come out as a full relink of the same records gives
// them, whatever references, hotkeys, chains and items the production holds;
// an edit or a changed run mode since the last relink makes the relink full,
// a cue's state changed since does not.
#include <functional>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "ShowHotkeys.h"
#include "audio/AudLinks.h"
#include "editor/CueEditor.h"
#include "mainwin/FileCommands.h"
#include "model/RecordEdits.h"
#include "common/DisplayTexts.h"
#include "playback/CuePlay.h"
#include "playback/GoControl.h"
#include "playback/HotkeyTable.h"

using namespace editortest;

namespace {

// What a relink can write: the records, the link-set table, the grid rows and
// the reference-number counter.
struct tyRelinked {
  std::vector<tyCue> cues;
  std::vector<tySub> subs;
  std::vector<tyAud> auds;
  std::vector<std::vector<int>> audSets;
  int nLastSubRef = 0, nEndRow = 0;

  static tyRelinked take() {
    tyRelinked r;
    for (int i = 0; i <= gnCueEnd; i++) r.cues.push_back(aCue[i]);
    for (int j = 0; j <= gnLastSub; j++) r.subs.push_back(aSub[j]);
    for (int k = 0; k <= gnLastAud; k++) {
      r.auds.push_back(aAud[k]);
      std::vector<int> set;
      if (k > 0 && aAud[k].bExists)
        for (int n = 0; n <= aAud[k].nLinkedAudCount; n++) set.push_back(aAudSet(k, n));
      r.audSets.push_back(set);
    }
    r.nLastSubRef = gnLastSubRef;
    r.nEndRow = gnGrdCuesEndRow;
    return r;
  }
  void putBack() const {
    for (size_t i = 0; i < cues.size(); i++) aCue[static_cast<int>(i)] = cues[i];
    for (size_t j = 0; j < subs.size(); j++) aSub[static_cast<int>(j)] = subs[j];
    for (size_t k = 0; k < auds.size(); k++) aAud[static_cast<int>(k)] = auds[k];
    gnLastSubRef = nLastSubRef;
  }
};

// Each record compared field by field (the records' own equality), the
// first that differs named.
template <class T>
void expectSameRecords(const char* sKind, const std::vector<T>& a, const std::vector<T>& b) {
  ASSERT_EQ(a.size(), b.size()) << sKind;
  for (size_t i = 0; i < a.size(); i++) EXPECT_TRUE(a[i] == b[i]) << sKind << " " << i << " differs";
}

void expectSame(const tyRelinked& a, const tyRelinked& b) {
  expectSameRecords("cue", a.cues, b.cues);
  expectSameRecords("sub-cue", a.subs, b.subs);
  expectSameRecords("item", a.auds, b.auds);
  EXPECT_EQ(a.audSets, b.audSets);
  EXPECT_EQ(a.nLastSubRef, b.nLastSubRef);
  EXPECT_EQ(a.nEndRow, b.nEndRow);
}

class EditorAddRelink : public EditorShow {
protected:
  // The cue starts automatically at the start of the cue labelled sAfter.
  static void startsAfter(int q, const std::string& sAfter) {
    aCue[q].nActivationMethod = JIX_ACT_AUTO;
    aCue[q].sAutoActCue = sAfter;
    aCue[q].nAutoActPosn = 1;
  }
  // A stop/fade/release sub-cue of the cue whose first row stops the cue
  // labelled sCue.
  tySub& stopsCue(int q, const std::string& sCue) {
    tySub& s = aSub[addSub(q, "S")];
    s.nSFRCueType[0] = 12;
    s.sSFRCue[0] = sCue;
    s.nSFRAction[0] = 1;  // stop
    return s;
  }
  // Every cue described, as the editor asks of a cue it leaves; the
  // production opened and the editor on it.
  void openDescribedInEditor() {
    for (int i = 1; i <= gnLastCue; i++)
      if (aCue[i].sDescr.empty()) aCue[i].sDescr = "Cue " + aCue[i].sCue;
    openShow();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    takeBoxes();
  }

  // Auto-starts after the previous cue and after a label, a disabled cue, a
  // hotkey cue of two sub-cues, a level change, stop/fade/release rows of the
  // chosen and the previous kinds, a go-to and a playlist of two files.
  void openRichShow() {
    cueOf("Q1", 400);
    const int q2 = cueOf("Q2", 400, 100000);
    aCue[q2].nActivationMethod = JIX_ACT_AUTO;
    aCue[q2].nAutoActCueSelType = 1;
    aCue[q2].nAutoActPosn = 1;
    const int q3 = cueOf("Q3", 300, 200000);
    aCue[q3].bEnabled = false;
    const int q4 = cueOf("Q4", 300, 300000);
    aCue[q4].nActivationMethod = JIX_ACT_HK_TRIGGER;
    aCue[q4].sHotkey = "A";
    aCue[q4].sHotkeyLabel = "Door";
    addSub(q4, "E");
    addLevelChange(addCue("Q5"), "Q1", "-6", 500, 0);
    const int q6 = addCue("Q6");
    startsAfter(q6, "Q4");
    tySub& s = stopsCue(q6, "Q2");
    s.nSFRCueType[1] = 11;
    s.nSFRAction[1] = 1;  // stop
    aSub[addSub(addCue("Q7"), "G")].sGoToCue = "Q2";
    addPlaylist(addCue("Q8"), {indexTone("p1.wav", showtest::framesOf(200), 400000),
                               indexTone("p2.wav", showtest::framesOf(200), 500000)});
    openDescribedInEditor();
  }

  // The add's record steps after cue nAfter, with one sub-cue of sType;
  // then the short relink on the records and the full one on a copy of them.
  // fnSince, when given, changes something after the last relink.
  void addAndCompare(int nAfter, const std::string& sType, const std::function<void()>& fnSince,
                     bool bShortExpected) {
    setCuePtrs(0);
    if (fnSince) fnSince();
    const tyCueAddBase base = cueAddBase();
    const int n = nAfter + 1;
    nEditSubPtr = -1;  // as on a cue's node: no sub-cue panel to validate
    ASSERT_EQ(::addCue(n), 1);  // the editor's, not the fixture's
    const int nGroup = preChangeCueL(1, "Add Cue " + aCue[n].sCue, -1, JIX_UNDO_ACTION_ADD_CUE, -1, 14, aCue[n].nCueId);
    ASSERT_EQ(addSubToCue(n, 1, sType), 1);
    const tyRelinked before = tyRelinked::take();
    EXPECT_EQ(setCuePtrsAfterCueAdded(n, base), bShortExpected);
    const tyRelinked shortRelink = tyRelinked::take();
    before.putBack();
    setCuePtrs(0);
    expectSame(shortRelink, tyRelinked::take());
    postChangeCueL(nGroup, 0, n, -1, "");
  }

  // The records pass the check, and they, the link sets and the hotkey
  // table come out as a further numbering, reference repair and full
  // relink leave them: the edit left nothing to mend.
  void expectNothingLeftToMend();

  // An edit made as the operator makes it, one undo group, then its Undo:
  // the cue taken out or put back was the Undo's only change, so that the
  // other cues kept their derived fields and labels (a short relink); the
  // cues are those before the edit and nothing is left to mend, after the
  // edit as well with bCheckEdit.
  void editAndUndo(const std::function<void()>& edit, bool bCheckEdit) {
    const auto labels = [] {
      std::vector<std::string> a;
      for (int i = 1; i <= gnLastCue; i++) a.push_back(aCue[i].sCue);
      return a;
    };
    const std::vector<std::string> aBefore = labels();
    const int nGroups = grUndo.nUndoGroupPtr;
    edit();
    if (HasFatalFailure()) return;
    ASSERT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << takeBoxes();
    if (bCheckEdit) expectNothingLeftToMend();
    undo();
    EXPECT_TRUE(lastRelinkWasShort());
    EXPECT_EQ(labels(), aBefore);
    expectNothingLeftToMend();
  }
};

TEST_F(EditorAddRelink, ACueAddedAnywhereRelinksAsAFullRelinkDoes) {
  openRichShow();
  if (HasFatalFailure()) return;
  // Each add goes in after the cue labelled, or at the start or the end.
  struct tyCase {
    const char* sAfter;
    const char* sType;
  } const aCases[] = {
      {"start", "E"}, {"Q1", "F"}, {"Q2", "S"}, {"Q3", "L"}, {"Q5", "F"}, {"Q6", "G"}, {"Q7", "E"}, {"end", "F"},
  };
  for (const tyCase& c : aCases) {
    SCOPED_TRACE(c.sAfter);
    const std::string sAfter = c.sAfter;
    const int nAfter = sAfter == "start" ? 0 : sAfter == "end" ? gnLastCue : getCuePtr(sAfter);
    ASSERT_GE(nAfter, 0);
    addAndCompare(nAfter, c.sType, nullptr, true);
  }
}

TEST_F(EditorAddRelink, AChangeSinceTheLastRelinkMakesTheRelinkFull) {
  openRichShow();
  if (HasFatalFailure()) return;
  const struct {
    const char* sChange;
    std::function<void()> fnSince;
  } aCases[] = {
      // A recorded edit: the hotkey cue made a manual one.
      {"edit", [] {
         aCue[getCuePtr("Q4")].nActivationMethod = JIX_ACT_MAN;
         noteRecordEdited();
       }},
      // A run mode in which every cue is non-linear.
      {"run mode", [] { grProd.nRunMode = 1; }},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sChange);
    addAndCompare(0, "F", c.fnSince, false);
  }
}

// The delete's record steps for the cue labelled sLabel (its stop and close,
// its records marked gone, the reference repair and the hotkeys); then the
// short relink on the records and the full one on a copy of them.
void deleteAndCompare(const std::string& sLabel, const std::function<void()>& fnSince, bool bShortExpected) {
  setCuePtrs(0);
  if (fnSince) fnSince();
  const int c = getCuePtr(sLabel);
  ASSERT_GT(c, 0) << sLabel;
  const int nLastCue = gnLastCue;
  tyCueAddBase base;
  ASSERT_EQ(delCue(aCue[c].nNodeKey, "Delete", &base), 0);
  ASSERT_EQ(gnLastCue, nLastCue - 1);
  const tyRelinked before = tyRelinked::take();
  EXPECT_EQ(setCuePtrsAfterCueRemoved(base), bShortExpected);
  const tyRelinked shortRelink = tyRelinked::take();
  before.putBack();
  setCuePtrs(0);
  expectSame(shortRelink, tyRelinked::take());
}

TEST_F(EditorAddRelink, ACueDeletedAnywhereRelinksAsAFullRelinkDoes) {
  openRichShow();
  if (HasFatalFailure()) return;
  // In turn: the disabled cue in the middle; the cue the go-to and a stop
  // row name, itself started after the cue before it; the hotkey cue an
  // auto-start names; the level change; the first cue, which the level
  // change aims at; the playlist, the last.
  for (const char* sLabel : {"Q3", "Q2", "Q4", "Q5", "Q1", "Q8"}) {
    SCOPED_TRACE(sLabel);
    deleteAndCompare(sLabel, nullptr, true);
  }
}

TEST_F(EditorAddRelink, ACueStateChangedSinceTheLastRelinkLeavesItShort) {
  openRichShow();
  if (HasFatalFailure()) return;
  // A cue's state, which the links read and no derivation does.
  const auto fnState = [] { setCueState(getCuePtr("Q1"), 0, 0, 0); };
  addAndCompare(0, "F", fnState, true);
  if (HasFatalFailure()) return;
  deleteAndCompare("Q6", fnState, true);
}

TEST_F(EditorAddRelink, AChangeSinceTheLastRelinkMakesTheDeleteRelinkFull) {
  openRichShow();
  if (HasFatalFailure()) return;
  const struct {
    const char* sChange;
    const char* sDeleted;
    std::function<void()> fnSince;
  } aCases[] = {
      {"edit", "Q2", [] {
         aCue[getCuePtr("Q4")].nActivationMethod = JIX_ACT_MAN;
         noteRecordEdited();
       }},
      {"run mode", "Q7", [] { grProd.nRunMode = 1; }},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sChange);
    deleteAndCompare(c.sDeleted, c.fnSince, false);
  }
}

// The hotkey table as the main window's keys use it: each key's cue and label.
std::vector<std::pair<int, std::string>> hotkeyTable() {
  std::vector<std::pair<int, std::string>> a;
  for (const tyHotkey& h : gaCurrHotkey) a.emplace_back(h.nCuePtr, h.sCue);
  return a;
}

void EditorAddRelink::expectNothingLeftToMend() {
  EXPECT_TRUE(sanityCheck()) << takeBoxes();
  const tyRelinked now = tyRelinked::take();
  const auto aKeys = hotkeyTable();
  for (int i = 1; i <= gnLastCue; i++) renumberSubNos(i, 0);
  resyncCuePtrs(-1);
  loadHotkeyArray();
  setCuePtrs(0);
  expectSame(now, tyRelinked::take());
  EXPECT_EQ(hotkeyTable(), aKeys);
}

// An edit made as the operator makes it, then its Undo: the references, the
// hotkey table and every record come out as a further reference repair and
// full relink would leave them, so the Undo, which derived only the cue it
// put back, left none of them to mend; and the cues are those before the
// edit.
TEST_F(EditorAddRelink, AnUndoLeavesNoReferenceOrHotkeyToMend) {
  openRichShow();
  if (HasFatalFailure()) return;
  constexpr int kBtnAddMemo = 33;
  const struct {
    const char* sEdit;
    std::function<void()> edit;
  } aCases[] = {
      // A memo cue added after the first cue, which the level change aims at.
      {"add", [this] {
         select("Q1");
         pressEditorButton(kBtnAddMemo);
       }},
      // The hotkey cue of two sub-cues copied and pasted after the cue that
      // auto-starts after it; the playlist of two files pasted at the start.
      {"paste of two sub-cues", [this] {
         select("Q4");
         side(kCopy);
         select("Q6");
         side(kPaste);
       }},
      {"paste of two items", [this] {
         select("Q8");
         side(kCopy);
         clickNode(grProd.nNodeKey);
         side(kPaste);
       }},
      // Cues no other names (the editor refuses to delete one named): the
      // disabled cue before the hotkey cue, the go-to, the level change.
      {"delete of Q3", [this] {
         select("Q3");
         side(kDelete);
       }},
      {"delete of Q7", [this] {
         select("Q7");
         side(kDelete);
       }},
      {"delete of Q5", [this] {
         select("Q5");
         side(kDelete);
       }},
      // The cue that plays as one with the cue before it, moved up past
      // it; the hotkey cue an auto-start names, moved up.
      {"move of Q2 up", [this] {
         select("Q2");
         side(kMoveUp);
       }},
      {"move of Q4 up", [this] {
         select("Q4");
         side(kMoveUp);
       }},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sEdit);
    editAndUndo(c.edit, false);
    if (HasFatalFailure()) return;
  }
}

// A cue of three sub-cues, each of its own kind and links (a file, a level
// change of the first cue, a stop row of the cue started after the first),
// itself started after the hotkey cue, pasted and then undone: the Undo
// takes its items and sub-cues out one by one and the cue last, with one
// reference repair for them all, and the references, the hotkey table and
// every record come out as a further reference repair and full relink
// leave them, wherever the copy went.
TEST_F(EditorAddRelink, APastedCueOfManySubCuesUndoneLeavesNothingToMend) {
  cueOf("Q1", 400);
  const int q2 = cueOf("Q2", 400, 100000);
  startsAfter(q2, "Q1");
  const int q3 = cueOf("Q3", 300, 200000);
  aCue[q3].nActivationMethod = JIX_ACT_HK_TRIGGER;
  aCue[q3].sHotkey = "A";
  aCue[q3].sHotkeyLabel = "Door";
  const int q4 = cueOf("Q4", 300, 300000);
  startsAfter(q4, "Q3");
  addLevelChange(q4, "Q1", "-6", 500, 0);
  stopsCue(q4, "Q2");
  cueOf("Q5", 200, 400000);
  ASSERT_NO_FATAL_FAILURE(openDescribedInEditor());
  int nSubs = 0;
  for (int j = aCue[q4].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) nSubs++;
  ASSERT_EQ(nSubs, 3);
  for (const char* sAfter : {"start", "Q1", "Q4", "Q5"}) {
    SCOPED_TRACE(std::string("pasted after ") + sAfter);
    editAndUndo(
        [&] {
          select("Q4");
          side(kCopy);
          if (std::string(sAfter) == "start") clickNode(grProd.nNodeKey);
          else select(sAfter);
          side(kPaste);
        },
        false);
    if (HasFatalFailure()) return;
  }
}

// Cues moved and the moves undone in a production whose labels repeat and
// differ in case alone, whose auto-starts and stop row name a repeated
// label and cues before and after them, and whose level change aims at a
// file cue after it (a label repeats, as the program keeps it, on a cue of
// no sub-cue, which no level change can aim at): each Undo puts the cues back whole, and the references, the
// hotkey table and every record come out as a further reference repair
// and full relink leave them, however the moves changed which cue is the
// first of a label.
TEST_F(EditorAddRelink, AMoveUndoneAmongRepeatedLabelsLeavesNothingToMend) {
  const int qa = cueOf("QA", 400);
  // Sub-cues are put on the chain of the first cue of their label: the
  // second QA holds none.
  const int qaAgain = addCue("QA");
  startsAfter(qaAgain, "qa");  // only the lower-case cue matches exactly
  cueOf("qa", 300, 100000);
  const int qb = addCue("QB");
  addSub(qb, "E");
  startsAfter(qb, "QZ");  // a cue after it
  const int ql = addCue("QL");
  addLevelChange(ql, "QZ", "-6", 500, 0);
  const int qs = addCue("QS");
  startsAfter(qs, "QA");
  stopsCue(qs, "QA");
  cueOf("QZ", 200, 300000);
  ASSERT_NO_FATAL_FAILURE(openDescribedInEditor());
  constexpr int kMoveDown = 4;
  // Each by its place, as the labels repeat: the first QA down past the
  // second, which makes that the first of the label; the second QA up past
  // the first; the cue that names a cue after it, the level change and the
  // stop row's cue, each up and down. (The lower-case cue is moved by none:
  // the editor labels a cue it shows in capitals on leaving it.)
  const struct {
    int nCue, nButton;
  } aCases[] = {{qa, kMoveDown}, {qaAgain, kMoveUp}, {qb, kMoveUp}, {qb, kMoveDown},
                {ql, kMoveUp},   {ql, kMoveDown},   {qs, kMoveUp}, {qs, kMoveDown}};
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::to_string(c.nCue) + (c.nButton == kMoveUp ? " up" : " down"));
    editAndUndo(
        [&] {
          clickNode(aCue[c.nCue].nNodeKey);
          side(c.nButton);
        },
        true);
    if (HasFatalFailure()) return;
  }
}

// A cue moved up or down from its node's side button: the two cues that
// changed places are the only ones derived again, and the references, the
// hotkey table and every record come out as a further reference repair and
// full relink would leave them.
TEST_F(EditorAddRelink, ACueMovedUpOrDownRelinksAsAFullRelinkDoes) {
  openRichShow();
  if (HasFatalFailure()) return;
  constexpr int kMoveDown = 4;
  // In turn: the cue that starts after the one before it, up to the start;
  // the disabled cue; the hotkey cue an auto-start names, past the cue a
  // go-to names; the level change, down past its target's neighbours; the
  // stop rows of the chosen and previous kinds; the playlist, the last, up;
  // the first cue, which the level change aims at, down. Showing the
  // playlist works its records out again, a change since the last relink,
  // so its move relinks in full.
  const struct {
    const char* sCue;
    int nButton;
    bool bShort;
  } aCases[] = {{"Q2", kMoveUp, true}, {"Q3", kMoveDown, true}, {"Q4", kMoveUp, true}, {"Q5", kMoveDown, true},
                {"Q6", kMoveUp, true}, {"Q8", kMoveUp, false},  {"Q1", kMoveDown, true}};
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::string(c.sCue) + (c.nButton == kMoveUp ? " up" : " down"));
    const int nFrom = getCuePtr(c.sCue);
    ASSERT_GT(nFrom, 0);
    const int nGroups = grUndo.nUndoGroupPtr;
    select(c.sCue);
    side(c.nButton);
    if (HasFatalFailure()) return;
    ASSERT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << takeBoxes();
    ASSERT_EQ(getCuePtr(c.sCue), c.nButton == kMoveUp ? nFrom - 1 : nFrom + 1);
    EXPECT_EQ(lastRelinkWasShort(), c.bShort);
    expectNothingLeftToMend();
  }
}

// A cue moved several places one move after another, as the operator
// moves one: each move derives only the two cues that changed places, and
// the records come out as a full relink gives them.
TEST_F(EditorAddRelink, MovesOneAfterAnotherEachRelinkShort) {
  openRichShow();
  if (HasFatalFailure()) return;
  constexpr int kMoveDown = 4;
  select("Q4");
  const int nFrom = getCuePtr("Q4");
  for (int nButton : {kMoveUp, kMoveUp, kMoveDown, kMoveDown, kMoveDown}) {
    SCOPED_TRACE(std::string("Q4 ") + (nButton == kMoveUp ? "up" : "down") + " from " +
                 std::to_string(getCuePtr("Q4")));
    side(nButton);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(lastRelinkWasShort());
  }
  EXPECT_EQ(getCuePtr("Q4"), nFrom + 1);
  expectNothingLeftToMend();
}

// A cue renamed before the references are repaired: one repair gives a
// level change in an earlier cue its target's new label, as its target's
// sub-cue has it, and a second repair finds nothing left to change.
TEST_F(EditorAddRelink, OneReferenceRepairFollowsATargetLaterInTheList) {
  const int nLC = addLevelChange(addCue("QA"), "QB", "-6", 500, 0);
  const int qb = cueOf("QB", 400);
  for (int i = 1; i <= gnLastCue; i++) aCue[i].sDescr = "Cue " + aCue[i].sCue;
  openShow();
  ASSERT_GE(aSub[nLC].nLCSubPtr, 1) << "the level change aims at QB's sub-cue";
  const int nTarget = aSub[nLC].nLCSubPtr;
  aCue[qb].sCue = "QB2";
  resyncCuePtrs(-1);
  EXPECT_EQ(aSub[nTarget].sCue, "QB2");
  EXPECT_EQ(aSub[nLC].sLCCue, "QB2") << "the level change follows its target's new label";
  EXPECT_EQ(aSub[nLC].nLCSubPtr, nTarget);
  const tyRelinked once = tyRelinked::take();
  resyncCuePtrs(-1);
  expectSame(once, tyRelinked::take());
}

// The cues whose levels were trimmed during the run are listed to have their
// settings saved; a cue deleted, put in or moved before one of them leaves
// each entry on its own cue, and the menu names it as it now stands.
TEST_F(EditorAddRelink, TheCuesWaitingToHaveTheirSettingsSavedStayListedWhereverTheyMove) {
  cueOf("Q1", 300);
  cueOf("Q2", 300);
  const int q3 = cueOf("Q3", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(1));
  addToSaveSettings(q3);  // as a fader moved on its panel lists it
  addToSaveSettings(1);
  auto listed = [] {
    std::vector<std::string> a;
    for (int n = 0; n < gnSaveSettingsCount; n++) a.push_back(aCue[gaSaveSettings[n]].sCue);
    return a;
  };
  select("Q2");
  side(kDelete);
  takeBoxes();
  ASSERT_EQ(gnLastCue, 2);
  EXPECT_EQ(listed(), (std::vector<std::string>{"Q3", "Q1"}));
  ASSERT_TRUE(guiIsMenu(WMN_mnuSaveSettings));
  EXPECT_EQ(guiGetMenuItemText(WMN_mnuSaveSettings, WMN_mnuSaveSettingsCue_00), "Save Settings Q3");
  select("Q1");
  side(kDelete);
  takeBoxes();
  EXPECT_EQ(listed(), (std::vector<std::string>{"Q3"})) << "a deleted cue leaves the list";
  clearSaveSettings();
}

// A listed cue given a new label in its properties is named by it in the
// Save Settings menu, and by its old one again after Undo.
TEST_F(EditorAddRelink, TheSaveSettingsMenuNamesAListedCueByTheLabelItIsGiven) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(1));
  addToSaveSettings(q2);  // as a fader moved on its panel lists it
  setSaveSettings();
  auto shown = [] { return guiGetMenuItemText(WMN_mnuSaveSettings, WMN_mnuSaveSettingsCue_00); };
  ASSERT_TRUE(guiIsMenu(WMN_mnuSaveSettings));
  ASSERT_EQ(shown(), "Save Settings Q2");
  select("Q2");
  typeInto(gWEC.txtCue, "Q20");
  select("Q1");
  ASSERT_EQ(aCue[q2].sCue, "Q20") << takeBoxes();
  EXPECT_EQ(shown(), "Save Settings Q20");
  undo();
  ASSERT_EQ(aCue[q2].sCue, "Q2");
  EXPECT_EQ(shown(), "Save Settings Q2");
  redo();
  EXPECT_EQ(shown(), "Save Settings Q20");
  clearSaveSettings();
}

}  // namespace

namespace {

// Two cues play, the later-started one standing after the earlier one; a cue
// taken out before them moves the earlier one into the place the later one
// had: the shortcuts for the last playing cue still act on the later one.
TEST_F(EditorAddRelink, TheLastPlayingCueIsTheLastStartedAfterACueBeforeItWentOut) {
  cueOf("Q1", 300);
  const int q2 = cueOf("Q2", 20000);
  const int q3 = cueOf("Q3", 20000, 1000000);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(1));
  {
    CueListLock lock(1);
    playCue(q3, 0, -1, 0);
  }
  run(100);
  {
    CueListLock lock(1);
    playCue(q2, 0, -1, 0);
  }
  run(100);
  ASSERT_TRUE(isActiveState(aCue[q2].nCueState));
  ASSERT_TRUE(isActiveState(aCue[q3].nCueState));
  ASSERT_EQ(lastPlayingCue(), q2);
  select("Q1");
  side(kDelete);
  takeBoxes();
  ASSERT_EQ(gnLastCue, 2);
  ASSERT_TRUE(isActiveState(aCue[1].nCueState) && isActiveState(aCue[2].nCueState));
  const int c = lastPlayingCue();
  ASSERT_GE(c, 1);
  EXPECT_EQ(aCue[c].sCue.str(), "Q2");
}

// The cue the Go button is set to by a grid click (the click action "Go
// button only") or by a go-to of a non-linear run: a cue taken out before it
// leaves the Go on that cue, not on the one after it, which took its place.
TEST_F(EditorAddRelink, TheCueSetForTheGoStaysSetAfterACueBeforeItWentOut) {
  const struct {
    const char* sName;
    void (*fnSet)(int q);
  } cases[] = {
      {"a grid click",
       [](int q) {
         grProd.nGridClickAction = 1;
         setGridClickCue(q);  // as the click on its row does
       }},
      {"a non-linear go-to",
       [](int q) {
         grProd.nRunMode = 1;
         goToCueNonLinear(q, 1);
       }},
  };
  cueOf("Q1", 300);
  cueOf("Q2", 300);
  cueOf("Q3", 300);
  cueOf("Q4", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sName);
    const int q = gnLastCue - 1;  // the last cue but one: the one after it would take its place
    const std::string sLabel = aCue[q].sCue.str();
    c.fnSet(q);
    setCueToGo(1, -1);
    ASSERT_EQ(gnCueToGo, q);
    select(aCue[1].sCue.str());
    side(kDelete);
    takeBoxes();
    setCueToGo(1, -1);
    ASSERT_GE(gnCueToGo, 1);
    EXPECT_EQ(aCue[gnCueToGo].sCue.str(), sLabel);
    grProd.nGridClickAction = 0;
    grProd.nRunMode = 0;
    gnGridClickCue = gnNonLinearCue = gnGoingToNonLinearCue = -1;
  }
}

// The cue held in standby and the cue of a held note hotkey: a cue taken
// out before them leaves the standby Go and the key's release on their own
// cues, not on the ones after them, which took their places.
TEST_F(EditorAddRelink, TheStandbyAndTheHeldNoteStayOnTheirCuesAfterACueBeforeThemWentOut) {
  cueOf("Q1", 300);
  cueOf("Q2", 300);
  const int qStandby = cueOf("Q3", 300);
  aCue[qStandby].nStandby = 1;
  cueOf("Q4", 300);
  showtest::addHotkeyToneCue(*this, "H1", "A", JIX_ACT_HK_NOTE, 0, 0.5f, 5000);
  cueOf("Q5", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(1));
  GoToCue(getCuePtr("Q4"), 1, 0);
  ASSERT_EQ(gnStandbyCue, getCuePtr("Q3")) << "the go-to past Q3 leaves it in standby";
  showtest::pressHotkey(*this, 0);
  ASSERT_EQ(gnNoteHotkeyCuePtr, getCuePtr("H1")) << "the note's key is held";
  ASSERT_TRUE(isActiveState(aCue[gnNoteHotkeyCuePtr].nCueState));
  select("Q1");
  side(kDelete);
  takeBoxes();
  ASSERT_GE(gnStandbyCue, 1);
  EXPECT_EQ(aCue[gnStandbyCue].sCue.str(), "Q3");
  ASSERT_GE(gnNoteHotkeyCuePtr, 1);
  EXPECT_EQ(aCue[gnNoteHotkeyCuePtr].sCue.str(), "H1");
  const int qNote = getCuePtr("H1");
  WMN_processKeyRelease();
  run(300);
  EXPECT_FALSE(isActiveState(aCue[qNote].nCueState)) << "the release ends the held note";
  EXPECT_EQ(gnNoteHotkeyCuePtr, 0);
}

}  // namespace
