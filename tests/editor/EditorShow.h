#pragma once
// A running production with its main window and the editor, offscreen, on
// the WAV-file device and the virtual clock. The operator's clicks, keys and
// typing go through the window layer into the event loop as a user's do; the
// show runs in the shared 20 ms steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BoxLog.h"
#include "EditorEnv.h"
#include "GuiEnv.h"
#include "MainWindowEnv.h"
#include "ShowFixture.h"
#include "audio/EditorLists.h"
#include "audio/VUDisplay.h"
#include "common/MenuItems.h"
#include "control/ControlStates.h"
#include "control/MIDI.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/ColorHandler.h"
#include "dialogs/fmImport.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditTree.h"
#include "model/CueListHandler.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "mainwin/CueGrid.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/Shortcuts.h"
#include "mainwin/SliderControl.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/MasterFaderSlider.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/Hotkeys.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "platform/image/JixImage.h"
#include "platform/midi/Midi.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "prodeditor/fmMultiCueCopyEtc.h"
#include "ui/InterfaceUtils.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"
#include "platform/audio/JixAudio.h"
#include "playback/SamQueue.h"
#include "playback/Threads.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/ChangeState.h"
#include "startup/CommonText.h"
#include "startup/Defaults.h"
#include "startup/Fonts.h"
#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"
#include "ui/IconSets.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"
#include "windows/MainWindowBuilder.h"

namespace editortest {

// The codes of the side buttons beside the tree.
constexpr int kMoveUp = 3, kCut = 8, kCopy = 9, kPaste = 10, kDelete = 11;

// A card this computer lists, made up (the test computer may have no other
// than the one the show plays on), of the driver of card nLike, until the
// guard goes.
class MadeUpCard {
public:
  MadeUpCard(const std::string& sDesc, int nLike) : nCardsBefore_(gnPhysicalDevCount), nCard_(gnPhysicalDevCount++) {
    if (static_cast<int>(gaPhysicalDevs.size()) <= nCard_) gaPhysicalDevs.resize(static_cast<size_t>(nCard_) + 1);
    tyPhysicalDev& d = gaPhysicalDevs[static_cast<size_t>(nCard_)];
    d = tyPhysicalDev{};
    d.sDesc = sDesc;
    if (nLike >= 0 && nLike < nCard_) d.nAudioDriver = gaPhysicalDevs[static_cast<size_t>(nLike)].nAudioDriver;
  }
  ~MadeUpCard() { gnPhysicalDevCount = nCardsBefore_; }
  MadeUpCard(const MadeUpCard&) = delete;
  MadeUpCard& operator=(const MadeUpCard&) = delete;
  int index() const { return nCard_; }

private:
  int nCardsBefore_, nCard_;
};

// The screen for a test's time as one monitor of nWidth by nHeight at the
// origin: a window's saved place is taken back only when it lies on a monitor.
struct OneMonitor {
  std::vector<tyMonitor> aSaved = gaMonitors;
  int nSaved = gnMonitors;
  OneMonitor(int nWidth, int nHeight) {
    gaMonitors = {tyMonitor{}, tyMonitor{1, 0, 0, nWidth, nHeight}};
    gnMonitors = 1;
  }
  ~OneMonitor() {
    gaMonitors = aSaved;
    gnMonitors = nSaved;
  }
  OneMonitor(const OneMonitor&) = delete;
  OneMonitor& operator=(const OneMonitor&) = delete;
};

// The entry a combo box shows chosen from its open list as the operator
// chooses it (the list opened, that entry made current, Return pressed);
// false for no combo box or one showing no entry.
bool chooseShownEntryInOpenList(int nCombo);

class EditorShow : public showtest::ShowFixture {
protected:
  void SetUp() override {
    cwd_ = std::filesystem::current_path();
    sAppDataPath_ = gsAppDataPath;
    gsAppDataPath = home_.path() + "/";
    ASSERT_TRUE(jixtest::startGuiOffscreen());
    jixtest::prepareEditorSession();
    addOutput("Front", "1-2");
  }
  void TearDown() override {
    jixtest::closeEditorWindow();
    jixCloseWindow(WMN);
    deleteToolBar(JIX_MAIN_TOOLBAR);
    gWMN = tyWMNGadgets{};
    gbStartingUp = true;
    gbMainWindowOpened = false;
    gnEditorCueReqd = 0;
    gbDevChgsRequired = false;
    if (gbPrefsOpen) closePrefsFile();
    std::filesystem::current_path(cwd_);
    gsAppDataPath = sAppDataPath_;
  }

  // A cue of one audio-file sub-cue playing an index tone of nMs.
  int cueOf(const std::string& sLabel, int nMs, int64_t nBase = 0) {
    const int q = addCue(sLabel);
    aCue[q].sDescr = sLabel + " tone";
    addAudioSub(q, {indexTone(sLabel + ".wav", showtest::framesOf(nMs), nBase)});
    return q;
  }

  // A cue of one audio-file sub-cue that starts on its own at the end of
  // sAfter, nDelayMs later.
  int followerOf(const std::string& sLabel, const std::string& sAfter, int nDelayMs) {
    const int q = cueOf(sLabel, 300);
    aCue[q].nActivationMethod = JIX_ACT_AUTO;
    aCue[q].sAutoActCue = sAfter;
    aCue[q].nAutoActPosn = 2;  // at its end
    aCue[q].nAutoActTime = nDelayMs;
    return q;
  }
  // A cue of one video and image sub-cue showing a small grey still picture,
  // written for it, for 3 s on screen 2.
  int pictureCue(const std::string& sLabel) {
    const std::string sFile = folder_ + sLabel + ".png";
    tyImagePixels px;
    px.width = 16, px.height = 9, px.channels = 3;
    px.data.assign(static_cast<size_t>(px.width) * px.height * 3, 0x80);
    std::string sError;
    EXPECT_TRUE(imageSaveFile(sFile, px, sError)) << sError;
    const int q = addCue(sLabel);
    aCue[q].sDescr = sLabel + " picture";
    const int j = addSub(q, "A");
    aSub[j].nOutputScreen = 2;
    showtest::tyItemSpec spec;
    spec.sFile = sFile;
    spec.nEndAt = 3000;
    const int k = addItem(j, spec);
    aAud[k].nFileFormat = 4;
    aAud[k].sFileExt = "png";
    return q;
  }

  // The production loaded and the main window opened on it, as at start-up;
  // an editor the start-up would ask for is not opened.
  void openShow() {
    if (gnLastCue == 0) {
      // The fixture's load takes no cues for a failed load; a production of
      // none is loaded all the same.
      std::string sError;
      loadShow(&sError);
      ASSERT_TRUE(gsLoadRefusal.empty()) << sError;
    } else {
      load();
    }
    gbMainFormLoaded = false;
    WMN_Form_Load();
    ASSERT_TRUE(guiIsWindow(WMN));
    gnEditorCueReqd = 0;
    mainThreadTurn();
  }

  // The window layer's queued events through the event loop, then the
  // deferred requests and request bits, until nothing is left.
  static void settle(int nMaxTurns = 400) {
    for (int i = 0; i < nMaxTurns; i++) {
      const int nKind = handleOneWindowEvent(0);
      if (nKind == GUI_EVENT_NONE && gnSamPendingCount == 0 && gnMainThreadRequest.load() == 0) return;
    }
  }
  // The requests due later (tool-bar clicks 100 ms, the close 200 ms) on
  // the virtual clock, with the event loop turning.
  void settleAfter(int nMs) {
    for (int t = 0; t <= nMs; t += showtest::kStepMs) {
      step();
      settle();
    }
  }

  // The control passes alone, the main thread taking no turn, until one of
  // them has queued request nRequest (at most 3000 steps): what the test
  // does next runs before the main thread serves it. False when none came.
  bool passesUntilQueued(int nRequest) {
    auto queued = [nRequest] {
      for (const tySamRequest& r : samPendingRequests())
        if (r.nRequest == nRequest) return true;
      return false;
    };
    for (int i = 0; i < 3000; i++) {
      JIX_Audio_Render(static_cast<DWORD>(stepFrames()));
      doControlThreadPass();
      if (queued()) return true;
    }
    return false;
  }

  // A left click on a canvas of the main or editor tool bar, as the operator makes it.
  void clickToolBarButton(int nButton) {
    const int nCanvas = gaToolBarBtn[nButton].nCanvas;
    ASSERT_NE(nCanvas, 0) << "button " << nButton << " has no canvas";
    clickAndSettle(nCanvas, 200);
  }
  void chooseMenu(int nWindow, int nItem) {
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_MENU;
    ev.window = nWindow;
    ev.menu = nItem;
    guiPostEvent(ev);
    settleAfter(200);
  }
  // Each control send of sub-cue s, in message order, plays its own file of
  // aFiles (in the show's folder), an item of that sub-cue.
  void expectEachMessagePlaysItsOwnFile(int s, const std::vector<std::string>& aFiles) {
    for (size_t i = 0; i < aFiles.size(); i++) {
      SCOPED_TRACE(aFiles[i]);
      const int a = aSub[s].aCtrlSend[i].nMidiFileAudPtr;
      ASSERT_GT(a, 0);
      ASSERT_LE(a, gnLastAud);
      EXPECT_EQ(aAud[a].nSubIndex, s);
      EXPECT_EQ(aAud[a].sFileName, folder_ + aFiles[i]);
    }
  }
  // The cues nFirst to nLast copied after cue nTarget (0 the top of the
  // show) through the editor's cue range window, the copies labelled from
  // sLabel; the window closes on OK.
  void copyCueRange(int nFirst, int nLast, int nTarget, const std::string& sLabel, int nAction = JIX_WMC_COPY) {
    chooseMenu(WET, WET_mnuMultiCueCopyEtc);
    ASSERT_TRUE(guiIsWindow(WMC)) << takeBoxes();
    const auto choose = [](int nCombo, int nData) {
      for (int n = 0; n < guiCountGadgetItems(nCombo); ++n)
        if (guiGetGadgetItemData(nCombo, n) == nData) guiSetGadgetState(nCombo, n);
    };
    choose(gWMC.cboActionReqd, nAction);
    choose(gWMC.cboFirstCue, nFirst);
    choose(gWMC.cboLastCue, nLast);
    choose(gWMC.cboTargetCue, nTarget);
    guiSetGadgetText(gWMC.txtCueLabel, sLabel);
    settle();
    guiInjectClick(gWMC.btnViewChanges, 4, 4);
    settle();
    guiInjectClick(gWMC.btnOK, 4, 4);
    settleAfter(60);
    ASSERT_FALSE(guiIsWindow(WMC)) << takeBoxes();
  }
  // A production of one cue opened, the editor on its production node and
  // the Devices tab on the page of that code; the boxes so far taken.
  void openOnDevicePage(int nPage) {
    cueOf("Q1", 300);
    openShow();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    showDevicePage(nPage);
    takeBoxes();
  }
  // In the open editor, the production node clicked and the Devices tab
  // shown on the page of that code.
  void showDevicePage(int nPage) {
    clickNode(grProd.nNodeKey);
    guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
    settleAfter(40);
    guiSetGadgetState(gWEPDev.pnlDevs, indexForComboBoxData(gWEPDev.pnlDevs, nPage, -1));
    settleAfter(40);
    ASSERT_EQ(gnCurrDevTab, nPage);
  }
  // The MIDI device "Synth" on a loopback port, the only MIDI port there is,
  // so that the device map made at the first load binds it and no load asks.
  static void useSynthOnLoopback() {
    midiLoopbackUse({"Synth Out"});
    midiLoopbackClearSends();
    loadArrayMidiDevs();
    tyCtrlSendLogicalDev& d = grProd.aCtrlSendLogicalDevs[0];
    d.sLogicalDev = "Synth";
    d.nDevType = JIX_DEVTYPE_MIDI_OUT;
  }
  // A map ahead of the others whose one output is bound to nothing (its
  // binding taken away and applied), held by the editor's copies too: the
  // next check of the maps drops it and moves the others down one place.
  static void putADeadMapFirst() {
    ASSERT_GT(grProd.nDevMapCPtr, grProd.nDevMapPtr);
    tyDevMap rDead = gaDevMap[grProd.nDevMapPtr];
    rDead.sDevMapName = "Old room";
    rDead.nDevMapId = 900;
    const int d = ++gnLastDev;
    if (d >= static_cast<int>(gaDev.size())) gaDev.resize(static_cast<size_t>(d) + 1, grDevDef);
    gaDev[d] = grDevDef;
    gaDev[d].bExists = true;
    gaDev[d].nDevGrp = 1;
    gaDev[d].nDevType = JIX_DEVTYPE_AUDIO_OUT;
    gaDev[d].sLogicalDev = "Front";
    gaDev[d].nDevMapId = rDead.nDevMapId;
    rDead.nFirstDevIndex = d;
    gaDevMap.insert(gaDevMap.begin(), rDead);
    ++gnLastDevMap;
    ++gnDevMapCount;
    ++grProd.nDevMapPtr;
    ++grProd.nDevMapCPtr;
    holdDataForEditCancel();
  }
  // The MIDI ports closed and forgotten again.
  static void forgetMidiPorts() {
    closeMidiPorts();
    gaMidiOutDevice.clear();
    gnNumMidiOutDevs = 0;
    gnMidiSendState = 0;
  }
  // The editor's Import Cues window opened on the production file sFile,
  // as chosen with its Browse button.
  void openCueImportWith(const std::string& sFile) {
    chooseMenu(WET, WET_mnuImportCues);
    ASSERT_TRUE(guiIsWindow(WIM));
    takeBoxes();
    guiQueueRequesterAnswer(sFile);
    guiInjectClick(gWIM.cmdBrowse, 4, 4);
    settle();
  }
  // Adds the ticked rows before the target list's row, as the operator
  // does; the boxes it showed.
  std::string addCueImportTickedBefore(int nTargetRow) {
    guiSetGadgetState(gWIM.cboTargetCue, nTargetRow);
    guiInjectClick(gWIM.cmdAddSelected, 4, 4);
    settleAfter(100);
    return takeBoxes();
  }
  // Ticks the rows of the labels, as clicks on their check boxes do.
  static void tickCueImportRows(const std::vector<std::string>& aLabels) {
    const int g = gWIM.grdAddCues;
    for (int r = 0; r < guiCountGadgetItems(g); ++r) {
      std::string s = guiGetGadgetItemText(g, r, 1);
      if (!s.empty() && s.back() == '+') s.pop_back();
      const bool bOn = std::find(aLabels.begin(), aLabels.end(), s) != aLabels.end();
      guiSetGadgetItemState(g, r, bOn ? GUI_ITEM_CHECKED : 0);
    }
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_GADGET;
    ev.window = WIM;
    ev.gadget = g;
    ev.type = GUI_TYPE_LEFT_CLICK;
    guiPostEvent(ev);
    settle();
  }
  // A click on a tree node, and a key typed into the focused field.
  void clickNode(int nNodeKey) {
    const int nItem = getTreeItemNoForNodeKey(nNodeKey);
    ASSERT_GE(nItem, 0);
    guiSetGadgetState(gWET.tvwProdTree, nItem);
    settleAfter(40);
  }
  // The picture the tree shows on the node of cue c; -1 when it has no node.
  static int treePictureOfCue(int c) {
    const int nItem = getTreeItemNoForNodeKey(aCue[c].nNodeKey);
    return nItem >= 0 ? guiGetGadgetItemImage(gWET.tvwProdTree, nItem) : -1;
  }
  // The text of column nCol (JIX_GRDCUES_COL_...) in cue c's row of the cue list.
  static std::string cueListCell(int c, int nCol) {
    const int nPos = gaGrdCuesLayout[gnOperMode].aCol[nCol].nCurrentPos;
    return nPos < 0 ? std::string("<hidden>") : MyGrid_GetText(gnGrdCues, aCue[c].nGrdCuesRow + 1, nPos + 1);
  }
  // A click on the node of the cue of that label.
  void select(const std::string& sLabel) {
    const int c = getCuePtr(sLabel);
    ASSERT_GT(c, 0) << sLabel;
    clickNode(aCue[c].nNodeKey);
    ASSERT_EQ(nEditCuePtr, c);
  }
  // A click on one of the side buttons beside the tree (kMoveUp, kCut ...).
  void side(int nCode) {
    const int g = gWET.imgButtonTBS[WET_getTBSIndex(nCode)];
    ASSERT_TRUE(getEnabled(g)) << "side button " << nCode;
    clickAndSettle(g, 100);
  }
  // A left click on a gadget, then nMs on the virtual clock with the event
  // loop turning.
  void clickAndSettle(int g, int nMs) {
    waitToPressAgain(g);
    guiInjectClick(g, 4, 4);
    settleAfter(nMs);
  }
  // Before a click on a button: a second press of the same button is made
  // past the double-click time, as an operator who means two presses makes
  // it.
  void waitToPressAgain(int g) {
    if (const int nWait = msToPressAgain(g)) settleAfter(nWait);
  }
  // The operator opens the combo and picks the entry of that text.
  void pick(int nCombo, const std::string& sText) {
    const int nItem = indexForComboBoxText(nCombo, sText, -1);
    ASSERT_GE(nItem, 0) << "offered: " << sText;
    guiSetActiveGadget(nCombo);
    settle();
    guiSetGadgetState(nCombo, nItem);
    settleAfter(40);
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(20);
  }
  // A press and release on a slider's canvas at x.
  void clickSliderAt(int nSlider, int x) {
    const int cvs = Sld_GetCanvas(nSlider);
    for (int action : {GUI_INJECT_PRESS, GUI_INJECT_RELEASE})
      guiInjectMouse(cvs, action, x, aSldVars[nSlider].nHalfHeight, GUI_BUTTON_LEFT);
    settleAfter(40);
  }
  // A centred pan knob dragged to the slider's right end and let go there.
  void dragCentredKnobToRightEnd(int nSlider) {
    const int cvs = Sld_GetCanvas(nSlider);
    const int y = aSldVars[nSlider].nHalfHeight, w = aSldVars[nSlider].nCanvasWidth;
    guiInjectMouse(cvs, GUI_INJECT_MOVE, w / 2, y, 0);
    guiInjectMouse(cvs, GUI_INJECT_PRESS, w / 2, y, GUI_BUTTON_LEFT);
    settleAfter(20);
    guiInjectMouse(cvs, GUI_INJECT_MOVE, w - 1, y, GUI_BUTTON_LEFT);
    settleAfter(20);
    guiInjectMouse(cvs, GUI_INJECT_RELEASE, w - 1, y, GUI_BUTTON_LEFT);
    settleAfter(40);
  }
  // An entry of a combo box chosen as the operator chooses it.
  void chooseItem(int nCombo, int nItem) {
    ASSERT_GE(nItem, 0);
    guiSetGadgetState(nCombo, nItem);
    postComboEvent(nCombo, GUI_TYPE_CHANGE);
  }
  // The entry a combo box shows chosen again from its open list, as the
  // operator chooses it, then handled: a list that asks for its re-pick
  // posts it, none posts a change.
  void chooseShownItemAgain(int nCombo) {
    ASSERT_TRUE(chooseShownEntryInOpenList(nCombo));
    settleAfter(40);
  }
  // A combo box's event of that type, as its list posts it, then handled.
  void postComboEvent(int nCombo, int nType) {
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_GADGET;
    ev.window = WET;
    ev.gadget = nCombo;
    ev.type = nType;
    guiPostEvent(ev);
    settleAfter(40);
  }
  // Types into a field as the operator does: it gets the focus and the text
  // is replaced keystroke by keystroke; the focus stays, as while the
  // operator is still typing.
  void typeAndStay(int nGadget, const std::string& sText) {
    guiSetActiveGadget(nGadget);
    settle();
    guiStringSelectAll(nGadget);
    guiInjectText(nGadget, sText);
    settle();
  }
  // The same, then the focus moves on.
  void typeInto(int nGadget, const std::string& sText) {
    typeAndStay(nGadget, sText);
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(40);
  }
  // Selects the field's text and deletes it, then leaves the field.
  void clearField(int nField) {
    constexpr int kVkDelete = 0x2E;
    guiSetActiveGadget(nField);
    settle();
    guiStringSelectAll(nField);
    guiInjectKey(nField, kVkDelete, true);
    guiInjectKey(nField, kVkDelete, false);
    settle();
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(40);
  }
  void typeOrClear(int nField, const std::string& s) {
    if (s.empty()) clearField(nField);
    else typeInto(nField, s);
  }
  // Types a pan in each accepted form into a field; each reads back as the
  // slider position it stored, also when the pan is unchanged: a cleared
  // field is the centre, leading zeros drop. fnPan gives the pan stored.
  template <typename F>
  void expectTypedPansReadBack(int nField, int nSlider, F fnPan) {
    const struct {
      const char* sTyped;
      const char* sShown;
      float fPan;
    } kCases[] = {{"750", "750", 0.5f}, {"", "500", 0.0f}, {"", "500", 0.0f}, {"0250", "250", -0.5f},
                  {"00250", "250", -0.5f}};
    for (const auto& k : kCases) {
      typeOrClear(nField, k.sTyped);
      EXPECT_FLOAT_EQ(fnPan(), k.fPan) << "'" << k.sTyped << "'";
      EXPECT_EQ(guiGetGadgetText(nField), k.sShown) << "'" << k.sTyped << "'";
      EXPECT_EQ(Sld_GetValue(nSlider), panToSliderValue(k.fPan)) << "'" << k.sTyped << "'";
    }
  }

  // The production opened, the editor opened from the main window's button
  // and the cue's node clicked; the boxes shown so far taken.
  void openEditorOnCue(int nCue) {
    openShow();
    clickToolBarButton(JIX_TBMB_EDITOR);
    ASSERT_TRUE(gbEditorOpen);
    clickNode(aCue[nCue].nNodeKey);
    ASSERT_EQ(nEditCuePtr, nCue);
    takeBoxes();
  }
  // Cue qAsleep played with a Go, then the hotkey nHotkey pressed: its cue
  // qKey plays its own sound to the end and leaves qAsleep hibernating.
  void hibernateWithHotkey(int qAsleep, int qKey, int nHotkey) {
    go();
    ASSERT_TRUE(reaches(qAsleep, JIX_CUE_STATE_PLAYING, 500));
    run(400);
    WMN_processHotkey(nHotkey);
    mainThreadTurn();
    ASSERT_TRUE(reaches(qKey, JIX_CUE_STATE_PLAYING, 500)) << "its own sound";
    ASSERT_TRUE(runUntil([&] { return aCue[qKey].nCueState != JIX_CUE_STATE_PLAYING; }, 1000));
    run(100);
    ASSERT_EQ(aCue[qAsleep].nCueState, JIX_CUE_STATE_HIBERNATING);
  }
  // A click on a button of the editor's tool bar (Save 18, the add buttons
  // from 25): the click queues the button's request, served 100 ms later.
  void pressEditorButton(int nButton) {
    samAddRequest("test", JIX_SAM_EDITOR_BTN_CLICK, nButton, 0.0f, 0, "", sysMilliseconds() + 100);
    settleAfter(200);
  }
  // A key pressed and let go in the editor, as Ctrl+Z and Ctrl+Y are.
  void key(int nVKey, int nModifiers) {
    guiInjectKey(gWET.txtDummy, nVKey, true, nModifiers);
    guiInjectKey(gWET.txtDummy, nVKey, false, nModifiers);
    settleAfter(60);
  }
  void undo() { key('Z', GUI_MOD_CTRL); }
  void redo() { key('Y', GUI_MOD_CTRL); }
  // File, New in the editor, answered Cancel if the save question comes:
  // whether it came (the production is kept on Cancel).
  bool leavingAsksToSave() {
    takeBoxes();
    guiQueueRequesterAnswer(std::to_string(IDCANCEL));
    chooseMenu(WET, WET_mnuNew);
    settleAfter(400);
    return takeBoxes().find("Do you want to save your changes?") != std::string::npos;
  }
  // File, Open in the editor, on a production file.
  void openInEditor(const std::string& sFile) { openThroughMenu(WET, WET_mnuOpenFile, sFile); }
  // File, Open in the main window, on a production file.
  void openFromMainWindow(const std::string& sFile) { openThroughMenu(WMN, WMN_mnuFileOpen, sFile); }
  // A window's open command, the file chosen in the open-file dialog.
  void openThroughMenu(int nWindow, int nItem, const std::string& sFile) {
    const auto fnOpen = gfnOpenFileDialog;
    gfnOpenFileDialog = [&](const std::string&, const std::string&, const std::string&) { return sFile; };
    chooseMenu(nWindow, nItem);
    settleAfter(1000);
    gfnOpenFileDialog = fnOpen;
  }

  // The editor's Save with no box, the editor closed, and the production
  // opened again as it was saved.
  void saveCloseAndReopen() {
    pressEditorButton(18);
    EXPECT_EQ(takeBoxes(), "") << "the save";
    guiInjectCloseRequest(WET);
    settleAfter(400);
    std::string sError;
    ASSERT_TRUE(ShowRunner::openShow(sShowFile_, &sError)) << sError;
  }

  // The production as last saved, without its save information (which
  // holds the time of the save).
  std::string savedWithoutSaveInfo() const {
    const std::string s = jixtest::readFile(sShowFile_);
    const size_t a = s.find("<FileSaveInfo>"), b = s.find("</FileSaveInfo>");
    return a == std::string::npos || b == std::string::npos ? s : s.substr(0, a) + s.substr(b);
  }

  // The content of a tag of a file's entry in the file information of a
  // saved production, by the file's last entry (which reading takes): "none"
  // when the entry has no such tag, "" when the production lists no such file.
  static std::string savedFileTag(const std::string& sText, const std::string& sFile, const std::string& sTag) {
    const size_t nFiles = sText.find("<Files>");
    const size_t p = sText.rfind("<FileName>" + encodeFileName(sFile) + "</FileName>");
    if (nFiles == std::string::npos || p == std::string::npos || p < nFiles) return "";
    const std::string sOpen = "<" + sTag + ">";
    const size_t e = sText.find("</File>", p), t = sText.find(sOpen, p);
    if (t == std::string::npos || t > e) return "none";
    const size_t v = t + sOpen.size();
    return sText.substr(v, sText.find("</" + sTag + ">", v) - v);
  }

  static std::vector<std::string> treeTexts() {
    std::vector<std::string> a;
    const int g = gWET.tvwProdTree;
    for (int i = 0; i < guiCountGadgetItems(g); i++) a.push_back(guiGetGadgetItemText(g, i));
    return a;
  }
  // Whether a node of the tree shows the text within its own.
  static bool treeShows(const std::string& sPart) {
    for (const std::string& s : treeTexts())
      if (s.find(sPart) != std::string::npos) return true;
    return false;
  }
  // Whether a cell of the main window's cue grid holds the text.
  static bool gridShows(const std::string& sText) {
    const tyMyGrid* g = MyGrid_Record(gnGrdCues);
    if (!g) return false;
    for (int r = 1; r <= g->nLastRow; r++)
      for (int c = 1; c <= g->nLastCol; c++)
        if (MyGrid_GetText(gnGrdCues, r, c) == sText) return true;
    return false;
  }
  // The cue properties show cue c, as the operator reads them, and the
  // editor edits that cue.
  static void expectCueShown(int c) {
    ASSERT_GT(c, 0);
    EXPECT_EQ(nEditCuePtr, c);
    EXPECT_TRUE(gaEditorPanel[1].bVisible) << "the cue properties";
    EXPECT_EQ(guiGetGadgetText(gWEC.txtCue), aCue[c].sCue);
    EXPECT_EQ(guiGetGadgetText(gWEC.txtDescr), aCue[c].sDescr);
    EXPECT_EQ(getOwnState(gWEC.chkEnabled), aCue[c].bEnabled ? 1 : 0);
  }
  // The description of the last undo group, as the undo list names it.
  static std::string lastUndoDescr() {
    return grUndo.nUndoGroupPtr >= 0 ? gaUndoGroup[static_cast<size_t>(grUndo.nUndoGroupPtr)].sDescr : "";
  }
  static int selectedNodeKey() {
    const int nItem = guiGetGadgetState(gWET.tvwProdTree);
    return nItem >= 0 ? static_cast<int>(guiGetGadgetItemData(gWET.tvwProdTree, nItem)) : 0;
  }
  static void picture(const std::string& sName) {
    const std::string path = jixtest::artefactDir() + "/" + sName;
    EXPECT_TRUE(guiSaveWindowPNG(WET, path)) << path;
  }

  std::filesystem::path cwd_;
  std::string sAppDataPath_;
};

// The screen scale a test sets is put back as it was when the test ends.
struct tyScaleKept {
  double fX = _ScaleDPI_X_, fY = _ScaleDPI_Y_;
  ~tyScaleKept() { _ScaleDPI_X_ = fX, _ScaleDPI_Y_ = fY; }
};

// Files named as sounds that hold none, as users come upon them, and the
// text the program gives for each (no file of them opens).
struct tyNoSound {
  const char* sName;
  const char* sFile;
  std::string sBytes;
};
inline void PrintTo(const tyNoSound& c, std::ostream* os) { *os << c.sName; }
inline std::string noSoundText(const tyNoSound& c) {
  return "Cannot open " + std::string(c.sFile) + " (Unsupported file format)";
}
inline const std::vector<tyNoSound>& noSoundFiles() {
  static const std::vector<tyNoSound> a{{"TextRenamed", "text.wav", "this is not a sound file\n"},
                                        {"ZeroBytes", "empty.wav", ""},
                                        {"CutInItsHeader", "cut.wav", std::string("RIFF\x24\x10\0\0WAVEfmt ", 16)},
                                        {"PictureRenamed", "pic.mp3", "\x89PNG\r\n\x1a\n and no more"}};
  return a;
}
inline std::string noSoundName(const ::testing::TestParamInfo<tyNoSound>& info) { return info.param.sName; }

// The tracks a device row offers for stereo files as the row is given the
// outputs "Mono" (one channel), "Rear" (two) and none, in turn: all the
// channels together only on more than one channel, nothing without a device.
struct tyRowTracks {
  const char* sDev;
  std::vector<std::string> aTracks;
};
inline std::vector<tyRowTracks> rowTracksByDevice() {
  const std::vector<std::string> aMono{tracksShown("Dflt"), "1", "2"};
  const std::vector<std::string> aStereo{tracksShown("Dflt"), "1", "2", tracksShown("All")};
  return {{"Mono", aMono}, {"Rear", aStereo}, {"Mono", aMono}, {"", {}}, {"Rear", aStereo}};
}
inline std::vector<std::string> comboEntries(int nCombo) {
  std::vector<std::string> a;
  for (int i = 0; i < guiCountGadgetItems(nCombo); i++) a.push_back(guiGetGadgetItemText(nCombo, i));
  return a;
}

}  // namespace editortest
