// The production properties panel: its scroll area, heading and tab panel,
// and the General, Devices (its container; the device panes are built into
// it), Time Profiles and Run Time Settings tabs, all created empty.
#include <algorithm>
#include <string>

#include "common/StringUtils.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "model/EditorPanels.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/EditorBuilders.h"
#include "windows/EditorFrameHelpers.h"

using namespace editorbuild;

tyWEPGadgets gWEP;
int gbWEPCreated = 0;
int gnDevMapLblWidth = 0;

namespace {

constexpr int kPanelInnerHeight = 610;
constexpr int kRowHeight = 21;
constexpr int kLabelHeight = 15;
constexpr const char* kTimeChars = "0123456789.:";
// General tab: captions end at x 360, their fields 7 right of them.
constexpr int kGeneralLabelWidth = 360;
constexpr int kGeneralFieldGap = 7;
// Run Time Settings tab: captions 192 wide at x 4, fields at x 201.
constexpr int kRunLabelX = 4, kRunLabelWidth = 192, kRunFieldX = 201;
// The room kept clear of the tab page's frame at its right edge.
constexpr int kPageFrameInset = 4;

std::string indexed(const char* sName, int i) { return std::string(sName) + "[" + std::to_string(i) + "]"; }

int label(int x, int y, int w, int h, const std::string& sText, int nFlags, const std::string& sName) {
  return jixTextGadget(x, y, w, h, sText, nFlags, sName);
}
int field(int x, int y, int w, const std::string& sName, const std::string& sTip) {
  const int n = jixStringGadget(x, y, w, scaledY(kRowHeight), "", 0, sName);
  if (!sTip.empty()) toolTip(n, sTip);
  return n;
}
int timeField(int x, int y, int w, const std::string& sName, const std::string& sTip) {
  const int n = field(x, y, w, sName, sTip);
  setValidChars(n, kTimeChars);
  return n;
}
int combo(int x, int y, int w, const std::string& sName, const std::string& sTip) {
  const int n = jixComboBoxGadget(x, y, w, scaledY(kRowHeight), 0, sName);
  if (!sTip.empty()) toolTip(n, sTip);
  return n;
}
int checkBox(int x, int y, int w, int h, const std::string& sName, const std::string& sCaption,
             const std::string& sTip) {
  const int n = jixCheckBoxGadget2(x, y, w, h, sCaption, 0, sName);
  if (!sTip.empty()) toolTip(n, sTip);
  return n;
}

// Adds a tab to pnlProd and creates its container with the tab's content size.
int addTab(const std::string& sCaption, int nTabCode, int nFlags, const std::string& sContainerName) {
  jixAddGadgetItem(gWEP.pnlProd, sCaption, nTabCode);
  const int nWidth = guiGetGadgetAttribute(gWEP.pnlProd, GUI_ATTR_TAB_CONTENT_WIDTH);
  const int nHeight = guiGetGadgetAttribute(gWEP.pnlProd, GUI_ATTR_TAB_CONTENT_HEIGHT);
  return jixContainerGadget(0, 0, nWidth, nHeight, nFlags, sContainerName);
}

// ---- General

// A caption ending at x 360 and its field 7 to the right.
int generalLabel(int y, const std::string& sName, const std::string& sText) {
  return label(0, y + scaledY(4), scaledX(kGeneralLabelWidth), scaledY(kLabelHeight), sText, GUI_TEXT_RIGHT, sName);
}
int generalFieldX() { return gnNextX + scaledX(kGeneralFieldGap); }

void createTitleRows() {
  const int y = scaledY(15);
  gWEP.lblTitle = label(scaledX(11), y + scaledY(4), scaledX(131), scaledY(kLabelHeight), Lang("WEP", "lblTitle"),
                        GUI_TEXT_RIGHT, "lblTitle");
  jixSetGadgetFont(gWEP.lblTitle, 2);
  gWEP.txtTitle = jixStringGadget(scaledX(148), y, scaledX(400), scaledY(20), "", 0, "txtTitle");
  jixSetGadgetFont(gWEP.txtTitle, 13);
  const std::string sIncrement = Lang("WEP", "lblCueLabelIncrement");
  gWEP.lblCueLabelIncrement = label(scaledX(148), y + scaledY(60), GetTextWidth(sIncrement, 1), scaledY(kLabelHeight),
                                    sIncrement, 0, "lblCueLabelIncrement");
  fitToText(gWEP.lblCueLabelIncrement, 1);
  gWEP.cboCueLabelIncrement =
      combo(generalFieldX(), scaledY(70), scaledX(50), "cboCueLabelIncrement", Lang("WEP", "cboCueLabelIncrementTT"));
}

void createGeneralTab() {
  gWEP.cntTabGeneral = addTab(Lang("WEP", "tbsGeneral"), JIX_WEP_TAB_GENERAL, 0, "cntTabGeneral");
  createTitleRows();
  int y = guiGadgetY(gWEP.cboCueLabelIncrement);
  const int nCheckX = scaledX(148), nCheckWidth = scaledX(430), nCheckHeight = scaledY(17);
  gWEP.chkLabelsUCase = checkBox(nCheckX, y += scaledY(21), nCheckWidth, nCheckHeight, "chkLabelsUCase",
                                 Lang("WEP", "chkLabelsUCase"), Lang("WEP", "chkLabelsUCaseTT"));
  gWEP.chkLabelsFrozen = checkBox(nCheckX, y += scaledY(21), nCheckWidth, nCheckHeight, "chkLabelsFrozen",
                                  Lang("WEP", "chkLabelsFrozen"), Lang("WEP", "chkLabelsFrozenTT"));
  gWEP.chkEnableMidiCue = checkBox(nCheckX, y += scaledY(21), nCheckWidth, nCheckHeight, "chkEnableMidiCue",
                                   Lang("WEP", "chkEnableMidiCue"), Lang("WEP", "chkEnableMidiCueTT"));

  // The default times for new cues, each with its step down from the row above.
  const std::string sTip = Lang("WEP", "DefTimeTT");
  const struct {
    int nStep;
    int* pLabel;
    int* pField;
    const char* sName;  // the pair's name after "lbl" and "txt"
    std::string sCaption;
  } kTimes[] = {
      {45, &gWEP.lblDefFadeInTime, &gWEP.txtDefFadeInTime, "DefFadeInTime", Lang("WEP", "lblDefFadeInTime")},
      {21, &gWEP.lblDefFadeOutTime, &gWEP.txtDefFadeOutTime, "DefFadeOutTime", Lang("WEP", "lblDefFadeOutTime")},
      {21, &gWEP.lblDefLoopXFadeTime, &gWEP.txtDefLoopXFadeTime, "DefLoopXFadeTime",
       Lang("WEP", "lblDefLoopXFadeTime")},
      {30, &gWEP.lblDefSFRTimeOverride, &gWEP.txtDefSFRTimeOverride, "DefSFRTimeOverride",
       Lang("WEP", "lblDefSFRTimeOverride")},
      {30, &gWEP.lblDefFadeInTimeI, &gWEP.txtDefFadeInTimeI, "DefFadeInTimeI", Lang("WEP", "lblDefFadeInTimeI")},
      {21, &gWEP.lblDefFadeOutTimeI, &gWEP.txtDefFadeOutTimeI, "DefFadeOutTimeI", Lang("WEP", "lblDefFadeOutTimeI")}};
  for (const auto& t : kTimes) {
    y += scaledY(t.nStep);
    *t.pLabel = generalLabel(y, std::string("lbl") + t.sName, t.sCaption);
    *t.pField = timeField(generalFieldX(), y, scaledX(70), std::string("txt") + t.sName, sTip);
  }
  y += scaledY(30);
  gWEP.lblDefOutputScreen = generalLabel(y, "lblDefOutputScreen", Lang("WEP", "lblDefOutputScreen"));
  gWEP.cboDefOutputScreen = combo(generalFieldX(), y, scaledX(50), "cboDefOutputScreen", "");
  jixCloseGadgetList();  // cntTabGeneral
}

// ---- Devices: the container only; the device panes fill it.

void createDevicesTab() {
  const std::string sCaption = withoutValue(Lang("WEP", "tbsDevices"));
  gWEP.cntDevices = addTab(sCaption, JIX_WEP_TAB_DEVICES, 0, "cntDevices");
  WEP_buildDevicesTab(gWEP.cntDevices);
  jixCloseGadgetList();  // cntDevices
}

// ---- Time Profiles

void createTimeProfilesTab() {
  gWEP.cntTabTimeProfiles = addTab(Lang("WEP", "tbsTimeProfiles"), JIX_WEP_TAB_TIME_PROFILES, 0, "cntTabTimeProfiles");
  gWEP.lblTimeProfiles =
      label(scaledX(28), scaledY(19), scaledX(350), scaledY(17), Lang("WEP", "lblTimeProfiles"), 0, "lblTimeProfiles");
  jixSetGadgetFont(gWEP.lblTimeProfiles, 2);
  gWEP.lblProfileName = label(scaledX(93), scaledY(47), scaledX(200), scaledY(kLabelHeight),
                              Lang("WEP", "lblProfileName"), 0, "lblProfileName");
  const std::string sProfileTip = Lang("WEP", "txtTimeProfileTT");
  for (int i = 0; i < 4; i++) {
    const int y = scaledY(64 + kRowHeight * i);
    gWEP.lblProfileNo[i] = label(scaledX(76), y + scaledY(3), scaledX(11), scaledY(kLabelHeight), std::to_string(i + 1),
                                 GUI_TEXT_RIGHT, indexed("lblProfileNo", i));
    gWEP.txtTimeProfile[i] = field(scaledX(94), y, scaledX(120), indexed("txtTimeProfile", i), sProfileTip);
  }
  // "Below" a row counts from its bottom; "lower" from its top.
  const int x = scaledX(94);
  int y = bottomOf(gWEP.txtTimeProfile[3]) + scaledY(30);
  gWEP.lblDfltTimeProfile =
      label(x, y, scaledX(200), scaledY(kLabelHeight), Lang("WEP", "lblDfltTimeProfile"), 0, "lblDfltTimeProfile");
  gWEP.cboDfltTimeProfile =
      combo(x, y += scaledY(17), scaledX(120), "cboDfltTimeProfile", Lang("WEP", "cboDfltTimeProfileTT"));
  gWEP.lblDfltTimeProfileByDay = label(x, y += scaledY(27), scaledX(400), scaledY(kLabelHeight),
                                       Lang("WEP", "lblDfltTimeProfileByDay"), 0, "lblDfltTimeProfileByDay");
  y += scaledY(17);
  const std::string sDay[7] = {Lang("Common", "Day_0"), Lang("Common", "Day_1"), Lang("Common", "Day_2"),
                               Lang("Common", "Day_3"), Lang("Common", "Day_4"), Lang("Common", "Day_5"),
                               Lang("Common", "Day_6")};
  for (int d = 0; d < 7; d++, y += scaledY(kRowHeight)) {
    gWEP.lblDfltTimeProfileDay[d] = label(scaledX(40), y + scaledY(4), scaledX(49), scaledY(kLabelHeight), sDay[d],
                                          GUI_TEXT_RIGHT, indexed("lblDfltTimeProfileDay", d));
    gWEP.cboDfltTimeProfileForDay[d] = combo(x, y, scaledX(120), indexed("cboDfltTimeProfileForDay", d), "");
  }
  y = bottomOf(gWEP.cboDfltTimeProfileForDay[6]) + scaledY(12);
  gWEP.lblResetTOD = label(x, y, scaledX(350), scaledY(kLabelHeight), Lang("WEP", "lblResetTOD"), 0, "lblResetTOD");
  gWEP.cboResetTOD = combo(x, y + scaledY(17), scaledX(120), "cboResetTOD", "");
  jixCloseGadgetList();  // cntTabTimeProfiles
}

// ---- Run Time Settings

// Where the page's frame begins on the right: the tab's content area takes
// the frame's lines in, and what reaches past this covers them.
int runTimeInnerRight() { return guiGadgetWidth(gWEP.cntTabRunTime) - scaledX(kPageFrameInset); }

// A caption of the field column at row y. A caption too wide for one line
// takes two, and its field moves 4 down; returns the field's y.
// xLeft is where the caption's parent begins on the page.
int runTimeLabel(int y, const std::string& sName, const std::string& sText, bool bMayWrap, int& nLabel, int xLeft = 0) {
  const bool bTwoLines = bMayWrap && GetTextWidth(sText, 1) > scaledX(kRunLabelWidth);
  const int x = scaledX(kRunLabelX) - xLeft;
  if (bTwoLines) {
    nLabel = label(x, y, scaledX(kRunLabelWidth), scaledY(30), sText, GUI_TEXT_RIGHT, sName);
    return y + scaledY(4);
  }
  nLabel = label(x, y + scaledY(4), scaledX(kRunLabelWidth), scaledY(kLabelHeight), sText, GUI_TEXT_RIGHT, sName);
  return y;
}

// The hint's place right of the warning time's list as the list now
// stands: 4 right of it and no further than the page's frame. A hint too
// wide for one line there takes two, in the room between the run mode's
// list above and the display format's list below, which both may reach
// under it.
struct tyHintPlace {
  int x, y, w, h;
};
tyHintPlace visualWarningHintPlace(const std::string& sText) {
  const int x = rightOf(gWEP.cboVisualWarningTime) + scaledX(4), w = runTimeInnerRight() - x;
  if (GetTextWidth(sText, 1) <= w)
    return {x, guiGadgetY(gWEP.cboVisualWarningTime) + scaledY(4), w, scaledY(kLabelHeight)};
  const int yTop = bottomOf(gWEP.cboRunMode);
  return {x, yTop, w, guiGadgetY(gWEP.cboVisualWarningFormat) - yTop};
}

// The master fader's rows stand in a container of their own, which begins
// right of the page frame's left side so as not to cover it; its rows line
// up with the page's.
void createMasterFaderRows() {
  const int xLeft = scaledX(kPageFrameInset), xField = scaledX(kRunFieldX) - xLeft;
  gWEP.cntMasterFader = jixContainerGadget(xLeft, guiGadgetY(gWEP.cboMaxDBLevel) + scaledY(26),
                                           runTimeInnerRight() - xLeft, scaledY(58), 0, "cntMasterFader");
  runTimeLabel(0, "lblMasterFader", Lang("WEP", "lblMasterFader"), false, gWEP.lblMasterFader, xLeft);
  jixCloseGadgetList();  // the slider opens the container's list itself
  gWEP.PR_Master = Sld_New("PR_Master", gWEP.cntMasterFader, 0, xField, 0, scaledX(200), scaledY(22), 5, 0, 1000, 0,
                           -9999999, 1, 0, 1, "", "");
  jixOpenGadgetList(gWEP.cntMasterFader);
  const int yField =
      runTimeLabel(scaledY(27), "lblMVIncrements", Lang("WEP", "lblMVIncrements"), true, gWEP.lblMVIncrements, xLeft);
  gWEP.cboMVIncrements = combo(xField, yField, scaledX(50), "cboMVIncrements", Lang("WEP", "cboMVIncrementsTT"));
  jixCloseGadgetList();  // cntMasterFader
}

void createRunTimeTab() {
  gWEP.cntTabRunTime =
      addTab(Lang("WEP", "tbsRunTimeSettings"), JIX_WEP_TAB_RUN_TIME, GUI_CONTAINER_FLAT, "cntTabRunTime");
  gaGadgetProps[gWEP.cntTabRunTime - 4096].nCaptionRoomWidth = runTimeInnerRight();
  gWEP.lblRunTimeSettings = label(scaledX(28), scaledY(19), scaledX(400), scaledY(17),
                                  Lang("WEP", "lblRunTimeSettings"), 0, "lblRunTimeSettings");
  jixSetGadgetFont(gWEP.lblRunTimeSettings, 2);
  const int xField = scaledX(kRunFieldX);
  int y = scaledY(53);
  runTimeLabel(y, "lblRunMode", Lang("WEP", "lblRunMode"), false, gWEP.lblRunMode);
  gWEP.cboRunMode = combo(xField, y, scaledX(283), "cboRunMode", Lang("WEP", "cboRunModeTT"));

  y += scaledY(30);
  runTimeLabel(y, "lblVisualWarningTime[0]", Lang("WEP", "lblVisualWarning[0]"), false, gWEP.lblVisualWarningTime[0]);
  gWEP.cboVisualWarningTime = combo(xField, y, scaledX(200), "cboVisualWarningTime", "");
  y += scaledY(22);
  runTimeLabel(y, "lblVisualWarningFormat", Lang("WEP", "lblVisualWarningFormat"), false, gWEP.lblVisualWarningFormat);
  gWEP.cboVisualWarningFormat = combo(xField, y, scaledX(200), "cboVisualWarningFormat", "");
  const std::string sHint = Lang("WEP", "lblVisualWarning[2]");
  const tyHintPlace r = visualWarningHintPlace(sHint);
  gWEP.lblVisualWarningTime[2] = label(r.x, r.y, r.w, r.h, sHint, 0, "lblVisualWarningTime[2]");

  const int nCheckWidth = scaledX(300), nCheckHeight = scaledY(17);
  gWEP.chkPreLoadNextManualOnly = checkBox(xField, y += scaledY(32), nCheckWidth, nCheckHeight,
                                           "chkPreLoadNextManualOnly", Lang("WEP", "chkPreLoadNextManualOnly"), "");
  gWEP.chkNoPreLoadVideoHotkeys = checkBox(xField, y += scaledY(17), nCheckWidth, nCheckHeight,
                                           "chkNoPreLoadVideoHotkeys", Lang("WEP", "chkNoPreLoadVideoHotkeys"), "");
  gWEP.chkStopAllInclHib = checkBox(xField, y += scaledY(17), nCheckWidth, nCheckHeight, "chkStopAllInclHib",
                                    Lang("WEP", "chkStopAllInclHib"), "");

  y += scaledY(34);
  runTimeLabel(y, "lblFocusPoint", Lang("WEP", "lblFocusPoint"), false, gWEP.lblFocusPoint);
  gWEP.cboFocusPoint = combo(xField, y, scaledX(200), "cboFocusPoint", Lang("WEP", "cboFocusPointTT"));
  y += scaledY(30);
  gWEP.cboGridClickAction = combo(
      xField, runTimeLabel(y, "lblGridClickAction", Lang("WEP", "lblGridClickAction"), true, gWEP.lblGridClickAction),
      scaledX(250), "cboGridClickAction", "");
  y += scaledY(42);
  gWEP.txtDefDMXFadeTime = timeField(
      xField, runTimeLabel(y, "lblDefDMXFadeTime", Lang("WEP", "lblDefDMXFadeTime"), true, gWEP.lblDefDMXFadeTime),
      scaledX(60), "txtDefDMXFadeTime", Lang("WEP", "txtDefDMXFadeTimeTT"));
  y += scaledY(42);
  runTimeLabel(y, "lblMaxDBLevel", Lang("WEP", "lblMaxDBLevel"), false, gWEP.lblMaxDBLevel);
  gWEP.cboMaxDBLevel = combo(xField, y, std::min(scaledX(435), runTimeInnerRight() - xField), "cboMaxDBLevel", "");
  createMasterFaderRows();
  jixCloseGadgetList();  // cntTabRunTime
}

void createFrame() {
  gWEP.scaProdProperties = jixScrollAreaGadget(
      0, 0, gnEditorScaInnerWidth + guiScrollBarWidth() + 2 * guiEdgeWidth(), guiGadgetHeight(gWET.cntRight),
      gnEditorScaInnerWidth, scaledY(kPanelInnerHeight), 30, GUI_SCROLLAREA_FLAT, "scaProdProperties");
  gWEP.txtDummy = jixStringGadget(-2000, 0, 75, 33, "", 0, "txtDummy");
  setDummyGadgetFlag(gWEP.txtDummy, 1);
  gWEP.lblProdProperties =
      label(0, 0, gnEditorScaInnerWidth, scaledY(18), " " + Lang("WEP", "lblProdProperties"), 0, "lblProdProperties");
  jixSetGadgetFont(gWEP.lblProdProperties, 2);
  setReverseEditorColors(gWEP.lblProdProperties, 1);
  gWEP.pnlProd = jixPanelGadget(scaledX(2), scaledY(22), gnEditorScaInnerWidth - scaledX(2),
                                scaledY(kPanelInnerHeight - 22 - 4), "pnlProd");
}

}  // namespace

void WEP_placeVisualWarningHint() {
  const int n = gWEP.lblVisualWarningTime[2];
  if (!guiIsGadget(n)) return;
  const tyHintPlace r = visualWarningHintPlace(guiGetGadgetText(n));
  guiResizeGadget(n, r.x, r.y, r.w, r.h);
}

int WEP_runTimeFrameRight() { return runTimeInnerRight(); }

void createfmEditProd() {
  gnCurrentEditorPanelNo = JIX_EDITOR_PANEL_PROD;
  gnDevMapLblWidth = std::max(GetTextWidth(Lang("WEP", "lblDevMap"), 1), scaledX(68));
  jixOpenGadgetList(gWET.cntRight);
  defaultFont(1);
  createFrame();
  createGeneralTab();
  createDevicesTab();
  createTimeProfilesTab();
  createRunTimeTab();
  jixCloseGadgetList();  // pnlProd
  jixCloseGadgetList();  // scaProdProperties
  jixCloseGadgetList();  // cntRight
  guiSetGadgetState(gWEP.pnlProd, 0);
  setVisible(gWEP.scaProdProperties, 1);
  setEnabled(gWEP.scaProdProperties, 1);
  gnCurrentEditorPanelNo = 0;
  gbWEPCreated = 1;
}
