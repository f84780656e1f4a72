// The bulk edit window's model: which records a field lists, the row of
// each with its old value, the planned new value of a row from the
// new-value controls (levels held within the production's range), the
// colour key and the total play length of the audio-file cues planned
// enabled.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/Codecs.h"
#include "common/DisplayTexts.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "editor/CueEditor.h"
#include "editor/fmEditQL.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "prodeditor/fmBulkEdit.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"
#include "ui/PreWindows.h"

// Builds the records of one field at a time and works out what each would become.
// WBE_populateBulkEditScreen is the way in: it resets the controls, refills gaBulkEditRow from the
// cues, sub-cues or audio items and has the grid filled. WBE_populateNewValueForRow then sets a
// row's planned value beside its old one, and nothing here assigns a planned value to the cue
// data. Row n of the array belongs to line n of the grid, so the two must be refilled together.
// Field, device filter and column numbers are shared through grWBE.
std::vector<tyBulkEditRow> gaBulkEditRow;
tyWBE grWBE;

// The order the field list offers its codes in, which is not numeric: 5 stands between 2 and 3.
// Code 18 is left out, and showNewValueControls likewise shows nothing for it.
const std::vector<int> gaWBEFieldOrder = {1, 2, 5, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19};

// The key serves as a language lookup for both the field list and most check box captions, so a
// changed string here must be changed in the "WBE" texts too.
std::string WBE_fieldKey(int nField) {
  switch (nField) {
    case WBE_FLD_AUDIO_LEVELS: return "AudioLevels";
    case WBE_FLD_CUE_ENABLED: return "CueEnabled";
    case WBE_FLD_EXCLUSIVE: return "ExclusiveCue";
    case WBE_FLD_PAGE: return "PageNo";
    case WBE_FLD_HIDE_CUE: return "HideCueOpt";
    case WBE_FLD_REL_START: return "RelStartTime";
    case WBE_FLD_FADE_IN_TIME: return "FadeInTime";
    case WBE_FLD_FADE_IN_TYPE: return "FadeInType";
    case WBE_FLD_FADE_OUT_TIME: return "FadeOutTime";
    case WBE_FLD_FADE_OUT_TYPE: return "FadeOutType";
    case WBE_FLD_SUB_FADE_IN: return "SubFadeInTime";
    case WBE_FLD_SUB_FADE_OUT: return "SubFadeOutTime";
    case WBE_FLD_LC_TYPE: return "LevelChangeType";
    case WBE_FLD_SFR_TIME: return "SFRTimeOverride";
    case WBE_FLD_SFR_COMPLETE: return "SFRCompleteAssoc";
    case WBE_FLD_SFR_HOLD: return "SFRHoldAssoc";
    case WBE_FLD_SFR_GO_NEXT: return "SFRGoNext";
    case WBE_FLD_WARN_B4_END: return "WarnBeforeEnd";
    default: return "";
  }
}

// WBE_rowChanges compares texts, not flags, so the two states of each flag must decode to
// different texts, in every language. An empty text for "off" is enough, as with the exclusive
// flag.
std::string WBE_decodeEnabledL(bool b) { return b ? Lang("WBE", "Enabled") : upperCaseText(Lang("WBE", "Disabled")); }
std::string WBE_decodeExclusiveL(bool b) { return b ? Lang("WBE", "Exclusive") : ""; }
std::string WBE_decodeWarnBeforeEndL(bool b) { return Lang("WBE", b ? "Warning" : "NoWarning"); }
std::string WBE_decodeCompleteAssocL(bool b) { return b ? Lang("WBE", "Complete") : ""; }
std::string WBE_decodeHoldAssocL(bool b) { return b ? Lang("WBE", "DoNotStart") : ""; }
std::string WBE_decodeGoNextL(bool b) { return b ? Lang("WBE", "GoNext") : ""; }

namespace {

// The range test needs the codes from WBE_FLD_SFR_COMPLETE to WBE_FLD_SFR_GO_NEXT to stay
// consecutive, with WBE_FLD_SFR_HOLD among them; a code of another kind put between them would be
// taken for a flag.
bool isFlagField(int f) {
  return f == WBE_FLD_CUE_ENABLED || f == WBE_FLD_EXCLUSIVE || f == WBE_FLD_WARN_B4_END ||
         (f >= WBE_FLD_SFR_COMPLETE && f <= WBE_FLD_SFR_GO_NEXT);
}
bool isChoiceField(int f) {
  return f == WBE_FLD_HIDE_CUE || f == WBE_FLD_FADE_IN_TYPE || f == WBE_FLD_FADE_OUT_TYPE || f == WBE_FLD_LC_TYPE;
}
// Flag, choice and time fields are disjoint groups. The page and the audio levels belong to none
// of them and are tested by their own codes wherever the groups are told apart.
bool isTimeField(int f) {
  return f == WBE_FLD_REL_START || f == WBE_FLD_FADE_IN_TIME || f == WBE_FLD_FADE_OUT_TIME ||
         f == WBE_FLD_SUB_FADE_IN || f == WBE_FLD_SUB_FADE_OUT || f == WBE_FLD_SFR_TIME;
}

std::string flagText(int f, bool b) {
  switch (f) {
    case WBE_FLD_CUE_ENABLED: return WBE_decodeEnabledL(b);
    case WBE_FLD_EXCLUSIVE: return WBE_decodeExclusiveL(b);
    case WBE_FLD_WARN_B4_END: return WBE_decodeWarnBeforeEndL(b);
    case WBE_FLD_SFR_COMPLETE: return WBE_decodeCompleteAssocL(b);
    case WBE_FLD_SFR_HOLD: return WBE_decodeHoldAssocL(b);
    case WBE_FLD_SFR_GO_NEXT: return WBE_decodeGoNextL(b);
    default: return "";
  }
}
// The level change type shares its decoding with the two fade types; the hide option has its own
// code list.
std::string choiceText(int f, int n) { return f == WBE_FLD_HIDE_CUE ? decodeHideCueOptL(n) : decodeFadeTypeL(n); }

// The check box's caption of a flag field.
std::string checkCaption(int f) {
  switch (f) {
    case WBE_FLD_SFR_COMPLETE: return Lang("WBE", "chkCompleteAssoc");
    case WBE_FLD_SFR_HOLD: return Lang("WBE", "chkHoldAssoc");
    case WBE_FLD_SFR_GO_NEXT: return Lang("WBE", "chkGoNext");
    default: return Lang("WBE", WBE_fieldKey(f));
  }
}

// Called for choice fields alone, so the default stands for the level change type.
const char* comboKind(int f) {
  switch (f) {
    case WBE_FLD_HIDE_CUE: return "HideCueOpt";
    case WBE_FLD_FADE_IN_TYPE: return "FadeIn";
    case WBE_FLD_FADE_OUT_TYPE: return "FadeOut";
    default: return "LevelChange";
  }
}

// Blank device slots are not counted: the result sizes the row array, and a blank slot gets no
// row.
int namedAudioDevCount() {
  int n = 0;
  for (const auto& d : grProd.aAudioLogicalDevs)
    if (!trimBlanks(d.sLogicalDev).empty()) ++n;
  return n;
}

// A new row at the end; the array grows in steps of 20 rows.
tyBulkEditRow& addRow(const std::string& sRecType, int nRecPtr) {
  if (gaBulkEditRow.size() == gaBulkEditRow.capacity()) gaBulkEditRow.reserve(gaBulkEditRow.size() + 21);
  // The reference handed back holds until the next row is added, as growing the array may move its
  // rows. Callers fill the row at once and do not keep it.
  tyBulkEditRow& r = gaBulkEditRow.emplace_back();
  r.sRecType = sRecType;
  r.nRecPtr = nRecPtr;
  return r;
}

// A row of a sub-cue or of one of its items: the sub-cue's label, type and description.
tyBulkEditRow& addSubRow(const std::string& sRecType, int nRecPtr, int j) {
  tyBulkEditRow& r = addRow(sRecType, nRecPtr);
  r.sLabel = aSub[j].sSubLabel;
  r.sType = decodeSubTypeL(aSub[j].sSubType, j);
  r.sDescr = aSub[j].sSubDescr;
  return r;
}

// New starts equal to old, in value and in text, so a fresh row counts as unchanged until it is
// ticked and planned. Numbers that are no choice code are shown as times.
void setOldInt(tyBulkEditRow& r, int f, int n) {
  r.nOldValue = r.nNewValue = n;
  r.sOldText = r.sNewText = isChoiceField(f) ? choiceText(f, n) : timeToString(n);
}
void setOldFlag(tyBulkEditRow& r, int f, bool b) {
  r.bOldValue = r.bNewValue = b;
  r.sOldText = r.sNewText = flagText(f, b);
}
// The device's slot number is kept with its name, because one sub-cue or item can have several
// rows that differ by slot alone.
void setOldDB(tyBulkEditRow& r, int d, const std::string& sDev, const std::string& sDB) {
  r.nDevNo = d;
  r.sDevName = sDev;
  r.sOldDBLevel = r.sNewDBLevel = r.sOldText = r.sNewText = sDB;
}

bool passesDeviceFilter(const std::string& sDev) { return grWBE.bAllDevices || sDev == grWBE.sDevice; }

// Gives one row to each cue, even to a cue without sub-cues, whose type then stays empty. Cue
// numbers start at 1, and a sub-cue index of 0 means there is none.
void addCueRows(int f) {
  for (int i = 1; i <= gnLastCue; ++i) {
    const tyCue& c = aCue[i];
    const int j = c.nFirstSubIndex;
    tyBulkEditRow& r = addRow("CUE", i);
    // A cue with more than one sub-cue is marked: "Q5" with two of them reads "Q5+". The row label
    // is therefore not always the cue's own label, which WBE_getNewEnabledForCue has to allow for.
    r.sLabel = c.sCue + (j > 0 && aSub[j].nNextSubIndex > 0 ? "+" : "");
    r.sType = j > 0 ? decodeSubTypeL(aSub[j].sSubType, j) : "";
    r.sDescr = c.sDescr;
    switch (f) {
      case WBE_FLD_CUE_ENABLED: setOldFlag(r, f, c.bEnabled); break;
      case WBE_FLD_EXCLUSIVE: setOldFlag(r, f, c.bExclusive); break;
      case WBE_FLD_WARN_B4_END: setOldFlag(r, f, c.bWarningBeforeEnd); break;
      case WBE_FLD_HIDE_CUE: setOldInt(r, f, c.nHideCueOpt); break;
      // A page is text, so it has no number or flag to keep; its text also goes into the level
      // strings, as WBE_populateNewValueForRow does for the new page.
      case WBE_FLD_PAGE: r.sOldText = r.sNewText = r.sOldDBLevel = r.sNewDBLevel = c.sPageNo; break;
      default: break;
    }
  }
}

// Makes one row for each named device that passes the device filter, so a sub-cue may give several
// rows or none. Where the level is read from depends on the sub-cue's type.
void addLevelRows(int j) {
  tySub& s = aSub[j];
  if (s.bSubTypeA) {
    // This type has a single audio device, so its row has slot 0; with its audio muted it gets no
    // row.
    const std::string sDev = trimBlanks(s.sVideoLogicalAudioDev);
    if (!s.bMuteVideoAudio && !sDev.empty() && passesDeviceFilter(s.sVideoLogicalAudioDev))
      setOldDB(addSubRow("SUB", j, j), 0, s.sVideoLogicalAudioDev, s.sPLMastDBLevel[0]);
  } else if (s.bSubTypeP) {
    for (int d = 0; d < 16; ++d)
      if (!trimBlanks(s.sPLLogicalDev[d]).empty() && passesDeviceFilter(s.sPLLogicalDev[d]))
        setOldDB(addSubRow("SUB", j, j), d, s.sPLLogicalDev[d], s.sPLMastDBLevel[d]);
  } else if (s.bSubTypeL) {
    // Runs before the loop below, which reads this sub-cue's device, include and level arrays;
    // keep that order.
    populateLCAudioDevs(j);
    for (int d = 0; d < 16; ++d)
      if (!trimBlanks(s.sLCLogicalDev[d]).empty() && s.bLCInclude[d] && passesDeviceFilter(s.sLCLogicalDev[d]))
        setOldDB(addSubRow("SUB", j, j), d, s.sLCLogicalDev[d], s.sLCReqdDBLevel[d]);
  } else if (s.bSubTypeF || s.bSubTypeI) {
    // Here the levels belong to the audio items, so the rows are "AUD" rows pointing at item k:
    // two items with two named devices each give four rows.
    for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
      for (int d = 0; d < 16; ++d) {
        const std::string& sDev = aAud[k].sLogicalDev[d];
        if (!trimBlanks(sDev).empty() && passesDeviceFilter(sDev))
          setOldDB(addSubRow("AUD", k, j), d, sDev, aAud[k].sDBLevel[d]);
      }
  }
}

// A sub-cue whose type does not have the field adds no row. The relative start is the one field
// here that is listed for sub-cues of every type.
void addSubOrItemRows(int f, int j) {
  const tySub& s = aSub[j];
  switch (f) {
    case WBE_FLD_REL_START: setOldInt(addSubRow("SUB", j, j), f, s.nRelStartTime); break;
    case WBE_FLD_FADE_IN_TIME:
    case WBE_FLD_FADE_OUT_TIME:
      // The fade times and the fade types below are listed for different sub-cue types, so the two
      // tests are not interchangeable.
      if (!s.bSubTypeF && !s.bSubTypeI) break;
      for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
        setOldInt(addSubRow("AUD", k, j), f, f == WBE_FLD_FADE_IN_TIME ? aAud[k].nFadeInTime : aAud[k].nFadeOutTime);
      break;
    case WBE_FLD_FADE_IN_TYPE:
    case WBE_FLD_FADE_OUT_TYPE:
      if (!s.bSubTypeAorF) break;
      for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex)
        setOldInt(addSubRow("AUD", k, j), f, f == WBE_FLD_FADE_IN_TYPE ? aAud[k].nFadeInType : aAud[k].nFadeOutType);
      break;
    case WBE_FLD_SUB_FADE_IN:
    case WBE_FLD_SUB_FADE_OUT:
      if (s.bSubTypeAorP)
        setOldInt(addSubRow("SUB", j, j), f, f == WBE_FLD_SUB_FADE_IN ? s.nPLFadeInTime : s.nPLFadeOutTime);
      break;
    case WBE_FLD_LC_TYPE:
      if (s.bSubTypeL) setOldInt(addSubRow("SUB", j, j), f, s.nLCType);
      break;
    case WBE_FLD_SFR_TIME:
      if (s.bSubTypeS) setOldInt(addSubRow("SUB", j, j), f, s.nSFRTimeOverride);
      break;
    case WBE_FLD_SFR_COMPLETE:
      if (s.bSubTypeS) setOldFlag(addSubRow("SUB", j, j), f, s.bSFRCompleteAssocAutoStartCues);
      break;
    case WBE_FLD_SFR_HOLD:
      if (s.bSubTypeS) setOldFlag(addSubRow("SUB", j, j), f, s.bSFRHoldAssocAutoStartCues);
      break;
    case WBE_FLD_SFR_GO_NEXT:
      if (s.bSubTypeS) setOldFlag(addSubRow("SUB", j, j), f, s.bSFRGoNext);
      break;
    case WBE_FLD_AUDIO_LEVELS: addLevelRows(j); break;
    default: break;
  }
}

// Replaces the whole list. Field 0, the blank choice, leaves it empty; cue fields give a row per
// cue, the others follow each cue's chain of sub-cues so that rows come in cue order.
void buildRows(int f) {
  gaBulkEditRow.clear();
  if (f == WBE_FLD_CUE_ENABLED || f == WBE_FLD_EXCLUSIVE || f == WBE_FLD_PAGE || f == WBE_FLD_HIDE_CUE ||
      f == WBE_FLD_WARN_B4_END) {
    addCueRows(f);
  } else if (f != 0) {
    for (int i = 1; i <= gnLastCue; ++i)
      for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex) addSubOrItemRows(f, j);
  }
  grWBE.nRows = static_cast<int>(gaBulkEditRow.size());
}

void showTextBox(const std::string& sValidChars) {
  setValidChars(gWBE.txtNewValue, sValidChars);
  // A box of any characters (the page) is no number: it keeps a comma typed
  // as a comma, where a time or a level chosen before made it show and read
  // the language's decimal comma as a point.
  if (sValidChars.empty()) guiSetGadgetDecimalMark(gWBE.txtNewValue, '.');
  setVisible(gWBE.txtNewValue, 1);
}

// Shows the controls the field takes its new value from.
void showNewValueControls(int f) {
  // Expects hideNewValueControls to have run, since it shows what a field needs and hides nothing
  // left from the field before.
  const tyWBEGadgets& g = gWBE;
  if (f == 0 || f == 18) return;
  setVisible(g.lblNewValue, 1);
  if (isFlagField(f)) {
    guiSetGadgetText(g.chkNewValue, checkCaption(f));
    setVisible(g.chkNewValue, 1);
  } else if (isChoiceField(f)) {
    // The combo is shared by four fields, so its items are rebuilt each time. WBE_cboField_Click
    // picks the first one afterwards.
    guiClearGadgetItems(g.cboNewValue);
    buildEditCBO(g.cboNewValue, comboKind(f));
    setVisible(g.cboNewValue, 1);
  } else if (f == WBE_FLD_PAGE) {
    showTextBox("");
    setVisible(g.btnViewChanges, 1);
  } else if (isTimeField(f)) {
    showTextBox("1234567890.:");
    setVisible(g.btnViewChanges, 1);
  } else if (f == WBE_FLD_AUDIO_LEVELS) {
    setVisible(g.lblDevice, 1);
    setVisible(g.cboDevice, 1);
    // Levels use both boxes: the first takes a change to add, the second a level to set. When both
    // are filled the second wins, as planLevel looks at it first.
    guiSetGadgetText(g.lblNewValue, Lang("WBE", "LevelChangeDesc"));
    guiSetGadgetText(g.lblNewValue2, Lang("WBE", "NewLevel"));
    setVisible(g.lblNewValue2, 1);
    setVisible(g.lblOr, 1);
    showTextBox("1234567890.+-");
    setValidChars(g.txtNewValue2, "1234567890.+-");
    setVisible(g.txtNewValue2, 1);
    setVisible(g.btnViewChanges, 1);
    jixGadgetToolTip(g.txtNewValue, Lang("WBE", "LevelChangeTT"));
  }
}

// Also empties both text boxes and puts back the caption and tooltip the level field replaces.
// Without that, the next field would show the level wording and start with an old entry.
void hideNewValueControls() {
  const tyWBEGadgets& g = gWBE;
  for (int n : {g.lblDevice, g.cboDevice, g.lblNewValue, g.lblNewValue2, g.lblOr, g.cboNewValue, g.txtNewValue,
                g.txtNewValue2, g.chkNewValue, g.btnViewChanges})
    setVisible(n, 0);
  guiSetGadgetText(g.lblNewValue, Lang("WBE", "lblNewValue"));
  guiSetGadgetText(g.txtNewValue, "");
  guiSetGadgetText(g.txtNewValue2, "");
  jixGadgetToolTip(g.txtNewValue, "");
}

// The number at the start of a dB text ("+3", "-4.5"); 0 when none.
double dbNumber(const std::string& s) { return std::strtod(trimBlanks(s).c_str(), nullptr); }

// The zero test drops a minus sign: -0.04 rounded to one decimal is negative zero, which would
// print as "-0.0" and differ from an old "0.0".
std::string oneDecimal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v == 0.0 ? 0.0 : v);
  return buf;
}

// The record type is tested first, since nRecPtr of a row of another type is no index into aSub.
bool isRelativeLevelRow(const tyBulkEditRow& r) {
  return r.sRecType == "SUB" && r.nRecPtr >= 1 && aSub[r.nRecPtr].bSubTypeL && aSub[r.nRecPtr].nLCAbsRel == 1;
}

// A relative level change holds a change: the one typed is added to it as
// the show reads it (empty, "-INF" and any text without a number are no
// change), a New dB Level replaces it ("-INF" the lowest level's change), and
// it keeps its sign, which its field asks for. What plays is held within the
// production's range, so the change is not.
void planRelativeLevel(tyBulkEditRow& r) {
  const std::string sNew = trimBlanks(guiGetGadgetText(gWBE.txtNewValue2));
  double fChange;
  if (!sNew.empty()) fChange = upperCaseText(sNew) == "-INF" ? JIX_MIN_DB_LEVEL : dbNumber(sNew);
  else fChange = dbTextValue(r.sOldDBLevel) + dbNumber(guiGetGadgetText(gWBE.txtNewValue));
  // A held change of +3.0 with -4.5 typed gives -1.5. Rounding to one decimal keeps floating-point
  // residue from passing for a change.
  r.sNewDBLevel = r.sNewText = relDBLevelToString(static_cast<float>(std::round(fChange * 10.0) / 10.0));
}

// The planned level of a ticked level row, held within the production's range.
void planLevel(tyBulkEditRow& r) {
  if (isRelativeLevelRow(r)) {
    planRelativeLevel(r);
    return;
  }
  // Absolute levels from here on. With a top of 12 dB, an old "+10.0" and "+5" typed give 15,
  // which is marked as capped and planned as "+12.0".
  const double fMax = gfMaxDB, fMin = JIX_MIN_DB_LEVEL;
  const std::string& sOld = r.sOldDBLevel;
  double fBase;
  // An empty old level counts as the top of the range, and "-INF" as its lowest number, so raising
  // a silent device by 5 gives the lowest level plus 5 rather than staying silent.
  if (sOld.empty() || sOld == gsMaxLevelDB) fBase = fMax;
  else if (sOld == gsMinDBLevel || sOld == "-INF") fBase = fMin;
  else fBase = std::clamp(dbNumber(sOld), fMin, fMax);
  const std::string sNew = trimBlanks(guiGetGadgetText(gWBE.txtNewValue2));
  double fLevel;
  if (!sNew.empty()) fLevel = upperCaseText(sNew) == "-INF" ? fMin : dbNumber(sNew);
  else fLevel = fBase + dbNumber(guiGetGadgetText(gWBE.txtNewValue));
  // Planned levels are shown and stored to one decimal: compare them so.
  fLevel = std::round(fLevel * 10.0) / 10.0;
  // Has to be noted before the clamp, after which a held level looks like one that was typed.
  r.bCapped = fLevel < fMin || fLevel > fMax;
  fLevel = std::clamp(fLevel, fMin, fMax);
  // The top of the range reads as the production writes it ("+12.0"), and a
  // gain an item's level box wrote with its "+" keeps that text when planned
  // at the level it holds: neither is a change of its text.
  const std::string sPlain = oneDecimal(fLevel);
  // The order matters: the two ends of the range have their own texts and are tested before the
  // old text. An old "+3.0" planned at 3.0 stays "+3.0", and the row counts as unchanged.
  r.sNewDBLevel = fLevel == fMin ? "-INF" : fLevel == fMax ? gsMaxLevelDB : sOld == "+" + sPlain ? sOld : sPlain;
  r.sNewText = r.sNewDBLevel;
}

// Returns the code stored with the chosen item, not its position. The default covers a combo with
// nothing chosen yet, as just after it is refilled.
int chosenCode(int nDefault) {
  const int n = guiGetGadgetState(gWBE.cboNewValue);
  return n < 0 ? nDefault : static_cast<int>(guiGetGadgetItemData(gWBE.cboNewValue, n));
}

}  // namespace

// A ticked row planned at the value it already has is no change. Row colours and the Apply button
// both rest on this test.
bool WBE_rowChanges(const tyBulkEditRow& r) { return r.bSelected && r.sNewText != r.sOldText; }

// Reserves for the largest list: 40 audio items, 35 sub-cues, 30 cues and 2 named devices give
// max(80, 30, 70) + 1 = 81 rows. It is an estimate and no limit, as addRow grows the array when it
// is full.
void WBE_sizeRowArray() {
  const int nDevs = namedAudioDevCount();
  const int nRoom = std::max({gnLastAud * nDevs, gnLastCue, gnLastSub * nDevs}) + 1;
  gaBulkEditRow.clear();
  gaBulkEditRow.reserve(static_cast<size_t>(nRoom));
}

// The order is fixed: the grid setup decides the column numbers the fill writes to, the fill needs
// the rows, and the buttons need the planned values. Typed new values are lost on each call.
void WBE_populateBulkEditScreen() {
  hideNewValueControls();
  grWBE.nRows = 0;
  const int f = grWBE.nField;
  showNewValueControls(f);
  buildRows(f);
  WBE_setupGrdBulkEdit();
  WBE_populateGrdBulkEdit();
  WBE_setButtons();
}

void WBE_populateNewValueForRow(int nRow) {
  // Both counts are checked because the grid and the array are refilled at different moments, and
  // a line may briefly have no row or a row no line.
  if (nRow < 0 || nRow >= guiCountGadgetItems(gWBE.grdBulkEdit) || nRow >= grWBE.nRows) return;
  tyBulkEditRow& r = gaBulkEditRow[static_cast<size_t>(nRow)];
  const int f = grWBE.nField;
  // Cleared up front, since planLevel sets it for absolute levels alone and a row since unticked
  // would otherwise stay marked.
  r.bCapped = false;
  // Unticking undoes the plan: each new value goes back to the old one.
  if (!r.bSelected) {
    r.nNewValue = r.nOldValue;
    r.bNewValue = r.bOldValue;
    r.sNewDBLevel = r.sOldDBLevel;
    r.sNewText = r.sOldText;
  } else if (isFlagField(f)) {
    r.bNewValue = guiGetGadgetState(gWBE.chkNewValue) == 1;
    r.sNewText = flagText(f, r.bNewValue);
  } else if (isChoiceField(f)) {
    r.nNewValue = chosenCode(f == WBE_FLD_HIDE_CUE ? 0 : 1);
    r.sNewText = choiceText(f, r.nNewValue);
  } else if (isTimeField(f)) {
    r.nNewValue = stringToTime(guiGetGadgetText(gWBE.txtNewValue));
    r.sNewText = timeToString(r.nNewValue);
  } else if (f == WBE_FLD_PAGE) {
    r.sNewDBLevel = r.sNewText = trimBlanks(guiGetGadgetText(gWBE.txtNewValue));
  } else if (f == WBE_FLD_AUDIO_LEVELS) {
    planLevel(r);
  }
  guiSetGadgetItemText(gWBE.grdBulkEdit, nRow, r.sNewText, grWBE.nNewValueCol);
}

void WBE_populateNewValuesForAllRows() {
  // Values come first: the colours compare the new texts, and the total reads the new flags.
  for (int n = 0; n < guiCountGadgetItems(gWBE.grdBulkEdit); ++n) WBE_populateNewValueForRow(n);
  WBE_colorRows();
  WBE_showTotalPlayLength();
}

// Reads the planned flag, which equals the current one on an unticked row, so the total covers
// cues that are not being edited as well. A label found nowhere counts as disabled.
int WBE_getNewEnabledForCue(const std::string& sLabel) {
  // A cue is found by its own label first: the row label of a cue of
  // several sub-cues ends in "+", and may be the label another cue has
  // ("Q1+" for Q1 and for a cue labelled "Q1+"). Labels are unique.
  for (const tyBulkEditRow& r : gaBulkEditRow)
    if (r.sRecType == "CUE" && r.nRecPtr >= 1 && r.nRecPtr <= gnLastCue && aCue[r.nRecPtr].sCue == sLabel)
      return r.bNewValue ? 1 : 0;
  for (const tyBulkEditRow& r : gaBulkEditRow)
    if (r.sLabel == sLabel) return r.bNewValue ? 1 : 0;
  return 0;
}

// A cue's length is its latest item end, not the sum of its items, and the cue lengths are then
// added up. Item one lasting 10000, then a sub-cue with one item of 5000 starting 2000 after the
// end of the previous one, gives 5000 + 2000 + 10000 = 17000.
int WBE_calcTotalPlayLength() {
  int nTotal = 0;
  for (int i = 1; i <= gnLastCue; ++i) {
    const tyCue& c = aCue[i];
    const int j1 = c.nFirstSubIndex;
    if (!WBE_getNewEnabledForCue(c.sCue)) continue;
    const int m = c.nActivationMethod;
    const bool bManual = m == JIX_ACT_MAN || m == JIX_ACT_MAN_PLUS_CONF;
    const bool bAutoAfter = (m == JIX_ACT_AUTO || m == JIX_ACT_AUTO_PLUS_CONF) && c.nAutoActPosn >= 2 && c.nAutoActPosn <= 4;
    // Cues started in other ways add nothing to the total, even when enabled.
    if (!bManual && !bAutoAfter) continue;
    int nCueLength = 0, nPrevEnd = 0;
    for (int j = j1; j > 0; j = aSub[j].nNextSubIndex) {
      const tySub& s = aSub[j];
      if (!s.bSubTypeF) continue;
      for (int k = s.nFirstAudIndex; k > 0; k = aAud[k].nNextAudIndex) {
        if (aAud[k].nFileFormat == 2) continue;  // MIDI files play no audio of their own
        // A negative relative start counts as 0, so it does not shorten the item.
        int nEnd = aAud[k].nCueDuration + std::max(s.nRelStartTime, 0);
        if (s.nRelStartMode == JIX_RELSTART_AE_PREV_SUB) nEnd += nPrevEnd;
        nCueLength = std::max(nCueLength, nEnd);
        nPrevEnd = nEnd;
      }
    }
    nTotal += nCueLength;
  }
  return nTotal;
}

void WBE_colorRows() {
  const int g = gWBE.grdBulkEdit;
  for (int n = 0; n < guiCountGadgetItems(g) && n < grWBE.nRows; ++n) {
    const tyBulkEditRow& r = gaBulkEditRow[static_cast<size_t>(n)];
    const bool bChanges = WBE_rowChanges(r);
    // The capped colour needs a change as well: a level already at the top with "+3" typed is
    // capped, yet its text stays the same and the row keeps the no-change colour.
    const int nColor = bChanges ? (r.bCapped ? grWBE.nColorCapped : grWBE.nColorChange) : grWBE.nColorNoChange;
    guiSetGadgetItemColor(g, n, GUI_COLOR_BACK, nColor);
    guiSetGadgetItemColor(g, n, GUI_COLOR_FRONT, 0);
  }
}
