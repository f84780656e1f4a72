// libFuzzer target: arbitrary bytes as a production's device-map file, read
// into a production with audio, video-audio, live-input, lighting,
// control-send and cue-control devices. A read always ends with a control
// map and chains that stay inside the device array; whatever was read
// writes out and reads back with the same maps by name, and the file
// settles: from the second writing on it says the same. Message boxes go to
// the box log, never to a window, and take their default answer; files go
// to a temporary folder of the run's own.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunTempFolder.h"
#include "audio/VUDisplay.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

namespace fs = std::filesystem;

namespace {

std::string gsFolder;

// A broken promise ends the run, saying which, so that a failure met once
// names its check.
[[noreturn]] void fail(const char* sWhat) {
  std::fprintf(stderr, "fuzz_devmap: %s\n", sWhat);
  std::abort();
}

void setUpOnce() {
  if (!gsFolder.empty()) return;
  gsFolder = jixtest::runTempFolder("fuzz-devmap");
  loadENUS();  // the dummy ports' names come from the language table
  setenv("JIX_MESSAGEBOX_LOG", "/dev/null", 1);  // a bad file is reported in a box
}

// The production, built once; each read starts from it with empty maps.
void setUpProduction() {
  static tyProd template_;
  static bool bBuilt = false;
  if (bBuilt) {
    grProd = template_;
    // The program leaves the devices of maps read earlier in the arrays,
    // unreachable; a run of many reads starts them afresh.
    gnLastDev = gnLastLiveGrp = gnLastDevMap = -1;
    gnDevMapCount = 0;
    gsSelectedDevMap.clear();  // as the production reader clears it
    return;
  }
  setIndependantDefaults();
  grProd = grProdDef;
  gnDefaultAudioDriver = gnCurrAudioDriver = gnPrevAudioDriver = JIX_DRV_BASS_DS;
  gnPhysicalDevCount = 0;
  gsMyDocumentsPath = gsFolder + "docs/";
  gsDevMapsPath = gsFolder + "DevMaps/";
  gsCueFile = gsFolder + "Show.jix11";
  grProd.sProdId = "5A1B";
  auto& out = grProd.aAudioLogicalDevs[0];
  out.sLogicalDev = "Front";
  out.nDevType = JIX_DEVTYPE_AUDIO_OUT;
  out.nNumChans = 2;
  out.nDevId = 1;
  grProd.aVidAudLogicalDevs[0].sLogicalDev = "Video";
  grProd.aVidAudLogicalDevs[0].nDevType = JIX_DEVTYPE_VIDEO_AUDIO;
  grProd.aVidAudLogicalDevs[0].nDevId = 2;
  auto& mic = grProd.aLiveInputLogicalDevs[0];
  mic.sLogicalDev = "Mic";
  mic.nDevType = JIX_DEVTYPE_LIVE_INPUT;
  mic.nNumInputChans = 1;
  mic.nDevId = 3;
  grProd.aLightingLogicalDevs[0].sLogicalDev = "Lights";
  grProd.aLightingLogicalDevs[0].nDevType = JIX_DEVTYPE_DMX_OUT;
  grProd.aLightingLogicalDevs[0].nDevId = 4;
  auto& cs = grProd.aCtrlSendLogicalDevs;
  cs[0].sLogicalDev = "Desk";
  cs[0].nDevType = JIX_DEVTYPE_MIDI_OUT;
  cs[0].nDevId = 5;
  cs[1].sLogicalDev = "Net";
  cs[1].nDevType = JIX_DEVTYPE_NETWORK_OUT;
  cs[1].nDevId = 6;
  cs[2].sLogicalDev = "Serial";
  cs[2].nDevType = JIX_DEVTYPE_RS232_OUT;
  cs[2].nDevId = 7;
  grProd.aCueCtrlLogicalDevs[0].nDevType = JIX_DEVTYPE_MIDI_IN;
  grProd.aCueCtrlLogicalDevs[1].nDevType = JIX_DEVTYPE_DMX_IN;
  template_ = grProd;
  bBuilt = true;
}

// Every map's device chain ends inside the device array, without a loop.
void checkChains() {
  if (gnLastDevMap < 0 || gnLastDevMap >= static_cast<int>(gaDevMap.size())) fail("no map or a map count beyond the maps");
  bool bControlMap = false;
  for (int m = 0; m <= gnLastDevMap; ++m) {
    bControlMap = bControlMap || gaDevMap[m].bDevMapC;
    int nSteps = 0;
    for (int d = gaDevMap[m].nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex) {
      if (d >= static_cast<int>(gaDev.size()) || ++nSteps > static_cast<int>(gaDev.size()))
        fail("a device chain leaves the devices or loops");
    }
  }
  if (!bControlMap) fail("no control map");
}

std::vector<std::string> mapNames() {
  std::vector<std::string> names;
  for (int m = 0; m <= gnLastDevMap; ++m)
    if (!gaDevMap[m].sDevMapName.empty() || gaDevMap[m].bDevMapC) names.push_back(gaDevMap[m].sDevMapName);
  return names;
}

std::string withoutSaveInfo(const std::string& s) {
  const size_t a = s.find("<FileSaveInfo>"), b = s.find("</FileSaveInfo>");
  return a == std::string::npos || b == std::string::npos ? s : s.substr(0, a) + s.substr(b);
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpOnce();
  std::error_code ec;
  fs::remove_all(gsFolder + "DevMaps", ec);
  fs::remove_all(gsFolder + "docs", ec);
  fs::create_directories(gsFolder + "DevMaps");
  setUpProduction();
  const std::string path = gsDevMapsPath + devMapFileNameForProd(gsCueFile, grProd.sProdId, ".jixd");
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string selected = readXMLDevMapFile(true, path);
  checkChains();
  const std::vector<std::string> names = mapNames();
  // A selection is written again only when it names one of the maps.
  bool bNamesAMap = false;
  for (int m = 0; m <= gnLastDevMap; ++m)
    bNamesAMap = bNamesAMap || (!gaDevMap[m].bDevMapC && gaDevMap[m].sDevMapName == selected);
  if (!bNamesAMap) selected.clear();

  // What was read writes out and reads back as the same maps. A device not
  // on this computer is written as a dummy with its port's name and bound
  // to the dummy port when read again, so the file settles after the
  // second writing: the third says the same.
  std::string written;
  for (int nGeneration = 1; nGeneration <= 3; ++nGeneration) {
    if (writeXMLDevMapFile(selected, grProd.sProdId, false, false) != path) fail("the maps were not written to their file");
    const std::string text = withoutSaveInfo(fileText(path));
    if (nGeneration == 3 && text != written) fail("the third writing differs from the second");
    written = text;
    setUpProduction();
    const std::string again = readXMLDevMapFile(true, path);
    if (again != selected) fail("the selected map read back differs");
    checkChains();
    if (mapNames() != names) fail("the maps read back have other names");
  }
  return 0;
}
