// The editor's validation: the messages and focus steering every test uses,
// the rules a cue, the shown sub-cue and a file item must pass before the
// editor leaves, saves, previews or adds, and the rules that span the whole
// production. Each test stops at its first broken rule after exactly one
// message box.
#include <string>

#include "common/Codecs.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditTree.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowState.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/EditorPanels.h"
#include "platform/gui/Gui.h"
#include "playback/Threads.h"
#include "prodeditor/fmEditProd.h"
#include "startup/CommonText.h"
#include "startup/Lang.h"
#include "startup/StartUpPhases.h"
#include "video/VideoPlay.h"
#include "ui/PreWindows.h"
#include "windows/SubPanels.h"

// Checks run from the outside in: validateChanges tests the production's properties, then valCue,
// which settles the pending fields, applies the cue rules and hands on to valSub. valSub picks the
// rules by the sub-cue's type letter, and for file types these walk the chain of items through
// valAud. A refusal travels back as 0 or false, so the outer steps, such as the grid reload, are
// not reached. The rules share this gadget number: 0 means no field is waiting for the focus, and
// the first refused field to claim it keeps it. subRulesRefusal runs the same type and item rules
// but collects the message instead of showing it.
int gnFocusGadgetAfterValidation = 0;

namespace {

constexpr int kBlankTime = 0x7FFFFFEF;
constexpr int kStillImage = 4;
constexpr int kDevMIDIIn = 9, kDevRS232In = 10, kDevNetworkIn = 11, kDevDMXIn = 12, kDevMIDIOut = 5;

// Gadget numbers start at 4096, the offset validatePendingGadget subtracts to index gaGadgetProps.
// A smaller number, such as the 0 that stands for no gadget, is turned down before the toolkit is
// asked about it.
bool gadgetExists(int g) { return g >= 4096 && guiIsGadget(g); }

// Set while a tool checks values it plans to write (see subRulesRefusal):
// the first refusal is kept here instead of being shown, and no field of the
// panels takes the focus.
std::string* gpsQuietRefusal = nullptr;

// valErrMsg, valErrMsgTxt and valAudErrMsg all report through here, so testing the quiet pointer
// in this one place silences them together. In quiet mode the first message is kept and later ones
// are dropped, since the first names the rule that stopped the test.
void showValErr(const std::string& sMessage) {
  if (gpsQuietRefusal) {
    if (gpsQuietRefusal->empty()) *gpsQuietRefusal = sMessage;
    return;
  }
  jixMessageRequester(Lang("Common", "ValErr"), sMessage, MB_OK | MB_ICONERROR);
}

// The caption of a panel's label: the gadget's own text when the panel has
// it, else the text its builder gives it.
std::string panelCaption(const char* sType, const char* sName, const std::string& sGroup, const std::string& sKey,
                         const std::string& sEnglish) {
  const int g = subPanelGadget(sType, sName, 0);
  if (gadgetExists(g)) return fieldCaption(g);
  std::string s = Lang(sGroup, sKey, sEnglish);
  // Captions may be broken over two lines on the panel; in a message they have to read as one
  // line.
  for (char& c : s)
    if (c == '\n') c = ' ';
  return trimBlanks(s);
}

std::string withValue(const std::string& sCaption, const std::string& sValue) { return sCaption + " (" + sValue + ")"; }

// The focus target of a failed rule: the gadget of the shown sub-cue's panel.
int subGadget(const std::string& sType, const char* sName, int nIndex = 0) {
  return subPanelGadget(sType.c_str(), sName, nIndex);
}

std::string mustBeEntered(const std::string& sCaption) { return LangWithParams("Errors", "MustBeEntered", sCaption); }

// ---- The cue rules.

bool hasCueCtrlOfType(int a, int b) {
  // True when the production has at least one cue control device of either type. Callers pass the
  // types in pairs, MIDI with DMX and network with RS232, because the two pairs differ in whether
  // a MIDI cue must be entered.
  for (const auto& d : grProd.aCueCtrlLogicalDevs)
    if (d.nDevType == a || d.nDevType == b) return true;
  return false;
}

bool isExternal(int nMethod) {
  return nMethod == JIX_ACT_EXT_TRIGGER || nMethod == JIX_ACT_EXT_TOGGLE || nMethod == JIX_ACT_EXT_NOTE;
}

// Tests the cue at nEditCuePtr, which must be a valid index: valCue returns before this call when
// it is negative. The flag skips only the label and description rules; the activation rules run
// either way.
bool cueRulesPass(int bSkipLabelChecks) {
  const tyCue& c = aCue[nEditCuePtr];
  if (!bSkipLabelChecks && trimBlanks(c.sCue).empty()) {
    valErrMsg(gWEC.txtCue, mustBeEntered(fieldCaption(gWEC.lblCue)));
    return false;
  }
  if (!bSkipLabelChecks && trimBlanks(c.sDescr).empty()) {
    valErrMsg(gWEC.txtDescr, mustBeEntered(fieldCaption(gWEC.lblDescr)));
    return false;
  }
  const int m = c.nActivationMethod;
  // The hotkey is tested as a bit, so each method that carries it needs both a key and a key
  // label. The other methods below are compared as whole values.
  if (m & JIX_ACT_HOTKEY_BIT) {
    if (trimBlanks(c.sHotkey).empty()) {
      valErrMsg(gWEC.cboHotkey, LangWithParams("Errors", "MustBeSelected", Lang("Common", "Hotkey")));
      return false;
    }
    if (trimBlanks(c.sHotkeyLabel).empty()) {
      valErrMsg(gWEC.txtHotkeyLabel, mustBeEntered(fieldCaption(gWEC.lblHotkeyLabel)));
      return false;
    }
  }
  if (m == JIX_ACT_AUTO || m == JIX_ACT_AUTO_PLUS_CONF) {
    // A negative time means the field is blank. Zero is a real entry and passes.
    if (c.nAutoActTime < 0) {
      valErrMsg(gWEC.txtAutoActivateTime, mustBeEntered(Lang("WEC", "AutoStartTime")));
      return false;
    }
    if (c.nAutoActPosn == 0) {
      // The label beside the list reads "seconds": the message names the list.
      valErrMsg(gWEC.cboAutoActivatePosn,
                LangWithParams("Errors", "MustBeSelected", Lang("WEC", "cboAutoActivatePosn")));
      return false;
    }
    const bool bNoCue = trimBlanks(c.sAutoActCue).empty();
    // Position 4 is the one choice that refers to no cue, so a cue left in the other list is
    // refused. Each other position needs a cue, and it may not be the cue being edited, which
    // would wait on itself.
    if (c.nAutoActPosn == 4) {
      if (!bNoCue) {
        valErrMsg(gWEC.cboAutoActivatePosn, LangWithParams("Errors", "MustBeBlank", Lang("WEC", "AutoActivateCue")));
        return false;
      }
    } else if (bNoCue) {
      valErrMsg(gWEC.cboAutoActivateCue, LangWithParams("Errors", "MustBeSelected", Lang("WEC", "AutoActivateCue")));
      return false;
    } else if (c.sAutoActCue == c.sCue) {
      valErrMsg(gWEC.cboAutoActivateCue,
                LangWithParams("Errors", "CannotSelectItself", c.sCue, Lang("WEC", "AutoActivateCue")));
      return false;
    }
  }
  if (m == JIX_ACT_TIME) {
    bool bAny = false;
    // The start times are kept as text, and one that is not blank is enough. With none, the focus
    // goes to the first time field.
    for (const std::string& s : c.sACTimeStart) bAny = bAny || !trimBlanks(s).empty();
    if (!bAny) {
      valErrMsg(gWEC.txtTimeOfDay[0], Lang("WEC", "NoTime"));
      return false;
    }
  }
  // Same rule as in valProd, applied to the edited cue alone and with the focus sent to a field.
  // With no control device of the four types, nothing could trigger the cue, so the method itself
  // is refused.
  if (isExternal(m)) {
    const bool bMidiDmx = hasCueCtrlOfType(kDevMIDIIn, kDevDMXIn);
    const bool bNetSerial = hasCueCtrlOfType(kDevNetworkIn, kDevRS232In);
    if (!bMidiDmx && !bNetSerial) {
      valErrMsg(gWEC.cboActivationMethod, LangWithParams("Errors", "NoCCDev", c.sCue, decodeActivationMethodL(m)));
      return false;
    }
    // The MIDI cue is demanded only when MIDI or DMX is the sole way in. Once a network or RS232
    // device exists as well, a blank one is accepted.
    if (bMidiDmx && !bNetSerial && trimBlanks(c.sMidiCue).empty()) {
      valErrMsg(gWEC.txtMidiCue, mustBeEntered(fieldCaption(gWEC.lblMidiCue)));
      return false;
    }
  }
  return true;
}

// ---- The sub-cue rules, by type.

bool imageRulesPass(const tySub& s, int k) {
  const tyAud& a = aAud[k];
  const bool bLast = a.nNextAudIndex < 0;
  // The display time and continuous gadgets belong to the panel, not to an item. The refused image
  // is therefore selected before the message, so that the field given the focus shows that image's
  // values. An item with no entry in the list is left unselected.
  auto select = [&] {
    const int nEntry = WQA_getItemForAud(k);
    if (nEntry >= 0) WQA_processItemSelected(nEntry, 0, 1);
  };
  const std::string sDisplayTime = panelCaption("A", "lblDisplayTime", "WQA", "lblDisplayTime", "Display Time");
  const std::string sContinuous = panelCaption("A", "chkContinuous", "WQA", "chkContinuous", "Continuous");
  // A continuous image has no end, so one followed by another item would keep that item from being
  // reached.
  if (a.bContinuous && !bLast) {
    select();
    valErrMsg(subGadget("A", "chkContinuous"), Lang("Errors", "OnlyLastContinuous"));
    return false;
  }
  if (a.bContinuous && s.bVideoRepeat) {
    select();
    valErrMsg(subGadget("A", "chkContinuous"), Lang("Errors", "ContNotWithRepeat"));
    return false;
  }
  if (!a.bLogo && a.nEndAt <= 0 && !bLast) {
    select();
    valErrMsg(subGadget("A", "txtDisplayTime"), mustBeEntered(sDisplayTime));
    return false;
  }
  // The last image may do without a display time if it is continuous, so this message offers both
  // ways out, while the rule above asks for the time alone. A logo needs neither.
  if (!a.bLogo && a.nEndAt <= 0 && bLast && !a.bContinuous) {
    select();
    valErrMsg(subGadget("A", "txtDisplayTime"),
              LangWithParams("Errors", "MustBeEnteredOrSelected", sDisplayTime, sContinuous));
    return false;
  }
  return true;
}

// Requires a change time for each included device whose level or pan is really being changed. It
// reads the sliders on the panel as well as the stored values, so its answer holds for the sub-cue
// the panel shows.
bool levelChangeDeviceRulesPass(const tySub& s) {
  const std::string sChangeTime =
      panelCaption("L", "lblChangeTime", "WQL", "lblChangeTime", "Duration in seconds of level/ pan change");
  for (int d = 0; d < 16; d++) {
    std::string sDev;
    if (s.nLCAudPtr >= 0 && s.nLCSubPtr >= 0 && (aSub[s.nLCSubPtr].bSubTypeF || aSub[s.nLCSubPtr].bSubTypeI))
      sDev = aAud[s.nLCAudPtr].sLogicalDev[d];
    else if (s.nLCSubPtr >= 0)
      sDev = aSub[s.nLCSubPtr].bSubTypeP ? aSub[s.nLCSubPtr].sPLLogicalDev[d] : s.sLCLogicalDev[d];
    if (trimBlanks(sDev).empty() || !s.bLCInclude[d]) continue;
    const int nLevel = lcLevelSlider(d), nPan = lcPanSlider(d);
    // A relative change moves the level when its gain is not 1: its level
    // sliders stand out of use, their base values left from whatever change
    // was shown before, so they cannot tell.
    const bool bLevelMoved = s.nLCAbsRel != 0 ? s.fLCReqdLevel[d] != 1.0f
                                              : nLevel > 0 && Sld_GetValue(nLevel) != Sld_GetBaseVal(nLevel);
    const bool bMoved = bLevelMoved || (nPan > 0 && Sld_GetValue(nPan) != Sld_GetBaseVal(nPan));
    // A negative time is a blank field and 0 is an immediate change, so only a blank is refused. A
    // device whose level and pan are both unmoved may leave its time blank.
    if (bMoved && s.nLCTime[d] < 0) {
      valErrMsg(subGadget("L", "txtLCTime", d),
                LangWithParams("Errors", "MustBeEnteredMayBe0ForDev", sChangeTime, std::to_string(d + 1) + " " + sDev));
      return false;
    }
  }
  return true;
}

// Checks the five rows one by one, each for agreement between its action and its cue, then the
// time override against all rows together. The override has to wait until the loop is done,
// because a fade in the last row is enough to justify it.
bool sfrRulesPass(const tySub& s) {
  const std::string sActionReqd = panelCaption("S", "lblActionReqd", "WQS", "lblActionReqd", "Action Required");
  const std::string sSFRCue = panelCaption("S", "lblSFRCue", "WQS", "lblSFRCue", "Cue or Sub-Cue to be Actioned");
  bool bFades = false;
  for (int r = 0; r < 5; r++) {
    const size_t u = static_cast<size_t>(r);
    const std::string& sCue = s.sSFRCue[u];
    const int nKind = s.nSFRCueType[u], nAction = s.nSFRAction[u];
    // A row names something when it holds a cue label or a kind other than 0, so a row can have a
    // target without any label.
    const bool bNames = !sCue.empty() || nKind != 0;
    if (bNames && nAction == 0) {
      valErrMsg(subGadget("S", "cboSFRAction", r), LangWithParams("Errors", "MustBeEnteredIf", sActionReqd, sSFRCue));
      return false;
    }
    // Actions 11 and 12 are the two that stand without a target. Any other action with nothing
    // named is refused here, and a target given along with 11 or 12 is refused further down.
    if (!bNames && nAction != 0 && nAction != 11 && nAction != 12) {
      valErrMsg(subGadget("S", "cboSFRAction", r),
                LangWithParams("Errors", "MustBeEnteredIf", sSFRCue, gaSFRActionDescr[static_cast<size_t>(nAction)].sLong));
      return false;
    }
    if (sCue.empty() && nKind == 12 && nAction != 0) {
      valErrMsg(subGadget("S", "cboSFRAction", r), LangWithParams("Errors", "MustBeBlankIf", sActionReqd, sSFRCue));
      return false;
    }
    if (bNames && (nAction == 11 || nAction == 12)) {
      valErrMsg(subGadget("S", "cboSFRCue", r),
                LangWithParams("Errors", "MustBeBlankFor", sSFRCue, gaSFRActionDescr[static_cast<size_t>(nAction)].sLong));
      return false;
    }
    // Two rows clash only if both the cue and the sub-cue number match. Q5<1> and Q5<2> may stand
    // together, while two rows of Q5<2> are refused at the upper one with the name "Q5<2>". Rows
    // without a label are not compared.
    if (!sCue.empty())
      for (int o = 0; o < 5; o++)
        if (o != r && s.sSFRCue[static_cast<size_t>(o)] == sCue && s.nSFRSubNo[static_cast<size_t>(o)] == s.nSFRSubNo[u]) {
          std::string sName = sCue;
          if (s.nSFRSubNo[u] >= 1) sName += "<" + std::to_string(s.nSFRSubNo[u]) + ">";
          valErrMsg(subGadget("S", "cboSFRCue", r), LangWithParams("Errors", "CueMoreThanOnce", sName));
          return false;
        }
    if (nAction == 2 || nAction == 8 || nAction == 9 || nAction == 10) bFades = true;
  }
  // A negative override means blank. An override of 0 counts as entered and so needs a row with
  // one of the fade actions noted above.
  if (s.nSFRTimeOverride >= 0 && !bFades) {
    const std::string sOverride = panelCaption("S", "lblTimeOverride", "WQS", "lblTimeOverride", "Time Override for Fades");
    valErrMsg(subGadget("S", "txtTimeOverride"), LangWithParams("Errors", "MustBeBlankNoFade", sOverride, sActionReqd));
    return false;
  }
  return true;
}

// Skips the messages without a device, and requires at least one message that has one. The device
// flag is set before a message can be dropped, so a dropped message still counts towards that.
bool ctrlSendRulesPass(tySub& s) {
  bool bAnyDev = false;
  for (int m = 0; m < JIX_MAX_CTRL_SEND; m++) {
    if (trimBlanks(s.aCtrlSend[static_cast<size_t>(m)].sCMLogicalDev).empty()) continue;
    bAnyDev = true;
    // Message 0 is never offered for clearing, and none is while the sub-cue is being played from
    // the editor. When the call reports true, the message is passed over instead of being tested.
    if (m >= 1 && !gbInEditPlaySub && clearCtrlSendItemIfNotBuilt(m)) continue;
    if (!valCtrlSendItem(m)) return false;
  }
  if (!bAnyDev) {
    valErrMsg(subGadget("M", "cboMSMsgType"),
              LangWithParams("Errors", "MustBeSelected",
                             panelCaption("M", "lblLogicalDev", "WQM", "lblLogicalDev", "Control Send Device")));
    return false;
  }
  return true;
}

// An item without a file yet, or whose file is missing or could not be
// opened (as valAud lets such an item stay), has no end to test against.
bool endKnown(const tyAud& a) {
  if (a.bAudPlaceHolder) return false;
  return a.nAudState != JIX_CUE_STATE_ERROR || (FileExists(a.sFileName) && a.nFileDuration > 0);
}

// The target cue must contain an audio or video file sub-cue, and the new position must lie within
// the first item of each such sub-cue whose end is known.
bool setPositionRulesPass(const tySub& s) {
  if (s.sSetPosCue.empty()) {
    valErrMsg(subGadget("T", "cboSetPosCue"),
              mustBeEntered(panelCaption("T", "lblSetPosCue", "WQT", "lblSetPosCue", "Set Position of Cue")));
    return false;
  }
  if (s.nSetPosTime < 0) {
    valErrMsg(subGadget("T", "txtSetPosTime"),
              mustBeEntered(panelCaption("T", "lblSetPosTime", "WQT", "lblSetPosTime", "New Position")));
    return false;
  }
  const int c = getCuePtr(s.sSetPosCue);
  // A label that finds no cue passes here, as there is nothing to measure the position against.
  if (c < 0) return true;
  if (!aCue[c].bSubTypeAorF) {
    valErrMsg(subGadget("T", "cboSetPosCue"), Lang("WQT", "InvalidCueType2"));
    return false;
  }
  for (int j = aCue[c].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) {
    if (!aSub[j].bSubTypeAorF || aSub[j].nFirstAudIndex <= 0) continue;
    const tyAud& a = aAud[aSub[j].nFirstAudIndex];
    if (!endKnown(a)) continue;
    // A position equal to the end is accepted. With an end of 60000, a position of 60000 passes
    // and 60001 is refused. One item that is too short refuses the position even if the cue's
    // other files are longer.
    if (a.nAbsEndAt < s.nSetPosTime) {
      valErrMsg(subGadget("T", "txtSetPosTime"),
                LangWithParams("WQT", "PosTooHigh", timeToStringT(s.nSetPosTime), timeToStringT(a.nAbsEndAt),
                               aSub[j].sSubLabel));
      return false;
    }
  }
  return true;
}

// Applies the rules of one sub-cue, chosen by its type letter; a letter without a branch passes.
// It takes the index as a parameter so that both valSub and subRulesRefusal can use it. The
// gadgets it names are those of the shown panel.
bool typeRulesPass(int j) {
  tySub& s = aSub[j];
  const std::string t = s.sSubType;
  if (t == "A") {
    int n = 0;
    // The chain ends at the first index that is not positive. The running number goes to valAud so
    // that a refusal can say which file it means, as in "File2: ...".
    for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
      if (!valAud(k, ++n)) return false;
      if (aAud[k].nFileFormat == kStillImage && !imageRulesPass(s, k)) return false;
    }
  } else if (t == "E") {
    if (s.nMemoDisplayTime <= 0 && !s.bMemoContinuous) {
      valErrMsg(subGadget("E", "txtDisplayTime"),
                LangWithParams("Errors", "MustBeEnteredOrSelected",
                               panelCaption("E", "lblDisplayTime", "WQE", "lblDisplayTime", "Display Time"),
                               panelCaption("E", "chkContinuous", "WQE", "chkContinuous", "Continuous")));
      return false;
    }
  } else if (t == "F") {
    // An F sub-cue without any item passes. Its single file needs no number, since its messages
    // begin with the item's label.
    if (s.nFirstAudIndex > 0 && !valAud(s.nFirstAudIndex, 0)) return false;
  } else if (t == "G") {
    if (s.sGoToCue.empty()) {
      valErrMsg(subGadget("G", "cboCueToGoTo"),
                mustBeEntered(panelCaption("G", "lblCueToGoTo", "WQG", "lblCueToGoTo", "Go To Cue")));
      return false;
    }
  } else if (t == "J") {
    const std::string sLast = Lang("WQJ", "lblLastCue"), sFirst = Lang("WQJ", "lblFirstCue");
    for (size_t r = 0; r < s.aEDCueItem.size(); r++) {
      const tyEDCueItem& e = s.aEDCueItem[r];
      // Each range end is named with the label the row holds.
      const std::string sLastOf = sLast + " (" + e.sEDCueLast + ")", sFirstOf = sFirst + " (" + e.sEDCueFirst + ")";
      // A range may have a first cue alone, but a last cue without a first has no range to close.
      if (!e.sEDCueLast.empty() && e.sEDCueFirst.empty()) {
        valErrMsg(subGadget("J", "cboLastCue", static_cast<int>(r)),
                  LangWithParams("Errors", "MustBeBlankIf", sLastOf, sFirstOf));
        return false;
      }
      const int nFirst = e.sEDCueFirst.empty() ? -1 : getCuePtr(e.sEDCueFirst);
      const int nLast = e.sEDCueLast.empty() ? -1 : getCuePtr(e.sEDCueLast);
      // The order is judged by position in the cue list, not by the label text. A first cue at 7
      // with a last cue at 3 is refused, and the same cue at both ends passes. If either label
      // finds no cue, the order is not tested.
      if (nFirst >= 0 && nLast >= 0 && nLast < nFirst) {
        valErrMsg(subGadget("J", "cboLastCue", static_cast<int>(r)),
                  LangWithParams("Errors", "CannotBeBefore", sLastOf, sFirstOf));
        return false;
      }
    }
  } else if (t == "K") {
    // Action 2 is the user-defined time in both of these lists, and only then is the time field
    // needed. A negative time is blank; 0 is accepted.
    if (s.nLTDefFadeAction == 2 && s.nLTDefFadeUserTime < 0) {
      valErrMsg(subGadget("K", "txtFadeTime", 0),
                LangWithParams("Errors", "MustBeEnteredIfSel", Lang("WQK", "FadeTime"), "'" + Lang("WQK", "DF_User") + "'"));
      return false;
    }
    // The fade-out-others time is its own field, needed whatever the default fade holds.
    if (s.nLTFadeOutOthersAction == 2 && s.nLTFadeOutOthersUserTime < 0) {
      valErrMsg(subGadget("K", "txtFadeTime", 1),
                LangWithParams("Errors", "MustBeEnteredIfSel", Lang("WQK", "FadeTime"), "'" + Lang("WQK", "FO_User") + "'"));
      return false;
    }
  } else if (t == "L") {
    if (s.sLCCue.empty()) {
      valErrMsg(subGadget("L", "cboLCCue"),
                mustBeEntered(panelCaption("L", "lblCueToAdjust", "WQL", "lblCueToAdjust",
                                           "Cue (or Sub-Cue) whose level/pan is to be changed")));
      return false;
    }
    if (!levelChangeDeviceRulesPass(s)) return false;
  } else if (t == "M") {
    if (!ctrlSendRulesPass(s)) return false;
  } else if (t == "P") {
    for (int d = 0; d < 16; d++) {
      if (s.sPLLogicalDev[d].empty()) continue;
      // Read as a trim: one left empty (a hand-edited file) plays as no
      // trim and bounds no level, not as the bottom of the range.
      const float fTrim = dbTrimStringToSingle(s.sPLDBTrim[d]);
      const float fLevel = dbStringToDBLevelExt(s.sPLMastDBLevel[d]);
      // The trim is the ceiling for the level: a trim of -10 dB refuses a level of -5 dB and
      // accepts -10 dB. A trim of 0 sets no ceiling, so it is left out of the comparison.
      if (fTrim != 0.0f && fTrim < fLevel) {
        valErrMsg(subGadget("P", "txtSubDBLevel", d),
                  LangWithParams("Errors", "dBCannotBeGTTrim", singleToString1(fLevel), singleToString1(fTrim)));
        return false;
      }
    }
    int nCount = 0;
    for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
      nCount++;
      if (!valAud(k, 0)) return false;
    }
    // The files are counted while they are being checked, so this rule can only come after the
    // loop. Repeat with a single file is refused.
    if (s.bVideoRepeat && nCount < 2) {
      valErrMsg(subGadget("P", "chkPLRepeat"), Lang("Errors", "AtLeast2Files"));
      return false;
    }
  } else if (t == "Q") {
    if (s.sCallCue.empty()) {
      valErrMsg(subGadget("Q", "cboCallCue"), mustBeEntered(panelCaption("Q", "lblCallCue", "WQQ", "lblCallCue", "Call Cue")));
      return false;
    }
  } else if (t == "R") {
    if (s.sRPFileName.empty()) {
      valErrMsg(subGadget("R", "txtFileName"), mustBeEntered(panelCaption("R", "lblFileName", "WQR", "lblFileName", "File")));
      return false;
    }
  } else if (t == "S") {
    if (!sfrRulesPass(s)) return false;
  } else if (t == "T") {
    if (!setPositionRulesPass(s)) return false;
  } else if (t == "U") {
    if (s.nMTCFrameRate == 0) {
      valErrMsg(subGadget("U", "cboMTCFrameRate"),
                mustBeEntered(panelCaption("U", "lblMTCFrameRate", "WQU", "lblMTCFrameRate", "Frame Rate")));
      return false;
    }
  }
  return true;
}

// Only records what the display panel should show and raises the flag; nothing is redrawn here.
// valCue and valSub skip it during an import of audio files.
void raisePanelRefresh() {
  gnRefreshDispCuePtr = nEditCuePtr;
  gnRefreshDispSubPtr = nEditSubPtr;
  gnRefreshDispAudPtr = nEditAudPtr;
  gbCallRefreshDispPanel = true;
}

// ---- The item rules.

const char* panelTypeOfItem(const tyAud& a) { return a.bAudTypeA ? "A" : a.bAudTypeP ? "P" : "F"; }

std::string startCaption(const tyAud& a) {
  return panelCaption(panelTypeOfItem(a), "lblStartAt", "Common", "StartAt", "Start At");
}
std::string endCaption(const tyAud& a) { return panelCaption(panelTypeOfItem(a), "lblEndAt", "Common", "EndAt", "End At"); }

// Tests one item and stops at the first refusal. nLimit is the last position in the file and
// nPlayLength the span from the item's lower bound to its end, both worked out by valAud. Times
// come first, then loop, fades and devices, which apply to F items alone.
bool itemRulesPass(int k, int nAudNo, int nLimit, int nPlayLength) {
  tyAud& a = aAud[k];
  // The code names the field at fault, and valAudErrMsg turns it into a gadget. The result is
  // always false, which lets each rule report and leave in one statement.
  auto fail = [&](const char* sCode, const std::string& sMessage, int nDev = 0) {
    valAudErrMsg(k, sCode, sMessage, nDev, nAudNo);
    return false;
  };
  const bool bImage = a.nFileFormat == kStillImage;
  if (trimBlanks(a.sFileName).empty()) return fail("FN", "File must be entered");
  if (bImage) {
    if (a.bLogo && (a.nPrevAudIndex > 0 || a.nNextAudIndex > 0)) return fail("LO", Lang("Errors", "LogoAlone"));
    // An image that is followed by another needs a time of its own. The last image is left to
    // imageRulesPass, where being continuous can take the place of a time.
    if (!a.bLogo && (a.nEndAt < 1 || a.nEndAt == kBlankTime) && a.nNextAudIndex > 0)
      return fail("DI", LangWithParams("Errors", "CannotBeBlank",
                                       panelCaption("A", "lblDisplayTime", "WQA", "lblDisplayTime", "Display Time")));
  }
  // Images and placeholders have no file length to hold positions against, so both are kept out of
  // these tests.
  if (!bImage && !a.bAudPlaceHolder) {
    if (a.nStartAt > nLimit)
      return fail("ST", LangWithParams("Errors", "MustBeLessThan", withValue(startCaption(a), formatTimeT(a.nStartAt)),
                                       formatTimeT(nLimit)));
    if (a.nEndAt > nLimit)
      return fail("EN", LangWithParams("Errors", "NotGreaterThan", withValue(endCaption(a), formatTimeT(a.nEndAt)),
                                       formatTimeT(nLimit)));
    // An end of "end" is the file's end, as the end field accepts it: it is
    // compared as that time, not as its code.
    if (a.nEndAt != -2 && a.nStartAt >= (a.nEndAt == JIX_TIME_END ? a.nAbsEndAt : a.nEndAt))
      return fail("EN", LangWithParams("Errors", "MustBeGreaterThan", withValue(endCaption(a), formatTimeT(a.nEndAt)),
                                       withValue(startCaption(a), formatTimeT(a.nStartAt))));
  }
  // Items of A and P sub-cues are finished here. The captions below can therefore be taken from
  // the F panel without asking for the item's type.
  if (!a.bAudTypeF) return true;
  const std::string sLoopStart = panelCaption("F", "lblLoopStart", "WQF", "lblLoopStart", "Loop Start");
  const std::string sLoopEnd = panelCaption("F", "lblLoopEnd", "WQF", "lblLoopEnd", "Loop End");
  if (!a.bAudPlaceHolder) {
    if (a.nAbsLoopStart > nLimit)
      return fail("LS", LangWithParams("Errors", "NotGreaterThan", withValue(sLoopStart, formatTimeT(a.nAbsLoopStart)),
                                       formatTimeT(nLimit)));
    if (a.nAbsEndAt < a.nAbsLoopStart)
      return fail("LS", "Loop Start (" + formatTimeT(a.nAbsLoopStart) + ") cannot be greater than End At (" +
                            formatTimeT(a.nEndAt) + ")");
    if (a.nAbsLoopEnd > nLimit)
      return fail("LE", LangWithParams("Errors", "NotGreaterThan", withValue(sLoopEnd, formatTimeT(a.nAbsLoopEnd)),
                                       formatTimeT(nLimit)));
    // A loop end below 1 means there is no loop end, and both comparisons with it are skipped.
    // When there is one, it must lie after the loop start and also after the start of play.
    if (a.nAbsLoopEnd >= 1 && a.nAbsLoopStart >= a.nAbsLoopEnd)
      return fail("LE", LangWithParams("Errors", "MustBeGreaterThan", withValue(sLoopEnd, formatTimeT(a.nAbsLoopEnd)),
                                       withValue(sLoopStart, formatTimeT(a.nAbsLoopStart))));
    if (a.nAbsLoopEnd >= 1 && a.nStartAt >= a.nAbsLoopEnd)
      return fail("LE", LangWithParams("Errors", "MustBeGreaterThan", withValue(sLoopEnd, formatTimeT(a.nAbsLoopEnd)),
                                       withValue(startCaption(a), formatTimeT(a.nStartAt))));
    // A negative fade time is a blank field and must count as 0, or it would shorten the sum and
    // hide a fade that is too long.
    const int nFadeIn = a.nFadeInTime > 0 ? a.nFadeInTime : 0, nFadeOut = a.nFadeOutTime > 0 ? a.nFadeOutTime : 0;
    // Fades of 1500 and 1500 add up to 3000, which is refused against a play length of 2999. With
    // a loop end the sum is not tested, since looping can make play last longer than one pass.
    if (nFadeIn + nFadeOut > nPlayLength && a.nAbsLoopEnd <= 0) {
      const std::string sFades =
          withValue(panelCaption("F", "lblFadeInTime", "WQF", "lblFadeInTime", "Fade In Time"), formatTimeT(nFadeIn)) + " + " +
          withValue(panelCaption("F", "lblFadeOutTime", "WQF", "lblFadeOutTime", "Fade Out Time"), formatTimeT(nFadeOut));
      // The fades lie between the start and end positions; the end of a whole
      // file is its last millisecond, so a 3.000 s file has 2.999 s for them
      // (its Play Length counts that last millisecond). The length named is
      // the one the fades are measured against, so that the sum shown is
      // indeed greater.
      return fail("FI", LangWithParams("Errors", "NotGreaterThanIfLoop", sFades,
                                       withValue(panelCaption("F", "lblCueDuration", "WQF", "lblCueDuration", "Play Length"),
                                                 formatTimeT(nPlayLength))));
    }
    // Without a loop end there is no loop to cross-fade: a time left from a
    // loop taken away is not refused against a loop length it no longer has.
    if (a.nAbsLoopEnd > 0 && a.nLoopXFadeTime > 0) {
      // The cross-fade must stay under half the loop less 100 ms. A loop from 1000 to 5000 gives
      // 4000 / 2 - 100 = 1900, so 1899 passes and 1900 is refused. A loop of 200 ms or less gives
      // 0 or below, and no cross-fade fits it.
      const int L = (a.nAbsLoopEnd - a.nAbsLoopStart) / 2 - 100;
      if (a.nLoopXFadeTime >= L)
        return fail("XF", LangWithParams("Errors", "LoopXFadeErr", timeToStringT(a.nLoopXFadeTime), timeToStringT(L)));
    }
  }
  // A negative first device counts as 0 and a negative last one as -1, so an item without devices
  // runs neither loop below.
  const int nFirst = a.nFirstDev < 0 ? 0 : a.nFirstDev, nLast = a.nLastDev < 0 ? -1 : a.nLastDev;
  for (int i = nFirst; i <= nLast; i++) {
    if (a.sLogicalDev[i].empty()) continue;
    // Only later slots are compared, so each pair is met once. The later slot of the pair gets the
    // focus, and the message counts both from 1.
    for (int j = i + 1; j <= nLast; j++)
      if (a.sLogicalDev[j] == a.sLogicalDev[i])
        return fail("LD",
                    LangWithParams("Errors", "DevDuplicated", a.sLogicalDev[i], std::to_string(i + 1), std::to_string(j + 1)),
                    j);
  }
  for (int d = nFirst; d <= nLast; d++) {
    if (a.sLogicalDev[d].empty()) continue;
    const float fTrim = dbTrimStringToSingle(a.sDBTrim[d]);  // empty: no trim, as above
    const float fLevel = dbStringToDBLevelExt(a.sDBLevel[d]);
    if (fTrim != 0.0f && fTrim < fLevel)
      return fail("DB",
                  LangWithParams("Errors", "NotGreaterThanForDev",
                                 withValue(panelCaption("F", "lblDb", "Common", "dB", "dB"), singleToString1(fLevel)),
                                 withValue(panelCaption("F", "lblTrim", "Common", "Trim", "Trim"), singleToString1(fTrim)),
                                 std::to_string(d + 1) + " " + a.sLogicalDev[d]),
                  d);
  }
  return true;
}

}  // namespace

// ---- Messages.

std::string fieldCaption(int nLabelGadgetNo) {
  if (!gadgetExists(nLabelGadgetNo)) return "";
  // A check box the program draws itself keeps its words beside the toolkit's
  // gadget, which holds none.
  std::string s = guiGetGadgetText(nLabelGadgetNo);
  if (s.empty()) s = getOwnText(nLabelGadgetNo);
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return trimBlanks(s);
}

// Shows the message and only notes the field for the focus, unlike valErrMsgTxt, which moves the
// focus at once. A field already noted is kept, so a later refusal does not draw the user away
// from the first one.
void valErrMsg(int nGadgetNo, const std::string& sMessage) {
  showValErr(sMessage);
  if (gpsQuietRefusal) return;
  if (gnFocusGadgetAfterValidation == 0 && gadgetExists(nGadgetNo)) gnFocusGadgetAfterValidation = nGadgetNo;
}

void valErrMsgTxt(int nGadgetNo, const std::string& sMessage) {
  showValErr(sMessage);
  if (gadgetExists(nGadgetNo)) guiSetActiveGadget(nGadgetNo);
}

void valErrMustBeEntered(int nGadgetNo, int nLabelGadgetNo) {
  valErrMsg(nGadgetNo, LangWithParams("Errors", "MustBeEntered",
                                      gadgetExists(nLabelGadgetNo) ? guiGetGadgetText(nLabelGadgetNo) : ""));
}

// Reports a refused item and brings its field into view. The type decides the prefix: the file's
// number for A, the item's label for F and none for P. An item of no known type is passed over
// without a message. Quiet mode leaves before the panel's selection or focus is touched.
void valAudErrMsg(int pAudPtr, const std::string& sFieldCode, const std::string& sMessage, int nDevNo, int nAudNo) {
  const std::string sFile = Lang("Common", "File");
  const tyAud& a = aAud[pAudPtr];
  const char* sType = a.bAudTypeA ? "A" : a.bAudTypeF ? "F" : a.bAudTypeP ? "P" : nullptr;
  if (!sType) return;
  if (a.bAudTypeA) showValErr(sFile + std::to_string(nAudNo) + ": " + sMessage);
  else if (a.bAudTypeF) showValErr(a.sAudLabel + ": " + sMessage);
  else showValErr(sMessage);
  if (gpsQuietRefusal) return;
  // The item has to become the current one before the focus moves, because the A panel's fields
  // show only the current item.
  if (a.bAudTypeA) WQA_setCurrentItem(WQA_getItemForAud(pAudPtr), 1);
  int g = 0;
  if (a.bAudTypeP) {
    // A playlist file's fields are those of its own row, whose gadgets are
    // named by the row's index, not by its place in the list.
    const int nRow = WQP_getRowForAud(pAudPtr);
    WQP_setCurrentRow(nRow);
    if (nRow >= 0 && nRow < static_cast<int>(gaWQPFile.size())) {
      const tyWQPFile& r = gaWQPFile[static_cast<size_t>(nRow)];
      // A playlist row offers only the file name, start and end as targets. Any other code leaves
      // the gadget at 0, so the message appears without a focus change.
      g = sFieldCode == "FN" ? r.txtFileNameP : sFieldCode == "ST" ? r.txtStartAt : sFieldCode == "EN" ? r.txtEndAt : 0;
    }
  } else {
    static const struct {
      const char* sCode;
      const char* sGadget;
      bool bPerDevice;
    } kFields[] = {{"FN", "txtFileName", false},   {"ST", "txtStartAt", false},  {"EN", "txtEndAt", false},
                   {"DI", "txtDisplayTime", false}, {"LO", "chkLogo", false},     {"LS", "txtLoopStart", false},
                   {"LE", "txtLoopEnd", false},     {"FI", "txtFadeInTime", false}, {"XF", "txtLoopXFadeTime", false},
                   {"LD", "cboLogicalDevF", true},  {"DB", "txtDBLevel", true}};
    // Device codes use the device's index to pick the gadget, the others use index 0. A code that
    // is not in the table also leaves the gadget at 0.
    for (const auto& f : kFields)
      if (sFieldCode == f.sCode) g = subPanelGadget(sType, f.sGadget, f.bPerDevice ? nDevNo : 0);
  }
  if (!gadgetExists(g)) return;
  guiSetActiveGadget(g);
  // The control whose event led here may take the focus back once it has
  // handled it (the tree does after a node click); the main loop gives it
  // to the field again after the event.
  if (gnFocusGadgetAfterValidation == 0) gnFocusGadgetAfterValidation = g;
}

std::string addBracketedText(int nGadgetNo, int nGadgetNo2) {
  return trimBlanks(guiGetGadgetText(nGadgetNo)) + " (" + trimBlanks(guiGetGadgetText(nGadgetNo2)) + ")";
}

// Clears the field's own mark and, if it is the field waiting to be validated, the global note of
// it too. Otherwise the same field would be taken up again.
void markValidationOK(int nGadgetNo) {
  gaGadgetProps[getGadgetPropsIndex("markValidationOK", nGadgetNo)].bValidationReqd = 0;
  if (gnValidateGadgetNo == nGadgetNo) gnValidateGadgetNo = 0;
}

// Runs the given check only for a known gadget that is marked as changed; any other counts as
// passed. On failure the mark stays, so the field is tested again next time.
bool validatePendingGadget(int g, int (*step)(int)) {
  if (g < 4096 || g > gnLastGadgetNo || !gaGadgetProps[g - 4096].bValidationReqd) return true;
  if (!step(g)) return false;
  markValidationOK(g);
  return true;
}

// Turns a positive time into its distance from the base: 5000 with a base of 2000 gives 3000. Zero
// and negative times are returned as they are, as is any time when the base is -3, so that codes
// are not shifted into ordinary times.
int getRelTime(int nTime, int nBaseTime) {
  if (nTime > 0 && nBaseTime != -3) return nTime - nBaseTime;
  return nTime;
}

// ---- Cue, sub-cue and item.

int valCue(int bSkipLabelChecks) {
  // Fields with an edit still pending are settled first, because the rules read the stored cue and
  // not the gadgets' text.
  if (!validateAll()) return 0;
  if (nEditCuePtr < 0) return 1;
  if (!cueRulesPass(bSkipLabelChecks)) return 0;
  if (!valSub()) return 0;
  // Reached only when the cue and its shown sub-cue have both passed, so a refused cue does not
  // change the pointers, the grid or the panel.
  setCuePtrsIfChanged();
  if (!gbImportingAudioFiles) {
    loadGridRow(nEditCuePtr);
    raisePanelRefresh();
  }
  return 1;
}

int valSub() {
  if (nEditSubPtr < 0) return 1;
  const tySub& s = aSub[nEditSubPtr];
  // Start modes 2 and 3 refer to the sub-cue before this one, so the first sub-cue of a cue cannot
  // use them. The rule sits outside typeRulesPass, which means subRulesRefusal does not test it.
  if ((s.nRelStartMode == 2 || s.nRelStartMode == 3) && s.nPrevSubIndex < 0) {
    valErrMsg(subGadget(s.sSubType, "cboRelStartMode"), Lang("Errors", "NoPrevSub"));
    return 0;
  }
  if (!typeRulesPass(nEditSubPtr)) return 0;
  if (!gbImportingAudioFiles) raisePanelRefresh();
  return 1;
}

// Tests one item and, on a pass, refreshes what is derived from it. A negative index passes. The
// quiet check skips both the pending fields and the updates at the end, so it judges the stored
// values as they stand.
int valAud(int pAudPtr, int nAudNo) {
  if (!gpsQuietRefusal) validateAll();
  if (pAudPtr < 0) return 1;
  tyAud& a = aAud[pAudPtr];
  // A file that is missing, or that is there but could not be opened (it
  // has no length), gives no length to test the item's times against: the
  // item stays in error with its text, and the cue can still be saved.
  if (a.nAudState == JIX_CUE_STATE_ERROR && (!FileExists(a.sFileName) || a.nFileDuration <= 0)) return 1;
  // Positions count from 0, so the last one is the length less one: a file of 10000 ms allows
  // positions up to 9999.
  const int nLimit = a.nFileDuration - 1;
  const int nPlayLength = a.nAbsEndAt - a.nAbsMin;
  // A live input has no file, so the file and time rules are skipped for it, but its derived
  // fields are still updated.
  if (!a.bLiveInput && !itemRulesPass(pAudPtr, nAudNo, nLimit, nPlayLength)) return 0;
  if (gpsQuietRefusal) return 1;  // a check of planned values changes nothing
  setDerivedAudFields(pAudPtr);
  setDelayHideInds();
  if (a.bVideoPrimeReqd) gbPrimeVideoReqd = true;
  return 1;
}

// Gives the first refusal as text, or an empty string when the rules pass. With a positive item
// index only that item is tested; otherwise the type rules of the whole sub-cue run. The cue rules
// and the start mode rule are not part of it.
std::string subRulesRefusal(int pSubPtr, int pAudPtr) {
  std::string sRefusal;
  gpsQuietRefusal = &sRefusal;
  if (pAudPtr > 0) {
    int nAudNo = 0;
    // The item's place is counted from the head of the chain so that the text carries the same
    // file number as an ordinary check. Only A items show it, hence the 0 for other types.
    for (int k = aSub[pSubPtr].nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
      nAudNo++;
      if (k == pAudPtr) break;
    }
    valAud(pAudPtr, aSub[pSubPtr].bSubTypeA ? nAudNo : 0);
  } else {
    typeRulesPass(pSubPtr);
  }
  // The pointer refers to a local string, so it must be cleared before returning. Left set, it
  // would dangle and later refusals would not be shown.
  gpsQuietRefusal = nullptr;
  return sRefusal;
}

// ---- The whole production.

unsigned timecodeMarksOf(const tyProd& rProd) {
  unsigned nMarks = 0;
  for (size_t d = 0; d < rProd.aCtrlSendLogicalDevs.size() && d < 32; d++) {
    const tyCtrlSendLogicalDev& r = rProd.aCtrlSendLogicalDevs[d];
    if (r.nDevType == kDevMIDIOut && r.bForMTC) nMarks |= 1u << d;
  }
  return nMarks;
}

int valForMTC() {
  // The flag saves walking the cues each time. It is cleared only on a pass, so a production that
  // was refused is tested again at the next call.
  if (!gbMTCCheckReqd) return 1;
  if (timecodeMarksOf(grProd) == 0)
    for (int i = 1; i <= gnLastCue; i++)
      if (aCue[i].bSubTypeU) {
        jixMessageRequester("JIX 11", LangWithParams("Errors", "NoForMTC", getCueLabel(i)), MB_OK | MB_ICONERROR);
        return 0;
      }
  gbMTCCheckReqd = false;
  return 1;
}

int valProd() {
  if (gbMTCCheckReqd && !valForMTC()) return 0;
  const bool bMidiDmx = hasCueCtrlOfType(kDevMIDIIn, kDevDMXIn);
  const bool bNetSerial = hasCueCtrlOfType(kDevNetworkIn, kDevRS232In);
  // Cues are numbered from 1. Each one is tested here, not just the edited one, because removing a
  // device can break cues that passed when they were edited. The message names the cue, and no
  // field takes the focus.
  for (int i = 1; i <= gnLastCue; i++) {
    const tyCue& c = aCue[i];
    if (!isExternal(c.nActivationMethod)) continue;
    std::string sMessage;
    if (!bMidiDmx && !bNetSerial)
      sMessage = LangWithParams("Errors", "NoCCDev", c.sCue, decodeActivationMethodL(c.nActivationMethod));
    else if (bMidiDmx && !bNetSerial && trimBlanks(c.sMidiCue).empty())
      sMessage = LangWithParams("Errors", "MustBeEnteredForCue", Lang("WEC", "lblMidiCue"), c.sCue);
    if (!sMessage.empty()) {
      jixMessageRequester("JIX 11", sMessage, MB_OK | MB_ICONERROR);
      return 0;
    }
  }
  // The changed default fade time is passed on only after each rule above has held, so a refused
  // production is left as it was.
  if (gbProdDefDMXFadeTimeChanged) propagateProdDefDMXFadeTime();
  return 1;
}

// The production's properties are tested before the cue, and a refusal there ends the check, so
// the user deals with one message at a time. With no cue being edited, the properties alone
// decide.
int validateChanges() {
  if (!WEP_valProdProperties(0)) return 0;
  if (nEditCuePtr >= 0 && !valCue(0)) return 0;
  return 1;
}
