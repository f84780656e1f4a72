// The audio-file panel shown over what an earlier cue left in it looks and
// behaves as the same cue shown on a panel whose device and tracks combos
// were emptied and whose fields were given other texts first, so that every
// one of them is filled, written and set again from nothing: every gadget's
// text, items, value, enabled and hidden state, and the editor window's
// pixels. Steps that could leave an earlier cue's choice
// behind: a file cue after another on another device, after a cue of
// another type, with a missing file, after the production's devices
// changed, the same cue shown twice, a pasted copy of a cue shown, an edit's
// Undo, and a file replaced on the disc by another of the same name.
#include "EditorShow.h"
#include "editor/fmEditQF.h"
#include "mainwin/SliderControl.h"
#include "model/EditorPanels.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace editortest;

namespace {

// What the user sees of one gadget of the panel.
std::string gadgetShown(int n) {
  std::ostringstream o;
  o << getGadgetName(n) << " text=[" << guiGetGadgetText(n) << "] state=" << guiGetGadgetState(n)
    << " enabled=" << getEnabled(n) << " hidden=" << guiGadgetHidden(n) << " tip=[" << guiGetGadgetToolTip(n)
    << "] selected=[" << guiStringSelectedText(n) << "] items=";
  for (int i = 0; i < guiCountGadgetItems(n); i++)
    o << "[" << guiGetGadgetItemText(n, i) << "|" << guiGetGadgetItemData(n, i) << "]";
  return o.str();
}

std::vector<std::string> panelShown() {
  std::vector<std::string> a;
  for (int n = 4097; n <= gnLastGadgetNo; n++)
    if (gaGadgetProps[n - 4096].nEditorPanelNo == JIX_WQF_PANEL && guiIsGadget(n)) a.push_back(gadgetShown(n));
  return a;
}

std::vector<uint32_t> windowPixels(const std::string& sPng, int& w, int& h) {
  std::vector<uint32_t> px;
  EXPECT_TRUE(guiSaveWindowPNG(WET, sPng)) << sPng;
  const int nImage = jixLoadImage(sPng);
  EXPECT_NE(nImage, 0) << sPng;
  if (nImage) {
    EXPECT_TRUE(guiGetImagePixels(nImage, px, w, h)) << sPng;
    guiFreeImage(nImage);
  }
  return px;
}

// The fields a cue shown writes its texts into.
std::vector<int> writtenFields() {
  const tyWQFGadgets& w = gWQF;
  std::vector<int> a = {w.txtFileName,    w.txtSubDescr,     w.txtRelStartTime, w.txtCueDuration, w.txtStartAt,
                        w.txtLoopStart,   w.txtLoopEnd,      w.txtEndAt,        w.txtCurrPos,     w.txtFadeInTime,
                        w.txtFadeOutTime, w.txtLoopXFadeTime, w.txtNumLoops};
  for (int n = 0; n < JIX_WQF_DEV_ROWS; n++) {
    a.push_back(w.txtDBLevel[n]);
    a.push_back(w.txtPan[n]);
  }
  return a;
}

class EditorAudFileShownAgain : public EditorShow {
protected:
  // The cue shown now against the same cue shown on emptied device combos.
  void expectAsFullDisplay(const std::string& sStep) {
    settle();
    const std::vector<std::string> aKept = panelShown();
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    // Named for the test, as the tests of this suite may run side by side.
    const std::string sTest = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string sBase = jixtest::artefactDir() + "/editor-file-shown-" + sTest;
    const std::vector<uint32_t> aKeptPx = windowPixels(sBase + "-kept.png", w1, h1);
    for (int n = 0; n < JIX_WQF_DEV_ROWS; n++) {
      for (int c : {gWQF.cboLogicalDevF[n], gWQF.cboTracks[n]})
        if (guiIsGadget(c)) guiClearGadgetItems(c);
      // The trims on no entry, as none of them is left by a cue.
      const HeldChangeEvents held({gWQF.cboTrim[n]});
      guiSetGadgetState(gWQF.cboTrim[n], -1);
    }
    // The information line from nothing of this cue's, as a panel shown
    // first finds it.
    guiSetGadgetText(gWQF.txtFileTypeExt, "(an earlier cue's line)");
    jixGadgetToolTip(gWQF.txtFileTypeExt, "(an earlier cue's line)");
    guiStringSelectAll(gWQF.txtFileTypeExt);
    // Every row's level and pan gadgets enabled, as no cue leaves them.
    for (int n = 0; n < JIX_WQF_DEV_ROWS; n++) {
      for (int g : {gWQF.cboTrim[n], gWQF.txtDBLevel[n], gWQF.txtPan[n], gWQF.btnCenter[n]}) setEnabled(g, 1);
      for (int g : {gWQF.sldLevel[n], gWQF.sldPan[n]}) Sld_SetEnabled(g, 1);
    }
    // Every field the panel's show writes holds another text, so that the
    // full display writes each of them anew.
    {
      const std::vector<int> aFields = writtenFields();
      const HeldChangeEvents held(aFields);
      for (int g : aFields) guiSetGadgetText(g, "(an earlier cue's text)");
    }
    displaySubF(nEditSubPtr);
    settle();
    const std::vector<std::string> aFull = panelShown();
    const std::vector<uint32_t> aFullPx = windowPixels(sBase + "-full.png", w2, h2);
    ASSERT_EQ(aKept.size(), aFull.size()) << sStep;
    for (size_t i = 0; i < aKept.size(); i++) EXPECT_EQ(aKept[i], aFull[i]) << sStep;
    ASSERT_EQ(w1, w2) << sStep;
    ASSERT_EQ(h1, h2) << sStep;
    ASSERT_EQ(aKeptPx.size(), aFullPx.size()) << sStep;
    size_t nDiffer = 0;
    for (size_t i = 0; i < aKeptPx.size(); i++) nDiffer += aKeptPx[i] != aFullPx[i];
    EXPECT_EQ(nDiffer, 0u) << sStep << ": pixels that differ";
  }

  // Whether the editor shows an audio-file sub-cue (as it does for a cue
  // whose first sub-cue plays a file).
  static bool fileCueShown() {
    const tyEditorPanel* p = editorPanelForNo(JIX_WQF_PANEL);
    return p && p->bVisible && nEditSubPtr > 0 && nEditAudPtr >= 0;
  }
};

TEST_F(EditorAudFileShownAgain, ThePanelEndsAsAFullDisplayOfTheSameCue) {
  addOutput("Rear", "3-4");
  const int q1 = cueOf("Q1", 200);
  const int q2 = addCue("Q2");
  addAudioSub(q2, {indexTone("Q2.wav", showtest::framesOf(300), 1000), "Rear", "-6"});
  aCue[q2].sDescr = "Q2 tone";
  const int q3 = addCue("Q3");
  aCue[q3].sDescr = "Q3 note";
  addSub(q3, "N");
  const int q4 = addCue("Q4");
  const std::string sGone = indexTone("Q4.wav", showtest::framesOf(250), 2000);
  aCue[q4].sDescr = "Q4 tone";
  addAudioSub(q4, {sGone, "Front", "-3"});
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  ASSERT_NO_FATAL_FAILURE(expectAsFullDisplay("Q1 shown first"));

  struct tyStep {
    const char* sCue;
    const char* sWhat;  // nullptr: a cue of another type, whose panel is not this one
  };
  const tyStep aSteps[] = {
      {"Q2", "a file cue on another device after another"},
      {"Q1", "the first cue again"},
      {"Q1", "the same cue shown twice"},
      {"Q3", nullptr},
      {"Q2", "a file cue after a cue of another type"},
  };
  for (const tyStep& s : aSteps) {
    ASSERT_NO_FATAL_FAILURE(select(s.sCue)) << takeBoxes();
    if (s.sWhat) {
      ASSERT_NO_FATAL_FAILURE(expectAsFullDisplay(s.sWhat));
    }
  }

  // A file that went from the disc is shown as missing.
  std::filesystem::remove(sGone);
  aAud[itemOf(aCue[q4].nFirstSubIndex)].nFileState = 0;
  ASSERT_NO_FATAL_FAILURE(select("Q4"));
  ASSERT_NO_FATAL_FAILURE(expectAsFullDisplay("a file cue whose file is missing"));

  // The production gains a device: every row offers it.
  auto& aDevs = grProd.aAudioLogicalDevs;
  auto it = std::find_if(aDevs.begin(), aDevs.end(), [](const tyAudioLogicalDev& d) { return d.sLogicalDev.empty(); });
  ASSERT_NE(it, aDevs.end()) << "a free device entry";
  it->sLogicalDev = "Side";
  ASSERT_NO_FATAL_FAILURE(select("Q2"));
  ASSERT_NO_FATAL_FAILURE(expectAsFullDisplay("a file cue after the production gained a device"));
  ASSERT_GE(nEditAudPtr, 0);
  EXPECT_EQ(guiGetGadgetText(gWQF.cboLogicalDevF[0]), "Rear");
  EXPECT_EQ(guiCountGadgetItems(gWQF.cboLogicalDevF[1]), 4) << "none, Front, Rear and Side";
  EXPECT_EQ(guiCountGadgetItems(gWQF.cboTracks[0]), 4) << "the default, 1, 2 and all";
  EXPECT_EQ(guiGetGadgetItemText(gWQF.cboTracks[0], 1), "1");
  EXPECT_EQ(guiCountGadgetItems(gWQF.cboTracks[1]), 0) << "a row without a device";
  takeBoxes();
}

// The panel after edits and Undos that show a cue whose file is opened
// again (a pasted copy, a cue put back), and after its file was replaced.
TEST_F(EditorAudFileShownAgain, ThePanelEndsAsAFullDisplayAfterEditsAndAReplacedFile) {
  addOutput("Rear", "3-4");
  const int q1 = cueOf("Q1", 200);
  const int q2 = addCue("Q2");
  const std::string sQ2 = indexTone("Q2.wav", showtest::framesOf(300), 1000);
  addAudioSub(q2, {sQ2, "Rear", "-6"});
  aCue[q2].sDescr = "Q2 tone";
  const int q3 = addCue("Q3");
  aCue[q3].sDescr = "Q3 note";
  addSub(q3, "N");
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  ASSERT_NO_FATAL_FAILURE(expectAsFullDisplay("Q1 shown first"));

  // Text selected in the information line goes when the line is written for
  // a cue whose file is opened, as a pasted copy's is, even where it shows
  // what it showed (a cue shown again keeps it, as a line not written does).
  // So too the text selected in a field the show gives the text it holds.
  const auto selectInfoLine = [] {
    for (int g : {gWQF.txtFileTypeExt, gWQF.txtCueDuration, gWQF.txtDBLevel[0], gWQF.txtPan[0]}) guiStringSelectAll(g);
  };
  const struct {
    const char* sWhat;
    std::function<void()> step;
  } aSteps[] = {
      {"a pasted copy of the cue shown", [&] {
         ASSERT_NO_FATAL_FAILURE(select("Q1"));
         side(kCopy);
         selectInfoLine();
         clickNode(grProd.nNodeKey);
         side(kPaste);
       }},
      {"the paste's Undo", [&] { undo(); }},
      {"a cue moved up", [&] {
         ASSERT_NO_FATAL_FAILURE(select("Q2"));
         side(kMoveUp);
       }},
      {"the move's Undo", [&] { undo(); }},
      {"the move's Redo", [&] { redo(); }},
  };
  int nShown = 0;
  for (const auto& s : aSteps) {
    SCOPED_TRACE(s.sWhat);
    ASSERT_NO_FATAL_FAILURE(s.step()) << takeBoxes();
    if (!fileCueShown()) continue;
    nShown++;
    ASSERT_NO_FATAL_FAILURE(expectAsFullDisplay(s.sWhat));
  }
  EXPECT_GE(nShown, 3) << "steps that show a file cue";

  // The relative levels a level point showed in rows the next cue does not
  // use are gone when it is shown.
  ASSERT_NO_FATAL_FAILURE(select("Q3"));
  for (int d = 0; d < JIX_WQF_DEV_ROWS; d++)
    for (int g : {gWQF.txtDevDBLevel[d], gWQF.txtRelDBLevel[d], gWQF.txtPlayDBLevel[d]}) guiSetGadgetText(g, "-3.0");
  ASSERT_NO_FATAL_FAILURE(select("Q2"));
  const tyAud& a2 = aAud[nEditAudPtr];
  int nUnused = 0;
  for (int d = 0; d < JIX_WQF_DEV_ROWS; d++) {
    if (d >= a2.nFirstDev && d <= a2.nLastDev) continue;
    nUnused++;
    for (int g : {gWQF.txtDevDBLevel[d], gWQF.txtRelDBLevel[d], gWQF.txtPlayDBLevel[d]})
      EXPECT_EQ(guiGetGadgetText(g), "") << getGadgetName(g) << " of row " << d;
  }
  EXPECT_GT(nUnused, 0);
  ASSERT_NO_FATAL_FAILURE(expectAsFullDisplay("a file cue after relative levels in rows it does not use"));

  // A cue given a second device, then a cue on one: the second row goes out
  // of use.
  ASSERT_NO_FATAL_FAILURE(select("Q1"));
  ASSERT_NO_FATAL_FAILURE(pick(gWQF.cboLogicalDevF[1], "Rear"));
  ASSERT_EQ(aAud[nEditAudPtr].sLogicalDev[1], "Rear");
  ASSERT_NO_FATAL_FAILURE(select("Q3"));
  ASSERT_NO_FATAL_FAILURE(select("Q1"));
  ASSERT_NO_FATAL_FAILURE(expectAsFullDisplay("a cue on two devices"));
  ASSERT_NO_FATAL_FAILURE(select("Q2"));
  ASSERT_NO_FATAL_FAILURE(expectAsFullDisplay("a cue on one device after one on two"));
  EXPECT_FALSE(getEnabled(gWQF.txtDBLevel[1])) << "the level of a row out of use";

  // Q2's file replaced by a longer 16-bit file of the same name: the panel
  // shows the new file's facts once the item is opened again.
  ASSERT_NO_FATAL_FAILURE(select("Q2"));
  const std::string sBefore = guiGetGadgetText(gWQF.txtFileTypeExt);
  ASSERT_FALSE(sBefore.empty());
  ASSERT_NO_FATAL_FAILURE(select("Q3"));
  std::filesystem::remove(sQ2);
  ASSERT_EQ(pcmWav("Q2.wav", 48000, 16, 48000 * 700 / 1000, [](int64_t, int) { return 0.25; }), sQ2);
  aAud[itemOf(aCue[getCuePtr("Q2")].nFirstSubIndex)].nFileState = 0;
  ASSERT_NO_FATAL_FAILURE(select("Q2"));
  EXPECT_NE(guiGetGadgetText(gWQF.txtFileTypeExt), sBefore) << "the new file's facts";
  EXPECT_EQ(aAud[nEditAudPtr].nFileDuration, 700);
  ASSERT_NO_FATAL_FAILURE(expectAsFullDisplay("a file replaced by another of the same name"));
  takeBoxes();
}

// A pasted copy carries the editor's held-copy pointer of the item it was
// copied from: taking the copy out again, by the paste's Undo or a delete,
// leaves that item open with the streams it had, not marked closed to be
// opened again when it is next shown.
TEST_F(EditorAudFileShownAgain, TakingAPastedCopyOutLeavesTheItemItWasCopiedFromOpen) {
  const int q1 = cueOf("Q1", 200);
  const int q2 = addCue("Q2");
  addAudioSub(q2, {indexTone("Q2.wav", showtest::framesOf(300), 1000)});
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1));
  const int k1 = itemOf(aCue[q1].nFirstSubIndex);
  const struct {
    const char* sWhat;
    std::function<void()> takeOut;
  } aSteps[] = {
      {"the paste's Undo", [&] { undo(); }},
      {"the pasted copy deleted", [&] { side(kDelete); }},
  };
  for (const auto& s : aSteps) {
    SCOPED_TRACE(s.sWhat);
    ASSERT_NO_FATAL_FAILURE(select("Q1")) << takeBoxes();
    ASSERT_EQ(aAud[k1].nFileState, 1) << "Q1's item open";
    const int nSource = aAud[k1].nSourceChannel;
    ASSERT_NE(nSource, 0);
    side(kCopy);
    clickNode(grProd.nNodeKey);
    side(kPaste);
    ASSERT_EQ(gnLastCue, 3) << "the copy pasted" << takeBoxes();
    ASSERT_NO_FATAL_FAILURE(s.takeOut()) << takeBoxes();
    settle();
    ASSERT_EQ(gnLastCue, 2) << "the copy taken out" << takeBoxes();
    ASSERT_EQ(aCue[getCuePtr("Q1")].nFirstSubIndex, aAud[k1].nSubIndex);
    EXPECT_EQ(aAud[k1].nFileState, 1) << "Q1's item still open";
    EXPECT_EQ(aAud[k1].nSourceChannel, nSource) << "Q1's item not opened again";
    if (fileCueShown()) {
      ASSERT_NO_FATAL_FAILURE(expectAsFullDisplay(s.sWhat));
    }
  }
  takeBoxes();
}

}  // namespace
