// The cell texts that describe a cue by its sub-cues: file, file type,
// length and devices. They only read the production records, so the grid
// and the printed cue list show a cue alike.
#include "mainwin/CueGrid.h"

#include <algorithm>
#include <cctype>

#include "common/DisplayTexts.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "control/CtrlSurface.h"
#include "control/Network.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQJ.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "playback/CueLoad.h"
#include "startup/Lang.h"

namespace {

constexpr int kDriveRemovable = 2, kDriveRemote = 4, kDriveOptical = 5;
constexpr int kFileAudio = 1, kFileMidi = 2, kFileVideo = 3, kFileImage = 4, kFileLiveInput = 5;

// A file on a removable, remote or optical volume keeps its volume in view,
// so the operator sees that the show depends on it.
std::string fileDisplay(const std::string& sPath) {
  const std::string root = getPathRoot(sPath);
  const std::string file = getFileNamePart(sPath);
  const int type = getDriveTypeCached(root);
  if (type == kDriveRemovable || type == kDriveRemote || type == kDriveOptical) {
    const char sep = root.empty() ? '/' : root.back();
    return root + "..." + sep + file;
  }
  return file;
}

std::string repeatSuffix() { return " (" + lowerCaseText(Lang("Common", "Repeat")) + ")"; }

// Text of a sub-cue with a list of files (A and P): placeholder, one file or a count.
std::string filesText(const tySub& sub, const std::string& sCountText) {
  if (sub.bSubPlaceHolder) return Lang("Common", "PlaceHolder");
  if (sub.nAudCount == 1 && validAud(sub.nFirstAudIndex)) return fileDisplay(aAud[sub.nFirstAudIndex].sFileName);
  return sCountText;
}

// The logical device names one sub-cue plays to, in order.
void collectDevices(int s, std::vector<std::string>& names) {
  const tySub& sub = aSub[s];
  if (sub.bSubTypeK) {
    names.push_back(sub.sLTLogicalDev);
    return;
  }
  if (sub.bSubTypeM) {
    for (const tyCtrlSend& m : sub.aCtrlSend)
      if (m.nMSMsgType != -1 && !m.sDisplayInfo.empty()) names.push_back(m.sCMLogicalDev);
    return;
  }
  if (sub.bSubTypeP) {
    for (const std::string& d : sub.sPLLogicalDev) names.push_back(d);
    return;
  }
  for (int k = sub.nFirstAudIndex; validAud(k); k = aAud[k].nNextAudIndex) {
    const tyAud& a = aAud[k];
    switch (a.nFileFormat) {
      case kFileAudio:
      case kFileLiveInput:
        if (a.nFirstDev >= 0 && a.nFirstDev < 16) {
          names.push_back(a.sLogicalDev[a.nFirstDev]);
          if (a.nLastDev > a.nFirstDev) names.push_back("+");
        }
        break;
      case kFileMidi: names.push_back(a.sLogicalDev[0]); break;
      case kFileImage: names.push_back("v:" + std::to_string(sub.nOutputScreen)); break;
      case kFileVideo:
        names.push_back("v:" + std::to_string(sub.nOutputScreen) + " a:" +
                        (sub.bMuteVideoAudio ? Lang("Common", "Mute") : sub.sVideoLogicalAudioDev.str()));
        break;
      default: break;
    }
  }
}

}  // namespace

std::string getSubFileNameForGrid(int s) {
  if (!validSub(s)) return "";
  const tySub& sub = aSub[s];
  if (sub.bSubTypeA) {
    std::string text = filesText(sub, LangWithParams("Requesters", "FileCount", std::to_string(sub.nAudCount)));
    const bool lastIsContinuousImage = validAud(sub.nLastPlayIndex) &&
                                       aAud[sub.nLastPlayIndex].nFileFormat == kFileImage &&
                                       aAud[sub.nLastPlayIndex].bContinuous;
    if (sub.bVideoRepeat && !lastIsContinuousImage) text += repeatSuffix();
    return text;
  }
  if (sub.bSubTypeF) return validAud(sub.nFirstAudIndex) ? fileDisplay(aAud[sub.nFirstAudIndex].sFileName) : "";
  if (sub.bSubTypeI) return validAud(sub.nFirstAudIndex) ? buildLiveInputDescr(s) : "";
  if (sub.bSubTypeJ) return WQJ_buildEnableDisableDesc(s);
  if (sub.bSubTypeP) {
    std::string text = filesText(sub, LangWithParams("Requesters", "TrackCount", std::to_string(sub.nAudCount)));
    // An order not drawn yet (cleared for the next pre-opening) is not shown.
    if (sub.bPLRandom && sub.nAudCount > 1 && !sub.sPlayOrder.empty()) text += ": " + sub.sPlayOrder;
    else if (sub.bVideoRepeat) text += repeatSuffix();
    return text;
  }
  if (sub.bSubTypeG || sub.bSubTypeK || sub.bSubTypeL || sub.bSubTypeM || sub.bSubTypeR || sub.bSubTypeS ||
      sub.bSubTypeT || sub.bSubTypeU)
    return loadOtherInfoTextForSub(s);
  return "";  // E, N, Q
}

std::string getSubFileTypeForGrid(int s) {
  if (!validSub(s)) return "";
  const tySub& sub = aSub[s];
  const bool hasItems = sub.bSubTypeA || sub.bSubTypeF || sub.bSubTypeI || sub.bSubTypeP;
  return hasItems && validAud(sub.nFirstAudIndex) ? fileTypeShown(aAud[sub.nFirstAudIndex].sFileType) : "";
}

std::string getSubLengthForGrid(int s) {
  if (!validSub(s)) return "";
  const tySub& sub = aSub[s];
  int length = 0;
  if (sub.bSubTypeA) {
    if (validAud(sub.nFirstAudIndex) && aAud[sub.nFirstAudIndex].bContinuous) return "";
    length = sub.nPLTotalTime;
  } else if (sub.bSubTypeE) {
    if (!sub.bMemoContinuous && sub.nMemoDisplayTime > 0) length = sub.nMemoDisplayTime;
  } else if (sub.bSubTypeF) {
    if (validAud(sub.nFirstAudIndex)) length = shownItemLength(aAud[sub.nFirstAudIndex]);
  } else if (sub.bSubTypeM) {
    // The file a message plays, not an item left from a message changed since.
    if (const int k = midiFileItemOf(s); validAud(k)) length = shownItemLength(aAud[k]);
  } else if (sub.bSubTypeK || sub.bSubTypeL || sub.bSubTypeS) {
    // The length the show plays these for, by the playback's own rule.
    length = getSubLength(s, true);
  } else if (sub.bSubTypeP) {
    length = sub.nPLTotalTime;
  } else if (sub.bSubTypeU) {
    if (sub.nMTCDuration > 0) length = sub.nMTCDuration;
  }
  return timeToStringBWZ(length, length);
}

std::string getLengthForGrid(int pCuePtr) {
  if (pCuePtr < 1 || pCuePtr > gnLastCue) return "";
  return getSubLengthForGrid(aCue[pCuePtr].nFirstSubIndex);
}

std::string loadDevInfoForSub(int s, int bAllSubs) {
  std::vector<std::string> names;
  for (; validSub(s); s = aSub[s].nNextSubIndex) {
    collectDevices(s, names);
    if (bAllSubs != 1) break;
  }
  std::string first;
  bool another = false;
  for (const std::string& n : names) {
    if (n.empty()) continue;
    if (first.empty()) first = n;
    else if (n != first) another = true;
  }
  return trimBlanks(another ? first + "+" : first);
}
