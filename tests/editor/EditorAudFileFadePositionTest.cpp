// An audio file whose production file gives its fades by position, opened
// in the editor: the panel shows the fade times the positions mean, and a
// save keeps what the user left: the positions when nothing of the fades
// was changed, the time when a fade time was typed or the start moved under
// the fade.
#include <ostream>
#include <string>

#include "EditorShow.h"
#include "SavedProduction.h"
#include "TempHome.h"
#include "editor/fmEditQF.h"

using namespace editortest;

namespace {

struct tyFadeEdit {
  const char* sName;
  int (*pnField)();  // the field typed into, nullptr none
  const char* sTyped;
  // The fades the save holds: a position ("pos" and the position) or a time.
  const char* sFadeInSaved;
  const char* sFadeOutSaved;
  int nFadeInAfter, nFadeOutAfter;  // the fade times opened again
};
void PrintTo(const tyFadeEdit& c, std::ostream* os) { *os << c.sName; }

// How a saved production holds the item's fade: "pos@" and the position, or
// the time ("" none).
std::string savedFade(const std::string& sText, const std::string& sTag) {
  if (jixtest::firstAudioFileTag(sText, sTag + "EntryType") == "pos")
    return "pos@" + jixtest::firstAudioFileTag(sText, sTag + "MSPos");
  return jixtest::firstAudioFileTag(sText, sTag + "Time");
}

class EditorAudFileFadePosition : public EditorShow, public ::testing::WithParamInterface<tyFadeEdit> {};

TEST_P(EditorAudFileFadePosition, TheFadesShowTheirTimesAndTheSaveKeepsWhatWasLeft) {
  const tyFadeEdit& c = GetParam();
  // A 3 s file played from 0.5 s to 2.8 s, its fade-in ending at 0.9 s
  // and its fade-out starting at 2.4 s: fades of 400 ms each.
  const int q = addCue("Q1");
  aCue[q].sDescr = "Tone";
  showtest::tyItemSpec spec{constTone("tone.wav", showtest::framesOf(3000), 0.5f)};
  spec.nStartAt = 500;
  spec.nEndAt = 2800;
  tyAud& a = aAud[itemOf(addAudioSub(q, spec))];
  a.nFadeInEntryType = a.nFadeOutEntryType = JIX_FADE_ENTRY_POS;
  a.nFadeInMSPos = 900;
  a.nFadeOutMSPos = 2400;
  openEditorOnCue(q);
  ASSERT_EQ(gsEditorSubType, "F");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtFadeInTime), "0.400");
  EXPECT_EQ(guiGetGadgetText(gWQF.txtFadeOutTime), "0.400");
  if (c.pnField) typeInto(c.pnField(), c.sTyped);
  EXPECT_EQ(takeBoxes(), "");

  pressEditorButton(18);  // the editor's Save
  EXPECT_EQ(takeBoxes(), "");
  const std::string sSaved = jixtest::readFile(sShowFile_);
  EXPECT_EQ(savedFade(sSaved, "FadeIn"), c.sFadeInSaved);
  EXPECT_EQ(savedFade(sSaved, "FadeOut"), c.sFadeOutSaved);
  guiInjectCloseRequest(WET);
  settleAfter(400);
  std::string sError;
  ASSERT_TRUE(ShowRunner::openShow(sShowFile_, &sError)) << sError;
  const tyAud& b = aAud[aSub[aCue[1].nFirstSubIndex].nFirstAudIndex];
  EXPECT_EQ(b.nFadeInTime, c.nFadeInAfter);
  EXPECT_EQ(b.nFadeOutTime, c.nFadeOutAfter);
}

int fadeInField() { return gWQF.txtFadeInTime; }
int fadeOutField() { return gWQF.txtFadeOutTime; }
int startField() { return gWQF.txtStartAt; }

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorAudFileFadePosition,
    ::testing::Values(tyFadeEdit{"NothingChanged", nullptr, "", "pos@900", "pos@2400", 400, 400},
                      tyFadeEdit{"FadeInTyped", fadeInField, "0.25", "250", "pos@2400", 250, 400},
                      tyFadeEdit{"FadeOutTyped", fadeOutField, "0.3", "pos@900", "300", 400, 300},
                      // The fade-in keeps its length, which its position no
                      // longer gives.
                      tyFadeEdit{"StartMoved", startField, "0.6", "400", "pos@2400", 400, 400}),
    [](const ::testing::TestParamInfo<tyFadeEdit>& i) { return std::string(i.param.sName); });

}  // namespace
