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
#include "audio/AudLinks.h"
#include "editor/CueEditor.h"
#include "model/RecordEdits.h"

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
    addSub(q4, "E");
    addLevelChange(addCue("Q5"), "Q1", "-6", 500, 0);
    const int q6 = addCue("Q6", JIX_ACT_AUTO);
    aCue[q6].sAutoActCue = "Q4";
    aCue[q6].nAutoActPosn = 1;
    tySub& s = aSub[addSub(q6, "S")];
    s.nSFRCueType[0] = 12;
    s.sSFRCue[0] = "Q2";
    s.nSFRCueType[1] = 11;
    aSub[addSub(addCue("Q7"), "G")].sGoToCue = "Q2";
    addPlaylist(addCue("Q8"), {indexTone("p1.wav", showtest::framesOf(200), 400000),
                               indexTone("p2.wav", showtest::framesOf(200), 500000)});
    openShow();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    takeBoxes();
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
  // In turn: a cue another auto-starts after, in the middle; the target of
  // a "previous cue" auto-start and of a go-to and a stop row; the hotkey
  // cue an auto-start names; the level change; the first cue, which the
  // level change aims at; the playlist, the last.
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

}  // namespace
