// Derived fields of the production, its cues, sub-cues and items: flags,
// colours, positions and base levels computed from what the production file
// stores, never written to it, and recomputed after every load and edit.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "audio/BassChanInfo.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "model/CueListHandler.h"
#include "playback/Threads.h"
#include "audio/LiveInputs.h"
#include "audio/DeviceState.h"
#include "control/HTTPControl.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/Network.h"
#include "control/NetworkSend.h"
#include "control/RS232.h"
#include "control/SMSControl.h"
#include "video/RotateImage.h"
#include "video/mmedia2.h"
#include "graph/LvlEnv.h"
#include "graph/Graph2.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "editor/EditorShared.h"
#include "dialogs/ColorHandler.h"
#include "model/RecordEdits.h"
#include "ui/PreWindows.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"

namespace {

// Each flag is written only where it changes: the pass over every cue below
// runs at every relink and Undo and nearly always finds them as they are,
// and a record left unwritten is not written back to memory. In line in
// that pass, which for a long production is thousands of calls.
//
// bNonLinearCue by the run mode; an unknown run mode leaves the flag alone.
[[gnu::always_inline]] inline void putCueNonLinear(tyCue& c, const tyProd& rProd) {
  bool bNonLinear;
  switch (rProd.nRunMode) {
    case 0: bNonLinear = false; break;
    case 1:
    case 2: bNonLinear = true; break;
    case 3:
    case 4: bNonLinear = !trimBlanks(c.sMidiCue).empty(); break;
    default: return;
  }
  if (c.bNonLinearCue != bNonLinear) c.bNonLinearCue = bNonLinear;
}

[[gnu::always_inline]] inline void putCuePreOpen(tyCue& c, const tyProd& rProd) {
  // The option keeps video hotkeys closed: a non-linear cue with a video is
  // still pre-opened when the run mode pre-opens them all.
  const bool bHotkeyFamily = c.bHotkey || c.bExtAct || c.bCallable;
  const bool bPreOpen = (bHotkeyFamily || (c.bNonLinearCue && rProd.bPreOpenNonLinearCues)) &&
                        !(rProd.bNoPreLoadVideoHotkeys && c.bSubTypeA && bHotkeyFamily);
  if (c.bPreOpen != bPreOpen) c.bPreOpen = bPreOpen;
}

}  // namespace

void setCueNonLinear(tyCue& c, const tyProd& rProd) { putCueNonLinear(c, rProd); }

void setCuePreOpen(tyCue& c, const tyProd& rProd) { putCuePreOpen(c, rProd); }

// The production's "no pre-load of video hotkeys" option is applied here as
// well: this runs after every relink, and dropping the option there would
// pre-open video hotkeys that the production asked to keep closed.
void setNonLinearCueFlags() {
  for (int i = 1; i <= gnLastCue; i++) {
    tyCue& c = aCue[i];  // looked up once for both
    putCueNonLinear(c, grProd);
    putCuePreOpen(c, grProd);
  }
}

// Whether a cue holds a MIDI/DMX cue number: while one does, the production's
// MIDI/DMX cue option is held on. Worked out again whenever numbers can have
// gone (typed away, undone, cues deleted), so that the option is freed when
// the last one goes, as it is when the production is opened again.
void setAnyMidiCue() {
  bool bAny = false;
  for (int i = 1; i <= gnLastCue && !bAny; i++) bAny = aCue[i].sMidiCue.find_first_not_of(' ') != std::string::npos;
  if (grProd.bAnyMidiCue != bAny) grProd.bAnyMidiCue = bAny;
}

namespace {

// The records of the production or of the second production opened for import.
struct tyProdArrays {
  JixChunkedArray<tyCue>& cues;
  JixChunkedArray<tySub>& subs;
  JixChunkedArray<tyAud>& auds;
  tyProd& prod;
  int nLastCue;
};

tyProdArrays prodArrays(bool bPrimaryFile) {
  if (bPrimaryFile) return {aCue, aSub, aAud, grProd, gnLastCue};
  return {a2ndCue, a2ndSub, a2ndAud, gr2ndProd, gn2ndLastCue};
}

constexpr uint32_t bitOf(char c) { return 1u << (c - 'A'); }

bool isHktg(const tyCue& c) { return c.nActivationMethod == JIX_ACT_HK_TOGGLE; }

void setCueActivationFlags(tyCue& c) {
  c.bHotkey = (c.nActivationMethod & JIX_ACT_HOTKEY_BIT) != 0;
  c.bExtAct = (c.nActivationMethod & JIX_ACT_EXT_BIT) != 0;
  c.bCallable = c.nActivationMethod == JIX_ACT_CALL_CUE;
}

// Colour item of the current scheme by the cue's kind; a first sub-cue of an
// unknown letter leaves the colours as they were.
int colorItemForCue(const tyCue& c, const tyProdArrays& p) {
  if (c.bHotkey || c.bExtAct) return 20;  // "HK"
  if (c.bCallable) return 21;             // "CQ"
  int j = c.nFirstSubIndex;
  if (j <= 0) return 1;  // "QF"
  const std::string& sType = p.subs[j].sSubType;
  if (sType.size() != 1) return -1;
  switch (sType[0]) {
    case 'A': return 3;
    case 'E': return 15;
    case 'F': return 1;
    case 'G': return 9;
    case 'I': return 4;
    case 'J': return 14;
    case 'K': return 5;
    case 'L': return 7;
    case 'M': return 8;
    case 'N': return 16;
    case 'P': return 2;
    case 'Q': return 13;
    case 'R': return 12;
    case 'S': return 6;
    case 'T': return 10;
    case 'U': return 11;
    default: return -1;
  }
}

void setCueColors(tyCue& c, const tyProdArrays& p) {
  int n = colorItemForCue(c, p);
  if (n < 0) return;
  c.nBackColor = grColorScheme.aColorItem[n].nBackColor;
  c.nTextColor = grColorScheme.aColorItem[n].nTextColor;
}

#define JIX_FOR_EACH_TYPE_FLAG(X) \
  X(A) X(E) X(F) X(G) X(I) X(J) X(K) X(L) X(M) X(N) X(P) X(Q) X(R) X(S) X(T) X(U)

template <class T>
void clearTypeFlags(T& r) {
#define JIX_CLEAR_FLAG(L) r.bSubType##L = false;
  JIX_FOR_EACH_TYPE_FLAG(JIX_CLEAR_FLAG)
#undef JIX_CLEAR_FLAG
  r.bSubTypeAorF = false;
  r.bSubTypeAorP = false;
  r.bSubTypeForP = false;
}

// The sub-cue's own type flag and the flags its letter implies. Flags of other
// letters are not touched.
void setSubTypeFlags(tySub& s) {
  s.nSubTypeBit = static_cast<int>(lettersToBitMask(s.sSubType));
  const uint32_t n = static_cast<uint32_t>(s.nSubTypeBit);
#define JIX_SET_FLAG(L) \
  if (n == bitOf(#L[0])) s.bSubType##L = true;
  JIX_FOR_EACH_TYPE_FLAG(JIX_SET_FLAG)
#undef JIX_SET_FLAG
  if (n == bitOf('A')) {
    s.bSubTypeHasAuds = s.bSubTypeHasDevs = s.bSubTypeAorF = s.bSubTypeAorP = true;
  } else if (n == bitOf('F')) {
    s.bSubTypeHasAuds = s.bSubTypeHasDevs = s.bSubTypeAorF = s.bSubTypeForP = true;
  } else if (n == bitOf('I')) {
    s.bSubTypeHasAuds = s.bSubTypeHasDevs = s.bLiveInput = true;
  } else if (n == bitOf('L')) {
    s.bSubTypeHasDevs = true;
  } else if (n == bitOf('M')) {
    s.bSubTypeHasAuds = s.bSubTypeHasDevs = true;
  } else if (n == bitOf('P')) {
    s.bSubTypeHasAuds = s.bSubTypeHasDevs = s.bSubTypeAorP = s.bSubTypeForP = true;
  }
}

// The cue's type flags gather those of its sub-cues.
void addSubTypeToCue(tyCue& c, const tySub& s) {
#define JIX_OR_FLAG(L) \
  if (s.bSubType##L) c.bSubType##L = true;
  JIX_FOR_EACH_TYPE_FLAG(JIX_OR_FLAG)
#undef JIX_OR_FLAG
  if (s.bSubTypeA) c.bSubTypeAorF = c.bSubTypeAorP = true;
  if (s.bSubTypeF) c.bSubTypeAorF = c.bSubTypeForP = true;
  if (s.bSubTypeP) c.bSubTypeAorP = c.bSubTypeForP = true;
}

// A toggle hotkey cue whose stop/fade/release rows pause or fade out and
// hibernate the cues they name keeps its key toggled once it has played.
bool hibernatesOthers(const tyCue& c, const tyProdArrays& p) {
  if (!isHktg(c)) return false;
  for (int j = c.nFirstSubIndex; j > 0; j = p.subs[j].nNextSubIndex) {
    const tySub& s = p.subs[j];
    if (!s.bSubTypeS) continue;
    for (int r = 0; r < JIX_MAX_SFR; r++)
      if (s.nSFRAction[r] == 7 || s.nSFRAction[r] == 8) return true;
  }
  return false;
}

void deriveCueFields(int pCuePtr, bool bCueOnly, bool bPrimaryFile) {
  tyProdArrays p = prodArrays(bPrimaryFile);
  tyCue& c = p.cues[pCuePtr];

  setCueActivationFlags(c);
  setCueNonLinear(c, p.prod);
  setCueColors(c, p);
  if (bCueOnly) {
    // The marks that hang on the method as well as on the sub-cues follow
    // a change of method, from the sub-cues as they stand.
    c.bHotkeyWithVideo = c.bHotkey && c.bSubTypeA;
    c.bHibernatesOthers = hibernatesOthers(c, p);
    setCuePreOpen(c, p.prod);
    // Whether the cue may start over an exclusive cue hangs on its method
    // too: a cue made a hotkey cue may, one no longer a hotkey cue may not.
    if (bPrimaryFile) setGoOkIfExclPlaying(pCuePtr);
    return;
  }

  clearTypeFlags(c);
  c.bLiveInputCue = false;
  c.bUsesCuePoints = false;
  int nItemCount = 0;
  int nLastDevCount = 0;

  for (int j = c.nFirstSubIndex; j > 0; j = p.subs[j].nNextSubIndex) {
    tySub& s = p.subs[j];
    s.bHotkey = c.bHotkey;
    s.bExtAct = c.bExtAct;
    s.bCallable = c.bCallable;
    clearTypeFlags(s);
    s.bSubTypeHasAuds = s.bSubTypeHasDevs = s.bLiveInput = false;
    setSubTypeFlags(s);
    addSubTypeToCue(c, s);
    if (s.bSubTypeI && j == c.nFirstSubIndex) c.bLiveInputCue = true;

    if (s.bSubTypeP) {
      // Slots whose output device was resolved; 0 and the unresolved -1 are none.
      nLastDevCount = 0;
      for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++)
        if (s.nPLBassDevice[d] > 0) nLastDevCount++;
    }

    if (s.bSubTypeHasAuds) {
      for (int k = s.nFirstAudIndex; k > 0; k = p.auds[k].nNextAudIndex) {
        tyAud& a = p.auds[k];
        copyItemTypeFlags(a, s);
        nItemCount++;
        if (s.bSubTypeA || s.bSubTypeM) {
          nLastDevCount = 1;
        } else if ((s.bSubTypeF || s.bSubTypeI) && a.nFirstDev >= 0) {
          nLastDevCount = a.nLastDev - a.nFirstDev + 1;
        }
      }
    }
  }

  c.bHibernatesOthers = hibernatesOthers(c, p);
  c.bHotkeyWithVideo = c.bHotkey && c.bSubTypeA;
  c.bUseCas = !(nItemCount == 0 || gbUseSMS || !gbUseBASSMixer ||
                (nItemCount == 1 && nLastDevCount == 1));
  setCuePreOpen(c, p.prod);
  if (bPrimaryFile) setGoOkIfExclPlaying(pCuePtr);
}

}  // namespace

void copyItemTypeFlags(tyAud& a, const tySub& s) {
  a.bAudTypeA = s.bSubTypeA;
  a.bAudTypeF = s.bSubTypeF;
  a.bAudTypeI = s.bSubTypeI;
  a.bAudTypeM = s.bSubTypeM;
  a.bAudTypeP = s.bSubTypeP;
  a.bAudTypeAorF = s.bSubTypeAorF;
  a.bAudTypeAorP = s.bSubTypeAorP;
  a.bAudTypeForP = s.bSubTypeForP;
  a.bLiveInput = s.bLiveInput;
}

// ---- production and cues ------------------------------------------------------

void setDerivedProdFields() {
  setProdGlobals(false);
  grProd.bPreOpenNonLinearCues = grProd.nRunMode == 2 || grProd.nRunMode == 4;
  setAnyMidiCue();
  for (int g = 0; g < JIX_MAX_IN_GRP; g++) {
    const tyInGrp& rGrp = grProd.aInGrps[g];
    grProd.nLastInGrpDev[g] = -1;
    if (rGrp.sInGrpName.empty()) continue;
    for (int n = 0; n < JIX_MAX_IN_GRP_DEV; n++)
      if (!trimBlanks(rGrp.aInGrpDev[n].sLogicalDev).empty()) grProd.nLastInGrpDev[g] = n;
  }
  setNonLinearCueFlags();
  setVidPicWindowVisible(2, true);
}

void setDerivedCueFields(int pCuePtr, bool bCueOnly) {
  deriveCueFields(pCuePtr, bCueOnly, true);
}

void setDerivedCueFields2(int pCuePtr, bool bCueOnly) {
  deriveCueFields(pCuePtr, bCueOnly, false);
}

// ---- sub-cues and items ----------------------------------------------------------

namespace {

bool levelChangeDevTakesPart(const tySub& s, int d, const tyProdArrays& p) {
  if (d < 0 || d >= JIX_MAX_DEV_PER_AUD || !s.bLCInclude[d]) return false;
  if (s.nLCSubPtr < 0) return true;
  const tySub& t = p.subs[s.nLCSubPtr];
  if ((t.bSubTypeF || t.bSubTypeI) && t.nFirstAudIndex > 0)
    return !trimBlanks(p.auds[t.nFirstAudIndex].sLogicalDev[d]).empty();
  if (t.bSubTypeP) return !trimBlanks(t.sPLLogicalDev[d]).empty();
  return true;
}

void deriveLevelChange(tySub& s, const tyProdArrays& p) {
  if (s.nLCSubPtr >= 0) {
    const tySub& t = p.subs[s.nLCSubPtr];
    s.bLCTargetIsA = t.bSubTypeA;
    s.bLCTargetIsF = t.bSubTypeF;
    s.bLCTargetIsI = t.bSubTypeI;
    s.bLCTargetIsP = t.bSubTypeP;
  }
  // The operator's include flags stay as set: a device the target lacks for
  // now (taken off it, to be undone or chosen again) takes part again once
  // it is back. Meanwhile it counts as left out.
  std::array<bool, JIX_MAX_DEV_PER_AUD> bInc{};
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) bInc[d] = levelChangeDevTakesPart(s, d, p);

  // One level and pan for all devices: the first included device's. With
  // none included each row keeps its own, the no change it was put back to:
  // an empty level copied in would put a row back in at the full level.
  int nRef = -1;
  if (s.bLCSameLevel)
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD && nRef < 0; d++)
      if (bInc[d]) nRef = d;
  if (nRef >= 0) {
    const std::string sRefLevel = s.sLCReqdDBLevel[nRef];
    const float fRefPan = s.fLCReqdPan[nRef];
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
      s.sLCReqdDBLevel[d] = sRefLevel;
      s.fLCReqdPan[d] = fRefPan;
      s.fLCReqdLevel[d] = s.nLCAbsRel == 0 ? dbStringToLevel(sRefLevel) : relChangeGain(sRefLevel);
    }
  }

  // Times: the largest included time, and whether they are all the same.
  s.nLCMaxTime = 0;
  int nRefTime = -1;
  bool bSame = true;
  for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
    if (!bInc[d] || s.nLCTime[d] < 0) continue;
    if (nRefTime < 0)
      nRefTime = s.nLCTime[d];
    else if (s.nLCTime[d] != nRefTime)
      bSame = false;
    if (s.nLCTime[d] > s.nLCMaxTime) s.nLCMaxTime = s.nLCTime[d];
  }
  if (s.bLCSameTimeUnset) {
    s.bLCSameTime = bSame;
    s.bLCSameTimeUnset = false;
  }
  if (s.bLCSameTime) {
    // Every device runs the first included device's time, so that time is
    // also the longest, whatever the others held before.
    const int nTime = nRefTime < 0 ? 0 : nRefTime;
    for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) s.nLCTime[d] = nTime;
    s.nLCMaxTime = nTime;
  }
}

void deriveControlSend(int pSubPtr, tySub& s, bool bPrimaryFile) {
  for (int m = 0; m < JIX_MAX_CTRL_SEND; m++) {
    tyCtrlSend& cs = s.aCtrlSend[m];
    cs.bMidiSend = cs.bRS232Send = cs.bNetworkSend = cs.bHTTPSend = false;
    cs.nCSPhysDevPtr = getPhysDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, cs.sCMLogicalDev);
    switch (cs.nCSDevType) {
      case JIX_DEVTYPE_MIDI_OUT: cs.bMidiSend = true; break;
      case JIX_DEVTYPE_RS232_OUT:
        cs.bRS232Send = true;
        buildSendString(pSubPtr, m, bPrimaryFile);
        break;
      case JIX_DEVTYPE_NETWORK_OUT:
        cs.bNetworkSend = true;
        // A network device's bound device is its entry of the network table.
        cs.nNetworkControlIndex = cs.nCSPhysDevPtr;
        if (cs.nOSCCmdType != 0 && cs.bOSCItemPlaceHolder)
          cs.sOSCItemString = Lang("Common", "PlaceHolder");
        buildNetworkSendString(pSubPtr, m, bPrimaryFile);
        break;
      case JIX_DEVTYPE_HTTP_REQUEST:
        cs.bHTTPSend = true;
        buildHTTPSendString(pSubPtr, m, bPrimaryFile);
        break;
      default: break;
    }
    buildDisplayInfoForCtrlSend(s, m);
  }
}

}  // namespace

bool levelChangeDevTakesPart(int pSubPtr, int d) {
  if (pSubPtr < 0) return false;
  const tyProdArrays p = prodArrays(true);
  return levelChangeDevTakesPart(p.subs[pSubPtr], d, p);
}

void setDerivedSubFields(int pSubPtr, bool bPrimaryFile) {
  if (pSubPtr < 0) return;
  tyProdArrays p = prodArrays(bPrimaryFile);
  tySub& s = p.subs[pSubPtr];

  setSubTypeFlags(s);
  if (s.bSubTypeHasAuds) setDerivedFieldsForSubAuds(pSubPtr, bPrimaryFile);
  if (s.bSubTypeK) {
    // Its items are shown and sent only while its device is a DMX-out device.
    s.bLTDMXSend = s.nLTDevType == JIX_DEVTYPE_DMX_OUT;
    s.bDMXValuesSet = true;
    s.sDMXValues = buildDMXValuesString(pSubPtr, bPrimaryFile);
    // The record derived, with its own production's header: in a production
    // read for an import, the same index names another sub-cue of the open one.
    buildDisplayInfoForSub(s, p.prod);
  }
  if (s.bSubTypeL) deriveLevelChange(s, p);
  if (s.bSubTypeM) deriveControlSend(pSubPtr, s, bPrimaryFile);
  if (bPrimaryFile) s.nSubDuration = getSubLength(pSubPtr, true);
}

void setDerivedFieldsForSubAuds(int pSubPtr, bool bPrimaryFile) {
  if (pSubPtr < 0) return;
  tyProdArrays p = prodArrays(bPrimaryFile);
  tySub& s = p.subs[pSubPtr];
  if (!s.bSubTypeHasAuds) return;

  int nCount = 0;
  for (int k = s.nFirstAudIndex; k > 0; k = p.auds[k].nNextAudIndex) {
    tyAud& a = p.auds[k];
    if (!a.bExists) continue;
    a.nAudNo = ++nCount;
    a.nSubIndex = pSubPtr;
    a.nCueIndex = s.nCueIndex;
    a.bPlayContinuous = false;

    if (s.bSubTypeA || s.bSubTypeP) {
      for (int d = 0; d < JIX_MAX_DEV_PER_AUD; d++) {
        float fLevel = s.fPLMastBVLevel[d];
        if (a.fRelLevel != 100.0f) fLevel *= a.fRelLevel / 100.0f;
        a.fBaseLevel[d] = fLevel;
        a.fBasePan[d] = s.fPLPan[d];
      }
      const bool bOnly = a.nPrevAudIndex == -1 && a.nNextAudIndex == -1;
      const bool bStill = a.nFileFormat == 4;
      const bool bVideo = a.nFileFormat == 3;
      if (bOnly) {
        if (bStill)
          a.bPlayContinuous = s.bVideoRepeat ? true : a.bContinuous;
        else if (bVideo)
          a.bPlayContinuous = s.bVideoRepeat;
      } else if (a.nNextAudIndex != -1) {
        a.bPlayContinuous = false;
      }
      if (a.nNextAudIndex == -1 && bStill && a.nEndAt <= 0) a.bPlayContinuous = true;
    } else if (s.bSubTypeF) {
      // Whole arrays: slots no device uses stay off the heap.
      a.fBaseLevel = a.fSavedBVLevel;
      a.fBasePan = a.fPan;
    } else if (s.bSubTypeI) {
      a.bPlayContinuous = true;
      if (bPrimaryFile) setInputDevMapDevPtrs(k);
    }
  }
  s.nAudCount = nCount;
}

namespace {

// Raises the count of record edits when the item's length or devices, which
// the relinking reads, come out other than they were: a file opened or a
// device placed since.
struct tyAudLinkFieldsWatch {
  const tyAud& a;
  const int nCueDuration = a.nCueDuration, nFirstDev = a.nFirstDev, nLastDev = a.nLastDev;
  ~tyAudLinkFieldsWatch() {
    if (a.nCueDuration != nCueDuration || a.nFirstDev != nFirstDev || a.nLastDev != nLastDev) noteRecordEdited();
  }
};

// Where a fade given by position lies in the file (ms): at its cue point,
// found by name or else by its sample position, or at the position typed.
// None while a cue point's place cannot be told yet.
std::optional<int> fadePositionOf(const tyAud& a, bool bFadeIn) {
  const std::string& sCP = bFadeIn ? a.sFadeInCPName : a.sFadeOutCPName;
  const int64_t qSamplePos = bFadeIn ? a.qFadeInSamplePos : a.qFadeOutSamplePos;
  if (sCP.empty() || qSamplePos < 0) return bFadeIn ? a.nFadeInMSPos : a.nFadeOutMSPos;
  const int n = getCuePointIndex(a.sFileName, sCP);
  if (n >= 0 && gaCuePoint[n].fSeconds >= 0.0) return static_cast<int>(std::lround(gaCuePoint[n].fSeconds * 1000.0));
  if (a.nSampleRate > 0) return static_cast<int>((qSamplePos * 1000 + a.nSampleRate / 2) / a.nSampleRate);
  return std::nullopt;
}

// A fade given by position becomes the item's fade time the first time its
// place in the file can be told; from then on the time is what plays and
// what the editors change.
void takeFadePositions(tyAud& a) {
  for (const bool bFadeIn : {true, false}) {
    const int nEntryType = bFadeIn ? a.nFadeInEntryType : a.nFadeOutEntryType;
    bool& bTaken = bFadeIn ? a.bFadeInPosTaken : a.bFadeOutPosTaken;
    if (nEntryType != JIX_FADE_ENTRY_POS || bTaken) continue;
    int& nTime = bFadeIn ? a.nFadeInTime : a.nFadeOutTime;
    // A time already there was given beside the position, or typed since:
    // it stands.
    if (nTime == JIX_TIME_NOT_SET) {
      const std::optional<int> t = fadeTimeOfPosition(a, bFadeIn);
      if (!t) continue;
      nTime = *t;
      (bFadeIn ? a.nCurrFadeInTime : a.nCurrFadeOutTime) = nTime;
    }
    bTaken = true;
  }
}

}  // namespace

std::optional<int> fadeTimeOfPosition(const tyAud& a, bool bFadeIn) {
  // The end of a file not yet analysed is not known.
  if (a.bAudPlaceHolder || a.nFileFormat != 1 || a.nFileDuration <= 0) return std::nullopt;
  const std::optional<int> nPos = fadePositionOf(a, bFadeIn);
  if (!nPos) return std::nullopt;
  const int nTime = bFadeIn ? *nPos - a.nAbsStartAt : a.nAbsEndAt - *nPos;
  return nTime > 0 ? nTime : JIX_TIME_NOT_SET;
}

void setDerivedAudFields(int pAudPtr) {
  tyAud& a = aAud[pAudPtr];
  const tyAudLinkFieldsWatch watch{a};
  setFirstAndLastDev(pAudPtr);

  if (a.bAudTypeI) {
    a.nCueDuration = 0;
    setInputOnOffCounts(pAudPtr);
    if (a.nInputsOnCount == 0) {
      a.nCurrFadeInTime = 0;
      a.nCurrFadeOutTime = 0;
    }
    return;
  }

  // Positions taken from the file's named cue points.
  if (a.nFileFormat == 1) {
    struct tyCPField {
      const std::string* psName;
      double* pdTime;
      int64_t* pqSamplePos;
      int* pnTime;
    };
    const tyCPField aCP[4] = {
        {&a.sStartAtCPName, &a.dStartAtCPTime, &a.qStartAtSamplePos, &a.nStartAt},
        {&a.sLoopStartCPName, &a.dLoopStartCPTime, &a.qLoopStartSamplePos, &a.nLoopStart},
        {&a.sLoopEndCPName, &a.dLoopEndCPTime, &a.qLoopEndSamplePos, &a.nLoopEnd},
        {&a.sEndAtCPName, &a.dEndAtCPTime, &a.qEndAtSamplePos, &a.nEndAt}};
    for (const tyCPField& f : aCP) {
      if (f.psName->empty()) continue;
      int n = getCuePointIndex(a.sFileName, *f.psName);
      if (n < 0) continue;
      *f.pdTime = gaCuePoint[n].fSeconds;
      *f.pqSamplePos = gaCuePoint[n].qSamplePos;
      if (*f.pdTime >= 0.0) *f.pnTime = static_cast<int>(*f.pdTime * 1000.0 + 0.5);
    }
  }

  // A still image without an end time shows for the display time last used.
  if (a.nFileFormat == 4 && a.nEndAt <= 0 && !a.bPlayContinuous && !a.bLogo) {
    a.nEndAt = gnLastPicEndAt;
    if (a.bContinuous) a.nEndAt = JIX_TIME_NOT_SET;
  }

  if (a.bAudPlaceHolder) {
    a.nAbsStartAt = grAudDef.nAbsStartAt;
    a.nAbsEndAt = grAudDef.nAbsEndAt;
    a.nAbsLoopStart = grAudDef.nAbsLoopStart;
    a.nAbsLoopEnd = grAudDef.nAbsLoopEnd;
    a.bContainsLoop = grAudDef.bContainsLoop;
  } else {
    a.nAbsStartAt = getAudTimeForCode(pAudPtr, "ST");
    a.nAbsEndAt = getAudTimeForCode(pAudPtr, "EN");
    a.nAbsLoopStart = getAudTimeForCode(pAudPtr, "LS");
    a.nAbsLoopEnd = getAudTimeForCode(pAudPtr, "LE");
    // An end or loop end at or past the file's length is its last
    // millisecond, for every use of the positions; the item keeps the value
    // it was given, which is what the production file holds. A loop end cut
    // so is still the file's end (setBassLoopEnd).
    if (a.nFileDuration > 0) {
      if (a.bContainsLoop && a.nAbsLoopEnd >= a.nFileDuration) a.nAbsLoopEnd = a.nFileDuration - 1;
      if (a.nAbsEndAt >= a.nFileDuration) a.nAbsEndAt = a.nFileDuration - 1;
    }
  }

  // A run starts and ends at the item's own positions until something moves them.
  a.nCurrStartAt = a.nAbsStartAt;
  a.nCurrEndAt = a.nAbsEndAt;
  a.nAbsMin = a.nAbsStartAt;
  a.nAbsMax = a.nAbsEndAt;
  if (a.bContainsLoop) {
    if (a.nAbsLoopStart < a.nAbsMin) a.nAbsMin = a.nAbsLoopStart;
    if (a.nAbsLoopEnd > a.nAbsMax) a.nAbsMax = a.nAbsLoopEnd;
  }
  // An audio file's channel and a video's player report positions in the
  // file; the item's positions count from the earliest point it can reach.
  a.nFilePosOffset = a.nFileFormat == 1 || a.nFileFormat == 3 ? a.nAbsMin : 0;

  // Byte positions in the decoded sample data.
  auto bytePos = [&a](int nAbsTime, int64_t qSamplePos, int64_t& qBytePos) {
    if (nAbsTime < 0) return;
    if (qSamplePos >= 0)
      qBytePos = qSamplePos * a.nBytesPerFrame;
    else
      qBytePos = static_cast<int64_t>(nAbsTime) * a.nSampleRate * a.nBytesPerFrame / 1000;
  };
  bytePos(a.nAbsStartAt, a.qStartAtSamplePos, a.qStartAtBytePos);
  bytePos(a.nAbsEndAt, a.qEndAtSamplePos, a.qEndAtBytePos);
  bytePos(a.nAbsLoopStart, a.qLoopStartSamplePos, a.qLoopStartBytePos);
  bytePos(a.nAbsLoopEnd, a.qLoopEndSamplePos, a.qLoopEndBytePos);

  if (a.bAudPlaceHolder)
    a.nCueDuration = 0;
  else if (a.nFileFormat == 4)
    a.nCueDuration = a.nAbsEndAt + 1;
  else
    a.nCueDuration = a.nAbsMax - a.nAbsMin + 1;
  if (a.nCueDuration < 0) a.nCueDuration = 0;

  a.nRelStartAt = a.nAbsStartAt - a.nAbsMin;
  a.nRelEndAt = a.nAbsEndAt - a.nAbsMin;
  if (a.bContainsLoop) {
    a.nRelLoopStart = a.nAbsLoopStart - a.nAbsMin;
    a.nRelLoopEnd = a.nAbsLoopEnd - a.nAbsMin;
  } else {
    a.nRelLoopStart = grAudDef.nRelLoopStart;
    a.nRelLoopEnd = grAudDef.nRelLoopEnd;
  }

  if (a.nAudState >= JIX_CUE_STATE_NOT_LOADED && a.nAudState <= JIX_CUE_STATE_READY) {
    a.bFadeInStarted = false;
    a.bFadeOutStarted = false;
  }

  if (a.bAudTypeF) {
    takeFadePositions(a);
    int nFadeIn = a.nFadeInTime > 0 ? a.nFadeInTime : 0;
    int nFadeOut = a.nFadeOutTime > 0 ? a.nFadeOutTime : 0;
    // Fades that would meet or overlap make no sense: both are dropped. Their
    // level points lie at start + fade-in and end - fade-out, which must
    // differ, whatever a loop adds to the play length.
    const bool bFadesMeet = nFadeIn + nFadeOut > 0 && nFadeIn + nFadeOut >= a.nAbsEndAt - a.nAbsStartAt;
    if (a.bAudPlaceHolder || (a.nCueDuration > 0 && bFadesMeet)) {
      // Their level points go with them, handing their levels back to the
      // start and end points: left at their silent levels there, the item
      // would be heard as nothing, or as one fade across its length.
      maintainFadeInLevelPoint(pAudPtr, a.nFadeInTime, JIX_TIME_NOT_SET);
      maintainFadeOutLevelPoint(pAudPtr, a.nFadeOutTime, JIX_TIME_NOT_SET);
      a.nFadeInTime = JIX_TIME_NOT_SET;
      a.nFadeOutTime = JIX_TIME_NOT_SET;
      a.nCurrFadeInTime = JIX_TIME_NOT_SET;
      a.nCurrFadeOutTime = JIX_TIME_NOT_SET;
    }
    calcCuePosition(pAudPtr);
    setDerivedLevelPointInfo2(pAudPtr);
  }
}
