// The cue properties panel above the sub-cue panel's place, in its creation
// order. The logic shows only the activation fields the cue's method needs.
#include <string>

#include "dialogs/ColorHandler.h"
#include "model/EditorPanels.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/WorkerThreads.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "windows/EditorBuilders.h"
#include "windows/EditorFrameHelpers.h"

using namespace editorbuild;

// Builds the cue properties panel as the upper pane of a horizontal splitter in the editor's
// right-hand container, with an empty container as the lower pane. The rows are made in sequence,
// and later ones read the finished positions of earlier gadgets through gWEC, so the order of the
// creation calls matters. Within a row, gnNextX carries the right edge of the last gadget on to
// the next one. Fields for the different activation methods share the same area, and some of them
// start hidden. Once both panes exist, the splitter gets its limits and then its saved position.
tyWECGadgets gWEC;
// Becomes 1 as the last step of createfmEditCue, when the panel, the splitter and its limits are
// in place.
int gbWECCreated = 0;

namespace {

constexpr int kRowHeight = 21;
constexpr int kCheckX = 532;
constexpr int kRed = rgb(255, 0, 0), kWhite = rgb(255, 255, 255), kYellow = rgb(255, 255, 0);

std::string indexed(const char* sName, int i) { return std::string(sName) + "[" + std::to_string(i) + "]"; }
// The next control's x: the standard gap right of the control made last.
int nextX() { return gnNextX + gnGap5; }

int label(int x, int y, int w, int h, const std::string& sText, int nFlags, const char* sName) {
  return jixTextGadget(x, y, w, h, sText, nFlags, sName);
}
// An empty tip means no tooltip call is made, which the time profile fields make use of.
int field(int x, int y, int w, int h, int nFlags, const char* sName, const std::string& sTip) {
  const int n = jixStringGadget(x, y, w, h, "", nFlags, sName);
  if (!sTip.empty()) toolTip(n, sTip);
  return n;
}
int combo(int x, int y, int w, const char* sName, const std::string& sTip) {
  const int n = jixComboBoxGadget(x, y, w, scaledY(kRowHeight), 0, sName);
  if (!sTip.empty()) toolTip(n, sTip);
  return n;
}
// A right-aligned label that grows to its text, the next x following it.
int fittedLabel(int x, int y, int w, const std::string& sText, const char* sName) {
  const int n = label(x, y, w, scaledY(15), sText, GUI_TEXT_RIGHT, sName);
  setGadgetWidth(n, guiGadgetWidth(n), 1);
  return n;
}
// The check boxes share one fixed column, so callers give just the y, already in pixels.
int checkBox(int y, const char* sName, const std::string& sCaption, const std::string& sTip) {
  const int n = jixCheckBoxGadget2(scaledX(kCheckX), y, scaledX(100), scaledY(16), sCaption, 0, sName);
  toolTip(n, sTip);
  return n;
}

void createHeading() {
  const int nInner = gnEditorScaInnerWidth;
  // The dummy field stands at a negative x, outside the visible panel.
  gWEC.txtDummy = jixStringGadget(-200, 0, 75, 15, "", 0, "txtDummy");
  setDummyGadgetFlag(gWEC.txtDummy, 1);
  gWEC.lblCueProperties =
      label(0, 0, nInner, scaledY(18), " " + Lang("WEC", "lblCueProperties"), 0, "lblCueProperties");
  jixSetGadgetFont(gWEC.lblCueProperties, 11);
  setReverseEditorColors(gWEC.lblCueProperties, 1);
  gWEC.lblDisabled = label(scaledX(264), scaledY(1), scaledX(85), scaledY(16), Lang("WEC", "lblDisabled"),
                           GUI_TEXT_CENTER, "lblDisabled");
  jixSetGadgetFont(gWEC.lblDisabled, 2);
  ownColours(gWEC.lblDisabled, kRed, kWhite);
  // The disabled and hidden markers lie on the heading bar and start out of sight.
  setVisible(gWEC.lblDisabled, 0);
  gWEC.lblHidden = label(scaledX(353), scaledY(1), scaledX(125), scaledY(16), Lang("WEC", "lblHidden"), GUI_TEXT_CENTER,
                         "lblHidden");
  ownColours(gWEC.lblHidden, -1, kYellow);
  setVisible(gWEC.lblHidden, 0);
}

// The four cue-label fields on one spot: plain, upper case, read-only and both.
void createCueLabelFields(int nRow) {
  gWEC.lblCue = label(0, nRow + scaledY(3), scaledX(49), scaledY(17), Lang("Common", "Cue"), GUI_TEXT_RIGHT, "lblCue");
  jixSetGadgetFont(gWEC.lblCue, 14);
  // Taken once before the loop, because each field made there moves gnNextX; reading it again
  // would set the four variants side by side and not on one spot.
  const int x = nextX();
  const struct {
    int* pGadget;
    int nFlags;
    const char* sName;
  } kVariants[] = {{&gWEC.txtCueNormal, 0, "txtCueNormal"},
                   {&gWEC.txtCueUC, GUI_STRING_UPPERCASE, "txtCueUC"},
                   {&gWEC.txtCueFR, JIX_STRING_READONLY, "txtCueFR"},
                   {&gWEC.txtCueUCFR, GUI_STRING_UPPERCASE | JIX_STRING_READONLY, "txtCueUCFR"}};
  for (const auto& v : kVariants) {
    *v.pGadget = field(x, nRow, scaledX(70), scaledY(25), v.nFlags, v.sName, Lang("WEC", "txtCueTT"));
    jixSetGadgetFont(*v.pGadget, 14);
    // Upper-case variants get both the creation flag and this call.
    if (v.nFlags & GUI_STRING_UPPERCASE) setUpperCase(*v.pGadget, 1);
    // Leaves the plain variant as the one on view, matching the txtCue choice below.
    if (v.pGadget != &gWEC.txtCueNormal) setVisible(*v.pGadget, 0);
  }
  // txtCue names the variant in use. The rows below and the splitter limit measure through it,
  // which works for whichever variant it holds because the four have the same place and size.
  gWEC.txtCue = gWEC.txtCueNormal;
}

void createDescriptionRows(int nRow1) {
  // One width is taken from the widest of three captions and used for the description label, so a
  // longer translation does not clip it.
  const int nLabelWidth =
      getMaxTextWidth(0, Lang("WEC", "lblWhenReqd"), Lang("WEC", "lblPageNo"), Lang("Common", "Description"));
  gWEC.lblDescr = label(gnNextX + scaledX(12), nRow1 + scaledY(3), nLabelWidth, scaledY(15),
                        Lang("Common", "Description"), GUI_TEXT_RIGHT, "lblDescr");
  // The field gives up what the label takes, so the two widths add up to 377 units: at 100% scale
  // a label of 80 leaves a field of 297.
  gWEC.txtDescr =
      field(nextX(), nRow1, scaledX(377) - nLabelWidth, scaledY(kRowHeight), 0, "txtDescr", Lang("WEC", "txtDescrTT"));

  // The left part of the second row hangs from the cue field, which is 25 units high, while the
  // row for txtWhenReqd hangs from the 21-unit description field. The two therefore start at
  // slightly different heights.
  const int nRow2 = bottomOf(gWEC.txtCue) + 1;
  gWEC.lblPageNo =
      label(0, nRow2 + scaledY(3), scaledX(49), scaledY(15), Lang("WEC", "lblPageNo"), GUI_TEXT_RIGHT, "lblPageNo");
  // Takes its x from the cue field, so the two fields stay flush on the left.
  gWEC.txtPageNo = field(guiGadgetX(gWEC.txtCue), nRow2, scaledX(45), scaledY(kRowHeight), 0, "txtPageNo",
                         Lang("WEC", "txtPageNoTT"));
  const std::string sMidiCue = Lang("WEC", "lblMidiCue");
  gWEC.lblMidiCue = label(gnNextX + scaledX(8), nRow2 + scaledY(3), GetTextWidth(sMidiCue, 1), scaledY(15), sMidiCue,
                          GUI_TEXT_RIGHT, "lblMidiCue");
  fitToText(gWEC.lblMidiCue, 1);
  gWEC.txtMidiCue =
      field(nextX(), nRow2, scaledX(45), scaledY(kRowHeight), 0, "txtMidiCue", Lang("WEC", "txtMidiCueTT"));
  // Typing is limited to digits and points, which admits a number such as 12.5 or 1.2.3.
  setValidChars(gWEC.txtMidiCue, "0123456789.");
  // A MIDI/DMX cue number is a cue number sent and matched as written, its
  // parts between points: it is no fraction, and shows no language's decimal
  // comma.
  guiSetGadgetDecimalMark(gWEC.txtMidiCue, '.');

  const int nRow3 = bottomOf(gWEC.txtDescr) + 1;
  const std::string sWhenReqd = Lang("WEC", "lblWhenReqd");
  // Starts right of the MIDI cue field, as that was the last gadget made; a gadget inserted before
  // this line would move the label.
  gWEC.lblWhenReqd = label(gnNextX + scaledX(8), nRow3 + scaledY(3), GetTextWidth(sWhenReqd, 1), scaledY(15), sWhenReqd,
                           GUI_TEXT_RIGHT, "lblWhenReqd");
  fitToText(gWEC.lblWhenReqd, 1);
  const int x = nextX();
  // The width is what remains up to the description field's right edge, so both fields end on one
  // line however wide the labels turn out.
  gWEC.txtWhenReqd =
      field(x, nRow3, rightOf(gWEC.txtDescr) - x, scaledY(kRowHeight), 0, "txtWhenReqd", Lang("WEC", "txtWhenReqdTT"));

  // The three check boxes are stacked from the description field's top in steps of 16 units,
  // independent of the text rows to their left.
  const int yDescr = guiGadgetY(gWEC.txtDescr);
  gWEC.chkEnabled = checkBox(yDescr, "chkEnabled", Lang("WEC", "chkEnabled"), Lang("WEC", "chkEnabledTT"));
  gWEC.chkExclusive =
      checkBox(yDescr + scaledY(16), "chkExclusive", Lang("WEC", "chkExclusive"), Lang("WEC", "chkExclusiveTT"));
  gWEC.chkWarningBeforeEnd = checkBox(yDescr + scaledY(32), "chkWarningBeforeEnd", Lang("WEC", "chkWarningBeforeEnd"),
                                      Lang("WEC", "chkWarningBeforeEndTT"));
  setVisible(gWEC.chkWarningBeforeEnd, 0);

  const int nRow4 = bottomOf(gWEC.txtWhenReqd) + 1;
  // Placed from the right: the combo's right edge meets that of the field above, and its label is
  // then set to the left of it.
  gWEC.cboHideCueOpt = combo(rightOf(gWEC.txtWhenReqd) - scaledX(178), nRow4, scaledX(178), "cboHideCueOpt",
                             Lang("WEC", "cboHideCueOptTT"));
  const std::string sHideCueOpt = Lang("WEC", "lblHideCueOpt");
  const int nHideWidth = GetTextWidth(sHideCueOpt, 1);
  gWEC.lblHideCueOpt = label(guiGadgetX(gWEC.cboHideCueOpt) - nHideWidth - scaledX(5), nRow4 + scaledY(3), nHideWidth,
                             scaledY(15), sHideCueOpt, GUI_TEXT_RIGHT, "lblHideCueOpt");
  fitToText(gWEC.lblHideCueOpt, 0);
  // Fitting the label can change its width, so it is moved once more to keep its right edge 5
  // units from the combo.
  guiResizeGadget(gWEC.lblHideCueOpt, guiGadgetX(gWEC.cboHideCueOpt) - guiGadgetWidth(gWEC.lblHideCueOpt) - scaledX(5),
                  GUI_KEEP, GUI_KEEP, GUI_KEEP);
}

// These fields begin at x = 136 on the same row as the hotkey fields, so the two groups overlap
// and are not meant to be seen together.
void createAutoStartFields(int nRow) {
  gWEC.txtAutoActivateTime = field(scaledX(136), nRow, scaledX(64), scaledY(kRowHeight), 0, "txtAutoActivateTime",
                                   Lang("WEC", "txtAutoActivateTimeTT"));
  gWEC.lblAutoStartPosition = label(scaledX(210), nRow + scaledY(3), scaledX(40), scaledY(15),
                                    Lang("WEC", "lblAutoStartPosition"), GUI_TEXT_CENTER, "lblAutoStartPosition");
  gWEC.cboAutoActivatePosn =
      combo(scaledX(260), nRow, scaledX(176), "cboAutoActivatePosn", Lang("WEC", "cboAutoActivatePosnTT"));
  gWEC.cboAutoActivateCue =
      combo(scaledX(442), nRow, scaledX(178), "cboAutoActivateCue", Lang("WEC", "cboAutoActivateCueTT"));
}

void createHotkeyFields(int nRow) {
  // Each label in this chain may grow with its caption and pushes along what follows it, so the
  // statements must keep their left-to-right order.
  gWEC.lblHotkeyBank =
      fittedLabel(scaledX(136), nRow + scaledY(3), scaledX(42), Lang("WEC", "lblHotkeyBank"), "lblHotkeyBank");
  gWEC.cboHotkeyBank = combo(nextX(), nRow, scaledX(40), "cboHotkeyBank", Lang("WEC", "cboHotkeyBankTT"));
  gWEC.lblHotkey = fittedLabel(nextX(), nRow + scaledY(3), scaledX(42), Lang("WEC", "lblHotkey"), "lblHotkey");
  gWEC.cboHotkey = combo(nextX(), nRow, scaledX(135), "cboHotkey", Lang("WEC", "cboHotkeyTT"));
  gWEC.lblHotkeyLabel =
      fittedLabel(nextX(), nRow + scaledY(3), scaledX(71), Lang("WEC", "lblHotkeyLabel"), "lblHotkeyLabel");
  gWEC.txtHotkeyLabel =
      field(nextX(), nRow, scaledX(135), scaledY(kRowHeight), 0, "txtHotkeyLabel", Lang("WEC", "txtHotkeyLabelTT"));
}

// The start time in each of the production's four time profiles.
void createTimeOfDayFields(int nRow) {
  // Begins 8 units right of the method combo, which at 100% scale is 11 + 117 + 8 = 136, the same
  // x as the auto-start and hotkey groups.
  gWEC.cntTBC = jixContainerGadget(rightOf(gWEC.cboActivationMethod) + scaledX(8), nRow + scaledY(1), scaledX(223),
                                   scaledY(79), GUI_CONTAINER_FLAT, "cntTBC");
  gWEC.lblTimeProfile =
      label(scaledX(3), 0, scaledX(120), scaledY(15), Lang("Common", "TimeProfile"), 0, "lblTimeProfile");
  gWEC.lblTimeOfDay =
      label(gnNextX + scaledX(4), 0, scaledX(77), scaledY(15), Lang("WEC", "TimeOfDay"), 0, "lblTimeOfDay");
  // The inner height of 84 units is four rows of 21, of which 60 units are in view. The inner
  // width of 195 stays under the outer 217, leaving room for the scroll bar.
  gWEC.scaTBC = jixScrollAreaGadget(0, scaledY(15), scaledX(217), scaledY(60), scaledX(195), scaledY(84),
                                    scaledY(kRowHeight), GUI_SCROLLAREA_BORDERLESS, "scaTBC");
  for (int i = 0; i < 4; i++) {
    const int y = scaledY(kRowHeight * i);
    gWEC.txtTimeProfile[i] =
        field(0, y, scaledX(120), scaledY(kRowHeight), 0, indexed("txtTimeProfile", i).c_str(), "");
    // The profile's name is for display here; the time beside it is the part left enabled.
    setEnabled(gWEC.txtTimeProfile[i], 0);
    gWEC.txtTimeOfDay[i] =
        field(gnNextX + scaledX(4), y, scaledX(77), scaledY(kRowHeight), 0, indexed("txtTimeOfDay", i).c_str(), "");
  }
  jixCloseGadgetList();  // scaTBC
  jixCloseGadgetList();  // cntTBC
  setVisible(gWEC.cntTBC, 0);
}

// The MIDI timecode start time as four two-digit parts hh:mm:ss.ff.
void createMTCStartFields() {
  // Measured from sample text, so the parts suit the font in use and not a fixed number of units.
  const int nPartWidth = GetTextWidth(" 88 ", 1);
  const int nSepWidth = GetTextWidth(":", 1) + 1;
  // Adds four parts, three separators and an allowance of four edge widths. With parts of 20,
  // separators of 4 and edges of 2 pixels that is 80 + 12 + 8 = 100.
  const int nWidth = 4 * nPartWidth + 3 * nSepWidth + 2 * (2 * guiEdgeWidth());
  // Lies exactly at the time-of-day container's corner, so createTimeOfDayFields must have run
  // before.
  gWEC.cntMTCStartTime = jixContainerGadget(guiGadgetX(gWEC.cntTBC), guiGadgetY(gWEC.cntTBC), nWidth, scaledY(21),
                                            GUI_CONTAINER_FLAT, "cntMTCStartTime");
  ownColours(gWEC.cntMTCStartTime, -1, kWhite);
  const std::string sTip = Lang("WQU", "txtMTCStartTimeTT");
  for (int i = 0; i < 4; i++) {
    // Leaves a separator's width before each part after the first: if the first runs from 1 to 21
    // and separators are 4 wide, the second starts at 25.
    const int x = i == 0 ? scaledX(1) : gnNextX + nSepWidth;
    int& nPart = gWEC.txtMTCStartPart[i];
    nPart = field(x, 1, nPartWidth, scaledY(20), GUI_STRING_BORDERLESS | GUI_STRING_NUMERIC | GUI_STRING_CENTER,
                  indexed("txtMTCStartPart", i).c_str(), sTip);
    // Two characters is the limit for one part of the time.
    guiStringSetMaxLength(nPart, 2);
    if (i < 3) {
      const int nRightOfPart = gnNextX;
      gWEC.lblMTCStartSep[i] = label(nRightOfPart + 1, 1, nSepWidth, scaledY(20), ":", GUI_TEXT_CENTER,
                                     indexed("lblMTCStartSep", i).c_str());
      ownColours(gWEC.lblMTCStartSep[i], -1, kWhite);
      gnNextX = nRightOfPart;  // the next part follows the part, not its separator
    }
  }
  jixCloseGadgetList();  // cntMTCStartTime
  setVisible(gWEC.cntMTCStartTime, 0);
}

void createActivationRows() {
  // Measured from txtWhenReqd, as the hide option row is, but 8 units down where that one is 1
  // down. The method combo comes 15 lower still, at 23, just below the 21-unit hide combo that
  // ends at 22.
  const int nRow5 = bottomOf(gWEC.txtWhenReqd) + scaledY(8);
  const std::string sHeading = Lang("WEC", "lblActivationHdg");
  gWEC.lblActivationHdg =
      label(scaledX(7), nRow5, GetTextWidth(sHeading, 1), scaledY(15), sHeading, 0, "lblActivationHdg");
  fitToText(gWEC.lblActivationHdg, 0);
  gWEC.cboActivationMethod = combo(scaledX(11), nRow5 + scaledY(15), scaledX(117), "cboActivationMethod",
                                   Lang("WEC", "cboActivationMethodTT"));
  const int nRow6 = guiGadgetY(gWEC.cboActivationMethod);
  // The four activation groups are laid over one another from this row on. The timecode fields
  // come last because they copy the time-of-day container's position.
  createAutoStartFields(nRow6);
  createHotkeyFields(nRow6);
  createTimeOfDayFields(nRow6);
  createMTCStartFields();

  // Aligned on the right with the auto-activate cue combo: at 100% scale 442 + 178 = 620, less the
  // width of 244, gives x = 376.
  gWEC.cntStandby = jixContainerGadget(rightOf(gWEC.cboAutoActivateCue) - scaledX(244),
                                       bottomOf(gWEC.cboActivationMethod) + scaledY(3), scaledX(244), scaledY(48),
                                       GUI_CONTAINER_FLAT, "cntStandby");
  gWEC.lblStandby = label(scaledX(8), scaledY(4), scaledX(81), scaledY(15), Lang("WEC", "lblStandby"), 0, "lblStandby");
  gWEC.cboStandby = combo(scaledX(8), scaledY(19), scaledX(225), "cboStandby", Lang("WEC", "cboStandbyTT"));
  jixCloseGadgetList();  // cntStandby
}

}  // namespace

void createfmEditCue() {
  // Marks the cue panel as current while its gadgets are made and is put back to 0 at the end, so
  // an early return added in between would leave it set.
  gnCurrentEditorPanelNo = JIX_EDITOR_PANEL_CUE;
  // Needs gWET.cntRight to exist already. The list opened here stays open until the splitter is
  // made, so both panes and the splitter belong to that container.
  jixOpenGadgetList(gWET.cntRight);
  defaultFont(1);
  // Created with no outer size because the splitter sizes its panes; the inner size is what fixes
  // the scrolling range.
  gWEC.scaCueProperties =
      jixScrollAreaGadget(0, 0, 0, 0, gnEditorScaInnerWidth, scaledY(167), 30, GUI_SCROLLAREA_FLAT, "scaCueProperties");
  createHeading();
  const int nRow1 = bottomOf(gWEC.lblCueProperties);
  createCueLabelFields(nRow1);
  createDescriptionRows(nRow1);
  createActivationRows();
  jixCloseGadgetList();  // scaCueProperties
  colorEditorComponent(JIX_EDITOR_PANEL_CUE);
  // Comes after the panel's general colouring, so the scroll area's own background is the last one
  // set.
  guiSetGadgetColor(gWEC.scaCueProperties, GUI_COLOR_BACK, getBackColorFromColorScheme(JIX_COL_CP));

  // The sub-cue panel's place stays shown though empty: a hidden pane would
  // give all its room to the cue panel and take the splitter's position away.
  gWEC.cntSubPlaceHolder = jixContainerGadget(0, 0, 0, 0, 0, "cntSubPlaceHolder");
  jixCloseGadgetList();
  // Takes both panes by number, so they have to exist by now, and the placeholder's gadget list
  // has to be closed.
  gWEC.splEditH = jixSplitterGadget(0, 0, gnEditorScaWidth, guiGadgetHeight(gWET.cntRight), gWEC.scaCueProperties,
                                    gWEC.cntSubPlaceHolder, GUI_SPLITTER_SEPARATOR, "splEditH");
  jixCloseGadgetList();  // cntRight

  // The limits are set before the saved position, so the position is applied to a splitter that
  // already has them.
  WEC_setSplitterHMinSizes();
  guiSetGadgetState(gWEC.splEditH, grEditorOptions.nSplitterPosEditH);
  gnCurrentEditorPanelNo = 0;
  gbWECCreated = 1;
}

// Runs on the main thread, which the first line asserts. It works from the splitter's height at
// the moment of the call, so the lower limit has to be worked out anew when that height changes.
void WEC_setSplitterHMinSizes() {
  assertThreadProc(JIX_THREAD_MAIN, "WEC_setSplitterHMinSizes");
  // Keeps the heading and the cue label row in view however far the splitter is pushed up.
  guiSetGadgetAttribute(gWEC.splEditH, GUI_ATTR_FIRST_MINIMUM, bottomOf(gWEC.txtCue) + scaledY(4));
  // Stops the cue pane from growing past its content plus 4 units. With a splitter of 600 pixels,
  // content of 167, a separator of 7 and a gap of 4, the lower pane keeps at least 422, so the
  // upper one reaches at most 171.
  const int nSecond = guiGadgetHeight(gWEC.splEditH) -
                      guiGetGadgetAttribute(gWEC.scaCueProperties, GUI_ATTR_INNER_HEIGHT) - gnSplitterSeparatorHeight -
                      scaledY(4);
  guiSetGadgetAttribute(gWEC.splEditH, GUI_ATTR_SECOND_MINIMUM, nSecond);
}
