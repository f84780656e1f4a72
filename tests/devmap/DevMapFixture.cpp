#include "DevMapFixture.h"

#include <cstdlib>
#include <filesystem>

#include "JixAudio.h"
#include "audio/VUDisplay.h"
#include "devmap/DevMapChains.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "platform/gui/Gui.h"

namespace {

// Live inputs make the outside audio server the driver, and its set-up
// connects to the server; none runs for these tests. Where the window layer
// is up (another test of the same run started it), its question is answered
// "Review/Change device map", the answer it gives by itself without windows.
bool gbAnswerServerQuestion = false;
void answerServerQuestions() {
  constexpr int kFirstLine = 3001, kReviewMapButton = 3516;  // the option requester's
  if (!gbAnswerServerQuestion || !guiStarted()) return;
  guiRunLater(20, [] {
    if (!gbAnswerServerQuestion) return;
    if (guiIsGadget(kFirstLine) && guiIsGadget(kReviewMapButton) &&
        guiGetGadgetText(kFirstLine).find("SoundMan-Server") != std::string::npos)
      guiInjectClick(kReviewMapButton, 5, 5);
    answerServerQuestions();
  });
}

}  // namespace

void DevMapTest::SetUp() {
  gbAnswerServerQuestion = true;
  answerServerQuestions();
  setIndependantDefaults();
  grProd = grProdDef;
  gr2ndProd = grProdDef;
  grProdForDevChgs = grProdDef;
  for (auto& d : gaPhysicalDevs) d = tyPhysicalDev{};
  for (auto& d : gaPhysDevSorted) d = tyPhysDevSorted{};
  gnPhysicalDevCount = gnPhysDevSortedCount = 0;
  gnDefaultAudioDriver = JIX_DRV_BASS_DS;
  // The default driver is current already: applying a map of it neither
  // probes this computer's devices nor sorts the tests' own list again.
  gnCurrAudioDriver = gnPrevAudioDriver = JIX_DRV_BASS_DS;
  // The device-map folder as start-up makes it: DevMaps in the program's
  // folder of the per-user configuration.
  gsDevMapsPath = home.config() + "/Orvane/DevMaps/";
  std::filesystem::create_directories(gsDevMapsPath);
  gsCueFile = home.path() + "/Shows/Show.jix11";
}

void DevMapTest::TearDown() {
  gbAnswerServerQuestion = false;
  // With JIX_FUZZ_SEED_DIR set (scripts/fuzz-corpora sets it) the device-map
  // files a test leaves are kept there, to seed the device-map fuzz target.
  if (const char* dir = std::getenv("JIX_FUZZ_SEED_DIR"); dir && *dir) {
    static int nSeed = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(gsDevMapsPath, ec))
      if (e.is_regular_file(ec) && e.path().extension() == ".jixd")
        std::filesystem::copy_file(e.path(), std::string(dir) + "/map-" + std::to_string(++nSeed) + ".jixd",
                                   std::filesystem::copy_options::overwrite_existing, ec);
  }
  // An answer no box took is not left for a later test.
  while (guiHasQueuedAnswer()) guiTakeQueuedAnswer();
  // A map of another driver set the audio library's no-sound device up: it
  // is closed again, so that no device is left running when the program ends.
  closeAllDevices();
  if (gbBassNoSoundInit && BASS_SetDevice(0)) BASS_Free();
  gbBassNoSoundInit = false;
  gnCurrAudioDriver = gnPrevAudioDriver = JIX_DRV_BASS_DS;
}

int DevMapTest::addPhysDev(const std::string& sDesc, int nOutputs, int nInputs, bool bASIO,
                           int nDriver) {
  tyPhysicalDev p;
  p.nAudioDriver = nDriver;
  p.sDesc = sDesc;
  p.nOutputs = nOutputs;
  p.nInputs = nInputs;
  p.bASIODev = bASIO;
  // Shared-mode devices open as the no-sound device, which every machine has.
  if (!bASIO) p.nBassDevice = 0;
  const int n = gnPhysicalDevCount++;
  if ((int)gaPhysicalDevs.size() < n + 1) gaPhysicalDevs.resize(n + 1);
  gaPhysicalDevs[n] = p;
  tyPhysDevSorted s;
  s.nAudioDriver = nDriver;
  s.sDesc = sDesc;
  s.nPhysDevPtr = gnPhysicalDevCount - 1;
  s.nOutputs = nOutputs;
  s.nInputs = nInputs;
  if ((int)gaPhysDevSorted.size() < gnPhysDevSortedCount + 1) gaPhysDevSorted.resize(gnPhysDevSortedCount + 1);
  gaPhysDevSorted[gnPhysDevSortedCount++] = s;
  return gnPhysicalDevCount - 1;
}

int DevMapTest::addMap(const std::string& sName, bool bDevMapC) {
  const int m = ++gnLastDevMap;
  gnDevMapCount = m + 1;
  growDevMapArray(gaDevMap, m, "gaDevMap()");
  gaDevMap[m] = grDevMapDef;
  gaDevMap[m].sDevMapName = sName;
  gaDevMap[m].bDevMapC = bDevMapC;
  gaDevMap[m].nDevMapId = nextDevMapId();
  return m;
}

int DevMapTest::addDev(int nMap, int nDevGrp, int nDevType, const std::string& sLogicalDev,
                       const std::string& sPhysicalDev, int nDevId) {
  tyDev d = grDevDef;
  d.bExists = true;
  d.nDevGrp = nDevGrp;
  d.nDevType = nDevType;
  d.sLogicalDev = sLogicalDev;
  d.sPhysicalDev = sPhysicalDev;
  d.nDevId = nDevId;
  int nTail = lastDevOfMap(gaDev, gaDevMap[nMap]);
  return appendDevToMap(gaDev, gnLastDev, gaDevMap[nMap], nTail, d, "gaDev()");
}

void DevMapTest::setAudioOutput(int n, const std::string& sName, int nChans, int nDevId) {
  auto& l = grProd.aAudioLogicalDevs[n];
  l.sLogicalDev = sName;
  l.nDevType = JIX_DEVTYPE_AUDIO_OUT;
  l.nNumChans = nChans;
  l.nDevId = nDevId;
}
