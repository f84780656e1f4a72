// Importing audio files into the editor: one cue per file in file order, or
// one playlist cue holding them all, each import taken back by one Undo.
#include <string>
#include <vector>

#include "EditorShow.h"
#include "dialogs/AudFileRequester.h"
#include "editor/fmEditTree.h"
#include "model/UndoRedo.h"

using namespace editortest;

namespace {

// The list from threeTones serves twice in these tests: joined by lines it is the import's input,
// and entry by entry it is the order the new cues or playlist entries are checked against.
class EditorImportAudio : public EditorShow {
protected:
  std::vector<std::string> threeTones() {
    return {indexTone("alpha.wav", showtest::framesOf(300), 2000), indexTone("beta.wav", showtest::framesOf(300), 3000),
            indexTone("gamma.wav", showtest::framesOf(300), 4000)};
  }
  // Joins the paths with a newline between them and none at the end, the form in which the tests
  // hand a file list to the import: {"a", "b"} gives "a\nb", an empty list gives "".
  static std::string lines(const std::vector<std::string>& a) {
    std::string s;
    for (const std::string& f : a) s += (s.empty() ? "" : "\n") + f;
    return s;
  }
  // Gives the file of the cue's first sub-cue's first audio entry. An index of 0 or less counts as
  // none, so a cue without a sub-cue or audio yields "", and the comparison fails instead of the
  // arrays being read at a bad index.
  static std::string fileOfCue(int c) {
    const int j = aCue[c].nFirstSubIndex;
    return j > 0 && aSub[j].nFirstAudIndex > 0 ? aAud[aSub[j].nFirstAudIndex].sFileName : "";
  }
};

TEST_F(EditorImportAudio, OneCuePerFileFollowsTheCueShownInFileOrderAndOneUndoTakesThemAway) {
  std::vector<int> q;
  for (int i = 1; i <= 5; i++) q.push_back(cueOf("Q" + std::to_string(i), 300));
  const std::vector<std::string> aFiles = threeTones();
  // A fatal assertion inside the helper ends only the helper; the wrapper ends the test too, so no
  // import runs without an open editor. q[4] is the fifth cue, so the three new ones are expected
  // at 6, 7 and 8.
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q[4]));
  const int nKey = WET_importAudioFiles(1, "", 1, lines(aFiles), 0);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(gnLastCue, 8);
  for (int i = 0; i < 3; i++) EXPECT_EQ(fileOfCue(6 + i), aFiles[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(nKey, aCue[6].nNodeKey);
  EXPECT_EQ(selectedNodeKey(), aCue[6].nNodeKey);
  EXPECT_EQ(lastUndoDescr(), "Prod: Import Audio Files");
  undo();
  settle();
  EXPECT_EQ(gnLastCue, 5);
}

TEST_F(EditorImportAudio, WithTheProductionShownTheCuesComeFirst) {
  cueOf("Q1", 300);
  const std::vector<std::string> aFiles = threeTones();
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(1));
  // Moves the selection from Q1 to the production. With Q1 still selected the files would go in
  // after it, as in the test above; here they take places 1 to 3 and Q1 ends at 4.
  clickNode(grProd.nNodeKey);
  WET_importAudioFiles(1, "", 1, lines(aFiles), 0);
  ASSERT_EQ(gnLastCue, 4) << takeBoxes();
  for (int i = 0; i < 3; i++) EXPECT_EQ(fileOfCue(1 + i), aFiles[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(aCue[4].sCue, "Q1");
}

TEST_F(EditorImportAudio, OnePlaylistCueHoldsTheFilesInOrder) {
  cueOf("Q1", 300);
  const std::vector<std::string> aFiles = threeTones();
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(1));
  // The blanks around the title are deliberate: the undo entry below must read "Prod: Three
  // tones". The title names only that entry, as cue and sub-cue are still described as "Playlist".
  const int nKey = WET_importAudioFiles(2, "  Three tones ", 1, lines(aFiles), 0);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(gnLastCue, 2);
  const int j = aCue[2].nFirstSubIndex;
  ASSERT_GT(j, 0);
  EXPECT_EQ(aSub[j].sSubType, "P");
  EXPECT_EQ(aSub[j].sSubDescr, "Playlist");
  EXPECT_EQ(aCue[2].sDescr, "Playlist");
  std::vector<std::string> aHeld;
  // Follows the sub-cue's chain of audio entries to its end, so a missing, extra or misplaced file
  // makes the lists differ.
  for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aHeld.push_back(aAud[k].sFileName);
  EXPECT_EQ(aHeld, aFiles);
  EXPECT_EQ(nKey, aCue[2].nNodeKey);
  EXPECT_EQ(selectedNodeKey(), aCue[2].nNodeKey);
  EXPECT_EQ(lastUndoDescr(), "Prod: Three tones");
  undo();
  settle();
  EXPECT_EQ(gnLastCue, 1);
  redo();
  settle();
  ASSERT_EQ(gnLastCue, 2);
  EXPECT_EQ(aCue[2].sDescr, "Playlist");
}

// The import's undo group records each playlist entry it added as that
// entry, with that entry's file: not every one as the last entry added.
TEST_F(EditorImportAudio, EachPlaylistEntryIsRecordedForUndoAsItself) {
  cueOf("Q1", 300);
  const std::vector<std::string> aFiles = threeTones();
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(1));
  // Taken after the editor is open and just before the import, so that the loop below sees only
  // the undo items the import adds.
  const int nFirstItem = grUndo.nUndoItemPtr + 1;
  WET_importAudioFiles(2, "", 1, lines(aFiles), 0);
  ASSERT_EQ(gnLastCue, 2) << takeBoxes();
  std::vector<std::string> aRecorded;
  for (int u = nFirstItem; u <= grUndo.nUndoItemPtr; u++) {
    const tyUndoItem& r = gaUndoItem[static_cast<size_t>(u)];
    if (r.nItemType != UNDO_TYPE_AUD) continue;
    // Checked before use as an index: audio entries count from 1, while the saved file records
    // indexed by nAFPtr below count from 0.
    ASSERT_GE(r.nPtrAfter, 1);
    EXPECT_EQ(aAud[r.nPtrAfter].nAudId, r.nItemId) << u;
    ASSERT_GE(r.nAFPtr, 0);
    aRecorded.push_back(gaUndoAudAF[static_cast<size_t>(r.nAFPtr)].rRec.sFileName);
  }
  EXPECT_EQ(aRecorded, aFiles);
}

TEST_F(EditorImportAudio, NoFileWithAPlaceHolderWantedMakesOnePlaceHolderCue) {
  cueOf("Q1", 300);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(1));
  gnSelectedFileCount = 0;
  WET_importAudioFiles(1, "", 0, "", 1);
  ASSERT_EQ(gnLastCue, 2) << takeBoxes();
  EXPECT_EQ(fileOfCue(2), "[Place Holder]");
}

}  // namespace

namespace {

// An import asked for while the cue shown fails its check (a hotkey cue
// without its key): the fault is told once, nothing is added and no undo
// entry is left; the files go in once the cue is put right.
TEST_F(EditorImportAudio, ACueShownWithAFaultIsToldOnceAndNothingIsImported) {
  const int q1 = cueOf("Q1", 300);
  // The fault is set before the editor opens on the cue, and stays through both passes of the
  // loop, so each import type meets the same broken cue.
  aCue[q1].nActivationMethod = aCue[q1].nActivationMethodReqd = JIX_ACT_HK_TRIGGER;
  aCue[q1].bHotkey = true;
  const std::vector<std::string> aFiles = threeTones();
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(1));
  for (int nType : {1, 2}) {
    SCOPED_TRACE(nType == 1 ? "one cue per file" : "one playlist cue");
    const int nGroups = grUndo.nUndoGroupPtr;
    // Compared with its value before the import, not with false, as the production may already
    // have unsaved changes at this point.
    const bool bChanged = changedSinceLastSave();
    EXPECT_EQ(WET_importAudioFiles(nType, "", 1, lines(aFiles), 0), 0) << "no cue added";
    EXPECT_EQ(takeBoxes(), "Validation Error\tHotkey must be selected\n");
    EXPECT_EQ(gnLastCue, 1);
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << "no undo entry";
    EXPECT_EQ(changedSinceLastSave(), bChanged);
  }
  // Mends the cue in place with the editor still open. The same files then go in behind Q1 as cues
  // 2 to 4, which shows that the refusals left nothing blocking a later import.
  aCue[q1].nActivationMethod = aCue[q1].nActivationMethodReqd = JIX_ACT_MAN;
  aCue[q1].bHotkey = false;
  WET_importAudioFiles(1, "", 1, lines(aFiles), 0);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(gnLastCue, 4);
  for (int i = 0; i < 3; i++) EXPECT_EQ(fileOfCue(2 + i), aFiles[static_cast<size_t>(i)]) << i;
}

}  // namespace
