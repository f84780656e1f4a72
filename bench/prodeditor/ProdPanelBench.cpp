// The production properties panel on a large production, offscreen, as the
// operator works it: the production node shown from a cue's node (the
// panel filled, its Devices tab's rows included), an output's rename
// applied on 5,000 cues that play on it, and the editor window with the
// panel built, shown and freed. The production has 32 outputs, 16 live
// inputs and every control-device row in use (16 control sends, 4 lighting,
// 4 cue control: the most the tables hold). Each figure is the wall time of
// the operation, the window layer's queued events handled as the event loop
// handles them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "EditorEnv.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "editor/EditorShared.h"
#include "editor/fmEditTree.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "platform/gui/Gui.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/fmEditProdDevs.h"
#include "startup/Globals.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"

namespace {

using showtest::ShowRunner;

// Without the audio server the panel has 32 output rows, and the WAV-file
// device 32 channels: every row is used, one channel each.
constexpr int kCues = 5000, kOutputs = 32, kLiveInputs = 16;

ShowRunner* gpShow = nullptr;

ShowRunner* theShow(benchmark::State& state) {
  static std::unique_ptr<ShowRunner> show;
  static std::string sError;
  if (!show && sError.empty()) {
    if (!jixtest::startGuiOffscreen()) {
      sError = "no window layer";
    } else {
      show = std::make_unique<ShowRunner>();
      gsAppDataPath = show->home_.path() + "/";
      jixtest::prepareEditorSession();
      for (int o = 1; o <= kOutputs; o++) show->addOutput(o == 1 ? "Front" : "O" + std::to_string(o), std::to_string(o));
      const std::string sTone = show->indexTone("tone.wav", showtest::framesOf(200));
      for (int c = 1; c <= kCues; c++) {
        const int q = show->addCue("Q" + std::to_string(c));
        aCue[q].sDescr = "Cue " + std::to_string(c);  // a cue without one may not be left
        show->addAudioSub(q, {sTone});
      }
      if (!show->loadShow(&sError)) {
        show.reset();
      } else {
        // The live inputs and the control devices by name and type; this
        // computer's map binds none of them.
        for (int l = 0; l < kLiveInputs; l++) {
          grProd.aLiveInputLogicalDevs[static_cast<size_t>(l)].sLogicalDev = "L" + std::to_string(l + 1);
          grProd.aLiveInputLogicalDevs[static_cast<size_t>(l)].nNumInputChans = 1;
        }
        for (size_t s = 0; s < grProd.aCtrlSendLogicalDevs.size(); s++) {
          grProd.aCtrlSendLogicalDevs[s].nDevType = s % 2 ? 7 : 8;  // network out, HTTP
          grProd.aCtrlSendLogicalDevs[s].sLogicalDev = "S" + std::to_string(s + 1);
        }
        for (size_t k = 0; k < grProd.aLightingLogicalDevs.size(); k++) {
          grProd.aLightingLogicalDevs[k].nDevType = 4;
          grProd.aLightingLogicalDevs[k].sLogicalDev = "LT" + std::to_string(k + 1);
        }
        for (size_t c = 0; c < grProd.aCueCtrlLogicalDevs.size(); c++) grProd.aCueCtrlLogicalDevs[c].nDevType = 11;
        gbMainFormLoaded = false;
        WMN_Form_Load();
        show->mainThreadTurn();
        gnEditorCueReqd = 0;
        show->takeBoxes();
      }
    }
  }
  if (!show) state.SkipWithError(sError.c_str());
  gpShow = show.get();
  return show.get();
}

void drainEvents() {
  for (int i = 0; i < 10000 && handleOneWindowEvent(0) != GUI_EVENT_NONE; i++) {
  }
}

// The events, then the requests due within the next 60 ms of the show's
// clock (a panel is filled by a request the click posts).
void settle(int nSteps = 3) {
  drainEvents();
  for (int t = 0; t < nSteps; t++) {
    gpShow->step();
    drainEvents();
  }
}

void click(int nNodeKey) {
  guiSetGadgetState(gWET.tvwProdTree, getTreeItemNoForNodeKey(nNodeKey));
  settle();
}

void showDevicesTab() {
  guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
  settle();
}

// From a cue's node to the production's, its panel on the Devices tab.
void BM_ProdNodeShown(benchmark::State& state) {
  if (!theShow(state)) return;
  callEditor(1);
  settle(15);
  click(grProd.nNodeKey);
  showDevicesTab();
  for (auto _ : state) {
    state.PauseTiming();
    click(aCue[1].nNodeKey);
    state.ResumeTiming();
    click(grProd.nNodeKey);
    state.PauseTiming();
    if (guiGetGadgetText(gWEPDev.txtAudLogicalDev[0]) != "Front") {
      state.SkipWithError("the production's panel is not shown");
      break;
    }
    state.ResumeTiming();
  }
  jixtest::closeEditorWindow();
  drainEvents();
}
BENCHMARK(BM_ProdNodeShown)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Front renamed (Main and back in turn) and applied: 5,000 items follow.
void BM_ApplyRenameOn5000Cues(benchmark::State& state) {
  if (!theShow(state)) return;
  callEditor(1);
  settle(15);
  click(grProd.nNodeKey);
  showDevicesTab();
  grProdForDevChgs.aAudioLogicalDevs[0].bAutoInclude = true;  // no question at Apply
  bool bMain = false;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string sNew = bMain ? "Front" : "Main";
    guiSetGadgetText(gWEPDev.txtAudLogicalDev[0], sNew);
    WEP_txtAudLogicalDev_Validate(0);
    drainEvents();
    state.ResumeTiming();
    WEP_cmdApplyDevChgs_Click();
    drainEvents();
    state.PauseTiming();
    const int k = aSub[aCue[kCues].nFirstSubIndex].nFirstAudIndex;
    if (grProd.aAudioLogicalDevs[0].sLogicalDev != sNew || aAud[k].sLogicalDev[0] != sNew) {
      state.SkipWithError("the rename did not reach the last cue");
      break;
    }
    bMain = !bMain;
    state.ResumeTiming();
  }
  jixtest::closeEditorWindow();
  drainEvents();
}
BENCHMARK(BM_ApplyRenameOn5000Cues)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

// The editor window opened on the production's node (its panel and the
// Devices tab's controls built and filled), then freed.
void BM_PanelBuildAndFree(benchmark::State& state) {
  if (!theShow(state)) return;
  double dBuild = 0, dFree = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    callEditor(1);
    settle(15);
    click(grProd.nNodeKey);
    showDevicesTab();
    const auto t1 = std::chrono::steady_clock::now();
    if (guiGetGadgetText(gWEPDev.txtAudLogicalDev[0]) != "Front") {
      state.SkipWithError("the production's panel is not shown");
      break;
    }
    jixtest::closeEditorWindow();
    drainEvents();
    const auto t2 = std::chrono::steady_clock::now();
    dBuild += std::chrono::duration<double, std::milli>(t1 - t0).count();
    dFree += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  state.counters["build_ms"] = benchmark::Counter(dBuild / static_cast<double>(state.iterations()));
  state.counters["free_ms"] = benchmark::Counter(dFree / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PanelBuildAndFree)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
