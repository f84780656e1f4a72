// The audio-file panel on a 10-minute recording (44.1 kHz, 16-bit stereo),
// offscreen, as the operator works it: the cue's node clicked in the editor
// until its panel is shown with the waveform drawn, with the waveform's
// slices in the side database and with none there (the file is decoded
// then); and a drag on the waveform with the graph 1920 pixels wide: the
// wall time of one mouse-move event, from the event to the graph drawn
// again, for the start flag and for a level point's square with Ctrl.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "EditorEnv.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "mainwin/RequestWord.h"
#include "model/CueCommon.h"
#include "model/ProdTree.h"
#include "platform/gui/Gui.h"
#include "prodfile/SideDatabase.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

namespace {

using showtest::ShowRunner;

constexpr int kRate = 44100;
constexpr int64_t kLongFrames = int64_t{600} * kRate;
constexpr int kGraphWidth = 1920;

struct tyPanelShow {
  std::unique_ptr<ShowRunner> show;
  int nLongCue = 0, nShortCue = 0;
  std::string sError, sHome;
  // The 100 MB recording and the side database go with the show's home.
  ~tyPanelShow() {
    closeTempDatabase();
    show.reset();
    std::error_code ec;
    if (!sHome.empty()) std::filesystem::remove_all(sHome, ec);
  }
};

// The window layer's queued events through the event loop, with the
// request bits they set, until none is left. Deferred requests due later
// (the meters' and the tips') are left to later turns: the panel and the
// graph are drawn by then.
void drainEvents() {
  for (int i = 0; i < 10000; i++) {
    const int nKind = handleOneWindowEvent(0);
    if (nKind == GUI_EVENT_NONE && gnMainThreadRequest.load() == 0) return;
  }
}

void clickCue(int nCue) {
  guiSetGadgetState(gWET.tvwProdTree, getTreeItemNoForNodeKey(aCue[nCue].nNodeKey));
  drainEvents();
}

// A production of the long recording and a short one, its main window and
// editor open, made once for the run.
tyPanelShow& theShow(benchmark::State& state) {
  static tyPanelShow s;
  if (!s.show && s.sError.empty()) {
    if (!jixtest::startGuiOffscreen()) {
      s.sError = "no window layer";
    } else {
      s.show = std::make_unique<ShowRunner>();
      ShowRunner& r = *s.show;
      s.sHome = r.home_.path();
      gsAppDataPath = s.sHome + "/";
      jixtest::prepareEditorSession();
      createTempDatabase();  // the side database of the waveforms, as at start-up
      r.addOutput("Front", "1-2");
      const std::string sLong = r.pcmWav("long.wav", kRate, 16, kLongFrames, [](int64_t f, int c) {
        return 0.4 * std::sin(2.0 * M_PI * (c ? 220.0 : 440.0) * static_cast<double>(f) / kRate);
      });
      const std::string sShort = r.indexTone("short.wav", showtest::framesOf(1000));
      s.nLongCue = r.addCue("Q1");
      aCue[s.nLongCue].sDescr = "Long";
      r.addAudioSub(s.nLongCue, {sLong});
      s.nShortCue = r.addCue("Q2");
      aCue[s.nShortCue].sDescr = "Short";
      r.addAudioSub(s.nShortCue, {sShort});
      if (!r.loadShow(&s.sError)) {
        s.show.reset();
      } else {
        gbMainFormLoaded = false;
        WMN_Form_Load();
        r.mainThreadTurn();
        gnEditorCueReqd = 0;
        callEditor(1);
        drainEvents();
        r.takeBoxes();
      }
    }
  }
  if (!s.show) state.SkipWithError(s.sError.c_str());
  return s;
}

int longFile(const tyPanelShow& s) { return aAud[aSub[aCue[s.nLongCue].nFirstSubIndex].nFirstAudIndex].nFileDataPtr; }

// The long cue shown from the short one; bCached false first forgets every
// waveform the side database and the samples array hold.
void BM_AudFilePanelOpen(benchmark::State& state) {
  tyPanelShow& s = theShow(state);
  if (!s.show) return;
  const bool bCached = state.range(0) != 0;
  if (bCached) {
    clickCue(s.nShortCue);
    clickCue(s.nLongCue);  // its slices stored once
  }
  for (auto _ : state) {
    clickCue(s.nShortCue);
    if (!bCached) {
      doDatabaseUpdate(grTempDatabase.nDatabaseNo, "DELETE FROM FileData");
      for (int f = 1; f <= gnLastFileData; f++) aFileData[f].nSamplesArrayState = 0;
      rMG2.nSamplesFileDataPtr = -1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    clickCue(s.nLongCue);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (nEditCuePtr != s.nLongCue || rMG2.nSlicesFileDataPtr != longFile(s)) {
      state.SkipWithError("the panel or its waveform was not shown");
      break;
    }
  }
  state.counters["graph_px"] = rMG2.nVisibleWidth;
}
BENCHMARK(BM_AudFilePanelOpen)->ArgName("cached")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5)
    ->UseManualTime();

// The edited item's first standard level point, -1 none.
int firstStdPoint() {
  const tyAud& a = aAud[nEditAudPtr];
  for (int p = 0; p <= a.nMaxLevelPoint; p++)
    if (a.aPoint[static_cast<size_t>(p)].nLvlPtType == JIX_LVLPT_STD) return p;
  return -1;
}

// The editor window widened until the waveform is kGraphWidth pixels wide.
bool widenGraph() {
  for (int n = 0; n < 3 && rMG2.nVisibleWidth != kGraphWidth; n++) {
    const int w = guiWindowWidth(WET) + kGraphWidth - rMG2.nVisibleWidth;
    guiResizeWindow(WET, 0, 0, w, std::max(guiWindowHeight(WET), 800));
    drainEvents();
    WQF_adjustForSplitterSize();
    drainEvents();
  }
  return rMG2.nVisibleWidth == kGraphWidth;
}

// Mouse moves of a held press, one pixel further each, back and forth over
// 200 pixels (100 for a level); the press on the start flag (0) or, with
// Ctrl, on a standard point's level square (1).
void BM_AudFileGraphDragMove(benchmark::State& state) {
  tyPanelShow& s = theShow(state);
  if (!s.show) return;
  clickCue(s.nLongCue);
  if (!widenGraph()) {
    state.SkipWithError("the graph could not be widened");
    return;
  }
  const int g = gWQF.cvsGraph;
  const bool bLevel = state.range(0) != 0;
  int x = 0, y = 0, nMods = 0, dy = 0, dx = 1;
  if (bLevel) {
    if (firstStdPoint() < 0) {
      // Added as the graph's menu adds it, at the middle of the waveform.
      const int xm = kGraphWidth / 2, ym = rMG2.nGraphTop + rMG2.nGraphHeight / 2;
      guiInjectMouse(g, GUI_INJECT_MOVE, xm, ym, 0);
      guiInjectMouse(g, GUI_INJECT_PRESS, xm, ym, GUI_BUTTON_RIGHT);
      guiInjectMouse(g, GUI_INJECT_RELEASE, xm, ym, GUI_BUTTON_RIGHT);
      drainEvents();
      guiHidePopupMenus();
      WQF_mnuAddLevelPoint(JIX_LVLPT_STD);
      drainEvents();
    }
    const int p = firstStdPoint();
    for (int i = 0; i <= rMG2.nMaxMarker; i++) {
      const tyMarker& m = rMG2.aMarker[static_cast<size_t>(i)];
      if (m.nMarkerType == JIX_MARKER_LP && m.nLvlPtIndex == p && m.nItemNo == 0)
        x = static_cast<int>(m.fCentreX), y = static_cast<int>(m.fCentreY);
    }
    nMods = GUI_MOD_CTRL;
    dx = 0, dy = 1;
  } else {
    x = rMG2.nGraphLeft + gnGraphStartX + 2, y = rMG2.nMarkerBandTop + 1;
  }
  guiInjectMouse(g, GUI_INJECT_MOVE, x, y, 0, nMods);
  guiInjectMouse(g, GUI_INJECT_PRESS, x, y, GUI_BUTTON_LEFT, nMods);
  drainEvents();
  if (rMG2.nDragAction != (bLevel ? 2 : 1)) {
    state.SkipWithError("the press started no drag");
    return;
  }
  // A level drag stays within the waveform's height.
  const int nRange = bLevel ? std::min(100, rMG2.nGraphBottom - y - 1) : 200;
  int n = 0;
  for (auto _ : state) {
    n = (n + 1) % (2 * nRange);
    const int d = n < nRange ? n : 2 * nRange - n;
    guiInjectMouse(g, GUI_INJECT_MOVE, x + d * dx, y + d * dy, GUI_BUTTON_LEFT, nMods);
    drainEvents();
  }
  guiInjectMouse(g, GUI_INJECT_RELEASE, x, y, GUI_BUTTON_LEFT, nMods);
  drainEvents();
  state.counters["graph_px"] = rMG2.nVisibleWidth;
}
BENCHMARK(BM_AudFileGraphDragMove)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
