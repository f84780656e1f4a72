// Each language as its readers see it: every window of the program, opened
// as a user opens it on the demo production (with a cue of each sub-cue
// type added) and the windows its menus, buttons and running show open,
// rendered offscreen in each of the nine languages and kept as
// a PNG. A table of languages x windows: in each, every caption fits its
// gadget and the gadgets around it (no word broken, no shortcut text in a
// word, each accelerator once in a window and in a menu), no text is the
// English one where the language's table has its own, no table key or
// unfilled value ("$1") stands for a text, every character has
// its glyph in the face it is drawn in, numbers are written with the
// language's decimal separator, every list cell the program writes from its
// tables is whole in its column (with cues of long descriptions in the
// language), and no gadget lies over another or past the gadget holding it.
// The faults of a pair are listed by the test
// and in lang-faults-<language>-<window>.txt beside the pictures.
// The program takes its language at start and keeps it for the run (its
// editor panels are built once a run, in that language): ctest runs each
// pair in a process of its own. Run as one program, each pair closes what a
// run builds once, and the next loads its language as a start does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CaptionLook.h"
#include "DemoSession.h"
#include "EditorEnv.h"
#include "GuiEnv.h"
#include "LangTableRecords.h"
#include "TempHome.h"
#include "SavedProduction.h"
#include "TestFonts.h"
#include "common/Labels.h"
#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "ui/PreWindows.h"
#include "control/CtrlSurface.h"
#include "control/fmCtrlSetup.h"
#include "control/fmDMXTest.h"
#include "control/fmMidiTest.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmColorScheme.h"
#include "dialogs/fmExport.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmFileLocator.h"
#include "dialogs/fmFileRename.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "dialogs/fmLockEditor.h"
#include "dialogs/fmOptions.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "mainwin/FileCommands.h"
#include "mainwin/InfoMsg.h"
#include "mainwin/ShowWindows.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ToolBar.h"
#include "mainwin/fmMain.h"
#include "mainwin/Hotkeys.h"
#include "playback/HotkeyTable.h"
#include "graph/Graph2.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiFontFiles.h"
#include "platform/gui/internal/GuiInternal.h"
#include "prodeditor/fmBulkEdit.h"
#include "playback/SamQueue.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodeditor/fmCopyProps.h"
#include "prodeditor/fmEditModal.h"
#include "prodeditor/fmFind.h"
#include "prodeditor/fmLabelChange.h"
#include "prodeditor/fmMultiCueCopyEtc.h"
#include "startup/CommonText.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/StartUp.h"
#include "startup/StartOptions.h"
#include "startup/StartUpPhases.h"
#include "ui/InterfaceUtils.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"
#include "windows/MainWindowBuilder.h"
#include "windows/SubPanels.h"
#include "windows/fmPrintCueList.h"

namespace {

constexpr int WED = 11;  // the editor window

// The height of the title bar the desktop's window manager (openbox) puts
// above a maximised window.
constexpr int kTitleBarHeight = 19;

// The window layer offscreen, with the faces the program names served as
// scripts/install-deps installs them; or, with JIX_TEST_STAND_IN_FACE set,
// as on a computer that lacks them, where the tests' font stands in.
class LanguageGui : public ::testing::Environment {
public:
  void SetUp() override {
    const bool bStandIn = std::getenv("JIX_TEST_STAND_IN_FACE") != nullptr;
    if (!bStandIn) jixtest::serveInstalledFaces({"DejaVuSansCondensed"});
    // A large desktop's screen; or, with JIX_TEST_DESKTOP (as "1280x800"),
    // the inside of the main window a fresh home opens maximised on that
    // desktop, below its window manager's title bar.
    int nWidth = 1600, nHeight = 1000;
    if (const char* d = std::getenv("JIX_TEST_DESKTOP")) {
      ASSERT_EQ(std::sscanf(d, "%dx%d", &nWidth, &nHeight), 2) << d;
      nHeight -= kTitleBarHeight;
    }
    jixtest::useOffscreenScreenSize(nWidth, nHeight);
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    ASSERT_EQ(guiWorkArea().w, nWidth) << "the offscreen screen is a desktop's size";
    if (bStandIn) {
      ASSERT_NE(QFontInfo(QFont(kBuiltInFontFace)).family(), kBuiltInFontFace) << "the program's face is left out";
    } else {
      ASSERT_TRUE(jixtest::servesInstalledFaces()) << "fonts-dejavu-extra (scripts/install-deps) is not installed";
    }
  }
  void TearDown() override { jixtest::stopGui(); }
};
const auto* gEnv = ::testing::AddGlobalTestEnvironment(new LanguageGui);

const std::vector<std::string> kLanguages = {"ENUS", "ENGB", "DE", "FR", "ES", "IT", "CA", "PL", "JP"};

// The Japanese faces the font layer prefers.
const std::vector<std::string> kJapaneseFaces = {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP"};

// The decimal separator each language's readers write: a comma in the
// languages of continental Europe, a point in English and Japanese.
char decimalSeparatorOf(const std::string& sLanguage) {
  for (const char* s : {"DE", "FR", "ES", "IT", "CA", "PL"})
    if (sLanguage == s) return ',';
  return '.';
}

class LanguageWindows;

// One window of the program: how a user opens it and goes through its pages.
struct tyWindowCase {
  const char* sName;
  void (*look)(LanguageWindows& t);
};
std::ostream& operator<<(std::ostream& os, const tyWindowCase& c) { return os << c.sName; }

// The sub-cue types each added as a cue of its own, with the panel each shows
// in. Not the timecode sub-cue (U): the demo's device map has no MIDI device
// for timecode, and a production holding one stops its load to ask for it.
constexpr const char* kAddedTypes = "AEGIJKLMPQRST";

class LanguageWindows : public showtest::DemoSession,
                        public ::testing::WithParamInterface<std::tuple<std::string, tyWindowCase>> {
public:
  const std::string& language() const { return std::get<0>(GetParam()); }
  const tyWindowCase& windowCase() const { return std::get<1>(GetParam()); }

  // The window's picture (once per page asked for) and what its reader sees.
  void look(int nWindow, const std::string& sPage, bool bPicture = true) {
    live(100);
    if (bPicture) {
      const std::string sPng = jixtest::artefactDir() + "/lang-" + language() + "-" + windowCase().sName + "-" + sPage + ".png";
      EXPECT_TRUE(guiSaveWindowPNG(nWindow, sPng)) << sPng;
    }
    look_->lookAtWindow(nWindow, std::string(windowCase().sName) + " " + sPage);
  }
  jixtest::CaptionLook& seen() { return *look_; }

  // A menu command of a window, as the menu bar or its shortcut gives it.
  void chooseMenu(int nWindow, int nItem, int nMs = 300) {
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_MENU;
    ev.window = nWindow;
    ev.menu = nItem;
    guiPostEvent(ev);
    live(nMs);
  }
  void click(int nGadget, int nMs = 200) {
    guiInjectClick(nGadget, 4, 4);
    live(nMs);
  }
  void openEditor() {
    click(gaToolBarBtn[JIX_TBMB_EDITOR].nCanvas, 1000);
    ASSERT_TRUE(gbEditorOpen) << takeBoxes();
  }
  void showNode(int nNodeKey) {
    const int nItem = getTreeItemNoForNodeKey(nNodeKey);
    ASSERT_GE(nItem, 0);
    guiSetGadgetState(gWET.tvwProdTree, nItem);
    live(300);
  }
  // Opens a window and checks it opened, whatever a box said.
  void expectWindow(int nWindow) { ASSERT_TRUE(guiIsWindow(nWindow)) << "window " << nWindow << "\n" << takeBoxes(); }

  std::vector<int> addedCues_;  // one cue per type of kAddedTypes, in its order
  static constexpr int kFirstRequesterButton = 3515;  // the option requester's first answer

protected:
  void beforeProduction() override {
    // The program's own faces, as a user's computer has them.
    gsDefFontName = "Tahoma";
    grGeneralOptions.sLanguage = language();
    registerLanguages();
    loadChosenLanguage();
    setUpGENFonts();  // with the language's own faces
    initShortcutTables();  // start-up makes them after the language is loaded
    look_ = std::make_unique<jixtest::CaptionLook>(language(), decimalSeparatorOf(language()));
  }
  // The demo's cues, and a cue of each sub-cue type a production can hold
  // beside its audio files, each as the editor's add command makes it.
  void extendProduction() override {
    const int q1 = getCuePtr("Q1");
    for (const char* p = kAddedTypes; *p; p++) {
      const int c = addCue(std::string("T") + *p);
      // A description longer than its column, in the language's words.
      aCue[c].sDescr = std::string("Type ") + *p + " " + Lang("Requesters", "AddQA");
      const int s = addSub(c, std::string(1, *p));
      // Changing the level of the cue that fades in and out.
      if (*p == 'L' && q1 > 0) aSub[s].sLCCue = "Q1";
      addedCues_.push_back(c);
    }
    // A cue that starts half a second after the one before it ends.
    const int c = addCue("TX", JIX_ACT_AUTO);
    aCue[c].nAutoActPosn = 2;
    aCue[c].nAutoActCueSelType = 1;
    aCue[c].nAutoActTime = 500;
    aCue[c].sDescr = "After the previous cue";
    addAudioSub(c, {indexTone("after.wav", showtest::framesOf(1000))});
  }
public:
  // A timecode cue, which the demo's devices have no MIDI output for: the
  // load's check of the device map asks what to do, and is answered as a
  // user does who means to set the device up: to review the device map.
  // The production saved with it and opened again, as the program opens a
  // production the user chose.
  void reopenWithTimecodeCue() {
    const int c = addCue("TU");
    aCue[c].sDescr = std::string("Type U ") + Lang("Requesters", "AddQA");
    addSub(c, "U");
    gsCueFile = folder_ + "Show.jix11";
    ASSERT_EQ(jixtest::saveRecordsAsProduction(gsCueFile), JIX_SAVE_OK);
    answerDeviceCheck();
    processCueFileRequest(JIX_SAM_LOAD_JIX_CUE_FILE, 1, 0);
  }
  // The device check's answer whose caption is the record's text, 0 none
  // (the question has fewer answers when no other map can be tried).
  static int deviceCheckAnswer(const char* sKey) {
    for (int n = kFirstRequesterButton; n < kFirstRequesterButton + 8; n++)
      if (guiIsGadget(n) && jixtest::bareCaption(guiGetGadgetText(n)) == jixtest::bareCaption(Lang("DevMap", sKey)))
        return n;
    return 0;
  }
  // A window that waits for its answer in a loop of its own, looked at once
  // shown (looked for every 100 ms for some seconds) and answered with a
  // click on answer(); one still open 3 s later is answered with fallback().
  void lookWhenShown(int nWindow, const std::string& sPage, std::function<int()> answer,
                     std::function<int()> fallback, int nTriesLeft = 50) {
    QTimer::singleShot(100, [=, this] {
      if (!guiIsWindow(nWindow)) {
        if (nTriesLeft > 0) lookWhenShown(nWindow, sPage, answer, fallback, nTriesLeft - 1);
        return;
      }
      shownWhileWaiting_.insert(nWindow);
      const std::string sPng = jixtest::artefactDir() + "/lang-" + language() + "-" + windowCase().sName + "-" + sPage + ".png";
      EXPECT_TRUE(guiSaveWindowPNG(nWindow, sPng)) << sPng;
      look_->lookAtWindow(nWindow, std::string(windowCase().sName) + " " + sPage);
      QTimer::singleShot(3000, [nWindow, fallback] {
        if (!guiIsWindow(nWindow)) return;
        ADD_FAILURE() << "window " << nWindow << " stayed open after its answer";
        if (const int n = fallback()) guiInjectClick(n, 4, 4);
      });
      const int n = answer();
      EXPECT_NE(n, 0) << "window " << nWindow << " offers its answer";
      if (n) guiInjectClick(n, 4, 4);
    });
  }
  // The device check's question, answered by reviewing the device map (a
  // question that answer did not close, by closing the production).
  void answerDeviceCheck() {
    lookWhenShown(WZZ, "question", [] { return deviceCheckAnswer("chgDevMap"); },
                  [] { return deviceCheckAnswer("closeFile"); });
  }
  std::set<int> shownWhileWaiting_;  // the windows lookWhenShown looked at
protected:
  void SetUp() override {
    if (language() == "JP" && guiJapaneseFace(kJapaneseFaces).empty())
      GTEST_SKIP() << "no Japanese face is installed (scripts/install-deps installs fonts-ipafont-gothic)";
    DemoSession::SetUp();
    if (HasFatalFailure()) return;
    jixtest::loadEditorResources();
    live(1500);
    takeBoxes();
  }
  void TearDown() override {
    // The options and the windows its buttons open, closed as their user
    // closes them: left open, the next language's run would show them as
    // they were built, in this language.
    WCS_Form_Unload();
    WLE_Form_Unload();
    WOP_Form_Unload();
    for (int w : {WLC, WBE, WCP, WMC, WFI, WEX, WPF, WPR, WFS, WFF, WAB, WIM, WIC, WID, WTP, WCM, WCN, WCS, WLE, WDT,
                  WMT, WEM, WFR, WFL, WE1, WTC, WTI, WNE, WPT, WMI})
      if (guiIsWindow(w)) jixCloseWindow(w);
    DemoSession::TearDown();
    // The program builds its pop-up menus once a run, in the language of
    // that run: the next language's run starts without them.
    for (int nMenu = 1; nMenu < 65536; nMenu++)
      if (guiIsMenu(nMenu)) guiFreeMenu(nMenu);
    // The timer window takes its title once a run.
    grWTI.sTitle.clear();
    grGeneralOptions.sLanguage = "ENUS";
    loadChosenLanguage();
    guiSetFallbackFaces({});
  }

private:
  std::unique_ptr<jixtest::CaptionLook> look_;
};

// ---- The windows, each as a user opens it.

void lookAtMain(LanguageWindows& t) {
  t.look(WMN, "window");
  t.seen().lookAtToolBar(JIX_MAIN_TOOLBAR, "main tool bar");
  t.seen().lookAtMenus("main menus");
  // The end of the cue list: the Go button's caption there.
  t.chooseMenu(WMN, WMN_mnuNavEnd, 400);
  t.seen().lookAtToolBar(JIX_MAIN_TOOLBAR, "main tool bar at the end");
}

// The main window while the demo's show runs, as its operator sees it: Q1
// fading in; then Q2 completed, Q3 playing with Q4 counting down to its
// start after it, and the hotkey cue on A playing. Each state is looked at
// in the cue list's cells and the panels, at the columns' default widths.
void lookAtMainInShow(LanguageWindows& t) {
  const int q1 = getCuePtr("Q1"), q2 = getCuePtr("Q2"), q4 = getCuePtr("Q4"), h1 = getCuePtr("H1");
  ASSERT_TRUE(q1 > 0 && q2 > 0 && q4 > 0 && h1 > 0);
  t.go();
  ASSERT_TRUE(t.reaches(q1, JIX_CUE_STATE_FADING_IN, 2000));
  t.live(300);
  t.look(WMN, "fading-in");
  t.live(500);  // a Go within the double-click time of the last is the same Go
  t.go();       // Q2, a second long
  ASSERT_TRUE(t.reaches(q2, JIX_CUE_STATE_COMPLETED, 3000));
  t.live(500);
  t.go();  // Q3; Q4 starts 2 s after it
  ASSERT_TRUE(t.reaches(q4, JIX_CUE_STATE_COUNTDOWN_TO_START, 2000));
  int nKey = -1;
  for (int k = 0; k < JIX_HOTKEY_KEYS; k++)
    if (gaCurrHotkey[static_cast<size_t>(k)].nCuePtr == h1) nKey = k;
  ASSERT_GE(nKey, 0) << "H1's hotkey";
  WMN_processHotkey(nKey);
  t.live(300);
  ASSERT_EQ(aCue[q2].nCueState, JIX_CUE_STATE_COMPLETED);
  ASSERT_EQ(aCue[q4].nCueState, JIX_CUE_STATE_COUNTDOWN_TO_START);
  t.look(WMN, "counting-down");
}

void lookAtEditor(LanguageWindows& t) {
  t.openEditor();
  t.look(WED, "audio-file");
  // The graph's hint, drawn across the graph of a stereo file.
  const std::string sHint = Lang("Graph", "ClickInfoLP");
  t.seen().lookAtDrawnText(sHint, QFontMetrics(guiint::fontOf(7)).horizontalAdvance(QString::fromStdString(sHint)),
                           rMG2.nVisibleWidth, "audio-file", "graph hint");
  t.seen().lookAtToolBar(JIX_TOOLBAR_EDITOR, "editor tool bar");
  t.seen().lookAtMenus("editor menus");
  const int q1 = getCuePtr("Q1");
  ASSERT_GT(q1, 0);
  t.showNode(aCue[q1].nNodeKey);
  t.look(WED, "cue-properties", false);
  for (size_t i = 0; i < t.addedCues_.size(); i++) {
    const int c = t.addedCues_[i];
    t.showNode(aCue[c].nNodeKey);
    displaySub(aCue[c].nFirstSubIndex, 0, 0);
    t.live(200);
    t.look(WED, std::string("sub-cue-") + kAddedTypes[i]);
    // The level change tried on its cue, as its test button plays it.
    if (kAddedTypes[i] == 'L') {
      t.click(gWQL.cmdTestLevelChange, 1500);
      t.look(WED, "sub-cue-L-tried");
      t.click(gWQL.cmdTestLevelChange, 300);
    }
  }
}

void lookAtProductionProperties(LanguageWindows& t) {
  t.openEditor();
  t.showNode(grProd.nNodeKey);
  ASSERT_EQ(nEditCuePtr, -1) << "the production's node";
  t.look(WED, "general");
  for (int tab = 1; tab < guiCountGadgetItems(gWEP.pnlProd); tab++) {
    guiSetGadgetState(gWEP.pnlProd, tab);
    t.look(WED, "tab-" + std::to_string(tab), false);
    if (guiGetGadgetItemData(gWEP.pnlProd, tab) != JIX_WEP_TAB_DEVICES) continue;
    for (int d = 0; d < guiCountGadgetItems(gWEPDev.pnlDevs); d++) {
      guiSetGadgetState(gWEPDev.pnlDevs, d);
      t.look(WED, "devices-" + std::to_string(d));
    }
  }
}

// A left click on a gadget, as the window layer reports it.
void postClick(int nWindow, int nGadget) { jixtest::postGadgetClick(nWindow, nGadget); }

// A page of the options chosen in their page tree.
void chooseOptionsPage(int nKey) {
  guiSetGadgetState(gWOP.tvwPrefTree, grWOP.aNodeForKey[nKey]);
  postClick(WOP, gWOP.tvwPrefTree);
}

void lookAtOptions(LanguageWindows& t) {
  t.click(gaToolBarBtn[JIX_TBMB_OPTIONS].nCanvas, 1000);
  t.expectWindow(WOP);
  t.look(WOP, "first");
  for (int nKey = 2; nKey <= JIX_WOP_LAST_NODE_KEY; nKey++) {
    if (grWOP.aNodeForKey[nKey] < 0) continue;
    chooseOptionsPage(nKey);
    t.look(WOP, "page-" + std::to_string(nKey), nKey % 3 == 0);
    // The shortcuts' page with a function chosen, its key in the key field.
    if (!guiGadgetHidden(gWOP.cntShortcuts) && guiCountGadgetItems(gWOP.grdShortcuts) > 0) {
      guiSetGadgetState(gWOP.grdShortcuts, 0);
      postClick(WOP, gWOP.grdShortcuts);
      t.look(WOP, "page-" + std::to_string(nKey) + "-function-chosen");
    }
  }
  t.click(gWOP.cmdCancel);
}

// A window the editor's menus open.
template <int nWindow, int nMenuItem>
void lookAtEditorTool(LanguageWindows& t) {
  t.openEditor();
  t.chooseMenu(WED, nMenuItem, 600);
  t.expectWindow(nWindow);
  t.look(nWindow, "window");
}

// A window the main window's menus open.
template <int nWindow, int nMenuItem>
void lookAtMainTool(LanguageWindows& t) {
  t.chooseMenu(WMN, nMenuItem, 600);
  t.expectWindow(nWindow);
  t.look(nWindow, "window");
}

// A window that a button of a window open before it opens, as a click on it does.
void lookAtOpenedBy(LanguageWindows& t, int nButton, int nWindow, const std::string& sPage) {
  t.click(nButton, 600);
  t.expectWindow(nWindow);
  t.look(nWindow, sPage);
}

// The editor's import of devices, and the favourites' selector its button opens.
void lookAtImportDevices(LanguageWindows& t) {
  lookAtEditorTool<WID, WET_mnuImportDevs>(t);
  lookAtOpenedBy(t, gWID.cmdFavorites, WFS, "favourites");
}

// The faders window, and the controller set-up its button opens.
void lookAtFaders(LanguageWindows& t) {
  lookAtMainTool<WCN, WMN_mnuMtrsFaders>(t);
  lookAtOpenedBy(t, gWCN.btnSetup, WCM, "setup");
}

// A window a button on a page of the options opens: the page chosen in the
// tree, as its user finds the button, then the button clicked.
void lookAtOptionsButton(LanguageWindows& t, int tyWOPGadgets::*pButton, int nWindow) {
  t.click(gaToolBarBtn[JIX_TBMB_OPTIONS].nCanvas, 1000);
  t.expectWindow(WOP);
  const int nButton = gWOP.*pButton;
  ASSERT_TRUE(guiIsGadget(nButton));
  const auto shown = [nButton] { return guiint::gadgetRec(nButton)->widget->isVisible(); };
  for (int nKey = 1; nKey <= JIX_WOP_LAST_NODE_KEY && !shown(); nKey++) {
    if (grWOP.aNodeForKey[nKey] < 0) continue;
    chooseOptionsPage(nKey);
    t.live(200);
  }
  ASSERT_TRUE(shown()) << "an options page shows the button";
  lookAtOpenedBy(t, nButton, nWindow, "window");
}
void lookAtColourScheme(LanguageWindows& t) { lookAtOptionsButton(t, &tyWOPGadgets::btnColorSchemeDesigner, WCS); }
void lookAtLockEditing(LanguageWindows& t) { lookAtOptionsButton(t, &tyWOPGadgets::btnLockEditing, WLE); }

// The windows of a running show, each as the program opens it: the
// timecode, timer and near-end displays, the production timer's actions,
// the memo of the memo cue and a longer task's message.
void lookAtShowWindows(LanguageWindows& t) {
  WTC_Form_Load(1);
  t.expectWindow(WTC);
  t.look(WTC, "timecode");
  WTI_Form_Load(1);
  t.expectWindow(WTI);
  WTI_displayTimer("1:23:45");
  t.look(WTI, "timer");
  // Its title, drawn centred on the window's strip.
  t.seen().lookAtDrawnText(grWTI.sTitle, grWTI.nTitleWidth, guiGadgetWidth(grWTI.cvsTimer), "timer", "title strip");
  WNE_Form_Load(1);
  t.expectWindow(WNE);
  WNE_displayNearEndTime(5000, getCuePtr("Q1"));
  t.look(WNE, "near-end");
  WPT_Form_Show(WMN, 1);
  t.expectWindow(WPT);
  t.look(WPT, "production-timer");
  jixCloseWindow(WPT);
  const int c = t.addedCues_[std::string(kAddedTypes).find('E')];
  WEN_Form_Show(WE1, aCue[c].nFirstSubIndex);
  t.expectWindow(WE1);
  t.look(WE1, "memo");
  WMI_displayInfoMsg1(Lang("WQA", "LoadingThumbs"), 3);
  t.expectWindow(WMI);
  t.look(WMI, "info-message");
}

// The editor's windows of devices and of an audio file's times: the DMX and
// MIDI monitors the device pages' buttons open, and the position window of
// the audio-file panel's time buttons.
void lookAtEditorHelpers(LanguageWindows& t) {
  t.openEditor();
  WDT_Form_Show(WED);
  t.expectWindow(WDT);
  t.look(WDT, "dmx-test");
  jixCloseWindow(WDT);
  WMT_Form_Show(JIX_MONITOR_MIDI, 1, WED);
  t.expectWindow(WMT);
  t.look(WMT, "midi-test");
  jixCloseWindow(WMT);
  const int q1 = getCuePtr("Q1");
  ASSERT_GT(q1, 0);
  t.showNode(aCue[q1].nNodeKey);
  displaySub(aCue[q1].nFirstSubIndex, 0, 0);
  t.live(200);
  WEM_Form_Show(1, WED, JIX_WEM_FOR_AUDIO_FILE, JIX_WEM_START);
  t.expectWindow(WEM);
  t.look(WEM, "audio-file-start");
}

// The question the load's device check asks about a timecode cue with no
// MIDI output for it (looked at while the production loads), and the
// production's properties the editor opens on for the user to review the
// devices.
void lookAtDeviceCheck(LanguageWindows& t) {
  t.reopenWithTimecodeCue();
  ASSERT_TRUE(t.shownWhileWaiting_.count(WZZ)) << "the load asked nothing about the timecode cue's device";
  t.live(1500);
  t.expectWindow(WED);
  t.look(WED, "devices-review");
}

// The special start a user holding Shift at start meets, cancelled.
void lookAtSpecialStart(LanguageWindows& t) {
  t.lookWhenShown(WSS, "window", [] { return gWSS.btnCancel; }, [] { return gWSS.btnCancel; });
  WSS_Form_Show();
  EXPECT_TRUE(t.shownWhileWaiting_.count(WSS)) << "the special start was shown";
}

// The file windows of our own: the locator of missing files and the renaming
// of a file.
void lookAtFileWindows(LanguageWindows& t) {
  WFL_Form_Show(1);
  t.expectWindow(WFL);
  t.look(WFL, "locator");
  jixCloseWindow(WFL);
  WFR_Form_Show(1, 0);
  t.expectWindow(WFR);
  t.look(WFR, "rename");
}

// The longest texts of the boxes the program shows, each in a box as the
// toolkit lays it out.
void lookAtMessageBoxes(LanguageWindows& t) {
  static const std::vector<std::pair<const char*, const char*>> kBoxes = {
      {"WEP", "UnappliedDevChgs"}, {"Errors", "CannotChangeMaxLevel"}, {"DevMap", "DevChgReqd"},
      {"WOP", "chgASIOSetting"},   {"Common", "SaveChanges"},          {"Errors", "TestToneASIO"}};
  for (const auto& [sGroup, sKey] : kBoxes) {
    auto box = guiint::makeMessageBox(WMN, Lang("Common", "Warning"), LangWithParams(sGroup, sKey, "Q1", "Q2", "-6", "0"),
                                 GUI_MB_YESNOCANCEL | GUI_MB_ICONWARNING);
    ASSERT_TRUE(box);
    box->show();
    t.live(50);
    t.seen().lookAtWidget(box.get(), std::string("message box ") + sGroup + "/" + sKey);
    box->grab().save(QString::fromStdString(jixtest::artefactDir() + "/lang-" + t.language() + "-box-" + sKey + ".png"));
  }
  // A short text under a longer title: the box is as wide as its title.
  auto box = guiint::makeMessageBox(WMN, Lang("Common", "ValErr"), "Q1",
                                    GUI_MB_OK | GUI_MB_ICONERROR);
  ASSERT_TRUE(box);
  box->show();
  t.live(50);
  t.seen().lookAtWidget(box.get(), "message box with a short text");
  box->grab().save(QString::fromStdString(jixtest::artefactDir() + "/lang-" + t.language() + "-box-short-text.png"));
  EXPECT_GT(box->width(), QFontMetrics(box->font()).horizontalAdvance(box->windowTitle()))
      << "the box is wider than its title: " << box->windowTitle().toStdString();
}

// The toolkit's own dialogs speak the language too: their buttons are not
// left in English where a translation is installed.
void lookAtToolkitDialogs(LanguageWindows& t) {
  // The program's file types, as start-up makes them, in the language's words.
  setFileTypeList();
  for (const std::string* pFilter : {&gsAudioFilter, &gsVideoImageFilter, &gsVideoFilter, &gsMidiFilter}) {
    ASSERT_FALSE(pFilter->empty());
    const std::vector<std::string> parts = splitAt(*pFilter, '|');
    for (size_t i = 0; i < parts.size(); i += 2) t.seen().lookAtText(parts[i], "file types", "filter");
  }
  QFileDialog files(nullptr, "files");
  files.setOption(QFileDialog::DontUseNativeDialog);
  files.setNameFilters(QString::fromStdString(guiFilterToNameFilters(gsVideoImageFilter)).split(";;"));
  files.show();
  QColorDialog colours;
  colours.setOption(QColorDialog::DontUseNativeDialog);
  colours.show();
  t.live(100);
  for (QWidget* d : std::initializer_list<QWidget*>{&files, &colours}) {
    for (QDialogButtonBox* bb : d->findChildren<QDialogButtonBox*>())
      for (QAbstractButton* b : bb->buttons()) {
        const std::string s = jixtest::bareCaption(b->text().toStdString(), true);
        if (t.language() != "ENUS" && t.language() != "ENGB") {
          EXPECT_TRUE(s != "Cancel" && s != "Open" && s != "Choose" && s != "Save")
              << d->metaObject()->className() << " button \"" << s << "\" is left in English";
        }
      }
    t.seen().lookAtWidget(d, std::string("toolkit ") + d->metaObject()->className(), true);
  }
}

const std::vector<tyWindowCase> kWindows = {
    {"main", lookAtMain},
    {"main-in-show", lookAtMainInShow},
    {"editor", lookAtEditor},
    {"production-properties", lookAtProductionProperties},
    {"options", lookAtOptions},
    {"renumber", lookAtEditorTool<WLC, WET_mnuRenumberCues>},
    {"bulk-edit", lookAtEditorTool<WBE, WET_mnuBulkEditCues>},
    {"copy-properties", lookAtEditorTool<WCP, WET_mnuCopyProps>},
    {"multi-cue", lookAtEditorTool<WMC, WET_mnuMultiCueCopyEtc>},
    {"export", lookAtEditorTool<WEX, WET_mnuExportCues>},
    {"collect", lookAtEditorTool<WPF, WET_mnuCreateProdFolder>},
    {"print", lookAtMainTool<WPR, WMN_mnuFilePrint>},
    {"find", lookAtMainTool<WFI, WMN_mnuNavFind>},
    {"about", lookAtMainTool<WAB, WMN_mnuHelpAbout>},
    {"import-cues", lookAtEditorTool<WIM, WET_mnuImportCues>},
    {"import-csv", lookAtEditorTool<WIC, WET_mnuImportCSV>},
    {"import-devices", lookAtImportDevices},
    {"favourites", lookAtMainTool<WFF, WMN_mnuFavFiles>},
    {"time-profile", lookAtMainTool<WTP, WMN_mnuTimeProfile>},
    {"faders", lookAtFaders},
    {"colour-scheme", lookAtColourScheme},
    {"lock-editing", lookAtLockEditing},
    {"show-windows", lookAtShowWindows},
    {"editor-helpers", lookAtEditorHelpers},
    {"file-windows", lookAtFileWindows},
    {"device-check", lookAtDeviceCheck},
    {"special-start", lookAtSpecialStart},
    {"message-boxes", lookAtMessageBoxes},
    {"toolkit-dialogs", lookAtToolkitDialogs},
};

TEST_P(LanguageWindows, EachCaptionWholeInItsReadersWordsAndSigns) {
  windowCase().look(*this);
  live(100);
  const std::vector<std::string>& faults = seen().faults();
  std::ofstream out(jixtest::artefactDir() + "/lang-faults-" + language() + "-" + windowCase().sName + ".txt");
  std::string sFaults;
  for (const std::string& f : faults) {
    out << language() << "\t" << f << "\n";
    sFaults += "\n  " + f;
  }
  EXPECT_GT(seen().captionsSeen(), 3) << "the window's captions were found";
  EXPECT_EQ(faults.size(), 0u) << language() << ", " << windowCase().sName
                               << ": (page, fault, gadget, text, detail)" << sFaults;
}

INSTANTIATE_TEST_SUITE_P(Every, LanguageWindows,
                         ::testing::Combine(::testing::ValuesIn(kLanguages), ::testing::ValuesIn(kWindows)),
                         [](const auto& i) {
                           std::string s = std::get<0>(i.param) + "_" + std::get<1>(i.param).sName;
                           for (char& c : s)
                             if (c == '-') c = '_';
                           return s;
                         });

// The look finds what a lookup gone wrong shows: a text the table has no
// record for, a record's key shown for its text, a value's place unfilled.
TEST(CaptionLookFaults, ARawKeyOrAnUnfilledValueIsAFault) {
  ASSERT_TRUE(guiStarted());
  grGeneralOptions.sLanguage = "ENUS";
  registerLanguages();
  loadChosenLanguage();
  jixtest::CaptionLook look("ENUS", '.');
  QWidget top;
  top.resize(600, 120);
  const std::vector<std::pair<std::string, const char*>> kShown = {
      {Lang("WEP", "NoSuchRecord"), "raw key"}, {"lblDevMap", "raw key"}, {Lang("Common", "PageN"), "placeholder"}};
  std::vector<std::unique_ptr<QLabel>> labels;
  for (size_t i = 0; i < kShown.size(); i++) {
    labels.push_back(std::make_unique<QLabel>(QString::fromStdString(kShown[i].first), &top));
    labels.back()->setGeometry(10, 10 + 30 * int(i), 580, 20);
  }
  top.show();
  look.lookAtWidget(&top, "wrong lookups");
  ASSERT_EQ(look.faults().size(), kShown.size());
  for (size_t i = 0; i < kShown.size(); i++)
    EXPECT_NE(look.faults()[i].find(std::string("\t") + kShown[i].second + "\t"), std::string::npos) << look.faults()[i];
  // Filled, the same record is no fault.
  labels[2]->setText(QString::fromStdString(LangWithParams("Common", "PageN", "2")));
  jixtest::CaptionLook again("ENUS", '.');
  labels[0]->setText(QString::fromStdString(Lang("WEP", "lblDevMap")));
  labels[1]->setText(labels[0]->text());
  again.lookAtWidget(&top, "right lookups");
  EXPECT_TRUE(again.faults().empty()) << again.faults().front();
}

// Japanese texts are drawn in a face that writes them: the program's fonts
// fall back on the installed Japanese face (from fonts-ipafont-gothic).
TEST(JapaneseFaces, TheProgramsFontsFallBackOnAnInstalledJapaneseFace) {
  ASSERT_TRUE(guiStarted());
  const std::string sFace = guiJapaneseFace(kJapaneseFaces);
  if (sFace.empty()) GTEST_SKIP() << "no Japanese face is installed (scripts/install-deps installs fonts-ipafont-gothic)";
  const std::string sDefault = gsDefFontName, sWasLanguage = grGeneralOptions.sLanguage;
  gsDefFontName = jixtest::testFontFamily();
  grGeneralOptions.sLanguage = "JP";
  setUpGENFonts();
  const QFont jp = guiint::fontOf(1);
  grGeneralOptions.sLanguage = "ENUS";
  setUpGENFonts();
  const QFont en = guiint::fontOf(1);
  gsDefFontName = sDefault;
  grGeneralOptions.sLanguage = sWasLanguage;
  guiSetFallbackFaces({});

  EXPECT_EQ(jp.families(), (QStringList{QString::fromStdString(jixtest::testFontFamily()), QString::fromStdString(sFace)}));
  EXPECT_EQ(en.families().size(), 1) << "English takes no other face";
  const QRawFont raw = QRawFont::fromFont(jp, QFontDatabase::Japanese);
  EXPECT_TRUE(raw.isValid());
  for (const char32_t c : {U'設', U'定', U'キ', U'ュ', U'ー'}) EXPECT_TRUE(raw.supportsCharacter(c)) << uint32_t(c);
}

}  // namespace
