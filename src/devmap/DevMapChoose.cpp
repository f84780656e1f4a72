// Choosing a valid device map when a production is loaded: the selected map
// is checked, then every other ordinary map; when none passes the user sees
// what fails, group by group, and chooses. Also the editor's own entry to the
// check and the consistency pass over the maps around the file's reading and
// writing.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "audio/VUDisplay.h"
#include "common/Codecs.h"
#include "common/ErrorRecord.h"
#include "devmap/DevMapHandler.h"
#include "mainwin/Diagnostic.h"
#include "mainwin/CueGrid.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/Splash.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "platform/gui/Gui.h"

bool gbDevMapQuestionAsked = false;

namespace {

std::string fileNameOf(const std::string& sPath) {
  const size_t slash = sPath.find_last_of("/\\");
  return slash == std::string::npos ? sPath : sPath.substr(slash + 1);
}

// The message of the question: the selected map's first message, or the
// failing groups with their items from the check kept in `check`.
std::string questionMessage(const std::string& sFirstMsg, const std::string& sFile, const tyDevMapCheck& check) {
  std::string msg = sFirstMsg.empty() ? LangWithParams("DevMap", "noValidDevMapFound", sFile) : sFirstMsg;
  std::string list;
  for (int g = 1; g <= 7; ++g) {
    if (!check.bDevGrpInError[g]) continue;
    list += "|    " + decodeDevGrpL(g);
    for (int i = 0; i < check.nCheckItemCount; ++i) {
      const tyDevMapCheckItem& item = check.aCheckItem[i];
      if (item.nDevGrp != g) continue;
      list += "|        ";
      if (item.nDevId >= 0) list += "* ";
      list += item.sMsg;
    }
  }
  return list.empty() ? msg : Lang("DevMap", "DevChgReqd") + list;
}

// The failures the user chose to go on without for this load. The devices
// marked "* " are flagged and pass the next test; a failure that belongs to
// no one device (a logical device the map lacks, timecode settings that
// disagree) cannot be flagged, so the next test is taken as passed when each
// of its failures was among those shown and ignored.
class IgnoredFailures {
public:
  void add(const tyDevMapCheck& check, const std::string& sMsg) {
    for (int i = 0; i < check.nCheckItemCount; ++i) items_.push_back(check.aCheckItem[i]);
    msgs_.push_back(sMsg);
  }
  bool cover(const tyDevMapCheck& check, const std::string& sMsg) const {
    if (msgs_.empty()) return false;
    for (int i = 0; i < check.nCheckItemCount; ++i)
      if (!holds(check.aCheckItem[i])) return false;
    return check.nCheckItemCount > 0 || std::find(msgs_.begin(), msgs_.end(), sMsg) != msgs_.end();
  }

private:
  bool holds(const tyDevMapCheckItem& item) const {
    return std::any_of(items_.begin(), items_.end(), [&](const tyDevMapCheckItem& i) {
      return i.nDevGrp == item.nDevGrp && i.nDevId == item.nDevId && i.sMsg == item.sMsg;
    });
  }
  std::vector<tyDevMapCheckItem> items_;
  std::vector<std::string> msgs_;
};

[[noreturn]] void closeProgram() {
  closeDown(1, 1);
  std::exit(0);
}

// Checks every ordinary map other than the selected one; the first that
// passes, or the request code that stops the search, else the last result.
// bTried tells whether any map was checked: -1 is a result of its own (a
// logical device the map lacks), so it cannot stand for none.
int tryOtherMaps(int nDevMapPtr, int nDevMapCPtr, int& rValid, bool& bTried) {
  int r = 0;
  bTried = false;
  for (int n = 0; n <= gnLastDevMap; ++n) {
    if (n == nDevMapPtr || gaDevMap[n].bDevMapC) continue;
    bTried = true;
    r = checkDevMap(n, nDevMapCPtr);
    if (r == 0) {
      rValid = n;
      return 0;
    }
    if (r == -101 || r == -102) return r;
  }
  return r;
}

// The chain of a map walked with its devices' positions from 1.
template <class Fn>
void forMapChain(const tyDevMap& map, Fn fn) {
  int number = 1;
  for (int d = map.nFirstDevIndex; d >= 0; d = gaDev[d].nNextDevIndex, ++number) {
    checkSubscript(d, static_cast<int64_t>(gaDev.size()) - 1, ("gaDev() validateDevMaps " + std::to_string(d)).c_str(),
                   "validateDevMaps");
    fn(gaDev[d], number);
  }
}

bool nameInUse(const std::string& sName) {
  for (int m = 0; m <= gnLastDevMap; ++m)
    if (gaDevMap[m].sDevMapName == sName) return true;
  return false;
}

}  // namespace

int findValidDevMap(int nDevMapPtr, const std::string& sCueFile) {
  const std::string file = fileNameOf(sCueFile);
  const std::string mapName = getDevMapName(nDevMapPtr);
  const int driver = nDevMapPtr >= 0 && nDevMapPtr <= gnLastDevMap ? gaDevMap[nDevMapPtr].nAudioDriver : 0;
  int valid = -1;
  tyDevMapCheck check;
  IgnoredFailures ignored;
  clearIgnoreDevThisRunInds();
  auto requested = [&](int r) {
    valid = r;
    if (r == -102) gbCloseCueFileReqd = true;
    else gbChgDevMapReqd = true;
    gbDevMapQuestionAsked = true;
  };
  while (valid == -1) {
    int r = checkDevMap(nDevMapPtr, grProd.nDevMapCPtr);
    check = grDevMapCheck;
    if (r == 0) {
      valid = nDevMapPtr;
      break;
    }
    if (r == -101 || r == -102) {
      requested(r);
      break;
    }
    const std::string firstMsg = gsDevMapCheckMsg;
    if (ignored.cover(check, firstMsg)) {
      valid = nDevMapPtr;
      break;
    }
    bool bTried = false;
    const int other = tryOtherMaps(nDevMapPtr, grProd.nDevMapCPtr, valid, bTried);
    if (bTried && other == 0) break;
    if (other == -101 || other == -102) {
      requested(other);
      break;
    }
    if (bTried) r = other;  // the result of the last map tested decides the form

    unstickSplashWindow();
    // Once answered, the splash shown again after the load closes at its
    // first tick instead of waiting for the engine to settle.
    gbDialogShownWhileLoading = true;
    setMouseCursorNormal();
    const std::string text = "JIX 11|" + LangWithParams("DevMap", "checkingDevMap", mapName, file) + "||" +
                             questionMessage(firstMsg, file, check) + "||";
    // A question that cannot be shown at all asks for the device map to be
    // reviewed, rather than check again without an answer for ever.
    const std::string closeButtons =
        Lang("DevMap", "chgDevMap") + "|" + Lang("DevMap", "closeFile") + "|" + Lang("DevMap", "closeJIX");
    if (r == -2) {
      const int answer = OptionRequester(0, 0, text + Lang("DevMap", "doWhat2") + "|", closeButtons, 200,
                                         GUI_ICON_WARNING, 0, "");
      if (answer == 1 || answer < 0) requested(-101);
      else if (answer == 2) requested(-102);
      else if (answer == 3) closeProgram();
    } else {
      const std::string buttons = "* " + Lang("DevMap", "IgnoreDevs") + "~" + Lang("DevMap", "IgnoreDevsTT") + "|" +
                                  Lang("DevMap", "TryAgain") + "|" + closeButtons;
      const int answer = OptionRequester(0, 0, text + Lang("DevMap", "doWhat3") + "|", buttons, 120,
                                         GUI_ICON_WARNING, 0, "");
      if (answer == 1) {
        setIgnoreDevThisRunIndsFor(check);
        ignored.add(check, firstMsg);
      }
      else if (answer == 2) reloadDevices(driver);
      else if (answer == 3 || answer < 0) requested(-101);
      else if (answer == 4) requested(-102);
      else if (answer == 5) closeProgram();
    }
  }
  if (valid >= 0 && valid != nDevMapPtr) {
    unstickSplashWindow();
    gbDialogShownWhileLoading = true;
    jixMessageRequester(file, LangWithParams("DevMap", "ChangingDevMap", mapName, getDevMapName(valid)),
                        MB_OK | MB_ICONINFORMATION);
    gsSelectedDevMap = getDevMapName(valid);
  }
  return valid;
}

int checkDevMapForDevChgs(int nDevMapPtr, int nDevMapCPtr) {
  gsDevMapCheckMsg.clear();
  if (nDevMapPtr < 0 || nDevMapCPtr < 0) return 0;
  grDevMapForChecker = gaDevMapForDevChgs[nDevMapPtr];
  grDevMapCForChecker = gaDevMapForDevChgs[nDevMapCPtr];
  gaDevForChecker.resize(gaDevForDevChgs.size(), grDevDef);
  for (int i = 0; i <= gnLastDevForDevChgs && i < static_cast<int>(gaDevForDevChgs.size()); ++i)
    gaDevForChecker[i] = gaDevForDevChgs[i];
  gnLastDevForChecker = gnLastDevForDevChgs;
  grProdForChecker = grProdForDevChgs;

  const int result = checkDevMapCommon(true);

  grProdForDevChgs = grProdForChecker;
  gaDevMapForDevChgs[nDevMapPtr] = grDevMapForChecker;
  gaDevMapForDevChgs[nDevMapCPtr] = grDevMapCForChecker;
  gaDevForDevChgs.resize(gaDevForChecker.size(), grDevDef);
  for (int i = 0; i <= gnLastDevForChecker && i < static_cast<int>(gaDevForChecker.size()); ++i)
    gaDevForDevChgs[i] = gaDevForChecker[i];
  gnLastDevForDevChgs = gnLastDevForChecker;
  return result;
}

int validateDevMaps() {
  listAllDevMaps();
  removeDeadDevMaps();
  listAllDevMaps();
  std::string problems;
  auto note = [&](const std::string& s) { problems += (problems.empty() ? "" : "\n") + s; };
  for (int i = 0; i <= gnLastDevMap; ++i)
    for (int j = i + 1; j <= gnLastDevMap; ++j) {
      if (gaDevMap[j].sDevMapName != gaDevMap[i].sDevMapName) continue;
      const std::string name = gaDevMap[i].sDevMapName;
      int k = 1;
      while (nameInUse(name + std::to_string(k))) ++k;
      gaDevMap[j].sDevMapName = name + std::to_string(k);
      note("Duplicate Device Map Name found: " + name + "\nChanging duplicate name to " + gaDevMap[j].sDevMapName);
    }
  for (int m = 0; m <= gnLastDevMap; ++m)
    forMapChain(gaDevMap[m], [&](const tyDev& dev, int number) {
      if (dev.nDevMapId != gaDevMap[m].nDevMapId)
        note("nDevMapId incorrect! Device Map " + gaDevMap[m].sDevMapName + ", Device No. " + std::to_string(number) +
             ", \\nDevMapId=" + std::to_string(dev.nDevMapId) + ", nDevMapId=" + std::to_string(gaDevMap[m].nDevMapId));
    });
  if (problems.empty()) return 1;
  std::string sTried;
  const std::string path = createDiagnosticFile(problems, 1, 0, 0, 0, "", &sTried);
  unstickSplashWindow();
  // A diagnostic file that could not be written is not offered for sending.
  const std::string sAfter = path.empty()
                                 ? LangWithParams("Requesters", "CreateError", sTried)
                                 : "Please email the diagnostic file \"" + path + "\" to " + gsSupportAddress;
  jixMessageRequester("validateDevMaps", problems + "\n\n" + sAfter, MB_OK | MB_ICONWARNING);
  return 0;
}
