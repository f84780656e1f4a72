// The pages of the options window: General, Display Options, Cue List
// Columns, the three audio driver pages, Video Driver, Remote App Interface,
// Shortcuts, Editing and Session Options. Labels stand left of their fields,
// right-aligned; groups stand in their frames.
#include <algorithm>
#include <string>

#include "dialogs/fmOptions.h"
#include "startup/Lang.h"
#include "startup/Monitors.h"
#include "ui/PreWindows.h"
#include "windows/OptionsBuilderPages.h"

using namespace wopb;

namespace {

// The handle style flag shared by the labels that stand left of a field. Labels over a column,
// results and notes pass 0 instead.
constexpr int kRight = GUI_TEXT_RIGHT;
// Green sits in the middle byte, so the value is the same colour whether the bytes are read as RGB
// or as BGR.
constexpr int kGreen = 0x00FF00;

// A right-aligned label of width w at x and its field 5 to its right.
double fieldX(double x, double w) { return x + w + 5; }

}  // namespace

// Sets the pattern of the pages: page() opens a gadget list, what is made next lands in it at
// positions relative to the page, and endPage closes it. A group opens a list inside that one and
// must be closed before the page goes on. The handles go into gWOP. Here the fields start at 10 +
// 200 + 5 = 215.
void buildGeneralPage() {
  tyWOPGadgets& g = gWOP;
  g.cntGeneral = page(W("tabGeneral"), "cntGeneral", g.frGeneral, "frGeneral", 0);
  const double lw = 200, fx = fieldX(10, lw);
  g.lblInitDir = label(10, 24, lw, W("lblInitDir"), "lblInitDir", kRight);
  g.txtInitDir = entry(fx, 24, 340, "txtInitDir", GUI_STRING_READONLY);
  jixGadgetToolTip(g.txtInitDir, W("txtInitDirTT"));
  g.cmdBrowse = button(fx + 346, 23, 90, 23, LangEllipsis("Btns", "Browse"), "cmdBrowse");
  jixGadgetToolTip(g.cmdBrowse, W("cmdBrowseTT"));
  g.lblDoubleClick = label(10, 52, lw, W("lblDoubleClick"), "lblDoubleClick", kRight);
  g.cboDoubleClick = combo(fx, 52, 250, "cboDoubleClick");
  jixGadgetToolTip(g.cboDoubleClick, W("cboDoubleClickTT"));
  g.chkApplyTimeoutToOtherGos = check(fx, 77, 440, W("chkApplyTimeoutToOtherGos"), "chkApplyTimeoutToOtherGos");
  // The int members are references, so the loop below writes the new handles straight into gWOP.
  // Each name serves both as the gadget's name and as the key of its text, and the tooltip's key
  // is the field's name with TT added, as in txtMaxPreOpenAudioFilesTT.
  const struct {
    int& lbl;
    int& txt;
    const char* sLabel;
    const char* sText;
  } counts[] = {
      {g.lblMaxPreOpenAudioFiles, g.txtMaxPreOpenAudioFiles, "lblMaxPreOpenAudioFiles", "txtMaxPreOpenAudioFiles"},
      {g.lblMaxPreOpenVideoFiles, g.txtMaxPreOpenVideoFiles, "lblMaxPreOpenVideoFiles", "txtMaxPreOpenVideoFiles"},
      {g.lblMaxPreOpenImageFiles, g.txtMaxPreOpenImageFiles, "lblMaxPreOpenImageFiles", "txtMaxPreOpenImageFiles"},
  };
  // The three rows land at 102, 127 and 152. A fourth would start at 177 and run into the time
  // format group at 180, so a new row means moving everything below it.
  double y = 102;
  for (const auto& c : counts) {
    c.lbl = label(10, y, lw, W(c.sLabel), c.sLabel, kRight);
    c.txt = entry(fx, y, 50, c.sText, GUI_STRING_NUMERIC);
    jixGadgetToolTip(c.txt, W((std::string(c.sText) + "TT").c_str()));
    y += 25;
  }
  // From here to the matching close, positions count from the group's corner. The group ends at
  // 180 + 88 = 268 and the font group starts 4 below it, so a change of height has to be carried
  // down the page.
  g.cntTimeFormat = group(10, 180, 640, 88, W("frTimeFormat"), "cntTimeFormat", g.frTimeFormat, "frTimeFormat");
  for (int i = 0; i < 3; i++) {
    // The index is part of both the gadget's name and the language key, so the texts must exist
    // under optTimeFormat[0] to optTimeFormat[2].
    const std::string sName = "optTimeFormat[" + std::to_string(i) + "]";
    g.optTimeFormat[i] = jixOptionGadget(sx(10), sy(18 + 22 * i), sx(620), sy(18), W(sName.c_str()), sName);
  }
  // Without this close the font group would be made inside the time format group, at 272 in a box
  // only 88 high.
  jixCloseGadgetList();
  g.cntDfltFont = group(10, 272, 640, 96, W("frDfltFont"), "cntDfltFont", g.frDfltFont, "frDfltFont");
  g.lblDfltFont = label(10, 22, 100, W("lblDfltFont"), "lblDfltFont", kRight);
  // This button and the next are made without a caption, so their text has to be set after the
  // page is built.
  g.cmdDfltFont = button(115, 20, 200, 23, "", "cmdDfltFont");
  jixGadgetToolTip(g.cmdDfltFont, W("cmdDfltFontTT"));
  g.cmdUseJIXDfltFont = button(325, 20, 290, 23, "", "cmdUseJIXDfltFont");
  g.lblFontSamples = label(10, 58, 100, W("lblFontSamples"), "lblFontSamples", kRight);
  const char* aSample[3] = {"lblFontSampleCueList", "lblFontSampleMain", "lblFontSampleOthers"};
  // The sample handles are separate fields, so the loop reaches them through pointers, in the
  // order of the names above. The boxes start at 115, 285 and 455, each 160 wide with 10 between
  // them, and the last ends at 615 inside the 640 of the group.
  int* aSampleGadget[3] = {&g.lblFontSampleCueList, &g.lblFontSampleMain, &g.lblFontSampleOthers};
  // Two lines of the cue list's font, the largest of the three, fit each box.
  for (int i = 0; i < 3; i++)
    *aSampleGadget[i] = jixTextGadget(sx(115 + 170 * i), sy(48), sx(160), sy(46), W(aSample[i]),
                                      GUI_TEXT_CENTER | GUI_TEXT_BORDER, aSample[i]);
  jixCloseGadgetList();
  g.lblLanguage = label(10, 378, lw, W("lblLanguage"), "lblLanguage", kRight);
  g.cboLanguage = combo(fx, 378, 160, "cboLanguage");
  g.chkSwapMonitors1and2 = check(fx + 180, 380, 250, W("chkSwapMonitors1and2"), "chkSwapMonitors1and2");
  jixGadgetToolTip(g.chkSwapMonitors1and2, W("chkSwapMonitors1and2TT"));
  // The Display Options page makes a gadget with this same name and text. The two are told apart
  // by their handles, not by their name.
  g.lblRequiresRestartGeneral = label(10, 412, 640, W("lblRequiresRestart"), "lblRequiresRestart", 0);
  font(g.lblRequiresRestartGeneral, kItalicFont);
  // This closes one gadget list, the page's own, so both groups above have to be closed by now.
  endPage(g.cntGeneral);
}

// Three groups are stacked with 4 between them: 54 to 150, 154 to 320 and 324 to 412. The last row
// starts at 416, so there is little height to spare and a taller group pushes everything below it.
void buildDisplayOptionsPage() {
  tyWOPGadgets& g = gWOP;
  g.cntDisplayOptions = page(W("tabDisplayOptions") + " - " + W("tabDesign"), "cntDisplayOptions",
                             g.frDisplayOptions, "frDisplayOptions", 0);
  // The line runs from 8 to 654, which leaves the same margin of 8 on either side of the page's
  // 662.
  g.lnDispOperMode = jixLineGadget(sx(8), sy(17), sx(646), sy(3), kGreen, 0, "lnDispOperMode");
  g.lblColorScheme = label(10, 26, 140, W("lblColorScheme"), "lblColorScheme", kRight);
  g.cboColorScheme = combo(155, 26, 200, "cboColorScheme");
  g.btnColorSchemeDesigner =
      button(365, 25, 220, 23, LangEllipsis("WOP", "btnColorSchemeDesigner"), "btnColorSchemeDesigner");

  g.cntCtrlPanel = group(10, 54, 640, 96, W("frCtrlPanel"), "cntCtrlPanel", g.frCtrlPanel, "frCtrlPanel");
  g.lblCtrlPanelPos = label(10, 20, 175, W("lblCtrlPanelPos"), "lblCtrlPanelPos", kRight);
  g.cboCtrlPanelPos = combo(190, 20, 200, "cboCtrlPanelPos");
  g.lblToolbarInfo = label(10, 44, 175, W("lblToolbarInfo"), "lblToolbarInfo", kRight);
  g.cboToolbarInfo = combo(190, 44, 200, "cboToolbarInfo");
  g.lblVUDisplay = label(10, 68, 175, W("lblVUDisplay"), "lblVUDisplay", kRight);
  g.cboVUDisplay = combo(190, 68, 200, "cboVUDisplay");
  g.chkShowNextManual = check(415, 22, 215, W("chkShowNextManual"), "chkShowNextManual");
  g.chkShowMasterFader = check(415, 46, 215, W("chkShowMasterFader"), "chkShowMasterFader");
  jixCloseGadgetList();

  // This group stays open until after the progress slider group, which is made inside it.
  g.cntCueListEtc = group(10, 154, 640, 166, W("frCueListEtc"), "cntCueListEtc", g.frCueListEtc, "frCueListEtc");
  g.lblCueListFontSize = label(10, 20, 250, W("lblCueListFontSize"), "lblCueListFontSize", kRight);
  g.cboCueListFontSize = combo(265, 20, 90, "cboCueListFontSize");
  g.lblCuePanelHeight = label(10, 44, 250, W("lblCuePanelHeight"), "lblCuePanelHeight", kRight);
  g.cboCuePanelHeight = combo(265, 44, 90, "cboCuePanelHeight");
  const struct {
    int& n;
    const char* sName;
  } checks[] = {{g.chkShowSubCues, "chkShowSubCues"},
                {g.chkShowHidden, "chkShowHidden"},
                {g.chkShowHKeysInPanels, "chkShowHKeysInPanels"},
                {g.chkShowHKeyList, "chkShowHKeyList"},
                {g.chkShowTransportControls, "chkShowTransportControls"},
                {g.chkShowFaderAndPanControls, "chkShowFaderAndPanControls"}};
  // Six boxes at a pitch of 15, from 70 to 145, fill the left side of the group. They are 330 wide
  // and so end at 340, clear of the inner group that starts at 350.
  double y = 70;
  for (const auto& c : checks) {
    c.n = check(10, y, 330, W(c.sName), c.sName);
    y += 15;
  }
  // The position is relative to the cue list group: 350 + 280 = 630 and 66 + 92 = 158 stay within
  // its 640 by 166.
  g.cntProgressSliders = group(350, 66, 280, 92, W("frProgressSliders"), "cntProgressSliders", g.frProgressSliders,
                               "frProgressSliders");
  g.chkShowLvlCurvesPrim = check(10, 18, 260, W("chkShowLvlCurvesPrim"), "chkShowLvlCurvesPrim");
  g.chkShowLvlCurvesOther = check(10, 36, 260, W("chkShowLvlCurvesOther"), "chkShowLvlCurvesOther");
  // The tooltip is given the caption of the box above it as a parameter, so it quotes that option
  // in the same words the user sees. The pan curves do the same below.
  jixGadgetToolTip(g.chkShowLvlCurvesOther,
                   LangWithParams("WOP", "chkShowLvlCurvesOtherTT", W("chkShowLvlCurvesPrim")));
  g.chkShowPanCurvesPrim = check(10, 54, 260, W("chkShowPanCurvesPrim"), "chkShowPanCurvesPrim");
  g.chkShowPanCurvesOther = check(10, 72, 260, W("chkShowPanCurvesOther"), "chkShowPanCurvesOther");
  jixGadgetToolTip(g.chkShowPanCurvesOther,
                   LangWithParams("WOP", "chkShowPanCurvesOtherTT", W("chkShowPanCurvesPrim")));
  // Two closes in a row: the first ends the progress slider group, the second the cue list group
  // around it. With one missing, the next group would be nested here too.
  jixCloseGadgetList();
  jixCloseGadgetList();

  g.cntMainOther = group(10, 324, 640, 88, W("frMainOther"), "cntMainOther", g.frMainOther, "frMainOther");
  g.lblMonitorSize = label(10, 18, 130, W("lblMonitorSize"), "lblMonitorSize", kRight);
  g.cboMonitorSize = combo(145, 18, 170, "cboMonitorSize");
  g.lblMTCDispLocn = label(10, 42, 130, W("lblMTCDispLocn"), "lblMTCDispLocn", kRight);
  g.cboMTCDispLocn = combo(145, 42, 150, "cboMTCDispLocn");
  g.lblTimerDispLocn = label(10, 64, 130, W("lblTimerDispLocn"), "lblTimerDispLocn", kRight);
  g.cboTimerDispLocn = combo(145, 64, 150, "cboTimerDispLocn");
  g.chkShowToolTips = check(330, 20, 300, W("chkShowToolTips"), "chkShowToolTips");
  // Made directly because the check helper takes no height, and this box is 34 high. It ends at 74
  // inside the group's 88.
  g.chkAllowDisplayTimeout = jixCheckBoxGadget(sx(330), sy(40), sx(300), sy(34), W("chkAllowDisplayTimeout"), 0,
                                               "chkAllowDisplayTimeout");
  jixGadgetToolTip(g.chkAllowDisplayTimeout, W("chkAllowDisplayTimeoutTT"));
  jixCloseGadgetList();
  // The label stops at 450, short of the button at 470 on the same line. The button ends at 650,
  // flush with the groups above.
  g.lblRequiresRestartDisplay = label(10, 416, 440, W("lblRequiresRestart"), "lblRequiresRestart", 0);
  font(g.lblRequiresRestartDisplay, kItalicFont);
  g.btnDefaultDisplayOptions = button(470, 415, 180, 23, W("btnDefaultDisplayOptions"), "btnDefaultDisplayOptions");
  endPage(g.cntDisplayOptions);
}

void buildCueListColsPage() {
  tyWOPGadgets& g = gWOP;
  g.cntCueListCols = page(W("tabCueListCols"), "cntCueListCols", g.frCueListCols, "frCueListCols", 0);
  g.lnColsOperMode = jixLineGadget(sx(8), sy(17), sx(646), sy(3), kGreen, 0, "lnColsOperMode");
  g.grdCueListCols = jixListIconGadget(sx(100), sy(40), sx(200), sy(250), W("grdCueListCols"), sx(180),
                                       GUI_LISTICON_CHECKBOXES | GUI_LISTICON_FULL_ROW_SELECT |
                                           GUI_LISTICON_ALWAYS_SHOW_SELECTION,
                                       "grdCueListCols");
  // The edge width is in device pixels and is added after scaling. The resulting widths are
  // therefore passed on as they are; sending them through sx would scale them twice. With an edge
  // of 2, the extra is 4 * 2 + 8 = 16 pixels.
  const int nEdge = guiEdgeWidth();
  const int nMoveWidth = getMaxTextWidth(sx(74), W("btnMoveUp"), W("btnMoveDown")) + 4 * nEdge + 8;
  g.btnMoveUp = jixButtonGadget(sx(307), sy(70), nMoveWidth, sy(23), W("btnMoveUp"), 0, "btnMoveUp");
  g.btnMoveDown = jixButtonGadget(sx(307), sy(98), nMoveWidth, sy(23), W("btnMoveDown"), 0, "btnMoveDown");
  // The layout buttons are measured together and apart from the move buttons, so each set has one
  // common width that follows the texts of the current language. A button added to a set belongs
  // in its measuring call as well.
  const int nLayoutWidth =
      getMaxTextWidth(sx(140), W("btnColRevert"), W("btnColDefaults"), W("btnColFit")) + 4 * nEdge + 8;
  g.btnColRevert = jixButtonGadget(sx(307), sy(146), nLayoutWidth, sy(23), W("btnColRevert"), 0, "btnColRevert");
  g.btnColDefaults = jixButtonGadget(sx(307), sy(174), nLayoutWidth, sy(23), W("btnColDefaults"), 0, "btnColDefaults");
  g.btnColFit = jixButtonGadget(sx(307), sy(202), nLayoutWidth, sy(23), W("btnColFit"), 0, "btnColFit");
  endPage(g.cntCueListCols);
}

// The groups are placed by fixed positions: 22 to 104, 106 to 152, 156 to 222 and 226 to 292, with
// the loose fields from 302 on.
void buildDirectSoundPage() {
  tyWOPGadgets& g = gWOP;
  // group wants a variable for the frame's handle even when the empty frame name asks for no
  // frame. This local takes that place and is dropped afterwards.
  int nNoFrame = 0;
  g.cntBASSDS = page(W("frBASSDS"), "cntBASSDS", g.frBASSDS, "frBASSDS", 0);
  g.cntDriverFlags = group(10, 22, 640, 82, "", "cntDriverFlags", nNoFrame, "");
  const struct {
    int& n;
    const char* sName;
  } flags[] = {{g.chkSoftwareMixer, "chkSoftwareMixer"},
               {g.chkNoFloatingPoint, "chkNoFloatingPoint"},
               {g.chkForceSpeakers, "chkForceSpeakers"},
               {g.chkSwap34with56, "chkSwap34with56"}};
  // With no frame or caption to keep clear of, the rows start at the very top of the container.
  // They stand at 0, 20, 40 and 60 within its 82.
  double y = 0;
  for (const auto& f : flags) {
    f.n = check(0, y, 620, W(f.sName), f.sName);
    jixGadgetToolTip(f.n, W((std::string(f.sName) + "TT").c_str()));
    y += 20;
  }
  jixCloseGadgetList();
  g.cntBASSMixer = group(10, 106, 640, 46, W("frBASSMixer"), "cntBASSMixer", g.frBASSMixer, "frBASSMixer");
  g.optBASSMixer[0] = jixOptionGadget(sx(10), sy(20), sx(290), sy(18), W("optBASSMixer[0]"), "optBASSMixer[0]");
  g.optBASSMixer[1] = jixOptionGadget(sx(310), sy(20), sx(290), sy(18), W("optBASSMixer[1]"), "optBASSMixer[1]");
  jixCloseGadgetList();
  // Builds one group with two options and a length field beside the second, and closes the list it
  // opened, so calls can follow each other. The handles come back through the reference
  // parameters, which must be given in the same order as their names or a handle ends up in the
  // wrong field.
  const auto lengthGroup = [&](double yGroup, int& cnt, int& fr, const char* sCnt, const char* sFr,
                               std::array<int, 2>& opt, const char* sOpt, int& txt, const char* sTxt, int& lbl,
                               const char* sLbl) {
    cnt = group(10, yGroup, 640, 66, W(sFr), sCnt, fr, sFr);
    const std::string s0 = std::string(sOpt) + "[0]", s1 = std::string(sOpt) + "[1]";
    // The first option has no caption at this point, unlike the second, whose text comes from the
    // language key with its index.
    opt[0] = jixOptionGadget(sx(10), sy(18), sx(600), sy(18), "", s0);
    opt[1] = jixOptionGadget(sx(10), sy(41), sx(230), sy(18), W(s1.c_str()), s1);
    // Here the index follows the TT, as in optPlaybackbufTT[1], while the other tooltip keys
    // simply end in TT.
    jixGadgetToolTip(opt[1], W((std::string(sOpt) + "TT[1]").c_str()));
    // The field starts 5 after the option, which ends at 10 + 230 = 240, and the unit label starts
    // 6 after the field, at 311.
    txt = entry(245, 39, 60, sTxt, GUI_STRING_NUMERIC);
    jixGadgetToolTip(txt, W((std::string(sTxt) + "TT").c_str()));
    lbl = label(311, 39, 150, W(sLbl), sLbl, 0);
    jixCloseGadgetList();
  };
  lengthGroup(156, g.cntPlaybackBuffer, g.frPlaybackBuffer, "cntPlaybackBuffer", "frPlaybackBuffer",
              g.optPlaybackbuf, "optPlaybackbuf", g.txtPlaybackBufLength, "txtPlaybackBufLength",
              g.lblPlaybackLength, "lblPlaybackLength");
  lengthGroup(226, g.cntUpdatePeriod, g.frUpdatePeriod, "cntUpdatePeriod", "frUpdatePeriod", g.optUpdatePeriod,
              "optUpdatePeriod", g.txtUpdatePeriodLength, "txtUpdatePeriodLength", g.lblUpdatePeriod,
              "lblUpdatePeriod");
  g.lblSampleRate = label(10, 302, 150, W("lblSampleRate"), "lblSampleRate", kRight);
  g.cboSampleRate = combo(165, 302, 100, "cboSampleRate");
  g.lblLinkSyncPoint = label(10, 330, 150, W("lblLinkSyncPoint"), "lblLinkSyncPoint", kRight);
  g.txtLinkSyncPoint = entry(165, 330, 60, "txtLinkSyncPoint", GUI_STRING_NUMERIC);
  g.lblLinkSyncms = label(231, 330, 150, W("lblLinkSyncms"), "lblLinkSyncms", 0);
  endPage(g.cntBASSDS);
}

void buildAsioPage() {
  tyWOPGadgets& g = gWOP;
  g.cntBASSASIO = page(W("frBASSASIO"), "cntBASSASIO", g.frBASSASIO, "frBASSASIO", 0);
  g.lblFileBufLen = label(10, 30, 200, W("lblFileBufLen"), "lblFileBufLen", kRight);
  g.cboFileBufLen = combo(215, 30, 230, "cboFileBufLen");
  jixGadgetToolTip(g.cboFileBufLen, W("cboFileBufLenTT"));
  g.btnAsioControlPanel = button(215, 62, 170, 23, W("btnAsioControlPanel"), "btnAsioControlPanel");
  endPage(g.cntBASSASIO);
}

// With labels 250 wide, the fields start at 10 + 250 + 5 = 265.
void buildAudioServerPage() {
  tyWOPGadgets& g = gWOP;
  g.cntSMS = page(W("frSMS"), "cntSMS", g.frSMS, "frSMS", 0);
  const double lw = 250, fx = fieldX(10, lw);
  g.lblSMSHost = label(10, 30, lw, W("lblSMSHost"), "lblSMSHost", kRight);
  g.ipSMSHost = jixIPAddressGadget(sx(fx), sy(30), sx(120), sy(21), "ipSMSHost");
  g.lblSMSPort = label(10, 58, lw, W("lblSMSPort"), "lblSMSPort", kRight);
  // The port is shown but can't be typed over: the field is read-only and gets its text here.
  g.txtSMSPort = jixStringGadget(sx(fx), sy(58), sx(60), sy(21), "20000", GUI_STRING_READONLY, "txtSMSPort");
  g.btnTestSMS = button(fx, 88, 170, 23, W("btnTestSMS"), "btnTestSMS");
  // Empty until a result is written to it. It starts 6 to the right of the button, which ends at
  // 265 + 170 = 435.
  g.lblTestSMSResult = label(fx + 176, 91, 210, "", "lblTestSMSResult", 0);
  g.chkSMSForceSingleThreading =
      check(fx, 120, 380, W("chkSMSForceSingleThreading"), "chkSMSForceSingleThreading");
  // This label is 32 high where the others take the helper's height, and its field stands 4 lower
  // to sit beside the middle of it.
  g.lblMinPChansNonHK = jixTextGadget(sx(10), sy(146), sx(lw), sy(32), W("lblMinPChansNonHK"), kRight,
                                      "lblMinPChansNonHK");
  g.txtMinPChansNonHK = entry(fx, 150, 50, "txtMinPChansNonHK", GUI_STRING_NUMERIC);
  g.lblChanges = label(10, 192, 640, W("lblChanges"), "lblChanges", 0);
  font(g.lblChanges, kItalicFont);
  endPage(g.cntSMS);
}

// Row r is display r + 1, wherever its entry stands in the table. A display
// keeps one entry per resolution it has been seen with: the row is that of
// the resolution it has now, whatever the order of the entries.
int splitRowEntry(const tyVideoDriver& v, int d) {
  // Stays -1 if no entry has this display number, which tells the caller to build no row.
  int nEntry = -1;
  // nMaxSplitScreenInfo is the last index in use, not a count, so the test is inclusive and a
  // value of -1 means no pass at all. The second test stops the loop at the table's limit should
  // the stored maximum be larger.
  for (int i = 0; i <= v.nMaxSplitScreenInfo && i <= JIX_MAX_SPLIT_SCREEN_INFO; i++) {
    const tySplitScreenInfo& e = v.aSplitScreenInfo[i];
    if (e.nDisplayNo != d) continue;
    // The first match is kept until an entry with a current monitor index of 0 or more turns up,
    // and that one is then final. If entries 1, 4 and 6 belong to the display with indexes -1, 1
    // and 0, the result is 4. If all were negative, it would be 1.
    if (nEntry < 0 || (e.nCurrentMonitorIndex >= 0 && v.aSplitScreenInfo[nEntry].nCurrentMonitorIndex < 0))
      nEntry = i;
  }
  return nEntry;
}

// r counts from 0 and indexes the row arrays in gWOP, so it must be below their size. The page
// builder ensures this by limiting the number of displays. The scroll area's list has to be open
// when this is called.
void buildSplitScreenRow(int r, int nEntry) {
  tyWOPGadgets& g = gWOP;
  // Row numbers are padded to two digits, so row 3 gets [03] and row 12 gets [12].
  const std::string sSuffix = (r < 10 ? "[0" : "[") + std::to_string(r) + "]";
  // The row height is scaled first and then multiplied, exactly as fitSplitScreenGroup does.
  // Scaling the product could drift from it: at 1.25, if 26.25 becomes 26, nine rows come to 234
  // pixels and not the 236 of sy(189).
  const int nTop = r * sy(21);
  g.txtRealScreenSize[r] =
      jixStringGadget(sx(4), nTop, sx(103), sy(21), "", GUI_STRING_READONLY, "txtRealScreenSize" + sSuffix);
  // The columns start at 4, 114 and 241 inside the scroll area. That area stands 10 into the
  // group, which puts them under the headings at 14, 124 and 251; move both together.
  g.cboSplitScreenCount[r] =
      jixComboBoxGadget(sx(4 + 103 + 7), nTop, sx(120), sy(21), 0, "cboSplitScreenCount" + sSuffix);
  // Ties the row back to its table entry. Row and entry numbers differ as soon as a display has
  // several entries or the table is in another order.
  g.aSplitEntry[r] = nEntry;
  g.txtScreens[r] = jixStringGadget(sx(4 + 103 + 7 + 120 + 7), nTop + sy(1), sx(120), sy(21), "",
                                    GUI_STRING_READONLY, "txtScreens" + sSuffix);
  jixGadgetToolTip(g.txtScreens[r], W("txtScreensTT"));
}

// One row per display, at most nine; the group ends 8 below the rows and
// the table of output screens 8 below the group.
void fitSplitScreenGroup(int nRows) {
  // Reached by handle, so the group, its frame, the scroll area and the output screen list must
  // all exist before this runs. Sums are in device pixels: each constant goes through sy once and
  // the edge width is added unscaled.
  const tyWOPGadgets& g = gWOP;
  // For two rows at scale 1 with an edge of 2 this is 2 * 21 + 4 = 46. The group is then 40 + 46 +
  // 8 = 94 high and the output screens start at 110 + 94 + 8 = 212.
  const int nInner = nRows * sy(21) + 2 * guiEdgeWidth();
  // Rows beyond this limit are reached by scrolling. Nine rows need 189 plus the edges and fit.
  const int nVisible = std::min(nInner, sy(212));
  const int nGroupHeight = sy(40) + nVisible + sy(8);
  guiResizeGadget(g.cntSplitScreenInfo, GUI_KEEP, GUI_KEEP, GUI_KEEP, nGroupHeight);
  guiResizeGadget(g.frSplitScreenInfo, GUI_KEEP, GUI_KEEP, GUI_KEEP, nGroupHeight);
  guiResizeGadget(g.scaSplitScreenInfo, GUI_KEEP, GUI_KEEP, GUI_KEEP, nVisible);
  // The inner height keeps the full size of the rows even where the visible part was cut; the
  // difference between the two is what can be scrolled.
  guiSetGadgetAttribute(g.scaSplitScreenInfo, GUI_ATTR_INNER_HEIGHT, nInner);
  // The 110 is the top of the group as set in buildVideoDriverPage, so the two have to change
  // together.
  guiResizeGadget(g.grdOutputScreens, GUI_KEEP, sy(110) + nGroupHeight + sy(8), GUI_KEEP, GUI_KEEP);
}

// Reads gnMonitors and grVideoDriver, so both must be filled before the page is built.
void buildVideoDriverPage() {
  tyWOPGadgets& g = gWOP;
  g.cntVideoDriver = page(W("frVideoDriver"), "cntVideoDriver", g.frVideoDriver, "frVideoDriver", 0);
  g.lblVideoLibrary = label(10, 28, 150, W("lblVideoLibrary"), "lblVideoLibrary", kRight);
  g.cboVideoLibrary = combo(165, 28, 200, "cboVideoLibrary");
  g.lblVideoRenderer = label(10, 56, 150, W("lblVideoRenderer"), "lblVideoRenderer", kRight);
  g.cboVideoRenderer = combo(165, 56, 260, "cboVideoRenderer");
  g.chkTVGUse2DDrawingForImages =
      check(165, 84, 400, W("chkTVGUse2DDrawingForImages"), "chkTVGUse2DDrawingForImages");

  // At least one row is allowed for even if no monitor was counted, and never more than the row
  // arrays hold.
  const int nDisplays = std::max(1, std::min(gnMonitors, JIX_WOP_SPLIT_ROWS));
  // The heights given here and to the frame and scroll area are only starting values.
  // fitSplitScreenGroup sets the real ones once the rows are in.
  g.cntSplitScreenInfo = jixContainerGadget(sx(10), sy(110), sx(640), sy(48), 0, "cntSplitScreenInfo");
  g.frSplitScreenInfo = jixFrameGadget(0, 0, sx(640), sy(48), W("frSplitScreenInfo"), 0, "frSplitScreenInfo");
  font(g.frSplitScreenInfo, kBoldFont);
  g.lblRealScreenSize = label(14, 18, 103, W("lblRealScreenSize"), "lblRealScreenSize", 0);
  g.lblSplitScreenCount = label(124, 18, 120, W("lblSplitScreenCount"), "lblSplitScreenCount", 0);
  g.lblScreens = label(251, 18, 200, W("lblScreens"), "lblScreens", 0);
  g.scaSplitScreenInfo = jixScrollAreaGadget(sx(10), sy(40), sx(620), sy(21), sx(600), sy(21), sy(21),
                                             GUI_SCROLLAREA_SINGLE, "scaSplitScreenInfo");
  // Displays count from 1 and rows from 0. A display without an entry gets no gadgets, but its
  // place stays empty and the rows after it don't move up.
  for (int d = 1; d <= nDisplays; d++) {
    const int nEntry = splitRowEntry(grVideoDriver, d);
    if (nEntry >= 0) buildSplitScreenRow(d - 1, nEntry);
  }
  // The first close ends the scroll area and the second the group, so the output screen list below
  // is made on the page itself.
  jixCloseGadgetList();
  jixCloseGadgetList();
  g.grdOutputScreens = jixListIconGadget(sx(20), sy(158), sx(330), sy(50), W("colScreen"), sx(110),
                                         GUI_LISTICON_FULL_ROW_SELECT | GUI_LISTICON_GRIDLINES, "grdOutputScreens");
  // Called after the list is made, because it moves that list. It gets the number of displays and
  // not of rows built, since skipped displays keep their place.
  fitSplitScreenGroup(nDisplays);
  guiAddColumn(g.grdOutputScreens, 1, W("colPosAndSize"), sx(180));
  endPage(g.cntVideoDriver);
}

void buildRemoteAppPage() {
  tyWOPGadgets& g = gWOP;
  g.cntRAI = page(W("frRAI"), "cntRAI", g.frRAI, "frRAI", GUI_CONTAINER_SINGLE);
  const double lw = 150, fx = fieldX(10, lw);
  g.chkRAIEnabled = check(10, 28, 400, W("chkRAIEnabled"), "chkRAIEnabled");
  // This and some other captions of the page are read from the Network section of the language
  // texts, so a change of wording there shows up here as well.
  g.lblRAINetworkProtocol =
      label(10, 56, lw, Lang("Network", "lblNetworkProtocol"), "lblRAINetworkProtocol", kRight);
  g.cboRAINetworkProtocol = combo(fx, 56, 100, "cboRAINetworkProtocol");
  g.lblRAINetworkRole = label(10, 84, lw, Lang("Network", "lblNetworkRole"), "lblRAINetworkRole", kRight);
  g.cboRAINetworkRole = combo(fx, 84, 160, "cboRAINetworkRole");
  g.lblRAIServerInfo = jixTextGadget(sx(10), sy(116), sx(630), sy(34), W("lblRAIServerInfo"), 0, "lblRAIServerInfo");
  font(g.lblRAIServerInfo, kItalicFont);
  g.lblRAILocalIPAddr = label(10, 156, lw, Lang("Network", "IPAddr"), "lblRAILocalIPAddr", kRight);
  g.cboRAILocalIPAddr = combo(fx, 156, 150, "cboRAILocalIPAddr");
  jixGadgetToolTip(g.cboRAILocalIPAddr, W("cboRAILocalIPAddrTT"));
  // Stands 6 to the right of the address list, which ends at 165 + 150 = 315, and 1 higher, as the
  // other buttons beside a field do.
  g.btnRAIIPInfo = button(fx + 156, 155, 100, 23, LangEllipsis("WOP", "btnRAIIPInfo"), "btnRAIIPInfo");
  g.lblRAILocalPort = label(10, 184, lw, Lang("Network", "PortNo"), "lblRAILocalPort", kRight);
  g.txtRAILocalPort = entry(fx, 184, 70, "txtRAILocalPort", GUI_STRING_NUMERIC);
  g.cmdTestRAI = button(fx, 214, 240, 23, LangEllipsis("WOP", "cmdTestRAI"), "cmdTestRAI");
  endPage(g.cntRAI);
}

void buildShortcutsPage() {
  tyWOPGadgets& g = gWOP;
  // Made directly and not through page(), so this page has no frame and no caption, and its
  // contents can start at 8 from the top.
  g.cntShortcuts = jixContainerGadget(0, 0, sx(kPageWidth), sy(kPageHeight), GUI_CONTAINER_SINGLE, "cntShortcuts");
  g.cboShortGroup = combo(8, 8, 220, "cboShortGroup");
  g.grdShortcuts = jixListIconGadget(sx(8), sy(36), sx(400), sy(290), W("grdFunction"), sx(270),
                                     GUI_LISTICON_FULL_ROW_SELECT | GUI_LISTICON_ALWAYS_SHOW_SELECTION,
                                     "grdShortcuts");
  guiAddColumn(g.grdShortcuts, 1, W("grdShortcut"), sx(110));
  // The right column starts 10 after the list, which ends at 408, and runs to 418 + 236 = 654,
  // leaving a margin of 8.
  const double x = 418, w = 236;
  g.lblSelectedFunction = label(x, 36, w, W("lblSelectedFunction"), "lblSelectedFunction", 0);
  g.lblSelectedInfo = jixTextGadget(sx(x), sy(56), sx(w), sy(34), "", GUI_TEXT_BORDER, "lblSelectedInfo");
  g.lblNewKey = jixTextGadget(sx(x), sy(98), sx(w), sy(30), W("lblNewKey"), 0, "lblNewKey");
  g.shcSelectShortcut = jixShortcutGadget(sx(x), sy(128), sx(w), sy(21), 0, "shcSelectShortcut");
  g.lblCurrentAssignment = label(x, 156, w, W("lblCurrentAssignment"), "lblCurrentAssignment", 0);
  g.lblCurrentInfo = jixTextGadget(sx(x), sy(176), sx(w), sy(34), "", GUI_TEXT_BORDER, "lblCurrentInfo");
  // The button is made empty first because WOP_setButtonCaption needs its handle. At 116 wide, two
  // buttons with a gap of 4 fill the column exactly: 116 + 4 + 116 = 236.
  const auto wrap = [](double bx, double by, const char* sName) {
    const int n = jixButtonGadget(sx(bx), sy(by), sx(116), sy(38), "", GUI_BUTTON_MULTILINE, sName);
    WOP_setButtonCaption(n, W(sName));
    return n;
  };
  g.btnKeyAssign = wrap(x, 218, "btnKeyAssign");
  g.btnKeyReset = wrap(x + 120, 218, "btnKeyReset");
  g.btnKeyRemove = wrap(x, 260, "btnKeyRemove");
  g.btnDefaultShortcuts = wrap(x + 120, 260, "btnDefaultShortcuts");
  g.chkCtrlOverridesExclCue = check(8, 334, 400, W("chkCtrlOverridesExclCue"), "chkCtrlOverridesExclCue");
  setGadgetWidth(g.chkCtrlOverridesExclCue);
  jixGadgetToolTip(g.chkCtrlOverridesExclCue, W("chkCtrlOverridesExclCueTT"));
  g.chkDisableRightClick = check(8, 354, 400, W("chkDisableRightClick"), "chkDisableRightClick");
  setGadgetWidth(g.chkDisableRightClick);
  jixGadgetToolTip(g.chkDisableRightClick, W("chkDisableRightClickTT"));
  g.lblDBIncrement = label(8, 380, 330, W("lblDBIncrement"), "lblDBIncrement", 0);
  g.cboDBIncrement = combo(343, 380, 80, "cboDBIncrement");
  // The text ends at 408 + 30 = 438 of the page's 442, so nothing more fits below it.
  g.lblShortcutInfo = jixTextGadget(sx(8), sy(408), sx(640), sy(30), W("lblShortcutInfo"), 0, "lblShortcutInfo");
  endPage(g.cntShortcuts);
}

// The one labelled field starts at 10 + 280 + 5 = 295; the boxes below follow at a pitch of 22.
void buildEditingPage() {
  tyWOPGadgets& g = gWOP;
  g.cntEditing = page(W("frEditing"), "cntEditing", g.frEditing, "frEditing", 0);
  g.lblFileScanMaxLength = label(10, 30, 280, W("lblFileScanMaxLength"), "lblFileScanMaxLength", kRight);
  g.cboFileScanMaxLength = combo(295, 30, 130, "cboFileScanMaxLength");
  g.chkSaveAlwaysOn = check(10, 62, 620, W("chkSaveAlwaysOn"), "chkSaveAlwaysOn");
  g.chkIgnoreTitleTags = check(10, 84, 620, W("chkIgnoreTitleTags"), "chkIgnoreTitleTags");
  jixGadgetToolTip(g.chkIgnoreTitleTags, W("chkIgnoreTitleTagsTT"));
  g.chkDisplayAllMidiIn = check(10, 106, 620, W("chkDisplayAllMidiIn"), "chkDisplayAllMidiIn");
  jixGadgetToolTip(g.chkDisplayAllMidiIn, W("chkDisplayAllMidiInTT"));
  endPage(g.cntEditing);
}

void buildSessionPage() {
  tyWOPGadgets& g = gWOP;
  g.cntSession = page(W("frSession"), "cntSession", g.frSession, "frSession", 0);
  // The position in this table is the index in aSession, so reordering the rows changes which
  // handles belong to which device. The first four are the outputs and the last four the inputs.
  // If JIX_WOP_SESSION_GROUPS grew without new rows here, the added names would be null pointers.
  static const char* const kRows[JIX_WOP_SESSION_GROUPS][2] = {
      {"lblMidiOutEnabled", "optMidiOutEnabled"},   {"lblRS232OutEnabled", "optRS232OutEnabled"},
      {"lblDMXOutEnabled", "optDMXOutEnabled"},     {"lblNetworkOutEnabled", "optNetworkOutEnabled"},
      {"lblMidiInEnabled", "optMidiInEnabled"},     {"lblRS232InEnabled", "optRS232InEnabled"},
      {"lblDMXInEnabled", "optDMXInEnabled"},       {"lblNetworkInEnabled", "optNetworkInEnabled"}};
  static const char* const kOptions[3] = {"optEnabled", "optDisabled", "optNotReqd"};
  // The options start 10 after the row label, which ends at 30 + 150 = 180, and the last one ends
  // at 390 + 250 = 640.
  static const double kOptionX[3] = {190, 290, 390}, kOptionW[3] = {95, 95, 250};
  // y runs down the page with the loop. The first heading is at 26 with rows at 50, 72, 94 and
  // 116; the second is at 148 with rows at 172, 194, 216 and 238. It ends at 260, which puts the
  // note at 274.
  double y = 26;
  for (int r = 0; r < JIX_WOP_SESSION_GROUPS; r++) {
    // Rows 0 and 4 open the two halves, so each is preceded by its heading. These numbers and the
    // gap after row 3 depend on the order of kRows.
    if (r == 0 || r == 4) {
      const int n = label(10, y, 620, W(r == 0 ? "lblCtrlSendDevices" : "lblCueCtrlDevices"),
                          r == 0 ? "lblCtrlSendDevices" : "lblCueCtrlDevices", 0);
      font(n, kBoldFont);
      (r == 0 ? g.lblCtrlSendDevices : g.lblCueCtrlDevices) = n;
      y += 24;
    }
    tyWOPSessionRow& row = g.aSession[r];
    row.lbl = label(30, y, 150, W(kRows[r][0]), kRows[r][0], 0);
    // The three captions are the same in every row, while the gadget names carry the device and
    // the index, as in optMidiOutEnabled[2].
    for (int i = 0; i < 3; i++)
      row.opt[i] = jixOptionGadget(sx(kOptionX[i]), sy(y + 2), sx(kOptionW[i]), sy(18), W(kOptions[i]),
                                   std::string(kRows[r][1]) + "[" + std::to_string(i) + "]");
    y += 22;
    if (r == 3) y += 10;
  }
  // The text key has an A at its end that the gadget's name lacks, so looking the text up by the
  // gadget's name would use another key.
  g.lblSessionInfo = jixTextGadget(sx(10), sy(y + 14), sx(620), sy(34), W("lblSessionInfoA"), 0, "lblSessionInfo");
  font(g.lblSessionInfo, kItalicFont);
  endPage(g.cntSession);
}
