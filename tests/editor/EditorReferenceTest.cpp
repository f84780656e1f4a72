// Every reference that names a cue follows the edits of the editor: a level
// change, a stop/fade/release row, a go-to, a call and a set-position
// sub-cue naming Q2 still name it, by its label and by the index it now has,
// after Q2 is renamed or moved, after cues before it are cut or pasted and
// after the naming cue itself is cut and pasted or moved; Undo brings back
// the label and the index together, and the production passes its
// consistency check at each stage. A cue that is named is never cut.
// The sub-cues of those types are made in the production the test loads.
#include <functional>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "common/StringUtils.h"

using namespace editortest;

namespace {

// A sub-cue type that names a cue, where its label and the index resolved
// from it are kept (nullptr: the type keeps the label alone).
struct tyRefKind {
  const char* sName;
  const char* sType;
  std::function<std::string&(tySub&)> label;
  std::function<int&(tySub&)> resolved;
};

const std::vector<tyRefKind>& refKinds() {
  static const std::vector<tyRefKind> a = {
      {"LevelChange", "L", [](tySub& s) -> std::string& { return s.sLCCue; }, [](tySub& s) -> int& { return s.nLCCuePtr; }},
      {"StopFadeRelease", "S", [](tySub& s) -> std::string& { return s.sSFRCue[0]; },
       [](tySub& s) -> int& { return s.nSFRCuePtr[0]; }},
      {"GoTo", "G", [](tySub& s) -> std::string& { return s.sGoToCue; }, nullptr},
      {"Call", "Q", [](tySub& s) -> std::string& { return s.sCallCue; }, nullptr},
      {"SetPosition", "T", [](tySub& s) -> std::string& { return s.sSetPosCue; }, nullptr},
  };
  return a;
}

// An edit, made with the editor's own controls on Q1, Q2 (named) and Q3
// (naming it); the label and index Q2 has after it, the undo groups it
// makes (0: refused, with a box).
struct tyEdit {
  const char* sName;
  std::function<void(class EditorReference&)> make;
  const char* sTargetAfter;
  int nTargetIndexAfter;
  int nGroups;
};

struct tyCase {
  size_t nKind;
  size_t nEdit;
};

class EditorReference : public EditorShow, public ::testing::WithParamInterface<tyCase> {
public:
  void rename(const std::string& sFrom, const std::string& sTo) {
    select(sFrom);
    typeInto(gWEC.txtCue, sTo);
    select("Q1");
  }
  void press(const std::string& sLabel, int nCode) {
    select(sLabel);
    side(nCode);
  }

protected:
  // Q1 and Q2 play tones; Q3 holds the sub-cue of the kind naming Q2.
  void build(const tyRefKind& k) {
    cueOf("Q1", 300);
    const int q2 = cueOf("Q2", 300, 100000);
    const int q3 = addCue("Q3");
    aCue[q3].sDescr = "Names Q2";
    const std::string t = k.sType;
    if (t == "L") {
      addLevelChange(q3, "Q2", "-6", 500, 2);
    } else {
      tySub& s = aSub[addSub(q3, t)];
      if (t == "S") {
        s.nSFRCueType[0] = 12;  // a chosen cue
        s.nSFRAction[0] = 1;    // stop
      }
      if (t == "Q") aCue[q2].nActivationMethod = JIX_ACT_CALL_CUE;
      if (t == "T") s.nSetPosTime = 100;
      k.label(s) = "Q2";
    }
    openShow();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    takeBoxes();  // the first load's note that it made the device map
  }
  // The one existing sub-cue of the kind.
  static tySub& naming(const tyRefKind& k) {
    for (int j = 1; j <= gnLastSub; j++)
      if (aSub[j].bExists && aSub[j].sSubType == k.sType) return aSub[j];
    ADD_FAILURE() << "no " << k.sName << " sub-cue";
    return aSub[0];
  }
  // The reference names the cue by label and, where it keeps one, by index.
  static void expectNames(const tyRefKind& k, const std::string& sLabel, int nIndex, const char* sWhen) {
    SCOPED_TRACE(sWhen);
    ASSERT_EQ(getCuePtr(sLabel), nIndex) << sLabel << " is where it is expected";
    tySub& s = naming(k);
    EXPECT_EQ(k.label(s), sLabel);
    if (k.resolved) { EXPECT_EQ(k.resolved(s), nIndex); }
    EXPECT_TRUE(sanityCheck()) << "the consistency check passes";
  }
};

const std::vector<tyEdit>& edits() {
  static const std::vector<tyEdit> a = {
      {"RenameTheNamedCue", [](EditorReference& t) { t.rename("Q2", "Q2X"); }, "Q2X", 2, 1},
      {"MoveTheNamedCueUp", [](EditorReference& t) { t.press("Q2", kMoveUp); }, "Q2", 1, 1},
      {"CutTheCueBeforeIt", [](EditorReference& t) { t.press("Q1", kCut); }, "Q2", 1, 1},
      {"PasteACueBeforeIt",
       [](EditorReference& t) {
         t.press("Q1", kCopy);
         t.press("Q1", kPaste);
       },
       "Q2", 3, 1},
      {"CutAndPasteTheNamingCueBeforeIt",
       [](EditorReference& t) {
         t.press("Q3", kCut);
         t.press("Q1", kPaste);
       },
       "Q2", 3, 2},
      {"MoveTheNamingCueUp", [](EditorReference& t) { t.press("Q3", kMoveUp); }, "Q2", 3, 1},
      {"CutTheNamedCueIsRefused", [](EditorReference& t) { t.press("Q2", kCut); }, "Q2", 2, 0},
  };
  return a;
}

TEST_P(EditorReference, TheReferenceFollowsTheEditAndUndoBringsBothBack) {
  const tyRefKind& k = refKinds()[GetParam().nKind];
  const tyEdit& e = edits()[GetParam().nEdit];
  ASSERT_NO_FATAL_FAILURE(build(k));
  expectNames(k, "Q2", 2, "as loaded");
  const int nGroups = grUndo.nUndoGroupPtr;
  takeBoxes();
  e.make(*this);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + e.nGroups);
  if (e.nGroups == 0) { EXPECT_NE(takeBoxes(), "") << "the refusal is said"; }
  expectNames(k, e.sTargetAfter, e.nTargetIndexAfter, "after the edit");
  for (int i = 0; i < e.nGroups; i++) undo();
  expectNames(k, "Q2", 2, "after Undo");
  for (int i = 0; i < e.nGroups; i++) redo();
  expectNames(k, e.sTargetAfter, e.nTargetIndexAfter, "after Redo");
  EXPECT_EQ(takeBoxes(), "");
}

std::vector<tyCase> allCases() {
  std::vector<tyCase> a;
  for (size_t k = 0; k < refKinds().size(); k++)
    for (size_t e = 0; e < edits().size(); e++) a.push_back({k, e});
  return a;
}

void PrintTo(const tyCase& c, std::ostream* os) {
  *os << refKinds()[c.nKind].sName << "_" << edits()[c.nEdit].sName;
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorReference, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// A level change and a stop row aiming at Q2's second sub-cue (the sound C)
// follow it when it is moved: within Q2, down into the next cue and out
// into a cue of its own. They name its cue and number as they now are, and
// the production saved and opened again still aims them at C, so the stop
// stops C alone; Undo and Redo take them back and forth with it.
struct tySubMove {
  const char* sName;
  int nButton;
};

class EditorSubReference : public EditorShow, public ::testing::WithParamInterface<tySubMove> {
protected:
  void build() {
    cueOf("Q1", 300);
    const int q2 = cueOf("Q2", 300, 100000);
    addAudioSub(q2, {indexTone("C.wav", showtest::framesOf(300), 200000)});
    const int q3 = addCue("Q3");
    aCue[q3].sDescr = "Names C";
    addLevelChange(q3, "Q2", "-6", 500, 2);
    aSub[aCue[q3].nFirstSubIndex].nLCSubNo = 2;
    tySub& rStop = aSub[addSub(q3, "S")];
    rStop.nSFRCueType[0] = 12;  // a chosen cue
    rStop.nSFRAction[0] = 1;    // stop
    rStop.sSFRCue[0] = "Q2";
    rStop.nSFRSubNo[0] = 2;
    openShow();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    takeBoxes();
  }
  // The sub-cue that plays C.wav.
  static int soundC() {
    for (int j = 1; j <= gnLastSub; j++)
      if (aSub[j].bExists && aSub[j].bSubTypeF && getFileNamePart(aAud[aSub[j].nFirstAudIndex].sFileName) == "C.wav")
        return j;
    return -1;
  }
  static int subOfType(const char* sType) {
    for (int j = 1; j <= gnLastSub; j++)
      if (aSub[j].bExists && aSub[j].sSubType == sType) return j;
    return -1;
  }
  static void expectAimedAtC(const char* sWhen) {
    SCOPED_TRACE(sWhen);
    const int c = soundC(), l = subOfType("L"), st = subOfType("S");
    ASSERT_GT(c, 0);
    ASSERT_GT(l, 0);
    ASSERT_GT(st, 0);
    const tySub& t = aSub[c];
    EXPECT_EQ(aSub[l].sLCCue, t.sCue);
    EXPECT_EQ(aSub[l].nLCSubNo, t.nSubNo);
    EXPECT_EQ(aSub[l].nLCSubPtr, c);
    EXPECT_EQ(aSub[st].sSFRCue[0], t.sCue);
    EXPECT_EQ(aSub[st].nSFRSubNo[0], t.nSubNo);
    EXPECT_EQ(aSub[st].nSFRCuePtr[0], t.nCueIndex);
    EXPECT_EQ(aSub[st].nSFRSubPtr[0], c);
    EXPECT_TRUE(sanityCheck()) << "the consistency check passes";
  }
};

TEST_P(EditorSubReference, ALevelChangeAndAStopRowFollowTheSubCueTheyAimAt) {
  ASSERT_NO_FATAL_FAILURE(build());
  expectAimedAtC("as loaded");
  const int nGroups = grUndo.nUndoGroupPtr;
  clickNode(aSub[soundC()].nNodeKey);
  side(GetParam().nButton);
  ASSERT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << takeBoxes();
  const std::string sCueAfter = aSub[soundC()].sCue;
  const int nNoAfter = aSub[soundC()].nSubNo;
  EXPECT_FALSE(sCueAfter == "Q2" && nNoAfter == 2) << "the sound moved";
  expectAimedAtC("after the move");
  undo();
  EXPECT_EQ(aSub[soundC()].sCue, "Q2");
  expectAimedAtC("after Undo");
  redo();
  EXPECT_EQ(aSub[soundC()].sCue, sCueAfter);
  expectAimedAtC("after Redo");
  EXPECT_EQ(takeBoxes(), "");

  saveCloseAndReopen();
  EXPECT_EQ(aSub[soundC()].sCue, sCueAfter);
  EXPECT_EQ(aSub[soundC()].nSubNo, nNoAfter);
  expectAimedAtC("saved and opened again");
}

// A cue renamed in the editor gives its new label to its sub-cues' and
// items' own labels at once, before anything links the cues again, so that
// what names them (the refusal to delete a sub-cue another cue aims at, the
// tree, the logs) names them as the cue is now called; Undo and Redo take
// the labels back and forth with the cue's.
class EditorSubLabel : public EditorSubReference {};

TEST_F(EditorSubLabel, ARenamedCuesSubCuesAreNamedByItsNewLabel) {
  ASSERT_NO_FATAL_FAILURE(build());
  select("Q2");
  typeInto(gWEC.txtCue, "Q2A");
  ASSERT_EQ(aSub[soundC()].sCue, "Q2A");
  EXPECT_EQ(aSub[soundC()].sSubLabel, "Q2A<2>");
  EXPECT_EQ(aAud[aSub[soundC()].nFirstAudIndex].sAudLabel, "Q2A<2>");
  takeBoxes();
  clickNode(aSub[soundC()].nNodeKey);
  side(kDelete);
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("Cannot delete sub-cue Q2A<2> as it is referred to by cue Q3<1>"), std::string::npos)
      << sBoxes;
  EXPECT_GT(soundC(), 0) << "the sub-cue is kept";
  undo();
  ASSERT_EQ(aSub[soundC()].sCue, "Q2");
  EXPECT_EQ(aSub[soundC()].sSubLabel, "Q2<2>");
  redo();
  EXPECT_EQ(aSub[soundC()].sSubLabel, "Q2A<2>");
  EXPECT_EQ(takeBoxes(), "");
}

INSTANTIATE_TEST_SUITE_P(Moves, EditorSubReference,
                         ::testing::Values(tySubMove{"UpWithinItsCue", kMoveUp}, tySubMove{"DownIntoTheNextCue", 4},
                                           tySubMove{"OutIntoACueOfItsOwn", 5}),
                         [](const auto& info) { return std::string(info.param.sName); });

}  // namespace
