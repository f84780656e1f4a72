// The audio output list builds its rows as they scroll into view. A row
// built when the list scrolls to it looks and fills as a row built with the
// page does, Tab reaches it from the row above, and its edit is kept,
// applied and undone as any row's.
#include <string>
#include <vector>

#include "EditorShow.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/SliderControl.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/ProdLevel.h"
#include "windows/DevPanes.h"

using namespace editortest;

namespace {

constexpr int kLateRow = 20;
constexpr int kLastNamedRow = 12;  // Front, then O2 to O13 on one output each
constexpr int kVkTab = 0x09;

class EditorAudRows : public EditorShow {
protected:
  void openOnOutputs(int nLastNamed = 0) {
    for (int r = 1; r <= nLastNamed; r++) addOutput("O" + std::to_string(r + 1), std::to_string(r + 2));
    openOnDevicePage(JIX_DEVTAB_AUDIO_OUTPUT);
    ASSERT_EQ(gnCurrDevGrp, 1);
  }
  // A named row as its controls show it, and as the working copy and the
  // edited map say it should be shown.
  static std::vector<std::string> namedRowShows(int nRow) {
    const auto& g = gWEPDev;
    const size_t i = static_cast<size_t>(nRow);
    std::vector<std::string> a = {guiGetGadgetText(g.txtAudLogicalDev[i]), std::to_string(guiGetGadgetState(g.cboNumChans[i])),
                                  guiGetGadgetText(g.cboAudPhysicalDev[i]), std::to_string(guiCountGadgetItems(g.cboOutputRange[i])),
                                  guiGetGadgetText(g.cboOutputRange[i]), guiGetGadgetText(g.txtOutputGainDB[i]),
                                  std::to_string(Sld_GetValue(g.PR_OutputGain[i])), std::to_string(getOwnState(g.chkAudActive[i]))};
    for (int n : {g.cboAudPhysicalDev[i], g.cboOutputRange[i], g.txtOutputGainDB[i]}) a.push_back(std::to_string(getEnabled(n)));
    return a;
  }
  static std::vector<std::string> namedRowFromCopies(int nRow) {
    const tyAudioLogicalDev& a = grProdForDevChgs.aAudioLogicalDevs[static_cast<size_t>(nRow)];
    const int p = getDevMapDevPtrForDevChgsLogicalDev(1, a.sLogicalDev, -1);
    EXPECT_GE(p, 0) << a.sLogicalDev;
    const tyDev& d = gaDevForDevChgs[static_cast<size_t>(std::max(p, 0))];
    const int nChannels = gaPhysicalDevs[static_cast<size_t>(std::max(d.nPhysDevPtr, 0))].nOutputs;
    return {a.sLogicalDev, std::to_string(a.nNumChans - 1), d.sPhysicalDev, std::to_string(nChannels), d.sOutputs, d.sDevDBLevel,
            std::to_string(levelToSliderValue(dbStringToLevel(d.sDevDBLevel), 1.0f)), std::to_string(d.nDevState == 1 ? 1 : 0),
            "1", "1", "1"};
  }
  // The list scrolled as the operator scrolls it, row nRow at its top.
  static void scrollTo(int nRow) {
    const int nRowHeight = guiGadgetY(gWEPDev.lblAudDevNo[1]) - guiGadgetY(gWEPDev.lblAudDevNo[0]);
    guiSetGadgetAttribute(gWEPDev.scaAudDevs, GUI_ATTR_SCROLL_Y, nRow * nRowHeight);
    settle();
  }

  // What the operator sees of each of a row's gadgets and what routes its
  // events, in the row's own terms: its number and index written as "#";
  // without the texts and choices when bTexts is false.
  static std::vector<std::string> rowLook(int nRow, bool bTexts = true) {
    const auto& g = gWEPDev;
    const size_t i = static_cast<size_t>(nRow);
    const std::string sIndex = "[" + std::to_string(nRow) + "]";
    const std::string sSlider = "PR_OutputGain" + std::to_string(nRow + 1);
    auto own = [&](std::string s) {
      for (const std::string& sWhat : {sIndex, sSlider})
        for (size_t p = s.find(sWhat); p != std::string::npos; p = s.find(sWhat, p))
          s.replace(p, sWhat.size(), sWhat == sIndex ? "[#]" : "PR_OutputGain#");
      return s;
    };
    std::vector<std::string> a;
    for (int n = g.lblAudDevNo[i]; n <= g.chkAudActive[i]; n++) {
      const tyGadgetProps& r = gaGadgetProps[static_cast<size_t>(n - 4096)];
      std::string s = r.sName + " type " + std::to_string(r.nGType);
      if (!guiIsGadget(n)) {
        a.push_back(own(s) + " no gadget");
        continue;
      }
      // The row's own gadgets lie in the list, the others in the row's parts.
      const int y = r.nContainerGadgetNo == g.scaAudDevs ? guiGadgetY(n) - guiGadgetY(g.txtAudLogicalDev[i]) : guiGadgetY(n);
      s += " at " + std::to_string(guiGadgetX(n)) + "," + std::to_string(y) + " " + std::to_string(guiGadgetWidth(n)) +
           "x" + std::to_string(guiGadgetHeight(n));
      s += " colours " + std::to_string(guiGetGadgetColor(n, GUI_COLOR_BACK)) + "/" +
           std::to_string(guiGetGadgetColor(n, GUI_COLOR_FRONT)) + " own " + std::to_string(r.nOwnBackColor) + "/" +
           std::to_string(r.nOwnFrontColor) + " editor colours " + std::to_string(r.bAllowEditorColors);
      s += " font " + std::to_string(r.nFontNo) + " panel " + std::to_string(r.nEditorPanelNo) + " window " +
           std::to_string(r.nWindowNo) + " events of " + getGadgetName(r.nGadgetNoForEvHdlr);
      s += std::string(guiGadgetDisabled(n) ? " disabled" : " enabled") + (guiGadgetHidden(n) ? " hidden" : " shown");
      if (n != g.lblAudDevNo[i] && bTexts) s += " text '" + guiGetGadgetText(n) + "'";
      s += " tip '" + guiGetGadgetToolTip(n) + "'";
      if (n != g.lblAudDevNo[i] && bTexts) s += " state " + std::to_string(guiGetGadgetState(n));  // a field's caret
      s += " items";
      for (int k = 0; k < guiCountGadgetItems(n); k++) s += " '" + guiGetGadgetItemText(n, k) + "'";
      a.push_back(own(s));
    }
    a.push_back("gain slider at " + std::to_string(Sld_GetValue(g.PR_OutputGain[i])));
    return a;
  }
};

// Only the rows in view are built; a row built as the list scrolls to it
// is the same as one built with the page, in its place.
TEST_F(EditorAudRows, ARowBuiltAsTheListScrollsToItIsLikeOneBuiltWithThePage) {
  ASSERT_NO_FATAL_FAILURE(openOnOutputs());
  const auto& g = gWEPDev;
  EXPECT_LT(g.nAudRowsBuilt, kLateRow) << "rows out of view wait";
  EXPECT_EQ(g.lblAudDevNo[kLateRow], 0);
  EXPECT_EQ(guiGetGadgetAttribute(g.scaAudDevs, GUI_ATTR_INNER_HEIGHT), JIX_MAX_AUDIO_LOGICAL_DEV * 21)
      << "the list keeps room for every row";
  const std::vector<std::string> aEarly = rowLook(1);

  scrollTo(kLateRow);
  ASSERT_GT(g.nAudRowsBuilt, kLateRow) << "the rows scrolled into view are built";
  EXPECT_LT(g.nAudRowsBuilt, kLateRow + 12) << "and not many more";
  EXPECT_EQ(guiGetGadgetText(g.lblAudDevNo[kLateRow]), "A" + std::to_string(kLateRow + 1));
  EXPECT_EQ(guiGadgetY(g.txtAudLogicalDev[kLateRow]), 21 * kLateRow) << "in its place in the list";
  EXPECT_EQ(rowLook(kLateRow), aEarly);
  EXPECT_EQ(getGadgetArrayIndex(g.cboAudPhysicalDev[kLateRow]), kLateRow);
  picture("AudioOutputLateRows.png");

  // The one scheme of the editor's colours reaches rows built later too.
  colorEditorComponent(JIX_EDITOR_PANEL_PROD);
  EXPECT_EQ(rowLook(kLateRow), aEarly) << "the late row already had the panel's colours";
  EXPECT_EQ(rowLook(1), aEarly);
}

// The production's outputs out of view wait too; scrolled to, each shows
// its name, card, output, gain and state as a row built with the page does.
TEST_F(EditorAudRows, AnOutputOutOfViewIsShownAsTheFirstRowsShowTheirsWhenScrolledTo) {
  ASSERT_NO_FATAL_FAILURE(openOnOutputs(kLastNamedRow));
  const auto& g = gWEPDev;
  ASSERT_LT(g.nAudRowsBuilt, kLastNamedRow);
  EXPECT_EQ(g.lblAudDevNo[kLastNamedRow], 0);
  EXPECT_EQ(namedRowShows(1), namedRowFromCopies(1)) << "a row built with the page";
  EXPECT_EQ(guiGetGadgetText(g.cboOutputRange[1]), "3");
  scrollTo(kLastNamedRow);
  ASSERT_GT(g.nAudRowsBuilt, kLastNamedRow);
  EXPECT_EQ(namedRowShows(kLastNamedRow), namedRowFromCopies(kLastNamedRow)) << "a row built later";
  EXPECT_EQ(guiGetGadgetText(g.cboOutputRange[kLastNamedRow]), "14");
  EXPECT_EQ(rowLook(kLastNamedRow, false), rowLook(1, false));
  picture("AudioOutputLateNamedRows.png");
}

// The keyboard walks a row built later as it walks one built with the page
// (number, name, channel count, then the gain fader, which keeps Tab for
// itself), and Shift+Tab goes from the first row built later back into the
// row above it, not to where the window's last gadget was made.
TEST_F(EditorAudRows, TabWalksARowBuiltLaterAsOneBuiltWithThePage) {
  ASSERT_NO_FATAL_FAILURE(openOnOutputs());
  const auto& g = gWEPDev;
  const int nFirstLate = g.nAudRowsBuilt;
  scrollTo(kLateRow);
  ASSERT_GT(g.nAudRowsBuilt, kLateRow);
  // From nFrom, or from where the focus is (0); a row's number is reached
  // by the keyboard, as a click on it sends the focus on into its row.
  auto walk = [](int nFrom, int nModifiers, int nKeys) {
    if (nFrom) guiSetActiveGadget(nFrom);
    settle();
    std::vector<int> a;
    for (int k = 0; k < nKeys; k++) {
      const int n = guiGetActiveGadget(WET);
      guiInjectKey(n, kVkTab, true, nModifiers);
      guiInjectKey(n, kVkTab, false, nModifiers);
      settle();
      a.push_back(guiGetActiveGadget(WET));
    }
    return a;
  };
  for (int nRow : {1, kLateRow}) {
    const size_t i = static_cast<size_t>(nRow);
    const int nFader = Sld_GetCanvas(g.PR_OutputGain[i]);
    ASSERT_EQ(walk(g.txtAudLogicalDev[i], GUI_MOD_SHIFT, 1), std::vector<int>{g.lblAudDevNo[i]}) << "row " << nRow;
    EXPECT_EQ(walk(0, 0, 4),
              (std::vector<int>{g.txtAudLogicalDev[i], g.cboNumChans[i], nFader, nFader}))
        << "row " << nRow;
  }
  const size_t nAbove = static_cast<size_t>(nFirstLate - 1);
  ASSERT_EQ(walk(g.txtAudLogicalDev[static_cast<size_t>(nFirstLate)], GUI_MOD_SHIFT, 1),
            std::vector<int>{g.lblAudDevNo[static_cast<size_t>(nFirstLate)]});
  EXPECT_EQ(walk(0, GUI_MOD_SHIFT, 1),
            std::vector<int>{Sld_GetCanvas(g.PR_OutputGain[nAbove])});
}

// A name, channel count, card, output and gain given to a row built late
// are kept in the working copy, applied as one undo step and undone.
TEST_F(EditorAudRows, ARowBuiltLateIsEditedAppliedAndUndone) {
  ASSERT_NO_FATAL_FAILURE(openOnOutputs());
  const auto& g = gWEPDev;
  const size_t i = kLateRow;
  scrollTo(kLateRow);
  ASSERT_GT(g.nAudRowsBuilt, kLateRow);
  typeInto(g.txtAudLogicalDev[i], "Side");
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[i].sLogicalDev, "Side");
  EXPECT_EQ(guiGetGadgetState(g.cboNumChans[i]), 0) << "one channel, as the row above has none";
  EXPECT_EQ(getEnabled(g.cboAudPhysicalDev[i]), 1) << "a named row's card can be chosen";
  chooseItem(g.cboNumChans[i], 1);
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[i].nNumChans, 2);
  chooseItem(g.cboNumChans[i], 0);
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[i].nNumChans, 1);
  const std::string sCard = guiGetGadgetItemText(g.cboAudPhysicalDev[0], guiGetGadgetState(g.cboAudPhysicalDev[0]));
  chooseItem(g.cboAudPhysicalDev[i], indexForComboBoxText(g.cboAudPhysicalDev[i], sCard, -1, false));
  chooseItem(g.cboOutputRange[i], indexForComboBoxText(g.cboOutputRange[i], "R", -1, false));
  typeInto(g.txtOutputGainDB[i], "-6");
  const int p = getDevMapDevPtrForDevChgsLogicalDev(1, "Side", -1);
  ASSERT_GE(p, 0) << "the edited map holds Side";
  EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(p)].sPhysicalDev, sCard);
  EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(p)].sOutputs, "R");
  EXPECT_EQ(trimBlanks(gaDevForDevChgs[static_cast<size_t>(p)].sDevDBLevel), "-6.0");
  EXPECT_EQ(Sld_GetValue(g.PR_OutputGain[i]), levelToSliderValue(dbStringToLevel("-6"), 1.0f)) << "the fader follows";
  EXPECT_EQ(grProd.aAudioLogicalDevs[i].sLogicalDev, "") << "nothing live before Apply";

  grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;  // no question at Apply
  guiInjectClick(g.cmdApplyDevChgs, 4, 4);
  settleAfter(60);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(grProd.aAudioLogicalDevs[i].sLogicalDev, "Side");
  EXPECT_EQ(grProd.aAudioLogicalDevs[i].nNumChans, 1);
  EXPECT_EQ(guiGetGadgetText(g.txtAudLogicalDev[i]), "Side");
  EXPECT_EQ(guiGetGadgetText(g.cboOutputRange[i]), "R");

  undo();
  EXPECT_EQ(grProd.aAudioLogicalDevs[i].sLogicalDev, "") << "one Undo takes the new output back";
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Front");
  redo();
  EXPECT_EQ(grProd.aAudioLogicalDevs[i].sLogicalDev, "Side");
}

// A row left without a device shows no gain: its fader goes back to the
// bottom with its box emptied, whether the operator clears the name or the
// device changes are undone, and names again from there.
TEST_F(EditorAudRows, ARowLeftWithoutADeviceShowsNoGainOnItsFader) {
  ASSERT_NO_FATAL_FAILURE(openOnOutputs());
  const auto& g = gWEPDev;
  const size_t i = 1;
  auto gainShown = [&] {
    return guiGetGadgetText(g.txtOutputGainDB[i]) + " at " + std::to_string(Sld_GetValue(g.PR_OutputGain[i]));
  };
  const std::string sMinus6 = "-6.0 at " + std::to_string(levelToSliderValue(dbStringToLevel("-6"), 1.0f));
  typeInto(g.txtAudLogicalDev[i], "Side");
  typeInto(g.txtOutputGainDB[i], "-6");
  ASSERT_EQ(gainShown(), sMinus6);

  clearField(g.txtAudLogicalDev[i]);
  ASSERT_EQ(grProdForDevChgs.aAudioLogicalDevs[i].sLogicalDev, "") << takeBoxes();
  EXPECT_EQ(gainShown(), " at 0") << "the name cleared";

  typeInto(g.txtAudLogicalDev[i], "Side");
  typeInto(g.txtOutputGainDB[i], "-6");
  ASSERT_EQ(gainShown(), sMinus6);
  guiInjectClick(g.cmdUndoDevChgs, 4, 4);
  settleAfter(60);
  ASSERT_EQ(grProdForDevChgs.aAudioLogicalDevs[i].sLogicalDev, "") << takeBoxes();
  EXPECT_EQ(guiGetGadgetText(g.txtAudLogicalDev[i]), "");
  EXPECT_EQ(gainShown(), " at 0") << "the device changes undone";
}

// A row's number clicked opens a free row's name for typing; on a named
// row it leaves the field in edit, whose typing is then taken.
TEST_F(EditorAudRows, ARowsNumberClickedOpensAFreeRowsNameForTyping) {
  ASSERT_NO_FATAL_FAILURE(openOnOutputs());
  const auto& g = gWEPDev;
  guiSetActiveGadget(g.lblAudDevNo[2]);  // the focus a click gives it, not by Tab
  settleAfter(40);
  EXPECT_EQ(gnCurrAudDevNo, 2);
  ASSERT_EQ(guiGetActiveGadget(WET), g.txtAudLogicalDev[2]) << "a free row's name is open for typing";
  guiInjectText(g.txtAudLogicalDev[2], "Side");
  settle();
  guiSetActiveGadget(g.lblAudDevNo[0]);
  settleAfter(40);
  EXPECT_EQ(gnCurrAudDevNo, 0);
  EXPECT_EQ(guiGetActiveGadget(WET), gWEP.txtDummy) << "a named row's name is left as it is";
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[2].sLogicalDev, "Side") << "the name typed is taken" << takeBoxes();
}

// The gain a row's fader is moved to is the gain its text shows: what is
// heard after Apply is what the saved text gives when the production is
// opened again.
TEST_F(EditorAudRows, AGainSetOnTheFaderIsTheGainItsTextKeeps) {
  ASSERT_NO_FATAL_FAILURE(openOnOutputs());
  const auto& g = gWEPDev;
  const int nFader = g.PR_OutputGain[0];
  int nTried = 0;
  // Positions along the fader, until one gives a gain between two texts
  // (most do: the text keeps one decimal).
  for (int x = aSldVars[nFader].nCanvasWidth / 3; x < aSldVars[nFader].nCanvasWidth - 2; x += 7) {
    clickSliderAt(nFader, x);
    const float fExact = sliderValueToLevel(Sld_GetValue(nFader), 1.0f);
    nTried++;
    if (fExact != dbStringToLevel(levelToDBString(fExact))) break;
  }
  const int p = getDevMapDevPtrForDevChgsLogicalDev(1, "Front", -1);
  ASSERT_GE(p, 0);
  const tyDev& d = gaDevForDevChgs[static_cast<size_t>(p)];
  ASSERT_NE(d.sDevDBLevel, "0.0") << "the fader moved (" << nTried << " tries)";
  EXPECT_EQ(guiGetGadgetText(g.txtOutputGainDB[0]), d.sDevDBLevel);
  EXPECT_EQ(d.fDevOutputGain, dbStringToLevel(d.sDevDBLevel)) << d.sDevDBLevel;
  guiInjectClick(g.cmdApplyDevChgs, 4, 4);
  settleAfter(60);
  const int q = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(q, 0) << takeBoxes();
  EXPECT_EQ(gaDev[static_cast<size_t>(q)].sDevDBLevel, d.sDevDBLevel);
  EXPECT_EQ(gaDev[static_cast<size_t>(q)].fDevOutputGain, dbStringToLevel(d.sDevDBLevel)) << "the gain heard after Apply";
}

// A gain or default level box emptied keeps the level an empty level plays
// at, in its box and its record: the fader, the box and a trim changed later
// all go from that level.
TEST_F(EditorAudRows, AnEmptiedGainOrDefaultLevelShowsTheLevelItPlaysAt) {
  ASSERT_NO_FATAL_FAILURE(openOnOutputs());
  const auto& g = gWEPDev;
  typeInto(g.txtOutputGainDB[0], "-6");
  clearField(g.txtOutputGainDB[0]);
  EXPECT_EQ(takeBoxes(), "");
  const int p = getDevMapDevPtrForDevChgsLogicalDev(1, "Front", -1);
  ASSERT_GE(p, 0);
  const tyDev& d = gaDevForDevChgs[static_cast<size_t>(p)];
  EXPECT_EQ(d.sDevDBLevel, "0.0");
  EXPECT_EQ(guiGetGadgetText(g.txtOutputGainDB[0]), "0.0");
  EXPECT_EQ(Sld_GetValue(g.PR_OutputGain[0]), levelToSliderValue(1.0f, 1.0f));

  const tyAudioLogicalDev& a = grProdForDevChgs.aAudioLogicalDevs[0];
  typeInto(g.txtProdDBLevel, "-6");
  clearField(g.txtProdDBLevel);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(a.sDfltDBLevel, "0.0");
  EXPECT_EQ(guiGetGadgetText(g.txtProdDBLevel), "0.0");
  chooseItem(g.cboDfltDevTrim, indexForComboBoxText(g.cboDfltDevTrim, "-10", -1));
  EXPECT_EQ(a.sDfltDBLevel, "-10.0") << "the level stays the same above the trim";
}

}  // namespace

// An output gain above 0 dB saved from the faders window is written with its
// sign ("+3.0"); the row's fader gives the same gain without it. Moved a step
// and back, the gain is the one the production has: nothing waits to be
// applied.
TEST_F(EditorAudRows, AGainAbove0dBFromTheFadersWindowMovedAndBackIsNoChange) {
  grProd.nMaxDBLevel = 12;
  cueOf("Q1", 300);
  openShow();
  ASSERT_EQ(gsMaxLevelDB, "+12.0");
  const int q = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(q, 0);
  tyDev& live = gaDev[static_cast<size_t>(q)];
  live.fDevOutputGain = dbStringToLevel("3.0");
  live.sDevDBLevel = levelToDBString(live.fDevOutputGain, false, true);  // as the faders window saves it
  ASSERT_EQ(live.sDevDBLevel, "+3.0");
  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  showDevicePage(JIX_DEVTAB_AUDIO_OUTPUT);
  takeBoxes();
  const auto& g = gWEPDev;
  ASSERT_EQ(getEnabled(g.cmdApplyDevChgs), 0) << "nothing changed yet";
  const int nFader = g.PR_OutputGain[0];
  const int nBefore = Sld_GetValue(nFader);
  const int cvs = Sld_GetCanvas(nFader);
  guiSetActiveGadget(cvs);
  settle();
  for (int nKey : {0x27, 0x25}) {
    guiInjectKey(cvs, nKey, true);
    guiInjectKey(cvs, nKey, false);
    settleAfter(40);
  }
  ASSERT_EQ(Sld_GetValue(nFader), nBefore) << "moved and back";
  EXPECT_EQ(dbStringToLevel(guiGetGadgetText(g.txtOutputGainDB[0])), live.fDevOutputGain);
  EXPECT_EQ(getEnabled(g.cmdApplyDevChgs), 0) << "the gain the production has";
  EXPECT_EQ(getEnabled(g.cmdUndoDevChgs), 0);
  EXPECT_EQ(takeBoxes(), "");
}

// Passing from a row with a listed trim to one whose trim the list lacks
// ("-5", read from a file) shows the list's first entry and leaves that
// row's trim and level as read: nothing waits to be applied.
TEST_F(EditorAudRows, ARowWithATrimOffTheListIsShownWithoutMovingItsLevel) {
  ASSERT_NO_FATAL_FAILURE(openOnOutputs(1));
  const auto& g = gWEPDev;
  for (tyProd* p : {&grProd, &grProdForDevChgs})
    for (const auto& [d, sTrim] : {std::pair{0, "-20"}, std::pair{1, "-5"}}) {
      tyAudioLogicalDev& a = p->aAudioLogicalDevs[static_cast<size_t>(d)];
      a.sDfltDBTrim = sTrim;
      a.fDfltTrimFactor = dbTrimStringToFactor(sTrim);
      a.sDfltDBLevel = "-25.0";
      a.fDfltBVLevel = dbStringToLevel(a.sDfltDBLevel);
    }
  WEP_setDevChgsBtns();
  ASSERT_EQ(getEnabled(g.cmdApplyDevChgs), 0);
  WEP_lblAudDevNo_Click(0);
  settleAfter(40);
  ASSERT_EQ(guiGetGadgetText(g.cboDfltDevTrim), "-20");
  WEP_lblAudDevNo_Click(1);
  settleAfter(40);
  const tyAudioLogicalDev& a = grProdForDevChgs.aAudioLogicalDevs[1];
  EXPECT_EQ(a.sDfltDBTrim, "-5");
  EXPECT_EQ(a.sDfltDBLevel, "-25.0");
  EXPECT_EQ(getEnabled(g.cmdApplyDevChgs), 0);
  EXPECT_EQ(takeBoxes(), "");
}
