// The colour scheme designer's Delete, Export and Import driven through its
// window, every requester answered as a person would answer it (or
// cancelled): a scheme of the user's own exported to a file, deleted from the
// colour file, and imported back with its colours.
#include "OptionsWindowFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "common/StringUtils.h"
#include "ui/InterfaceUtils.h"

namespace {

using jixtest::OptionsWindow;
using jixtest::readFile;

constexpr int kRed = 0xC0 | (0x10 << 8) | (0x20 << 16);  // #C01020 as a scheme keeps it

class ColorDesigner : public OptionsWindow {
protected:
  void SetUp() override {
    OptionsWindow::SetUp();
    std::remove(colorFile().c_str());
    initColorHandler("");  // the built-in schemes only
  }
  void TearDown() override {
    WCS_Form_Unload();
    OptionsWindow::TearDown();
    std::remove(colorFile().c_str());
    initColorHandler("");
  }
  static std::string colorFile() { return gsAppDataPath + "jix_colors.jixc"; }
  static int schemesNamed(const std::string& sName) {
    return static_cast<int>(std::count_if(gaColorScheme.begin(), gaColorScheme.end(),
                                          [&](const tyColorScheme& s) { return s.sSchemeName == sName; }));
  }
  static bool listed(const std::string& sName) { return indexForComboBoxText(gWCS.cboScheme, sName, -1) >= 0; }
  // Item n's use-default box ticked (1) or unticked (0), as a click does.
  static void setUseDefault(int n, int nState) {
    guiSetGadgetState(gWCS.chkUseDflt[n], nState);
    jixtest::postGadgetChange(WCS, gWCS.chkUseDflt[n]);
    drain();
  }
  // A scheme of the user's own, made in the designer from a built-in one.
  static void makeStageRed() {
    open(3);
    click(WOP, gWOP.btnColorSchemeDesigner);
    ASSERT_TRUE(guiIsWindow(WCS));
    click(WCS, gWCS.lblItemDtl[JIX_COL_EN]);
    guiQueueRequesterAnswer("#C01020");
    click(WCS, gWCS.picBackColor[JIX_COL_EN]);
    guiQueueRequesterAnswer("Stage Red");
    click(WCS, gWCS.btnSaveAs);
    ASSERT_EQ(grWorkScheme.sSchemeName, "Stage Red");
    ASSERT_EQ(schemesNamed("Stage Red"), 1);
  }
};

TEST_F(ColorDesigner, AnOwnSchemeIsExportedDeletedAndImportedBackWithItsColours) {
  jixtest::BoxLog boxes;
  jixtest::TempDir folder("colour-export");
  const std::string sExport = folder.path() + "/stage red.jixcs";
  makeStageRed();
  EXPECT_FALSE(guiGadgetDisabled(gWCS.btnExport));
  EXPECT_FALSE(guiGadgetDisabled(gWCS.btnDelete));

  // Export: cancelled, nothing is written; answered, the file holds the scheme.
  click(WCS, gWCS.btnExport);
  EXPECT_NE(boxes.take().find(Lang("Requesters", "ExportColorScheme") + " Stage Red"), std::string::npos);
  EXPECT_FALSE(FileExists(sExport));
  guiQueueRequesterAnswer(sExport);
  click(WCS, gWCS.btnExport);
  boxes.take();
  const std::string sExported = readFile(sExport);
  EXPECT_NE(sExported.find("<Name>Stage Red</Name>"), std::string::npos) << sExported;

  // Delete: No keeps it; Yes takes it from the list, the schemes and the file.
  guiQueueRequesterAnswer(std::to_string(IDNO));
  click(WCS, gWCS.btnDelete);
  EXPECT_NE(boxes.take().find(LangWithParams("WCS", "DelScheme", "Stage Red")), std::string::npos);
  EXPECT_EQ(schemesNamed("Stage Red"), 1);
  guiQueueRequesterAnswer(std::to_string(IDYES));
  click(WCS, gWCS.btnDelete);
  boxes.take();
  EXPECT_EQ(schemesNamed("Stage Red"), 0);
  EXPECT_FALSE(listed("Stage Red"));
  EXPECT_EQ(readFile(colorFile()).find("Stage Red"), std::string::npos);
  EXPECT_NE(grWorkScheme.sSchemeName, "Stage Red") << "the designer shows another scheme";
  EXPECT_TRUE(guiGadgetDisabled(gWCS.btnDelete)) << "a built-in scheme is shown: nothing to delete";

  // Import: cancelled, nothing changes; answered, the scheme is back with its colours.
  click(WCS, gWCS.btnImport);
  boxes.take();
  EXPECT_EQ(schemesNamed("Stage Red"), 0);
  guiQueueRequesterAnswer(sExport);
  click(WCS, gWCS.btnImport);
  EXPECT_EQ(boxes.take().find(LangWithParams("Errors", "SchemeExists", "Stage Red")), std::string::npos);
  EXPECT_EQ(schemesNamed("Stage Red"), 1);
  EXPECT_TRUE(listed("Stage Red"));
  EXPECT_EQ(grWorkScheme.sSchemeName, "Stage Red");
  EXPECT_EQ(grWorkScheme.aColorItem[JIX_COL_EN].nBackColor, kRed);
  EXPECT_NE(readFile(colorFile()).find("<Name>Stage Red</Name>"), std::string::npos);
  EXPECT_TRUE(guiSaveWindowPNG(WCS, jixtest::artefactDir() + "/colour-designer-imported.png"));

  // The same file again: refused, no second scheme of the name.
  guiQueueRequesterAnswer(sExport);
  click(WCS, gWCS.btnImport);
  EXPECT_NE(boxes.take().find(LangWithParams("Errors", "SchemeExists", "Stage Red")), std::string::npos);
  EXPECT_EQ(schemesNamed("Stage Red"), 1);
}

// The designer names the production folder whose colour file is in use: from
// the Documents folder's name on when the folder lies inside Documents, else
// whole; the user's own file names none.
TEST_F(ColorDesigner, TheLineAboveTheItemsNamesTheProductionFolderWhoseColourFileIsInUse) {
  jixtest::TempDir home("colour-folders");
  struct tyRestore {
    std::string sDocs = gsMyDocumentsPath, sCueFolder = gsCueFolder;
    ~tyRestore() { gsMyDocumentsPath = sDocs, gsCueFolder = sCueFolder; }
  } restore;
  gsMyDocumentsPath = home.path() + "/Documents/";
  const std::string sInside = gsMyDocumentsPath + "Shows/Hamlet/", sOutside = home.path() + "/Tour/";
  const struct {
    std::string sFolder;
    std::string sShown;  // "" no line
  } cases[] = {
      {sInside, "Using color file from production folder: Documents/Shows/Hamlet/"},
      {sOutside, "Using color file from production folder: " + sOutside},
      {home.path() + "/Plain/", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sFolder);
    std::filesystem::create_directories(c.sFolder);
    if (!c.sShown.empty()) {
      ASSERT_TRUE(saveXMLColorFile(c.sFolder));
    }
    gsCueFolder = c.sFolder;
    loadColorFileIfExists();
    open(3);
    click(WOP, gWOP.btnColorSchemeDesigner);
    ASSERT_TRUE(guiIsWindow(WCS));
    EXPECT_EQ(guiGadgetHidden(gWCS.lblInfo), c.sShown.empty());
    EXPECT_EQ(guiGadgetHidden(gWCS.lnHdgSep), !c.sShown.empty());
    if (!c.sShown.empty()) {
      EXPECT_EQ(guiGetGadgetText(gWCS.lblInfo), c.sShown);
    }
    click(WCS, gWCS.btnCancel);
    grWOP.bChanges = false;
    WOP_Form_Unload();
  }
}

// A scheme saved over "JIX WinDef" stands in for the built-in one for this
// run; deleting it brings the built-in one back, and the user's own schemes
// after it stay in the colour file.
TEST_F(ColorDesigner, DeletingASchemeSavedOverABuiltInOneKeepsTheOwnSchemesInTheFile) {
  jixtest::BoxLog boxes;
  makeStageRed();
  guiQueueRequesterAnswer("JIX WinDef");
  guiQueueRequesterAnswer(std::to_string(IDYES));  // replace the scheme of that name
  click(WCS, gWCS.btnSaveAs);
  boxes.take();
  ASSERT_EQ(grWorkScheme.sSchemeName, "JIX WinDef");
  ASSERT_EQ(schemesNamed("JIX WinDef"), 1);
  ASSERT_FALSE(guiGadgetDisabled(gWCS.btnDelete));

  guiQueueRequesterAnswer(std::to_string(IDYES));
  click(WCS, gWCS.btnDelete);
  boxes.take();
  const std::string sFile = readFile(colorFile());
  EXPECT_NE(sFile.find("<Name>Stage Red</Name>"), std::string::npos) << sFile;
  EXPECT_EQ(sFile.find("JIX WinDef"), std::string::npos);
  ASSERT_EQ(gaColorScheme.size(), static_cast<size_t>(JIX_BUILT_IN_SCHEMES + 1));
  EXPECT_EQ(gaColorScheme[3].sSchemeName, "JIX WinDef");
  EXPECT_TRUE(gaColorScheme[3].bBuiltIn) << "the built-in scheme is back in its place";
  EXPECT_EQ(gaColorScheme[JIX_BUILT_IN_SCHEMES].sSchemeName, "Stage Red");
  EXPECT_TRUE(listed("JIX WinDef"));
  EXPECT_TRUE(listed("Stage Red"));
}

// A scheme deleted in the designer is no longer offered by the options
// window's list, whether the designer is then closed with OK or Cancel and
// whichever scheme stays current.
TEST_F(ColorDesigner, ASchemeDeletedIsNoLongerOfferedByTheOptionsList) {
  jixtest::BoxLog boxes;
  const auto offered = [](const std::string& sName) {
    return indexForComboBoxText(gWOP.cboColorScheme, sName, -1) >= 0;
  };
  for (const bool bOK : {true, false}) {
    SCOPED_TRACE(bOK ? "OK" : "Cancel");
    makeStageRed();
    click(WCS, gWCS.btnCancel);  // the new scheme is listed, the default stays current
    ASSERT_FALSE(guiIsWindow(WCS));
    ASSERT_EQ(grColorScheme.sSchemeName, gaColorScheme[0].sSchemeName);
    ASSERT_TRUE(offered("Stage Red"));
    const std::string sPageScheme = maOperModeOptions[grWOP.nPageOperMode].sColorScheme;

    click(WOP, gWOP.btnColorSchemeDesigner);
    ASSERT_TRUE(guiIsWindow(WCS));
    choose(gWCS.cboScheme, indexForComboBoxText(gWCS.cboScheme, "Stage Red", -1));
    ASSERT_EQ(grWorkScheme.sSchemeName, "Stage Red");
    guiQueueRequesterAnswer(std::to_string(IDYES));
    click(WCS, gWCS.btnDelete);
    boxes.take();
    ASSERT_EQ(schemesNamed("Stage Red"), 0);
    click(WCS, bOK ? gWCS.btnOK : gWCS.btnCancel);
    ASSERT_FALSE(guiIsWindow(WCS));
    EXPECT_EQ(grColorScheme.sSchemeName, gaColorScheme[0].sSchemeName);
    EXPECT_FALSE(offered("Stage Red"));
    EXPECT_TRUE(offered(gaColorScheme[0].sSchemeName));
    EXPECT_EQ(maOperModeOptions[grWOP.nPageOperMode].sColorScheme, sPageScheme) << "the page's choice stays";
    EXPECT_EQ(guiGetGadgetText(gWOP.cboColorScheme), sPageScheme);
    grWOP.bChanges = false;
    WOP_Form_Unload();
  }
}

// The scheme in force deleted and the designer cancelled: the scheme stays
// in force while the options are open, but the designer opened again shows
// the first scheme, whole, rather than an empty choice over no colours.
TEST_F(ColorDesigner, OpenedAgainAfterTheSchemeInForceWasDeletedItShowsTheFirstScheme) {
  jixtest::BoxLog boxes;
  makeStageRed();
  click(WCS, gWCS.btnOK);
  ASSERT_EQ(grColorScheme.sSchemeName, "Stage Red");
  click(WOP, gWOP.btnColorSchemeDesigner);
  guiQueueRequesterAnswer(std::to_string(IDYES));
  click(WCS, gWCS.btnDelete);
  ASSERT_EQ(schemesNamed("Stage Red"), 0);
  click(WCS, gWCS.btnCancel);
  ASSERT_EQ(grColorScheme.sSchemeName, "Stage Red");
  click(WOP, gWOP.btnColorSchemeDesigner);
  ASSERT_TRUE(guiIsWindow(WCS));
  EXPECT_EQ(guiGetGadgetState(gWCS.cboScheme), 0);
  EXPECT_EQ(guiGetGadgetText(gWCS.cboScheme), gaColorScheme[0].sSchemeName);
  EXPECT_EQ(grWorkScheme.sSchemeName, gaColorScheme[0].sSchemeName);
  EXPECT_EQ(grWCS.nSchemeIndex, 0);
  EXPECT_TRUE(guiGadgetDisabled(gWCS.btnDelete)) << "a built-in scheme is shown";
  // OK makes the scheme shown current, and the options take it.
  click(WCS, gWCS.btnOK);
  EXPECT_EQ(grColorScheme.sSchemeName, gaColorScheme[0].sSchemeName);
  EXPECT_EQ(guiGetGadgetText(gWOP.cboColorScheme), gaColorScheme[0].sSchemeName);
  grWOP.bChanges = false;
  WOP_Form_Unload();
}

// The options' chosen scheme deleted in the designer, then the designer
// cancelled: the options list and their choice both become the first scheme
// (a change to apply); the main window keeps its colours while the options
// are open, and the scheme the list shows is the one kept and in force.
TEST_F(ColorDesigner, TheOptionsChosenSchemeDeletedTheListAndTheChoiceTakeTheFirstScheme) {
  jixtest::BoxLog boxes;
  makeStageRed();
  click(WCS, gWCS.btnOK);
  click(WOP, gWOP.cmdApply);
  ASSERT_EQ(gaOperModeOptions[0].sColorScheme, "Stage Red");
  ASSERT_TRUE(guiGadgetDisabled(gWOP.cmdApply));
  click(WOP, gWOP.btnColorSchemeDesigner);
  guiQueueRequesterAnswer(std::to_string(IDYES));
  click(WCS, gWCS.btnDelete);
  click(WCS, gWCS.btnCancel);
  boxes.take();
  ASSERT_FALSE(guiIsWindow(WCS));
  const std::string sFirst = gaColorScheme[0].sSchemeName;
  EXPECT_EQ(guiGetGadgetText(gWOP.cboColorScheme), sFirst);
  EXPECT_EQ(maOperModeOptions[0].sColorScheme, sFirst);
  EXPECT_FALSE(guiGadgetDisabled(gWOP.cmdApply)) << "the new choice is a change to apply";
  EXPECT_EQ(grColorScheme.sSchemeName, "Stage Red") << "Cancel leaves the colours in force";
  click(WOP, gWOP.cmdApply);
  EXPECT_EQ(gaOperModeOptions[0].sColorScheme, sFirst);
  EXPECT_EQ(guiGetGadgetText(gWOP.cboColorScheme), sFirst);
  click(WOP, gWOP.cmdOK);
  ASSERT_FALSE(guiIsWindow(WOP));
  EXPECT_EQ(grColorScheme.sSchemeName, sFirst) << "the scheme the options kept is in force";
  EXPECT_EQ(gaOperModeOptions[0].sColorScheme, sFirst);
}

// The scheme the designer leaves current, chosen and confirmed or imported
// (even when the designer is then cancelled), is the one the options list
// shows, the one in force, and the one the options keep.
TEST_F(ColorDesigner, TheSchemeLeftCurrentIsTheOneTheOptionsShowAndKeep) {
  jixtest::BoxLog boxes;
  jixtest::TempDir folder("colour-current");
  const std::string sExport = folder.path() + "/stage red.jixcs";
  makeStageRed();
  guiQueueRequesterAnswer(sExport);
  click(WCS, gWCS.btnExport);
  guiQueueRequesterAnswer(std::to_string(IDYES));
  click(WCS, gWCS.btnDelete);
  click(WCS, gWCS.btnCancel);
  boxes.take();
  ASSERT_EQ(schemesNamed("Stage Red"), 0);
  ASSERT_TRUE(FileExists(sExport));
  struct tyRoute {
    const char* sWhat;
    std::string sScheme;
    std::function<void()> fnInDesigner;
  };
  const std::vector<tyRoute> routes = {
      {"another scheme chosen and OK", "JIX Dark",
       [] {
         choose(gWCS.cboScheme, indexForComboBoxText(gWCS.cboScheme, "JIX Dark", -1));
         click(WCS, gWCS.btnOK);
       }},
      {"a scheme imported, then Cancel", "Stage Red",
       [&] {
         guiQueueRequesterAnswer(sExport);
         click(WCS, gWCS.btnImport);
         click(WCS, gWCS.btnCancel);
       }},
  };
  for (const tyRoute& r : routes) {
    SCOPED_TRACE(r.sWhat);
    if (!guiIsWindow(WOP)) open(3);
    click(WOP, gWOP.btnColorSchemeDesigner);
    ASSERT_TRUE(guiIsWindow(WCS));
    r.fnInDesigner();
    boxes.take();
    ASSERT_FALSE(guiIsWindow(WCS));
    EXPECT_EQ(grColorScheme.sSchemeName, r.sScheme);
    EXPECT_EQ(gsColorScheme, r.sScheme);
    EXPECT_EQ(guiGetGadgetText(gWOP.cboColorScheme), r.sScheme);
    click(WOP, gWOP.cmdOK);
    EXPECT_FALSE(guiIsWindow(WOP));
    EXPECT_EQ(gaOperModeOptions[0].sColorScheme, r.sScheme);
    EXPECT_EQ(grColorScheme.sSchemeName, r.sScheme) << "the scheme stays in force after the options close";
  }
}

// A swatch clicked on another row selects that row with its samples, whether
// its colour dialog is answered or cancelled: the samples never show the row
// selected before.
TEST_F(ColorDesigner, ASwatchClickedSelectsItsRowWithItsSamplesWhetherTheColourIsPickedOrNot) {
  jixtest::BoxLog boxes;
  open(3);
  click(WOP, gWOP.btnColorSchemeDesigner);
  ASSERT_TRUE(guiIsWindow(WCS));
  const struct {
    int nRow;
    bool bText;
    const char* sAnswer;  // "" cancels the dialog
  } cases[] = {
      {JIX_COL_QL, false, ""},
      {JIX_COL_QF, true, ""},
      {JIX_COL_QM, false, "#C01020"},
      {JIX_COL_DP, true, ""},  // no next-cue sample for this item
  };
  int nBefore = JIX_COL_QK;
  click(WCS, gWCS.lblItemDtl[nBefore]);
  for (const auto& c : cases) {
    SCOPED_TRACE(grWCS.asItemName[c.nRow]);
    ASSERT_NE(grWCS.asItemName[c.nRow], grWCS.asItemName[nBefore]);
    guiQueueRequesterAnswer(c.sAnswer);
    click(WCS, (c.bText ? gWCS.picTextColor : gWCS.picBackColor)[c.nRow]);
    boxes.take();
    const tyColorItem& r = grWorkScheme.aColorItem[c.nRow];
    EXPECT_EQ(grWCS.nSelectedItem, c.nRow);
    EXPECT_EQ(guiGetGadgetText(gWCS.lblSampleGrid), grWCS.asItemName[c.nRow]);
    EXPECT_EQ(guiGetGadgetColor(gWCS.lblSampleGrid, GUI_COLOR_BACK), r.nBackColor);
    EXPECT_EQ(guiGetGadgetColor(gWCS.lblSampleGrid, GUI_COLOR_FRONT), r.nTextColor);
    if (c.nRow <= JIX_COL_QN) {
      EXPECT_FALSE(guiGadgetHidden(gWCS.cntSampleNX));
      EXPECT_EQ(guiGetGadgetText(gWCS.lblSampleNX), grWCS.asItemName[c.nRow]);
    } else {
      EXPECT_TRUE(guiGadgetHidden(gWCS.cntSampleNX));
    }
    nBefore = c.nRow;
  }
  EXPECT_EQ(grWorkScheme.aColorItem[JIX_COL_QM].nBackColor, kRed) << "the colour answered is taken";
  click(WCS, gWCS.btnCancel);  // the change dropped: nothing to ask at the close
  EXPECT_FALSE(guiIsWindow(WCS));
}

// An item that uses the default colours, put back by Reset or by a Paste of
// such an item after DF's colours were changed, keeps its box ticked and
// shows DF's colours as they are now (not DF's of before, unticked).
TEST_F(ColorDesigner, AnItemPutBackWithTheDefaultColoursFollowsTheDefaultChangedMeanwhile) {
  jixtest::BoxLog boxes;
  constexpr int kNewDefault = 0x30 | (0x20 << 8) | (0x10 << 16);  // #302010
  for (const bool bPaste : {false, true}) {
    SCOPED_TRACE(bPaste ? "paste" : "reset");
    initColorHandler("");
    open(3);
    click(WOP, gWOP.btnColorSchemeDesigner);
    ASSERT_TRUE(guiIsWindow(WCS));
    // A scheme of the user's own whose EN item uses the default colours.
    setUseDefault(JIX_COL_EN, 1);
    guiQueueRequesterAnswer(bPaste ? "Pasted" : "Reset");
    click(WCS, gWCS.btnSaveAs);
    ASSERT_TRUE(grWorkSchemeOrig.aColorItem[JIX_COL_EN].bUseDflt);
    if (bPaste) {
      click(WCS, gWCS.lblItemDtl[JIX_COL_EN]);
      click(WCS, gWCS.btnCopy);
      setUseDefault(JIX_COL_EN, 0);  // the item back to its own colours
    }
    click(WCS, gWCS.lblItemDtl[JIX_COL_DF]);
    guiQueueRequesterAnswer("#302010");
    click(WCS, gWCS.picBackColor[JIX_COL_DF]);
    ASSERT_EQ(grWorkScheme.aColorItem[JIX_COL_DF].nBackColor, kNewDefault);
    click(WCS, gWCS.lblItemDtl[JIX_COL_EN]);
    click(WCS, bPaste ? gWCS.btnPaste : gWCS.btnResetItem);
    const tyColorItem& r = grWorkScheme.aColorItem[JIX_COL_EN];
    EXPECT_TRUE(r.bUseDflt);
    EXPECT_EQ(guiGetGadgetState(gWCS.chkUseDflt[JIX_COL_EN]), 1);
    EXPECT_EQ(r.nBackColor, kNewDefault);
    EXPECT_EQ(r.nTextColor, grWorkScheme.aColorItem[JIX_COL_DF].nTextColor);
    EXPECT_EQ(guiGetGadgetColor(gWCS.lblSampleGrid, GUI_COLOR_BACK), kNewDefault);
    boxes.take();
    click(WCS, gWCS.btnCancel);
    EXPECT_FALSE(guiIsWindow(WCS));
    grWOP.bChanges = false;
    WOP_Form_Unload();
  }
}

// The designer opens on the scheme the main window shows. On the page of
// the mode not in force, whose own scheme differs, schemes saved and then a
// Cancel leave that page's choice as it was; a scheme saved and confirmed
// with OK becomes its choice. A scheme deleted beside a save is no longer
// kept as a mode's choice.
TEST_F(ColorDesigner, SchemesSavedThenCancelledLeaveTheOtherModesChoiceAsItWas) {
  jixtest::BoxLog boxes;
  ASSERT_EQ(gnOperMode, 0);
  open(4);  // the Performance display options, Design in force
  ASSERT_EQ(grWOP.nPageOperMode, 1);
  choose(gWOP.cboColorScheme, indexForComboBoxText(gWOP.cboColorScheme, "JIX Dark", -1));
  ASSERT_EQ(maOperModeOptions[1].sColorScheme, "JIX Dark");
  ASSERT_EQ(grColorScheme.sSchemeName, "JIX Default");
  const auto saveAs = [](const std::string& sName) {
    click(WCS, gWCS.lblItemDtl[JIX_COL_EN]);
    guiQueueRequesterAnswer("#C01020");
    click(WCS, gWCS.picBackColor[JIX_COL_EN]);
    guiQueueRequesterAnswer(sName);
    click(WCS, gWCS.btnSaveAs);
  };

  click(WOP, gWOP.btnColorSchemeDesigner);
  ASSERT_TRUE(guiIsWindow(WCS));
  ASSERT_EQ(grWorkScheme.sSchemeName, "JIX Default");
  saveAs("Stage Red");
  click(WCS, gWCS.btnCancel);
  boxes.take();
  ASSERT_FALSE(guiIsWindow(WCS));
  ASSERT_EQ(schemesNamed("Stage Red"), 1);
  EXPECT_EQ(maOperModeOptions[1].sColorScheme, "JIX Dark");
  EXPECT_EQ(guiGetGadgetText(gWOP.cboColorScheme), "JIX Dark");
  EXPECT_GE(indexForComboBoxText(gWOP.cboColorScheme, "Stage Red", -1), 0) << "the saved scheme is offered";
  EXPECT_EQ(maOperModeOptions[0].sColorScheme, "JIX Default") << "Design's choice untouched";

  // A scheme saved and confirmed is the page's choice.
  click(WOP, gWOP.btnColorSchemeDesigner);
  saveAs("Stage Blue");
  click(WCS, gWCS.btnOK);
  boxes.take();
  ASSERT_FALSE(guiIsWindow(WCS));
  EXPECT_EQ(maOperModeOptions[1].sColorScheme, "Stage Blue");
  EXPECT_EQ(guiGetGadgetText(gWOP.cboColorScheme), "Stage Blue");

  // On the page of the mode in force: its scheme deleted, another saved,
  // then Cancel: the choice takes the first scheme, not the name of a
  // scheme gone.
  showNode(3);
  ASSERT_EQ(grWOP.nPageOperMode, 0);
  choose(gWOP.cboColorScheme, indexForComboBoxText(gWOP.cboColorScheme, "Stage Red", -1));
  ASSERT_EQ(grColorScheme.sSchemeName, "Stage Red");
  click(WOP, gWOP.btnColorSchemeDesigner);
  ASSERT_EQ(grWorkScheme.sSchemeName, "Stage Red");
  guiQueueRequesterAnswer(std::to_string(IDYES));
  click(WCS, gWCS.btnDelete);
  saveAs("Stage Green");
  click(WCS, gWCS.btnCancel);
  boxes.take();
  ASSERT_FALSE(guiIsWindow(WCS));
  ASSERT_EQ(schemesNamed("Stage Red"), 0);
  const std::string sFirst = gaColorScheme[0].sSchemeName;
  EXPECT_EQ(maOperModeOptions[0].sColorScheme, sFirst);
  EXPECT_EQ(guiGetGadgetText(gWOP.cboColorScheme), sFirst);
  EXPECT_EQ(maOperModeOptions[1].sColorScheme, "Stage Blue") << "the other mode's choice is there still";
}

}  // namespace

namespace {

// An item's use-default box ticked and unticked gives its own colours back;
// ticked again it follows DF. The window's close box then saves the changed
// scheme of the user's own without a question, as OK does, and the colour
// file read again holds it so.
TEST_F(ColorDesigner, AnItemFollowingTheDefaultIsSavedByTheCloseBoxAndReadBackSo) {
  jixtest::BoxLog boxes;
  constexpr int kNewDefault = 0x30 | (0x20 << 8) | (0x10 << 16);  // #302010
  makeStageRed();
  const tyColorItem& en = grWorkScheme.aColorItem[JIX_COL_EN];
  const tyColorItem& df = grWorkScheme.aColorItem[JIX_COL_DF];
  ASSERT_FALSE(en.bUseDflt);
  const int nOwnText = en.nTextColor;
  setUseDefault(JIX_COL_EN, 1);
  EXPECT_EQ(en.nBackColor, df.nBackColor);
  EXPECT_EQ(en.nTextColor, df.nTextColor);
  setUseDefault(JIX_COL_EN, 0);
  EXPECT_EQ(en.nBackColor, kRed) << "its own colours back";
  EXPECT_EQ(en.nTextColor, nOwnText);
  setUseDefault(JIX_COL_EN, 1);
  click(WCS, gWCS.lblItemDtl[JIX_COL_DF]);
  guiQueueRequesterAnswer("#302010");
  click(WCS, gWCS.picBackColor[JIX_COL_DF]);
  EXPECT_EQ(en.nBackColor, kNewDefault) << "the item follows DF";
  EXPECT_TRUE(en.bUseDflt);
  ASSERT_TRUE(grWCS.bChanged);
  boxes.take();

  tyGuiEvent ev;
  ev.kind = GUI_EVENT_CLOSE_WINDOW;
  ev.window = WCS;
  guiPostEvent(ev);
  drain();
  EXPECT_FALSE(guiIsWindow(WCS));
  EXPECT_EQ(boxes.take(), "") << "no question";
  EXPECT_EQ(grColorScheme.sSchemeName, "Stage Red");
  EXPECT_EQ(grColorScheme.aColorItem[JIX_COL_EN].nBackColor, kNewDefault);
  grWOP.bChanges = false;
  WOP_Form_Unload();

  initColorHandler("");  // the colour file read again, as at a start
  const auto it = std::find_if(gaColorScheme.begin(), gaColorScheme.end(),
                               [](const tyColorScheme& s) { return s.sSchemeName == "Stage Red"; });
  ASSERT_NE(it, gaColorScheme.end());
  EXPECT_EQ(it->aColorItem[JIX_COL_DF].nBackColor, kNewDefault);
  EXPECT_TRUE(it->aColorItem[JIX_COL_EN].bUseDflt);
  EXPECT_EQ(it->aColorItem[JIX_COL_EN].nBackColor, kNewDefault);
  EXPECT_EQ(it->aColorItem[JIX_COL_EN].nTextColor, it->aColorItem[JIX_COL_DF].nTextColor);
}

}  // namespace

namespace {

// "JIX Default" edited and another scheme picked: Yes asks for a name (a
// built-in scheme is not saved over); a name given shows the scheme saved
// under it, no name drops the edits and shows the scheme picked.
TEST_F(ColorDesigner, ABuiltInSchemeEditedThenAnotherPickedIsSavedUnderANameOrDropped) {
  jixtest::BoxLog boxes;
  const tyColorScheme builtIn = gaColorScheme[0];
  for (const std::string sName : {"Mine", ""}) {
    SCOPED_TRACE("name '" + sName + "'");
    if (!guiIsWindow(WOP)) open(3);
    click(WOP, gWOP.btnColorSchemeDesigner);
    ASSERT_TRUE(guiIsWindow(WCS));
    ASSERT_EQ(grWorkScheme.sSchemeName, "JIX Default");
    click(WCS, gWCS.lblItemDtl[JIX_COL_EN]);
    guiQueueRequesterAnswer("#C01020");
    click(WCS, gWCS.picBackColor[JIX_COL_EN]);
    ASSERT_TRUE(grWCS.bChanged);
    guiQueueRequesterAnswer(std::to_string(IDYES));
    guiQueueRequesterAnswer(sName);
    choose(gWCS.cboScheme, indexForComboBoxText(gWCS.cboScheme, "JIX Dark", -1));
    const std::string sBoxes = boxes.take();
    EXPECT_NE(sBoxes.find("Do you want to save your changes?"), std::string::npos) << sBoxes;
    const std::string sShown = sName.empty() ? "JIX Dark" : sName;
    EXPECT_EQ(guiGetGadgetText(gWCS.cboScheme), sShown);
    EXPECT_EQ(grWorkScheme.sSchemeName, sShown);
    EXPECT_FALSE(grWCS.bChanged);
    EXPECT_EQ(gaColorScheme[0].aColorItem[JIX_COL_EN].nBackColor, builtIn.aColorItem[JIX_COL_EN].nBackColor)
        << "the built-in scheme is not saved over";
    if (!sName.empty()) {
      ASSERT_EQ(schemesNamed(sName), 1);
      EXPECT_EQ(grWorkScheme.aColorItem[JIX_COL_EN].nBackColor, kRed);
      EXPECT_NE(readFile(colorFile()).find("<Name>Mine</Name>"), std::string::npos);
    }
    click(WCS, gWCS.btnCancel);
    boxes.take();
    ASSERT_FALSE(guiIsWindow(WCS));
  }
  EXPECT_EQ(schemesNamed("Mine"), 1);
}

}  // namespace
