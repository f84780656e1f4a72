// Load and save time of a generated production of n cues, each with an
// audio-file sub-cue holding one item, through the production writer, the
// safe save, the tokenizer and the reader.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/CueCommon.h"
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
    aSub[i].nFirstAudIndex = i;
    aAud[i] = grAudDefForFile;
    aAud[i].sFileName = gsCueFolder + "Sound/track" + n + ".wav";
    aAud[i].nStartAt = 1500;
    aAud[i].nEndAt = -1;
    aAud[i].sLogicalDev[0] = "Front";
    aAud[i].fBVLevel[0] = 0.5f;
  }
  gnLastCue = gnLastSub = gnLastAud = cues;
  gnLastFileData = 0;
}

int save(const std::string& path) {
  return saveThroughTempFile(path, true, [](tyXMLOut& o) {
    writeXMLHeader(o);
    writeTag(o, "Production");
    unloadProd(o, false, "", false);
    unloadGrid(o, false, false, false);
    writeUnTag(o, "Production");
  });
}

void BM_SaveProduction(benchmark::State& state) {
  const int cues = static_cast<int>(state.range(0));
  buildProduction(cues);
  const std::string path = benchFolder() + "Save.jix11";
  for (auto _ : state)
    if (save(path) != JIX_SAVE_OK) state.SkipWithError("save failed");
  state.SetItemsProcessed(state.iterations() * cues);
}

void BM_LoadProduction(benchmark::State& state) {
  const int cues = static_cast<int>(state.range(0));
  buildProduction(cues);
  const std::string path = benchFolder() + "Load.jix11";
  save(path);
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
