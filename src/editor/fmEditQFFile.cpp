// The audio-file panel's file line: the information line under the file
// name, the rename button of a place holder, what changes with the file's
// type, and the time fields shown from the item.
#include <string>

#include "audio/AudChannels.h"
#include "audio/FileFormat.h"
#include "common/StringUtils.h"
#include "common/TimeText.h"
#include "editor/Pending.h"
#include "editor/fmEditQF.h"
#include "graph/Graph2.h"
#include "mainwin/Pending.h"
#include "mainwin/SliderControl.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

namespace {

constexpr int kStateError = 22;
constexpr int kFontNormal = 1, kFontBold = 2;
constexpr int kRed = 0x0000FF;

bool editing() { return nEditAudPtr >= 0 && nEditAudPtr < static_cast<int>(aAud.size()); }

std::string informationLine(const tyAud& a) {
  std::string s;
  auto add = [&](const std::string& sPart) {
    if (!s.empty()) s += "  ";
    s += sPart;
  };
  if (a.nFileDuration > 0) add(Lang("WQF", "Length") + ": " + timeToStringT(a.nFileDuration));
  if (!a.sFileType.empty()) add(Lang("WQF", "Type") + ": " + a.sFileType);
  if (!a.sFileTitle.empty() && a.sFileTitle != ignoreExtension(getFileNamePart(a.sFileName)))
    add(Lang("WQF", "Title") + ": " + a.sFileTitle);
  return s;
}

// A position's field: the cue point's time when the position came from one.
std::string positionText(int nTime, double dCPTime, int nFileDuration) {
  if (dCPTime >= 0.0) return timeDblToStringHT(dCPTime, nFileDuration);
  return timeToStringBWZT(nTime, nFileDuration);
}

}  // namespace

int WQF_populateFileTypeExt(int pAudPtr) {
  const tyAud& a = aAud[pAudPtr];
  const int g = gWQF.txtFileTypeExt;
  std::string sText;
  if (a.nAudState == kStateError && !a.sErrorMsg.empty()) {
    sText = a.sErrorMsg;
    jixSetGadgetFont(g, kFontBold);
    guiSetGadgetColor(g, GUI_COLOR_FRONT, kRed);
  } else if ((a.nAudState >= 2 && a.nAudState <= 21) || a.nFileState == 1) {
    sText = informationLine(a);
    jixSetGadgetFont(g, kFontNormal);
    guiSetGadgetColor(g, GUI_COLOR_FRONT, gnGrayTextColor);
  }
  if (sText == guiGetGadgetText(g)) return 0;
  guiSetGadgetText(g, sText);
  jixGadgetToolTip(g, sText);
  return 1;
}

void WQF_fcPlaceHolder() {
  if (editing()) setEnabled(gWQF.cmdRename, aAud[nEditAudPtr].bAudPlaceHolder ? 0 : 1);
}

void WQF_fcFileExt(int bInitial) {
  if (!editing()) return;
  tyAud& a = aAud[nEditAudPtr];
  const std::string sExt = getExtensionPart(a.sFileName);
  if (!bInitial && lowerCaseText(sExt) == lowerCaseText(a.sFileExt)) return;
  a.sFileExt = sExt;
  a.nFileFormat = getFileFormat(a.sFileName);
  if (gbImportingAudioFiles) return;
  Sld_SetEnabled(gWQF.sldProgress, 1);
  WQF_populateCboLogicalDevs();
  for (int n = 0; n < JIX_WQF_DEV_ROWS; n++) {
    const int c = gWQF.cboLogicalDevF[n];
    guiSetGadgetState(c, a.sLogicalDev[n].empty() ? -1 : indexForComboBoxText(c, a.sLogicalDev[n], -1));
  }
  WQF_setTimeFieldEnabledStates();
}

void displayFileInfoF(int bResetView, int bKeepTypeText) {
  if (!editing()) return;
  const tyAud& a = aAud[nEditAudPtr];
  const int D = a.nFileDuration;
  if (!bKeepTypeText) WQF_populateFileTypeExt(nEditAudPtr);
  guiSetGadgetText(gWQF.txtCueDuration, timeToStringBWZT(a.nCueDuration, D));
  guiSetGadgetText(gWQF.txtStartAt, positionText(a.nStartAt, a.dStartAtCPTime, D));
  guiSetGadgetText(gWQF.txtLoopStart, positionText(a.nLoopStart, a.dLoopStartCPTime, D));
  guiSetGadgetText(gWQF.txtLoopEnd, positionText(a.nLoopEnd, a.dLoopEndCPTime, D));
  guiSetGadgetText(gWQF.txtEndAt, positionText(a.nEndAt, a.dEndAtCPTime, D));
  guiSetGadgetText(gWQF.txtCurrPos, timeToStringT(a.nRelFilePos + a.nAbsMin));
  rMG2.nLastTimeMark = a.nRelFilePos + a.nAbsMin;
  setOwnState(gWQF.chkLoop, a.bContainsLoop ? 1 : 0);
  WQF_fcLevelPointInfo();
  guiSetGadgetText(gWQF.txtFadeInTime, timeToStringBWZT(a.nFadeInTime, 0));
  guiSetGadgetText(gWQF.txtFadeOutTime, timeToStringBWZT(a.nFadeOutTime, 0));
  guiSetGadgetText(gWQF.txtLoopXFadeTime, timeToStringBWZT(a.nLoopXFadeTime, 0));
  guiSetGadgetText(gWQF.txtNumLoops, a.nNumLoops > 0 ? std::to_string(a.nNumLoops) : "");
  setOwnState(gWQF.chkLoopLinked, a.bLoopLinked ? 1 : 0);
  WQF_setTimeFieldEnabledStates();
  WQF_setClearState();
  Sld_Let_max(gWQF.sldProgress, a.nCueDuration);
  Sld_SetValue(gWQF.sldProgress, 0, 0);
  if (bResetView) {
    guiSetGadgetState(gWQF.trbZoom, 1);
    WQF_processZoom(1);
    if (gWQF.sldPosition > 0) Sld_SetValue(gWQF.sldPosition, 0, 0);
  }
  if (a.bContainsLoop) {
    Sld_Let_LinePos(gWQF.sldProgress, 0, a.nAbsLoopStart - a.nAbsMin);
    Sld_Let_LinePos(gWQF.sldProgress, 1, a.nAbsLoopEnd - a.nAbsMin);
    Sld_Let_LineCount(gWQF.sldProgress, 2);
  } else {
    Sld_Let_LineCount(gWQF.sldProgress, 0);
  }
}
