// libFuzzer target: the WAV chunk reader and the marker-file reader over
// arbitrary bytes, written to a file of their own. Each must end, never
// crash, and leave only named, live records in the cue-point table, with
// the file's analysed-file record inside it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/AudChannels.h"
#include "platform/audio/JixAudio.h"

namespace {

std::string gsWav, gsMrk;
HSTREAM gnRateSource = 0;  // a stream whose rate the marker reader takes

DWORD silence(HSTREAM, void* pBuffer, DWORD nLength, void*) {
  std::memset(pBuffer, 0, nLength);
  return nLength;
}

void writeBytes(const std::string& sPath, const uint8_t* data, size_t size) {
  std::ofstream(sPath, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void checkTables(const std::string& sFile) {
  for (const tyCuePoint& r : gaCuePoint)
    if (r.sName.empty() || r.sKey == "*" || r.sFileName != sFile) std::abort();
  const int a = getAnalzedFileIndex(sFile);
  if (a < 0) return;
  const tyAnalyzedFile& f = gaAnalyzedFile[static_cast<size_t>(a)];
  const int nLast = static_cast<int>(gaCuePoint.size()) - 1;
  if (f.nFirstCuePoint < -1 || f.nFirstCuePoint > nLast || f.nLastCuePoint < f.nFirstCuePoint ||
      f.nLastCuePoint > nLast)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string sDir = std::filesystem::temp_directory_path().string() + "/jixfuzzcue" + std::to_string(getpid());
  std::filesystem::create_directories(sDir);
  gsWav = sDir + "/fuzz.wav";
  gsMrk = sDir + "/fuzz.mrk";
  BASS_Init(0, 44100, 0, nullptr, nullptr);
  gnRateSource = BASS_StreamCreate(44100, 1, BASS_STREAM_DECODE, silence, nullptr);
  // Freed before the leak check at exit; the folder goes with them.
  static std::string sFolder;
  sFolder = sDir;
  std::atexit([] {
    BASS_StreamFree(gnRateSource);
    BASS_Free();
    std::error_code ec;
    std::filesystem::remove_all(sFolder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  clearAnalysedTables();
  std::filesystem::remove(gsMrk);
  writeBytes(gsWav, data, size);
  analyzeWavFile(gsWav);
  checkTables(gsWav);
  // The same bytes as a marker file.
  writeBytes(gsMrk, data, size);
  if (analyzeMrkFile(gsWav, gnRateSource) < 0) std::abort();  // the file is there to read
  checkTables(gsWav);
  return 0;
}
