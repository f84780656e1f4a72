// Cost of writing and tokenizing a generated production of n cues, each with
// an audio-file sub-cue and its item, through the line writer, the safe save
// and the tokenizer. (The element readers and writers are timed here once
// they exist; these figures are the floor they build on.)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "prodfile/CueFileHandler.h"

namespace {

void writeProduction(tyXMLOut& out, int cues) {
  writeXMLHeader(out);
  writeTag(out, "Production");
  writeTag(out, "Head");
  writeTagWithContent(out, "Title", "Bench & <Show>");
  writeUnTag(out, "Head");
  for (int i = 1; i <= cues; ++i) {
    const std::string n = std::to_string(i);
    writeTag(out, "Cue");
    writeTagWithContent(out, "CueId", "Q" + n);
    writeTagWithContent(out, "Description", "Cue " + n + " \"intro\"");
    writeTagWithContent(out, "ActivationMethod", "man");
    writeTag(out, "Sub");
    writeTagWithContent(out, "SubType", "F");
    writeTag(out, "AudioFile");
    writeTagWithContent(out, "FileName", encodeFileName("/shows/bench/Sound/track" + n + ".wav"));
    writeTagWithContent(out, "LogicalDev0", "Front");
    writeTagWithContent(out, "DBLevel0", unloadDBLevel("-6.04"));
    writeTagWithContent(out, "Pan0", "500");
    writeTagWithContent(out, "StartAt", "1500");
    writeTagWithContent(out, "EndAt", "-1");
    writeUnTag(out, "AudioFile");
    writeUnTag(out, "Sub");
    writeUnTag(out, "Cue");
  }
  writeUnTag(out, "Production");
}

std::string productionText(int cues) {
  std::string t = "\xEF\xBB\xBF";
  tyXMLOut out;
  out.pText = &t;
  writeProduction(out, cues);
  return t;
}

std::string benchFolder() {
  const char* t = std::getenv("TMPDIR");
  std::string dir = std::string(t && *t ? t : "/tmp") + "/jixbench-prodfile";
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_SaveProduction(benchmark::State& state) {
  const int cues = static_cast<int>(state.range(0));
  gsCueFolder = "/shows/bench/";
  const std::string target = benchFolder() + "/Bench.jix11";
  for (auto _ : state) {
    int rc = saveThroughTempFile(target, true, [&](tyXMLOut& o) { writeProduction(o, cues); });
    if (rc != JIX_SAVE_OK) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * cues);
}

void BM_TokenizeProduction(benchmark::State& state) {
  const int cues = static_cast<int>(state.range(0));
  gsCueFolder = "/shows/bench/";
  const std::string path = benchFolder() + "/Read.jix11";
  saveThroughTempFile(path, true, [&](tyXMLOut& o) { writeProduction(o, cues); });
  size_t tags = 0;
  for (auto _ : state) {
    tyTextFile f;
    openTextFile(f, path);
    int fmt = readByteOrderMark(f);
    resetCueFileTokenizer();
    tags = 0;
    while (!gbCueFileEOF) {
      if (nextInputTag(f, fmt)) break;
      getTagContent(f, fmt);
      ++tags;
    }
    closeTextFile(f);
    benchmark::DoNotOptimize(tags);
  }
  state.counters["tags"] = static_cast<double>(tags);
  state.SetItemsProcessed(state.iterations() * cues);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(productionText(cues).size()));
}

}  // namespace

BENCHMARK(BM_SaveProduction)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokenizeProduction)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
