// Exporting cues through the editor's menu, offscreen on a running
// production: the ticked cues are written as a new production with the
// title typed and their media copied beside it (a picture and its values);
// the open production stays as it was, and the export, opened with the
// original media gone, plays to the sample. Exports that would break a
// reference, lack a title or are declined write nothing and say why.
#include <filesystem>
#include <string>
#include <vector>

#include "BoxLog.h"
#include "EditorShow.h"
#include "dialogs/fmExport.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "platform/image/JixImage.h"

using namespace editortest;
namespace fs = std::filesystem;

namespace {

constexpr double kStep16 = 1.0 / 32768.0;
constexpr int64_t kFrames = 4800;

class EditorExportCues : public EditorShow {
 protected:
  // Q1 a 16-bit sound (frame i holds i + 1 steps), Q2 goes to Q3, Q3 a
  // sound, Q4 a sound that starts after Q1 ends.
  void SetUp() override {
    EditorShow::SetUp();
    fs::create_directories(folder_ + "media");
    q1_ = addCue("Q1");
    addAudioSub(q1_, {pcmWav("media/one.wav", 48000, 16, kFrames, [](int64_t i, int) { return (i + 1) * kStep16; })});
    aSub[addSub(addCue("Q2"), "G")].sGoToCue = "Q3";
    addAudioSub(addCue("Q3"), {pcmWav("media/three.wav", 48000, 16, kFrames, [](int64_t, int) { return 0.25; })});
    const int q4 = addCue("Q4", JIX_ACT_AUTO);
    addAudioSub(q4, {pcmWav("media/four.wav", 48000, 16, kFrames, [](int64_t, int) { return 0.5; })});
    aCue[q4].sAutoActCue = "Q1";
    aCue[q4].nAutoActPosn = 2;
    for (int c = 1; c <= gnLastCue; ++c) aCue[c].sDescr = aCue[c].sCue + " of the show";
    openEditorOnCue(q1_);
    sExport_ = folder_ + "tour/Touring.jix11";
    fs::create_directories(folder_ + "tour");
    sShowText_ = jixtest::readFile(sShowFile_);
  }
  void TearDown() override {
    WEX_Form_Unload();
    EditorShow::TearDown();
  }
  void openExport() {
    chooseMenu(WET, WET_mnuExportCues);
    ASSERT_TRUE(guiIsWindow(WEX));
    takeBoxes();
  }
  static void tickRows(const std::vector<int>& aCues) {
    for (int r = 0; r < guiCountGadgetItems(gWEX.grdExport); ++r)
      guiSetGadgetItemState(gWEX.grdExport, r,
                            std::find(aCues.begin(), aCues.end(), r + 1) != aCues.end() ? GUI_ITEM_CHECKED : 0);
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_GADGET;
    ev.window = WEX;
    ev.gadget = gWEX.grdExport;
    ev.type = GUI_TYPE_LEFT_CLICK;
    guiPostEvent(ev);
    settle();
  }
  void exportAs(const std::string& sTitle, const std::string& sPath) {
    guiSetGadgetText(gWEX.txtProdTitle, sTitle);
    if (!sPath.empty()) guiQueueRequesterAnswer(sPath);
    guiInjectClick(gWEX.cmdExport, 4, 4);
    settleAfter(100);
  }
  std::vector<std::string> itemFiles() const {
    std::vector<std::string> a;
    for (int k = 1; k <= gnLastAud; ++k) a.push_back(aAud[k].sFileName);
    return a;
  }
  int q1_ = 0;
  std::string sExport_, sShowText_;
};

TEST_F(EditorExportCues, TheTickedCuesBecomeAProductionWithItsMediaThatOpensAndPlays) {
  openExport();
  ASSERT_EQ(guiCountGadgetItems(gWEX.grdExport), 4);
  EXPECT_EQ(guiGetGadgetItemText(gWEX.grdExport, 1, 2), "Q2 of the show");
  EXPECT_EQ(guiGetGadgetText(gWEX.txtProdTitle), grProd.sTitle);
  EXPECT_FALSE(getEnabled(gWEX.cmdExport));
  tickRows({1, 4});
  EXPECT_TRUE(getEnabled(gWEX.cmdExport));
  guiSetGadgetState(gWEX.chkCopyFiles, 1);
  EXPECT_TRUE(guiSaveWindowPNG(WEX, jixtest::artefactDir() + "/export-cues.png"));
  const std::vector<std::string> aBefore = itemFiles();
  exportAs("Touring", sExport_);
  const std::string sBoxes = takeBoxes();
  EXPECT_EQ(sBoxes.find("Manual"), std::string::npos) << "Q4's cue goes with it: " << sBoxes;
  EXPECT_FALSE(guiIsWindow(WEX)) << sBoxes;
  ASSERT_TRUE(fs::exists(sExport_)) << sBoxes;
  for (const char* s : {"one.wav", "four.wav"}) EXPECT_TRUE(fs::exists(folder_ + "tour/" + s)) << s;
  EXPECT_FALSE(fs::exists(folder_ + "tour/three.wav")) << "a cue left out brings no file";
  EXPECT_EQ(itemFiles(), aBefore) << "the open production is not changed";
  EXPECT_EQ(jixtest::readFile(sShowFile_), sShowText_);
  EXPECT_EQ(gsCueFile, sShowFile_);
  const std::string sText = jixtest::readFile(sExport_);
  EXPECT_NE(sText.find("Touring"), std::string::npos);
  EXPECT_EQ(sText.find("Q2 of the show"), std::string::npos);

  jixtest::closeEditorWindow();
  fs::remove_all(folder_ + "media");
  ASSERT_TRUE(showtest::ShowFixture::openShow(sExport_)) << takeBoxes();
  ASSERT_EQ(gnLastCue, 2);
  EXPECT_EQ(grProd.sTitle, "Touring");
  EXPECT_EQ(aCue[2].sAutoActCue, "Q1");
  EXPECT_EQ(aAud[1].sFileName, folder_ + "tour/one.wav");
  go();
  ASSERT_TRUE(reaches(1, JIX_CUE_STATE_COMPLETED, 2000));
  const audiotest::tyWav w = heard();
  int64_t fStart = 0;
  while (fStart < w.frames() && w.at(fStart, 0) == 0.0f) ++fStart;
  ASSERT_LE(fStart + kFrames, w.frames()) << "Q1 was not heard whole";
  // From its first frame, as the file holds it.
  for (int64_t i = 0; i < kFrames; ++i) ASSERT_EQ(w.at(fStart + i, 0), static_cast<float>((i + 1) * kStep16)) << i;
}

// A media file that cannot be copied beside the export (gone from its place
// since the production was loaded) is named when the export is written: the
// export still finds it where it was, not in its own folder.
TEST_F(EditorExportCues, AFileThatCouldNotBeCopiedIsNamedWhenTheExportIsWritten) {
  openExport();
  tickRows({1, 4});
  guiSetGadgetState(gWEX.chkCopyFiles, 1);
  const std::string sFour = folder_ + "media/four.wav";
  const std::string sKept = folder_ + "four.wav.away";
  fs::rename(sFour, sKept);
  takeBoxes();
  exportAs("Touring", sExport_);
  fs::rename(sKept, sFour);
  const std::vector<jixtest::tyLoggedBox> boxes = jixtest::loggedBoxes(takeBoxes());
  ASSERT_EQ(boxes.size(), 2u) << "the file requester, then the one box";
  EXPECT_EQ(boxes[1].sTitle, "Export Cues");
  EXPECT_EQ(boxes[1].sText, "Not copied into the folder, so still used from where they are:\n" + sFour);
  EXPECT_FALSE(guiIsWindow(WEX)) << "the export is written";
  EXPECT_TRUE(fs::exists(folder_ + "tour/one.wav"));
  EXPECT_FALSE(fs::exists(folder_ + "tour/four.wav"));
  const std::string sText = jixtest::readFile(sExport_);
  EXPECT_NE(sText.find("<FileName>" + sFour + "</FileName>"), std::string::npos) << "four.wav named where it was";
  EXPECT_EQ(sText.find("$(Cue)\\four.wav"), std::string::npos);
}

// Each row of the list is drawn in its cue's colours, as the cue list shows
// them: a memo's row in the memo colours of the scheme, its pale text on its
// dark back, readable.
TEST_F(EditorExportCues, EachRowIsDrawnInItsCuesColours) {
  const int q5 = addCue("Q5");
  aSub[addSub(q5, "E")].sSubDescr = "Stand by";
  aCue[q5].sDescr = "Stand by for the storm";
  setDerivedCueFields(q5, true);
  openExport();
  ASSERT_EQ(guiCountGadgetItems(gWEX.grdExport), 5);
  const std::string sPath = jixtest::artefactDir() + "/export-cues-colours.png";
  ASSERT_TRUE(guiSaveWindowPNG(WEX, sPath));
  const std::string sPng = jixtest::readFile(sPath);
  tyImagePixels px;
  std::string sError;
  ASSERT_TRUE(imageDecode(sPng.data(), sPng.size(), px, sError)) << sError;
  auto rgbAt = [&](int x, int y) {
    const uint8_t* p = &px.data[(static_cast<size_t>(y) * px.width + x) * px.channels];
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  };
  auto rgb = [](int bgr) { return static_cast<uint32_t>((bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF)); };
  // Smoothed text has few pixels of exactly its colour: those close to it.
  auto near = [](uint32_t a, uint32_t b) {
    for (int sh : {0, 8, 16})
      if (std::abs(int(a >> sh & 0xFF) - int(b >> sh & 0xFF)) > 32) return false;
    return true;
  };
  // The lines of the picture that the row's back colour fills for most of
  // the list's width, and the pixels of its text colour in them.
  const int gx = guiGadgetX(gWEX.grdExport), gw = guiGadgetWidth(gWEX.grdExport);
  for (const int c : {1, q5}) {
    SCOPED_TRACE(aCue[c].sCue.str());
    const uint32_t nBack = rgb(aCue[c].nBackColor), nText = rgb(aCue[c].nTextColor);
    ASSERT_NE(nBack, nText);
    int nLines = 0, nTextPixels = 0;
    for (int y = 0; y < px.height; ++y) {
      int n = 0;
      for (int x = gx; x < gx + gw && x < px.width; ++x) n += rgbAt(x, y) == nBack;
      if (n < gw / 2) continue;
      ++nLines;
      for (int x = gx; x < gx + gw && x < px.width; ++x) nTextPixels += near(rgbAt(x, y), nText);
    }
    EXPECT_GE(nLines, 8) << "the row's back colour fills its row";
    EXPECT_GE(nTextPixels, 10) << "its text is drawn in its text colour on it";
  }
}

// The production just exported is the one an import most likely wants next:
// the import's file dialog opens in the export's folder, not in the folder
// of the import before.
TEST_F(EditorExportCues, TheNextImportBrowsesFromTheExportsFolder) {
  gsImportFolder = folder_;  // where an earlier import came from
  openExport();
  tickRows({1});
  exportAs("Touring", sExport_);
  ASSERT_FALSE(guiIsWindow(WEX)) << takeBoxes();
  ASSERT_TRUE(fs::exists(sExport_));
  chooseMenu(WET, WET_mnuImportCues);
  ASSERT_TRUE(guiIsWindow(WIM));
  takeBoxes();
  guiInjectClick(gWIM.cmdBrowse, 4, 4);  // no answer queued: the dialog is cancelled
  settle();
  const std::string sBoxes = takeBoxes();
  EXPECT_EQ(sBoxes.rfind(Lang("Common", "OpenJIXCueFile") + "\t" + folder_ + "tour/\n", 0), 0u) << sBoxes;
  WIM_Form_Unload();
  gsImportFolder.clear();
}

// An auto-start cue exported without the cue it follows, once the operator
// agrees, opens as a cue of its own Go; the open production keeps it auto.
TEST_F(EditorExportCues, AnAutoStartCueWithoutItsCueOpensFromTheExportAsAManualCue) {
  openExport();
  tickRows({4});
  guiQueueRequesterAnswer("6");  // Yes
  exportAs("Part", sExport_);
  const std::string sBoxes = takeBoxes();
  EXPECT_NE(sBoxes.find("Q4 (Auto activation cue Q1 not included"), std::string::npos) << sBoxes;
  ASSERT_TRUE(fs::exists(sExport_)) << sBoxes;
  EXPECT_EQ(aCue[4].nActivationMethod, JIX_ACT_AUTO);
  EXPECT_EQ(jixtest::readFile(sShowFile_), sShowText_);
  jixtest::closeEditorWindow();
  ASSERT_TRUE(showtest::ShowFixture::openShow(sExport_)) << takeBoxes();
  ASSERT_EQ(gnLastCue, 1);
  EXPECT_EQ(aCue[1].sCue, "Q4");
  EXPECT_EQ(aCue[1].nActivationMethod, grCueDef.nActivationMethod);
  EXPECT_EQ(aCue[1].sAutoActCue, grCueDef.sAutoActCue);
}

// An export agreed to with Q4 made manual but whose file was not chosen:
// with Q1 ticked too, the next export writes Q4 as the auto-start cue it is.
TEST_F(EditorExportCues, AnAutoStartCueMadeManualInAnExportNotWrittenGoesOutAutoWithItsCueNextTime) {
  openExport();
  tickRows({4});
  guiQueueRequesterAnswer("6");  // Yes; the file requester then cancelled
  exportAs("Part", "");
  ASSERT_NE(takeBoxes().find("Q4 (Auto activation cue Q1 not included"), std::string::npos);
  ASSERT_TRUE(guiIsWindow(WEX)) << "nothing written, the window stays";
  ASSERT_TRUE(fs::is_empty(folder_ + "tour"));
  tickRows({1, 4});
  exportAs("Part", sExport_);
  const std::string sBoxes = takeBoxes();
  EXPECT_EQ(sBoxes.find("Manual Start"), std::string::npos) << sBoxes;
  ASSERT_TRUE(fs::exists(sExport_)) << sBoxes;
  jixtest::closeEditorWindow();
  ASSERT_TRUE(showtest::ShowFixture::openShow(sExport_)) << takeBoxes();
  ASSERT_EQ(gnLastCue, 2);
  EXPECT_EQ(aCue[2].sCue, "Q4");
  EXPECT_EQ(aCue[2].nActivationMethod, JIX_ACT_AUTO);
  EXPECT_EQ(aCue[2].sAutoActCue, "Q1");
  EXPECT_EQ(aCue[2].nAutoActPosn, 2);
}

TEST_F(EditorExportCues, ExportsThatCannotBeWrittenSayWhyAndWriteNothing) {
  struct tyCase {
    const char* sWhat;
    std::vector<int> aTicked;
    std::string sTitle, sAnswer, sBox;
  };
  const std::vector<tyCase> cases = {
      {"a title of blanks", {1}, "   ", "",
       "Please enter a Title to be recorded in the Production Properties in the export file"},
      {"a go-to whose target is left out", {2}, "Part", "",
       "Cannot export cue Q2 as it refers to cue Q3, which is not included in the export"},
      {"an auto-start cue without its cue, declined", {4}, "Part", "7",
       "The following cues will be converted to 'Manual Start' when exported:\nQ4 (Auto activation cue Q1 not included in "
       "this export)\n\nDo you want to proceed with this export?"},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    openExport();
    tickRows(c.aTicked);
    if (!c.sAnswer.empty()) guiQueueRequesterAnswer(c.sAnswer);
    exportAs(c.sTitle, "");
    const std::string sBoxes = takeBoxes();
    EXPECT_NE(sBoxes.find(c.sBox), std::string::npos) << sBoxes;
    EXPECT_TRUE(guiIsWindow(WEX)) << "the window stays open";
    EXPECT_TRUE(fs::is_empty(folder_ + "tour"));
    EXPECT_EQ(jixtest::readFile(sShowFile_), sShowText_);
    WEX_Form_Unload();
  }
}

// The window opens again where it was when an export closed it.
TEST_F(EditorExportCues, TheWindowOpensAgainWhereAnExportClosedIt) {
  const OneMonitor monitor(1600, 1200);
  openExport();
  const int w = guiWindowWidth(WEX), h = guiWindowHeight(WEX);
  const int x = guiWindowX(WEX) + 37, y = guiWindowY(WEX) + 23;
  guiResizeWindow(WEX, x, y, w, h);
  settle();
  tickRows({1});
  exportAs("Part", sExport_);
  ASSERT_FALSE(guiIsWindow(WEX)) << takeBoxes();
  openExport();
  EXPECT_EQ(guiWindowX(WEX), x);
  EXPECT_EQ(guiWindowY(WEX), y);
  EXPECT_EQ(guiGetGadgetState(gWEX.chkCopyFiles), 0);
  EXPECT_EQ(guiGetGadgetText(gWEX.txtProdTitle), grProd.sTitle);
  for (int r = 0; r < guiCountGadgetItems(gWEX.grdExport); ++r)
    EXPECT_EQ(guiGetGadgetItemState(gWEX.grdExport, r) & GUI_ITEM_CHECKED, 0) << r;
}

// Each kind of sub-cue that names another cue: a ticked one whose cue is
// left out stops the export; one naming a label no cue has, and an
// auto-start cue that starts at the load, go out as they are, unasked.
class EditorExportRefs : public EditorShow {
 protected:
  void SetUp() override {
    EditorShow::SetUp();
    cueOf("Q1", 300);
    tySub& s = aSub[addSub(addCue("Q2"), "S")];
    s.nSFRCueType[0] = 12;  // a chosen cue
    s.sSFRCue[0] = "Q1";
    aSub[addSub(addCue("Q3"), "J")].aEDCueItem[0] = {"Q1", "", 1};
    aSub[addSub(addCue("Q4"), "T")].sSetPosCue = "Q1";
    tySub& l = aSub[addSub(addCue("Q5"), "L")];
    l.sLCCue = "Q1";
    l.nLCSubNo = 1;
    aSub[addSub(addCue("Q6"), "G")].sGoToCue = "QX";
    const int q7 = cueOf("Q7", 300);
    aCue[q7].nActivationMethod = JIX_ACT_AUTO;
    aCue[q7].sAutoActCue = "Q1";
    aCue[q7].nAutoActPosn = 4;  // on the load
    openEditorOnCue(1);
    fs::create_directories(folder_ + "tour");
  }
  void TearDown() override {
    WEX_Form_Unload();
    EditorShow::TearDown();
  }
  void exportTicked(const std::vector<int>& aCues, const std::string& sPath) {
    chooseMenu(WET, WET_mnuExportCues);
    ASSERT_TRUE(guiIsWindow(WEX));
    takeBoxes();
    for (int r = 0; r < guiCountGadgetItems(gWEX.grdExport); ++r)
      guiSetGadgetItemState(gWEX.grdExport, r,
                            std::find(aCues.begin(), aCues.end(), r + 1) != aCues.end() ? GUI_ITEM_CHECKED : 0);
    WEX_setButtons();
    guiSetGadgetText(gWEX.txtProdTitle, "Part");
    if (!sPath.empty()) guiQueueRequesterAnswer(sPath);
    guiInjectClick(gWEX.cmdExport, 4, 4);
    settleAfter(100);
  }
};

TEST_F(EditorExportRefs, ACueNamingOneLeftOutIsRefusedWhateverNamesIt) {
  for (int q : {2, 3, 4, 5}) {
    SCOPED_TRACE(aCue[q].sCue);
    exportTicked({q}, "");
    const std::string sBoxes = takeBoxes();
    EXPECT_NE(sBoxes.find("Cannot export cue " + aCue[q].sCue + " as it refers to cue Q1, which is not included in the export"),
              std::string::npos)
        << sBoxes;
    EXPECT_TRUE(guiIsWindow(WEX));
    EXPECT_TRUE(fs::is_empty(folder_ + "tour"));
    WEX_Form_Unload();
  }
  const std::string sExport = folder_ + "tour/Part.jix11";
  exportTicked({1, 2, 3, 4, 5}, sExport);
  EXPECT_TRUE(fs::exists(sExport)) << takeBoxes();
}

TEST_F(EditorExportRefs, AnUnknownTargetAndAStartOnTheLoadGoOutUnasked) {
  const std::string sExport = folder_ + "tour/Part.jix11";
  exportTicked({6, 7}, sExport);
  const std::string sBoxes = takeBoxes();
  EXPECT_EQ(sBoxes.find("Manual Start"), std::string::npos) << sBoxes;
  ASSERT_TRUE(fs::exists(sExport)) << sBoxes;
  EXPECT_FALSE(guiIsWindow(WEX));
  jixtest::closeEditorWindow();
  ASSERT_TRUE(showtest::ShowFixture::openShow(sExport)) << takeBoxes();
  ASSERT_EQ(gnLastCue, 2);
  EXPECT_EQ(aCue[2].sCue, "Q7");
  EXPECT_EQ(aCue[2].nActivationMethod, JIX_ACT_AUTO);
  EXPECT_EQ(aCue[2].nAutoActPosn, 4);
  EXPECT_EQ(aCue[2].sAutoActCue, "Q1");
}

}  // namespace
