// Load and save time of a generated production of n cues on 8 logical audio
// outputs, each cue with an audio-file sub-cue holding one item: the plain
// Save (consistency check, writer, safe save) and the load (tokenizer,
// reader, post-read stage with its device-map stage). Beside them, an Expat
// parse of the same bytes with no handlers, the yardstick of the load: the
// load reports its own time as a multiple of that parse (counter xExpat).
#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

constexpr int kOutputs = 8;

std::string outputName(int d) { return "Out " + std::to_string(d + 1); }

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
  for (int d = 0; d < kOutputs; ++d) {
    grProd.aAudioLogicalDevs[d].sLogicalDev = outputName(d);
    grProd.aAudioLogicalDevs[d].nDevType = 0;
    grProd.aAudioLogicalDevs[d].nNumChans = 2;
  }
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
    aAud[i].sLogicalDev[0] = outputName((i - 1) % kOutputs);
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

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// One Expat parse of the bytes with no handlers; false when not well formed.
bool expatParse(const std::string& bytes) {
  XML_Parser p = XML_ParserCreate(nullptr);
  const bool ok = XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(p);
  return ok;
}

// The processor time of this thread in seconds: on a shared machine the
// ratio of two times is steadier in processor time than in wall time.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The fastest of a few Expat parses of the bytes, in processor seconds.
double expatSeconds(const std::string& bytes) {
  double best = 1e9;
  for (int k = 0; k < 20; ++k) {
    const double t0 = threadSeconds();
    benchmark::DoNotOptimize(expatParse(bytes));
    best = std::min(best, threadSeconds() - t0);
  }
  return best;
}

std::string savedProduction(int cues, const char* name) {
  buildProduction(cues);
  setCuePtrs(1);
  const std::string path = benchFolder() + name;
  if (!save(path)) return "";
  return path;
}

void BM_ExpatParse(benchmark::State& state) {
  const int cues = static_cast<int>(state.range(0));
  const std::string path = savedProduction(cues, "Expat.jix11");
  if (path.empty()) state.SkipWithError("save failed");
  const std::string bytes = fileBytes(path);
  for (auto _ : state)
    if (!expatParse(bytes)) state.SkipWithError("not well formed");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_LoadProduction(benchmark::State& state) {
  const int cues = static_cast<int>(state.range(0));
  buildProduction(cues);
  setCuePtrs(1);
  const std::string path = benchFolder() + "Load.jix11";
  if (!save(path)) state.SkipWithError("save failed");
  gfnCueFileMessage = [](const std::string&, const std::string&, int) { return JIX_ANS_OK; };
  const double t0 = threadSeconds();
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
  // The load's mean processor time over that of the fastest Expat parse of
  // the same bytes, measured in the same run.
  const double load = (threadSeconds() - t0) /
                      static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["xExpat"] = load / expatSeconds(fileBytes(path));
}

}  // namespace

BENCHMARK(BM_SaveProduction)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProduction)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatParse)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
