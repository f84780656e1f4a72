// The live input sub-cue's panel on a production whose live inputs put it on
// the outside audio server: the first load's map bound to the server's
// interface, a live-input sub-cue added from the tool bar, its inputs chosen
// one by one and from an input group (a duplicate refused), an input switched
// off, its output devices chosen with their defaults and pan rules, its
// levels and pans set by slider and typed under undo, refused texts left with
// their box, fades checked as times, the preview's buttons following the
// item, and the whole saved and read back. The panel is kept as a picture
// with the values behind it.
//
// The stand-in audio server offers one interface with inputs enough for the
// three microphones; the first load's map binds them and the outputs to it.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AudioServer.h"
#include "EditorShow.h"
#include "QuestionWatch.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/fmImport.h"
#include "audio/AudLevels.h"
#include "audio/TestTone.h"
#include "audio/VUDisplay.h"
#include "common/Levels.h"
#include "editor/fmEditQI.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/SharedConsts.h"
#include "model/UndoRedo.h"
#include "prodeditor/fmBulkEdit.h"
#include "prodeditor/fmEditModal.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/IconSets.h"
#include "ui/InterfaceUtils.h"
#include "windows/SubPanels.h"

using namespace editortest;

namespace {

constexpr int kAddLiveInputSubCue = 43;  // the tool bar's Add Live Input Sub-Cue
constexpr int kAddLiveInputCue = 28;     // and its Add Live Input Cue

// The stand-in server outlives the show, whose close-down still talks to it.
struct WithAudioServer {
  jixtest::AudioServer server_{jixtest::AudioServerSetup{{{"Stage Box", 8, 8, 48000}}, 8, 8, 64}};
};

class EditorLiveInput : protected WithAudioServer, public EditorShow {
 protected:
  void SetUp() override {
    // Live inputs run on the outside audio server: the stand-in answers.
    gnSMSDefaultPort = server_.port();
    EditorShow::SetUp();
    // A question the load asks (the device check's, the server's) fails the
    // test instead of waiting for an answer.
    questions_ = std::make_unique<jixtest::QuestionWatch>();
    addOutput("Sub", "3");
    const char* kMics[] = {"Mic 1", "Mic 2", "Mic 3"};
    for (int i = 0; i < 3; i++) {
      tyLiveInputLogicalDev& d = grProd.aLiveInputLogicalDevs[static_cast<size_t>(i)];
      d.sLogicalDev = kMics[i];
      d.nDevType = JIX_DEVTYPE_LIVE_INPUT;
      d.nNumInputChans = 1;
    }
    tyInGrp& g = grProd.aInGrps[0];
    g.sInGrpName = "Band";
    for (const char* s : {"Mic 1", "Mic 3", "Mic 2"}) {
      g.nLastMemberNo++;
      g.aInGrpDev[static_cast<size_t>(g.nLastMemberNo)] = tyInGrpDev{JIX_DEVTYPE_LIVE_INPUT, s};
    }
  }

  // Q1 in the editor, a live-input sub-cue added to it from the tool bar.
  void openOnNewLiveInput() {
    q1_ = cueOf("Q1", 400);
    openEditorOnCue(q1_);
    ASSERT_EQ(questions_->askedText(), "") << "the map is bound to the server's interface without a question";
    ASSERT_EQ(gnCurrAudioDriver, JIX_DRV_SMS_ASIO) << "live inputs put the production on the audio server";
    pressEditorButton(kAddLiveInputSubCue);
    ASSERT_EQ(takeBoxes(), "");
    ASSERT_GT(nEditSubPtr, 0);
    ASSERT_TRUE(aSub[nEditSubPtr].bSubTypeI);
    ASSERT_EQ(gsEditorSubType, "I");
    k_ = nEditAudPtr;
    ASSERT_GT(k_, 0);
    ASSERT_TRUE(aAud[k_].bAudTypeI);
  }
  // Q1 in the editor, and a cue of a live-input sub-cue alone added after
  // it from the tool bar, shown.
  void openOnNewLiveInputCue() {
    q1_ = cueOf("Q1", 400);
    ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1_));
    pressEditorButton(kAddLiveInputCue);
    ASSERT_EQ(takeBoxes(), "");
    ASSERT_NE(nEditCuePtr, q1_);
    ASSERT_TRUE(aSub[nEditSubPtr].bSubTypeI);
    ASSERT_LT(aSub[nEditSubPtr].nNextSubIndex, 0) << "the new cue has its live input alone";
    k_ = nEditAudPtr;
  }
  // The first device a display panel names for sub-cue j.
  static std::string panelDeviceOf(int j) {
    for (size_t n = 0; n < gaDispPanel.size(); n++)
      if (Pnl_Exists(static_cast<int>(n)) && gaDispPanel[n].nSubPtr == j)
        return guiGetGadgetText(gaPnlVars[n].lblDevice[0]);
    return std::string("(no panel shows the cue)");
  }
  void click(int nGadget) {
    guiInjectClick(nGadget, 4, 4);
    settleAfter(40);
  }
  // Mic 1 on input row 0 and Front on output row 0.
  void openWithMicOnFront() {
    ASSERT_NO_FATAL_FAILURE(openOnNewLiveInput());
    ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[0], "Mic 1"));
    ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[0], "Front"));
    ASSERT_EQ(takeBoxes(), "");
  }
  // The editor on Q1 showing the audio output page, Front's row current.
  void openOnOutputs() {
    q1_ = cueOf("Q1", 400);
    openEditorOnCue(q1_);
    ASSERT_EQ(gnCurrAudioDriver, JIX_DRV_SMS_ASIO);
    ASSERT_NO_FATAL_FAILURE(showDevicePage(JIX_DEVTAB_AUDIO_OUTPUT));
    ASSERT_EQ(gnCurrAudDevNo, 0);
  }
  tyAud& item() const { return aAud[k_]; }
  void TearDown() override {
    questions_.reset();
    EditorShow::TearDown();
    gnSMSDefaultPort = 20000;
  }
  int q1_ = 0, k_ = 0;
  std::unique_ptr<jixtest::QuestionWatch> questions_;
};

// The first load makes the production's map on the server's one interface:
// each microphone on the next input, the outputs packed from the first, the
// server's channels of each, and the group and interface built from them.
TEST_F(EditorLiveInput, TheFirstLoadBindsTheMapToTheServersInterface) {
  ASSERT_NO_FATAL_FAILURE(openOnNewLiveInput());
  const struct {
    int nDevGrp;
    const char* sName;
    int nFirst1Based;
    const char* sServerChans;
  } kDevs[] = {
      {JIX_DEVGRP_LIVE_INPUT, "Mic 1", 1, "0"},       {JIX_DEVGRP_LIVE_INPUT, "Mic 2", 2, "1"},
      {JIX_DEVGRP_LIVE_INPUT, "Mic 3", 3, "2"},       {JIX_DEVGRP_AUDIO_OUTPUT, "Front", 1, "0-1"},
      {JIX_DEVGRP_AUDIO_OUTPUT, "Sub", 3, "2"},
  };
  for (const auto& c : kDevs) {
    SCOPED_TRACE(c.sName);
    const int d = getDevMapDevPtrForLogicalDev(c.nDevGrp, c.sName);
    ASSERT_GE(d, 0);
    const tyDev& dev = gaDev[static_cast<size_t>(d)];
    EXPECT_EQ(dev.sPhysicalDev, "Stage Box");
    const bool bInput = c.nDevGrp == JIX_DEVGRP_LIVE_INPUT;
    EXPECT_EQ(bInput ? dev.nFirst1BasedInputChan : dev.nFirst1BasedOutputChan, c.nFirst1Based);
    EXPECT_EQ(bInput ? dev.sSMSInputChans : dev.sSMSOutputChans, c.sServerChans);
  }
  EXPECT_TRUE(grASIOGroup.bGroupCreated);
  EXPECT_TRUE(grASIOGroup.bInterfaceOpen);
  const std::vector<std::string> aSent = server_.commands();
  for (const char* sCommand : {"config set asiogroup \"JIX ASIOGROUP\" interface \"Stage Box\"",
                               "config set interface \"JIX ASIOGROUP\" inputs 8 outputs 8 samplerate 48000"})
    EXPECT_NE(std::find(aSent.begin(), aSent.end(), sCommand), aSent.end()) << sCommand;
}

// A pan typed in any accepted form reads back as the position it stored.
// The fade picker opened beside a live input's fade-out time: its default
// is the production's audio-file fade-out, not the live inputs' own; OK
// stores time and type on the item and the panel's field shows the time.
// A cue of a live input alone imported from a production whose input and
// output this one lacks: both are created here, in the production and its
// device map, so the imported cue names devices that are there.
TEST_F(EditorLiveInput, ALiveInputCueImportedAloneBringsItsInputAndOutput) {
  const int l1 = addCue("L1");
  aCue[l1].sDescr = "Mic 3 on the sub";
  const int j = addSub(l1, "I");
  const int k = addItem(j, {});
  aAud[k].bExists = aAud[k].bAudTypeI = true;
  aAud[k].sInputLogicalDev[0] = "Mic 3";
  aAud[k].sLogicalDev[0] = "Sub";
  load();
  takeBoxes();
  const std::string sOther = folder_ + "Other.jix11";
  std::filesystem::copy_file(sShowFile_, sOther);
  // This production has neither the sub output nor the third microphone.
  for (auto& d : grProd.aAudioLogicalDevs)
    if (d.sLogicalDev == "Sub") d = tyAudioLogicalDev{};
  outputs_.pop_back();
  grProd.aLiveInputLogicalDevs[2] = tyLiveInputLogicalDev{};
  grProd.aInGrps[0] = tyInGrp{};
  gnLastCue = gnLastSub = gnLastAud = 0;
  q1_ = cueOf("Q1", 400);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1_));
  const auto has = [](const auto& aDevs, const std::string& sName) {
    return std::any_of(aDevs.begin(), aDevs.end(), [&](const auto& d) { return d.sLogicalDev == sName; });
  };
  ASSERT_FALSE(has(grProd.aAudioLogicalDevs, "Sub"));
  ASSERT_FALSE(has(grProd.aLiveInputLogicalDevs, "Mic 3"));

  ASSERT_NO_FATAL_FAILURE(openCueImportWith(sOther));
  ASSERT_EQ(guiCountGadgetItems(gWIM.grdAddCues), 1) << takeBoxes();
  tickCueImportRows({"L1"});
  takeBoxes();
  const std::string sBoxes = addCueImportTickedBefore(0);
  EXPECT_NE(sBoxes.find("1 cue imported."), std::string::npos) << sBoxes;
  EXPECT_TRUE(has(grProd.aAudioLogicalDevs, "Sub")) << "the output the input plays on";
  EXPECT_TRUE(has(grProd.aLiveInputLogicalDevs, "Mic 3"));
  const int m = grProd.nDevMapPtr;
  ASSERT_GE(m, 0);
  for (const auto& [nGrp, sName] : {std::pair{1, "Sub"}, std::pair{6, "Mic 3"}}) {
    bool bMapped = false;
    for (int d = gaDevMap[static_cast<size_t>(m)].nFirstDevIndex; d >= 0; d = gaDev[static_cast<size_t>(d)].nNextDevIndex)
      bMapped |= gaDev[static_cast<size_t>(d)].bExists && gaDev[static_cast<size_t>(d)].nDevGrp == nGrp &&
                 gaDev[static_cast<size_t>(d)].sLogicalDev == sName;
    EXPECT_TRUE(bMapped) << sName << " is in the device map";
  }
  EXPECT_EQ(questions_->askedText(), "");
  WIM_Form_Unload();
}

TEST_F(EditorLiveInput, TheFadePickerOffersTheAudioFileDefaultAndStoresTimeAndType) {
  grProd.nDefFadeOutTime = 300;
  grProd.nDefFadeOutTimeI = 800;
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  const int nTime = item().nFadeOutTime;
  click(gWQI.btnFadeOutTime);
  ASSERT_TRUE(getWindowVisible(WEM)) << "the picker is open";
  const tyWEMGadgets& w = gWEM;
  EXPECT_EQ(guiGetWindowTitle(WEM), "Fade Out Time");
  EXPECT_EQ(guiGetGadgetText(w.lblFadeType), "Fade Out Type");
  ASSERT_EQ(guiCountGadgetItems(w.cboFadeType), 5) << "the fade-out types";
  ASSERT_TRUE(getEnabled(w.btnUseDefaults));
  click(w.btnUseDefaults);
  EXPECT_EQ(guiGetGadgetText(w.txtFadeValue), "0.300");
  guiSetActiveGadget(w.cboFadeType);
  settle();
  guiSetGadgetState(w.cboFadeType, indexForComboBoxData(w.cboFadeType, 4, -1));
  settle();
  EXPECT_TRUE(getEnabled(w.btnUseDefaults)) << "the type is not the default";
  click(w.btnOK);
  EXPECT_FALSE(getWindowVisible(WEM));
  EXPECT_EQ(item().nFadeOutTime, 300);
  EXPECT_EQ(item().nFadeOutType, 4);
  EXPECT_EQ(guiGetGadgetText(gWQI.txtFadeOutTime), "0.300");
  EXPECT_EQ(takeBoxes(), "");
  undo();
  undo();
  EXPECT_EQ(item().nFadeOutTime, nTime) << "two undos take type and time back";
}

TEST_F(EditorLiveInput, ATypedPanIsShownAsThePositionItStored) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  expectTypedPansReadBack(gWQI.txtPan[0], gWQI.sldPan[0], [this] { return item().fPan[0]; });
  EXPECT_EQ(takeBoxes(), "");
}

// A live input test goes on while its own row is chosen again, Cancel
// still shown, and ends when another live input row is chosen.
TEST_F(EditorLiveInput, ALiveTestKeepsItsCancelOnItsOwnRowAndEndsOnAnother) {
  q1_ = cueOf("Q1", 400);
  openEditorOnCue(q1_);
  ASSERT_EQ(gnCurrAudioDriver, JIX_DRV_SMS_ASIO);
  ASSERT_NO_FATAL_FAILURE(showDevicePage(JIX_DEVTAB_LIVE_INPUT));
  const auto& g = gWEPDev;
  const auto chooseRow = [this, &g](int r) {
    guiSetActiveGadget(g.txtLiveLogicalDev[static_cast<size_t>(r)]);
    settleAfter(40);
    guiSetActiveGadget(gWET.txtDummy);
    settleAfter(40);
  };
  chooseRow(0);
  ASSERT_EQ(gnCurrLiveDevNo, 0);
  ASSERT_EQ(getEnabled(g.cmdLiveTestStart), 1);
  click(g.cmdLiveTestStart);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_TRUE(gbLiveTestRunning) << "Mic 1 heard on " << guiGetGadgetText(g.cboOutputDevForLiveTest);
  EXPECT_FALSE(guiGadgetHidden(g.cmdLiveTestCancel));
  chooseRow(0);
  EXPECT_TRUE(gbLiveTestRunning) << "still running on its own row";
  EXPECT_FALSE(guiGadgetHidden(g.cmdLiveTestCancel)) << "and can be cancelled";
  EXPECT_TRUE(guiGadgetHidden(g.cmdLiveTestStart));
  EXPECT_EQ(getEnabled(g.cboOutputDevForLiveTest), 0) << "its output kept while it runs";
  chooseRow(1);
  ASSERT_EQ(gnCurrLiveDevNo, 1);
  EXPECT_FALSE(gbLiveTestRunning);
  EXPECT_TRUE(guiGadgetHidden(g.cmdLiveTestCancel));
  EXPECT_FALSE(guiGadgetHidden(g.cmdLiveTestStart));
}

// The test tone of an output row on the audio server: its generator is
// routed to the output's server channels at the test level, and Cancel
// mutes it and takes the route away.
TEST_F(EditorLiveInput, TheTestToneGoesToTheOutputsServerChannelsUntilCancelled) {
  ASSERT_NO_FATAL_FAILURE(openOnOutputs());
  const auto& g = gWEPDev;
  ASSERT_EQ(grProdForDevChgs.aAudioLogicalDevs[0].sLogicalDev, "Front");
  const auto sentSince = [this](size_t n) {
    const std::vector<std::string> all = server_.commands();
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(n, all.size())), all.end());
  };
  const auto has = [](const std::vector<std::string>& a, const std::string& s) {
    return std::find(a.begin(), a.end(), s) != a.end();
  };
  size_t nSeen = server_.commands().size();
  click(g.cmdTestToneContinuous);
  EXPECT_EQ(takeBoxes(), "");
  std::vector<std::string> sent = sentSince(nSeen);
  for (const char* sCommand : {"set gen 1000 shape sine freq 440", "set chan i1000 mute off gain 1",
                               "set chan x1000.0-1 gaindb -6.0 fadetime 0.2"})
    EXPECT_TRUE(has(sent, sCommand)) << sCommand;
  EXPECT_TRUE(grTestTone.bPlaying);
  EXPECT_FALSE(guiGadgetHidden(g.cmdTestToneCancel));
  nSeen = server_.commands().size();
  click(g.cmdTestToneCancel);
  sent = sentSince(nSeen);
  for (const char* sCommand : {"set chan i1000 mute on", "set chan x1000.0-1 gain 0"})
    EXPECT_TRUE(has(sent, sCommand)) << sCommand;
  EXPECT_FALSE(grTestTone.bPlaying);
}

// An output whose interface could not be opened and was ignored for this
// run has nothing to play its test tone on: the operator is told so, nothing
// goes to the server, and no tone is marked playing or confirmed as sent.
TEST_F(EditorLiveInput, ATestToneOnAnIgnoredOutputSaysItCannotBeActivated) {
  ASSERT_NO_FATAL_FAILURE(openOnOutputs());
  const auto& g = gWEPDev;
  const int p = getDevMapDevPtrForDevChgsLogicalDev(JIX_DEVGRP_AUDIO_OUTPUT, "Front", -1);
  ASSERT_GE(p, 0);
  tyDev& front = gaDevForDevChgs[static_cast<size_t>(p)];
  front.nPhysDevPtr = -1;
  front.bIgnoreDevThisRun = true;
  const size_t nSeen = server_.commands().size();
  for (const int nButton : {g.cmdTestToneShort, g.cmdTestToneContinuous}) {
    SCOPED_TRACE(nButton == g.cmdTestToneShort ? "short" : "continuous");
    click(nButton);
    EXPECT_EQ(takeBoxes(), "JIX 11\tFront: Audio Output device 'Stage Box' cannot be activated\n");
    EXPECT_FALSE(grTestTone.bPlaying);
    EXPECT_EQ(guiGetGadgetText(g.lblTestToneConfirm), "");
    EXPECT_TRUE(guiGadgetHidden(g.cmdTestToneCancel));
  }
  // The meters' polls go on; no setting reaches the server.
  const std::vector<std::string> all = server_.commands();
  for (size_t i = nSeen; i < all.size(); i++) EXPECT_NE(all[i].rfind("set ", 0), 0u) << all[i];
}

TEST_F(EditorLiveInput, InputsAreChosenOnceEachAndAGroupFillsTheFreeRows) {
  ASSERT_NO_FATAL_FAILURE(openOnNewLiveInput());
  EXPECT_EQ(guiCountGadgetItems(gWQI.cboInputLogicalDev[0]), 4) << "the empty entry and the three live inputs";
  EXPECT_EQ(guiCountGadgetItems(gWQI.cboLogicalDev[0]), 3) << "the empty entry, Front and Sub";
  EXPECT_EQ(guiGetGadgetItemText(gWQI.cboInGrp, 1), "Band");
  EXPECT_FALSE(Sld_GetEnabled(gWQI.sldInputLevel[0])) << "a row without an input";
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[0], "Mic 1"));
  EXPECT_EQ(item().sInputLogicalDev[0], "Mic 1");
  EXPECT_EQ(item().sInputDBLevel[0], grProd.aLiveInputLogicalDevs[0].sDfltInputDevDBLevel);
  EXPECT_FLOAT_EQ(item().fInputBVLevel[0], dbStringToLevel(item().sInputDBLevel[0]));
  EXPECT_EQ(guiGetGadgetText(gWQI.txtInputDBLevel[0]), item().sInputDBLevel[0]);
  EXPECT_EQ(getOwnState(gWQI.optOn[0]), 1);
  EXPECT_EQ(getOwnState(gWQI.optOff[0]), 0);
  EXPECT_TRUE(Sld_GetEnabled(gWQI.sldInputLevel[0]));

  // The same input on a second row is refused and the row stays empty.
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[1], "Mic 1"));
  EXPECT_EQ(takeBoxes(), "JIX 11\tLive Input Mic 1 has already been selected for this cue\n");
  EXPECT_EQ(item().sInputLogicalDev[1], "");
  EXPECT_EQ(guiGetGadgetText(gWQI.cboInputLogicalDev[1]), "");

  // The group adds its members that are not there yet, in member order.
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInGrp, "Band"));
  EXPECT_EQ(item().sInputLogicalDev[1], "Mic 3");
  EXPECT_EQ(item().sInputLogicalDev[2], "Mic 2");
  EXPECT_EQ(item().sInputLogicalDev[3], "");
  EXPECT_EQ(guiGetGadgetText(gWQI.cboInputLogicalDev[1]), "Mic 3");
  EXPECT_EQ(guiGetGadgetText(gWQI.cboInGrp), "") << "the group combo is ready for the next group";
  undo();
  EXPECT_EQ(item().sInputLogicalDev[1], "") << "the group's additions are one undo step";
  EXPECT_EQ(item().sInputLogicalDev[2], "");
  EXPECT_EQ(item().sInputLogicalDev[0], "Mic 1");
  redo();
  EXPECT_EQ(item().sInputLogicalDev[2], "Mic 2");

  // Off disables the input's level; the stored level stays.
  const float fLevel = item().fInputBVLevel[1];
  click(gWQI.optOff[1]);
  EXPECT_TRUE(item().bInputOff[1]);
  EXPECT_EQ(getOwnState(gWQI.optOff[1]), 1);
  EXPECT_EQ(getOwnState(gWQI.optOn[1]), 0);
  EXPECT_FALSE(Sld_GetEnabled(gWQI.sldInputLevel[1]));
  EXPECT_FALSE(getEnabled(gWQI.txtInputDBLevel[1]));
  EXPECT_FLOAT_EQ(item().fInputBVLevel[1], fLevel);
  click(gWQI.optOn[1]);
  EXPECT_FALSE(item().bInputOff[1]);
  EXPECT_TRUE(Sld_GetEnabled(gWQI.sldInputLevel[1]));
  EXPECT_EQ(takeBoxes(), "");

  // Each row's On and Off are a pair of their own: switching one row leaves
  // the marks of the others as they are.
  click(gWQI.optOff[2]);
  for (int n : {0, 1}) {
    EXPECT_EQ(getOwnState(gWQI.optOn[n]), 1) << "row " << n;
    EXPECT_EQ(getOwnState(gWQI.optOff[n]), 0) << "row " << n;
  }
  click(gWQI.optOff[0]);
  EXPECT_EQ(getOwnState(gWQI.optOff[2]), 1) << "row 2 stays off";
  EXPECT_EQ(getOwnState(gWQI.optOn[1]), 1) << "row 1 stays on";
  click(gWQI.optOn[0]);
  EXPECT_EQ(getOwnState(gWQI.optOn[0]), 1);
  EXPECT_EQ(getOwnState(gWQI.optOff[0]), 0);
  EXPECT_EQ(getOwnState(gWQI.optOff[2]), 1) << "row 2 stays off";
  EXPECT_TRUE(item().bInputOff[2]);
  EXPECT_FALSE(item().bInputOff[0]);
}

// An input group named in the production's devices after the panel was
// built is offered when the sub-cue is shown again.
TEST_F(EditorLiveInput, AGroupNamedAfterThePanelWasBuiltIsOffered) {
  ASSERT_NO_FATAL_FAILURE(openOnNewLiveInput());
  const int s = nEditSubPtr;
  ASSERT_EQ(guiCountGadgetItems(gWQI.cboInGrp), 2) << "the empty entry and Band";
  ASSERT_NO_FATAL_FAILURE(showDevicePage(JIX_DEVTAB_IN_GRP));
  grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;  // no question at Apply
  click(gWEPDev.txtInGrpName[1]);
  typeInto(gWEPDev.txtInGrpName[1], "Choir");
  click(gWEPDev.cmdApplyDevChgs);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(grProd.aInGrps[1].sInGrpName, "Choir");
  clickNode(aSub[s].nNodeKey);
  ASSERT_EQ(nEditSubPtr, s);
  ASSERT_EQ(guiCountGadgetItems(gWQI.cboInGrp), 3);
  EXPECT_EQ(guiGetGadgetItemText(gWQI.cboInGrp, 2), "Choir");
  EXPECT_EQ(guiGetGadgetItemData(gWQI.cboInGrp, 2), 1) << "the group's index";
  EXPECT_EQ(guiGetGadgetState(gWQI.cboInGrp), 0);
}

// A row switched off stays off when its input is changed: its level is not
// offered while the row shows Off.
TEST_F(EditorLiveInput, AnotherInputOnARowSwitchedOffKeepsItsLevelClosed) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  click(gWQI.optOff[0]);
  ASSERT_TRUE(item().bInputOff[0]);
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[0], "Mic 2"));
  ASSERT_EQ(item().sInputLogicalDev[0], "Mic 2");
  EXPECT_TRUE(item().bInputOff[0]);
  EXPECT_EQ(getOwnState(gWQI.optOff[0]), 1);
  EXPECT_FALSE(Sld_GetEnabled(gWQI.sldInputLevel[0]));
  EXPECT_FALSE(getEnabled(gWQI.txtInputDBLevel[0]));
  click(gWQI.optOn[0]);
  EXPECT_TRUE(Sld_GetEnabled(gWQI.sldInputLevel[0]));
  EXPECT_TRUE(getEnabled(gWQI.txtInputDBLevel[0]));
  EXPECT_EQ(takeBoxes(), "");
}

// A row emptied lets go of its Off: the next input chosen there starts on,
// with its level offered. An Undo brings the input back off.
TEST_F(EditorLiveInput, AnInputChosenOnARowEmptiedSinceItWasSwitchedOffIsOn) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  click(gWQI.optOff[0]);
  ASSERT_TRUE(item().bInputOff[0]);
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[0], ""));
  ASSERT_EQ(item().sInputLogicalDev[0], "");
  EXPECT_FALSE(item().bInputOff[0]) << "an empty row is switched nothing";
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[0], "Mic 2"));
  ASSERT_EQ(item().sInputLogicalDev[0], "Mic 2");
  EXPECT_FALSE(item().bInputOff[0]);
  EXPECT_EQ(getOwnState(gWQI.optOn[0]), 1);
  EXPECT_EQ(getOwnState(gWQI.optOff[0]), 0);
  EXPECT_TRUE(Sld_GetEnabled(gWQI.sldInputLevel[0]));
  EXPECT_TRUE(getEnabled(gWQI.txtInputDBLevel[0]));
  undo();  // the two choices of the row are one step
  ASSERT_EQ(item().sInputLogicalDev[0], "Mic 1");
  EXPECT_TRUE(item().bInputOff[0]) << "the emptying undone";
  EXPECT_EQ(getOwnState(gWQI.optOff[0]), 1);
  EXPECT_EQ(takeBoxes(), "");
}

// A row emptied holds no device, as a fresh row (or one of a production
// saved and opened again) does: the next output chosen there brings its own
// default level and pan, not the production's default the emptying left.
TEST_F(EditorLiveInput, AnOutputChosenOnARowEmptiedEarlierTakesItsOwnDefaults) {
  ASSERT_NO_FATAL_FAILURE(openOnNewLiveInput());
  for (tyAudioLogicalDev& d : grProd.aAudioLogicalDevs)
    if (d.sLogicalDev == "Front") {
      d.sDfltDBLevel = "-10.0";
      d.fDfltPan = -0.5f;
    }
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[1], "Sub"));
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[1], ""));
  ASSERT_EQ(item().sLogicalDev[1], "");
  ASSERT_NE(item().sDBLevel[1], "-10.0");
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[1], "Front"));
  EXPECT_EQ(item().sDBLevel[1], "-10.0");
  EXPECT_FLOAT_EQ(item().fBVLevel[1], dbStringToLevel("-10.0"));
  EXPECT_FLOAT_EQ(item().fSavedBVLevel[1], item().fBVLevel[1]);
  EXPECT_FLOAT_EQ(item().fPan[1], -0.5f);
  EXPECT_EQ(guiGetGadgetText(gWQI.txtDBLevel[1]), "-10.0");
  EXPECT_EQ(Sld_GetValue(gWQI.sldPan[1]), panToSliderValue(-0.5f));
  // A row that had a device keeps its level and pan for the next one.
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[1], "Sub"));
  EXPECT_EQ(item().sDBLevel[1], "-10.0");
  EXPECT_EQ(takeBoxes(), "");
}

// The cue's picture and its display panel follow the inputs switched on and
// off in the editor at once: with every input off the picture is the
// switched-off one and the panel names no device to fade.
TEST_F(EditorLiveInput, SwitchingInputsOffShowsAtOnceOnTheCuesPictureAndPanel) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[1], "Mic 2"));
  const int j = nEditSubPtr;
  const auto panelDevice = [j] { return panelDeviceOf(j); };
  const int nOn = gaCueTypeImage[PIC_LIVE_INPUT], nOff = gaCueTypeImage[PIC_LIVE_INPUT_OFF];
  ASSERT_NE(nOn, nOff);
  ASSERT_EQ(getCueTypeImage(j), nOn);
  run(700);  // the display panels filled
  ASSERT_EQ(panelDevice(), "Front");

  struct Step {
    std::function<void()> act;
    int nInputsOn, nInputsOff;
    bool bOffPicture;
    const char* sPanelDevice;
  };
  const Step steps[] = {
      {[this] { click(gWQI.optOff[0]); }, 1, 1, false, "Front"},
      {[this] { click(gWQI.optOff[1]); }, 0, 2, true, ""},
      {[this] { undo(); }, 1, 1, false, "Front"},
      {[this] { redo(); }, 0, 2, true, ""},
      {[this] { click(gWQI.optOn[1]); }, 1, 1, false, "Front"},
      // The one input left on taken away leaves only the one switched off.
      {[this] { pick(gWQI.cboInputLogicalDev[1], ""); }, 0, 1, true, ""},
  };
  for (size_t i = 0; i < std::size(steps); i++) {
    steps[i].act();
    run(700);
    EXPECT_EQ(item().nInputsOnCount, steps[i].nInputsOn) << "step " << i;
    EXPECT_EQ(item().nInputsOffCount, steps[i].nInputsOff) << "step " << i;
    EXPECT_EQ(getCueTypeImage(j), steps[i].bOffPicture ? nOff : nOn) << "step " << i;
    EXPECT_EQ(panelDevice(), steps[i].sPanelDevice) << "step " << i;
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A cue whose one sub-cue is a live input shows in the editor's tree the
// switched-off picture while all its inputs are off, as its cue picture does.
TEST_F(EditorLiveInput, TheTreeShowsALiveInputCueSwitchedOffAtOnce) {
  q1_ = cueOf("Q1", 400);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1_));
  pressEditorButton(kAddLiveInputCue);
  ASSERT_EQ(takeBoxes(), "");
  const int c = nEditCuePtr;
  ASSERT_NE(c, q1_);
  ASSERT_TRUE(aSub[nEditSubPtr].bSubTypeI);
  ASSERT_LT(aSub[nEditSubPtr].nNextSubIndex, 0) << "the new cue has its live input alone";
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[0], "Mic 1"));
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[1], "Mic 2"));
  const int nOn = gaProdTreeIcon[JIX_TREE_ICON_I], nOff = gaProdTreeIcon[JIX_TREE_ICON_I_OFF];
  ASSERT_NE(nOn, nOff);
  EXPECT_EQ(treePictureOfCue(c), nOn);
  const struct {
    std::function<void()> act;
    int nPicture;
    const char* sStep;
  } steps[] = {
      {[this] { click(gWQI.optOff[0]); }, nOn, "one of two off"},
      {[this] { click(gWQI.optOff[1]); }, nOff, "both off"},
      {[this] { undo(); }, nOn, "undone"},
      {[this] { redo(); }, nOff, "redone"},
      {[this] { click(gWQI.optOn[1]); }, nOn, "one on again"},
      {[this] { pick(gWQI.cboInputLogicalDev[1], ""); }, nOff, "the one on taken away"},
  };
  for (const auto& step : steps) {
    step.act();
    EXPECT_EQ(treePictureOfCue(c), step.nPicture) << step.sStep;
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A live input named on a row of the device pages past the sixteenth is
// offered to the input rows as the first ones are, once the panel takes the
// production's devices again.
TEST_F(EditorLiveInput, ALiveInputPastTheSixteenthSlotIsOfferedToTheInputRows) {
  ASSERT_NO_FATAL_FAILURE(openOnNewLiveInput());
  tyLiveInputLogicalDev& d = grProd.aLiveInputLogicalDevs[20];
  d.sLogicalDev = "Mic 21";
  d.nDevType = JIX_DEVTYPE_LIVE_INPUT;
  d.nNumInputChans = 1;
  WQI_populateCboInputLogicalDevs();
  EXPECT_EQ(guiCountGadgetItems(gWQI.cboInputLogicalDev[0]), 5) << "the empty entry and the four live inputs";
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[0], "Mic 21"));
  EXPECT_EQ(item().sInputLogicalDev[0], "Mic 21");
  EXPECT_EQ(guiGetGadgetText(gWQI.cboInputLogicalDev[0]), "Mic 21");
}

TEST_F(EditorLiveInput, OutputDevicesTakeTheirDefaultsAndOnlyStereoOffersPan) {
  ASSERT_NO_FATAL_FAILURE(openOnNewLiveInput());
  const tyAudioLogicalDev& front = grProd.aAudioLogicalDevs[0];
  ASSERT_EQ(front.sLogicalDev, "Front");
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[0], "Front"));
  EXPECT_EQ(item().sLogicalDev[0], "Front");
  EXPECT_EQ(item().nDevId[0], front.nDevId);
  EXPECT_EQ(item().sDBLevel[0], front.sDfltDBLevel);
  EXPECT_FLOAT_EQ(item().fBVLevel[0], dbStringToLevel(front.sDfltDBLevel));
  EXPECT_FLOAT_EQ(item().fSavedBVLevel[0], item().fBVLevel[0]);
  EXPECT_EQ(Sld_GetValue(gWQI.sldLevel[0]), levelToSliderValue(item().fBVLevel[0], 1.0f));
  EXPECT_EQ(guiGetGadgetText(gWQI.txtDBLevel[0]), front.sDfltDBLevel);
  EXPECT_TRUE(Sld_GetEnabled(gWQI.sldPan[0])) << "Front has two channels";
  EXPECT_TRUE(getEnabled(gWQI.txtPan[0]));
  EXPECT_EQ(guiGetGadgetText(gWQI.txtPan[0]), "500");
  EXPECT_FALSE(getEnabled(gWQI.btnCenter[0])) << "the pan is centred already";

  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[1], "Sub"));
  EXPECT_EQ(item().sLogicalDev[1], "Sub");
  EXPECT_TRUE(Sld_GetEnabled(gWQI.sldLevel[1]));
  EXPECT_FALSE(Sld_GetEnabled(gWQI.sldPan[1])) << "Sub has one channel";
  EXPECT_FALSE(getEnabled(gWQI.txtPan[1]));
  EXPECT_EQ(item().nFirstDev, 0);
  EXPECT_EQ(item().nLastDev, 1);
  undo();
  EXPECT_EQ(item().sLogicalDev[1], "");
  EXPECT_EQ(guiGetGadgetText(gWQI.cboLogicalDev[1]), "") << "the panel shows the undone choice";
  redo();
  EXPECT_EQ(item().sLogicalDev[1], "Sub");
  EXPECT_EQ(guiGetGadgetText(gWQI.cboLogicalDev[1]), "Sub");

  // The row cleared takes the production's default level and no pan.
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[1], ""));
  EXPECT_EQ(item().sLogicalDev[1], "");
  EXPECT_EQ(item().nDevId[1], -1);
  EXPECT_FALSE(Sld_GetEnabled(gWQI.sldLevel[1]));
  EXPECT_EQ(guiGetGadgetText(gWQI.txtDBLevel[1]), "");
  EXPECT_EQ(item().nLastDev, 0);
  EXPECT_EQ(takeBoxes(), "");
}

// A row without a device shows no level and no pan whether it was never
// used, emptied just now or shown again: the panel reads the same each time.
TEST_F(EditorLiveInput, ARowWithoutADeviceShowsNoLevelOrPanWhenShownAgain) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[1], "Mic 2"));
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[1], "Sub"));
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[1], ""));
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[1], ""));
  const auto texts = [](int n) {
    return guiGetGadgetText(gWQI.txtInputDBLevel[n]) + "|" + guiGetGadgetText(gWQI.txtDBLevel[n]) + "|" +
           guiGetGadgetText(gWQI.txtPan[n]);
  };
  EXPECT_EQ(texts(1), "||") << "emptied just now";
  const std::string sFirst = texts(0);
  displaySub(nEditSubPtr, 0, 0);
  settle();
  EXPECT_EQ(texts(0), sFirst) << "the row with devices as before";
  EXPECT_NE(guiGetGadgetText(gWQI.txtDBLevel[0]), "");
  EXPECT_EQ(texts(1), "||") << "emptied earlier, shown again";
  EXPECT_EQ(texts(2), "||") << "never used";
  EXPECT_FALSE(getEnabled(gWQI.txtDBLevel[2]));
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorLiveInput, LevelsAndPansAreStoredUnderUndoAndRefusedTextsLeaveThemAlone) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  typeInto(gWQI.txtInputDBLevel[0], "-12");
  EXPECT_FLOAT_EQ(item().fInputBVLevel[0], dbStringToLevel("-12"));
  EXPECT_EQ(Sld_GetValue(gWQI.sldInputLevel[0]), levelToSliderValue(dbStringToLevel("-12"), 1.0f))
      << "the typed level moves the input's slider";
  typeInto(gWQI.txtDBLevel[0], "-3.5");
  EXPECT_EQ(item().sDBLevel[0], "-3.5");
  EXPECT_FLOAT_EQ(item().fBVLevel[0], dbStringToLevel("-3.5"));
  EXPECT_FLOAT_EQ(item().fSavedBVLevel[0], item().fBVLevel[0]);
  EXPECT_EQ(Sld_GetValue(gWQI.sldLevel[0]), levelToSliderValue(dbStringToLevel("-3.5"), 1.0f));

  const struct {
    const char* sText;
    float fPan;
  } kPans[] = {{"250", -0.5f}, {"0", -1.0f}, {"1000", 1.0f}, {"500", 0.0f}, {"750", 0.5f}};
  for (const auto& c : kPans) {
    SCOPED_TRACE(c.sText);
    typeInto(gWQI.txtPan[0], c.sText);
    EXPECT_FLOAT_EQ(item().fPan[0], c.fPan);
    EXPECT_FLOAT_EQ(item().fSavedPan[0], c.fPan);
    EXPECT_EQ(Sld_GetValue(gWQI.sldPan[0]), panToSliderValue(c.fPan));
    EXPECT_EQ(getEnabled(gWQI.btnCenter[0]), c.fPan != 0.0f);
  }
  EXPECT_EQ(takeBoxes(), "");

  // Refused texts: a box each, the stored values unchanged.
  for (int g : {gWQI.txtDBLevel[0], gWQI.txtInputDBLevel[0], gWQI.txtPan[0]}) {
    SCOPED_TRACE(getGadgetName(g));
    typeInto(g, g == gWQI.txtPan[0] ? "1200" : "loud");
    EXPECT_NE(takeBoxes(), "");
    EXPECT_FLOAT_EQ(item().fBVLevel[0], dbStringToLevel("-3.5"));
    EXPECT_FLOAT_EQ(item().fInputBVLevel[0], dbStringToLevel("-12"));
    EXPECT_FLOAT_EQ(item().fPan[0], 0.5f);
    EXPECT_FALSE(WQI_valGadget(g)) << "the editor stays on the sub-cue";
    takeBoxes();
    typeInto(g, g == gWQI.txtPan[0] ? "750" : (g == gWQI.txtDBLevel[0] ? "-3.5" : "-12"));
    EXPECT_EQ(takeBoxes(), "");
  }

  // Center, then its undo.
  click(gWQI.btnCenter[0]);
  EXPECT_FLOAT_EQ(item().fPan[0], 0.0f);
  EXPECT_EQ(Sld_GetValue(gWQI.sldPan[0]), 500);
  EXPECT_FALSE(getEnabled(gWQI.btnCenter[0]));
  undo();
  EXPECT_FLOAT_EQ(item().fPan[0], 0.5f);

  // A click on a slider sets the level it points at.
  clickSliderAt(gWQI.sldLevel[0], aSldVars[gWQI.sldLevel[0]].nCanvasWidth / 4);
  const float fClicked = sliderValueToLevel(Sld_GetValue(gWQI.sldLevel[0]), 1.0f);
  ASSERT_LT(fClicked, dbStringToLevel("-3.5"));
  EXPECT_EQ(item().sDBLevel[0], levelToDBString(fClicked));
  EXPECT_EQ(item().fBVLevel[0], dbStringToLevel(item().sDBLevel[0])) << "the level of the text it shows";
  EXPECT_EQ(guiGetGadgetText(gWQI.txtDBLevel[0]), levelToDBString(fClicked));
  clickSliderAt(gWQI.sldInputLevel[0], aSldVars[gWQI.sldInputLevel[0]].nCanvasWidth * 3 / 4);
  const float fInput = sliderValueToLevel(Sld_GetValue(gWQI.sldInputLevel[0]), 1.0f);
  EXPECT_GT(fInput, dbStringToLevel("-12"));
  EXPECT_EQ(guiGetGadgetText(gWQI.txtInputDBLevel[0]), levelToDBString(fInput));
  EXPECT_EQ(item().fInputBVLevel[0], dbStringToLevel(item().sInputDBLevel[0]));
  undo();
  EXPECT_FLOAT_EQ(item().fInputBVLevel[0], dbStringToLevel("-12"));
  EXPECT_EQ(takeBoxes(), "");
}

// A cleared level field plays at the full level, and shows and keeps that
// level's text as the other panels' device rows do, for an input's level and
// an output's alike.
TEST_F(EditorLiveInput, AClearedLevelShowsAndKeepsTheFullLevelItPlaysAt) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  for (const bool bInput : {true, false}) {
    SCOPED_TRACE(bInput ? "input" : "output");
    const int nField = bInput ? gWQI.txtInputDBLevel[0] : gWQI.txtDBLevel[0];
    auto text = [&] { return bInput ? std::string(item().sInputDBLevel[0]) : std::string(item().sDBLevel[0]); };
    auto level = [&] { return bInput ? item().fInputBVLevel[0] : item().fBVLevel[0]; };
    typeInto(nField, "-20");
    ASSERT_EQ(text(), "-20.0");
    clearField(nField);
    EXPECT_EQ(takeBoxes(), "") << "an empty level is accepted";
    EXPECT_FLOAT_EQ(level(), 1.0f) << "it plays at the full level";
    EXPECT_EQ(text(), "0.0") << "the stored text names the level it plays at";
    EXPECT_EQ(guiGetGadgetText(nField), "0.0") << "the field shows it";
    EXPECT_EQ(Sld_GetValue(bInput ? gWQI.sldInputLevel[0] : gWQI.sldLevel[0]), levelToSliderValue(1.0f, 1.0f));
  }
}

// An input's or an output's level set on its fader between two tenths of a
// decibel plays at the level of the text beside it, which the production
// file keeps: saved and opened again, the sub-cue plays what it played.
TEST_F(EditorLiveInput, ALevelSetOnItsFaderIsTheLevelOfItsTextAndOutlivesAReopening) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  const struct {
    const char* sFader;
    int nSlider;
    void (*handle)(int);
    bool bInput;
  } kFaders[] = {
      {"input", gWQI.sldInputLevel[0], &WQI_sldInputLevel_Common, true},
      {"output", gWQI.sldLevel[0], &WQI_sldLevel_Common, false},
  };
  auto level = [](const tyAud& a, bool bInput) { return bInput ? a.fInputBVLevel[0] : a.fBVLevel[0]; };
  auto text = [](const tyAud& a, bool bInput) {
    return bInput ? std::string(a.sInputDBLevel[0]) : std::string(a.sDBLevel[0]);
  };
  std::map<bool, float> held;
  for (const auto& f : kFaders) {
    SCOPED_TRACE(f.sFader);
    Sld_SetValue(f.nSlider, levelToSliderValue(dbStringToLevel(f.bInput ? "-12.0" : "-20.0"), 1.0f) + 3, 1);
    f.handle(0);
    const std::string sShown = guiGetGadgetText(f.bInput ? gWQI.txtInputDBLevel[0] : gWQI.txtDBLevel[0]);
    ASSERT_EQ(sShown, f.bInput ? "-12.0" : "-20.0") << "the fader stands just above the tenth";
    EXPECT_EQ(text(item(), f.bInput), sShown);
    EXPECT_EQ(level(item(), f.bInput), dbStringToLevel(sShown)) << "it plays at the level its text shows";
    if (!f.bInput) {
      EXPECT_EQ(item().fSavedBVLevel[0], item().fBVLevel[0]);
    }
    held[f.bInput] = level(item(), f.bInput);
  }
  EXPECT_EQ(takeBoxes(), "");
  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  int k = -1;
  for (int j = aCue[1].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].bSubTypeI) k = aSub[j].nFirstAudIndex;
  ASSERT_GT(k, 0);
  for (const bool bInput : {true, false}) {
    SCOPED_TRACE(bInput ? "input" : "output");
    EXPECT_EQ(level(aAud[k], bInput), held[bInput]) << "the reopened sub-cue plays what it played";
  }
}

// While the preview plays, the output fader moved between two tenths plays
// the level its text shows and stays under the hand: it is not set back to
// the rounded level's own place at each step of a drag.
TEST_F(EditorLiveInput, AnOutputFaderMovedWhileThePreviewPlaysStaysWhereItWasPut) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  click(gWQI.btnEditPlay);
  ASSERT_EQ(item().nAudState, JIX_CUE_STATE_PLAYING);
  const int nSlider = gWQI.sldLevel[0];
  for (const char* sNear : {"-20.0", "-6.0"}) {
    SCOPED_TRACE(sNear);
    const int v = levelToSliderValue(dbStringToLevel(sNear), 1.0f) + 3;
    Sld_SetValue(nSlider, v, 1);
    WQI_sldLevel_Common(0);
    ASSERT_EQ(guiGetGadgetText(gWQI.txtDBLevel[0]), sNear);
    EXPECT_EQ(item().fCurrLevel[0], dbStringToLevel(sNear)) << "it plays at the level its text shows";
    EXPECT_EQ(Sld_GetValue(nSlider), v) << "the fader stays where it was put";
  }
  click(gWQI.btnEditStop);
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorLiveInput, FadesAreCheckedAsTimes) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  const struct {
    int tyWQIGadgets::*pField;
    const char* sText;
    const char* sShown;
    int nTime;  // -1: refused, the time unchanged
  } kCases[] = {
      {&tyWQIGadgets::txtFadeInTime, "2.5", "2.500", 2500},
      {&tyWQIGadgets::txtFadeInTime, "", "", -2},
      {&tyWQIGadgets::txtFadeOutTime, "1", "1.000", 1000},
      {&tyWQIGadgets::txtFadeOutTime, "soon", nullptr, -1},
      {&tyWQIGadgets::txtFadeOutTime, "end", nullptr, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sText);
    const bool bIn = c.pField == &tyWQIGadgets::txtFadeInTime;
    const int nBefore = bIn ? item().nFadeInTime : item().nFadeOutTime;
    typeOrClear(gWQI.*c.pField, c.sText);
    const int nNow = bIn ? item().nFadeInTime : item().nFadeOutTime;
    const std::string sBoxes = takeBoxes();
    if (c.nTime == -1) {
      EXPECT_NE(sBoxes, "");
      EXPECT_EQ(nNow, nBefore);
      EXPECT_FALSE(WQI_valGadget(gWQI.*c.pField));
      takeBoxes();
      typeInto(gWQI.*c.pField, "1");
    } else {
      EXPECT_EQ(sBoxes, "");
      EXPECT_EQ(nNow, c.nTime);
      EXPECT_EQ(guiGetGadgetText(gWQI.*c.pField), c.sShown);
    }
  }
  EXPECT_EQ(takeBoxes(), "");
  undo();
  EXPECT_EQ(item().nFadeOutTime, -2) << "undo takes the fade-out back";
  EXPECT_FALSE(getEnabled(gWQI.btnEditFadeOut)) << "the preview is idle";
  EXPECT_FALSE(getEnabled(gWQI.btnEditStop));
  EXPECT_TRUE(getVisible(gWQI.btnEditPlay));
  EXPECT_FALSE(getVisible(gWQI.btnEditPause));
}

// The preview's transport: each button's step moves the item, and the
// buttons, the state text and the device choices follow the item's state,
// also when a fade out ends the preview by itself.
TEST_F(EditorLiveInput, ThePreviewsButtonsFollowTheItemAndHoldItsDevicesWhileItRuns) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  typeInto(gWQI.txtFadeOutTime, "1");
  const struct {
    const char* sStep;
    int tyWQIGadgets::*pButton;  // nullptr: the time the fade out takes passes
    int nState;
    bool bPlay, bPause, bStop, bFadeOut, bDevices;
    const char* sState;  // the state text the panel shows
  } kSteps[] = {
      {"play", &tyWQIGadgets::btnEditPlay, JIX_CUE_STATE_PLAYING, false, true, true, true, false, "Live"},
      {"pause", &tyWQIGadgets::btnEditPause, JIX_CUE_STATE_PAUSED, true, false, true, false, false, "Paused"},
      {"resume", &tyWQIGadgets::btnEditPlay, JIX_CUE_STATE_PLAYING, false, true, true, true, false, "Live"},
      {"fade out", &tyWQIGadgets::btnEditFadeOut, JIX_CUE_STATE_FADING_OUT, false, true, true, false, false, "Fading Out"},
      {"faded", nullptr, JIX_CUE_STATE_READY, true, false, false, false, true, "Ready"},
      {"play again", &tyWQIGadgets::btnEditPlay, JIX_CUE_STATE_PLAYING, false, true, true, true, false, "Live"},
      {"stop", &tyWQIGadgets::btnEditStop, JIX_CUE_STATE_COMPLETED, true, false, false, false, true, "Completed"},
  };
  for (const auto& c : kSteps) {
    SCOPED_TRACE(c.sStep);
    if (c.pButton) click(gWQI.*c.pButton);
    else settleAfter(1200);
    EXPECT_EQ(item().nAudState, c.nState);
    EXPECT_EQ(getVisible(gWQI.btnEditPlay) != 0, c.bPlay);
    EXPECT_EQ(getVisible(gWQI.btnEditPause) != 0, c.bPause);
    EXPECT_EQ(getEnabled(gWQI.btnEditStop) != 0, c.bStop);
    EXPECT_EQ(getEnabled(gWQI.btnEditFadeOut) != 0, c.bFadeOut);
    settleAfter(20);
    EXPECT_EQ(guiGetGadgetText(gWQI.lblInfo), c.sState);
    for (int g : {gWQI.cboInputLogicalDev[0], gWQI.cboLogicalDev[1], gWQI.cboInGrp})
      EXPECT_EQ(getEnabled(g) != 0, c.bDevices) << getGadgetName(g);
  }
  EXPECT_EQ(takeBoxes(), "");
}

// An output level half typed while the preview fades out is left as typed,
// through the fade and through the rows going back to the stored levels as
// the fade ends the preview; leaving the box stores what was typed.
TEST_F(EditorLiveInput, AnOutputLevelTypedWhileThePreviewFadesIsKeptAsTyped) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  typeInto(gWQI.txtFadeOutTime, "2");
  click(gWQI.btnEditPlay);
  ASSERT_EQ(item().nAudState, JIX_CUE_STATE_PLAYING);
  click(gWQI.btnEditFadeOut);
  ASSERT_EQ(item().nAudState, JIX_CUE_STATE_FADING_OUT);
  const int g = gWQI.txtDBLevel[0];
  typeAndStay(g, "-2");
  for (int i = 0; i < 5; i++) {
    run(100);
    editUpdateDisplay(1);
    settle();
  }
  ASSERT_EQ(item().nAudState, JIX_CUE_STATE_FADING_OUT);
  EXPECT_EQ(guiGetGadgetText(g), "-2") << "half typed, while the preview fades";
  ASSERT_TRUE(runUntil([&] { return item().nAudState == JIX_CUE_STATE_READY; }, 3000)) << "the fade ends the preview";
  settleAfter(100);
  editUpdateDisplay(1);
  settle();
  EXPECT_EQ(guiGetGadgetText(g), "-2") << "half typed, after the preview";
  guiInjectText(g, "5");
  settle();
  guiSetActiveGadget(gWET.txtDummy);
  settleAfter(40);
  EXPECT_EQ(item().sDBLevel[0], "-25.0");
  EXPECT_FLOAT_EQ(item().fBVLevel[0], dbStringToLevel("-25"));
  EXPECT_EQ(takeBoxes(), "");
}

// A level clicked on the slider leaves the slider's base mark where it was;
// a preview with a fade-in, whose slider then follows the level up from
// silence, marks the level the fade-in ends at on this panel's slider.
TEST_F(EditorLiveInput, APreviewWithAFadeInMarksTheStoredLevelOnThePanelsSlider) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  typeInto(gWQI.txtFadeInTime, "1");
  const int nSlider = gWQI.sldLevel[0];
  clickSliderAt(nSlider, aSldVars[nSlider].nCanvasWidth / 4);
  const int nStored = levelToSliderValue(item().fBVLevel[0], 1.0f);
  ASSERT_NE(Sld_GetBaseVal(nSlider), nStored) << "the click moves the level, not the base mark";
  click(gWQI.btnEditPlay);
  EXPECT_EQ(item().nAudState, JIX_CUE_STATE_FADING_IN);
  EXPECT_EQ(Sld_GetBaseVal(nSlider), nStored);
  click(gWQI.btnEditStop);
  EXPECT_EQ(takeBoxes(), "");
}

// A level and a pan set for an output row, typed or on the sliders, move
// the faders of the cue's panel in the main window while the cue stands
// idle, to the level and pan it starts at; an Undo moves them back.
TEST_F(EditorLiveInput, ALevelAndPanSetForAnOutputMoveThePanelsFaders) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  run(700);  // the display panels filled
  int nPnl = -1;
  for (size_t n = 0; n < gaDispPanel.size() && nPnl < 0; n++)
    if (Pnl_Exists(static_cast<int>(n)) && gaDispPanel[n].nSubPtr == nEditSubPtr) nPnl = static_cast<int>(n);
  ASSERT_GE(nPnl, 0) << "a panel shows the live input";
  const tyPnlVars& p = gaPnlVars[static_cast<size_t>(nPnl)];
  ASSERT_TRUE(gaDispPanel[static_cast<size_t>(nPnl)].bDevPanAvail[0]) << "Front pans";
  const int nLevel0 = Sld_GetValue(p.sldLevel[0]), nPan0 = Sld_GetValue(p.sldPan[0]);
  ASSERT_EQ(nLevel0, levelToSliderValue(item().fBVLevel[0], item().fTrimFactor[0])) << "at the row's level";
  const int nTyped = levelToSliderValue(dbStringToLevel("-12"), item().fTrimFactor[0]);
  ASSERT_NE(nTyped, nLevel0);

  typeInto(gWQI.txtDBLevel[0], "-12");
  run(700);
  EXPECT_EQ(Sld_GetValue(p.sldLevel[0]), nTyped) << "the typed level";
  typeInto(gWQI.txtPan[0], "250");
  run(700);
  EXPECT_EQ(Sld_GetValue(p.sldPan[0]), 250) << "the typed pan";
  undo();
  run(700);
  EXPECT_EQ(Sld_GetValue(p.sldPan[0]), nPan0) << "the pan undone";
  clickSliderAt(gWQI.sldLevel[0], aSldVars[gWQI.sldLevel[0]].nCanvasWidth / 4);
  run(700);
  EXPECT_EQ(Sld_GetValue(p.sldLevel[0]), levelToSliderValue(item().fBVLevel[0], item().fTrimFactor[0]))
      << "the level set on the slider";
  EXPECT_NE(Sld_GetValue(p.sldLevel[0]), nTyped);
  clickSliderAt(gWQI.sldPan[0], aSldVars[gWQI.sldPan[0]].nCanvasWidth * 3 / 4);
  run(700);
  const int nPanSet = Sld_GetValue(gWQI.sldPan[0]);
  ASSERT_GT(nPanSet, 500);
  EXPECT_EQ(Sld_GetValue(p.sldPan[0]), nPanSet) << "the pan set on the slider";
  // With a fade-in the cue starts silent, which its fader shows.
  typeInto(gWQI.txtFadeInTime, "1");
  typeInto(gWQI.txtDBLevel[0], "-6");
  run(700);
  EXPECT_EQ(Sld_GetValue(p.sldLevel[0]), levelToSliderValue(0.0f, item().fTrimFactor[0])) << "fading in";
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(EditorLiveInput, TheSubCueIsSavedAndReadBackAsEdited) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInGrp, "Band"));
  click(gWQI.optOff[2]);
  typeInto(gWQI.txtInputDBLevel[0], "-9");
  typeInto(gWQI.txtDBLevel[0], "-4.5");
  typeInto(gWQI.txtPan[0], "300");
  typeInto(gWQI.txtFadeInTime, "1.25");
  ASSERT_EQ(takeBoxes(), "");
  EXPECT_EQ(guiGetGadgetText(gWQI.cboInputLogicalDev[0]), "Mic 1");
  EXPECT_EQ(guiGetGadgetText(gWQI.txtInputDBLevel[0]), "-9.0");
  EXPECT_EQ(guiGetGadgetText(gWQI.cboLogicalDev[0]), "Front");
  EXPECT_EQ(guiGetGadgetText(gWQI.txtDBLevel[0]), "-4.5");
  EXPECT_EQ(guiGetGadgetText(gWQI.txtPan[0]), "300");
  EXPECT_EQ(guiGetGadgetText(gWQI.txtFadeInTime), "1.250");
  EXPECT_EQ(getOwnState(gWQI.optOff[2]), 1);
  EXPECT_EQ(Sld_GetValue(gWQI.sldPan[0]), 300);
  picture("live-input-panel.png");

  ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen());
  EXPECT_EQ(questions_->askedText(), "");
  int k = -1;
  for (int j = aCue[1].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
    if (aSub[j].bSubTypeI) k = aSub[j].nFirstAudIndex;
  ASSERT_GT(k, 0);
  const tyAud& a = aAud[k];
  EXPECT_EQ(a.sInputLogicalDev[0], "Mic 1");
  EXPECT_EQ(a.sInputLogicalDev[1], "Mic 3");
  EXPECT_EQ(a.sInputLogicalDev[2], "Mic 2");
  EXPECT_NEAR(a.fInputBVLevel[0], dbStringToLevel("-9"), 1e-5);
  EXPECT_TRUE(a.bInputOff[2]);
  EXPECT_FALSE(a.bInputOff[1]);
  EXPECT_EQ(a.sLogicalDev[0], "Front");
  EXPECT_NEAR(a.fBVLevel[0], dbStringToLevel("-4.5"), 1e-5);
  EXPECT_NEAR(a.fSavedPan[0], panStringToPan("300"), 1e-5);
  EXPECT_EQ(a.nFadeInTime, 1250);
  EXPECT_EQ(a.nFadeOutTime, -2);
}

// The server's side of the preview: the commands it is sent, in words (the
// server splits them at blanks), the questions ("get ...") left out.
class EditorLiveInputOnServer : public EditorLiveInput {
 protected:
  void mark() { nMark_ = server_.commands().size(); }
  std::vector<std::string> sinceMark() const {
    const std::vector<std::string> all = server_.commands();
    std::vector<std::string> out;
    for (size_t i = nMark_; i < all.size(); ++i)
      if (all[i].rfind("get ", 0) != 0) out.push_back(inWords(all[i]));
    return out;
  }
  static std::string inWords(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] != ' ' || (!out.empty() && out.back() != ' ')) out += s[i];
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  static std::string midi(const char* sDB) { return makeSMSGainMIDIString(dbStringToLevel(sDB)); }
  // One step of the operator's and a command it sends.
  struct tySentStep {
    const char* sStep;
    std::function<void()> act;
    const char* sSent;
  };
  // Each step sends its command; the item is then in state nState (-1: any).
  void expectEachStepSends(const std::vector<tySentStep>& aSteps, int nState) {
    for (const tySentStep& c : aSteps) {
      SCOPED_TRACE(c.sStep);
      mark();
      c.act();
      std::string sSent;
      for (const std::string& x : sinceMark()) sSent += x + "\n";
      EXPECT_NE(sSent.find(c.sSent), std::string::npos) << sSent;
      if (nState >= 0) {
        EXPECT_EQ(item().nAudState, nState);
      }
    }
  }
  size_t nMark_ = 0;
};

// Mic 1 (server input 0) and Mic 3 (input 2) to Front (outputs 0 and 1) and
// Sub (output 2), Mic 2 switched off: the preview's fade-in runs on the
// server's gain table and ends at the exact gains, each typed level and pan
// reaches the crosspoints it belongs to with the input and output levels
// together, pause and resume mute and unmute them, and the fade-out and the
// stop take them to silence.
TEST_F(EditorLiveInputOnServer, LevelsFadesAndThePreviewBecomeTheServersGainCommands) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[1], "Sub"));
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInGrp, "Band"));
  click(gWQI.optOff[2]);
  typeInto(gWQI.txtInputDBLevel[0], "-6");
  typeInto(gWQI.txtInputDBLevel[1], "-10");
  typeInto(gWQI.txtDBLevel[0], "-3");
  typeInto(gWQI.txtDBLevel[1], "-4");
  typeInto(gWQI.txtFadeInTime, "1");
  typeInto(gWQI.txtFadeOutTime, "2");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(item().sInputLogicalDev[1], "Mic 3");
  const std::string sAll = "x0.0 x0.1 x0.2 x2.0 x2.1 x2.2";

  using Lines = std::vector<std::string>;
  const struct {
    const char* sStep;
    std::function<void()> act;
    int nState;
    Lines sent;  // the first commands the step sends
  } kSteps[] = {
      {"play",
       [&] { click(gWQI.btnEditPlay); },
       JIX_CUE_STATE_FADING_IN,
       {"set chan x0.0 x0.1 gain 0 chan x2.0 x2.1 gain 0 chan x0.2 gain 0 chan x2.2 gain 0 chan x0.0 x0.1 gainmidi " +
            midi("-9") + " fadetime 1 chan x0.2 gainmidi " +
            midi("-10") + " fadetime 1 chan x2.0 x2.1 gainmidi " + midi("-13") + " fadetime 1 chan x2.2 gainmidi " +
            midi("-14") + " fadetime 1",
        "set chan " + sAll + " mute off"}},
      {"faded in",
       [&] { settleAfter(1000); },
       JIX_CUE_STATE_PLAYING,
       {"set chan x0.0 x0.1 gaindb -9.0 fadetime 0.5 chan x0.2 gaindb -10.0 fadetime 0.5 chan x2.0 x2.1 gaindb -13.0 "
        "fadetime 0.5 chan x2.2 gaindb -14.0 fadetime 0.5"}},
      {"Front's level typed",
       [&] { typeInto(gWQI.txtDBLevel[0], "-10"); },
       JIX_CUE_STATE_PLAYING,
       {"set chan x0.0 x0.1 gaindb -16.0 chan x2.0 x2.1 gaindb -20.0"}},
      {"Mic 1's level typed",
       [&] { typeInto(gWQI.txtInputDBLevel[0], "-20"); },
       JIX_CUE_STATE_PLAYING,
       {"set chan x0.0 x0.1 gaindb -30.0", "set chan x0.2 gaindb -24.0"}},
      {"Front panned right",
       [&] { typeInto(gWQI.txtPan[0], "750"); },
       JIX_CUE_STATE_PLAYING,
       {"set chan x0.0 gaindb -36.0 chan x0.1 gaindb -30.0 chan x2.0 gaindb -26.0 chan x2.1 gaindb -20.0"}},
      {"pause", [&] { click(gWQI.btnEditPause); }, JIX_CUE_STATE_PAUSED, {"set chan " + sAll + " mute on"}},
      {"resume", [&] { click(gWQI.btnEditPlay); }, JIX_CUE_STATE_PLAYING, {"set chan " + sAll + " mute off"}},
      {"fade out", [&] { click(gWQI.btnEditFadeOut); }, JIX_CUE_STATE_FADING_OUT, {"set chan " + sAll + " gain 0 fadetime 2"}},
      {"faded out", [&] { settleAfter(2100); }, JIX_CUE_STATE_READY, {}},
      {"play again",
       [&] { click(gWQI.btnEditPlay); },
       JIX_CUE_STATE_FADING_IN,
       {"set chan x0.0 gain 0 chan x0.1 gain 0 chan x2.0 gain 0 chan x2.1 gain 0 chan x0.2 gain 0 chan x2.2 gain 0 "
        "chan x0.0 gainmidi " + midi("-36.0206") + " fadetime 1 chan x0.1 gainmidi " + midi("-30") +
            " fadetime 1 chan x0.2 gainmidi " + midi("-24") + " fadetime 1 chan x2.0 gainmidi " + midi("-26.0206") +
            " fadetime 1 chan x2.1 gainmidi " + midi("-20") + " fadetime 1 chan x2.2 gainmidi " + midi("-14") + " fadetime 1",
        "set chan " + sAll + " mute off"}},
      {"stop", [&] { click(gWQI.btnEditStop); }, JIX_CUE_STATE_COMPLETED, {"set chan " + sAll + " gain 0 fadetime 0.1"}},
  };
  for (const auto& c : kSteps) {
    SCOPED_TRACE(c.sStep);
    mark();
    c.act();
    EXPECT_EQ(item().nAudState, c.nState);
    const Lines sent = sinceMark();
    std::string sAllSent;
    for (const std::string& x : sent) sAllSent += x + "\n";
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + std::min(sent.size(), c.sent.size())), c.sent) << sAllSent;
    // The preview opened the item again: the input that is off has no
    // server input and no crosspoint.
    EXPECT_EQ(item().sInputChanList, "0 2");
    EXPECT_EQ(item().sInputXChanList, sAll);
  }
  EXPECT_EQ(takeBoxes(), "");
}

// Levels and a pan typed while the preview plays, then undone or redone:
// each undo and redo sends the crosspoints the levels put back at once, as
// the typing itself did (Mic 1 and Front start at -3 dB each).
TEST_F(EditorLiveInputOnServer, AnUndoneLevelOrPanReachesTheServerWhileThePreviewPlays) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  click(gWQI.btnEditPlay);
  settleAfter(600);
  ASSERT_EQ(item().nAudState, JIX_CUE_STATE_PLAYING);
  const std::vector<tySentStep> aSteps = {
      {"Front's level typed", [&] { typeInto(gWQI.txtDBLevel[0], "-10"); }, "set chan x0.0 x0.1 gaindb -13.0"},
      {"the level undone", [&] { undo(); settleAfter(20); }, "set chan x0.0 x0.1 gaindb -6.0"},
      {"the level redone", [&] { redo(); settleAfter(20); }, "set chan x0.0 x0.1 gaindb -13.0"},
      {"Mic 1's level typed", [&] { typeInto(gWQI.txtInputDBLevel[0], "-6"); }, "set chan x0.0 x0.1 gaindb -16.0"},
      {"Mic 1's level undone", [&] { undo(); settleAfter(20); }, "set chan x0.0 x0.1 gaindb -13.0"},
      {"Front panned right", [&] { typeInto(gWQI.txtPan[0], "750"); }, "set chan x0.0 gaindb -19.0 chan x0.1 gaindb -13.0"},
      {"the pan undone", [&] { undo(); settleAfter(20); }, "set chan x0.0 x0.1 gaindb -13.0"},
  };
  expectEachStepSends(aSteps, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(takeBoxes(), "");
}

// Levels and a pan typed while the preview is paused reach the crosspoints
// at once, as they do while it plays, so that the resume, which unmutes
// them, is heard at what the rows show (Mic 1 and Front start at -3 dB each).
TEST_F(EditorLiveInputOnServer, LevelsAndAPanTypedWhilePausedAreHeardFromTheResume) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  click(gWQI.btnEditPlay);
  settleAfter(600);
  click(gWQI.btnEditPause);
  settleAfter(100);
  ASSERT_EQ(item().nAudState, JIX_CUE_STATE_PAUSED);
  const std::vector<tySentStep> aSteps = {
      {"Front's level typed", [&] { typeInto(gWQI.txtDBLevel[0], "-10"); }, "set chan x0.0 x0.1 gaindb -13.0"},
      {"Mic 1's level typed", [&] { typeInto(gWQI.txtInputDBLevel[0], "-6"); }, "set chan x0.0 x0.1 gaindb -16.0"},
      {"Front panned right", [&] { typeInto(gWQI.txtPan[0], "750"); }, "set chan x0.0 gaindb -22.0 chan x0.1 gaindb -16.0"},
      {"resumed", [&] { click(gWQI.btnEditPlay); settleAfter(100); }, "set chan x0.0 x0.1 mute off"},
  };
  expectEachStepSends(aSteps, -1);
  EXPECT_EQ(item().nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(takeBoxes(), "");
}

// A live input playing in the show, shown again in the editor, is put back
// at its rows' levels on the server, and it goes on from them: a level change had taken
// Front to -20 dB, and the input level typed afterwards is heard with
// Front's row level, not with the level the change had left (Mic 1 and
// Front start at -3 dB each; the server's input 0 to its outputs 0 and 1).
TEST_F(EditorLiveInputOnServer, APlayingInputShownAgainGoesOnFromItsRowsLevels) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  const int j = nEditSubPtr;
  go();
  settleAfter(600);
  ASSERT_EQ(item().nAudState, JIX_CUE_STATE_PLAYING);
  // What a level change to -20 dB sends and leaves in the item.
  const float fChanged = dbStringToLevel("-20");
  setLevelsAny(k_, 0, fChanged, JIX_PAN_UNCHANGED, -1, 0);
  item().fDevReqdLevel[0] = item().fCurrLevel[0] = item().fCurrTotalLevel[0] = fChanged;
  settleAfter(20);
  ASSERT_EQ(item().nAudState, JIX_CUE_STATE_PLAYING);
  const std::vector<tySentStep> aSteps = {
      {"shown again", [&] { clickNode(aCue[q1_].nNodeKey); clickNode(aSub[j].nNodeKey); }, "set chan x0.0 x0.1 gaindb -6.0"},
      {"Mic 1's level typed", [&] { typeInto(gWQI.txtInputDBLevel[0], "-6"); }, "set chan x0.0 x0.1 gaindb -9.0"},
  };
  expectEachStepSends(aSteps, JIX_CUE_STATE_PLAYING);
  EXPECT_FLOAT_EQ(item().fCurrLevel[0], item().fBVLevel[0]) << "the level it plays at";
  EXPECT_EQ(takeBoxes(), "");
}

// What the editor changes on a live input whose channels are open and idle
// plays so in the show: a Go from the main window, the editor still open,
// starts the crosspoints of the inputs on and the outputs named at that Go,
// not those of the opening that showing the sub-cue made. Mic 1 is the
// server's input 0, Mic 3 its input 2; Front its outputs 0 and 1, Sub its
// output 2. Each Go is stopped again before the next change.
TEST_F(EditorLiveInputOnServer, WhatTheEditorChangesOnAnIdleOpeningPlaysSoInTheShow) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[1], "Mic 3"));
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[1], "Sub"));
  const char* const kAll = "x0.0 x0.1 x0.2 x2.0 x2.1 x2.2";
  ASSERT_EQ(item().sInputXChanList, kAll);
  const struct {
    const char* sStep;
    std::function<void()> act;
    const char* sInputs;
    const char* sXChans;
  } kSteps[] = {
      {"Mic 1 switched off", [&] { click(gWQI.optOff[0]); }, "2", "x2.0 x2.1 x2.2"},
      {"switching off undone", [&] { undo(); }, "0 2", kAll},
      {"and redone", [&] { redo(); }, "2", "x2.0 x2.1 x2.2"},
      {"Mic 1 switched on again", [&] { click(gWQI.optOn[0]); }, "0 2", kAll},
      {"Mic 3's row emptied", [&] { pick(gWQI.cboInputLogicalDev[1], ""); }, "0", "x0.0 x0.1 x0.2"},
      {"Sub's row emptied", [&] { pick(gWQI.cboLogicalDev[1], ""); }, "0", "x0.0 x0.1"},
  };
  for (const auto& c : kSteps) {
    SCOPED_TRACE(c.sStep);
    ASSERT_EQ(item().nFileState, 1);
    ASSERT_FALSE(wqi::active(item().nAudState));
    c.act();
    mark();
    go();
    settleAfter(200);
    EXPECT_EQ(item().sInputChanList, c.sInputs);
    EXPECT_EQ(item().sInputXChanList, c.sXChans);
    bool bSent = false;
    for (const std::string& x : sinceMark()) bSent = bSent || x == "set chan " + std::string(c.sXChans) + " mute off";
    EXPECT_TRUE(bSent) << "the Go unmutes the crosspoints of the inputs on and the outputs named";
    stopEverything(-1, 1, 1);
    settleAfter(200);
  }
  EXPECT_EQ(item().bInputOff[0], false);
  EXPECT_EQ(takeBoxes(), "");
}

// A fade-in set or taken away in the editor on a live input whose channels
// are open and idle is heard so at the next Go from the main window: set, the
// crosspoints start from silence and fade to their level; taken away, they
// start at it. Mic 1 and Front stand at their default -3 dB: the server's
// input 0 to its outputs 0 and 1 at -6 dB. Each Go is stopped again.
TEST_F(EditorLiveInputOnServer, AFadeInChangedOnAnIdleOpeningIsHeardAtTheShowsGo) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  const struct {
    const char* sStep;
    std::function<void()> act;
    int nFadeIn, nState;
    std::string sGains;  // the Go's commands for the crosspoints, bar the unmute
  } kSteps[] = {
      {"set", [&] { typeInto(gWQI.txtFadeInTime, "2"); }, 2000, JIX_CUE_STATE_FADING_IN,
       "set chan x0.0 x0.1 gain 0 chan x0.0 x0.1 gainmidi " + midi("-6") + " fadetime 2\n"},
      // With Q1's audio file, which starts in the same command.
      {"taken away", [&] { clearField(gWQI.txtFadeInTime); }, -2, JIX_CUE_STATE_PLAYING,
       "set chan px0.0 px1.1 gaindb 0.0 chan x0.0 x0.1 gaindb -6.0\n"},
  };
  for (const auto& c : kSteps) {
    SCOPED_TRACE(c.sStep);
    ASSERT_EQ(item().nFileState, 1);
    ASSERT_FALSE(wqi::active(item().nAudState));
    c.act();
    ASSERT_EQ(item().nFadeInTime, c.nFadeIn);
    mark();
    go();
    settleAfter(200);
    EXPECT_EQ(item().nAudState, c.nState);
    std::string sGains, sAll;
    for (const std::string& x : sinceMark()) {
      sAll += x + "\n";
      if (x.find("x0.0 x0.1") != std::string::npos && x.find("mute") == std::string::npos) sGains += x + "\n";
    }
    EXPECT_EQ(sGains, c.sGains) << sAll;
    stopEverything(-1, 1, 1);
    settleAfter(200);
  }
  EXPECT_EQ(takeBoxes(), "");
}

// A level the operator nudged while the live input played holds for that
// play only: stopped and played again from the main window, the input fades
// in from silence to its own level, not starting at the nudged one. Mic 1
// and Front stand at their default -3 dB: the server's input 0 to its
// outputs 0 and 1 at -6 dB; Front is moved to -20 dB on the cue's panel.
TEST_F(EditorLiveInputOnServer, ANudgedLevelDoesNotOutliveThePlayOnAReplay) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  typeInto(gWQI.txtFadeInTime, "1");
  ASSERT_EQ(item().nFadeInTime, 1000);
  go();
  settleAfter(1300);
  ASSERT_EQ(item().nAudState, JIX_CUE_STATE_PLAYING);
  int nPnl = -1;
  for (size_t n = 0; n < gaDispPanel.size(); n++)
    if (Pnl_Exists(static_cast<int>(n)) && gaDispPanel[n].nSubPtr == nEditSubPtr) nPnl = static_cast<int>(n);
  ASSERT_GE(nPnl, 0) << "no panel shows the live input";
  sldCueVol_Common(nPnl, 0, levelToSliderValue(dbStringToLevel("-20"), item().fTrimFactor[0]));
  settleAfter(100);
  ASSERT_TRUE(item().bLevelAdjusted[0]) << "the nudge was not taken";
  stopEverything(-1, 1, 1);
  settleAfter(200);
  mark();
  go();
  settleAfter(200);
  EXPECT_EQ(item().nAudState, JIX_CUE_STATE_FADING_IN);
  std::string sGains, sAll;
  for (const std::string& x : sinceMark()) {
    sAll += x + "\n";
    if (x.find("x0.0 x0.1") != std::string::npos && x.find("mute") == std::string::npos) sGains += x + "\n";
  }
  // With Q1's audio file, which starts in the same command; the stop left
  // the crosspoints at silence.
  EXPECT_EQ(sGains, "set chan px0.0 px1.1 gaindb 0.0 chan x0.0 x0.1 gainmidi " + midi("-6") + " fadetime 1\n") << sAll;
  stopEverything(-1, 1, 1);
  settleAfter(200);
  EXPECT_EQ(takeBoxes(), "");
}

// A live input that fades in, its level moved on its panel while it waits
// for its Go: it starts at the moved level and plays there, as an audio file
// does, rather than being shown fading up to its own level (and its fader
// put back there) while the server holds the moved one. Mic 1 and Front
// stand at their default -3 dB; Front is moved to -20 dB: the server's
// input 0 to its outputs 0 and 1 at -23 dB.
TEST_F(EditorLiveInputOnServer, ALevelMovedOnAWaitingCuesPanelIsTheLevelItPlaysAt) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  typeInto(gWQI.txtFadeInTime, "1");
  ASSERT_EQ(item().nFadeInTime, 1000);
  ASSERT_FALSE(wqi::active(item().nAudState));
  run(700);  // the display panels filled
  int nPnl = -1;
  for (size_t n = 0; n < gaDispPanel.size(); n++)
    if (Pnl_Exists(static_cast<int>(n)) && gaDispPanel[n].nSubPtr == nEditSubPtr) nPnl = static_cast<int>(n);
  ASSERT_GE(nPnl, 0) << "no panel shows the live input";
  const float fMoved = dbStringToLevel("-20");
  sldCueVol_Common(nPnl, 0, levelToSliderValue(fMoved, item().fTrimFactor[0]));
  settleAfter(100);
  ASSERT_TRUE(item().bLevelAdjusted[0]) << "the move was not taken";
  const float fHeld = item().fCurrLevel[0];
  ASSERT_NEAR(fHeld, fMoved, fMoved * 0.01f);
  mark();
  go();
  settleAfter(200);
  EXPECT_EQ(item().nAudState, JIX_CUE_STATE_PLAYING) << "no fade-in runs";
  settleAfter(1300);
  EXPECT_EQ(item().nAudState, JIX_CUE_STATE_PLAYING);
  EXPECT_FLOAT_EQ(item().fCurrLevel[0], fHeld) << "the level shown and kept is the moved one";
  // Every gain the crosspoints are sent, at the start or when the fade time
  // is over, is the moved level, with no fade.
  std::string sAll;
  int nGains = 0;
  for (const std::string& x : sinceMark()) {
    sAll += x + "\n";
    if (x.find("x0.0 x0.1") == std::string::npos || x.find("mute") != std::string::npos) continue;
    nGains++;
    EXPECT_NE(x.find("chan x0.0 x0.1 gaindb -23.0"), std::string::npos) << sAll;
    EXPECT_EQ(x.find("gainmidi"), std::string::npos) << sAll;
    EXPECT_EQ(x.find("fadetime"), std::string::npos) << sAll;
  }
  EXPECT_GE(nGains, 1) << sAll;
  stopEverything(-1, 1, 1);
  settleAfter(200);
  EXPECT_EQ(takeBoxes(), "");
}

// A live input playing while the editor shows another sub-cue: a level the
// bulk edit writes to its output row reaches the server's crosspoints at
// once, and its undo takes them back (Mic 1 and Front start at -3 dB each).
TEST_F(EditorLiveInputOnServer, ABulkEditLevelAndItsUndoReachAPlayingInputTheEditorDoesNotShow) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  go();
  settleAfter(600);
  ASSERT_EQ(item().nAudState, JIX_CUE_STATE_PLAYING);
  clickNode(aCue[q1_].nNodeKey);
  clickNode(aSub[aCue[q1_].nFirstSubIndex].nNodeKey);
  ASSERT_NE(nEditAudPtr, k_) << "the editor shows the cue's file";
  const auto postToBulkEdit = [&](int nGadget, int nType) {
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_GADGET;
    ev.window = WBE;
    ev.gadget = nGadget;
    ev.type = nType;
    guiPostEvent(ev);
    settleAfter(20);
  };
  const auto writeFront = [&] {
    chooseMenu(WET, WET_mnuBulkEditCues);
    ASSERT_TRUE(guiIsWindow(WBE)) << takeBoxes();
    guiSetGadgetState(gWBE.cboField, indexForComboBoxData(gWBE.cboField, WBE_FLD_AUDIO_LEVELS, -1));
    postToBulkEdit(gWBE.cboField, GUI_TYPE_CHANGE);
    const int g = gWBE.grdBulkEdit;
    int nRow = -1;
    for (int r = 0; r < guiCountGadgetItems(g); ++r) {
      guiSetGadgetItemState(g, r, 0);
      if (gaBulkEditRow[static_cast<size_t>(r)].nRecPtr == k_) nRow = r;
    }
    ASSERT_GE(nRow, 0) << "the input's row is listed";
    typeInto(gWBE.txtNewValue2, "-10");
    guiSetGadgetItemState(g, nRow, GUI_ITEM_CHECKED);
    postToBulkEdit(g, GUI_TYPE_LEFT_CLICK);
    click(gWBE.btnOK);
    ASSERT_FALSE(guiIsWindow(WBE)) << takeBoxes();
  };
  const std::vector<tySentStep> aSteps = {
      {"Front's level written", [&] { writeFront(); }, "set chan x0.0 x0.1 gaindb -13.0"},
      {"the level undone", [&] { undo(); settleAfter(20); }, "set chan x0.0 x0.1 gaindb -6.0"},
      {"the level redone", [&] { redo(); settleAfter(20); }, "set chan x0.0 x0.1 gaindb -13.0"},
  };
  expectEachStepSends(aSteps, JIX_CUE_STATE_PLAYING);
  EXPECT_EQ(item().sDBLevel[0], "-10.0");
  stopEverything(-1, 1, 1);
  settleAfter(200);
  EXPECT_EQ(takeBoxes(), "");
}

// An audio file previewed from the editor with no fade-in has its gains sent
// as it opens: the play sends the play command and no "set" with nothing to
// set, which would cost the wait for the server's reply.
TEST_F(EditorLiveInputOnServer, AnAudioFilesPreviewSendsNoEmptySetCommand) {
  q1_ = cueOf("Q1", 400);
  ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q1_));
  ASSERT_EQ(gnCurrAudioDriver, JIX_DRV_SMS_ASIO);
  ASSERT_EQ(gsEditorSubType, "F") << "a cue of one sub-cue shows that sub-cue";
  mark();
  click(gWQF.btnEditPlay);
  settleAfter(100);
  std::string sAll;
  for (const std::string& x : sinceMark()) sAll += x + "\n";
  const std::vector<std::string> sent = sinceMark();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "play p0 p1"), sent.end()) << sAll;
  EXPECT_EQ(std::find(sent.begin(), sent.end(), "set"), sent.end()) << sAll;
  click(gWQF.btnEditStop);
  EXPECT_EQ(takeBoxes(), "");
}

// A live input faded in on two outputs starts on each from silence, whatever
// was changed on the idle opening after the fade-in was set: Sub's level
// typed after it holds Sub's crosspoint at silence, and Front's with it. Mic 1
// is the server's input 0; Front its outputs 0 and 1, Sub its output 2.
TEST_F(EditorLiveInputOnServer, AFadeInOnTwoOutputsStartsEachOfThemFromSilence) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[1], "Sub"));
  typeInto(gWQI.txtFadeInTime, "2");
  typeInto(gWQI.txtDBLevel[1], "-8");
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(item().sInputXChanList, "x0.0 x0.1 x0.2");
  ASSERT_FALSE(wqi::active(item().nAudState));
  mark();
  go();
  settleAfter(200);
  EXPECT_EQ(item().nAudState, JIX_CUE_STATE_FADING_IN);
  // Each crosspoint's phrases in the order the Go's gain commands give them.
  std::map<std::string, std::vector<std::string>> phrases;
  std::string sAll;
  for (const std::string& x : sinceMark()) {
    sAll += x + "\n";
    if (x.rfind("set ", 0) != 0 || x.find("mute") != std::string::npos) continue;
    std::vector<std::string> xchans;
    std::string sPhrase;
    const auto endPart = [&] {
      for (const std::string& c : xchans) phrases[c].push_back(sPhrase);
      xchans.clear();
      sPhrase.clear();
    };
    std::istringstream words(x.substr(4));
    for (std::string w; words >> w;) {
      if (w == "chan") {
        endPart();
      } else if (w[0] == 'x' && sPhrase.empty()) {
        xchans.push_back(w);
      } else {
        sPhrase += (sPhrase.empty() ? "" : " ") + w;
      }
    }
    endPart();
  }
  const struct {
    const char* sXChan;
    const char* sDB;  // the input's level and the output's together
  } kXChans[] = {{"x0.0", "-6"}, {"x0.1", "-6"}, {"x0.2", "-11"}};
  for (const auto& c : kXChans) {
    SCOPED_TRACE(c.sXChan);
    const std::vector<std::string>& p = phrases[c.sXChan];
    ASSERT_EQ(p.size(), 2u) << sAll;
    EXPECT_EQ(p[0], "gain 0") << sAll;
    EXPECT_EQ(p[1], "gainmidi " + midi(c.sDB) + " fadetime 2") << sAll;
  }
  stopEverything(-1, 1, 1);
  settleAfter(200);
  EXPECT_EQ(takeBoxes(), "");
}

// A level held on an idle opening for the item's next start reaches only the
// crosspoints the start opens: Front's pan typed, then Mic 1 switched off,
// the Go sets Mic 3's crosspoints and none of Mic 1's (the server's input 0),
// which would sound past the input switched off.
TEST_F(EditorLiveInputOnServer, ALevelHeldForAnInputSwitchedOffIsNotSentAtTheGo) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[1], "Mic 3"));
  typeInto(gWQI.txtPan[0], "300");
  click(gWQI.optOff[0]);
  ASSERT_EQ(takeBoxes(), "");
  ASSERT_EQ(item().sInputXChanList, "x2.0 x2.1");
  ASSERT_FALSE(wqi::active(item().nAudState));
  mark();
  go();
  settleAfter(200);
  EXPECT_EQ(item().nAudState, JIX_CUE_STATE_PLAYING);
  std::string sAll;
  bool bMic3 = false, bMic1 = false;
  for (const std::string& x : sinceMark()) {
    sAll += x + "\n";
    if (x.rfind("set ", 0) != 0) continue;
    bMic3 = bMic3 || x.find(" x2.0 ") != std::string::npos;
    bMic1 = bMic1 || x.find(" x0.") != std::string::npos;
  }
  EXPECT_TRUE(bMic3) << sAll;
  EXPECT_FALSE(bMic1) << sAll;
  stopEverything(-1, 1, 1);
  settleAfter(200);
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

namespace {

// A device moved to other channels of the server's interface in a new device
// map (saved as, which applies it): Mic 1 to input 4, or Front to outputs 5-6
// (where Q1's audio file, which plays on Front, goes too).
struct tyMovedDev {
  const char* sName;
  int nPage;  // the device page
  int nRow;
  bool bOutput;
  const char* sRange;
  const char* sMovedInputs, *sMovedXChans;  // what the live input then takes
  const char* sFileXChans;                  // and the audio file's playbacks
};
void PrintTo(const tyMovedDev& c, std::ostream* os) { *os << c.sName; }

class EditorLiveInputMapSwitch : public EditorLiveInputOnServer, public ::testing::WithParamInterface<tyMovedDev> {
 protected:
  void onDevicePage(int nPage) {
    clickNode(grProd.nNodeKey);
    guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
    settleAfter(40);
    guiSetGadgetState(gWEPDev.pnlDevs, indexForComboBoxData(gWEPDev.pnlDevs, nPage, -1));
    settleAfter(40);
  }
  // The live input previewed in the editor, then stopped: the server inputs
  // and crosspoints it took, and whether its commands named those crosspoints.
  std::string previewed() {
    clickNode(aSub[j_].nNodeKey);
    mark();
    click(gWQI.btnEditPlay);
    settleAfter(100);
    std::string s = item().sInputChanList + " | " + item().sInputXChanList;
    bool bSent = false;
    for (const std::string& c : sinceMark()) bSent = bSent || c.find(" " + item().sInputXChanList + " ") != std::string::npos;
    if (!bSent) s += " (not sent)";
    click(gWQI.btnEditStop);
    settleAfter(100);
    return s;
  }
  int j_ = 0;
};

// The live input follows the map in use onto the channels it gives, in the
// editor's preview and in the show, and back when the first map is applied
// again (the server's interface itself is the same for both maps).
TEST_P(EditorLiveInputMapSwitch, TheLiveInputTakesTheChannelsOfTheMapInUse) {
  const tyMovedDev& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  j_ = nEditSubPtr;
  const std::string sFirstMap = grProd.sDevMapName;
  const std::string sFirst = "0 | x0.0 x0.1";
  ASSERT_EQ(previewed(), sFirst);

  onDevicePage(c.nPage);
  ASSERT_NO_FATAL_FAILURE(pick(c.bOutput ? gWEPDev.cboOutputRange[c.nRow] : gWEPDev.cboInputRange[c.nRow], c.sRange));
  guiQueueRequesterAnswer("Touring");
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include
  click(gWEPDev.cmdSaveAsDevMap);
  takeBoxes();
  ASSERT_EQ(grProd.sDevMapName, "Touring") << "applied at once";
  const std::string sMoved = std::string(c.sMovedInputs) + " | " + c.sMovedXChans;
  EXPECT_EQ(previewed(), sMoved) << "in the editor";

  guiInjectCloseRequest(WET);
  settleAfter(400);
  ASSERT_FALSE(gbEditorOpen) << takeBoxes();
  mark();
  go();
  settleAfter(200);
  EXPECT_EQ(item().sInputChanList + " | " + item().sInputXChanList, sMoved) << "in the show";
  bool bSent = false;
  for (const std::string& x : sinceMark()) bSent = bSent || x == "set chan " + std::string(c.sMovedXChans) + " mute off";
  EXPECT_TRUE(bSent) << "the show's crosspoints are the moved device's";
  EXPECT_EQ(aAud[aSub[aCue[q1_].nFirstSubIndex].nFirstAudIndex].sPXChanList, c.sFileXChans) << "Q1's audio file";
  stopEverything(-1, 1, 1);
  settleAfter(200);

  clickToolBarButton(JIX_TBMB_EDITOR);
  ASSERT_TRUE(gbEditorOpen);
  onDevicePage(c.nPage);
  guiSetGadgetState(gWEPDev.cboDevMap, indexForComboBoxText(gWEPDev.cboDevMap, sFirstMap, -1));
  WEP_cboDevMap_Click();
  guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include
  click(gWEPDev.cmdApplyDevChgs);
  takeBoxes();
  ASSERT_EQ(grProd.sDevMapName, sFirstMap);
  EXPECT_EQ(previewed(), sFirst) << "the first map applied again";
  EXPECT_EQ(questions_->askedText(), "");
  EXPECT_EQ(takeBoxes(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Moves, EditorLiveInputMapSwitch,
    ::testing::Values(tyMovedDev{"MicOnAnotherInput", JIX_DEVTAB_LIVE_INPUT, 0, false, "4", "3", "x3.0 x3.1", "px0.0 px1.1"},
                      tyMovedDev{"FrontOnOtherOutputs", JIX_DEVTAB_AUDIO_OUTPUT, 0, true, "5-6", "0", "x0.4 x0.5", "px0.4 px1.5"}),
    [](const ::testing::TestParamInfo<tyMovedDev>& i) { return std::string(i.param.sName); });

}  // namespace

// An input group added to a cue whose inputs were all switched off shows at
// once: the tree's picture turns back to the live-input one, and the cue's
// row in the grid and its display panel name the inputs added.
TEST_F(EditorLiveInput, AGroupAddedToACueWithItsInputsOffShowsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(openOnNewLiveInputCue());
  const int c = nEditCuePtr, j = nEditSubPtr;
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[0], "Mic 1"));
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[0], "Front"));
  click(gWQI.optOff[0]);
  const int nOn = gaProdTreeIcon[JIX_TREE_ICON_I], nOff = gaProdTreeIcon[JIX_TREE_ICON_I_OFF];
  ASSERT_NE(nOn, nOff);
  ASSERT_EQ(treePictureOfCue(c), nOff);
  const auto panelDevice = [j] { return panelDeviceOf(j); };
  run(700);
  ASSERT_EQ(panelDevice(), "") << "no input on";

  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInGrp, "Band"));
  ASSERT_EQ(item().sInputLogicalDev[1], "Mic 3");
  ASSERT_EQ(item().sInputLogicalDev[2], "Mic 2");
  ASSERT_EQ(item().nInputsOnCount, 2);
  EXPECT_EQ(treePictureOfCue(c), nOn);
  EXPECT_EQ(cueListCell(c, JIX_GRDCUES_COL_DE), aCue[c].sDescr);
  EXPECT_NE(aCue[c].sDescr.find("Mic 3"), std::string::npos) << aCue[c].sDescr;
  run(700);
  EXPECT_EQ(panelDevice(), "Front");
  // Undone, the inputs go again and the picture with them.
  undo();
  EXPECT_EQ(item().sInputLogicalDev[1], "");
  EXPECT_EQ(treePictureOfCue(c), nOff);
  EXPECT_EQ(takeBoxes(), "");
}

// The cue list's row of a live-input cue names the output devices as they
// are chosen and cleared, not only once the cue is left.
TEST_F(EditorLiveInput, TheCueListRowNamesTheOutputsAsTheyAreChosen) {
  ASSERT_NO_FATAL_FAILURE(openOnNewLiveInputCue());
  const int c = nEditCuePtr;
  const auto devices = [c] { return cueListCell(c, JIX_GRDCUES_COL_SD); };
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboInputLogicalDev[0], "Mic 1"));
  ASSERT_EQ(devices(), "");
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[0], "Front"));
  EXPECT_EQ(devices(), "Front");
  EXPECT_EQ(devices(), loadDevInfoForSub(nEditSubPtr, 1));
  ASSERT_NO_FATAL_FAILURE(pick(gWQI.cboLogicalDev[0], ""));
  EXPECT_EQ(devices(), "");
  EXPECT_EQ(takeBoxes(), "");
}

// The preview plays only what reaches the server: without an input and an
// output to carry it there is nothing to hear, and Play stays greyed.
TEST_F(EditorLiveInput, PlayIsOfferedOnlyWithAnInputAndAnOutputOnTheServer) {
  ASSERT_NO_FATAL_FAILURE(openOnNewLiveInput());
  EXPECT_FALSE(getEnabled(gWQI.btnEditPlay)) << "no input and no output";
  const struct {
    int (tyWQIGadgets::*pCombo)[JIX_WQI_ROWS];
    const char* sDevice;
    bool bPlay;
  } kSteps[] = {
      {&tyWQIGadgets::cboInputLogicalDev, "Mic 1", false},
      {&tyWQIGadgets::cboLogicalDev, "Front", true},
      {&tyWQIGadgets::cboInputLogicalDev, "", false},
      {&tyWQIGadgets::cboInputLogicalDev, "Mic 2", true},
  };
  for (const auto& c : kSteps) {
    SCOPED_TRACE(c.sDevice);
    ASSERT_NO_FATAL_FAILURE(pick((gWQI.*c.pCombo)[0], c.sDevice));
    EXPECT_EQ(getEnabled(gWQI.btnEditPlay) != 0, c.bPlay);
    EXPECT_TRUE(getVisible(gWQI.btnEditPlay));
  }
  EXPECT_EQ(takeBoxes(), "");
}

// An output row whose stored device the production no longer has (left over
// from an earlier device set-up) shows no device, and the row is closed: no
// level, no pan, no Center for its pan, even off centre. Shown again while
// its channels are open, the item is not opened anew.
TEST_F(EditorLiveInput, AnOutputTheProductionLacksShowsNoPanAndNoCenter) {
  ASSERT_NO_FATAL_FAILURE(openWithMicOnFront());
  item().sLogicalDev[1] = "Gone";
  item().fPan[1] = item().fSavedPan[1] = 0.5f;
  ASSERT_EQ(item().nFileState, 1);
  displaySub(nEditSubPtr, 0, 0);
  settle();
  EXPECT_EQ(item().nFileState, 1);
  EXPECT_EQ(guiGetGadgetState(gWQI.cboLogicalDev[1]), -1);
  EXPECT_FALSE(getEnabled(gWQI.txtDBLevel[1]));
  EXPECT_FALSE(getEnabled(gWQI.txtPan[1]));
  EXPECT_FALSE(getEnabled(gWQI.btnCenter[1])) << "a pan the row cannot set is not centred from it";
  EXPECT_EQ(guiGetGadgetText(gWQI.txtDBLevel[1]) + "|" + guiGetGadgetText(gWQI.txtPan[1]), "|");
  EXPECT_EQ(guiGetGadgetText(gWQI.cboLogicalDev[0]), "Front") << "the row with a device as before";
  EXPECT_NE(guiGetGadgetText(gWQI.txtPan[0]), "");
  EXPECT_EQ(item().sLogicalDev[1], "Gone") << "the name is kept";
  EXPECT_EQ(takeBoxes(), "");
}
