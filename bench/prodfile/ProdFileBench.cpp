// Load and save time of a generated production of n cues on 8 logical audio
// outputs, each cue with an audio-file sub-cue holding one item: the plain
// Save (consistency check, writer, safe save) and the load (tokenizer,
// reader, post-read stage with its device-map stage). Beside them, an Expat
// parse of the same bytes with no handlers, the yardstick of the load: the
// load reports its own time as a multiple of that parse (counter xExpat).
//
// The media: none on disk (the core load alone), or a real 16- or 24-bit
// PCM WAV file of 3 s at 44.1 or 48 kHz per item, opened for the first time
// (every file is analysed) or again after a save (the facts are cached in
// the production). The files are sparse past their first block, so that
// 20,000 of them fit a small disk; their headers are what a show's files
// hold. BM_LoadGrowth loads 5,000 and 20,000 cues in one run and reports the
// second's time as a multiple of the first's (counter x20000over5000).
#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileCueRecords.h"
#include "RunTempFolder.h"
#include "WavChunks.h"
#include "model/CueCommon.h"
#include "playback/Threads.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/StartUpPhases.h"

namespace {

// The run's own folder, so two runs at once keep apart; removed at the end.
const std::string& benchFolder() { return jixtest::runTempFolder("jixbench-prodfile"); }

constexpr int kOutputs = 8;

std::string outputName(int d) { return "Out " + std::to_string(d + 1); }

// The media files of the production: absent (bits 0) or one WAV per item.
void writeMedia(int cues, int bits) {
  const std::string folder = benchFolder() + "Sound/";
  std::filesystem::remove_all(folder);
  if (bits == 0) return;
  std::filesystem::create_directories(folder);
  for (int i = 1; i <= cues; ++i)
    wavchunks::writeSparsePcmWav(folder + "track" + std::to_string(i) + ".wav", bits, i % 2 ? 44100 : 48000, 3);
}

void buildProduction(int cues) {
  static bool ready = false;
  if (!ready) {
    loadENUS();
    setIndependantDefaults();
    setDefaultsForFile();
    setFileTypeList();  // the extensions that tell an audio file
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
    jixtest::setFileCueRecords(i, "Q" + n, gsCueFolder + "Sound/track" + n + ".wav");
    aCue[i].sDescr = "Cue " + n + " \"intro\"";
    aSub[i].sSubDescr = "Track " + n;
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

// Opens the production file at path as the program does; false when it fails.
bool loadProduction(const std::string& path) {
  gsCueFile = path;
  openJIXCueFile();
  const bool ok = readXMLCueFile(ghCueFile, true, gnCueFileStringFormat, gsCueFile);
  closeJIXCueFile(ghCueFile);
  return ok;
}

// The production of n cues saved to a file of its own, with its media; with
// bCached, after one load and save, so that the file holds the facts of the
// media. Empty when it could not be made.
std::string preparedProduction(int cues, int bits, bool bCached, const std::string& name) {
  writeMedia(cues, bits);
  buildProduction(cues);
  setCuePtrs(1);
  const std::string path = benchFolder() + name;
  if (!save(path)) return "";
  if (bCached && (!loadProduction(path) || !save(path))) return "";
  return path;
}

// Arguments: cues; the media's sample size (0: none on disk); 1 when the
// production holds the facts of its media from an earlier save.
void BM_LoadProduction(benchmark::State& state) {
  const int cues = static_cast<int>(state.range(0));
  const int bits = static_cast<int>(state.range(1));
  const bool bCached = state.range(2) != 0;
  const std::string path = preparedProduction(cues, bits, bCached, "Load.jix11");
  if (path.empty()) state.SkipWithError("save failed");
  const double t0 = threadSeconds();
  for (auto _ : state)
    if (!loadProduction(path)) state.SkipWithError("read failed");
  if (gnLastCue != cues) state.SkipWithError("wrong cue count");
  if (bits != 0 && (gnLastFileData != cues || aAud[1].nFileDuration != 3000))
    state.SkipWithError("the media were not analysed");
  state.SetItemsProcessed(state.iterations() * cues);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
  // The load's mean processor time over that of the fastest Expat parse of
  // the same bytes, measured in the same run.
  const double load = (threadSeconds() - t0) /
                      static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["xExpat"] = load / expatSeconds(fileBytes(path));
  state.counters["us_per_cue"] = 1e6 * load / cues;
  writeMedia(cues, 0);
}

// The load of 20,000 cues over the load of 5,000, alternating in one run.
void BM_LoadGrowth(benchmark::State& state) {
  const std::string small = preparedProduction(5000, 0, false, "Small.jix11");
  const std::string large = preparedProduction(20000, 0, false, "Large.jix11");
  if (small.empty() || large.empty()) state.SkipWithError("save failed");
  double tSmall = 0, tLarge = 0;
  for (auto _ : state) {
    double t0 = threadSeconds();
    if (!loadProduction(small)) state.SkipWithError("read failed");
    tSmall += threadSeconds() - t0;
    t0 = threadSeconds();
    if (!loadProduction(large)) state.SkipWithError("read failed");
    tLarge += threadSeconds() - t0;
  }
  state.counters["x20000over5000"] = tSmall > 0 ? tLarge / tSmall : 0;
}

}  // namespace

BENCHMARK(BM_SaveProduction)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProduction)
    ->ArgNames({"cues", "bits", "cached"})
    ->ArgsProduct({{1000, 5000, 20000}, {0}, {0}})
    ->ArgsProduct({{1000, 5000, 20000}, {16, 24}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExpatParse)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
