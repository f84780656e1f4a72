// The enable/disable panel (five ranges, each an Enable or Disable choice, a
// first cue and an optional last cue) and the MIDI timecode panel (the start
// time in four two-digit parts in one strip, the frame rate, the pre-roll
// and the duration).
#include <algorithm>
#include <string>

#include "control/MTC.h"
#include "startup/CommonText.h"
#include "windows/SubPanelParts.h"
#include "windows/SubPanels.h"

using namespace subpanel;

tyWQJGadgets gWQJ;
tyWQUGadgets gWQU;
int bQJCreated = 0, bQUCreated = 0;

namespace {

constexpr int kWhite = editorbuild::rgb(255, 255, 255);
constexpr int kFontHeading = 11, kFontDash = 14;

// The options' captions, read once before the panel's gadgets are made.
std::string gsEnable, gsDisable;

void createRange(int i) {
  const int r = sy(i * 30.0);
  gWQJ.lblRangeNo[i] = rightLabel(sx(8), plusY(r, 3), sx(8), sy(17), std::to_string(i + 1), indexed("lblRangeNo", i));
  gWQJ.cntAction[i] = jixContainerGadget(sx(24), r, sx(120), sy(21), 0, indexed("cntAction", i));
  gWQJ.optEnable[i] = jixOptionGadget2(0, 0, sx(60), sy(21), gsEnable, indexed("optEnable", i));
  gWQJ.optDisable[i] = jixOptionGadget2(gnNextX, 0, sx(60), sy(21), gsDisable, indexed("optDisable", i));
  jixCloseGadgetList();  // cntAction
  gWQJ.cboFirstCue[i] = combo(sx(144), r, sx(220), sy(21), indexed("cboFirstCue", i));
  gWQJ.cboDash[i] = label(gnNextX, r, sx(24), sy(21), "-", GUI_TEXT_CENTER, indexed("cboDash", i));
  jixSetGadgetFont(gWQJ.cboDash[i], kFontDash);
  gWQJ.cboLastCue[i] = combo(gnNextX, r, sx(220), sy(21), indexed("cboLastCue", i));
}

// Options whose captions are wider than their halves of the action box (a
// longer translation) widen it; the cue columns and their headings move
// right by as much.
void widenActions() {
  const int nEnable = std::max(sx(60), getOwnGadgetReqdWidth(gWQJ.optEnable[0]));
  const int nDisable = std::max(sx(60), getOwnGadgetReqdWidth(gWQJ.optDisable[0]));
  const int dx = nEnable + nDisable - sx(120);
  if (dx <= 0) return;
  const auto moveRight = [dx](int n) { guiResizeGadget(n, guiGadgetX(n) + dx, GUI_KEEP, GUI_KEEP, GUI_KEEP); };
  for (int i = 0; i < JIX_WQJ_RANGES; i++) {
    guiResizeGadget(gWQJ.cntAction[i], GUI_KEEP, GUI_KEEP, nEnable + nDisable, GUI_KEEP);
    guiResizeGadget(gWQJ.optEnable[i], GUI_KEEP, GUI_KEEP, nEnable, GUI_KEEP);
    guiResizeGadget(gWQJ.optDisable[i], nEnable, GUI_KEEP, nDisable, GUI_KEEP);
    drawOptionGadget2(gWQJ.optEnable[i]);
    drawOptionGadget2(gWQJ.optDisable[i]);
    for (int n : {gWQJ.cboFirstCue[i], gWQJ.cboDash[i], gWQJ.cboLastCue[i]}) moveRight(n);
  }
  for (int n : {gWQJ.lblFirstCue, gWQJ.lblLastCue}) moveRight(n);
}

void fillEnableDisable(tySubPanelFrame& f) {
  takeFrame(gWQJ, f, gWQJ.scaEnableDisable, gWQJ.cntSubDetailJ);
  gWQJ.lblListHdr = label(sx(28), sy(20), sx(220), sy(15), Lang("WQJ", "lblListHdr"), 0, "lblListHdr");
  jixSetGadgetFont(gWQJ.lblListHdr, kFontHeading);
  gWQJ.lblFirstCue = label(sx(148), sy(40), sx(220), sy(15), Lang("WQJ", "lblFirstCue"), 0, "lblFirstCue");
  gWQJ.lblLastCue = label(nextX(24), sy(40), sx(220), sy(15),
                          Lang("WQJ", "lblLastCue") + " (" + grText.sOptional + ")", 0, "lblLastCue");
  gWQJ.cntCues = jixContainerGadget(0, sy(58), guiGadgetWidth(f.cntSubDetail), sy(150), 0, "cntCues");
  for (int i = 0; i < JIX_WQJ_RANGES; i++) createRange(i);
  jixCloseGadgetList();  // cntCues
  widenActions();
}

// The widest frame-rate text by its number of characters, the first of equal ones.
std::string longestFrameRateText() {
  std::string sLongest;
  for (int nCode = 0; nCode <= 4; nCode++) {
    const std::string s = decodeMTCFrameRateL(nCode);
    if (s.size() > sLongest.size()) sLongest = s;
  }
  return sLongest;
}

void createStartTimeStrip(int y) {
  gWQU.lblMTCStartTime =
      rightLabel(0, plusY(y, 3), sx(176), sy(15), Lang("WQU", "lblMTCStartTime"), "lblMTCStartTime");
  const int nPart = GetTextWidth(" 88 ", 1), nSep = GetTextWidth(":", 1) + 1;
  const int nEdges = 2 * (2 * guiEdgeWidth());
  gWQU.cntMTCStartTime = jixContainerGadget(sx(183), y, 4 * nPart + 3 * nSep + nEdges, sy(22), GUI_CONTAINER_DOUBLE,
                                            "cntMTCStartTime");
  editorbuild::ownColours(gWQU.cntMTCStartTime, -1, kWhite);
  for (int i = 0; i < 4; i++)
    gWQU.txtMTCStartPart[i] = jixStringGadget(i == 0 ? sx(1) : gnNextX + nSep, 1, nPart, sy(20), "",
                                              GUI_STRING_BORDERLESS | GUI_STRING_NUMERIC | GUI_STRING_CENTER,
                                              indexed("txtMTCStartPart", i));
  // Each separator fills the gap between its two parts exactly.
  for (int i = 0; i < 3; i++) {
    gWQU.lblMTCStartSep[i] = label(editorbuild::rightOf(gWQU.txtMTCStartPart[i]), sy(1), nSep, sy(20), ":",
                                   GUI_TEXT_CENTER, indexed("lblMTCStartSep", i));
    editorbuild::ownColours(gWQU.lblMTCStartSep[i], -1, kWhite);
  }
  jixCloseGadgetList();  // cntMTCStartTime
  for (int n : gWQU.txtMTCStartPart) {
    guiStringSetMaxLength(n, 2);
    jixGadgetToolTip(n, Lang("WQU", "txtMTCStartTimeTT"));
  }
}

void fillTimecode(tySubPanelFrame& f) {
  takeFrame(gWQU, f, gWQU.scaMTCCue, gWQU.cntSubDetailU);
  // Each row 30 below the one before, from its pixel top.
  int y = sy(40);
  createStartTimeStrip(y);
  y = plusY(y, 30);
  gWQU.lblMTCFrameRate =
      rightLabel(0, plusY(y, 4), sx(176), sy(15), Lang("WQU", "lblMTCFrameRate"), "lblMTCFrameRate");
  const int nComboWidth =
      sx(8) + GetTextWidth(longestFrameRateText(), 1) + guiScrollBarWidth() + 2 * guiEdgeWidth();
  gWQU.cboMTCFrameRate = combo(nextX(7), y, nComboWidth, sy(21), "cboMTCFrameRate");
  y = plusY(y, 30);
  gWQU.lblMTCPreRoll = rightLabel(0, plusY(y, 3), sx(176), sy(15), Lang("WQU", "lblMTCPreRoll"), "lblMTCPreRoll");
  gWQU.txtMTCPreRoll =
      field(nextX(7), y, sx(48), sy(21), "txtMTCPreRoll", Lang("WQU", "txtMTCPreRollTT"), "0123456789.");
  y = plusY(y, 30);
  gWQU.lblMTCDuration =
      rightLabel(0, plusY(y, 3), sx(176), sy(15), Lang("WQU", "lblMTCDuration"), "lblMTCDuration");
  gWQU.txtMTCDuration =
      field(nextX(7), y, sx(67), sy(21), "txtMTCDuration", Lang("WQU", "txtMTCDurationTT"), "0123456789.:");
}

}  // namespace

void createfmEditQJ() {
  gWQJ = tyWQJGadgets{};
  gsEnable = Lang("WQJ", "optEnable");
  gsDisable = Lang("WQJ", "optDisable");
  createSubPanelFrame(1007, "scaEnableDisable", "cntSubDetailJ", fillEnableDisable);
  bQJCreated = 1;
}

void createfmEditQU() {
  gWQU = tyWQUGadgets{};
  createSubPanelFrame(1016, "scaMTCCue", "cntSubDetailU", fillTimecode);
  bQUCreated = 1;
}
