// The initial folder of a user who never chose one, as a fresh home has it:
// the documents folder where there is one, else the home folder. Left as it
// is, it never holds up OK, and Browse opens its requester at the first click.
#include <cstdlib>
#include <filesystem>

#include "OptionsWindowFixture.h"

namespace {

using jixtest::OptionsWindow;
namespace fs = std::filesystem;

int languageIndex(const std::string& sCode) {
  for (size_t i = 0; i < gaLanguage.size(); i++)
    if (gaLanguage[i].sLangCode == sCode) return static_cast<int>(i);
  return -1;
}

TEST_F(OptionsWindow, AnInitialFolderNeverChosenNeitherHoldsUpOkNorTheFirstBrowse) {
  const std::string sHome = std::string(std::getenv("HOME")) + "/";
  const std::string sDocuments = sHome + "Documents/";
  const std::string sSavedDocuments = gsMyDocumentsPath;
  gsMyDocumentsPath = sDocuments;
  const int nGerman = languageIndex("DE");
  ASSERT_GE(nGerman, 0);
  for (const bool bDocuments : {false, true}) {
    SCOPED_TRACE(bDocuments ? "a documents folder" : "no documents folder");
    if (bDocuments) fs::create_directories(sDocuments);
    else fs::remove_all(sDocuments);
    const std::string sWant = bDocuments ? sDocuments : sHome;
    // The options as a start reads them without a preferences file.
    std::remove(prefsFilePath().c_str());
    grGeneralOptions = tyGeneralOptions{};
    loadPrefsPart2();
    EXPECT_EQ(grGeneralOptions.sInitDir, sWant);

    jixtest::BoxLog boxes;
    // Browse: the requester opens at the first click, in the folder shown.
    const std::string sMedia = sHome + "media/";
    fs::create_directories(sMedia);
    open(1);
    EXPECT_EQ(guiGetGadgetText(gWOP.txtInitDir), sWant);
    // The user has clicked into the field to read it; Browse takes the focus.
    guiSetActiveGadget(gWOP.txtInitDir);
    drain();
    guiQueueRequesterAnswer(sMedia);
    guiInjectClick(gWOP.cmdBrowse, 4, 4);
    drain();
    EXPECT_EQ(boxes.take(), Lang("WOP", "cmdBrowseDialog") + "\t" + sWant + "\n");
    EXPECT_EQ(guiGetGadgetText(gWOP.txtInitDir), sMedia);
    EXPECT_EQ(mrGeneralOptions.sInitDir, sMedia);
    EXPECT_FALSE(guiHasQueuedAnswer());
    click(WOP, gWOP.cmdCancel);
    EXPECT_FALSE(guiIsWindow(WOP));
    EXPECT_EQ(grGeneralOptions.sInitDir, sWant) << "Cancel keeps the folder in force";

    // OK after another choice: applied, the folder as it was.
    open(1);
    guiSetActiveGadget(gWOP.cboLanguage);
    choose(gWOP.cboLanguage, nGerman);
    guiInjectClick(gWOP.cmdOK, 4, 4);
    drain();
    const std::string sBoxes = boxes.take();
    EXPECT_EQ(sBoxes.find(Lang("Common", "ValErr")), std::string::npos) << sBoxes;
    EXPECT_NE(sBoxes.find(Lang("WOP", "chgLangCode")), std::string::npos) << "the change is applied: " << sBoxes;
    EXPECT_FALSE(guiIsWindow(WOP)) << "OK closes the window";
    EXPECT_EQ(grGeneralOptions.sLanguage, "DE");
    EXPECT_EQ(grGeneralOptions.sInitDir, sWant);
    grGeneralOptions.sLanguage = "ENUS";
  }
  fs::remove_all(sDocuments);
  gsMyDocumentsPath = sSavedDocuments;
}

// A folder typed in the field and the window cancelled before the field was
// left: the typed folder is given up with everything else, and no question
// about saving comes up, whether the user presses Escape or clicks Cancel.
TEST_F(OptionsWindow, AFolderTypedAndCancelledIsGivenUpWithoutAQuestion) {
  const std::string sHome = std::string(std::getenv("HOME")) + "/";
  const std::string sTyped = sHome + "typed/";
  fs::create_directories(sTyped);
  for (const bool bEscape : {true, false}) {
    SCOPED_TRACE(bEscape ? "Escape" : "Cancel clicked");
    grGeneralOptions.sInitDir = gsDefaultMediaFolder = sHome;
    jixtest::BoxLog boxes;
    open(1);
    ASSERT_EQ(guiGetGadgetText(gWOP.txtInitDir), sHome);
    guiSetActiveGadget(gWOP.txtInitDir);
    drain();
    guiSetGadgetText(gWOP.txtInitDir, sTyped);
    drain();
    if (bEscape) {
      guiInjectKey(gWOP.txtInitDir, 27, true, 0);
      guiInjectKey(gWOP.txtInitDir, 27, false, 0);
    } else {
      guiInjectClick(gWOP.cmdCancel, 4, 4);
    }
    drain();
    EXPECT_EQ(boxes.take(), "") << "Cancel asks nothing";
    EXPECT_FALSE(guiIsWindow(WOP)) << "Cancel closes the window";
    EXPECT_EQ(grGeneralOptions.sInitDir, sHome);
    EXPECT_EQ(gsDefaultMediaFolder, sHome);
    if (guiIsWindow(WOP)) WOP_cmdCancel_Click();
  }
  fs::remove_all(sTyped);
}

// The initial folder the preferences name is on a drive not plugged in:
// options applied with another change keep it in the file for when the
// drive is back, while a folder the user browses to takes its place.
TEST_F(OptionsWindow, AMissingInitialFolderIsKeptUntilTheUserChoosesAnother) {
  const std::string sHome = std::string(std::getenv("HOME")) + "/";
  const std::string sAway = sHome + "drive/shows/", sMedia = sHome + "media/";
  const std::string sSavedDocuments = gsMyDocumentsPath;
  gsMyDocumentsPath = sHome + "Documents/";
  fs::create_directories(gsMyDocumentsPath);
  fs::create_directories(sMedia);
  const int nGerman = languageIndex("DE");
  ASSERT_GE(nGerman, 0);
  for (const bool bBrowse : {false, true}) {
    SCOPED_TRACE(bBrowse ? "another folder browsed to" : "only the language changed");
    fs::remove_all(sHome + "drive");
    jixtest::writeFile(prefsFilePath(), "[GeneralOptions]\r\nInitDir = " + sAway + "\r\n");
    grGeneralOptions = tyGeneralOptions{};
    loadPrefsPart2();
    ASSERT_EQ(grGeneralOptions.sInitDir, gsMyDocumentsPath);

    jixtest::BoxLog boxes;
    open(1);
    EXPECT_EQ(guiGetGadgetText(gWOP.txtInitDir), gsMyDocumentsPath) << "the folder the dialogs use";
    if (bBrowse) {
      guiQueueRequesterAnswer(sMedia);
      guiInjectClick(gWOP.cmdBrowse, 4, 4);
      drain();
    }
    guiSetActiveGadget(gWOP.cboLanguage);
    choose(gWOP.cboLanguage, nGerman);
    guiInjectClick(gWOP.cmdOK, 4, 4);
    drain();
    boxes.take();
    EXPECT_FALSE(guiIsWindow(WOP)) << "OK closes the window";

    // The next start, with the drive back.
    fs::create_directories(sAway);
    grGeneralOptions = tyGeneralOptions{};
    loadPrefsPart2();
    EXPECT_EQ(grGeneralOptions.sInitDir, bBrowse ? sMedia : sAway);
    grGeneralOptions.sLanguage = "ENUS";
  }
  fs::remove_all(sHome + "drive");
  gsMyDocumentsPath = sSavedDocuments;
}

}  // namespace
