// The switchboard of the editor's detail panels, driven with stand-in panels
// that log what they are asked to do.
#include <gtest/gtest.h>

#include <string>

#include "ModelFixture.h"
#include "model/CueCommon.h"
#include "model/CueTypeTexts.h"
#include "model/EditorPanels.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "editor/EditorShared.h"
#include "dialogs/ColorHandler.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"

using namespace modeltest;

namespace {

constexpr int WET = 11;
std::string gLog;
bool gbFFails = false;

// Procedures of a stand-in panel: each call is logged as "<code>.<what> ".
template <char T>
struct Fake {
  // The lower-case 'p' and 'c' stand for the two panels that belong to no sub-cue type; an
  // upper-case letter is a type, so 'F' gives "QF".
  static std::string code() { return T == 'p' ? "Prod" : T == 'c' ? "Cue" : std::string("Q") + T; }
  static void load() {
    gLog += code() + ".load ";
    // A real container is made in the current gadget list and noted in the panel's entry, as
    // "cntQF" for the audio-file panel.
    editorPanelForCode(code())->nContainer = jixContainerGadget(0, 0, 50, 50, 0, "cnt" + code());
  }
  // Only the 'F' panel can fail. The flag is read at each call, so a test can switch it between
  // two validations.
  static bool val(int) {
    gLog += code() + ".val ";
    return !(T == 'F' && gbFFails);
  }
  static bool form() {
    gLog += code() + ".form ";
    return !(T == 'F' && gbFFails);
  }
  static void adjust() { gLog += code() + ".adjust "; }
  // Logs the sum of the last two arguments, which tells whether they were passed on: 1 and 2 give
  // "display3", while zeros give "display0".
  static void display(int, int a, int b) { gLog += code() + ".display" + std::to_string(a + b) + " "; }
  static tyEditorPanelProcs procs() { return {load, val, form, adjust, display}; }
};

// Gives each test an invisible editor window, no built panel and five logging panels. The panel
// table and the log are globals, so both ends of a test put them back.
class EditorPanelsTest : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    openTestWindow(WET, "WET(fmEditor)", 300, 200);
    closeEditorForms();
    editorPanelForCode("Prod")->procs = Fake<'p'>::procs();
    editorPanelForCode("Cue")->procs = Fake<'c'>::procs();
    editorPanelForCode("QF")->procs = Fake<'F'>::procs();
    editorPanelForCode("QL")->procs = Fake<'L'>::procs();
    editorPanelForCode("QA")->procs = Fake<'A'>::procs();
    gLog.clear();
    gbFFails = false;
    // Zero means that no changed field is waiting for validation.
    gnValidateGadgetNo = 0;
  }
  void TearDown() override {
    closeEditorForms();
    for (auto& p : gaEditorPanel) p.procs = {};
    guiCloseWindow(WET);
    ModelTest::TearDown();
  }
  // Lists the codes in table order, not in the order of showing, each followed by a space.
  static std::string visible() {
    std::string s;
    for (const auto& p : gaEditorPanel)
      if (p.bVisible) s += p.sCode + " ";
    return s;
  }
};

TEST_F(EditorPanelsTest, PanelsAreBuiltOnceAndOneArrangementShows) {
  const int q = addCue("Q12");
  addSub(q, "L");
  // With the level change added first, f is 2 while q is 1, so the pointer checks below can't pass
  // with cue and sub-cue mixed up.
  const int f = addSub(q, "F");
  displaySub(f, 1, 2);
  // On a first showing the display procedure runs before any load, and the cue panel is built
  // before the sub-cue panel. The arguments 1 and 2 don't reach the audio-file panel, hence
  // "display0".
  EXPECT_EQ(gLog, "QF.display0 Cue.load QF.load QF.adjust ");
  EXPECT_EQ(visible(), "Cue QF ");
  EXPECT_EQ(gsEditorSubType, "F");
  EXPECT_EQ(nEditSubPtr, f);
  EXPECT_EQ(nEditCuePtr, q);
  EXPECT_FALSE(gbInDisplaySub);
  EXPECT_EQ(gnWEDLastAudState, 99);

  gLog.clear();
  setEditorComponentVisible("QL");
  setEditorComponentVisible("QF");
  // The cue panel is already built and isn't loaded again, while a sub-cue panel is adjusted at
  // every showing.
  EXPECT_EQ(gLog, "QL.load QL.adjust QF.adjust ");  // no second load
  EXPECT_FALSE(editorPanelForCode("QL")->bVisible);

  gLog.clear();
  setEditorComponentVisible("QN");  // notes: the cue area alone
  EXPECT_EQ(visible(), "Cue ");
  EXPECT_EQ(gsEditorSubType, "");
  setEditorComponentVisible("Prod");
  EXPECT_EQ(visible(), "Prod ");
  setEditorComponentVisible("None");
  EXPECT_EQ(visible(), "");
  // This one entry covers all three calls since the clear: the cue panel was there already, and
  // the production panel is loaded but not adjusted.
  EXPECT_EQ(gLog, "Prod.load ");

  // Closing the forms makes the panels count as not built, so the next showing loads both again.
  closeEditorForms();
  gLog.clear();
  setEditorComponentVisible("QF");
  EXPECT_EQ(gLog, "Cue.load QF.load QF.adjust ");
}

TEST_F(EditorPanelsTest, OnlyTheVideoPanelGetsTheDisplayArguments) {
  const int q = addCue("Q1");
  displaySub(addSub(q, "A"), 1, 2);
  // Compares just the first 12 characters, the length of "QA.display3 ", and so leaves the loads
  // that follow out of this test.
  EXPECT_EQ(gLog.substr(0, 12), "QA.display3 ");
}

TEST_F(EditorPanelsTest, CreateIfRequiredLoadsOnceAndRefusesUnknownTypes) {
  createfmEditSubIfReqd("F");
  createfmEditSubIfReqd("F");
  createfmEditSubIfReqd("N");
  createfmEditSubIfReqd("B");
  // A sub-cue panel goes into the cue properties' panel, which is built first.
  EXPECT_EQ(gLog, "Cue.load QF.load ");
  // The entry for "QE" exists in the table even though the fixture gives it no procedures.
  EXPECT_TRUE(editorPanelForCode("QE")->procs.formLoad == nullptr);
  createfmEditSubIfReqd("Z");
  EXPECT_EQ(shownMessages(), box("JIX 11", "unhandled pSubType in createfmEditSubIfReqd: Z"));
  EXPECT_EQ(gLog, "Cue.load QF.load ");
}

TEST_F(EditorPanelsTest, ValidateAllStopsAtTheFirstFailingVisiblePanel) {
  setEditorComponentVisible("QF");
  gLog.clear();
  EXPECT_TRUE(validateAll());
  EXPECT_EQ(gLog, "Cue.form QF.form ");
  gbFFails = true;
  gLog.clear();
  EXPECT_FALSE(validateAll());
  // The cue panel passes before the audio-file panel fails, so the log equals that of the passing
  // run and only the result differs.
  EXPECT_EQ(gLog, "Cue.form QF.form ");
  setEditorComponentVisible("Prod");
  gLog.clear();
  // gbFFails is still set, but the audio-file panel is hidden now and isn't asked.
  EXPECT_TRUE(validateAll());
  EXPECT_EQ(gLog, "Prod.form ");
}

TEST_F(EditorPanelsTest, CommonValidationRoutesByPanelAndKeepsAFailurePending) {
  jixUseGadgetList(WET, 0);
  const int g = jixStringGadget(0, 0, 80, 20, "", 0, "txtField");
  auto& r = gaGadgetProps[getGadgetPropsIndex("test", g)];
  r.nEditorPanelNo = 1004;  // the audio-file panel
  r.nGadgetNoForEvHdlr = 7;
  // 3 differs from the field's handler number 7, so a validation that left its own number in
  // gnEventGadgetNo would be caught below.
  gnEventGadgetNo = 3;
  gnValidateGadgetNo = g;
  EXPECT_TRUE(commonValidation());
  EXPECT_EQ(gLog, "QF.val ");
  EXPECT_EQ(gnValidateGadgetNo, 0);
  EXPECT_EQ(gnEventGadgetNo, 3);

  gbFFails = true;
  gnValidateGadgetNo = g;
  EXPECT_FALSE(commonValidation());
  EXPECT_EQ(gnValidateGadgetNo, g);

  // Controls of an unknown panel validate nothing.
  r.nEditorPanelNo = 0;
  gLog.clear();
  // The field is still pending and gbFFails still set, so a call to the audio-file panel would
  // give false here.
  EXPECT_TRUE(commonValidation());
  EXPECT_EQ(gLog, "");
}

// A click on the background while the changed field still has the focus
// validates nothing: the field's own lost-focus validation runs later. Once
// the focus is elsewhere, a failing field takes it back and stays pending.
TEST_F(EditorPanelsTest, AFieldStillFocusedIsLeftToItsOwnLostFocusValidation) {
  jixUseGadgetList(WET, 0);
  const int g = jixStringGadget(0, 0, 80, 20, "", 0, "txtField");
  const int other = jixStringGadget(0, 30, 80, 20, "", 0, "txtOther");
  gaGadgetProps[getGadgetPropsIndex("test", g)].nEditorPanelNo = 1004;  // the audio-file panel
  gbFFails = true;
  gnValidateGadgetNo = g;
  guiSetActiveGadget(g);
  // True although the field would fail: with the focus still in it, its panel isn't asked.
  EXPECT_TRUE(commonValidation());
  EXPECT_EQ(gLog, "");

  // Set again so that the second half doesn't rest on what the first call left pending.
  gnValidateGadgetNo = g;
  guiSetActiveGadget(other);
  EXPECT_FALSE(commonValidation());
  EXPECT_EQ(gLog, "QF.val ");
  EXPECT_EQ(gnValidateGadgetNo, g);
  EXPECT_EQ(guiGetActiveGadget(WET), g);
}

// The video/image panel's extra container goes and comes with the panel.
TEST_F(EditorPanelsTest, TheVideoPanelsSpecialContainerFollowsThePanel) {
  const int q = addCue("Q1");
  const int a = addSub(q, "A");
  const int f = addSub(q, "F");
  displaySub(a, 0, 0);
  tyEditorPanel& qa = *editorPanelForCode("QA");
  qa.nSpecialContainer = jixContainerGadget(0, 0, 10, 10, 0, "cntSpecialQA");
  displaySub(a, 0, 0);  // shown again: the panel stays as it is
  EXPECT_EQ(visible(), "Cue QA ");
  displaySub(f, 0, 0);
  EXPECT_EQ(visible(), "Cue QF ");
  EXPECT_TRUE(guiGadgetHidden(qa.nSpecialContainer));
  displaySub(a, 0, 0);
  EXPECT_FALSE(guiGadgetHidden(qa.nSpecialContainer));
  EXPECT_EQ(gsEditorSubType, "A");
  // A sub-cue pointer of -1 shows no panel at all, the cue panel included.
  displaySub(-1, 0, 0);
  EXPECT_EQ(visible(), "");
  EXPECT_TRUE(guiGadgetHidden(qa.nSpecialContainer));
}

TEST_F(EditorPanelsTest, PanelControlsTakeTheirColourItem) {
  jixUseGadgetList(WET, 0);
  // Back and text colours differ, so that the reversed control can be told from the plain one.
  grColorScheme.aColorItem[1] = {.nBackColor = 0x102030, .nTextColor = 0x405060};  // "QF"
  auto make = [](const std::string& sName, int nPanel, bool bAllow, bool bReverse, int nSlider) {
    const int g = jixStringGadget(0, 0, 80, 20, "", 0, sName);
    auto& r = gaGadgetProps[getGadgetPropsIndex("test", g)];
    r.nEditorPanelNo = nPanel;
    r.bAllowEditorColors = bAllow;
    r.bReverseEditorColors = bReverse;
    r.nSliderNo = nSlider;
    return g;
  };
  const int plain = make("txtPlain", 1004, true, false, 0);
  const int reversed = make("txtReversed", 1004, true, true, 0);
  const int notAllowed = make("txtNotAllowed", 1004, false, false, 0);
  const int slider = make("txtSlider", 1004, true, false, 2);
  const int other = make("txtOther", 1009, true, false, 0);
  const int own = jixCheckBoxGadget2(0, 0, 0, 21, "Own", 0, "chkOwn");
  gaGadgetProps[getGadgetPropsIndex("test", own)].nEditorPanelNo = 1004;
  gaGadgetProps[getGadgetPropsIndex("test", own)].bAllowEditorColors = 1;
  colorEditorComponent(1004);
  EXPECT_EQ(guiGetGadgetColor(plain, GUI_COLOR_BACK), 0x102030);
  EXPECT_EQ(guiGetGadgetColor(plain, GUI_COLOR_FRONT), 0x405060);
  EXPECT_EQ(guiGetGadgetColor(reversed, GUI_COLOR_BACK), 0x405060);
  EXPECT_EQ(guiGetGadgetColor(reversed, GUI_COLOR_FRONT), 0x102030);
  // -1 means that no colour was set. The three are passed over for different reasons: colours not
  // allowed, a slider number, and another panel's number.
  for (int g : {notAllowed, slider, other}) EXPECT_EQ(guiGetGadgetColor(g, GUI_COLOR_BACK), -1) << getGadgetName(g);
  // This check box keeps its colour in its properties record, so it is read there and not from the
  // gadget.
  EXPECT_EQ(gaGadgetProps[getGadgetPropsIndex("test", own)].nOwnBackColor, 0x102030);
  // The colour scheme is global and outlives the test, so the item goes back to its defaults.
  grColorScheme.aColorItem[1] = {};
}

TEST_F(EditorPanelsTest, SubCueHeaderCaption) {
  jixUseGadgetList(WET, 0);
  const int g = jixTextGadget(0, 0, 200, 20, "", 0, "lblSubCueType");
  const int q = addCue("Q12");
  addSub(q, "L");
  const int f = addSub(q, "F");
  getSubTypeFileLabel(g, f);
  EXPECT_EQ(guiGetGadgetText(g), " Sub-Cue Q12 <2> : Audio File");
  // 1 is the level change's index in aSub: the reset sets the count to 0, so the first sub-cue
  // added gets 1.
  getSubTypeFileLabel(g, 1);
  EXPECT_EQ(guiGetGadgetText(g), " Sub-Cue Q12 <1> : Level Change");
}

TEST_F(ModelTest, CueTypeTextsNameEveryTypeLetterAndTheEndMarker) {
  loadCueTypeTexts();
  const std::pair<const char*, const char*> want[] = {
      {"A", "Video/Images"}, {"E", "Memo"},          {"F", "Audio File"},
      {"G", "Go To Cue"},    {"I", "Live Input"},    {"J", "Enable/Disable Cues"},
      {"K", "Lighting"},     {"L", "Level Change"},  {"M", "Control Send"},
      {"N", "Note"},         {"P", "Playlist"},      {"Q", "Call Cue"},
      {"R", "Run Program"},  {"S", "SFR (Stop/Fade/Release)"},
      {"T", "Set Position"}, {"U", "MTC (MIDI Time Code)"}, {"End", "End"},
  };
  for (const auto& [sKey, sText] : want) EXPECT_EQ(cueTypeText(sKey), sText) << sKey;
  // A letter without a text gives an empty string.
  EXPECT_EQ(cueTypeText("Z"), "");
}

}  // namespace
