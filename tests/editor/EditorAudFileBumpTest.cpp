// Ctrl+Left and Ctrl+Right in a time field of the audio-file panel move its
// time 10 ms onto the 10 ms grid, within the field's limits, and store it as
// a typed time is, under undo; a field at its limit stays as it is.
#include "EditorAudFileShow.h"
#include "common/TimeText.h"
#include "model/UndoRedo.h"

using namespace editortest;

namespace {

constexpr int kVkLeft = 0x25, kVkRight = 0x27;

struct tyBumpCase {
  int tyWQFGadgets::*pField;
  int tyAud::*pValue;
  const char* sTyped;  // typed first, "" cleared
  int nVKey;
  int nStored;  // the item's value after the key
};

class EditorAudFileBump : public EditorAudFileShow {
 protected:
  // The key pressed with Ctrl in the field, which has the focus.
  void bump(int g, int nVKey) {
    guiSetActiveGadget(g);
    settleAfter(40);
    guiInjectKey(g, nVKey, true, GUI_MOD_CTRL);
    guiInjectKey(g, nVKey, false, GUI_MOD_CTRL);
    settleAfter(60);
  }
  void leave() {
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(40);
  }
  // Each case typed into its field, then the key: the value stored, the
  // field showing it, kept when the field is left, and no box on the way.
  template <size_t N>
  void expectBumps(const tyBumpCase (&aCases)[N]) {
    const tyAud& a = aAud[k_];
    for (const tyBumpCase& c : aCases) {
      const int g = gWQF.*c.pField;
      const std::string sCase = getGadgetName(g) + " '" + c.sTyped + "' " + (c.nVKey == kVkLeft ? "left" : "right");
      typeOrClear(g, c.sTyped);
      ASSERT_EQ(takeBoxes(), "") << sCase;
      const int nBefore = a.*c.pValue;
      bump(g, c.nVKey);
      EXPECT_EQ(a.*c.pValue, c.nStored) << sCase;
      if (c.nStored != nBefore) {
        EXPECT_EQ(guiGetGadgetText(g), timeToStringBWZT(c.nStored, a.nFileDuration)) << sCase;
      }
      leave();
      EXPECT_EQ(takeBoxes(), "") << sCase;
      EXPECT_EQ(a.*c.pValue, c.nStored) << sCase << ": leaving the field keeps it";
    }
  }
};

TEST_F(EditorAudFileBump, TheKeysMoveATimeTenMillisecondsOnTheGridWithinItsLimits) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());  // 3 s, start 0.5, no loop
  const int nLast = static_cast<int>(kFileFrames * 1000 / kRate) - 1;
  const tyBumpCase kCases[] = {
      {&tyWQFGadgets::txtStartAt, &tyAud::nStartAt, "1.234", kVkRight, 1240},
      {&tyWQFGadgets::txtStartAt, &tyAud::nStartAt, "1.234", kVkLeft, 1220},
      {&tyWQFGadgets::txtStartAt, &tyAud::nStartAt, "", kVkRight, 10},
      {&tyWQFGadgets::txtStartAt, &tyAud::nStartAt, "", kVkLeft, -2},  // at the file's beginning already
      // A blank end is the file's last millisecond.
      {&tyWQFGadgets::txtEndAt, &tyAud::nEndAt, "", kVkLeft, nLast - 9 - 10},
      {&tyWQFGadgets::txtEndAt, &tyAud::nEndAt, "", kVkRight, -2},
      {&tyWQFGadgets::txtEndAt, &tyAud::nEndAt, "end", kVkLeft, nLast - 9 - 10},
      {&tyWQFGadgets::txtEndAt, &tyAud::nEndAt, "2.5", kVkRight, 2510},
      {&tyWQFGadgets::txtFadeInTime, &tyAud::nFadeInTime, "", kVkRight, 10},
      {&tyWQFGadgets::txtFadeInTime, &tyAud::nFadeInTime, "", kVkLeft, -2},
      {&tyWQFGadgets::txtFadeOutTime, &tyAud::nFadeOutTime, "0.105", kVkLeft, 90},
  };
  ASSERT_NO_FATAL_FAILURE(expectBumps(kCases));
}

// The loop's fields: "start" and "end" count from the item's own start and
// end, a blank loop end from the file's last millisecond; the loop points
// hold each other as limits.
TEST_F(EditorAudFileBump, TheLoopFieldsMoveWithinTheLoopAndTheFileAndTheirWordsCountFromTheItemsEnds) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording(-2, true));  // start 0.5, loop 1.0 to 2.0, no end
  const tyBumpCase kCases[] = {
      {&tyWQFGadgets::txtLoopStart, &tyAud::nLoopStart, "1.234", kVkRight, 1240},
      {&tyWQFGadgets::txtLoopStart, &tyAud::nLoopStart, "1.234", kVkLeft, 1220},
      {&tyWQFGadgets::txtLoopStart, &tyAud::nLoopStart, "start", kVkRight, 510},  // from the start at 0.5
      {&tyWQFGadgets::txtLoopStart, &tyAud::nLoopStart, "2", kVkRight, 2000},     // at the loop end
      {&tyWQFGadgets::txtLoopEnd, &tyAud::nLoopEnd, "2", kVkLeft, 2000},          // at the loop start
      {&tyWQFGadgets::txtLoopEnd, &tyAud::nLoopEnd, "2.5", kVkRight, 2510},
      {&tyWQFGadgets::txtLoopEnd, &tyAud::nLoopEnd, "end", kVkLeft, 2980},  // from the end, 2.999
      {&tyWQFGadgets::txtLoopEnd, &tyAud::nLoopEnd, "", kVkLeft, 2980},     // from the file's last millisecond
      {&tyWQFGadgets::txtLoopEnd, &tyAud::nLoopEnd, "end", kVkRight, -1},   // at the file's end already
      {&tyWQFGadgets::txtLoopStart, &tyAud::nLoopStart, "1", kVkRight, 1010},
      {&tyWQFGadgets::txtLoopXFadeTime, &tyAud::nLoopXFadeTime, "", kVkRight, 10},
      {&tyWQFGadgets::txtLoopXFadeTime, &tyAud::nLoopXFadeTime, "0.2", kVkLeft, 190},
  };
  ASSERT_NO_FATAL_FAILURE(expectBumps(kCases));
}

TEST_F(EditorAudFileBump, ABumpedTimeIsUndoneAsATypedOneAndAFieldAtItsLimitRecordsNothing) {
  ASSERT_NO_FATAL_FAILURE(openOnRecording());
  const tyWQFGadgets& w = gWQF;
  const tyAud& a = aAud[k_];
  const int nGroups = grUndo.nUndoGroupPtr;
  bump(w.txtEndAt, kVkRight);  // blank, at the file's end
  leave();
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "nothing changed, nothing recorded";
  bump(w.txtEndAt, kVkLeft);
  leave();
  ASSERT_EQ(a.nEndAt, 2980);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1);
  undo();
  EXPECT_EQ(a.nEndAt, -2);
  EXPECT_EQ(guiGetGadgetText(w.txtEndAt), "");
}

}  // namespace
