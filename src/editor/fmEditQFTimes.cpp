// The audio-file panel's times: start, end, loop points, cross-fade, number
// of loops and fades, typed or nudged 10 ms with Ctrl+Left and Ctrl+Right,
// checked against the file and the item's level points, and stored under
// undo; a playing preview follows the new start and end.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "audio/AudChannels.h"
#include "audio/AudLinks.h"
#include "audio/AudLoops.h"
#include "audio/AudOpen.h"
#include "common/MenuItems.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "common/Validators.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmImportCSV.h"
#include "mainwin/CueGrid.h"
#include "platform/audio/JixAudio.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "model/UndoRedo.h"
#include "platform/gui/Gui.h"
#include "playback/SamQueue.h"
#include "prodeditor/fmEditModal.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"
#include "windows/EditorBuilders.h"

namespace {

// Window number that marks a call from the picker: with it the validators read gWEM's field
// instead of the panel's, and setCuePointFields may store the picked cue point. With another
// number the panel's own gadgets are read.
constexpr int kPicker = 10;
// Milliseconds per key press, and also the grid a nudged time lands on, because bumpTimeField
// truncates its result to a multiple of this.
constexpr int kBumpStep = 10;
constexpr int kVkLeft = 0x25, kVkRight = 0x27;
constexpr int kCtrlLeft = GUI_MOD_CTRL | kVkLeft, kCtrlRight = GUI_MOD_CTRL | kVkRight;

bool noItem() { return nEditAudPtr < 0 || nEditAudPtr >= static_cast<int>(aAud.size()); }
tyAud& item() { return aAud[nEditAudPtr]; }
// States 7 to 18, both ends included. The setters use it to decide whether a running item must be
// told of a change, and whether the item's position may be moved along with a new start.
bool active(const tyAud& a) { return a.nAudState >= 7 && a.nAudState <= 18; }
std::string caption(int nLabel) { return trimBlanks(removeLineFeeds(guiGetGadgetText(nLabel))); }

// The redraw is queued as a request rather than done here, so a setter can ask for it before it
// has closed its undo record.
void drawRequest() { samAddRequest("WQF", JIX_SAM_DRAW_GRAPH); }

void refusal(const std::string& sKey, const std::string& s1, const std::string& s2) {
  jixMessageRequester(Lang("Common", "ValErr"), LangWithParams("Errors", sKey, s1, s2), MB_OK | MB_ICONERROR);
}

// The field's text checked as a time; the normalised text is put back. False
// when refused (the check has told the operator).
bool checkedTime(int nField, int nLabel, bool bStart, bool bEnd, int nRef, int& nValue) {
  const std::string sText = guiGetGadgetText(nField);
  if (!validateTimeFieldT(sText, caption(nLabel), bStart, bEnd, nRef, false)) return false;
  // Written back only when the check changed the text, so an already normal field is not set
  // again.
  if (gsValidatedText != sText) guiSetGadgetText(nField, gsValidatedText);
  // nValue is set only on acceptance. It can be a negative code instead of a position: -2 for a
  // blank field, and, as bumpTimeField reads them, -1 for the end and -3 for the start.
  nValue = stringToTime(gsValidatedText, false);
  return true;
}

// A position's value from a cue point's time in seconds; the codes stay as they are.
int cuePointValue(int nField) {
  const double x = stringToTimeDbl(guiGetGadgetText(nField));
  // Seconds become milliseconds with rounding, so 12.3456 gives 12346. A negative code must not be
  // scaled: -2 stays -2 and does not become -2000.
  return static_cast<int>(x >= 0.0 ? std::nearbyint(x * 1000.0) : std::nearbyint(x));
}

// Pointers to the three members that tie a position to a cue point, so that setCuePointFields
// serves start, end, loop start and loop end alike. The three are written together and must
// describe the same cue point.
struct tyCuePointFields {
  JixText tyAud::*pName;
  int64_t tyAud::*pSamplePos;
  double tyAud::*pTime;
};
constexpr tyCuePointFields kStartCP{&tyAud::sStartAtCPName, &tyAud::qStartAtSamplePos, &tyAud::dStartAtCPTime};
constexpr tyCuePointFields kEndCP{&tyAud::sEndAtCPName, &tyAud::qEndAtSamplePos, &tyAud::dEndAtCPTime};
constexpr tyCuePointFields kLoopStartCP{&tyAud::sLoopStartCPName, &tyAud::qLoopStartSamplePos,
                                        &tyAud::dLoopStartCPTime};
constexpr tyCuePointFields kLoopEndCP{&tyAud::sLoopEndCPName, &tyAud::qLoopEndSamplePos, &tyAud::dLoopEndCPTime};

void setCuePointFields(tyAud& a, const tyCuePointFields& f, int bFromCuePoint, int nWindowNo) {
  // Both conditions are needed, since wemCuePoint() is read only for a choice made in the picker.
  // In every other case the link is cleared to an empty name and -2, so typing a time over a cue
  // point position detaches it.
  const bool bPicked = nWindowNo == kPicker && bFromCuePoint;
  a.*f.pName = bPicked ? wemCuePoint().sName : "";
  a.*f.pSamplePos = bPicked ? wemCuePoint().qSamplePos : -2;
  a.*f.pTime = bPicked ? wemCuePoint().dTime : -2.0;
}

// The name is joined to the time so that the text differs even when two cue points share one time:
// 1500 with "Verse" gives "1500Verse", and 1500 typed by hand gives "1500".
std::string positionUndoText(int nTime, const std::string& sCPName) { return std::to_string(nTime) + sCPName; }

// Switching the loop on or off changes several values at once, so they are joined into one text
// for one undo record. A loop from 0 to 9999 played 3 times, without cue points, gives
// "1|0|9999|3||".
std::string loopUndoText(const tyAud& a) {
  return std::to_string(a.bContainsLoop ? 1 : 0) + "|" + std::to_string(a.nLoopStart) + "|" +
         std::to_string(a.nLoopEnd) + "|" + std::to_string(a.nNumLoops) + "|" + a.sLoopStartCPName + "|" +
         a.sLoopEndCPName;
}

// The field and label a position validator reads: the panel's, or the picker's.
void fieldOf(int nWindowNo, int nPanelField, int nPanelLabel, int& nField, int& nLabel) {
  nField = nWindowNo == kPicker ? gWEM.txtValue : nPanelField;
  nLabel = nWindowNo == kPicker ? gWEM.lblField : nPanelLabel;
}

// A placeholder counts as having no file even if a name is stored, which keeps its time fields
// disabled.
bool hasFile(const tyAud& a) { return !a.sFileName.empty() && !a.bAudPlaceHolder; }
bool hasCuePoints(const tyAud& a) {
  // The cue points belong to the analysed file, not to the item, so a file not found in that table
  // (negative index) counts as having none.
  const int i = getAnalzedFileIndex(a.sFileName);
  return i >= 0 && gaAnalyzedFile[i].nFirstCuePoint >= 0;
}

void enableField(int g, bool bEnabled) {
  setEnabled(g, bEnabled ? 1 : 0);
  setTextBoxBackColor(g);
}

// The focused bumpable field's key handler; nothing for any other gadget.
void bumpField(int nField, int nLabel, bool bStart, bool bEnd, int nMin, int nMax, int nBlank, int nMenuEvent,
               int (*fnValidate)()) {
  if (!isBumpTimeFieldEvent(nMenuEvent)) return;
  // The text already in the field is checked before it is nudged, so a half-typed or invalid time
  // is refused and left as it is instead of being used as the starting value.
  if (!validateTimeFieldT(guiGetGadgetText(nField), caption(nLabel), bStart, bEnd, item().nFileDuration, false)) return;
  // bumpTimeField changes only the text; the validator then reads that text back and stores it
  // under undo. When the field is already at its limit nothing changed, so the validator is not
  // run and no undo record is made.
  if (bumpTimeField(nField, nMin, nMax, nBlank, nMenuEvent)) fnValidate();
}

// Positions count from 0, so a file of 10000 ms ends at 9999.
int lastMs(const tyAud& a) { return a.nFileDuration - 1; }

// The longest cross-fade the item's check accepts: under half the loop, less 100 ms.
int getMaxLoopXFadeTime(int pAudPtr) {
  const tyAud& a = aAud[pAudPtr];
  // A loop from 5000 to 15000 gives 10000 / 2 - 100 - 1 = 4899. Loops of 203 ms or less would give
  // zero or a negative value and are held at 0.
  return std::max(0, (a.nAbsLoopEnd - a.nAbsLoopStart) / 2 - 100 - 1);
}

}  // namespace

// ---- Positions.

int WQF_txtStartAt_Validate(int nWindowNo, int bFromCuePoint, int bValidateOnly) {
  // In the validators 1 means accepted and 0 refused. With no item there is nothing to check, so
  // the field is let go.
  if (noItem()) return 1;
  int nField = 0, nLabel = 0;
  fieldOf(nWindowNo, gWQF.txtStartAt, gWQF.lblStartAt, nField, nLabel);
  tyAud& a = item();
  int nValue = 0;
  if (bFromCuePoint) {
    // A cue point's time skips the text check and its message, but still has to pass the level
    // point limit below.
    nValue = cuePointValue(nField);
  } else if (!checkedTime(nField, nLabel, false, false, a.nFileDuration, nValue)) {
    rWQF.bValidationInProgress = false;
    return 0;
  }
  // Negative values are codes, not positions, and are not compared with the level points.
  if (nValue >= 0) {
    // The limit is looked up from the start currently stored, not the new one. A negative result
    // means there is no limit.
    const int nMax = getMaxTimeForPoint(nEditAudPtr, a.nAbsStartAt);
    if (nMax >= 0 && nValue > nMax) {
      // The limit itself is accepted, so the message names the first refused time: with nMax 5000,
      // a start of 5000 passes and 5001 is refused as having to be less than 5001.
      refusal("MustBeLessThan", caption(gWQF.lblStartAt) + " (" + formatTimeT(nValue) + ")", formatTimeT(nMax + 1));
      return 0;
    }
  }
  // With bValidateOnly set, the checks and their messages run but the item and the undo list stay
  // untouched.
  if (!bValidateOnly) WQF_setPropertyStartAt(nValue, caption(nLabel), bFromCuePoint, nWindowNo);
  return 1;
}

int WQF_txtEndAt_Validate(int nWindowNo, int bFromCuePoint, int bValidateOnly) {
  if (noItem()) return 1;
  int nField = 0, nLabel = 0;
  fieldOf(nWindowNo, gWQF.txtEndAt, gWQF.lblEndAt, nField, nLabel);
  tyAud& a = item();
  int nValue = 0;
  if (bFromCuePoint) nValue = cuePointValue(nField);
  else if (!checkedTime(nField, nLabel, false, true, a.nFileDuration, nValue)) return 0;
  if (nValue >= 0) {
    // The mirror of the start's check: nMin itself is accepted. With nMin 2000, an end of 1999 is
    // refused as having to be greater than 1999.
    const int nMin = getMinTimeForPoint(nEditAudPtr, a.nAbsEndAt);
    if (nMin >= 0 && nValue < nMin) {
      refusal("MustBeGreaterThan", caption(gWQF.lblEndAt) + " (" + formatTimeT(nValue) + ")", formatTimeT(nMin - 1));
      return 0;
    }
  }
  if (!bValidateOnly) WQF_setPropertyEndAt(nValue, caption(gWQF.lblEndAt), bFromCuePoint, nWindowNo);
  return 1;
}

int WQF_txtLoopStart_Validate(int nWindowNo, int bFromCuePoint, int bValidateOnly) {
  if (noItem()) return 1;
  int nField = 0, nLabel = 0;
  fieldOf(nWindowNo, gWQF.txtLoopStart, gWQF.lblLoopStart, nField, nLabel);
  tyAud& a = item();
  int nValue = 0;
  if (bFromCuePoint) nValue = cuePointValue(nField);
  else if (!checkedTime(nField, nLabel, true, false, a.nFileDuration, nValue)) {
    rWQF.bValidationInProgress = false;
    return 0;
  }
  // The other end is compared only if it is stored as a position (nLoopEnd not negative), but the
  // value compared is the absolute one. A loop start equal to the loop end passes.
  if (nValue >= 0 && a.nLoopEnd >= 0 && nValue > a.nAbsLoopEnd) {
    refusal("MustBeLessThan", caption(gWQF.lblLoopStart) + " (" + formatTimeT(nValue) + ")",
            caption(gWQF.lblLoopEnd) + " (" + formatTimeT(a.nAbsLoopEnd) + ")");
    rWQF.bValidationInProgress = false;
    return 0;
  }
  if (!bValidateOnly) WQF_setPropertyLoopStart(nValue, bFromCuePoint, nWindowNo);
  rWQF.bValidationInProgress = false;
  return 1;
}

int WQF_txtLoopEnd_Validate(int nWindowNo, int bFromCuePoint, int bValidateOnly) {
  if (noItem()) return 1;
  int nField = 0, nLabel = 0;
  fieldOf(nWindowNo, gWQF.txtLoopEnd, gWQF.lblLoopEnd, nField, nLabel);
  tyAud& a = item();
  int nValue = 0;
  if (bFromCuePoint) nValue = cuePointValue(nField);
  else if (!checkedTime(nField, nLabel, false, true, a.nFileDuration, nValue)) {
    rWQF.bValidationInProgress = false;
    return 0;
  }
  // As for the loop start, equality passes. WQF_setPropertyLoopEnd therefore checks again for a
  // loop of no length before it passes the points to the audio side.
  if (nValue >= 0 && a.nLoopStart >= 0 && nValue < a.nAbsLoopStart) {
    refusal("MustBeGreaterThan", caption(gWQF.lblLoopEnd) + " (" + formatTimeT(nValue) + ")",
            caption(gWQF.lblLoopStart) + " (" + formatTimeT(a.nAbsLoopStart) + ")");
    rWQF.bValidationInProgress = false;
    return 0;
  }
  if (!bValidateOnly) WQF_setPropertyLoopEnd(nValue, bFromCuePoint, nWindowNo);
  rWQF.bValidationInProgress = false;
  return 1;
}

// ---- Fades, cross-fade and number of loops.

namespace {
// Both fades share this check. Unlike the positions they have no cue point form, so the text is
// checked in each case, and only the gadgets, the limit and the setter depend on bIn.
int validateFade(int nWindowNo, int bValidateOnly, bool bIn) {
  if (noItem()) return 1;
  const int nField = nWindowNo == kPicker ? gWEM.txtFadeValue : (bIn ? gWQF.txtFadeInTime : gWQF.txtFadeOutTime);
  const int nLabel = nWindowNo == kPicker ? gWEM.lblFadeField : (bIn ? gWQF.lblFadeInTime : gWQF.lblFadeOutTime);
  const std::string L = caption(nLabel);
  const std::string sText = guiGetGadgetText(nField);
  // No file length is given here (0); the upper limit for the fade is tested below against the
  // item itself.
  if (!validateTimeFieldT(sText, L, false, false, 0, false)) {
    rWQF.bValidationInProgress = false;
    return 0;
  }
  if (gsValidatedText != sText) guiSetGadgetText(nField, gsValidatedText);
  const int nValue = stringToTime(gsValidatedText, false);
  const int nMax = bIn ? getMaxFadeInTime(nEditAudPtr) : getMaxFadeOutTime(nEditAudPtr);
  // A blank fade (-2) passes whatever the limit is. The limit itself is accepted too, which is why
  // the message gives nMax + 1.
  if (nValue != -2 && nMax < nValue) {
    refusal("MustBeLessThan", L + " (" + formatTimeT(nValue) + ")", formatTimeT(nMax + 1));
    return 0;
  }
  if (!bValidateOnly) {
    if (bIn) WQF_setPropertyFadeInTime(nValue, L, nWindowNo);
    else WQF_setPropertyFadeOutTime(nValue, L, nWindowNo);
  }
  return 1;
}
}  // namespace

int WQF_txtFadeInTime_Validate(int nWindowNo, int bValidateOnly) { return validateFade(nWindowNo, bValidateOnly, true); }
int WQF_txtFadeOutTime_Validate(int nWindowNo, int bValidateOnly) {
  return validateFade(nWindowNo, bValidateOnly, false);
}

int WQF_txtLoopXFadeTime_Validate() {
  if (noItem()) return 1;
  int nValue = 0;
  if (!checkedTime(gWQF.txtLoopXFadeTime, gWQF.lblLoopXFadeTime, false, false, 0, nValue)) {
    rWQF.bValidationInProgress = false;
    return 0;
  }
  WQF_setPropertyLoopXFadeTime(nValue);
  return 1;
}

int WQF_txtNumLoops_Validate() {
  if (noItem()) return 1;
  const std::string s = trimBlanks(guiGetGadgetText(gWQF.txtNumLoops));
  // A whole number too large for a count is refused like any other text.
  int nValue = s.empty() ? -2 : -99999;
  // nValue starts as -99999 and is replaced only if the whole text converts and fits an int.
  // Anything else, such as "+3", whose sign from_chars does not take, keeps it and falls to the
  // test below.
  if (!s.empty() && isValidInteger(s)) {
    int n = 0;
    const auto [pEnd, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec == std::errc() && pEnd == s.data() + s.size()) nValue = n;
  }
  rWQF.bValidationInProgress = false;
  // Blank (-2) is accepted as no number set; otherwise the smallest number is 2, so 0 and 1 are
  // refused.
  if (nValue != -2 && nValue < 2) {
    jixMessageRequester(Lang("Common", "ValErr"), Lang("Errors", "NumLoopsInvalid"), MB_OK | MB_ICONERROR);
    return 0;
  }
  WQF_setPropertyNumLoops(nValue);
  return 1;
}

int WQF_txtCurrPos_Validate() {
  if (noItem()) return 1;
  const tyAud& a = item();
  // A zero stays visible ("0.000"), so the check keeps it rather than blanking it.
  const std::string sText = guiGetGadgetText(gWQF.txtCurrPos);
  if (!validateTimeFieldT(sText, caption(gWQF.lblCurrPos), false, false, a.nFileDuration, true)) return 0;
  if (gsValidatedText != sText) guiSetGadgetText(gWQF.txtCurrPos, gsValidatedText);
  const int nValue = stringToTime(gsValidatedText, false);
  // A blank position asks for no move, so it is accepted without repositioning anything.
  if (nValue == -2) return 1;
  // Both limits are allowed positions. They are the item's nAbsMin and nAbsMax, which can be
  // narrower than the file length used in the text check above.
  if (nValue > a.nAbsMax || nValue < a.nAbsMin) {
    jixMessageRequester(Lang("Common", "ValErr"),
                        LangWithParams("Errors", "RangeError", addBracketedText(gWQF.lblCurrPos, gWQF.txtCurrPos),
                                       timeToStringT(a.nAbsMin, 0), timeToStringT(a.nAbsMax, 0)),
                        MB_OK | MB_ICONERROR);
    return 0;
  }
  reposAuds(nEditAudPtr, nValue, 1, 0, -1);
  // The slider counts from nAbsMin while the graph's time mark is a position in the file: with
  // nAbsMin 1000, a position of 3500 sets the slider to 2500 and the mark to 3500.
  Sld_SetValue(gWQF.sldProgress, nValue - a.nAbsMin, 0);
  rMG2.nLastTimeMark = nValue;
  drawRequest();
  return 1;
}

// ---- Property procedures: one undo record each, then what depends on the value.

int WQF_setPropertyStartAt(int nTime, const std::string& sDescr, int bFromCuePoint, int nWindowNo) {
  if (noItem()) return 0;
  tyAud& a = item();
  // The old values must be read for the undo record before setCuePointFields and the assignments
  // below replace them. The other setters keep the same order: open the record, change, refresh
  // what depends on it, close the record.
  const int nHandle = preChangeAudS(positionUndoText(a.nStartAt, a.sStartAtCPName), sDescr, -5);
  // Taken before the change because it compares with the old start: only an item that is not
  // active and still stands at its start is moved to the new one. A playing item, or one the
  // operator has positioned elsewhere, keeps its place.
  const bool bAtStart = !active(a) && a.nRelFilePos + a.nAbsMin == a.nAbsStartAt;
  setCuePointFields(a, kStartCP, bFromCuePoint, nWindowNo);
  a.nStartAt = nTime;
  // A blank start keeps its -2 in nStartAt, so the field can stay blank, while the absolute start
  // becomes 0.
  a.nAbsStartAt = nTime == -2 ? 0 : nTime;
  setDerivedAudFields(nEditAudPtr);
  WQF_populateCboDevSel();
  if (bAtStart) {
    // nRelFilePos counts from nAbsMin, which is read here after setDerivedAudFields so that the
    // offset fits the item's current range.
    a.nRelFilePos = a.nAbsStartAt - a.nAbsMin;
    reposAuds(nEditAudPtr, a.nAbsStartAt, 1, 0, -1);
  }
  WQF_showPlayLengthAndProgress();
  Sld_SetValue(gWQF.sldProgress, 0, 0);
  WQF_setClearState();
  rMG2.nLastTimeMark = a.nAbsStartAt;
  drawRequest();
  postChangeAudS2(nHandle, positionUndoText(a.nStartAt, a.sStartAtCPName), -5, -1, "");
  return 0;
}

int WQF_setPropertyEndAt(int nTime, const std::string& sDescr, int bFromCuePoint, int nWindowNo) {
  if (noItem()) return 0;
  tyAud& a = item();
  const int nHandle = preChangeAudS(positionUndoText(a.nEndAt, a.sEndAtCPName), sDescr, -5);
  setCuePointFields(a, kEndCP, bFromCuePoint, nWindowNo);
  a.nEndAt = nTime;
  // A blank end means the last millisecond, 9999 for a file of 10000 ms. While the length is not
  // known the code -2 is kept instead, since lastMs would give a meaningless position.
  a.nAbsEndAt = nTime == -2 && a.nFileDuration > 0 ? lastMs(a) : nTime;
  if (a.nFileState == 0) {
    reopenAudFileIfReqd(nEditAudPtr);
    WQF_populateFileTypeExt(nEditAudPtr);
  }
  setDerivedAudFields(nEditAudPtr);
  WQF_populateCboDevSel();
  WQF_showPlayLengthAndProgress();
  // Called after setDerivedAudFields, so that the play end is set from the item's new values.
  setBassPlayEnd(nEditAudPtr);
  WQF_setClearState();
  rMG2.nLastTimeMark = a.nAbsEndAt;
  drawRequest();
  postChangeAudS2(nHandle, positionUndoText(a.nEndAt, a.sEndAtCPName), -5, -1, "");
  return 0;
}

int WQF_setPropertyLoopStart(int nTime, int bFromCuePoint, int nWindowNo) {
  if (noItem()) return 0;
  tyAud& a = item();
  const int nHandle = preChangeAudS(positionUndoText(a.nLoopStart, a.sLoopStartCPName), caption(gWQF.lblLoopStart), -5);
  // Kept so the audio side is left alone when the number is unchanged, for instance when only the
  // cue point's name differs.
  const int nOld = a.nLoopStart;
  setCuePointFields(a, kLoopStartCP, bFromCuePoint, nWindowNo);
  a.nLoopStart = nTime;
  setDerivedAudFields(nEditAudPtr);
  WQF_showPlayLengthAndProgress();
  // nAbsLoopStart is not assigned in this function, so it may be read only after
  // setDerivedAudFields. A negative one means there is no loop start to pass on.
  if (a.nLoopStart != nOld && a.nAbsLoopStart >= 0) setBassLoopStart(nEditAudPtr);
  WQF_setClearState();
  rMG2.nLastTimeMark = a.nAbsLoopStart;
  drawRequest();
  postChangeAudS2(nHandle, positionUndoText(a.nLoopStart, a.sLoopStartCPName), -5, -1, "");
  return 0;
}

int WQF_setPropertyLoopEnd(int nTime, int bFromCuePoint, int nWindowNo) {
  if (noItem()) return 0;
  tyAud& a = item();
  const int nHandle = preChangeAudS(positionUndoText(a.nLoopEnd, a.sLoopEndCPName), caption(gWQF.lblLoopEnd), -5);
  const int nOld = a.nLoopEnd;
  setCuePointFields(a, kLoopEndCP, bFromCuePoint, nWindowNo);
  a.nLoopEnd = nTime;
  setDerivedAudFields(nEditAudPtr);
  WQF_showPlayLengthAndProgress();
  // A loop of no length, which the validator lets through when the end equals the start, is stored
  // but not passed to the audio side.
  if (a.nLoopEnd != nOld && a.nAbsLoopEnd > a.nAbsLoopStart) {
    setBassLoopStart(nEditAudPtr);
    followLoopPoints(nEditAudPtr);
  }
  WQF_setClearState();
  rMG2.nLastTimeMark = a.nAbsLoopEnd;
  drawRequest();
  postChangeAudS2(nHandle, positionUndoText(a.nLoopEnd, a.sLoopEndCPName), -5, -1, "");
  return 0;
}

int WQF_setPropertyContainsLoop(int bContainsLoop) {
  if (noItem()) return 0;
  tyAud& a = item();
  const int nHandle = preChangeAudS(loopUndoText(a), getOwnText(gWQF.chkLoop), -5);
  a.bContainsLoop = bContainsLoop != 0;
  if (a.bContainsLoop) {
    // Only unset points are filled in, so points already there survive. For a new loop in a file
    // of 10000 ms this gives 0 to 9999. The cross-fade, by contrast, is taken from the
    // production's default each time.
    if (a.nLoopStart < 0) a.nLoopStart = 0;
    if (a.nLoopEnd < 0) a.nLoopEnd = lastMs(a);
    a.nLoopXFadeTime = grProd.nDefLoopXFadeTime;
    guiSetGadgetText(gWQF.txtLoopXFadeTime, timeToStringBWZT(a.nLoopXFadeTime, 0));
  } else {
    // Switching the loop off returns its values to the item defaults, including the cue point
    // links: a link left behind would still count as a cue point position in
    // WQF_setTimeFieldEnabledStates and lock the field when a loop is set up again.
    a.nLoopStart = grAudDef.nLoopStart;
    a.nLoopEnd = grAudDef.nLoopEnd;
    a.nLoopXFadeTime = grAudDef.nLoopXFadeTime;
    a.sLoopStartCPName = grAudDef.sLoopStartCPName;
    a.qLoopStartSamplePos = grAudDef.qLoopStartSamplePos;
    a.dLoopStartCPTime = grAudDef.dLoopStartCPTime;
    a.sLoopEndCPName = grAudDef.sLoopEndCPName;
    a.qLoopEndSamplePos = grAudDef.qLoopEndSamplePos;
    a.dLoopEndCPTime = grAudDef.dLoopEndCPTime;
    a.nNumLoops = grAudDef.nNumLoops;
    a.bLoopLinked = grAudDef.bLoopLinked;
  }
  setDerivedAudFields(nEditAudPtr);
  if (a.bContainsLoop) {
    // The loop points just given (the whole file for a loop set up anew)
    // are shown: a blank loop end would read as a loop end not set.
    WQF_showLoopPositions();
  } else {
    // WQF_showLoopPositions is not called on this path, so the texts and the linked box of the
    // removed loop are cleared by hand.
    for (int g : {gWQF.txtLoopStart, gWQF.txtLoopEnd, gWQF.txtLoopXFadeTime, gWQF.txtNumLoops}) guiSetGadgetText(g, "");
    setOwnState(gWQF.chkLoopLinked, 0);
  }
  refreshFileInfoAfterMouseMoveF();
  WQF_setTimeFieldEnabledStates();
  setBassLoopStart(nEditAudPtr);
  setBassLoopEnd(nEditAudPtr);
  WQF_setClearState();
  postChangeAudS2(nHandle, loopUndoText(a), -5, -1, "");
  drawWholeGraphArea();
  if (a.bContainsLoop) WQF_cmdViewAll_Click();
  // The file is not reopened here: the item is marked, and the global flag tells that there are
  // marked items to look for. Both have to be set.
  a.bReopenReqd = true;
  gbCheckAudsToBeReopened = true;
  return 0;
}

int WQF_setPropertyFadeInTime(int nTime, const std::string& sDescr, int) {
  if (noItem()) return 0;
  tyAud& a = item();
  const int nHandle = preChangeAudL(a.nFadeInTime, sDescr, -5);
  // Saved before the assignment, because maintainFadeInLevelPoint needs the old fade time as well
  // as the new one.
  const int nOld = a.nFadeInTime;
  a.nFadeInTime = a.nCurrFadeInTime = nTime;
  WQF_setClearState();
  // The graph's mark goes to the end of the fade, 1500 for a start at 1000 and a fade of 500, but
  // only if that lies within the item. Otherwise, and for a blank or zero fade, the mark stays
  // where it was.
  if (a.nFadeInTime > 0 && a.nAbsStartAt + a.nFadeInTime <= a.nAbsEndAt) rMG2.nLastTimeMark = a.nAbsStartAt + a.nFadeInTime;
  maintainFadeInLevelPoint(nEditAudPtr, nOld, nTime);
  WQF_populateCboDevSel();
  drawRequest();
  postChangeAudL2(nHandle, a.nFadeInTime, -5, -1, "");
  return 0;
}

int WQF_setPropertyFadeOutTime(int nTime, const std::string& sDescr, int) {
  if (noItem()) return 0;
  tyAud& a = item();
  const int nHandle = preChangeAudL(a.nFadeOutTime, sDescr, -5);
  const int nOld = a.nFadeOutTime;
  a.nFadeOutTime = a.nCurrFadeOutTime = nTime;
  WQF_setClearState();
  // Counted back from the end: an end at 9999 and a fade of 2000 put the mark at 7999, provided
  // that is not before the start.
  if (a.nFadeOutTime > 0 && a.nAbsEndAt - a.nFadeOutTime >= a.nAbsStartAt)
    rMG2.nLastTimeMark = a.nAbsEndAt - a.nFadeOutTime;
  maintainFadeOutLevelPoint(nEditAudPtr, nOld, nTime);
  loadGridRowsActingOn(nEditCuePtr);
  WQF_populateCboDevSel();
  drawRequest();
  postChangeAudL2(nHandle, a.nFadeOutTime, -5, -1, "");
  return 0;
}

int WQF_setPropertyLoopXFadeTime(int nTime) {
  if (noItem()) return 0;
  tyAud& a = item();
  const int nHandle = preChangeAudL(a.nLoopXFadeTime, guiGetGadgetText(gWQF.lblLoopXFadeTime), -5);
  // Compared before the new time is stored; an unchanged time then leaves the audio side and the
  // running loop alone.
  const bool bChanged = a.nLoopXFadeTime != nTime;
  a.nLoopXFadeTime = nTime;
  if (bChanged && a.nAbsLoopStart >= 0) setBassLoopStart(nEditAudPtr);
  // The pass bookkeeping takes the new time at once: so do the cross-fades.
  if (bChanged && active(a)) followLoopXFadeTime(nEditAudPtr);
  WQF_setClearState();
  postChangeAudL2(nHandle, a.nLoopXFadeTime, -5, -1, "");
  return 0;
}

int WQF_setPropertyNumLoops(int nNumLoops) {
  // An unchanged number returns before the undo record is opened, so leaving the field without an
  // edit adds nothing to the undo list.
  if (noItem() || item().nNumLoops == nNumLoops) return 0;
  tyAud& a = item();
  const int nHandle = preChangeAudL(a.nNumLoops, guiGetGadgetText(gWQF.lblNumLoops), -5);
  a.nNumLoops = nNumLoops;
  // Only an active item has a count of passes under way that must take the new number.
  if (active(a)) followLoopCount(nEditAudPtr);
  // The number of loops and the linked box are play settings Reset All puts
  // back: it follows them as it follows the times.
  WQF_setClearState();
  postChangeAudL2(nHandle, a.nNumLoops, -5, -1, "");
  return 0;
}

int WQF_setPropertyLoopLinked(int bLoopLinked) {
  // The argument is reduced to true or false before comparing, so any nonzero state counts as
  // ticked and an unchanged box makes no undo record.
  if (noItem() || item().bLoopLinked == (bLoopLinked != 0)) return 0;
  tyAud& a = item();
  const int nHandle = preChangeAudL(a.bLoopLinked ? 1 : 0, getOwnText(gWQF.chkLoopLinked), -5);
  a.bLoopLinked = bLoopLinked != 0;
  WQF_setClearState();
  postChangeAudL2(nHandle, a.bLoopLinked ? 1 : 0, -5, -1, "");
  return 0;
}

void WQF_chkLoop_Click() { WQF_setPropertyContainsLoop(getOwnState(gWQF.chkLoop)); }
// The mixer warning of a driver this program does not use has no place here:
// linked files loop together on every output this program drives.
void WQF_chkLoopLinked_Click() { WQF_setPropertyLoopLinked(getOwnState(gWQF.chkLoopLinked)); }

void WQF_setTimeFieldEnabledStates() {
  if (noItem()) return;
  const tyAud& a = item();
  // cp and loop both include f, so without a usable file every field and button below is disabled,
  // whatever the item still holds.
  const bool f = hasFile(a), cp = f && hasCuePoints(a), loop = f && a.bContainsLoop;
  // A start taken from a cue point (time 0 or later; -2.0 means none) locks the text field, and it
  // is then changed through its button. If the file shows no cue points, that button is disabled,
  // so the field stays open even with an old link stored.
  enableField(gWQF.txtStartAt, f && !(cp && a.dStartAtCPTime >= 0.0));
  enableField(gWQF.txtEndAt, f && !(cp && a.dEndAtCPTime >= 0.0));
  setEnabled(gWQF.btnStartAt, cp ? 1 : 0);
  setEnabled(gWQF.btnEndAt, cp ? 1 : 0);
  enableField(gWQF.txtLoopStart, loop && !(cp && a.dLoopStartCPTime >= 0.0));
  enableField(gWQF.txtLoopEnd, loop && !(cp && a.dLoopEndCPTime >= 0.0));
  setEnabled(gWQF.btnLoopStart, loop && cp ? 1 : 0);
  setEnabled(gWQF.btnLoopEnd, loop && cp ? 1 : 0);
  enableField(gWQF.txtLoopXFadeTime, loop);
  enableField(gWQF.txtNumLoops, loop);
  setOwnEnabled(gWQF.chkLoopLinked, loop ? 1 : 0);
  for (int g : {gWQF.txtFadeInTime, gWQF.txtFadeOutTime}) enableField(g, f);
  for (int g : {gWQF.btnFadeInTime, gWQF.btnFadeOutTime}) setEnabled(g, f ? 1 : 0);
  // The position can be typed only when the item has some length to move within.
  enableField(gWQF.txtCurrPos, f && a.nCueDuration > 0);
}

// ---- Ctrl+Left and Ctrl+Right.

void setBumpTimeFieldShortcuts() {
  // Relies on the event being handled, so it must be called from a gadget's event handler. The
  // shortcuts exist only between focus and lost focus; other event types change nothing.
  const int t = gnCurrentEventType;
  if (t == GUI_TYPE_FOCUS) {
    guiAddKeyboardShortcut(WET, kCtrlLeft, JIX_ALLF_BumpLeft);
    guiAddKeyboardShortcut(WET, kCtrlRight, JIX_ALLF_BumpRight);
  } else if (t == GUI_TYPE_LOST_FOCUS) {
    guiRemoveKeyboardShortcut(WET, kCtrlLeft);
    guiRemoveKeyboardShortcut(WET, kCtrlRight);
  }
}

int isBumpTimeFieldEvent(int nMenuEvent) {
  return nMenuEvent == JIX_ALLF_BumpLeft || nMenuEvent == JIX_ALLF_BumpRight ? 1 : 0;
}

int bumpTimeField(int nGadget, int nMinTime, int nMaxTime, int nBlankTime, int nMenuEvent) {
  const int nStep = nMenuEvent == JIX_ALLF_BumpLeft ? -kBumpStep : nMenuEvent == JIX_ALLF_BumpRight ? kBumpStep : 0;
  if (nStep == 0) return 0;
  // item() is not checked here, so the caller must have made sure that an item is being edited, as
  // WQF_bumpFocusedTimeField does.
  const tyAud& a = item();
  int nOld = stringToTime(guiGetGadgetText(nGadget), false);
  // A code is replaced by the position it stands for before the step is added; a blank field
  // starts from the value the caller gives, such as 0 for a start or the last millisecond for an
  // end.
  if (nOld == -1) nOld = a.nAbsEndAt;
  else if (nOld == -2) nOld = nBlankTime;
  else if (nOld == -3) nOld = a.nAbsStartAt;
  // The integer division drops the odd milliseconds: 1234 goes right to 1244 and then 1240, or
  // left to 1224 and then 1220. After this call the time is a multiple of 10 unless a limit below
  // applies.
  int nValue = (nOld + nStep) / kBumpStep * kBumpStep;
  // The limits need not be multiples of 10: with a maximum of 9999, 9995 steps to 10000 and is
  // held at 9999. A further step right gives 9999 again and reports no change.
  if (nValue < nMinTime) nValue = nMinTime;
  else if (nValue > nMaxTime) nValue = nMaxTime;
  // A blank field already at its limit also ends here and stays blank instead of being filled with
  // a time.
  if (nValue == nOld) return 0;
  guiSetGadgetText(nGadget, timeToStringT(nValue, nMaxTime));
  return 1;
}

void WQF_bumpFocusedTimeField(int nMenuEvent) {
  if (noItem()) return;
  const tyAud& a = item();
  const int g = guiGetActiveGadget(WET);
  const int nLast = lastMs(a);
  const tyWQFGadgets& w = gWQF;
  // Each branch gives the limits the field's own position allows: a start runs from 0 to the end,
  // an end from the start to the last millisecond. An absolute end of 0 is taken as not set and
  // replaced by the last millisecond, as the range would otherwise be empty.
  if (g == w.txtStartAt)
    bumpField(g, w.lblStartAt, true, false, 0, a.nAbsEndAt == 0 ? nLast : a.nAbsEndAt, 0, nMenuEvent,
              [] { return WQF_txtStartAt_Validate(JIX_WQF_PANEL, 0, 0); });
  else if (g == w.txtEndAt)
    bumpField(g, w.lblEndAt, true, true, a.nAbsStartAt, nLast, nLast, nMenuEvent,
              [] { return WQF_txtEndAt_Validate(JIX_WQF_PANEL, 0, 0); });
  else if (g == w.txtLoopStart)
    bumpField(g, w.lblLoopStart, true, false, 0, a.nAbsLoopEnd == 0 ? nLast : a.nAbsLoopEnd, 0, nMenuEvent,
              [] { return WQF_txtLoopStart_Validate(JIX_WQF_PANEL, 0, 0); });
  else if (g == w.txtLoopEnd)
    bumpField(g, w.lblLoopEnd, true, true, a.nAbsLoopStart, nLast, nLast, nMenuEvent,
              [] { return WQF_txtLoopEnd_Validate(JIX_WQF_PANEL, 0, 0); });
  else if (g == w.txtFadeInTime)
    bumpField(g, w.lblFadeInTime, false, false, 0, getMaxFadeInTime(nEditAudPtr), 0, nMenuEvent,
              [] { return WQF_txtFadeInTime_Validate(JIX_WQF_PANEL, 0); });
  else if (g == w.txtFadeOutTime)
    bumpField(g, w.lblFadeOutTime, false, false, 0, getMaxFadeOutTime(nEditAudPtr), 0, nMenuEvent,
              [] { return WQF_txtFadeOutTime_Validate(JIX_WQF_PANEL, 0); });
  else if (g == w.txtLoopXFadeTime)
    bumpField(g, w.lblLoopXFadeTime, false, false, 0, getMaxLoopXFadeTime(nEditAudPtr), 0, nMenuEvent,
              WQF_txtLoopXFadeTime_Validate);
}

// ---- The picker buttons beside the time fields.

int WQF_WEM_Button_Click(int nGadget) {
  const tyWQFGadgets& w = gWQF;
  // The order matters: the index is added to JIX_WEM_START to tell the picker which field it
  // serves, so the fade-in button, at index 4, opens it with JIX_WEM_START + 4. A button added or
  // moved here must match the picker's numbering.
  const int aButtons[] = {w.btnStartAt, w.btnEndAt, w.btnLoopStart, w.btnLoopEnd, w.btnFadeInTime, w.btnFadeOutTime};
  for (int i = 0; i < 6; i++)
    if (nGadget == aButtons[i]) return WEM_Form_Show(1, WET, JIX_WEM_FOR_AUDIO_FILE, JIX_WEM_START + i);
  // Reached for any gadget that is not one of these buttons; no picker is opened.
  return 0;
}
