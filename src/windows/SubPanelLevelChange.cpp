// The level change panel: the target cue and the kind of change, sixteen
// device rows (include, trim, level fader and dB, pan fader with its centre
// button and field, duration, and the hidden actual level) in their own
// scroll area under three-line headings, then the curve type, the reset, a
// comment line and the test strip that plays the target and runs the change.
#include <algorithm>
#include <string>

#include "mainwin/SliderControl.h"
#include "windows/SubPanelParts.h"
#include "windows/SubPanels.h"

using namespace subpanel;
using editorbuild::rgb;

tyWQLGadgets gWQL;
int bQLCreated = 0;

namespace {

constexpr int kGrey = rgb(128, 128, 128), kWhite = rgb(255, 255, 255), kLineGrey = rgb(224, 224, 224);
constexpr int kFontBold = 2;
constexpr int kSliderProgress = 0, kSliderPan = 2, kSliderLevel = 6;

// A heading of up to three lines over the device rows.
int heading(int x, int w, const std::string& sText, const char* sName) {
  return label(sx(x), sy(119), sx(w), sy(42), sText, GUI_TEXT_CENTER, sName);
}

void createHeadings() {
  gWQL.lblLCInclude = heading(61, 50, Lang("WQL", "lblLCInclude"), "lblLCInclude");
  // The trim heading starts where the include heading ends, so the two never
  // share a pixel; it still ends where the column's heading would and stands
  // over the trim fields, its centre a few units right of theirs.
  gWQL.lblLCTrim = heading(111, 29, "\n\n" + Lang("Common", "Trim"), "lblLCTrim");
  gWQL.lblReqdNewLevel = heading(152, 113, "\n" + Lang("WQL", "lblReqdNewLevel"), "lblReqdNewLevel");
  gWQL.lblDb = heading(272, 35, "\n\n" + Lang("Common", "dB"), "lblDb");
  gWQL.lblReqdDBChange = heading(152, 102, "\n" + Lang("WQL", "lblReqdDBChange"), "lblReqdDBChange");
  setVisible(gWQL.lblReqdDBChange, 0);
  gWQL.lblReqdNewPan = heading(318, 105, "\n" + Lang("WQL", "lblReqdNewPan"), "lblReqdNewPan");
  gWQL.lblChangeTime = heading(510, 87, Lang("WQL", "lblChangeTime"), "lblChangeTime");
  // The headings' band holds three lines: a heading whose text needs more in
  // the font in use widens into the free space beside it.
  fitHeading(gWQL.lblLCInclude, 0, guiGadgetX(gWQL.lblLCTrim));
  fitHeading(gWQL.lblReqdNewLevel, editorbuild::rightOf(gWQL.lblLCTrim), guiGadgetX(gWQL.lblDb));
  fitHeading(gWQL.lblReqdDBChange, editorbuild::rightOf(gWQL.lblLCTrim), guiGadgetX(gWQL.lblDb));
  fitHeading(gWQL.lblReqdNewPan, editorbuild::rightOf(gWQL.lblDb), guiGadgetX(gWQL.lblChangeTime));
  fitHeading(gWQL.lblChangeTime, editorbuild::rightOf(gWQL.lblReqdNewPan), sx(625));
}

void createDeviceRow(int d) {
  const int r = sy(22.0 * d);
  gWQL.lblDevNo[d] = rightLabel(0, plusY(r, 3), sx(17), sy(15), std::to_string(d + 1), indexed("lblDevNo", d));
  gWQL.lblDevice[d] = rightLabel(sx(25), plusY(r, 3), sx(50), sy(15), Lang("Common", "Device"), indexed("lblDevice", d));
  int& nInclude = gWQL.chkLCInclude[d];
  nInclude = jixCheckBoxGadget2(sx(80), plusY(r, 3), sx(18), sy(17), "", 0, indexed("chkLCInclude", d));
  setOwnState(nInclude, 1);
  jixGadgetToolTip(nInclude, Lang("WQL", "chkLCIncludeTT"));
  gWQL.txtLCTrim[d] = field(nextX(4), r, sx(30), sy(21), indexed("txtLCTrim", d));
  setNumberField(gWQL.txtLCTrim[d]);
  setEnabled(gWQL.txtLCTrim[d], 0);
  gWQL.sldLCLevel[d] = slider("QL_Level_" + std::to_string(d + 1), gWQL.scaLCDevs, nextX(4), r, sx(129), sy(21),
                              kSliderLevel, 10000);
  gWQL.txtLCDBLevel[d] = field(gnNextX, r, sx(44), sy(21), indexed("txtLCDBLevel", d));
  setNumberField(gWQL.txtLCDBLevel[d]);
  gWQL.sldLCPan[d] =
      slider("QL_Pan_" + std::to_string(d + 1), gWQL.scaLCDevs, nextX(4), r, sx(105), sy(21), kSliderPan, 1000);
  gWQL.btnLCCenter[d] =
      button(gnNextX, r, sx(46), sy(21), Lang("Btns", "Center"), indexed("btnLCCenter", d), Lang("Btns", "CenterTT"));
  gWQL.txtLCPan[d] = field(gnNextX, r, sx(52), sy(21), indexed("txtLCPan", d), "", "", GUI_STRING_NUMERIC);
  gWQL.txtLCTime[d] =
      field(nextX(3), r, sx(65), sy(21), indexed("txtLCTime", d), Lang("WQL", "txtLCTimeTT"), "0123456789.:");
  gWQL.txtLCDBActualLevel[d] =
      field(gnNextX, r, sx(60), sy(21), indexed("txtLCDBActualLevel", d), "", "", JIX_STRING_READONLY);
  setNumberField(gWQL.txtLCDBActualLevel[d]);
  setVisible(gWQL.txtLCDBActualLevel[d], 0);
}

// A caption of the grey test strip: white on grey whatever the editor's
// colours, widened to its text in its own font.
int stripLabel(int x, int y, int w, int h, const std::string& sText, int nFlags, const char* sName, int nFont = 0) {
  const int n = label(sx(x), sy(y), sx(w), sy(h), sText, nFlags, sName);
  if (nFont) jixSetGadgetFont(n, nFont);
  widenToText(n, nFlags);
  editorbuild::ownColours(n, kWhite, kGrey);
  return n;
}

void createTestStrip() {
  gWQL.cntTest = jixContainerGadget(sx(49), sy(54), sx(539), sy(112), GUI_CONTAINER_SINGLE, "cntTest");
  editorbuild::ownColours(gWQL.cntTest, -1, kGrey);
  gWQL.lblSoundCueControl =
      stripLabel(10, 7, 105, 15, Lang("WQL", "lblSoundCueControl"), GUI_TEXT_RIGHT, "lblSoundCueControl", kFontBold);
  gWQL.btnLCRewind = jixStandardButton(sx(120), sy(2), sx(24), sy(24), kBtnRewind, "btnLCRewind");
  gWQL.btnLCPlay = jixStandardButton(sx(144), sy(2), sx(24), sy(24), kBtnPlay, "btnLCPlay");
  jixGadgetToolTip(gWQL.btnLCPlay, Lang("WQL", "btnLCPlayTT"));
  gWQL.btnLCPause = jixStandardButton(sx(144), sy(2), sx(24), sy(24), kBtnPause, "btnLCPause");
  setVisible(gWQL.btnLCPause, 0);
  gWQL.btnLCStop = jixStandardButton(sx(168), sy(2), sx(24), sy(24), kBtnStop, "btnLCStop");
  gWQL.lblLCTestStartAt =
      stripLabel(244, 7, 142, 15, Lang("WQL", "lblLCTestStartAt"), GUI_TEXT_RIGHT, "lblLCTestStartAt");
  gWQL.txtLCStartAt = field(sx(390), sy(4), sx(50), sy(21), "txtLCStartAt", Lang("WQL", "txtLCStartAtTT"));
  gWQL.lblLCTestSeconds = stripLabel(444, 7, 40, 15, Lang("WQL", "lblLCTestSeconds"), 0, "lblLCTestSeconds");
  // A longer caption keeps clear of the stop button: it moves right, and the
  // field and unit after it with it.
  const int nOver = guiGadgetX(gWQL.btnLCStop) + guiGadgetWidth(gWQL.btnLCStop) + sx(5) - guiGadgetX(gWQL.lblLCTestStartAt);
  if (nOver > 0)
    for (int n : {gWQL.lblLCTestStartAt, gWQL.txtLCStartAt, gWQL.lblLCTestSeconds})
      guiResizeGadget(n, guiGadgetX(n) + nOver, GUI_KEEP, GUI_KEEP, GUI_KEEP);
  int& nCheck = gWQL.chkPlayAtReqdLvlAndPan;
  nCheck = check(guiGadgetX(gWQL.btnLCRewind), sy(26), sx(200), sy(17), Lang("WQL", "chkPlayAtReqdLvlAndPan"),
                 "chkPlayAtReqdLvlAndPan");
  // Its grey and white would be pointless if the editor's colours then replaced them.
  setAllowEditorColors(nCheck, 0);
  setOwnColor(nCheck, GUI_COLOR_BACK, kGrey);
  setOwnColor(nCheck, GUI_COLOR_FRONT, kWhite);
  setIgnoreDisabledColor(nCheck, 1);
  gWQL.lblLCLCStatus = stripLabel(9, 45, 184, 15, "", GUI_TEXT_CENTER, "lblLCLCStatus", kFontBold);
  gWQL.lblLCLCInfo = stripLabel(216, 45, 291, 15, "", GUI_TEXT_CENTER, "lblLCLCInfo", kFontBold);
  // Across the strip, and no further than its edge.
  gWQL.lnTestLine =
      jixLineGadget(0, sy(65), std::min(sx(540), guiGadgetWidth(gWQL.cntTest)), sy(1), kLineGrey, 0, "lnTestLine");
  gWQL.cmdTestLevelChange = button(sx(29), sy(70), sx(146), sy(23), Lang("WQL", "cmdTestLevelChange"),
                                   "cmdTestLevelChange", Lang("WQL", "cmdTestLevelChangeTT"));
  gWQL.sldLCProgress = slider("QL_Progress", gWQL.cntTest, sx(227), sy(71), sx(271), sy(20), kSliderProgress, 1000);
  gWQL.lblLCStatus = stripLabel(9, 95, 184, 15, "", GUI_TEXT_CENTER, "lblLCStatus", kFontBold);
  jixCloseGadgetList();  // cntTest
}

void createInfoBelowDevs(int nDetailWidth) {
  gWQL.cntLCInfoBelowDevs =
      jixContainerGadget(0, plusY(editorbuild::bottomOf(gWQL.scaLCDevs), 3), nDetailWidth, sy(166), 0,
                         "cntLCInfoBelowDevs");
  gWQL.lblLCType = rightLabel(sx(64), sy(4), sx(93), sy(15), Lang("WQL", "lblLCType"), "lblLCType");
  gWQL.cboLCType = combo(nextX(7), 0, sx(180), sy(21), "cboLCType", Lang("WQL", "cboLCTypeTT"));
  gWQL.cmdLCReset =
      button(nextX(30), 0, sx(135), sy(21), Lang("WQL", "cmdLCReset"), "cmdLCReset", Lang("WQL", "cmdLCResetTT"));
  gWQL.lblLCComment = label(sx(61), sy(24), sx(515), sy(28), "", GUI_TEXT_CENTER, "lblLCComment");
  setReverseEditorColors(gWQL.lblLCComment, 1);
  createTestStrip();
  jixCloseGadgetList();  // cntLCInfoBelowDevs
}

void fillLevelChange(tySubPanelFrame& f) {
  takeFrame(gWQL, f, gWQL.scaLevelChange, gWQL.cntSubDetailL);
  gWQL.lblCueToAdjust = rightLabel(sx(11), sy(21), sx(162), sy(30), Lang("WQL", "lblCueToAdjust"), "lblCueToAdjust");
  gWQL.cboLCCue = combo(sx(181), sy(25), sx(293), sy(21), "cboLCCue", Lang("WQL", "cboLCCueTT"));
  gWQL.lblAbsRel = rightLabel(sx(7), sy(60), sx(166), sy(15), Lang("WQL", "lblAbsRel"), "lblAbsRel");
  gWQL.cboAbsRel = combo(sx(181), sy(56), sx(95), sy(21), "cboAbsRel");
  gWQL.chkLCSameLevel = check(sx(181), sy(85), sx(450), sy(17), Lang("WQL", "chkLCSameLevel"), "chkLCSameLevel");
  gWQL.chkLCSameTime = check(sx(181), sy(102), sx(300), sy(17), Lang("WQL", "chkLCSameTime"), "chkLCSameTime");
  createHeadings();
  const int nScaWidth = sx(620);
  gWQL.scaLCDevs = jixScrollAreaGadget(sx(5), sy(165), nScaWidth, sy(88),
                                       nScaWidth - guiScrollBarWidth() - 2 * guiEdgeWidth(), sy(22 * JIX_WQL_DEVS),
                                       sy(22), GUI_SCROLLAREA_BORDERLESS, "scaLCDevs");
  for (int d = 0; d < JIX_WQL_DEVS; d++) createDeviceRow(d);
  jixCloseGadgetList();  // scaLCDevs
  createInfoBelowDevs(guiGadgetWidth(f.cntSubDetail));
}

}  // namespace

void createfmEditQL() {
  gWQL = tyWQLGadgets{};
  createSubPanelFrame(1009, "scaLevelChange", "cntSubDetailL", fillLevelChange);
  bQLCreated = 1;
}
