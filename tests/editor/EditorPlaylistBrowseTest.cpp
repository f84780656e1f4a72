// Files chosen for a playlist from the audio file requester: a row's browse
// button replaces its file with the first chosen and puts the rest after it,
// the insert button puts them all before the current row, each choice under
// one undo, and a cancelled requester changes nothing; a loaded gapless list
// so changed plays whole at the Go after the editor's close.
#include <filesystem>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "EditorShow.h"
#include "audio/EditorLists.h"
#include "common/StringUtils.h"
#include "dialogs/AudFileRequester.h"
#include "editor/fmEditQP.h"
#include "model/UndoRedo.h"
#include "startup/Defaults.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

class EditorPlaylistBrowse : public EditorShow {
 protected:
  void SetUp() override {
    EditorShow::SetUp();
    fnMedia_ = gfnMediaFileDialog;
  }
  void TearDown() override {
    gfnMediaFileDialog = fnMedia_;
    EditorShow::TearDown();
  }
  std::string wav(const std::string& sName, int nRate, int nBits) {
    return pcmWav(sName, nRate, nBits, nRate, [](int64_t, int) { return 0.2; });
  }
  void openOnTwoFiles() {
    q_ = addCue("Q1");
    s_ = addPlaylist(q_, {wav("alpha.wav", 48000, 16), wav("beta.wav", 44100, 24)});
    for (const char* n : {"c1.wav", "c2.wav", "c3.wav"}) chosen_.push_back(wav(n, 44100, 16));
    openEditorOnCue(q_);
    ASSERT_EQ(nEditSubPtr, s_);
  }
  // The requester answers with these files, one a line, in this order.
  void answerWith(const std::vector<std::string>& aFiles) {
    std::string s;
    for (const std::string& f : aFiles) s += f + "\n";
    gfnMediaFileDialog = [s](const std::string&, const std::string&, const std::string&, bool) { return s; };
  }
  std::vector<std::string> chain() const {
    std::vector<std::string> a;
    for (int k = aSub[s_].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex)
      a.push_back(std::to_string(aAud[k].nAudNo) + ":" + getFileNamePart(aAud[k].sFileName));
    return a;
  }
  static std::vector<std::string> rowTexts() {
    std::vector<std::string> a;
    for (const tyWQPFile& r : gaWQPFile) a.push_back(guiGetGadgetText(r.txtTrkNo) + "|" + guiGetGadgetText(r.txtFileNameP));
    return a;
  }
  void click(int g) {
    guiInjectClick(g, 4, 4);
    settleAfter(100);
  }
  int q_ = 0, s_ = 0;
  std::vector<std::string> chosen_;
  decltype(gfnMediaFileDialog) fnMedia_;
};

using V = std::vector<std::string>;

TEST_F(EditorPlaylistBrowse, BrowseReplacesTheRowsFileAndPutsTheRestAfterIt) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  answerWith(chosen_);
  click(gaWQPFile[0].cmdBrowse);
  EXPECT_EQ(chain(), (V{"1:c1.wav", "2:c2.wav", "3:c3.wav", "4:beta.wav"}));
  EXPECT_EQ(rowTexts(), (V{"1|c1.wav", "2|c2.wav", "3|c3.wav", "4|beta.wav", "|"}));
  EXPECT_EQ(guiGetGadgetText(gaWQPFile[1].txtLength), "1.000");
  EXPECT_EQ(guiGetGadgetText(gWQP.txtPLTotalTime), "4.000");
  EXPECT_EQ(takeBoxes(), "");
  undo();
  EXPECT_EQ(chain(), (V{"1:alpha.wav", "2:beta.wav"})) << "one undo takes the whole choice back";
  EXPECT_EQ(rowTexts(), (V{"1|alpha.wav", "2|beta.wav", "|"}));
}

// A file browsed in over a row's file has its own file information: the
// production was saved with nothing of it, the item keeping the entry of
// the file it replaced.
TEST_F(EditorPlaylistBrowse, AReplacingFileIsInTheSavedFileInformation) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  const std::string sLong = pcmWav("long.wav", 48000, 16, 96000, [](int64_t, int) { return 0.2; });
  answerWith({sLong});
  click(gaWQPFile[0].cmdBrowse);
  ASSERT_EQ(chain(), (V{"1:long.wav", "2:beta.wav"}));
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << takeBoxes();
  EXPECT_EQ(savedFileTag(jixtest::readFile(gsCueFile), sLong, "FileDuration"), "2000");
}

// A shorter file browsed in over a row's file gives up a start or end that
// lies at or beyond its length; one that fits keeps both.
TEST_F(EditorPlaylistBrowse, AShorterReplacingFileDropsTheTimesItCannotReach) {
  q_ = addCue("Q1");
  const auto tone = [](int64_t, int) { return 0.2; };
  s_ = addPlaylist(q_, {pcmWav("long1.wav", 48000, 16, 96000, tone), pcmWav("long2.wav", 48000, 16, 96000, tone)});
  const int k1 = aSub[s_].nFirstAudIndex, k2 = aAud[k1].nNextAudIndex;
  aAud[k1].nStartAt = 1200;
  aAud[k1].nEndAt = 1500;
  aAud[k2].nStartAt = 300;
  aAud[k2].nEndAt = 800;
  const std::string sShort1 = wav("short1.wav", 44100, 16), sShort2 = wav("short2.wav", 44100, 16);
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);
  answerWith({sShort1});
  click(gaWQPFile[0].cmdBrowse);
  answerWith({sShort2});
  click(gaWQPFile[1].cmdBrowse);
  ASSERT_EQ(chain(), (V{"1:short1.wav", "2:short2.wav"}));
  const tyAud& a1 = aAud[gaWQPFile[0].nAudPtr];
  const tyAud& a2 = aAud[gaWQPFile[1].nAudPtr];
  EXPECT_EQ(a1.nStartAt, grAudDef.nStartAt) << "1.2 s lies beyond a file of 1 s";
  EXPECT_EQ(a1.nEndAt, grAudDef.nEndAt);
  EXPECT_EQ(guiGetGadgetText(gaWQPFile[0].txtStartAt), "");
  EXPECT_EQ(guiGetGadgetText(gaWQPFile[0].txtEndAt), "");
  EXPECT_EQ(guiGetGadgetText(gaWQPFile[0].txtPlayLength), "1.000");
  EXPECT_EQ(a2.nStartAt, 300) << "within the new file";
  EXPECT_EQ(a2.nEndAt, 800);
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorPlaylistBrowse, InsertPutsTheFilesBeforeTheCurrentRow) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  guiSetActiveGadget(gaWQPFile[1].txtFileNameP);
  settleAfter(40);
  answerWith({chosen_[0], chosen_[1]});
  click(gWQP.imgButtonTBS[2]);
  EXPECT_EQ(chain(), (V{"1:alpha.wav", "2:c1.wav", "3:c2.wav", "4:beta.wav"}));
  EXPECT_EQ(rowTexts(), (V{"1|alpha.wav", "2|c1.wav", "3|c2.wav", "4|beta.wav", "|"}));
  undo();
  EXPECT_EQ(chain(), (V{"1:alpha.wav", "2:beta.wav"})) << "one undo takes the insert back";
  redo();
  EXPECT_EQ(chain(), (V{"1:alpha.wav", "2:c1.wav", "3:c2.wav", "4:beta.wav"}));
  // The empty row's browse adds at the end.
  answerWith({chosen_[2]});
  click(gaWQPFile[4].cmdBrowse);
  EXPECT_EQ(chain(), (V{"1:alpha.wav", "2:c1.wav", "3:c2.wav", "4:beta.wav", "5:c3.wav"}));
  EXPECT_EQ(rowTexts().back(), "|") << "an empty row stays last";
  answerWith({});
  click(gaWQPFile[0].cmdBrowse);
  EXPECT_EQ(chain(), (V{"1:alpha.wav", "2:c1.wav", "3:c2.wav", "4:beta.wav", "5:c3.wav"})) << "cancelled";
  EXPECT_EQ(takeBoxes(), "");
  picture("playlist-inserted.png");
}

// A one-channel file browsed in over the only stereo file of the list takes
// a row on the second track back to the default tracks, as its list now
// shows; undo gives the file and the track back.
TEST_F(EditorPlaylistBrowse, AMonoFileOverTheLastStereoOneTakesARowBackToTheDefaultTracks) {
  const std::string sStereo = wav("alpha.wav", 48000, 16);
  const std::string sMono = (std::filesystem::path(sStereo).parent_path() / "mono.wav").string();
  audiotest::writeConstWav(sMono, 48000, 0.2f, 1);
  q_ = addCue("Q1");
  s_ = addPlaylist(q_, {sStereo});
  aSub[s_].sPLTracks[0] = "2";
  openEditorOnCue(q_);
  ASSERT_EQ(nEditSubPtr, s_);
  const int t = gWQP.cboPLTracks[0];
  ASSERT_EQ(guiGetGadgetText(t), "2");
  answerWith({sMono});
  click(gaWQPFile[0].cmdBrowse);
  ASSERT_EQ(chain(), (V{"1:mono.wav"}));
  EXPECT_EQ(aSub[s_].sPLTracks[0], "");
  EXPECT_EQ(guiGetGadgetText(t), tracksShown("Dflt"));
  undo();
  ASSERT_EQ(chain(), (V{"1:alpha.wav"}));
  EXPECT_EQ(aSub[s_].sPLTracks[0], "2");
  EXPECT_EQ(guiGetGadgetText(t), "2");
  EXPECT_EQ(takeBoxes(), "");
}

// A requester closed without a choice, from a row's browse button or from
// the insert button, records nothing: no undo item, nothing to save.
TEST_F(EditorPlaylistBrowse, ACancelledChoiceRecordsNothing) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  ASSERT_FALSE(changedSinceLastSave());
  const int nGroups = grUndo.nUndoGroupPtr;
  answerWith({});
  for (int g : {gaWQPFile[0].cmdBrowse, gaWQPFile[2].cmdBrowse, gWQP.imgButtonTBS[2]}) {
    click(g);
    EXPECT_EQ(chain(), (V{"1:alpha.wav", "2:beta.wav"})) << getGadgetName(g);
    EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups) << getGadgetName(g);
    EXPECT_FALSE(changedSinceLastSave()) << getGadgetName(g);
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A gapless playlist of three mono files, loaded and waiting for its Go, is
// changed in the editor: one file browsed over with another mono file or a
// stereo one, or its Repeat ticked and, after a close of the editor,
// unticked again (the list leaves its sequence and comes back to a new one).
// After the editor's close, a Go plays the three files one after the other
// without a gap, a stereo file on both its channels. Before, a file browsed
// over left the list silent (the new file, opened over the old, freed the
// stream the list's files share), and a stereo one was played through the
// list's mono stream.
struct tyListChange {
  const char* sName;
  int nBrowsedChans;  // the channels of the file browsed in; 0: Repeat ticked and unticked
};

class GaplessListChangedInTheEditor : public EditorPlaylistBrowse,
                                      public ::testing::WithParamInterface<tyListChange> {
 protected:
  static constexpr int64_t kBase[3] = {1000000, 2000000, 3000000};
  int64_t nLen_ = showtest::framesOf(300);
  void closeEditor() {
    guiInjectCloseRequest(WET);
    settleAfter(400);
    ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  }
  // The frames from..from+nLen_-1 of channel ch, negated when bNegated,
  // hold the index file of base nBase; -1, or the first frame that does not.
  int64_t firstWrong(const audiotest::tyWav& w, int ch, bool bNegated, int64_t from, int64_t nBase) const {
    for (int64_t i = 0; i < nLen_; i++) {
      const float v = from + i < w.frames() ? w.at(from + i, ch) : 0.0f;
      if (audiotest::indexOf(bNegated ? -v : v, nBase) != i) return i;
    }
    return -1;
  }
  // The list, still gapless, played from a Go (its frame in fGo) to its end.
  void goToTheEnd(int64_t& fGo) {
    ASSERT_TRUE(aSub[s_].bGapless);
    fGo = go();
    ASSERT_TRUE(runUntil([&] { return aCue[q_].nCueState == JIX_CUE_STATE_COMPLETED; }, 2000)) << takeBoxes();
    run(100);
    EXPECT_EQ(takeBoxes(), "");
  }
  // A gapless list of three mono index files, opened in the editor and
  // waiting for its Go.
  void openOnMonoList() {
    std::vector<std::string> aNames;
    for (int i = 0; i < 3; i++) {
      aNames.push_back(folder_ + "mono" + std::to_string(i) + ".wav");
      audiotest::writeIndexWav(aNames.back(), nLen_, 1, kBase[i]);
    }
    q_ = addCue("Q1");
    aCue[q_].sDescr = "Mono list";
    s_ = addPlaylist(q_, aNames);
    openEditorOnCue(q_);
    ASSERT_EQ(nEditSubPtr, s_);
    ASSERT_TRUE(aSub[s_].bGapless);
    ASSERT_EQ(aAud[gaWQPFile[1].nAudPtr].nFileState, 1) << "the list is open, waiting for its Go";
  }
};

TEST_P(GaplessListChangedInTheEditor, AGoPlaysTheListWhole) {
  const int nBrowsedChans = GetParam().nBrowsedChans;
  const bool bBrowse = nBrowsedChans > 0;
  const std::string sBrowsed = folder_ + "browsed.wav";
  audiotest::writeIndexWav(sBrowsed, nLen_, std::max(1, nBrowsedChans), kBase[1]);
  ASSERT_NO_FATAL_FAILURE(openOnMonoList());
  if (bBrowse) {
    answerWith({sBrowsed});
    click(gaWQPFile[1].cmdBrowse);
    ASSERT_EQ(chain(), (V{"1:mono0.wav", "2:browsed.wav", "3:mono2.wav"}));
  } else {
    click(gWQP.chkPLRepeat);
    ASSERT_TRUE(aSub[s_].bVideoRepeat);
    ASSERT_NO_FATAL_FAILURE(closeEditor());
    ASSERT_FALSE(aSub[s_].bGapless) << "a repeating list is not gapless";
    clickToolBarButton(JIX_TBMB_EDITOR);
    clickNode(aCue[q_].nNodeKey);
    ASSERT_EQ(nEditSubPtr, s_);
    click(gWQP.chkPLRepeat);
    ASSERT_FALSE(aSub[s_].bVideoRepeat);
  }
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  int64_t fGo = 0;
  ASSERT_NO_FATAL_FAILURE(goToTheEnd(fGo));
  const audiotest::tyWav w = heard();
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(firstWrong(w, 0, false, fGo + i * nLen_, kBase[i]), -1) << "file " << i + 1 << " on the left";
  if (nBrowsedChans == 2) {
    EXPECT_EQ(firstWrong(w, 1, true, fGo + nLen_, kBase[1]), -1) << "the stereo file's right channel";
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, GaplessListChangedInTheEditor,
                         ::testing::Values(tyListChange{"RepeatTickedThenUnticked", 0},
                                           tyListChange{"AFileBrowsedOverWithAMonoOne", 1},
                                           tyListChange{"AFileBrowsedOverWithAStereoOne", 2}),
                         [](const auto& info) { return std::string(info.param.sName); });

// A loaded gapless list given another output in the editor plays there, on
// every file, and nothing is left on the output it had.
class GaplessListMovedInTheEditor : public GaplessListChangedInTheEditor {};

TEST_F(GaplessListMovedInTheEditor, AGoPlaysTheListOnTheNewOutput) {
  addOutput("Rear", "3-4");
  ASSERT_NO_FATAL_FAILURE(openOnMonoList());
  const int c = gWQP.cboPLLogicalDev[0];
  chooseItem(c, indexForComboBoxText(c, "Rear", -1));
  settleAfter(100);
  ASSERT_EQ(aSub[s_].sPLLogicalDev[0], "Rear");
  ASSERT_NO_FATAL_FAILURE(closeEditor());
  int64_t fGo = 0;
  ASSERT_NO_FATAL_FAILURE(goToTheEnd(fGo));
  const audiotest::tyWav w = heard();
  ASSERT_EQ(w.chans, 4);
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(firstWrong(w, 2, false, fGo + i * nLen_, kBase[i]), -1) << "file " << i + 1 << " on Rear's left";
  int64_t nOnFront = 0;
  for (int64_t f = 0; f < w.frames(); f++)
    if (w.at(f, 0) != 0.0f || w.at(f, 1) != 0.0f) nOnFront++;
  EXPECT_EQ(nOnFront, 0) << "frames heard on Front";
}

// More than 50 files chosen at once are first confirmed; 50 are taken as they are.
TEST_F(EditorPlaylistBrowse, MoreThanFiftyFilesAreConfirmedFirst) {
  ASSERT_NO_FATAL_FAILURE(openOnTwoFiles());
  std::vector<std::string> aMany;
  for (int i = 0; i < 51; i++)
    aMany.push_back(pcmWav("m" + std::to_string(i) + ".wav", 44100, 16, 441, [](int64_t, int) { return 0.1; }));
  answerWith(aMany);
  {
    jixtest::BoxLog boxes;
    guiQueueRequesterAnswer("7");  // No
    click(gaWQPFile[2].cmdBrowse);
    EXPECT_EQ(boxes.text(), "File Selector\t51 files selected. OK to continue?\n");
  }
  EXPECT_EQ(chain().size(), 2u) << "No leaves the playlist as it was";
  aMany.pop_back();
  answerWith(aMany);
  click(gaWQPFile[2].cmdBrowse);
  EXPECT_EQ(takeBoxes(), "") << "50 files are not questioned";
  EXPECT_EQ(chain().size(), 52u);
}

}  // namespace
