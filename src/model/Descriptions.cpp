// Default descriptions of sub-cues and cues, built from their settings while
// the user has typed none, and the one-line other-information text of
// sub-cues that play no file of their own.
#include <string>

#include "common/Codecs.h"
#include "common/Labels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "model/CueListHandler.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQJ.h"
#include "playback/Threads.h"
#include "model/ProdTree.h"
#include "model/UndoRedo.h"
#include "editor/fmEditTree.h"
#include "startup/Lang.h"

namespace {

constexpr int JIX_SFR_CUE_SEL = 12;
constexpr int JIX_SFR_CUE_PREV = 11;
constexpr int JIX_SFR_ACTION_FADEOUT = 2;

// Short texts of the stop/fade/release actions 1..12 and target kinds 1..11;
// any other code has none.
std::string sfrActionShortText(int nAction) {
  if (nAction < 1 || nAction > 12) return "";
  return Lang("WQS", "act" + decodeSFRAction(nAction) + "2");
}

std::string sfrCueTypeShortText(int nCueType) {
  if (nCueType < 1 || nCueType > 11) return "";
  return Lang("WQS", "cue" + decodeSFRCueType(nCueType) + "2");
}

// The label of a target cue with its description, when the label names a cue.
bool targetText(const std::string& sLabel, std::string& rText) {
  if (sLabel.empty()) return false;
  int i = getCuePtr(sLabel);
  if (i < 0) return false;
  rText = sLabel + " (" + aCue[i].sDescr + ")";
  return true;
}

std::string defaultTextWithTarget(const char* sGroup, const std::string& sLabel) {
  std::string sTarget;
  if (!targetText(sLabel, sTarget)) return "";
  return LangWithParams(sGroup, "dfltDescr", sTarget);
}

// Row 0's action and what it acts on. A row with neither gives no text (the
// description is kept), and a row with only one of them no stray blank.
std::string stopFadeReleaseDescr(const tySub& s) {
  std::string sAction = sfrActionShortText(s.nSFRAction[0]);
  if (s.nSFRCueType[0] == JIX_SFR_CUE_SEL) {
    int j = s.nSFRSubPtr[0];
    if (j >= 0) return trimBlanks(sAction + " " + aSub[j].sSubDescr);
    int i = s.nSFRCuePtr[0];
    if (i >= 0) return trimBlanks(sAction + " " + aCue[i].sDescr);
    return "";
  }
  return trimBlanks(sAction + " " + sfrCueTypeShortText(s.nSFRCueType[0]));
}

std::string buildDefaultSubDescr(int j) {
  const tySub& s = aSub[j];
  int k = s.nFirstAudIndex;
  if (s.bSubTypeA) {
    if (s.nAudCount == 1 && k >= 0) return aAud[k].sAudDescr;
    if (s.nAudCount > 1) return Lang("WQA", "dfltDescr");
    return "";
  }
  if (s.bSubTypeF) return k >= 0 ? aAud[k].sAudDescr : "";
  if (s.bSubTypeG) return defaultTextWithTarget("WQG", s.sGoToCue);
  if (s.bSubTypeI) return buildLiveInputDescr(j);
  if (s.bSubTypeJ) return WQJ_buildEnableDisableDesc(j);
  if (s.bSubTypeK) return Lang("WQK", "dfltDescr");
  if (s.bSubTypeL) return defaultTextWithTarget("WQL", s.sLCCue);
  if (s.bSubTypeP) {
    if (s.nAudCount == 1 && k >= 0) return aAud[k].sAudDescr;
    return Lang("WQP", "dfltDescr");
  }
  if (s.bSubTypeQ) return defaultTextWithTarget("WQQ", s.sCallCue);
  if (s.bSubTypeR) return Lang("WQR", "dfltDescr");
  if (s.bSubTypeS) return stopFadeReleaseDescr(s);
  if (s.bSubTypeT) return defaultTextWithTarget("WQT", s.sSetPosCue);
  if (s.bSubTypeU) return LangWithParams("WQU", "dfltDescr", decodeMTCTime(s.nMTCStartTime));
  return "";  // memo, control send and note keep rules of their own
}

}  // namespace

void setDefaultSubDescr(int pSubPtr, bool bUpdateEditor) {
  if (pSubPtr == -5) pSubPtr = nEditSubPtr;
  if (pSubPtr < 0 || !aSub[pSubPtr].bDefaultSubDescr) return;
  std::string sText = buildDefaultSubDescr(pSubPtr);
  if (sText.empty()) return;
  aSub[pSubPtr].sSubDescr = sText;
  if (bUpdateEditor) {
    // The audio-file panel refreshes its own field right after the call.
    if (!aSub[pSubPtr].bSubTypeF) setEditorSubDescrField(pSubPtr);
    WET_setSubNodeText(pSubPtr);
  }
}

int setDefaultCueDescr(int pCuePtr, int pSubPtr) {
  if (pCuePtr == -5) pCuePtr = nEditCuePtr;
  if (pSubPtr == -5) pSubPtr = nEditSubPtr;
  if (pCuePtr < 0 || !aCue[pCuePtr].bDefaultDescr) return 0;
  if (pSubPtr < 0) pSubPtr = aCue[pCuePtr].nFirstSubIndex;
  if (pSubPtr < 0) return 0;
  const tySub& s = aSub[pSubPtr];
  if (s.nSubNo == 1 && !s.sSubDescr.empty()) {
    // Taken within the edit being recorded, the cue's new description is
    // recorded with it: an Undo that gives the sub-cue back an empty
    // description (no target yet) must give the cue back its own as well.
    const bool bRecord = grUndo.nActionUndoGroupId != -1 && !gbInUndoOrRedo &&
                         aCue[pCuePtr].sDescr != s.sSubDescr;
    const int32_t h =
        bRecord ? preChangeCueS(aCue[pCuePtr].sDescr, "", pCuePtr, JIX_UNDO_ACTION_CHANGE, -1, 0x0C) : 0;
    aCue[pCuePtr].sDescr = s.sSubDescr;
    if (bRecord) postChangeCueS(h, aCue[pCuePtr].sDescr, pCuePtr, -1, "");
    setEditorCueDescrField(pCuePtr);
    WET_setCueNodeText(pCuePtr);
  }
  return 0;
}

// ---- other-information texts ---------------------------------------------------

namespace {

// The first video/image or playlist sub-cue of a cue with a fade-out time.
std::string playlistFadeOutText(int nFirstSub, bool bOneSubOnly) {
  for (int j = nFirstSub; j > 0; j = bOneSubOnly ? -1 : aSub[j].nNextSubIndex) {
    const tySub& t = aSub[j];
    if ((t.bSubTypeA || t.bSubTypeP) && t.nPLFadeOutTime > 0)
      return "  (" + LangWithParams("OtherInfo", "PLFadeOut", timeToStringBWZ(t.nPLFadeOutTime)) + ")";
  }
  return "";
}

std::string stopFadeReleaseInfo(int pSubPtr) {
  tySub& s = aSub[pSubPtr];
  std::string sText = trimBlanks(sfrActionShortText(s.nSFRAction[0]));
  int nCueTargets = 0, nSubTargets = 0, nCueTarget = -1, nSubTarget = -1;
  const int nKind = s.nSFRCueType[0];
  if (nKind >= 1 && nKind <= 8) {
    sText += " " + sfrCueTypeShortText(nKind);
  } else if (nKind == JIX_SFR_CUE_PREV) {
    if (s.nSFRCuePtr[0] == -1) setCuePtrForSFRPrevCueType(pSubPtr, 0);
    sText += " " + sfrCueTypeShortText(nKind);
    // With no previous cue the row keeps the label it last followed but acts
    // on none, so it names none.
    if (s.nSFRCuePtr[0] != -1) sText += " (" + s.sSFRCue[0] + ")";
  } else {
    std::string sListed;
    for (int r = 0; r < JIX_MAX_SFR; r++) {
      const int nRowKind = s.nSFRCueType[r];
      if (nRowKind == JIX_SFR_CUE_SEL) {
        if (s.nSFRSubPtr[r] >= 0) {
          sText += " " + getSubLabel(s.nSFRSubPtr[r]);
          nSubTargets++;
          nSubTarget = s.nSFRSubPtr[r];
          sListed += " " + s.sSFRCue[r];
        } else if (s.nSFRCuePtr[r] >= 0) {
          sText += " " + s.sSFRCue[r];
          nCueTargets++;
          nCueTarget = s.nSFRCuePtr[r];
          sListed += " " + s.sSFRCue[r];
        }
      } else if (nRowKind == 9 || nRowKind == 10) {
        sText += " " + sfrCueTypeShortText(nRowKind) + " " + trimBlanks(sListed);
        sListed.clear();
      }
    }
  }

  if (s.nSFRTimeOverride >= 0) {
    sText += "  (" + LangWithParams("OtherInfo", "FadeTimeOver", timeToString(s.nSFRTimeOverride)) + ")";
  } else if (s.nSFRAction[0] == JIX_SFR_ACTION_FADEOUT) {
    if (nCueTargets == 1 && nSubTargets == 0)
      sText += playlistFadeOutText(aCue[nCueTarget].nFirstSubIndex, false);
    else if (nSubTargets == 1 && nCueTargets == 0)
      sText += playlistFadeOutText(nSubTarget, true);
  }

  if (s.bSFRGoNext) {
    if (s.nSFRGoNextDelay > 0)
      sText += ", " + LangWithParams("OtherInfo", "GoNextAfter", timeToString(s.nSFRGoNextDelay));
    else
      sText += ", " + Lang("OtherInfo", "GoNext");
  }
  return sText;
}

// The pre-roll in seconds without trailing zeros, point or comma: 3000 -> "3".
std::string preRollText(int nPreRoll) {
  std::string s = timeToStringT(nPreRoll);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (!s.empty() && s.back() == ',') s.pop_back();
  return s;
}

std::string typeInfoText(int pSubPtr) {
  const tySub& s = aSub[pSubPtr];
  if (s.bSubTypeG) return LangWithParams("OtherInfo", "G", s.sGoToCue);
  if (s.bSubTypeI) return s.nFirstAudIndex >= 0 ? buildLiveInputDescr(pSubPtr) : "";
  if (s.bSubTypeJ) return WQJ_buildEnableDisableDesc(pSubPtr);
  if (s.bSubTypeK) {
    buildDisplayInfoForSub(pSubPtr);
    return aSub[pSubPtr].sDisplayInfo;
  }
  if (s.bSubTypeL) {
    std::string sText = LangWithParams("OtherInfo", "L", s.sLCCue);
    if (s.nLCSubPtr >= 0) {
      const tySub& t = aSub[s.nLCSubPtr];
      if (t.nPrevSubIndex >= 0 || t.nNextSubIndex >= 0) sText += " <" + std::to_string(t.nSubNo) + ">";
    }
    return sText;
  }
  if (s.bSubTypeM) {
    std::string sFirst;
    int nShown = 0;
    for (const tyCtrlSend& m : s.aCtrlSend) {
      if (trimBlanks(m.sDisplayInfo).empty()) continue;
      if (nShown++ == 0) sFirst = m.sDisplayInfo;
    }
    return nShown >= 2 ? sFirst + ", ..." : sFirst;
  }
  if (s.bSubTypeR) return getFileNamePart(s.sRPFileName);
  if (s.bSubTypeS) return stopFadeReleaseInfo(pSubPtr);
  if (s.bSubTypeT) return LangWithParams("OtherInfo", "T", s.sSetPosCue, timeToString(s.nSetPosTime));
  if (s.bSubTypeU) {
    std::string sText = "MTC " + decodeMTCTime(s.nMTCStartTime);
    if (s.nMTCFrameRate != 0) {
      sText += " @" + decodeMTCFrameRateL(s.nMTCFrameRate);
      if (s.nMTCPreRoll > 0) sText += ", " + preRollText(s.nMTCPreRoll) + " " + Lang("Common", "PreRoll");
    }
    return sText;
  }
  return "";  // A, E, F, N, P and the call cue have no type text
}

}  // namespace

std::string loadOtherInfoTextForSub(int pSubPtr) {
  std::string sText = typeInfoText(pSubPtr);
  const tySub& s = aSub[pSubPtr];
  if (s.nCueIndex > 0) {
    const int nAction = aCue[s.nCueIndex].nProdTimerAction;
    const bool bAtStart = (nAction == 1 || nAction == 3 || nAction == 5) && s.nPrevSubIndex < 0;
    const bool bAtEnd = (nAction == 2 || nAction == 4 || nAction == 6) && s.nNextSubIndex < 0;
    if (bAtStart || bAtEnd) sText += "  " + decodeProdTimerActionAbbr(nAction);
  }
  return trimBlanks(sText);
}
