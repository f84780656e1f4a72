// Giving every production a device map for this computer: the start-up
// reset, the reading (or first creation) of a production's device-map file
// with the choice of a valid map, and the import of an export copy left
// beside a production file.
#include <cstdio>
#include <sstream>
#include <vector>

#include "audio/VUDisplay.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/SMSControl.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "audio/DeviceState.h"
#include "video/mmedia2.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "editor/EditorShared.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "prodfile/ChangeState.h"
#include "graph/Graph2.h"
#include "platform/sys/Sys.h"
#include "playback/RunEnables.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileText.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

namespace {

std::string fileNameOf(const std::string& sPath) {
  const size_t slash = sPath.find_last_of("/\\");
  return slash == std::string::npos ? sPath : sPath.substr(slash + 1);
}

std::string withoutExtension(const std::string& sPath) {
  const size_t slash = sPath.find_last_of("/\\");
  const size_t dot = sPath.find_last_of('.');
  return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? sPath : sPath.substr(0, dot);
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

bool physDevsFoundFor(int nDriver) {
  for (int i = 0; i < gnPhysicalDevCount && i < static_cast<int>(gaPhysicalDevs.size()); ++i)
    if (gaPhysicalDevs[i].nAudioDriver == nDriver) return true;
  return false;
}

// Clears the maps of the set that is about to be read.
void clearSet(bool bPrimaryFile) {
  if (bPrimaryFile) {
    gnDevMapCount = 0;
    gnLastDevMap = -1;
    grProd.sDevMapName.clear();
    grProd.nDevMapPtr = -1;
    gnDevMapCountForDevChgs = 0;
    gnLastDevMapForDevChgs = -1;
    grProdForDevChgs.sDevMapName.clear();
    grProdForDevChgs.nDevMapPtr = -1;
  } else {
    gnDevMapCountForImport = 0;
    gnLastDevMapForImport = -1;
  }
}

// The device-map file's path, or "" when the production has no file yet.
// When the file is missing, an export copy beside the production may be
// imported; failing that the user is warned that a new file will be made.
// A second production, opened only to be read (an import), has its file
// read when it is there, and nothing is made or written for it.
std::string findDevMapFile(const std::string& sCueFile, const std::string& sProdId, bool bPrimaryFile) {
  if (sCueFile.empty() || !sysFileExists(sCueFile)) return "";
  const std::string path = gsDevMapsPath + devMapFileNameForProd(sCueFile, sProdId, ".jixd");
  if (!bPrimaryFile) return sysFileExists(path) ? path : "";
  if (!sysFileExists(path)) {
    const std::string stem = withoutExtension(sCueFile), name = fileNameOf(stem);
    const std::string exportCopy = stem.substr(0, stem.size() - name.size()) + prodIdFileName(name, sProdId, ".jixdx");
    if (sysFileExists(exportCopy)) importDeviceMapFile(sCueFile, exportCopy, path);
  }
  if (!sysFileExists(path)) {
    unstickSplashWindow();
    jixMessageRequester(fileNameOf(sCueFile),
                        LangWithParams("DevMap", "FileNotFound", inQuotes(fileNameOf(sCueFile)),
                                       inQuotes(fileNameOf(path)), inQuotes(gsDevMapsPath)),
                        MB_OK | MB_ICONWARNING);
    gbNewDevMapFile = true;
  }
  return path;
}

// The control map of the live set, when none is recorded yet: the map read
// from the file may hold it without the header naming it.
void findControlMapIfReqd() {
  if (grProd.nDevMapCPtr >= 0 && grProd.nDevMapCPtr <= gnLastDevMap && gaDevMap[grProd.nDevMapCPtr].bDevMapC) return;
  grProd.nDevMapCPtr = -1;
  for (int m = 0; m <= gnLastDevMap; ++m)
    if (gaDevMap[m].bDevMapC) {
      grProd.nDevMapCPtr = m;
      return;
    }
}

// Binds the logical device of every control message of every control-send
// sub-cue of the open production to its port.
void bindCtrlSendMessages() {
  for (int c = 1; c <= gnLastCue; ++c)
    for (int s = aCue[c].nFirstSubIndex; s > 0 && s <= gnLastSub; s = aSub[s].nNextSubIndex) {
      if (aSub[s].sSubType != "M") continue;
      for (auto& msg : aSub[s].aCtrlSend) {
        msg.nCSPhysDevPtr = getPhysDevPtrForLogicalDev(5, msg.sCMLogicalDev);
        // A network device's bound device is its entry of the network table.
        if (msg.nCSDevType == JIX_DEVTYPE_NETWORK_OUT) msg.nNetworkControlIndex = msg.nCSPhysDevPtr;
      }
    }
}

// Steps of the live set once its maps are read: the selected map, or a
// first one, is checked and the user chooses when it does not suit. An
// older production's control settings are taken from a map it had, never
// from one just made for it: that one holds only defaults (a network
// server would become a client).
int chooseLiveMap(const std::string& sCueFile, bool bMapRead) {
  if (grProd.nDevMapPtr < 0) {
    grProd.nDevMapPtr = createInitialDevMapForProd();
    grProd.sDevMapName = getDevMapName(grProd.nDevMapPtr);
  } else if (bMapRead) {
    collectPre20150401InfoFromDevmap();  // changes only an older production
  }
  loadNetworkControl(0);
  findControlMapIfReqd();
  const int result = findValidDevMap(grProd.nDevMapPtr, sCueFile);
  if (result >= 0) {
    setCurrAudioDriver(gaDevMap[result].nAudioDriver);
    grProd.nDevMapPtr = result;
    grProd.sDevMapName = gaDevMap[result].sDevMapName;
    // Another map taken under the audio server: its group was built while the
    // map in force was still the one selected, and so were the meters, which
    // would show that map's outputs (or none) until the group was built again.
    restoreASIOGroupForDevMap();
    loadMidiControl(0);
  } else if (result == -101 && grProd.nDevMapPtr >= 0 && grProd.nDevMapPtr <= gnLastDevMap) {
    // The production's properties open on the selected map: the engine runs
    // its driver, not the one running before, so that a test tone or a retry
    // there goes through the driver shown. An audio server not connected is
    // left alone: connecting again would ask the question just answered.
    const int nDriver = gaDevMap[grProd.nDevMapPtr].nAudioDriver;
    if (nDriver != JIX_DRV_SMS_ASIO || smsConnectionIsOpen()) setCurrAudioDriver(nDriver);
  }
  return result;
}

}  // namespace

void initDevMapHandler() {
  gnDevMapCount = 0;
  gnLastDevMap = -1;
  gnDevMapCountForDevChgs = 0;
  gnLastDevMapForDevChgs = -1;
  grDevDef.nDevGrp = 0;
  grDevDef.nDevType = -1;
  grDevDef.nNextDevIndex = -1;
  grDevDef.nPrevDevIndex = -1;
  grDevDef.sLogicalDev.clear();
  grDevDef.nPhysDevPtr = -1;
  grDevDef.sDevDBLevel = "0.0";
  grDevDef.nDelayTime = 0;
  grDevDef.nInputDelayTime = 0;
  grDevDef.nMixerStreamPtr = -1;
  grDevDef.nMergedIntoDevPtr = -1;
  grDevDef.nBassDevice = -1;
  grDevDef.bASIODev = false;
  grDevDef.nBassASIODevice = -1;
  grDevDef.nBassDecodeDevice = -1;
  grDevDef.bCreativeCard = false;
  grDevMapDef.sDevMapName.clear();
  grDevMapDef.nFirstDevIndex = -1;
  grDevMapDef.nFirstLiveGrpIndex = -1;
  for (auto& map : gaDevMap) map = grDevMapDef;
}

const std::string& devMapsFolder() {
  if (gsDevMapsPath.empty()) {
    const std::string sDocuments = documentsFolder();
    // A new home may have no documents folder yet.
    if (!sysFolderExists(sDocuments)) sysMakePrivateFolder(sDocuments);
    gsDevMapsPath = sDocuments + "JIX DevMaps/";
  }
  // Made again when the user has removed it.
  if (!sysFolderExists(gsDevMapsPath)) sysCreateFolder(gsDevMapsPath);
  return gsDevMapsPath;
}

int openAndReadXMLDevMapFile(bool bPrimaryFile) {
  devMapsFolder();
  if (gnCurrAudioDriver == 0) setCurrAudioDriver(gnDefaultAudioDriver);
  clearSet(bPrimaryFile);
  // The map's network devices are found in the table by their descriptions.
  if (bPrimaryFile) clearNetworkControlForNewProd();

  tyProd& prod = bPrimaryFile ? grProd : gr2ndProd;
  const std::string cueFile = bPrimaryFile ? gsCueFile : gs2ndCueFile;
  const std::string path = findDevMapFile(cueFile, prod.sProdId, bPrimaryFile);
  std::string selected = path.empty() ? "" : readXMLDevMapFile(bPrimaryFile, path);
  const bool bMapRead = !selected.empty();

  if (selected.empty()) {
    if (bPrimaryFile) {
      loadArrayPhysicalDevs(gnCurrAudioDriver, false);
      if (!physDevsFoundFor(gnCurrAudioDriver)) {
        if (gbCloseCueFileReqd) return -102;
        if (gbChgDevMapReqd) return -101;
      }
      selected = getDevMapName(createInitialDevMapForProd());
      if (!cueFile.empty()) {
        prod.sDevMapFile = writeXMLDevMapFile(selected, prod.sProdId, false, false);
      }
    } else {
      selected = gr2ndProd.sDevMapName;
    }
  } else if (bPrimaryFile) {
    grProd.nDevMapPtr = getDevMapPtr(selected);
  }

  if (bPrimaryFile) {
    resetSessionOptions(0);
    grProd.sDevMapFile = path;
    grProd.sDevMapName = selected;
    grProd.nDevMapPtr = getDevMapPtr(selected);
  } else {
    gr2ndProd.sDevMapFile = path;
    if (!selected.empty()) {
      gr2ndProd.sDevMapName = selected;
      gr2ndProd.nDevMapPtr = getDevMapForImportPtr(selected);
      if (bMapRead) collectPre20150401InfoForImport();
    }
  }
  setDefaultVidAudDeviceIfReqd(bPrimaryFile, false);

  int result = 0;
  if (bPrimaryFile) result = chooseLiveMap(cueFile, bMapRead);
  bindCtrlSendMessages();
  return bPrimaryFile ? result : 0;
}

int importDeviceMapFile(const std::string& sCueFile, const std::string& sExportFile, const std::string& sDevMapFile) {
  std::string sText;
  if (!sysReadRegularFile(sExportFile, kMaxSideFileBytes, sText)) return 0;
  std::istringstream in(sText);
  std::vector<std::string> lines;
  std::string from, when, line;
  auto between = [](const std::string& l, const std::string& open, const std::string& close, std::string& out) {
    const size_t a = l.find(open);
    if (a == std::string::npos) return false;
    const size_t b = l.find(close, a + open.size());
    if (b != std::string::npos) out = l.substr(a + open.size(), b - a - open.size());
    return true;
  };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Both are looked for: a line may hold the two markers.
    const bool bFrom = between(line, "<_Exported_From_>", "</_Exported_From_>", from);
    const bool bWhen = between(line, "<_Export_DateTime_>", "</_Export_DateTime_>", when);
    if (!bFrom && !bWhen) lines.push_back(line);
  }
  if (from.empty() || when.empty()) return 0;
  // The marks hold their texts escaped as the map's writer escapes them.
  from = XMLDecode(from);
  when = XMLDecode(when);
  const int answer = jixMessageRequester(
      "JIX 11",
      LangWithParams("DevMap", "ImportDevMaps", inQuotes(fileNameOf(sCueFile)), inQuotes(fileNameOf(sExportFile)),
                     inQuotes(from), when),
      MB_YESNO | MB_ICONQUESTION);
  if (answer != IDYES) return 0;
  std::string sMap;
  for (const auto& l : lines) sMap += l + '\n';
  int nErr = 0;
  if (saveTextThroughTempFile(sDevMapFile, sMap, &nErr) != JIX_SAVE_OK) {
    unstickSplashWindow();
    jixMessageRequester("JIX 11", devMapNotSavedMessage(sDevMapFile, nErr), MB_OK | MB_ICONWARNING);
    return 0;
  }
  return 1;
}
