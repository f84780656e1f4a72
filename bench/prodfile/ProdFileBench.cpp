// Load and save time of a generated production of n cues, each with an
// audio-file sub-cue holding one item: the plain Save (consistency check,
// writer, safe save) and the load (tokenizer, reader, post-read stage).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/CueCommon.h"
#include "playback/Pending.h"
#include "playback/Threads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"

namespace {

std::string benchFolder() {
  const char* t = std::getenv("TMPDIR");
  std::string dir = std::string(t && *t ? t : "/tmp") + "/jixbench-prodfile/";
  std::filesystem::create_directories(dir);
  return dir;
}

void buildProduction(int cues) {
  static bool ready = false;
  if (!ready) {
    loadENUS();
    setIndependantDefaults();
    setDefaultsForFile();
    ready = true;
  }
  gsCueFolder = benchFolder();
  grProd = grProdDef;
  grProd.sTitle = "Bench";
  grProd.aAudioLogicalDevs[0].sLogicalDev = "Front";
  grProd.aAudioLogicalDevs[0].nDevType = 0;
  grProd.aAudioLogicalDevs[0].nNumChans = 2;
  aCue.ensureSize(cues + 2);
  aSub.ensureSize(cues + 2);
  aAud.ensureSize(cues + 2);
  for (int i = 1; i <= cues; ++i) {
    const std::string n = std::to_string(i);
    aCue[i] = grCueDef;
    aCue[i].sCue = "Q" + n;
    aCue[i].sDescr = "Cue " + n + " \"intro\"";
    aCue[i].nFirstSubIndex = i;
    aSub[i] = grSubDefForFile;
    aSub[i].sSubType = "F";
    aSub[i].sSubDescr = "Track " + n;
    aSub[i].sCue = aCue[i].sCue;
    aSub[i].nCueIndex = i;
    aSub[i].nSubNo = 1;
    aSub[i].nFirstAudIndex = i;
    aAud[i] = grAudDefForFile;
    aAud[i].sCue = aCue[i].sCue;
    aAud[i].nCueIndex = i;
    aAud[i].nSubIndex = i;
    aAud[i].nSubNo = 1;
    aAud[i].nAudNo = 1;
    aAud[i].sFileName = gsCueFolder + "Sound/track" + n + ".wav";
    aAud[i].nStartAt = 1500;
    aAud[i].nEndAt = -1;
    aAud[i].sLogicalDev[0] = "Front";
    aAud[i].fBVLevel[0] = 0.5f;
  }
  gnLastCue = gnLastSub = gnLastAud = cues;
  gnLastFileData = 0;
}

// The plain Save of the open production: consistency check, writer, the
// temporary file flushed to disk, the backup and the rename.
bool save(const std::string& path) {
  gsCueFile = path;
  gbCueFileIsXML = true;
  gbSaveAsReqd = false;
  return writeXMLCueFile(false, 0, false);
}

void BM_SaveProduction(benchmark::State& state) {
  const int cues = static_cast<int>(state.range(0));
  buildProduction(cues);
  setCuePtrs(1);
  const std::string path = benchFolder() + "Save.jix11";
  for (auto _ : state)
    if (!save(path)) state.SkipWithError("save failed");
  state.SetItemsProcessed(state.iterations() * cues);
}

void BM_LoadProduction(benchmark::State& state) {
  const int cues = static_cast<int>(state.range(0));
  buildProduction(cues);
  setCuePtrs(1);
  const std::string path = benchFolder() + "Load.jix11";
  if (!save(path)) state.SkipWithError("save failed");
  gfnCueFileMessage = [](const std::string&, const std::string&, int) { return JIX_ANS_OK; };
  for (auto _ : state) {
    gsCueFile = path;
    openJIXCueFile();
    if (!readXMLCueFile(ghCueFile, true, gnCueFileStringFormat, gsCueFile))
      state.SkipWithError("read failed");
    closeJIXCueFile(ghCueFile);
  }
  if (gnLastCue != cues) state.SkipWithError("wrong cue count");
  state.SetItemsProcessed(state.iterations() * cues);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}

}  // namespace

BENCHMARK(BM_SaveProduction)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProduction)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
