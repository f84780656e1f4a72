// The one-line texts that describe a cue element where there is no room for
// more: a panel item's other information (fades, loops, mixes, waits and
// marks), a control-send message's display text and a lighting sub-cue's.
#include <string>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "control/NetworkSend.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/SMSControl.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/WorkerThreads.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

namespace {
// Read from the language tables at each call, so that a change of language
// shows in the next text built.
struct tyOtherInfoTexts {
  std::string sPLRepeat, sWait, sLogo;
};
tyOtherInfoTexts otherInfoTexts() {
  const tyOtherInfoTexts t{Lang("Common", "PLRepeat"), LangSpace("Common", "Wait"), Lang("Common", "Logo")};
  return t;
}

// Appends a part, three blanks after what is there already.
void addPart(std::string& t, const std::string& x) {
  if (!t.empty()) t += "   ";
  t += x;
}

// The last two upper-case hexadecimal digits of v.
std::string hex2(int v) {
  static const char* kDigits = "0123456789ABCDEF";
  const unsigned u = static_cast<unsigned>(v);
  return std::string{kDigits[(u >> 4) & 0xF], kDigits[u & 0xF]};
}
std::string decHex(int v) { return std::to_string(v) + "(" + hex2(v) + "H)"; }

std::string fileNamePart(std::string s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  const size_t n = s.find_last_of("\\/");
  return n == std::string::npos ? s : s.substr(n + 1);
}

std::string msgKindKeyword(int nKind) {
  switch (nKind) {
    case 1: return "PC127";
    case 2: return "PC128";
    case 3: return "CC";
    case 4: return "ON";
    case 5: return "OFF";
    case 6: return "MSC";
    case 7: return "MMC";
    case 8: return "FREE";
    case 9: return "OSCMIDI";
    case 10: return "FILE";
    default: return "";
  }
}

std::string mscDataText(const tyCtrlSend& m) {
  std::string t;
  auto data = [&](std::initializer_list<const std::string*> parts) {
    bool bAny = false;
    for (const std::string* p : parts) bAny = bAny || !p->empty();
    if (!bAny) return;
    t += "  Data";
    for (const std::string* p : parts)
      if (!p->empty()) t += " " + *p;
  };
  switch (m.nMSParam2) {
    case 1: case 2: case 3: case 5: case 11: case 16: data({&m.sMSQNumber, &m.sMSQList, &m.sMSQPath}); break;
    case 6: data({&m.sMSQNumber, &m.sMSQList}); break;
    case 7:
      if (m.nMSMacro >= 0) t += "  Data " + std::to_string(m.nMSMacro);
      break;
    case 27: case 28:
      if (!m.sMSQList.empty()) t += "  Data " + m.sMSQList;
      break;
    case 29: case 30:
      if (!m.sMSQPath.empty()) t += "  Data " + m.sMSQPath;
      break;
    default: break;
  }
  return t;
}

std::string midiDisplayInfo(const tyCtrlSend& m) {
  const int nKind = m.nMSMsgType;
  if (nKind == 0) return "";
  // A kind no MIDI device sends (a file edited by hand: an RS232 or network
  // kind on a MIDI device) has no short text: its file keyword names it.
  std::string t = nKind == 7 ? "MMC" : Lang("Ctrl", "Short" + msgKindKeyword(nKind), decodeMSMsgType(nKind));
  if (nKind >= 1 && nKind <= 5 && m.nMSChannel > 0) t += "  Ch " + std::to_string(m.nMSChannel);
  switch (nKind) {
    case 1:
      if (m.nMSParam1 >= 0) t += "  Prg " + decHex(m.nMSParam1);
      break;
    case 2:
      if (m.nMSParam1 >= 0) t += "  Prg " + std::to_string(m.nMSParam1 + 1) + "(" + hex2(m.nMSParam1) + "H)";
      break;
    case 3: case 4: case 5: {
      const bool bCC = nKind == 3;
      if (m.nMSParam1 >= 0) t += (bCC ? "  Ctrl " : "  Note ") + decHex(m.nMSParam1);
      if (m.nMSParam2 >= 0) t += (bCC ? "  Val " : "  Vel ") + decHex(m.nMSParam2);
      break;
    }
    case 6:
      if (m.nMSChannel > 0) t += "  Dev " + hex2(m.nMSChannel - 1) + "H";
      if (m.nMSParam1 >= 0) t += "  Fmt " + hex2(m.nMSParam1) + "H";
      if (m.nMSParam2 >= 0) t += "  Cmd " + hex2(m.nMSParam2) + "H";
      t += mscDataText(m);
      break;
    case 7:
      if (m.nMSChannel > 0) t += "  Dev " + hex2(m.nMSChannel - 1) + "H";
      if (m.nMSParam1 >= 0) t += "  Cmd " + hex2(m.nMSParam1) + "H";
      break;
    case 8: t += "  " + m.sEnteredString; break;
    case 10:
      if (validAud(m.nMidiFileAudPtr)) t += " " + fileNamePart(aAud[m.nMidiFileAudPtr].sFileName);
      break;
    default: break;
  }
  return t;
}

// The fade times an item shows: a list's own fades on its first and last item.
void shownFadeTimes(const tyAud& a, int& nFadeIn, int& nFadeOut) {
  nFadeIn = a.nFadeInTime, nFadeOut = a.nFadeOutTime;
  if (a.bAudTypeAorP && validSub(a.nSubIndex)) {
    const tySub& s = aSub[a.nSubIndex];
    if (a.nPrevPlayIndex == -1 && s.nSubPlayCount < 2) nFadeIn = s.nPLFadeInTime;
    if (a.nNextAudIndex == -1 && !s.bVideoRepeat) nFadeOut = s.nPLFadeOutTime;
  } else if (a.bAudTypeI && a.nInputsOnCount == 0) {
    nFadeIn = nFadeOut = 0;
  }
}

std::string loopText(const tyAud& a) {
  if (a.bLoopReleased) return Lang("OtherInfo", "LoopReleased");
  std::string t = a.nLoopXFadeTime > 0 ? Lang("OtherInfo", "XFadeLoops") : Lang("OtherInfo", "Loops");
  if (a.nNumLoops > 1) {
    t += a.nLoopPassCount <= 0 ? " (" + std::to_string(a.nNumLoops) + ")"
                               : " (" + std::to_string(a.nLoopPassCount) + "/" + std::to_string(a.nNumLoops) + ")";
  }
  return t;
}

std::string inputsOffText(const tyAud& a) {
  std::string sList;
  for (int d = 0; d < 16; d++) {
    if (a.sInputLogicalDev[d].empty() || a.bInputOff[d] || !a.bInputTurnedOff[d]) continue;
    if (!sList.empty()) sList += "+";
    sList += a.sInputLogicalDev[d];
  }
  return sList.empty() ? "" : sList + " " + Lang("Common", "Off");
}

// The wait before an item of a list: its predecessor's wait transition.
std::string waitText(const tyAud& a, const tySub& s) {
  int nPrev = a.nPrevPlayIndex;
  if (nPrev == -1 && s.bVideoRepeat && s.nSubPlayCount > 1) nPrev = s.nLastPlayIndex;
  if (!validAud(nPrev) || aAud[nPrev].nTransType != 3) return "";
  return otherInfoTexts().sWait + timeToString(aAud[nPrev].nTransTime, 0, false);
}

bool prodTimerMarkShown(const tyCue& c, const tySub* s, const tyAud& a) {
  const int n = c.nProdTimerAction;
  if (!s) return false;
  if (n == 1 || n == 3 || n == 5) return s->nPrevSubIndex == -1 && a.nPrevPlayIndex == -1;
  if (n == 2 || n == 4 || n == 6) return s->nNextSubIndex == -1 && a.nNextPlayIndex == -1;
  return false;
}
}  // namespace

std::string loadOtherInfoTextForAud(int pAudPtr, const std::string& sPrefix, int bPanel) {
  const tyOtherInfoTexts& kept = otherInfoTexts();
  if (!validAud(pAudPtr)) return "";
  const tyAud& a = aAud[pAudPtr];
  if (a.nAudState == JIX_CUE_STATE_ERROR) {
    const std::string sError = trimBlanks(a.sErrorMsg);
    if (!sError.empty()) return sError;
  }
  const tySub* s = validSub(a.nSubIndex) ? &aSub[a.nSubIndex] : nullptr;
  const tyCue* c = a.nCueIndex >= 1 && a.nCueIndex <= gnLastCue ? &aCue[a.nCueIndex] : nullptr;
  std::string t = a.nPrevPlayIndex == -1 ? sPrefix : "";
  if (a.bAudTypeA && a.bLogo) addPart(t, kept.sLogo);
  int nFadeIn = 0, nFadeOut = 0;
  shownFadeTimes(a, nFadeIn, nFadeOut);
  if (nFadeIn > 0) addPart(t, Lang("OtherInfo", "FadeIn") + " " + timeToStringBWZ(nFadeIn, 0));
  if (a.nRelLoopEnd != 0 && a.nRelLoopEnd != -2) addPart(t, loopText(a));
  if (nFadeOut > 0) addPart(t, Lang("OtherInfo", "FadeOut") + " " + timeToStringBWZ(nFadeOut, 0));
  if (a.bAudTypeP && a.nTransType == 2 && (a.nNextPlayIndex >= 0 || (s && s->bVideoRepeat)))
    addPart(t, Lang("OtherInfo", "MixNext") + " " + timeToString(a.nTransTime, 0, false));
  if (a.bAudTypeI) {
    const std::string sOff = inputsOffText(a);
    if (!sOff.empty()) addPart(t, sOff);
  }
  if (s && c && s->nPrevSubIndex == -1 && c->nStandby != 0)
    addPart(t, c->nStandby == 1 ? Lang("WEC", "StandbySetShort") : Lang("WEC", "StandbyCancelShort"));
  if (a.bAudTypeAorP && s) {
    const std::string sWait = waitText(a, *s);
    if (!sWait.empty()) addPart(t, sWait);
    if (a.nNextPlayIndex == -1 && s->bVideoRepeat && !a.bContinuous) addPart(t, kept.sPLRepeat);
  }
  // The exclusive mark is translated like every other word of the line.
  if (bPanel && c && c->bExclusive) addPart(t, Lang("OtherInfo", "Excl"));
  if (c && prodTimerMarkShown(*c, s, a)) t += "  " + decodeProdTimerActionAbbr(c->nProdTimerAction);
  return trimBlanks(t);
}

// An error text of blanks alone says nothing: the item keeps its normal line.
bool panelShowsErrorOf(const tyAud& a) {
  return a.nAudState == JIX_CUE_STATE_ERROR && !trimBlanks(a.sErrorMsg).empty();
}

// An error text may be wider than the label: the label then reaches over the
// fader column, which ends where the label begins.
void setOtherInfoText(int nPnl, const std::string& sText, int bError) {
  assertThreadProc(JIX_THREAD_MAIN, buildPanelProcName("setOtherInfoText", nPnl));
  if (!Pnl_Exists(nPnl)) return;
  const tyPnlVars& p = gaPnlVars[nPnl];
  const int lbl = p.lblOtherInfo, cnt = p.cntFaderAndPanCtls;
  int w = guiGadgetX(cnt) - guiGadgetX(lbl);
  int h = p.nFaderAndPanHeight;
  std::string s = sText;
  if (bError) {
    s = " " + sText + " ";
    const int nTextWidth = GetTextWidthForGadget(s, lbl);
    if (nTextWidth > w) {
      w = nTextWidth;
      h = guiGadgetY(lbl) - guiGadgetY(cnt);
    }
  }
  if (guiGadgetHeight(cnt) != h) guiResizeGadget(cnt, GUI_KEEP, GUI_KEEP, GUI_KEEP, h);
  if (guiGadgetWidth(lbl) != w) guiResizeGadget(lbl, GUI_KEEP, GUI_KEEP, w, GUI_KEEP);
  if (guiGetGadgetText(lbl) != s) guiSetGadgetText(lbl, s);
  // A narrow window cuts even the widened label at the panel's edge: which
  // file failed and why is then read from the label's tip.
  const bool bCut = bError && guiGadgetX(lbl) + w > guiGadgetWidth(p.cntCuePanel);
  jixGadgetToolTip(lbl, bCut ? sText : "");
}

void buildDisplayInfoForCtrlSend(tySub& rSub, int nMsg) {
  if (nMsg < 0 || nMsg >= JIX_MAX_CTRL_SEND) return;
  tyCtrlSend& m = rSub.aCtrlSend[nMsg];
  std::string t;
  switch (m.nCSDevType) {
    case JIX_DEVTYPE_MIDI_OUT: t = midiDisplayInfo(m); break;
    case JIX_DEVTYPE_RS232_OUT:
    case JIX_DEVTYPE_HTTP_REQUEST: t = m.sCMLogicalDev + " " + m.sEnteredString; break;
    case JIX_DEVTYPE_NETWORK_OUT:
      t = m.sCMLogicalDev + " " + (m.bIsOSC ? buildOSCDisplayInfo(rSub, nMsg) : m.sEnteredString);
      break;
    default:
      // A message naming a device the production does not have (a file
      // written elsewhere) is still a message: with no text, the editor
      // would take its row for an empty one and put a new message there.
      if (const std::string sDev = trimBlanks(m.sCMLogicalDev); m.nCSDevType < 0 && !sDev.empty())
        t = LangWithParams("Ctrl", "NoSuchDevice", sDev);
      break;
  }
  m.sDisplayInfo = trimBlanks(t);
}

void buildDisplayInfoForSub(int pSubPtr) {
  if (!validSub(pSubPtr)) return;
  buildDisplayInfoForSub(aSub[pSubPtr], grProd);
}

void buildDisplayInfoForSub(tySub& s, const tyProd& rProd) {
  if (s.sSubType != "K" || s.nLTDevType != JIX_DEVTYPE_DMX_OUT) return;
  // The items with their fades only: the fade-out of other channels is the
  // lighting panel's longer summary, not the one-line text of a cue panel.
  buildDMXValuesStringDetail(s, getDMXDefFadeTime(s, rProd));
  s.sDisplayInfo = trimBlanks(s.sLTLogicalDev + " " + buildDMXDisplayInfo(s));
}
