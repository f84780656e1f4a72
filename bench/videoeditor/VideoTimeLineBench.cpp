// The video and image editor's timeline on a sub-cue of 50 pictures (PNG
// and JPEG, 640 x 360), offscreen: the timeline built with its thumbnails
// when the sub-cue is shown, from pictures already rendered into the side
// database and from none, and a picture dropped into the middle of the
// timeline with the rows redrawn. Each figure is the wall time of the
// operation with the window layer's queued events handled.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EditorEnv.h"
#include "GuiEnv.h"
#include "ShowFixture.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "platform/image/JixImage.h"
#include "prodfile/SideDatabase.h"
#include "startup/Globals.h"
#include "ui/PreWindows.h"
#include "ui/SideDatabaseImages.h"
#include "video/RotateImage.h"
#include "editor/fmEditTree.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanelVideo.h"

namespace {

using showtest::ShowRunner;

constexpr int kItems = 50;

// A picture of bands in colours that differ by its number.
bool writePicture(const std::string& sPath, int n) {
  tyImagePixels px;
  px.width = 640, px.height = 360, px.channels = 3;
  px.data.resize(static_cast<size_t>(px.width) * px.height * 3);
  for (int y = 0; y < px.height; y++)
    for (int x = 0; x < px.width; x++) {
      uint8_t* p = &px.data[(static_cast<size_t>(y) * px.width + x) * 3];
      p[0] = static_cast<uint8_t>((x / 40 + n * 17) * 13), p[1] = static_cast<uint8_t>(y * 255 / px.height);
      p[2] = static_cast<uint8_t>(n * 5);
    }
  std::string sError;
  return imageSaveFile(sPath, px, sError, 90);
}

struct tyBench {
  std::unique_ptr<ShowRunner> show;
  int nCue = 0, nSub = 0;
  std::string sDropFile;
};

// The cached figure is the timeline shown again with the side database as the
// first showing left it; pictures_stored says how many rendered pictures it
// found there.

// The production of one video and image cue of 50 pictures, the editor open
// on it, made once for all the benchmarks of the run.
tyBench* theBench(benchmark::State& state) {
  static tyBench b;
  static std::string sError;
  if (!b.show && sError.empty()) {
    if (!jixtest::startGuiOffscreen()) {
      sError = "no window layer";
    } else {
      b.show = std::make_unique<ShowRunner>();
      ShowRunner& s = *b.show;
      gsAppDataPath = s.home_.path() + "/";
      jixtest::prepareEditorSession();
      const std::string sDir = s.home_.path() + "/media";
      std::filesystem::create_directories(sDir);
      b.nCue = s.addCue("Q1");
      b.nSub = s.addSub(b.nCue, "A");
      for (int i = 0; i < kItems && sError.empty(); i++) {
        showtest::tyItemSpec spec;
        spec.sFile = sDir + "/pic" + std::to_string(i) + (i % 2 ? ".jpg" : ".png");
        if (!writePicture(spec.sFile, i)) sError = "the pictures could not be written";
        s.addItem(b.nSub, spec);
      }
      b.sDropFile = sDir + "/dropped.png";
      if (sError.empty() && !writePicture(b.sDropFile, 99)) sError = "the dropped picture could not be written";
      if (sError.empty() && !s.loadShow(&sError)) sError = sError.empty() ? "the production did not load" : sError;
      // The side database, as the program makes it at its start.
      wireSideDatabaseImages();
      if (sError.empty() && !gbTempDatabaseOpen && !createTempDatabase()) sError = "no side database";
      if (sError.empty()) {
        gbMainFormLoaded = false;
        WMN_Form_Load();
        s.mainThreadTurn();
        gnEditorCueReqd = 0;
        callEditor(1);
        s.mainThreadTurn();
        s.takeBoxes();
      }
      if (!sError.empty()) b.show.reset();
    }
  }
  if (!b.show) state.SkipWithError(sError.c_str());
  return b.show ? &b : nullptr;
}

void drainEvents() {
  for (int i = 0; i < 10000 && handleOneWindowEvent(0) != GUI_EVENT_NONE; i++) {
  }
}

// The sub-cue shown with every row's thumbnail drawn; the time of the
// thumbnails alone is added to dThumbsMs.
void showTimeLine(const tyBench& b, double* dThumbsMs = nullptr) {
  displaySub(b.nSub, 0, 0);
  const auto t0 = std::chrono::steady_clock::now();
  displaySubAThumbnails2(b.nSub);
  if (dThumbsMs) *dThumbsMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  drainEvents();
}

// The rendered pictures the side database holds.
double renderedPicturesStored() {
  jixdb::Database* db = databaseByNo(grTempDatabase.nDatabaseNo);
  if (!db) return 0;
  jixdb::Query q = db->query("SELECT COUNT(*) FROM ImageData");
  return q.step() ? static_cast<double>(q.columnInt(0)) : 0;
}

void forgetRenderedPictures(const tyBench& b) {
  if (grTempDatabase.nDatabaseNo > 0) doDatabaseUpdate(grTempDatabase.nDatabaseNo, "DELETE FROM ImageData");
  for (int k = aSub[b.nSub].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex) freeAudImages(k);
}

void BM_VideoTimeLineOf50Cached(benchmark::State& state) {
  tyBench* b = theBench(state);
  if (!b) return;
  showTimeLine(*b);  // renders what the timed runs find in the side database
  double dThumbs = 0;
  for (auto _ : state) {
    showTimeLine(*b, &dThumbs);
    if (gnWQALastItem != kItems) state.SkipWithError("the timeline lacks rows");
  }
  state.counters["thumbs_ms"] = benchmark::Counter(dThumbs / static_cast<double>(state.iterations()));
  state.counters["pictures_stored"] = renderedPicturesStored();
}
BENCHMARK(BM_VideoTimeLineOf50Cached)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_VideoTimeLineOf50Uncached(benchmark::State& state) {
  tyBench* b = theBench(state);
  if (!b) return;
  double dThumbs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    forgetRenderedPictures(*b);
    state.ResumeTiming();
    showTimeLine(*b, &dThumbs);
    if (gnWQALastItem != kItems) state.SkipWithError("the timeline lacks rows");
  }
  state.counters["thumbs_ms"] = benchmark::Counter(dThumbs / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_VideoTimeLineOf50Uncached)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// A picture dropped at the boundary after the 25th item; the drop is undone
// outside the timing.
void BM_VideoTimeLineDrop(benchmark::State& state) {
  tyBench* b = theBench(state);
  if (!b) return;
  showTimeLine(*b);
  const int x = static_cast<int>(25 * 76 * _ScaleDPI_X_);
  for (auto _ : state) {
    guiSetGadgetAttribute(gWQA.scaTimeLine, GUI_ATTR_SCROLL_X, 0);
    guiInjectFileDrag(gWQA.scaTimeLine, {b->sDropFile}, x, 20, true);
    drainEvents();
    state.PauseTiming();
    if (aSub[b->nSub].nAudCount != kItems + 1) state.SkipWithError("the drop added no item");
    WET_performUndoOrRedoChanges(1, 1);
    drainEvents();
    showTimeLine(*b);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_VideoTimeLineDrop)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
