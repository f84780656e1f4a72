// The titles of the main window and the editor say which production file is
// open, in its own spelling, and whether it has changes not yet saved: an
// edit marks both, a Save clears both.
#include "EditorShow.h"
#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "mainwin/FileCommands.h"
#include "mainwin/ShowWindows.h"
#include "prodfile/CueFileHandler.h"
#include "ui/SaveState.h"
#include "windows/MainWindowBuilder.h"

using namespace editortest;

namespace {

constexpr int kBtnSave = 18;  // the editor tool bar's Save

class EditorTitle : public EditorShow {};

bool endsUnsaved(const std::string& s) { return s.size() >= 2 && s.compare(s.size() - 2, 2, " *") == 0; }

// A production opened with a default time profile is under that profile, and
// the main window's title says so after the file, before an unsaved mark.
TEST_F(EditorTitle, TheMainWindowsTitleNamesTheTimeProfileInForce) {
  const int q1 = cueOf("Q1", 300);
  grProd.sTimeProfile[0] = "Evening";
  grProd.sTimeProfile[1] = "Matinee";
  grProd.sDefaultTimeProfile = "Evening";
  openEditorOnCue(q1);
  ASSERT_EQ(gsCurrTimeProfile, "Evening");
  const std::string sTitle = guiGetWindowTitle(WMN);
  EXPECT_EQ(sTitle.substr(sTitle.find("]")), "] (Time Profile: Evening)") << sTitle;
  typeInto(gWEC.txtDescr, "Thunder");
  EXPECT_EQ(guiGetWindowTitle(WMN), sTitle + " *");
  // The next production is made from this one's record: it has no profiles.
  gsCurrTimeProfile.clear();
  grProd.sTimeProfile[0].clear();
  grProd.sTimeProfile[1].clear();
  grProd.sDefaultTimeProfile.clear();
}

TEST_F(EditorTitle, AnEditMarksBothTitlesUnsavedAndSaveClearsBoth) {
  const int q1 = cueOf("Q1", 300);
  openEditorOnCue(q1);
  const std::string sFile = getFileNamePart(gsCueFile);
  ASSERT_EQ(sFile, "Show.jix11");
  EXPECT_EQ(guiGetWindowTitle(WET), "JIX Editor  [Show.jix11]  " + grProd.sTitle) << "the file as it is spelt";
  EXPECT_FALSE(endsUnsaved(guiGetWindowTitle(WMN))) << guiGetWindowTitle(WMN);

  typeInto(gWEC.txtDescr, "Thunder");
  ASSERT_EQ(aCue[q1].sDescr, "Thunder");
  EXPECT_TRUE(endsUnsaved(guiGetWindowTitle(WET))) << guiGetWindowTitle(WET);
  EXPECT_TRUE(endsUnsaved(guiGetWindowTitle(WMN))) << guiGetWindowTitle(WMN);

  pressEditorButton(kBtnSave);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_NE(jixtest::readFile(gsCueFile).find("Thunder"), std::string::npos) << "saved";
  EXPECT_FALSE(endsUnsaved(guiGetWindowTitle(WET))) << guiGetWindowTitle(WET);
  EXPECT_FALSE(endsUnsaved(guiGetWindowTitle(WMN))) << guiGetWindowTitle(WMN);
  EXPECT_EQ(checkSaveToBeEnabled(), 0) << "nothing left to save";

  // Another edit, the editor closed, saved from the main window's menu.
  typeInto(gWEC.txtDescr, "Lightning");
  ASSERT_TRUE(endsUnsaved(guiGetWindowTitle(WMN)));
  guiInjectCloseRequest(WET);
  settleAfter(300);
  ASSERT_FALSE(gbEditorOpen);
  EXPECT_TRUE(endsUnsaved(guiGetWindowTitle(WMN))) << "the change is still unsaved";
  chooseMenu(WMN, WMN_mnuSave);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_NE(jixtest::readFile(gsCueFile).find("Lightning"), std::string::npos) << "saved";
  EXPECT_FALSE(endsUnsaved(guiGetWindowTitle(WMN))) << guiGetWindowTitle(WMN);
}

// The main window's Save pop-up as the operator opens it from the tool
// bar: its entries, and whether Save in it can be chosen.
struct tySavePopup {
  std::vector<std::string> aEntries;
  bool bSaveOffered = false;
};

class EditorSavePopup : public EditorTitle {
protected:
  tySavePopup openSavePopup() {
    clickToolBarButton(JIX_TBMB_SAVE);
    tySavePopup p{guiMenuLayout(WMN_mnuSaveFile), !guiMenuItemDisabled(WMN_mnuSaveFile, WMN_mnuSave)};
    guiHidePopupMenus();
    return p;
  }
};

TEST_F(EditorSavePopup, OffersSaveAndItsReasonAfterEachEditUndoAndSave) {
  const std::vector<std::string> aNothingToSave = {"60 Save", "61 Save As..."};
  const std::vector<std::string> aSomethingToSave = {"60 Save", "61 Save As...", "-", "63 Reason Save is Enabled"};
  const int q1 = cueOf("Q1", 300);
  cueOf("Q2", 300);
  openEditorOnCue(q1);
  struct tyOptionRestored {
    bool bWas = grEditingOptions.bSaveAlwaysOn;
    ~tyOptionRestored() { grEditingOptions.bSaveAlwaysOn = bWas; }
  } restored;
  struct tyStep {
    const char* sWhat;
    std::function<void()> act;
    const std::vector<std::string>* pEntries;
    bool bSaveOffered;
  };
  const tyStep aSteps[] = {
      {"the production just opened", [] {}, &aNothingToSave, false},
      {"a description typed", [&] { typeInto(gWEC.txtDescr, "Thunder"); }, &aSomethingToSave, true},
      {"another cue's node clicked", [&] { select("Q2"); }, &aSomethingToSave, true},
      {"the edit undone", [&] { undo(); }, &aNothingToSave, false},
      {"the edit redone", [&] { redo(); }, &aSomethingToSave, true},
      {"Save chosen from the pop-up", [] { guiInjectMenuChoice(WMN_mnuSaveFile, WMN_mnuSave); },
       &aNothingToSave, false},
      {"the first cue's node clicked", [&] { select("Q1"); }, &aNothingToSave, false},
      {"Save kept on by the option, another node clicked",
       [&] {
         grEditingOptions.bSaveAlwaysOn = true;
         select("Q2");
       },
       &aNothingToSave, true},
      {"the option off again, another node clicked",
       [&] {
         grEditingOptions.bSaveAlwaysOn = false;
         select("Q1");
       },
       &aNothingToSave, false},
  };
  for (const tyStep& s : aSteps) {
    SCOPED_TRACE(s.sWhat);
    s.act();
    settleAfter(200);
    const tySavePopup p = openSavePopup();
    EXPECT_EQ(p.aEntries, *s.pEntries);
    EXPECT_EQ(p.bSaveOffered, s.bSaveOffered);
    EXPECT_EQ(gbSaveEnabled.load(), s.bSaveOffered) << "the recovery file is kept only while Save is offered";
  }
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_NE(jixtest::readFile(gsCueFile).find("Thunder"), std::string::npos) << "saved from the pop-up";
}

// While nothing may be saved, this run's recovery file goes each time the
// Save state is looked at again, also when the pop-up shows no change.
TEST_F(EditorSavePopup, ARecoveryFileWrittenWhileNothingIsToSaveGoes) {
  const int q1 = cueOf("Q1", 300);
  cueOf("Q2", 300);
  openEditorOnCue(q1);
  ASSERT_FALSE(openSavePopup().bSaveOffered);
  gsRecoveryFile = home_.path() + "/Show.jixr";
  jixtest::writeFile(gsRecoveryFile, "recovered");
  gbRecoveryFileOurs = true;
  select("Q2");
  settleAfter(200);
  EXPECT_FALSE(std::filesystem::exists(gsRecoveryFile)) << "nothing to save, yet the recovery file stays";
  EXPECT_FALSE(openSavePopup().bSaveOffered);
  gsRecoveryFile.clear();
  gbRecoveryFileOurs = false;
}

// A cue's level trimmed in the main window waits to have its settings saved,
// but is no change to the production (Save would not write it): both titles
// say the production is as saved, before and after the settings are saved
// from the main window's menu.
TEST_F(EditorTitle, LevelSettingsWaitingToBeSavedMarkNeitherTitle) {
  const int q1 = cueOf("Q1", 300);
  openEditorOnCue(q1);
  ASSERT_FALSE(endsUnsaved(guiGetWindowTitle(WET))) << guiGetWindowTitle(WET);
  addToSaveSettings(q1);  // as a fader moved on its panel lists it
  setSaveSettings();
  settleAfter(40);
  EXPECT_FALSE(endsUnsaved(guiGetWindowTitle(WET))) << guiGetWindowTitle(WET);
  EXPECT_FALSE(endsUnsaved(guiGetWindowTitle(WMN))) << guiGetWindowTitle(WMN);
  chooseMenu(WMN, WMN_mnuSaveSettingsAllCues);
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_EQ(gnSaveSettingsCount, 0);
  EXPECT_FALSE(endsUnsaved(guiGetWindowTitle(WET))) << guiGetWindowTitle(WET);
  EXPECT_FALSE(endsUnsaved(guiGetWindowTitle(WMN))) << guiGetWindowTitle(WMN);
}

// Settings copied into the production whose file could not be written (its
// folder gone, as on a stick pulled out) are in the production only: both
// titles mark it, and a save that then succeeds clears both.
TEST_F(EditorTitle, SettingsCopiedButNotWrittenMarkBothTitles) {
  const int q1 = cueOf("Q1", 300);
  openEditorOnCue(q1);
  addToSaveSettings(q1);
  setSaveSettings();
  settleAfter(40);
  const std::string sFolder = folder_.substr(0, folder_.size() - 1), sAway = sFolder + ".away";
  std::filesystem::rename(sFolder, sAway);
  chooseMenu(WMN, WMN_mnuSaveSettingsAllCues);
  std::filesystem::rename(sAway, sFolder);
  EXPECT_NE(takeBoxes(), "") << "the failed write is reported";
  ASSERT_EQ(gnSaveSettingsCount, 0);
  settleAfter(40);
  EXPECT_TRUE(endsUnsaved(guiGetWindowTitle(WET))) << guiGetWindowTitle(WET);
  EXPECT_TRUE(endsUnsaved(guiGetWindowTitle(WMN))) << guiGetWindowTitle(WMN);
  EXPECT_EQ(checkSaveToBeEnabled(), 2) << "Save is offered for the copy";
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << takeBoxes();
  setFileSave(false);
  EXPECT_FALSE(endsUnsaved(guiGetWindowTitle(WET))) << guiGetWindowTitle(WET);
  EXPECT_FALSE(endsUnsaved(guiGetWindowTitle(WMN))) << guiGetWindowTitle(WMN);
}

}  // namespace
