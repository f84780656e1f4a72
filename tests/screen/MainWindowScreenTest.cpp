// The main window on a private X server of 1600 x 1000 with a window
// manager, as a new user first sees it: the demo production opened, the
// window maximised by the window manager, a show run from it. The window's
// picture is taken from the display and checked with the values behind it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EditorEnv.h"
#include "GuiEnv.h"
#include "MainWindowEnv.h"
#include "ShowFixture.h"
#include "DemoSession.h"
#include "XServer.h"
#include "dialogs/AudFileRequester.h"
#include "dialogs/ColorHandler.h"
#include "dialogs/fmOptions.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "editor/fmEditQF.h"
#include "windows/AudFilePanelBuilder.h"
#include "model/ProdTree.h"
#include "prodeditor/fmEditModal.h"
#include "prodeditor/fmBulkEdit.h"
#include "ui/InterfaceUtils.h"
#include "prodeditor/fmLabelChange.h"
#include "prodeditor/fmMultiCueCopyEtc.h"
#include "BoxLog.h"
#include "XSession.h"
#include "playback/SamQueue.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "common/DisplayTexts.h"
#include "platform/sys/Sys.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/MenuItems.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/RequestWord.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/gui/internal/GuiInternal.h"
#include "playback/GoControl.h"
#include "playback/CuePlay.h"
#include "playback/CueStop.h"
#include "playback/StopAll.h"
#include "startup/CommonText.h"
#include "startup/Fonts.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "ui/IconSets.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"
#include "windows/MainWindowBuilder.h"

namespace fs = std::filesystem;

namespace {

jixtest::PrivateXServer* gX = nullptr;

// The display for the whole test program: the window system is started once
// on it.
class ScreenEnv : public ::testing::Environment {
public:
  void SetUp() override {
    gX = new jixtest::PrivateXServer({1600, 1000, true});
    ASSERT_FALSE(gX->display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
    ASSERT_TRUE(gX->windowManagerRunning()) << "openbox did not start (scripts/install-deps installs it)";
    ASSERT_TRUE(jixtest::startGuiOnDisplay(gX->display()));
  }
  void TearDown() override {
    jixtest::stopGui();
    delete gX;
    gX = nullptr;
  }
};
const auto* gEnv = ::testing::AddGlobalTestEnvironment(new ScreenEnv);

class DemoOnScreen : public showtest::DemoSession {
protected:
  // The editor opened from the tool bar; the boxes shown before are taken.
  void openEditor() {
    jixtest::loadEditorResources();
    live(2000);
    takeBoxes();
    guiInjectClick(gaToolBarBtn[JIX_TBMB_EDITOR].nCanvas, 4, 4);
    live(1000);
    ASSERT_TRUE(gbEditorOpen);
  }
  // The editor opened on cue q.
  void openEditorOnCue(int q) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    guiSetGadgetState(gWET.tvwProdTree, getTreeItemNoForNodeKey(aCue[q].nNodeKey));
    live(500);
  }
  // The editor opened from the tool bar, and over it the bulk edit window on
  // the fade-in times; the boxes shown before are taken.
  void openBulkEditOnFadeInTimes();
  // Every item's fade-in as it was, then the window cancelled and the
  // editor closed.
  void expectFadeInsKeptAndCloseBulkEdit(const std::vector<int>& aFadeIns);
  // Go pressed beyond the Go button's double-click guard: item k's file,
  // whose every frame holds its 1-based index at full scale dFullScale, is
  // heard whole and to the sample from the Go.
  void expectFileHeardFromGo(int k, int64_t nFrames, double dFullScale) {
    run(500);
    const int64_t fGo = frame();
    goClicked(true);
    live(600);
    const int64_t fEnd = frame();
    const audiotest::tyWav w = heard();
    const int64_t fHeard = fGo - (fEnd - w.frames());
    ASSERT_GE(fHeard, 0);
    const float fLevel = aAud[k].fBVLevel[0];
    ASSERT_GT(fLevel, 0.0f);
    int64_t fWrong = -1;
    for (int64_t i = 0; i < nFrames && fWrong < 0; i++)
      if (fHeard + i >= w.frames() || std::llround(w.at(fHeard + i, 0) * dFullScale / fLevel) != i + 1)
        fWrong = fHeard + i;
    EXPECT_EQ(fWrong, -1) << "the file heard to the sample from the Go";
  }
  // The main window's client window on the display.
  xcb_window_t shownWindow() {
    return gX->waitForWindow([](xcb_window_t w) {
      return gX->property(w, "WM_NAME").rfind("JIX 11", 0) == 0 && gX->size(w).first > 200;
    });
  }
};

// A gadget's rectangle in the main window's top-level widget, as the
// display's picture of the window holds it.
struct tyRect {
  int x = 0, y = 0, w = 0, h = 0;
  int right() const { return x + w; }
  int bottom() const { return y + h; }
};
tyRect placeOf(int nGadget) {
  QWidget* w = guiint::gadgetWidget(nGadget);
  if (!w) return {};
  const QPoint p = w->mapTo(w->window(), QPoint(0, 0));
  return {p.x(), p.y(), w->width(), w->height()};
}
bool shown(int nGadget) {
  QWidget* w = guiint::gadgetWidget(nGadget);
  return w && w->isVisible();
}

// The pixels of a rectangle of the picture that differ from a colour.
int pixelsOtherThan(const jixtest::tyXPicture& pic, const tyRect& r, uint32_t rgb) {
  int n = 0;
  for (int y = std::max(r.y, 0); y < std::min(r.bottom(), pic.height); ++y)
    for (int x = std::max(r.x, 0); x < std::min(r.right(), pic.width); ++x) n += pic.at(x, y) != rgb;
  return n;
}

// The show as a new user first runs it: the first cue, the warning, the
// thunder (its rain follows by itself); three cues play or count down, the
// doorbell is next.
class DemoShowOnScreen : public DemoOnScreen {
protected:
  void SetUp() override {
    DemoOnScreen::SetUp();
    if (HasFatalFailure()) return;
    live(2000);
    window_ = shownWindow();
    ASSERT_NE(window_, 0u) << "the main window is not on the display";
    ASSERT_GE(guiWindowWidth(WMN), 1500) << "the window manager maximises the main window";
    ASSERT_GE(guiWindowHeight(WMN), 900);
    for (int nMs : {3000, 2000, 1500}) {
      run(500);  // beyond the Go button's double-click guard
      goClicked(true);
      live(nMs);
    }
  }
  jixtest::tyXPicture picture(const std::string& sName) {
    const jixtest::tyXPicture pic = gX->picture(window_);
    QImage img(pic.width, pic.height, QImage::Format_RGB32);
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) img.setPixel(x, y, pic.at(x, y));
    img.save(QString::fromStdString(jixtest::artefactDir() + "/" + sName));
    return pic;
  }
  xcb_window_t window_ = 0;
};

TEST_F(DemoShowOnScreen, ThePanelsShowWholeAsManyAsFitAndTheStatusLineIsOneColour) {
  // At rest: the status line holds no text (a notice clears itself).
  for (int t = 0; t < 20000 && gnStatusKind != 0; t += 200) live(200);
  ASSERT_EQ(gnStatusKind, 0) << gsStatusText;
  const jixtest::tyXPicture pic = picture("screen-demo-show.png");
  ASSERT_GT(pic.width, 0) << "the window's picture could not be read";

  const tyRect area = placeOf(gWMN.scaCuePanels), south = placeOf(gWMN.cntSouth);
  const int nPitch = grPanelArea.nPanelPitch;
  ASSERT_GT(nPitch, 0);
  EXPECT_GE(nPitch, 58) << "a panel keeps at least its designed height";
  EXPECT_EQ(area.bottom(), south.bottom()) << "the panel area fills its pane: nothing grey below it";
  EXPECT_EQ(area.h % nPitch, 0) << "no panel is cut at the bottom";
  const int nInUse = gnLastDispPanel + 1;
  EXPECT_GE(nInUse, 4) << "three cues play or count down, one is next";
  const int nFit = area.h / nPitch;
  EXPECT_GE(nFit, 3) << "the pane holds the playing cues on a display this size";
  for (int n = 0; n < std::min(nInUse, nFit); ++n) {
    SCOPED_TRACE("panel " + std::to_string(n));
    const tyRect r = placeOf(gaPnlVars[n].cntCuePanel);
    EXPECT_TRUE(shown(gaPnlVars[n].cntCuePanel));
    EXPECT_GE(r.y, area.y);
    EXPECT_LE(r.bottom(), area.bottom());
    EXPECT_EQ(r.h, nPitch);
    // Its bottom border, as the display shows it.
    const tyRect border{r.x, r.bottom() - 1, r.w, 1};
    EXPECT_LT(pixelsOtherThan(pic, border, 0x808080), r.w / 10) << "the panel's bottom line is on the display";
  }

  const tyRect status = placeOf(gWMN.cvsStatusBar);
  EXPECT_EQ(status.w, guiWindowWidth(WMN));
  const uint32_t back = pic.at(status.x + 1, status.y + 1);
  EXPECT_EQ(pixelsOtherThan(pic, status, back), 0) << "the status line at rest is one colour";
  const int nScheme = statusLineBackColor();
  EXPECT_EQ(back, uint32_t(((nScheme & 0xFF) << 16) | (nScheme & 0xFF00) | ((nScheme >> 16) & 0xFF)));
}

TEST_F(DemoShowOnScreen, NoCaptionIsWiderThanItsGadget) {
  picture("screen-demo-captions.png");
  int nChecked = 0;
  for (const auto& [n, rec] : guiint::gGadgets) {
    if (rec.window != WMN || !shown(n) || (rec.kind != guiint::KIND_TEXT && rec.kind != guiint::KIND_BUTTON)) continue;
    const std::string sText = guiGetGadgetText(n);
    if (sText.empty()) continue;
    ++nChecked;
    EXPECT_LE(guiGadgetRequiredWidth(n), guiGadgetWidth(n)) << "'" << sText << "' in " << gaGadgetProps[n - 4096].sName;
  }
  EXPECT_GT(nChecked, 20) << "the texts of the Go row, the master fader and the panels";

  // The tool bar's captions: no word is broken over two lines.
  for (int b = JIX_TBMB_GO; b <= JIX_TBMB_MTRS; ++b) {
    const tyToolBarBtn& btn = gaToolBarBtn[b];
    if (!btn.bVisible || !shown(btn.nCanvas)) continue;
    const int nFont = btn.bAltFont ? gaToolBar[JIX_MAIN_TOOLBAR].nAltFont : gaToolBar[JIX_MAIN_TOOLBAR].nCaptionFont;
    const int nWrap = guiGadgetWidth(btn.nCanvas) - 2;
    std::string sWord;
    for (const char c : btn.sCaption[btn.nCurrentImageSet] + " ") {
      if (c != ' ' && c != '\n') {
        sWord += c;
        continue;
      }
      if (!sWord.empty()) {
        EXPECT_LE(GetTextWidth(sWord, nFont), nWrap) << "'" << sWord << "' of tool-bar button " << b;
      }
      sWord.clear();
    }
  }

  // The master fader lies beside its label, and inside its container.
  const tyRect label = placeOf(gWMN.lblMasterFader), fader = placeOf(aSldVars[gWMN.sldMasterFader].cvsSlider);
  const tyRect box = placeOf(gWMN.cntMasterFader);
  EXPECT_GE(fader.x, label.right()) << "the fader is not drawn over its label";
  EXPECT_LE(fader.right(), box.right()) << "its value is not cut";
  EXPECT_GE(label.x, box.x);

  // The grid's columns: each as wide as its sample text in the grid's font
  // (the tests' face), its title and the short columns' texts within it.
  tyMyGrid* g = MyGrid_Record(gWMN.grdCues);
  ASSERT_NE(g, nullptr);
  const tyGrdCuesLayout& l = gaGrdCuesLayout[gnOperMode];
  int nColumns = 0;
  for (int c = 0; c <= JIX_GRDCUES_LAST_COL; ++c) {
    const tyGrdCuesCol& col = l.aCol[c];
    if (col.nCurrentPos < 0) continue;
    ++nColumns;
    const int nWidth = g->nColWidth[col.nCurrentPos + 1];
    SCOPED_TRACE(col.sTitle);
    EXPECT_GE(nWidth, GetTextWidth(col.sTitle, 35) + 4) << "the heading fits";
    if (c == JIX_GRDCUES_COL_DE || c == JIX_GRDCUES_COL_FN) continue;  // long texts may be cut by design
    for (int r = 1; r <= g->nLastRow; ++r) {
      const std::string sCell = MyGrid_GetText(gWMN.grdCues, r, col.nCurrentPos + 1);
      EXPECT_LE(GetTextWidth(sCell, 35) + 4, nWidth) << "'" << sCell << "'";
    }
  }
  EXPECT_EQ(nColumns, 9);
}

TEST_F(DemoShowOnScreen, TheMetersMoveWithTheSound) {
  const tyRect vu = placeOf(gWMN.cvsVUDisplay);
  ASSERT_TRUE(shown(gWMN.cvsVUDisplay));
  const int nPlaying = pixelsOtherThan(picture("screen-demo-meters.png"), vu, 0);
  EXPECT_GT(nPlaying, 200) << "level bars while the cues play";
  WMN_processStopAll();
  live(2500);  // the peaks fall back after a second
  EXPECT_EQ(pixelsOtherThan(picture("screen-demo-meters-silent.png"), vu, 0), 0) << "nothing after all has stopped";
}

TEST_F(DemoOnScreen, HelpAboutShowsTheAboutWindowUntilItsOKIsClicked) {
  live(2000);
  ASSERT_NE(shownWindow(), 0u);
  guiInjectClick(gaToolBarBtn[JIX_TBMB_HELP].nCanvas, 4, 4);
  live(200);
  guiInjectMenuChoice(WMN_mnuHelp, WMN_mnuHelpAbout);
  live(1000);  // it gets the focus meanwhile
  ASSERT_TRUE(guiIsWindow(WAB));
  const std::string sTitle = Lang("WAB", "Window");
  EXPECT_NE(gX->waitForWindow([&](xcb_window_t w) { return gX->property(w, "WM_NAME") == sTitle; }), 0u)
      << "the about window is on the display";
  EXPECT_EQ(guiGetGadgetText(gWAB.lblVersion), std::string("JIX ") + JIX_VERSION + " (x86)");
  guiInjectClick(gWAB.cmdOK, 5, 5);
  live(200);
  EXPECT_FALSE(guiIsWindow(WAB));
}

// On the display: a folder typed in the options' initial folder and the
// window left with Escape is given up, with no question about saving.
TEST_F(DemoOnScreen, EscapeInTheOptionsGivesUpAFolderTypedWithoutAQuestion) {
  live(2000);
  takeBoxes();
  const std::string sInForce = grGeneralOptions.sInitDir;
  const std::string sTyped = std::string(std::getenv("HOME")) + "/typed";
  std::filesystem::create_directories(sTyped);
  guiInjectClick(gaToolBarBtn[JIX_TBMB_OPTIONS].nCanvas, 4, 4);
  live(1000);
  ASSERT_TRUE(guiIsWindow(WOP));
  guiSetActiveGadget(gWOP.txtInitDir);
  live(100);
  guiSetGadgetText(gWOP.txtInitDir, sTyped);
  live(100);
  guiInjectKey(gWOP.txtInitDir, 27, true, 0);
  guiInjectKey(gWOP.txtInitDir, 27, false, 0);
  live(300);
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_FALSE(guiIsWindow(WOP));
  EXPECT_EQ(grGeneralOptions.sInitDir, sInForce);
  if (guiIsWindow(WOP)) WOP_cmdCancel_Click();
  std::filesystem::remove_all(sTyped);
}

TEST_F(DemoOnScreen, TheEditorButtonOpensTheEditorAndTheOptionsButtonTheOptionsWindow) {
  jixtest::loadEditorResources();
  live(2000);
  takeBoxes();
  guiInjectClick(gaToolBarBtn[JIX_TBMB_EDITOR].nCanvas, 4, 4);
  live(1000);
  EXPECT_TRUE(gbEditorOpen);
  EXPECT_NE(gX->waitForWindow([](xcb_window_t w) { return gX->property(w, "WM_NAME").rfind("JIX Editor", 0) == 0; }),
            0u)
      << "the editor window is on the display";
  EXPECT_EQ(takeBoxes(), "");
  jixtest::closeEditorWindow();
  live(200);
  guiInjectClick(gaToolBarBtn[JIX_TBMB_OPTIONS].nCanvas, 4, 4);
  live(1000);
  ASSERT_TRUE(guiIsWindow(WOP));
  const std::string sTitle = Lang("WOP", "Window");
  EXPECT_NE(gX->waitForWindow([&](xcb_window_t w) { return gX->property(w, "WM_NAME") == sTitle; }), 0u)
      << "the options window is on the display";
  guiInjectClick(gWOP.cmdCancel, 5, 5);
  live(200);
  EXPECT_FALSE(guiIsWindow(WOP));
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(DemoOnScreen, CurrentInformationNamesTheSoundSystemOfThisComputer) {
  live(2000);
  takeBoxes();
  guiInjectClick(gaToolBarBtn[JIX_TBMB_HELP].nCanvas, 4, 4);
  live(200);
  guiInjectMenuChoice(WMN_mnuHelp, WMN_mnuCurrInfo);
  live(200);
  const std::string sInfo = takeBoxes();
  EXPECT_NE(sInfo.find("\nAudio Driver: \tWAV file "), std::string::npos) << sInfo;
  for (const char* sWindows : {"DirectSound", "WASAPI", "ASIO"}) EXPECT_EQ(sInfo.find(sWindows), std::string::npos) << sInfo;
}

// Types a path into the open-file requester that is up, as the operator
// does, and presses its Open; false when no requester was up.
bool typeIntoFileDialog(const std::string& sPath) {
  if (!guiIsWindow(WRQ)) return false;
  return guiInjectFileChooserTyping(gWRQ.fcFiles, sPath) && guiInjectFileChooserButton(gWRQ.fcFiles, true);
}

// On the display, as a user does: the editor opened from its button, an
// audio-file cue added first in the list with its file typed into the
// window system's open-file dialog, the production saved and the editor
// closed; Go plays the new cue, heard to the sample.
TEST_F(DemoOnScreen, AnAudioCueAddedInTheEditorThroughTheFileDialogIsSavedAndPlays) {
  jixtest::loadEditorResources();
  const int64_t nFrames = showtest::framesOf(300);
  const std::string sWav = pcmWav("knock.wav", 48000, 16, nFrames,
                                  [](int64_t i, int) { return static_cast<double>(i + 1) / 32768.0; });
  live(2000);
  takeBoxes();
  guiInjectClick(gaToolBarBtn[JIX_TBMB_EDITOR].nCanvas, 4, 4);
  live(1000);
  ASSERT_TRUE(gbEditorOpen);
  // The demo's output is one that new cues take, as the production
  // properties' "include" box sets it (the audio-file panel, where a cue's
  // outputs are chosen, is not built yet).
  // Set as an applied device change would: in the production and in the
  // editor's working copy, so that no device change is left waiting.
  grProd.aAudioLogicalDevs[0].bAutoInclude = true;
  grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;
  const int nCues = gnLastCue;
  // The production's node, so that the new cue comes first.
  guiSetGadgetState(gWET.tvwProdTree, 0);
  live(200);
  ASSERT_EQ(nEditCuePtr, -1);
  bool bTyped = false;
  // Here a person answers the dialog on the display: while the box log is
  // set, a requester is taken as unattended and is not shown.
  const std::string sBoxLog = std::getenv("JIX_MESSAGEBOX_LOG") ? std::getenv("JIX_MESSAGEBOX_LOG") : "";
  unsetenv("JIX_MESSAGEBOX_LOG");
  guiRunLater(500, [&] { bTyped = typeIntoFileDialog(sWav); });
  samAddRequest("test", JIX_SAM_EDITOR_BTN_CLICK, 26, 0.0f, 0, "", sysMilliseconds() + 100);  // Add Audio File Cue
  live(1500);
  if (!sBoxLog.empty()) setenv("JIX_MESSAGEBOX_LOG", sBoxLog.c_str(), 1);
  EXPECT_TRUE(bTyped) << "the open-file dialog was on the display";
  ASSERT_EQ(gnLastCue, nCues + 1) << takeBoxes();
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k, 0);
  EXPECT_EQ(aAud[k].sFileName, sWav);

  const auto tSaved = fs::last_write_time(gsCueFile);
  samAddRequest("test", JIX_SAM_EDITOR_BTN_CLICK, 18, 0.0f, 0, "", sysMilliseconds() + 100);  // Save
  live(1000);
  EXPECT_NE(fs::last_write_time(gsCueFile), tSaved) << "the production was written where it was read";
  guiInjectCloseRequest(WET);
  live(1000);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  ASSERT_EQ(gnCueToGo, 1) << "the new cue, first in the list, is the cue to go";

  expectFileHeardFromGo(k, nFrames, 32768.0);
}

}  // namespace

namespace {

// The window system's save dialog on the display, answered as a person does:
// the name typed into its file-name field and Return pressed.
bool typeIntoSaveDialog(const std::string& sPath) {
  auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  if (!d) return false;
  auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
  if (!edit) return false;
  edit->setFocus();
  edit->setText(QString::fromStdString(sPath));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(edit, &press);
  QApplication::sendEvent(edit, &release);
  return true;
}

// Message boxes on the display while a person answers only the file
// dialogs: each one is recorded and closed, so that the test fails on it
// instead of waiting for an answer nobody gives.
class StrayBoxCloser {
public:
  StrayBoxCloser() : state_(std::make_shared<tyState>()) { poll(state_); }
  ~StrayBoxCloser() { state_->bOn = false; }
  std::string seen() const { return state_->sSeen; }

private:
  struct tyState {
    bool bOn = true;
    std::string sSeen;
  };
  static void poll(std::shared_ptr<tyState> s) {
    guiRunLater(200, [s] {
      if (!s->bOn) return;
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        s->sSeen += box->text().toStdString() + "\n";
        box->reject();
      }
      poll(s);
    });
  }
  std::shared_ptr<tyState> state_;
};

// The program started as a new user first starts it: a fresh home, no
// production named and none used before, so none is opened.
class NoProductionOnScreen : public DemoOnScreen {
protected:
  void SetUp() override {
    prepareSession();
    if (HasFatalFailure()) return;
    startAudio();
    initControlThreadPass();
    openMostRecentFile();
    mainThreadTurn();
    ASSERT_TRUE(gsCueFile.empty()) << "no production is opened";
    gbMainFormLoaded = false;
    WMN_Form_Load();
    ASSERT_TRUE(guiIsWindow(WMN));
  }
};

// On the display, from no production: the editor opened from its button, an
// audio-file cue added with its file typed into the open-file requester, Save
// asking for the production's name in the save dialog, the editor closed;
// Go plays the new cue, heard to the sample.
TEST_F(NoProductionOnScreen, AnAudioCueAddedToNoProductionIsSavedUnderItsNameAndPlays) {
  jixtest::loadEditorResources();
  const int64_t nFrames = showtest::framesOf(300);
  const std::string sWav = pcmWav("bell.wav", 48000, 24, nFrames,
                                  [](int64_t i, int) { return static_cast<double>(i + 1) / 8388608.0; });
  live(1000);
  takeBoxes();
  guiInjectClick(gaToolBarBtn[JIX_TBMB_EDITOR].nCanvas, 4, 4);
  live(1000);
  ASSERT_TRUE(gbEditorOpen) << takeBoxes();
  ASSERT_EQ(gnLastCue, 0);
  // A new production opens on its properties, asking first for its name.
  guiInjectText(gWEP.txtTitle, "First Show");
  live(200);
  EXPECT_EQ(grProd.sTitle, "First Show");

  // A person answers the dialogs here: while the box log is set, a requester
  // is taken as unattended and is not shown.
  const std::string sBoxLog = std::getenv("JIX_MESSAGEBOX_LOG") ? std::getenv("JIX_MESSAGEBOX_LOG") : "";
  unsetenv("JIX_MESSAGEBOX_LOG");
  bool bTyped = false;
  StrayBoxCloser strayBoxes;
  guiRunLater(500, [&] { bTyped = typeIntoFileDialog(sWav); });
  samAddRequest("test", JIX_SAM_EDITOR_BTN_CLICK, 26, 0.0f, 0, "", sysMilliseconds() + 100);  // Add Audio File Cue
  live(1500);
  EXPECT_TRUE(bTyped) << "the open-file requester was on the display";
  EXPECT_EQ(strayBoxes.seen(), "") << "a message box nobody answers";
  ASSERT_EQ(gnLastCue, 1) << takeBoxes();
  const int k = aSub[aCue[1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k, 0);
  EXPECT_EQ(aAud[k].sFileName, sWav);

  const std::string sProd = folder_ + "first.jix11";
  bool bNamed = false;
  guiRunLater(500, [&] { bNamed = typeIntoSaveDialog(sProd); });
  samAddRequest("test", JIX_SAM_EDITOR_BTN_CLICK, 18, 0.0f, 0, "", sysMilliseconds() + 100);  // Save
  live(1500);
  if (!sBoxLog.empty()) setenv("JIX_MESSAGEBOX_LOG", sBoxLog.c_str(), 1);
  EXPECT_TRUE(bNamed) << "the save dialog asked for the production's name";
  EXPECT_EQ(strayBoxes.seen(), "") << "a message box nobody answers";
  EXPECT_TRUE(fs::exists(sProd)) << takeBoxes();
  EXPECT_EQ(gsCueFile, sProd);
  guiInjectCloseRequest(WET);
  live(1000);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  ASSERT_EQ(gnCueToGo, 1);

  expectFileHeardFromGo(k, nFrames, 8388608.0);
}

}  // namespace

namespace {

// Ctrl+F11 and Ctrl+F12 step the level of the cue last started that still
// plays, and no other; once it has stopped, of the one started before it.
TEST_F(DemoOnScreen, CtrlF11AndF12StepTheLevelOfTheLastStartedCueThatStillPlays) {
  constexpr int kVkF11 = 0x7A, kVkF12 = 0x7B;
  const int q1 = getCuePtr("Q1"), q9 = getCuePtr("Q9");
  const int a1 = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex, a9 = aSub[aCue[q9].nFirstSubIndex].nFirstAudIndex;
  auto dB = [](int k) { return levelToDBSingle(aAud[k].fBVLevel[0]); };
  auto press = [&](int vk) {
    guiInjectKey(gWMN.grdCues, vk, true, GUI_MOD_CTRL);
    guiInjectKey(gWMN.grdCues, vk, false, GUI_MOD_CTRL);
    live(200);
  };
  playCueViaCas(q1, -1, 0);
  live(3500);  // past its fade-in
  playCueViaCas(q9, -1, 0);
  live(1500);  // past its fade-in
  ASSERT_EQ(aCue[q1].nCueState, JIX_CUE_STATE_PLAYING);
  ASSERT_EQ(aCue[q9].nCueState, JIX_CUE_STATE_PLAYING);
  const float f1 = dB(a1), f9 = dB(a9);
  press(kVkF11);
  EXPECT_LT(dB(a9), f9 - 0.05f) << "Ctrl+F11 lowers the cue last started";
  EXPECT_FLOAT_EQ(dB(a1), f1) << "and no other";
  press(kVkF12);
  EXPECT_NEAR(dB(a9), f9, 0.01f) << "Ctrl+F12 raises it back";
  stopCue(q9, "ALL", false, false);
  live(500);
  press(kVkF12);
  EXPECT_GT(dB(a1), f1 + 0.05f) << "with the last one stopped, the one started before it";
}

}  // namespace

namespace {

// Whether the button's release has reached the widget (or a part of it)
// since the watch began: the click is then in the program's hands.
class ReleaseWatch : public QObject {
public:
  explicit ReleaseWatch(QWidget* w) : w_(w) { QApplication::instance()->installEventFilter(this); }
  ~ReleaseWatch() override { QApplication::instance()->removeEventFilter(this); }
  bool released() const { return bReleased_; }

protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease && obj->isWidgetType()) {
      auto* o = static_cast<QWidget*>(obj);
      if (o == w_ || w_->isAncestorOf(o)) bReleased_ = true;
    }
    return false;
  }

private:
  QWidget* w_;
  bool bReleased_ = false;
};

// Whether a click of the display at p would reach the widget now: the
// widget is shown and enabled, the X server finds its window mapped and
// topmost at p, and at the point of that window the server gives, the
// window's layout has the widget.
bool clickWouldReach(QWidget* w, const QPoint& p) {
  if (!w->isVisible() || !w->isEnabled()) return false;
  QWidget* top = w->window();
  if (!top->windowHandle() || !top->windowHandle()->isExposed()) return false;
  xcb_connection_t* c = gX->conn();
  const xcb_window_t root = gX->root(), win = static_cast<xcb_window_t>(top->winId());
  // Down from the root through the windows that hold p, topmost first.
  for (xcb_window_t cur = root;;) {
    auto* t = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, root, cur, static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y())), nullptr);
    if (!t) return false;
    const xcb_window_t child = t->child;
    const QPoint local(t->dst_x, t->dst_y);
    free(t);
    if (cur == win) {
      QWidget* at = top->childAt(local);
      return at == w || (at && w->isAncestorOf(at));
    }
    if (child == XCB_NONE) return false;
    cur = child;
  }
}

// The widget's (4, 4) on the screen once a click there would reach it and
// its place has held over two looks, pump() run between looks (the window
// manager maps and places a window just shown in its own time, and a posted
// change may still show, move or enable the widget); nullopt when that is
// not so within 5 s.
template <class P>
std::optional<QPoint> placeToClick(QWidget* w, P pump) {
  std::optional<QPoint> last;
  std::optional<QPoint> settled;
  jixtest::waitUntil(
      [&] {
        pump();
        const QPoint p = w->mapToGlobal(QPoint(4, 4));
        const bool bReach = clickWouldReach(w, p);
        if (bReach && last == p) settled = p;
        last = bReach ? std::optional<QPoint>(p) : std::nullopt;
        return settled.has_value();
      },
      std::chrono::seconds(5));
  return settled;
}

// A click of the mouse on the display at the gadget's (4, 4), as a user
// clicks, once the gadget is there to be clicked: the window system gives
// the focus; then the program's turns, in real time, until the click has
// reached the gadget and done() holds (false when that is not so within
// 3 s). Waiting for the click itself keeps a done() that held before it from
// letting the next step run while the click is still on its way, on a
// loaded machine.
template <class F>
bool clickOnDisplay(showtest::DemoSession& s, int nGadget, F done) {
  QWidget* w = guiint::gadgetWidget(nGadget);
  if (!w) return false;
  const std::optional<QPoint> p = placeToClick(w, [&] { s.live(20); });
  if (!p) return false;
  jixtest::XInput input(gX->display());
  if (!input.ok()) return false;
  const ReleaseWatch watch(w);
  input.click(p->x(), p->y());
  return jixtest::waitUntil(
      [&] {
        s.live(20);
        return watch.released() && done();
      },
      std::chrono::seconds(3));
}

// Clicks on the display at the gadgets' (4, 4), one after the other, each
// taken in whole by the window system (focus moved, button pressed and
// released) before the next and all before the program's next turn looks at
// the first: the user clicking on while a turn is busy. False when a click
// has not arrived within 3 s.
bool clicksBeforeATurn(std::initializer_list<int> aGadgets) {
  jixtest::XInput input(gX->display());
  if (!input.ok()) return false;
  for (int g : aGadgets) {
    QWidget* w = guiint::gadgetWidget(g);
    if (!w) return false;
    // Only the window system's events while it waits: no turn of the program.
    const std::optional<QPoint> p = placeToClick(w, [] { QCoreApplication::processEvents(); });
    if (!p) return false;
    const ReleaseWatch watch(w);
    input.click(p->x(), p->y());
    const bool bArrived = jixtest::waitUntil(
        [&] {
          QCoreApplication::processEvents();
          return watch.released();
        },
        std::chrono::seconds(3));
    if (!bArrived) return false;
  }
  return true;
}

// Ctrl held on the keyboard over a playing exclusive cue, the keys coming
// through the window system as a keyboard sends them: with the option set,
// Go is enabled for as long as Ctrl is held, a click on it then starts the
// next cue over the exclusive one, and Go is disabled again once Ctrl is let
// go; without the option Ctrl changes nothing.
TEST_F(DemoOnScreen, CtrlHeldOnTheKeyboardEnablesGoOverAnExclusiveCueUntilLetGo) {
  live(2000);
  const xcb_window_t w = shownWindow();
  ASSERT_NE(w, 0u);
  const int q1 = getCuePtr("Q1");
  ASSERT_GE(q1, 0);
  aCue[q1].bExclusive = true;
  run(500);
  goClicked(true);
  live(600);
  auto sounds = [&](int q) {
    return aCue[q].nCueState >= JIX_CUE_STATE_FADING_IN && aCue[q].nCueState <= JIX_CUE_STATE_PLAYING;
  };
  ASSERT_TRUE(sounds(q1)) << aCue[q1].nCueState;
  const int q2 = gnCueToGo;
  ASSERT_GE(q2, 0);
  ASSERT_FALSE(sounds(q2));
  ASSERT_FALSE(getToolBarBtnEnabled(JIX_TBMB_GO)) << "the exclusive cue blocks Go";
  ASSERT_TRUE(jixtest::waitUntil(
      [&] {
        live(20);
        return gX->inputFocus() == w;
      },
      std::chrono::seconds(5)))
      << "the main window has the keyboard";
  jixtest::XInput input(gX->display());
  ASSERT_TRUE(input.ok());
  auto goEnabledWithin = [&](bool bEnabled, int nMs) {
    return jixtest::waitUntil(
        [&] {
          live(20);
          return getToolBarBtnEnabled(JIX_TBMB_GO) == bEnabled;
        },
        std::chrono::milliseconds(nMs));
  };

  input.hold("ctrl", true);
  EXPECT_FALSE(goEnabledWithin(true, 600)) << "without the option Ctrl leaves Go blocked";
  input.hold("ctrl", false);
  live(200);

  grGeneralOptions.bCtrlOverridesExclCue = true;
  input.hold("ctrl", true);
  EXPECT_TRUE(goEnabledWithin(true, 3000)) << "Ctrl held enables Go";
  input.hold("ctrl", false);
  EXPECT_TRUE(goEnabledWithin(false, 3000)) << "Ctrl let go disables it again";
  EXPECT_FALSE(sounds(q2));

  input.hold("ctrl", true);
  EXPECT_TRUE(goEnabledWithin(true, 3000));
  const bool bClicked = clickOnDisplay(*this, gaToolBarBtn[JIX_TBMB_GO].nCanvas, [&] { return sounds(q2); });
  input.hold("ctrl", false);
  live(200);
  grGeneralOptions.bCtrlOverridesExclCue = false;
  aCue[q1].bExclusive = false;
  EXPECT_TRUE(bClicked) << "Go clicked with Ctrl held starts the next cue; its state " << aCue[q2].nCueState;
  EXPECT_TRUE(sounds(q1)) << "the exclusive cue plays on";
}

// In the fade picker over an audio file cue, with real clicks: a fade longer
// than the file is refused once on OK (the click that takes the focus from
// the field to OK checks nothing on the way); a click on Cancel then closes
// the picker without refusing the abandoned time again.
TEST_F(DemoOnScreen, CancelInTheFadePickerAbandonsARefusedTimeWithoutRefusingItAgain) {
  const int q = getCuePtr("Q1");
  const int k = aSub[aCue[q].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k, 0);
  const int nFade = aAud[k].nFadeInTime;
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q));
  ASSERT_EQ(nEditAudPtr, k);
  guiInjectClick(gWQF.btnFadeInTime, 4, 4);
  live(500);
  ASSERT_TRUE(getWindowVisible(WEM)) << "the picker is open";
  ASSERT_TRUE(clickOnDisplay(*this, gWEM.txtFadeValue, [] { return guiGetActiveGadget(WEM) == gWEM.txtFadeValue; }))
      << "the click puts the keyboard into the field";
  guiStringSelectAll(gWEM.txtFadeValue);
  guiInjectText(gWEM.txtFadeValue, "99:00");
  live(200);
  std::string sBoxes;
  EXPECT_TRUE(clickOnDisplay(*this, gWEM.btnOK, [&] { return !(sBoxes += takeBoxes()).empty(); }));
  live(200);
  sBoxes += takeBoxes();
  EXPECT_EQ(jixtest::loggedBoxes(sBoxes).size(), 1u) << "the fade longer than the file is refused: " << sBoxes;
  ASSERT_TRUE(getWindowVisible(WEM)) << "the picker stays open on the refusal";
  EXPECT_TRUE(clickOnDisplay(*this, gWEM.btnCancel, [] { return !getWindowVisible(WEM); })) << "Cancel closes it";
  live(200);
  EXPECT_EQ(takeBoxes(), "") << "Cancel checks nothing";
  EXPECT_EQ(aAud[k].nFadeInTime, nFade) << "the item as it was";
  jixtest::closeEditorWindow();
  live(200);
}

// Characters typed into a field of the editor and Tab pressed, all before
// the program's next turn (the user typing on while a turn is busy): the
// characters the field does not take are still taken out, and the cue holds
// what the field then shows.
TEST_F(DemoOnScreen, CharactersTypedBeforeATurnAreKeptToThoseTheFieldTakes) {
  grProd.bEnableMidiCue = true;
  const int q = getCuePtr("Q1");
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q));
  const int nField = gWEC.txtMidiCue;
  ASSERT_FALSE(guiGadgetHidden(nField)) << "the MIDI/DMX cue field is offered";
  // The keyboard in the field, once the window manager has made the editor
  // the active window.
  guiSetActiveGadget(nField);
  ASSERT_TRUE(jixtest::waitUntil(
      [&] {
        live(20);
        return QApplication::focusWidget() == guiint::gadgetWidget(nField);
      },
      std::chrono::seconds(3)))
      << "the keyboard is in the field";
  guiStringSelectAll(nField);
  jixtest::XInput input(gX->display());
  ASSERT_TRUE(input.ok());
  input.type("a1.5b");
  input.key("Tab");
  // The window system's events only, no turn, until the Tab has moved on.
  EXPECT_TRUE(jixtest::waitUntil(
      [&] {
        QCoreApplication::processEvents();
        return guiGetGadgetText(nField) == "a1.5b" && guiGetActiveGadget(WET) != nField;
      },
      std::chrono::seconds(3)))
      << "the keys arrive: \"" << guiGetGadgetText(nField) << "\"";
  live(300);
  EXPECT_EQ(guiGetGadgetText(nField), "1.5");
  EXPECT_EQ(aCue[q].sMidiCue, "1.5");
  EXPECT_EQ(takeBoxes(), "");
  jixtest::closeEditorWindow();
  live(200);
}

// The bulk edit window over the fade-in times, as the field list's choice shows it.
void showBulkEditOnFadeInTimes() {
  WBE_Form_Show(1);
  if (!guiIsWindow(WBE)) return;
  guiSetGadgetState(gWBE.cboField, indexForComboBoxData(gWBE.cboField, WBE_FLD_FADE_IN_TIME, -1));
  tyGuiEvent ev;
  ev.kind = GUI_EVENT_GADGET;
  ev.window = WBE;
  ev.gadget = gWBE.cboField;
  ev.type = GUI_TYPE_CHANGE;
  guiPostEvent(ev);
}

void DemoOnScreen::openBulkEditOnFadeInTimes() {
  ASSERT_NO_FATAL_FAILURE(openEditor());
  showBulkEditOnFadeInTimes();
  live(500);
  ASSERT_TRUE(guiIsWindow(WBE) && getWindowVisible(WBE));
}

void DemoOnScreen::expectFadeInsKeptAndCloseBulkEdit(const std::vector<int>& aFadeIns) {
  for (int k = 1; k <= gnLastAud; ++k)
    EXPECT_EQ(aAud[k].nFadeInTime, aFadeIns[static_cast<size_t>(k - 1)]) << "item " << k << " kept its fade-in";
  guiInjectClick(gWBE.btnCancel, 4, 4);
  live(200);
  jixtest::closeEditorWindow();
  live(200);
}

// In the renumber window, the copy, move and delete window and the bulk edit
// window, with real clicks: a value the field refuses, typed and then
// abandoned with Cancel, closes the window with no refusal on the way and
// no cue changed.
TEST_F(DemoOnScreen, CancelInTheCueRangeAndBulkEditWindowsAbandonsARefusedValueWithoutRefusingIt) {
  struct Case {
    const char* sWindow;
    int nWindow;
    void (*fnShow)();
    int (*fnIncrement)();
    int (*fnCancel)();
    const char* sRefused;
  };
  const Case aCases[] = {
      {"renumber", WLC, [] { WLC_Form_Show(1); }, [] { return gWLC.txtRenumberIncrement; }, [] { return gWLC.btnCancel; },
       "0"},
      {"copy, move and delete", WMC, [] { WMC_Form_Show(1); }, [] { return gWMC.txtCueNumberIncrement; },
       [] { return gWMC.btnCancel; }, "0"},
      {"bulk edit", WBE, showBulkEditOnFadeInTimes, [] { return gWBE.txtNewValue; }, [] { return gWBE.btnCancel; },
       "1:2:3:4"},
  };
  jixtest::loadEditorResources();
  std::vector<std::string> aLabels;
  for (int i = 1; i <= gnLastCue; ++i) aLabels.push_back(aCue[i].sCue);
  live(2000);
  takeBoxes();
  guiInjectClick(gaToolBarBtn[JIX_TBMB_EDITOR].nCanvas, 4, 4);
  live(1000);
  ASSERT_TRUE(gbEditorOpen);
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.sWindow);
    c.fnShow();
    live(500);
    ASSERT_TRUE(guiIsWindow(c.nWindow) && getWindowVisible(c.nWindow)) << "the window is open";
    const int nField = c.fnIncrement();
    ASSERT_TRUE(clickOnDisplay(*this, nField, [&] { return guiGetActiveGadget(c.nWindow) == nField; }))
        << "the click puts the keyboard into the increment";
    guiStringSelectAll(nField);
    guiInjectText(nField, c.sRefused);
    live(200);
    std::string sBoxes;
    EXPECT_TRUE(clickOnDisplay(*this, c.fnCancel(), [&] {
      sBoxes += takeBoxes();
      return !guiIsWindow(c.nWindow) || !sBoxes.empty();
    }));
    live(200);
    sBoxes += takeBoxes();
    EXPECT_EQ(sBoxes, "") << "Cancel refuses nothing";
    EXPECT_FALSE(guiIsWindow(c.nWindow)) << "Cancel closes the window";
    if (guiIsWindow(c.nWindow)) guiInjectClick(c.fnCancel(), 4, 4);
    live(200);
  }
  for (int i = 1; i <= gnLastCue; ++i) EXPECT_EQ(aCue[i].sCue, aLabels[i - 1]) << "no cue relabelled";
  jixtest::closeEditorWindow();
  live(200);
}

// In the bulk edit window, with real clicks: a refused new value is refused
// once by the button that uses it (OK, View Changes, Apply), not a second
// time by the click that takes the focus from the box to the button.
TEST_F(DemoOnScreen, TheBulkEditButtonsRefuseATypedValueOnce) {
  ASSERT_NO_FATAL_FAILURE(openBulkEditOnFadeInTimes());
  for (int nButton : {gWBE.btnOK, gWBE.btnViewChanges}) {
    SCOPED_TRACE(getGadgetName(nButton));
    const int nField = gWBE.txtNewValue;
    ASSERT_TRUE(clickOnDisplay(*this, nField, [&] { return guiGetActiveGadget(WBE) == nField; }));
    guiStringSelectAll(nField);
    guiInjectText(nField, "1:2:3:4");
    live(200);
    std::string sBoxes;
    clickOnDisplay(*this, nButton, [&] { return !(sBoxes += takeBoxes()).empty(); });
    live(300);
    sBoxes += takeBoxes();
    EXPECT_EQ(jixtest::loggedBoxes(sBoxes).size(), 1u) << sBoxes;
    ASSERT_TRUE(guiIsWindow(WBE)) << "the window stays open on the refusal";
  }

  std::vector<int> aFadeIns;
  for (int k = 1; k <= gnLastAud; ++k) aFadeIns.push_back(aAud[k].nFadeInTime);
  const int nField = gWBE.txtNewValue;
  // Select All, clicked with the refused value still in the box, ticks the
  // rows and refuses the value once more, not twice; the box keeps the focus.
  std::string sBoxes;
  clickOnDisplay(*this, gWBE.cmdSelectAll, [&] { return !(sBoxes += takeBoxes()).empty(); });
  live(300);
  sBoxes += takeBoxes();
  EXPECT_EQ(jixtest::loggedBoxes(sBoxes).size(), 1u) << "Select All: " << sBoxes;
  EXPECT_EQ(getEnabled(gWBE.cmdSelectAll), 0) << "every row ticked";
  EXPECT_EQ(guiGetActiveGadget(WBE), nField) << "the refused value keeps the focus";
  // Apply is offered once a viewed change would alter a ticked row: a value
  // typed over the viewed one is refused once and no cue takes the viewed one.
  ASSERT_TRUE(clickOnDisplay(*this, nField, [&] { return guiGetActiveGadget(WBE) == nField; }));
  guiStringSelectAll(nField);
  guiInjectText(nField, "7.5");
  live(200);
  ASSERT_TRUE(clickOnDisplay(*this, gWBE.btnViewChanges, [] { return getEnabled(gWBE.btnApply) != 0; }))
      << "the viewed change offers Apply";
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_TRUE(clickOnDisplay(*this, nField, [&] { return guiGetActiveGadget(WBE) == nField; }));
  guiStringSelectAll(nField);
  guiInjectText(nField, "1:2:3:4");
  live(200);
  sBoxes.clear();
  clickOnDisplay(*this, gWBE.btnApply, [&] { return !(sBoxes += takeBoxes()).empty(); });
  live(300);
  sBoxes += takeBoxes();
  EXPECT_EQ(jixtest::loggedBoxes(sBoxes).size(), 1u) << "Apply: " << sBoxes;
  ASSERT_TRUE(guiIsWindow(WBE)) << "the window stays open on Apply's refusal";
  expectFadeInsKeptAndCloseBulkEdit(aFadeIns);
}

// A slow turn: OK or View Changes clicked and then the box clicked again
// before the program looks at either click. The box was left for the button,
// which refuses the value once; that the focus is back in the box by the
// time its leaving is handled does not make the leaving refuse it too.
TEST_F(DemoOnScreen, AButtonClickedAndTheBoxClickedAgainInOneBusyTurnRefuseTheValueOnce) {
  ASSERT_NO_FATAL_FAILURE(openBulkEditOnFadeInTimes());
  std::vector<int> aFadeIns;
  for (int k = 1; k <= gnLastAud; ++k) aFadeIns.push_back(aAud[k].nFadeInTime);
  const int nField = gWBE.txtNewValue;
  for (int nButton : {gWBE.btnOK, gWBE.btnViewChanges}) {
    SCOPED_TRACE(getGadgetName(nButton));
    ASSERT_TRUE(clickOnDisplay(*this, nField, [&] { return guiGetActiveGadget(WBE) == nField; }));
    guiStringSelectAll(nField);
    guiInjectText(nField, "1:2:3:4");
    live(200);
    takeBoxes();
    ASSERT_TRUE(clicksBeforeATurn({nButton, nField}));
    live(300);
    const std::string sBoxes = takeBoxes();
    EXPECT_EQ(jixtest::loggedBoxes(sBoxes).size(), 1u) << sBoxes;
    ASSERT_TRUE(guiIsWindow(WBE)) << "the window stays open on the refusal";
    EXPECT_EQ(guiGetActiveGadget(WBE), nField) << "the refused value keeps the focus";
  }
  expectFadeInsKeptAndCloseBulkEdit(aFadeIns);
}

}  // namespace
