// The editor on a production of 5,000 cues that refer to one another as a
// long show's do (see addCueOfShow), offscreen, as the operator works it:
// opening the editor (the window built at the first opening, reused after),
// a click on a cue's node (the cue left is checked, the new one shown with
// its sub-cue's header), adding a cue at the list's start, the delete of the
// first cue, the paste of a copied cue at the start (of one sub-cue, and of
// four), the move of a cue up and down, each with its Undo, and 500 pastes
// of a copied cue. Each figure is the wall time of the operation, the
// window layer's queued events handled as the event loop handles them.
// The consistency check each edit and Undo ends with is timed alone too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditorEnv.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditTree.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "playback/WorkerThreads.h"
#include "platform/gui/Gui.h"
#include "prodfile/SideDatabase.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"

namespace {

using showtest::ShowRunner;

constexpr int kCues = 5000;
constexpr int kPastes = 500;
constexpr int kMiddle = kCues / 2;
// The add button of a memo cue: a cue that asks for no file.
constexpr int kAddMemoCue = 25 + 8;

std::string label(int c) { return "Q" + std::to_string(c); }

// Cue Qc of the production, as a long show has them: most play a file, and
// one in four of those starts when the cue before it ends; one cue in ten
// lowers the level of the cue two before it, one in twenty fades out the
// cue three before it, one in fifty goes to the cue ten after it, and one
// in a hundred calls a cue made to be called. Q1 and the cue in the middle
// are manual cues that play a file, which no cue names.
void addCueOfShow(ShowRunner& show, int c, const std::string& sTone) {
  const int q = show.addCue(label(c));
  aCue[q].sDescr = "Cue " + std::to_string(c);
  if (c % 10 == 5) {
    show.addLevelChange(q, label(c - 2), "-6", 500, 0);
  } else if (c % 20 == 7) {
    tySub& s = aSub[show.addSub(q, "S")];
    s.nSFRCueType[0] = 12;  // the cue chosen
    s.sSFRCue[0] = label(c - 3);
  } else if (c % 50 == 9) {
    aSub[show.addSub(q, "G")].sGoToCue = label(c + 10 <= kCues ? c + 10 : 1);
  } else if (c % 100 == 62) {
    aSub[show.addSub(q, "Q")].sCallCue = label(c - 50);
  } else {
    show.addAudioSub(q, {sTone});
    if (c % 100 == 12) aCue[q].nActivationMethod = JIX_ACT_CALL_CUE;
    if (c % 4 == 3) {
      aCue[q].nActivationMethod = JIX_ACT_AUTO;
      aCue[q].nAutoActCueSelType = 1;  // the previous cue
      aCue[q].nAutoActPosn = 2;        // at its end
    }
  }
}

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
      // The side database of the waveforms, as at start-up: without it every
      // file cue shown finds no stored columns and works them out again.
      if (!gbTempDatabaseOpen && !createTempDatabase()) sError = "no side database";
      show->addOutput("Front", "1-2");
      const std::string sTone = show->indexTone("tone.wav", showtest::framesOf(200));
      for (int c = 1; c <= kCues; c++) addCueOfShow(*show, c, sTone);
      if (!sError.empty() || !show->loadShow(&sError)) {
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

// The main thread's time for an action: the action, the window layer's
// events it queued, and what it left for the control thread to hand back
// (a refill of the grid, say), which the main thread does within a frame or
// two. The control thread's own pass runs beside the main thread in the
// program, so it is left out of the time.
double mainThreadMs(const std::function<void()>& act) {
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  act();
  drainEvents();
  const auto t1 = Clock::now();
  doControlThreadPass();
  const auto t2 = Clock::now();
  drainEvents();
  const auto t3 = Clock::now();
  return std::chrono::duration<double, std::milli>((t1 - t0) + (t3 - t2)).count();
}

// The edit and the Undo, each a procedure of its own so that a profiler can
// count one alone: callgrind's --toggle-collect with the whole names
// '(anonymous namespace)::timedEdit(std::function<void ()> const&)',
// '(anonymous namespace)::timedUndo()' and 'doControlThreadPass()' (to
// leave the control pass out), and --dump-before with mainThreadMs's whole
// name for one count per edit and per Undo. A pattern such as *timedUndo*
// would also match the Undo's lambda and turn the count off inside it, and
// a dump on a toggled procedure leaves its toggle out.
// The result kept through DoNotOptimize so that neither ends in a jump to
// mainThreadMs, which would leave the procedure out of a profile's stacks.
[[gnu::noinline]] double timedEdit(const std::function<void()>& edit) {
  double d = mainThreadMs(edit);
  benchmark::DoNotOptimize(d);
  return d;
}
[[gnu::noinline]] double timedUndo() {
  double d = mainThreadMs([] { WET_performUndoOrRedoChanges(1, 1); });
  benchmark::DoNotOptimize(d);
  return d;
}

// One edit and the Undo that takes it back, each timed.
struct tyTimedEdit {
  std::function<void()> prepare = [] {};  // once, before the first round
  std::function<int()> nNodeKey;          // the node clicked before each edit, outside the timing
  std::function<void()> edit;
  std::function<bool()> done, undone;     // each took effect
  const char* sEdit;                      // the counter of the edit's mean time
  const char* sNotDone;
  const char* sNotUndone;
};

// The mean times go into the counters named sEdit and "undo_ms"; the first
// round's into the same names with "first_" before the "ms" (the first edit
// after the editor opens also builds the panels it shows for the first
// time), and the slowest of the later rounds' with "max_" (the goal is every
// edit within a frame, which a mean does not show).
void timeEditAndUndo(benchmark::State& state, const tyTimedEdit& e) {
  if (!theShow(state)) return;
  openEditor();
  e.prepare();
  double dEdit = 0, dUndo = 0, dEditMax = 0, dUndoMax = 0, dEditFirst = -1, dUndoFirst = -1;
  for (auto _ : state) {
    state.PauseTiming();
    click(e.nNodeKey());
    state.ResumeTiming();
    const double dThisEdit = timedEdit(e.edit);
    if (!e.done()) state.SkipWithError(e.sNotDone);
    const double dThisUndo = timedUndo();
    if (!e.undone()) state.SkipWithError(e.sNotUndone);
    dEdit += dThisEdit;
    dUndo += dThisUndo;
    if (dEditFirst < 0) {
      dEditFirst = dThisEdit;
      dUndoFirst = dThisUndo;
    } else {
      dEditMax = std::max(dEditMax, dThisEdit);
      dUndoMax = std::max(dUndoMax, dThisUndo);
    }
  }
  const double dRounds = static_cast<double>(state.iterations());
  const std::string sEdit = e.sEdit;
  state.counters[sEdit] = benchmark::Counter(dEdit / dRounds);
  state.counters["undo_ms"] = benchmark::Counter(dUndo / dRounds);
  const std::string sWhat = sEdit.substr(0, sEdit.size() - 2);
  state.counters[sWhat + "max_ms"] = benchmark::Counter(dEditMax);
  state.counters["undo_max_ms"] = benchmark::Counter(dUndoMax);
  state.counters[sWhat + "first_ms"] = benchmark::Counter(dEditFirst);
  state.counters["undo_first_ms"] = benchmark::Counter(dUndoFirst);
  jixtest::closeEditorWindow();
}

// The cue at index i is the one the production loaded as "Q<nLoaded>".
bool loadedCueAt(int i, int nLoaded) { return aCue[i].sCue == label(nLoaded); }

// The list as the production has it: 5,000 cues, "Q1" first, the one in
// the middle in its place.
bool listAsLoaded() { return gnLastCue == kCues && loadedCueAt(1, 1) && loadedCueAt(kMiddle, kMiddle); }

// A cue added before the first, with the production's node selected, and
// the Undo that takes it away again.
void BM_EditorAddCueAtStartAndUndo(benchmark::State& state) {
  timeEditAndUndo(state, {.nNodeKey = [] { return grProd.nNodeKey; },
                          .edit = [] { WET_tbEditor_ButtonClick(kAddMemoCue); },
                          .done = [] { return gnLastCue == kCues + 1 && aCue[1].sCue != "Q1"; },
                          .undone = listAsLoaded,
                          .sEdit = "add_ms",
                          .sNotDone = "no cue added at the start",
                          .sNotUndone = "the Undo left the add"});
}
BENCHMARK(BM_EditorAddCueAtStartAndUndo)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The first cue deleted from its node's side button, and the Undo that
// puts it back.
void BM_EditorDeleteFirstCueAndUndo(benchmark::State& state) {
  timeEditAndUndo(state, {.nNodeKey = [] { return aCue[1].nNodeKey; },
                          .edit = [] { WET_imgButtonTBS_Click(11); },  // the Delete side button
                          .done = [] { return gnLastCue == kCues - 1 && aCue[1].sCue == "Q2"; },
                          .undone = listAsLoaded,
                          .sEdit = "delete_ms",
                          .sNotDone = "the first cue was not deleted",
                          .sNotUndone = "the Undo left the delete"});
}
BENCHMARK(BM_EditorDeleteFirstCueAndUndo)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// A copy of cue 1 pasted before the first cue, with the production's node
// selected, and the Undo that takes it away.
void BM_EditorPasteCueAtStartAndUndo(benchmark::State& state) {
  timeEditAndUndo(state, {.prepare =
                              [] {
                                click(aCue[1].nNodeKey);
                                WET_imgButtonTBS_Click(9);  // the Copy side button
                              },
                          .nNodeKey = [] { return grProd.nNodeKey; },
                          .edit = [] { WET_imgButtonTBS_Click(10); },  // the Paste side button
                          .done = [] { return gnLastCue == kCues + 1 && loadedCueAt(2, 1); },
                          .undone = listAsLoaded,
                          .sEdit = "paste_ms",
                          .sNotDone = "no cue pasted at the start",
                          .sNotUndone = "the Undo left the paste"});
}
BENCHMARK(BM_EditorPasteCueAtStartAndUndo)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The copy of a cue of four sub-cues, each with what it aims at: the copy of
// cue 1 with the sub-cues of three other cues put on its end in the
// clipboard (the file of cue 2 with its item, the level change of cue 5
// and the stop row of cue 7), pasted before the first cue, and the Undo
// that takes its items and sub-cues out one by one and the cue last.
void BM_EditorPasteCueOfSubCuesAndUndo(benchmark::State& state) {
  timeEditAndUndo(state, {.prepare =
                              [] {
                                click(aCue[1].nNodeKey);
                                WET_imgButtonTBS_Click(9);  // the Copy side button
                                for (int c : {2, 5, 7}) {
                                  const int j = aCue[c].nFirstSubIndex;
                                  aClipSub.push_back(aSub[j]);
                                  if (aSub[j].bSubTypeHasAuds)
                                    for (int k = aSub[j].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
                                      aClipAud.push_back(clipItem(aAud[k]));
                                }
                                gnClipSubCount = static_cast<int>(aClipSub.size());
                                gnClipAudCount = static_cast<int>(aClipAud.size());
                              },
                          // The production's node chosen from cue 1's: this Undo leaves
                          // the production's node current with cue 1 the editor's cue,
                          // and a click on the node current would choose nothing.
                          .nNodeKey =
                              [] {
                                click(aCue[1].nNodeKey);
                                return grProd.nNodeKey;
                              },
                          .edit = [] { WET_imgButtonTBS_Click(10); },  // the Paste side button
                          .done =
                              [] {
                                int nSubs = 0;
                                for (int j = aCue[1].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) nSubs++;
                                return gnLastCue == kCues + 1 && loadedCueAt(2, 1) && nSubs == 4;
                              },
                          .undone = listAsLoaded,
                          .sEdit = "paste_ms",
                          .sNotDone = "no cue of four sub-cues pasted at the start",
                          .sNotUndone = "the Undo left the paste"});
}
BENCHMARK(BM_EditorPasteCueOfSubCuesAndUndo)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The cue in the middle of the list moved up or down from its node's side
// button, and the Undo that moves it back.
void timeMove(benchmark::State& state, bool bUp) {
  timeEditAndUndo(state, {.nNodeKey = [] { return aCue[kMiddle].nNodeKey; },
                          .edit = [bUp] { WET_imgButtonTBS_Click(bUp ? 3 : 4); },  // Move Up, Move Down
                          .done = [bUp] { return loadedCueAt(kMiddle + (bUp ? -1 : 1), kMiddle); },
                          .undone = listAsLoaded,
                          .sEdit = "move_ms",
                          .sNotDone = "the cue was not moved",
                          .sNotUndone = "the Undo left the move"});
}
void BM_EditorMoveCueUpAndUndo(benchmark::State& state) { timeMove(state, true); }
void BM_EditorMoveCueDownAndUndo(benchmark::State& state) { timeMove(state, false); }
BENCHMARK(BM_EditorMoveCueUpAndUndo)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_EditorMoveCueDownAndUndo)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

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

// The consistency check every edit and Undo ends with, of the whole
// production as it stands, with the records out of the caches as an edit's
// windows and panels leave them: more bytes than the caches hold are written
// before each check, outside its time. It runs last, so that what it writes
// leaves the caches and the heap of the other benchmarks as they were.
void BM_EditorConsistencyCheck(benchmark::State& state) {
  if (!theShow(state)) return;
  std::vector<char> aOther(size_t{96} << 20);
  char cFill = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::fill(aOther.begin(), aOther.end(), ++cFill);
    benchmark::DoNotOptimize(aOther.data());
    state.ResumeTiming();
    if (!sanityCheck()) state.SkipWithError("the production fails its check");
  }
}
BENCHMARK(BM_EditorConsistencyCheck)->Unit(benchmark::kMicrosecond)->Iterations(50)->UseRealTime();

}  // namespace
