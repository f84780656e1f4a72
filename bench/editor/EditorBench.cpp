// The editor on a production of 5,000 audio-file cues, offscreen, as the
// operator works it: opening the editor (the window built at the first
// opening, reused after), a click on a cue's node (the cue left is checked,
// the new one shown with its sub-cue's header), adding a cue at the list's
// start, the Undo of that add, the delete of the first cue and its Undo,
// and 500 pastes of a copied cue. Each figure is the wall time of the
// operation, the window layer's queued events handled as the event loop
// handles them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "EditorEnv.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditTree.h"
#include "mainwin/Pending.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"

namespace {

using showtest::ShowRunner;

constexpr int kCues = 5000;
constexpr int kPastes = 500;
// The add button of a memo cue: a cue that asks for no file.
constexpr int kAddMemoCue = 25 + 8;

// The production loaded with the main window open on it, made once for all
// the benchmarks of the run.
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
      show->addOutput("Front", "1-2");
      const std::string sTone = show->indexTone("tone.wav", showtest::framesOf(200));
      for (int c = 1; c <= kCues; c++) {
        const int q = show->addCue("Q" + std::to_string(c));
        aCue[q].sDescr = "Cue " + std::to_string(c);
        show->addAudioSub(q, {sTone});
      }
      if (!show->loadShow(&sError)) {
        show.reset();
      } else {
        gbMainFormLoaded = false;
        WMN_Form_Load();
        show->mainThreadTurn();
        gnEditorCueReqd = 0;
        show->takeBoxes();
      }
    }
  }
  if (!show) state.SkipWithError(sError.c_str());
  return show.get();
}

// The window layer's queued events through the event loop until none is left.
void drainEvents() {
  for (int i = 0; i < 10000 && handleOneWindowEvent(0) != GUI_EVENT_NONE; i++) {
  }
}

void openEditor() {
  callEditor(1);
  drainEvents();
}
void closeTheEditor() {
  closeEditor();
  setWindowVisible(WET, 0);
  drainEvents();
}

void click(int nNodeKey) {
  guiSetGadgetState(gWET.tvwProdTree, getTreeItemNoForNodeKey(nNodeKey));
  drainEvents();
}

void BM_EditorFirstOpen(benchmark::State& state) {
  if (!theShow(state)) return;
  for (auto _ : state) {
    openEditor();
    state.PauseTiming();
    if (guiCountGadgetItems(gWET.tvwProdTree) != kCues + 1) state.SkipWithError("the tree lacks cues");
    jixtest::closeEditorWindow();
    drainEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EditorFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_EditorReopen(benchmark::State& state) {
  if (!theShow(state)) return;
  openEditor();
  closeTheEditor();
  for (auto _ : state) {
    openEditor();
    state.PauseTiming();
    closeTheEditor();
    state.ResumeTiming();
  }
  jixtest::closeEditorWindow();
}
BENCHMARK(BM_EditorReopen)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_EditorNodeClick(benchmark::State& state) {
  if (!theShow(state)) return;
  openEditor();
  const int aKeys[2] = {aCue[kCues / 2].nNodeKey, aCue[kCues / 2 + 1].nNodeKey};
  int n = 0;
  for (auto _ : state) {
    click(aKeys[n]);
    if (nEditCuePtr != kCues / 2 + n) state.SkipWithError("the cue clicked is not shown");
    n = 1 - n;
  }
  jixtest::closeEditorWindow();
}
BENCHMARK(BM_EditorNodeClick)->Unit(benchmark::kMillisecond)->UseRealTime();

// One edit and the Undo that takes it back, each timed: the node nNodeKey()
// names clicked first (outside the timing), then edit(); done() and
// undone() tell that each took effect. The mean times go into the counters
// named sEdit and "undo_ms".
template <class NodeKey, class Edit, class Done, class Undone>
void timeEditAndUndo(benchmark::State& state, NodeKey nNodeKey, Edit edit, Done done, Undone undone,
                     const char* sEdit, const char* sNotDone, const char* sNotUndone) {
  if (!theShow(state)) return;
  openEditor();
  double dEdit = 0, dUndo = 0;
  for (auto _ : state) {
    state.PauseTiming();
    click(nNodeKey());
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    edit();
    drainEvents();
    const auto t1 = std::chrono::steady_clock::now();
    if (!done()) state.SkipWithError(sNotDone);
    WET_performUndoOrRedoChanges(1, 1);
    drainEvents();
    const auto t2 = std::chrono::steady_clock::now();
    if (!undone()) state.SkipWithError(sNotUndone);
    dEdit += std::chrono::duration<double, std::milli>(t1 - t0).count();
    dUndo += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  state.counters[sEdit] = benchmark::Counter(dEdit / static_cast<double>(state.iterations()));
  state.counters["undo_ms"] = benchmark::Counter(dUndo / static_cast<double>(state.iterations()));
  jixtest::closeEditorWindow();
}

// The list as the production has it: 5,000 cues, "Q1" first.
bool listAsLoaded() { return gnLastCue == kCues && aCue[1].sCue == "Q1"; }

// A cue added before the first, with the production's node selected, and
// the Undo that takes it away again.
void BM_EditorAddCueAtStartAndUndo(benchmark::State& state) {
  timeEditAndUndo(
      state, [] { return grProd.nNodeKey; }, [] { WET_tbEditor_ButtonClick(kAddMemoCue); },
      [] { return gnLastCue == kCues + 1 && aCue[1].sCue != "Q1"; }, listAsLoaded, "add_ms",
      "no cue added at the start", "the Undo left the add");
}
BENCHMARK(BM_EditorAddCueAtStartAndUndo)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The first cue deleted from its node's side button, and the Undo that
// puts it back.
void BM_EditorDeleteFirstCueAndUndo(benchmark::State& state) {
  timeEditAndUndo(
      state, [] { return aCue[1].nNodeKey; }, [] { WET_imgButtonTBS_Click(11); },  // the Delete side button
      [] { return gnLastCue == kCues - 1 && aCue[1].sCue == "Q2"; }, listAsLoaded, "delete_ms",
      "the first cue was not deleted", "the Undo left the delete");
}
BENCHMARK(BM_EditorDeleteFirstCueAndUndo)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Cue 1 copied, then pasted 500 times from its node on; the pastes undone
// after each round, outside the timing.
void BM_EditorPaste500Cues(benchmark::State& state) {
  if (!theShow(state)) return;
  openEditor();
  click(aCue[1].nNodeKey);
  WET_imgButtonTBS_Click(9);  // the Copy side button
  for (auto _ : state) {
    state.PauseTiming();
    click(aCue[1].nNodeKey);
    state.ResumeTiming();
    for (int i = 0; i < kPastes; i++) {
      WET_imgButtonTBS_Click(10);  // the Paste side button
      drainEvents();
    }
    state.PauseTiming();
    if (gnLastCue != kCues + kPastes) state.SkipWithError("not every paste made a cue");
    WET_performUndoOrRedoChanges(1, kPastes);
    drainEvents();
    if (gnLastCue != kCues) state.SkipWithError("the Undo left pastes");
    state.ResumeTiming();
  }
  state.counters["per_paste_ms"] = benchmark::Counter(
      static_cast<double>(kPastes) / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  jixtest::closeEditorWindow();
}
BENCHMARK(BM_EditorPaste500Cues)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
