// Audio files dragged from the desktop onto the editor's tree: two files
// dropped on a cue become two audio-file cues after it, as one undo group;
// saved from the editor, the production on disk holds them, and once the
// editor is closed they play as any cue does, heard in the output.
#include <cmath>
#include <filesystem>

#include "AudioTestSupport.h"
#include "EditorShow.h"
#include "QuestionWatch.h"
#include "audio/FileFormat.h"
#include "dialogs/AudFileRequester.h"
#include "editor/CueEditor.h"
#include "windows/SubPanels.h"
#include "editor/fmEditTree.h"
#include "playback/SamQueue.h"
#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "platform/sys/Sys.h"

using namespace editortest;

namespace {

constexpr int kBtnSave = 18;     // the editor tool bar's Save
constexpr int kFirstOption = 3515;  // the option requester's first button

// The two files as recorders write them: 16- and 24-bit PCM, each sample
// telling its own frame, so that what is heard can be checked to the sample.
constexpr double kStep16 = 1.0 / 32768.0, kStep24 = 1.0 / 8388608.0;
double pcm16Step(int64_t i, int) { return static_cast<double>(i + 1) * kStep16; }
double pcm24Step(int64_t i, int) { return static_cast<double>(i + 1) * kStep24; }

int64_t firstSoundFrom(const audiotest::tyWav& w, int64_t from) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, 0) != 0.0f) return f;
  return -1;
}
// The first frame from `from` on whose two channels do not hold the file's
// frame at fLevel (the step of frame i is i + 1), -1 none.
int64_t firstWrongFrame(const audiotest::tyWav& w, int64_t from, int64_t count, double fStep, float fLevel) {
  for (int64_t i = 0; i < count; i++) {
    if (from + i >= w.frames()) return from + i;
    for (int ch = 0; ch < 2; ch++)
      if (std::llround(w.at(from + i, ch) / (fStep * fLevel)) != i + 1) return from + i;
  }
  return -1;
}

class EditorDrop : public EditorShow {
protected:
  // Drops the files on the tree item of the node, answering the question
  // of how several files are to be taken with its first choice (one cue each).
  void dropOn(int nNodeKey, const std::vector<std::string>& aFiles) {
    const int nItem = getTreeItemNoForNodeKey(nNodeKey);
    ASSERT_GE(nItem, 0);
    guiRunLater(40, [] { guiInjectClick(kFirstOption, 5, 5); });
    guiInjectFileDrag(gWET.tvwProdTree, aFiles, 20, 8, true);
    settleAfter(200);
  }
  static std::string fileOf(int c) {
    const int j = aCue[c].nFirstSubIndex;
    if (j <= 0 || aSub[j].sSubType != "F" || aSub[j].nFirstAudIndex <= 0) return "";
    return aAud[aSub[j].nFirstAudIndex].sFileName;
  }
};

TEST_F(EditorDrop, TwoWavFilesDroppedOnACueBecomeTwoCuesAfterItThatAreSavedAndPlay) {
  const int q1 = cueOf("Q1", 300);
  cueOf("Q2", 300, 100000);
  const int64_t nFrames = showtest::framesOf(300);
  const std::string sDrum = pcmWav("drum.wav", 48000, 16, nFrames, pcm16Step);
  const std::string sBell = pcmWav("bell.wav", 48000, 24, nFrames, pcm24Step);
  openShow();
  // New audio cues play on the output, as on a new production's first output.
  grProd.aAudioLogicalDevs[0].bAutoInclude = true;
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(aCue[q1].nNodeKey);
  takeBoxes();
  const int nGroups = grUndo.nUndoGroupPtr;

  dropOn(aCue[q1].nNodeKey, {sDrum, sBell});

  ASSERT_EQ(gnLastCue, 4) << takeBoxes();
  EXPECT_EQ(aCue[1].sCue, "Q1");
  EXPECT_EQ(fileOf(2), sDrum);
  EXPECT_EQ(fileOf(3), sBell);
  EXPECT_EQ(aCue[4].sCue, "Q2");
  const std::string sDrumCue = aCue[2].sCue, sBellCue = aCue[3].sCue;
  EXPECT_FALSE(sDrumCue.empty());
  EXPECT_FALSE(sBellCue.empty());
  EXPECT_NE(sDrumCue, sBellCue);
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups + 1) << "both cues are one undo group";
  EXPECT_EQ(nEditCuePtr, 2) << "the first new cue is shown";
  EXPECT_EQ(selectedNodeKey(), aCue[2].nNodeKey);
  picture("editor-after-drop.png");

  undo();
  ASSERT_EQ(gnLastCue, 2) << "Undo takes both away";
  EXPECT_EQ(aCue[2].sCue, "Q2");
  redo();
  ASSERT_EQ(gnLastCue, 4) << "Redo brings both back";
  EXPECT_EQ(aCue[2].sCue, sDrumCue);
  EXPECT_EQ(fileOf(3), sBell);

  takeBoxes();
  pressEditorButton(kBtnSave);
  EXPECT_EQ(takeBoxes(), "");
  guiInjectCloseRequest(WET);
  settleAfter(400);
  EXPECT_FALSE(gbEditorOpen) << "the editor has closed";

  // New items play at the production's default level (-3 dB unless set).
  const float fLevel = aAud[aSub[aCue[2].nFirstSubIndex].nFirstAudIndex].fBVLevel[0];
  EXPECT_GT(fLevel, 0.0f);
  run(100);
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 2000));
  // Past the double-click guard a Go keeps after the last.
  run(grGeneralOptions.nDoubleClickTime + 20);
  const int64_t fDrum = go();
  ASSERT_TRUE(reaches(2, JIX_CUE_STATE_COMPLETED, 2000)) << takeBoxes();
  run(grGeneralOptions.nDoubleClickTime + 20);
  const int64_t fBell = go();
  ASSERT_TRUE(reaches(3, JIX_CUE_STATE_COMPLETED, 2000));
  run(60);
  const audiotest::tyWav w = heard();
  EXPECT_EQ(firstSoundFrom(w, fDrum), fDrum) << "the drum from its Go";
  EXPECT_EQ(firstWrongFrame(w, fDrum, nFrames, kStep16, fLevel), -1) << "the 16-bit file to the sample";
  EXPECT_EQ(firstSoundFrom(w, fBell), fBell);
  EXPECT_EQ(firstWrongFrame(w, fBell, nFrames, kStep24, fLevel), -1) << "the 24-bit file to the sample";

  // The production as written holds both cues, each on the output.
  std::string sError;
  ASSERT_TRUE(ShowRunner::openShow(sShowFile_, &sError)) << sError;
  ASSERT_EQ(gnLastCue, 4);
  EXPECT_EQ(aCue[2].sCue, sDrumCue);
  EXPECT_EQ(fileOf(2), sDrum);
  EXPECT_EQ(aCue[3].sCue, sBellCue);
  EXPECT_EQ(fileOf(3), sBell);
  EXPECT_EQ(aAud[aSub[aCue[2].nFirstSubIndex].nFirstAudIndex].sLogicalDev[0], "Front");
}

// Two audio files and two pictures dropped together: both questions are
// asked, and all the cues made follow the cue dropped on, the audio first and
// the pictures after it, each in the order dropped.
struct tyMixedDrop {
  int nButton;  // the answer to both questions (0-based)
  int nShown;   // the cue shown afterwards
  std::vector<std::vector<std::string>> aMade;  // each new cue's sub-cue type, then its files
};

class EditorDropMixed : public EditorDrop, public ::testing::WithParamInterface<tyMixedDrop> {};

TEST_P(EditorDropMixed, MakesTheAudioCuesThenThePictureCuesAfterTheCueDroppedOn) {
  const int q1 = cueOf("Q1", 300);
  cueOf("Q2", 300, 100000);
  const int64_t nFrames = showtest::framesOf(300);
  const std::string sDir = home_.path() + "/";
  const std::string sDrum = pcmWav("drum.wav", 48000, 16, nFrames, pcm16Step);
  const std::string sBell = pcmWav("bell.wav", 48000, 24, nFrames, pcm24Step);
  for (const char* sName : {"a.png", "b.png"})
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "rgbtestsrc=size=64x64", "-frames:v", "1", sDir + sName}));
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(aCue[q1].nNodeKey);
  takeBoxes();
  {
    jixtest::QuestionWatch watch(GetParam().nButton);
    guiInjectFileDrag(gWET.tvwProdTree, {sDrum, sBell, sDir + "a.png", sDir + "b.png"}, 20, 8, true);
    settleAfter(400);
    EXPECT_EQ(watch.asked().size(), 2u) << watch.askedText();
  }
  const std::vector<std::vector<std::string>>& aMade = GetParam().aMade;
  ASSERT_EQ(gnLastCue, 2 + static_cast<int>(aMade.size())) << takeBoxes();
  EXPECT_EQ(aCue[1].sCue, "Q1");
  EXPECT_EQ(aCue[gnLastCue].sCue, "Q2");
  for (size_t n = 0; n < aMade.size(); n++) {
    const int c = 2 + static_cast<int>(n);
    SCOPED_TRACE("new cue " + std::to_string(n + 1));
    const int j = aCue[c].nFirstSubIndex;
    ASSERT_GT(j, 0);
    std::vector<std::string> aGot{aSub[j].sSubType};
    for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) aGot.push_back(getFileNamePart(aAud[k].sFileName));
    EXPECT_EQ(aGot, aMade[n]);
  }
  EXPECT_EQ(nEditCuePtr, GetParam().nShown);
  EXPECT_EQ(selectedNodeKey(), aCue[GetParam().nShown].nNodeKey);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, EditorDropMixed,
    ::testing::Values(tyMixedDrop{0, 2, {{"F", "drum.wav"}, {"F", "bell.wav"}, {"A", "a.png"}, {"A", "b.png"}}},
                      tyMixedDrop{1, 3, {{"P", "drum.wav", "bell.wav"}, {"A", "a.png", "b.png"}}}));

// A file of a kind the editor cannot play in a drop refuses the whole drop,
// the files before it too, naming it without its folder; a drag that only
// passes over the tree leaves the hint line as it was.
TEST_F(EditorDrop, AFileOfAnUnsupportedKindRefusesTheWholeDropAndADragPassingOverLeavesTheHint) {
  const int q1 = cueOf("Q1", 300);
  cueOf("Q2", 300, 100000);
  const std::string sDrum = pcmWav("drum.wav", 48000, 16, showtest::framesOf(300), pcm16Step);
  const std::string sText = rawFile("notes.txt", "not sound");
  openShow();
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(aCue[q1].nNodeKey);
  takeBoxes();
  const std::string sHint = guiGetGadgetText(gWET.lblClipboardInfo);
  const int nGroups = grUndo.nUndoGroupPtr;

  gnDragStartTreeItem = -1;
  guiInjectFileDrag(gWET.tvwProdTree, {sDrum, sText}, 20, 8, false);
  settleAfter(40);
  EXPECT_EQ(gnDragStartTreeItem, getTreeItemNoForNodeKey(aCue[q1].nNodeKey)) << "the drag was seen";
  EXPECT_EQ(guiGetGadgetText(gWET.lblClipboardInfo), sHint);
  EXPECT_EQ(gnLastCue, 2);

  guiInjectFileDrag(gWET.tvwProdTree, {sDrum, sText}, 20, 8, true);
  settleAfter(200);
  EXPECT_EQ(takeBoxes(), "Validation Error\tFile notes.txt is not a supported format\n");
  EXPECT_EQ(gnLastCue, 2) << "nothing made";
  EXPECT_EQ(grUndo.nUndoGroupPtr, nGroups);
  EXPECT_EQ(guiGetGadgetText(gWET.lblClipboardInfo), sHint);
  EXPECT_EQ(selectedNodeKey(), aCue[q1].nNodeKey);
}

// Audio files dropped on the tree as one playlist cue: the next audio file
// requester opens in their folder, not in the folder of the production's
// media it was left at when the production was opened.
TEST_F(EditorDrop, FilesDroppedAsAPlaylistAreWhereTheNextAudioFileRequesterOpens) {
  const int q1 = cueOf("Q1", 300);
  std::filesystem::create_directories(folder_ + "other");
  const int64_t nFrames = showtest::framesOf(300);
  const std::string sDrum = pcmWav("other/drum.wav", 48000, 16, nFrames, pcm16Step);
  const std::string sBell = pcmWav("other/bell.wav", 48000, 24, nFrames, pcm24Step);
  openShow();
  gsLastAudioFile.clear();  // no file chosen in a requester yet in this run
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  clickNode(aCue[q1].nNodeKey);
  takeBoxes();
  {
    jixtest::QuestionWatch watch(1);  // one playlist cue
    guiInjectFileDrag(gWET.tvwProdTree, {sDrum, sBell}, 20, 8, true);
    settleAfter(200);
  }
  ASSERT_EQ(gsEditorSubType, "P") << takeBoxes();
  ASSERT_FALSE(gaWQPFile.empty());
  // Each file became an item of its own, examined as it was made.
  std::vector<std::string> aNames;
  for (int k = aSub[nEditSubPtr].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) {
    const tyAud& a = aAud[k];
    aNames.push_back(getFileNamePart(a.sFileName));
    EXPECT_EQ(a.sFileExt, "wav");
    EXPECT_EQ(a.nFileFormat, getFileFormat(a.sFileName));
    EXPECT_EQ(a.nFileDuration, 300) << a.sFileName;
  }
  EXPECT_EQ(aNames, (std::vector<std::string>{"drum.wav", "bell.wav"}));
  const auto fnSaved = gfnMediaFileDialog;
  std::string sOpenedIn = "(not opened)";
  gfnMediaFileDialog = [&sOpenedIn](const std::string&, const std::string& sFolder, const std::string&, bool) {
    sOpenedIn = sFolder;
    return std::string();  // cancelled
  };
  guiInjectClick(gaWQPFile[0].cmdBrowse, 4, 4);
  settleAfter(100);
  gfnMediaFileDialog = fnSaved;
  while (sOpenedIn.size() > 1 && sOpenedIn.back() == '/') sOpenedIn.pop_back();
  EXPECT_EQ(sOpenedIn, folder_ + "other");
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace
