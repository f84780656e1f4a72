// The playlist panel: repeat and random play, the file rows' headings, side
// bar and scroll area (the rows come with each sub-cue shown), the title,
// relative level, transition and the fade and total box, sixteen device rows
// and the test strip; and the file rows themselves, kept in a list with a
// current row that the playlist editor adds to, inserts into and removes from.
#include <algorithm>
#include <string>
#include <utility>

#include "mainwin/SliderControl.h"
#include "ui/InterfaceUtils.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanelParts.h"
#include "windows/SubPanels.h"

using namespace subpanel;
using editorbuild::rgb;
using editorbuild::rightOf;

tyWQPGadgets gWQP;
int bQPCreated = 0;
int gnWQPHighlightGadget = 0;
std::vector<tyWQPFile> gaWQPFile;
int gnWQPFileCurrent = -1;
int gnNextWQPFileIndex = 0;

namespace {

// The caption broken at its blanks into lines nWidth wide in the gadget's
// font (a word wider than that stands on a line of its own).
std::string captionLines(int nGadget, const std::string& sText, int nWidth) {
  std::string sLines, sLine;
  size_t nFrom = 0;
  while (nFrom <= sText.size()) {
    size_t nTo = sText.find(' ', nFrom);
    if (nTo == std::string::npos) nTo = sText.size();
    const std::string sWord = sText.substr(nFrom, nTo - nFrom);
    const std::string sLonger = sLine.empty() ? sWord : sLine + " " + sWord;
    if (!sLine.empty() && GetTextWidthForGadget(sLonger, nGadget) > nWidth) {
      sLines += sLine + "\n";
      sLine = sWord;
    } else {
      sLine = sLonger;
    }
    nFrom = nTo + 1;
  }
  return sLines + sLine;
}

constexpr int kPanelNo = 1011;
constexpr int kGrey = rgb(128, 128, 128), kWhite = rgb(255, 255, 255), kBlack = 0, kTrackBack = rgb(232, 232, 232);
constexpr int kFontBold = 2;
// The fixed event numbers of a file row's container and fields.
constexpr int kRowEvent = 3500;

std::string P(const char* sKey) { return Lang("WQP", sKey); }
std::string C(const char* sKey) { return Lang("Common", sKey); }
int line(int x, int y, int w, int h, const std::string& sName) { return jixLineGadget(x, y, w, h, kBlack, 0, sName); }
// A caption of the grey test strip: white on grey whatever the editor's
// colours, and wider than its base width where its text in the font in use
// needs it, rather than cut off.
int stripLabel(int x, int y, int w, int h, const std::string& sText, int nFlags, const char* sName) {
  const int n = label(x, y, w, h, sText, nFlags, sName);
  widenToText(n, nFlags);
  editorbuild::ownColours(n, kWhite, kGrey);
  return n;
}
// A row's top for its list position.
int rowTop(int nPos) { return sy(21.0 * nPos); }
// Down to the last row's bottom: the tops are each rounded from the scaled
// pitch, so the pitch times the count can fall a pixel short of it (1.5:
// the third row at 63 and 32 high, against 94).
void setFilesInnerHeight() {
  const int n = static_cast<int>(gaWQPFile.size());
  guiSetGadgetAttribute(gWQP.scaFiles, GUI_ATTR_INNER_HEIGHT, n > 0 ? rowTop(n - 1) + sy(21) : 0);
}
void moveRowTo(const tyWQPFile& r, int y) {
  if (guiIsGadget(r.cntFile)) guiResizeGadget(r.cntFile, GUI_KEEP, y, GUI_KEEP, GUI_KEEP);
}

void createHeadingsAndFiles() {
  const int nH = sy(22), nF = plusY(nH, 15);
  const std::string sRepeat = P("chkPLRepeat"), sRandom = P("chkPLRandom");
  gWQP.chkPLRepeat = check(guiGadgetX(gWQP.txtSubDescr), 0, sx(30) + GetTextWidth(sRepeat, 1), sy(17), sRepeat,
                           "chkPLRepeat", P("chkPLRepeatTT"));
  gWQP.chkPLRandom = check(nextX(4), 0, sx(30) + GetTextWidth(sRandom, 1), sy(17), sRandom, "chkPLRandom",
                           P("chkPLRandomTT"));
  gWQP.lblNo = label(sx(40), nH, sx(30), sy(15), C("No."), 0, "lblNo");
  gWQP.lblFile = label(gnNextX, nH, sx(76), sy(15), C("AudioFile"), 0, "lblFile");
  // A longer heading moves the check box right; the headings after it keep
  // their columns.
  const int nColumnsX = gnNextX + sx(120);
  guiResizeGadget(gWQP.lblFile, GUI_KEEP, GUI_KEEP, std::max(sx(76), oneLineWidth(gWQP.lblFile)), GUI_KEEP);
  gnNextX = rightOf(gWQP.lblFile);
  gWQP.chkShowFileFolders = check(gnNextX, plusY(nH, -2), sx(120), sy(17), C("ShowFileFolders"), "chkShowFileFolders");
  gnNextX = nColumnsX;
  gWQP.lblLength = label(nextX(100), nH, sx(68), sy(15), C("FileLength"), 0, "lblLength");
  gWQP.lblStartAt = label(gnNextX, nH, sx(54), sy(15), C("StartAt"), 0, "lblStartAt");
  gWQP.lblEndAt = label(gnNextX, nH, sx(54), sy(15), C("EndAt"), 0, "lblEndAt");
  gWQP.lblPlayLength = label(gnNextX, nH, sx(68), sy(15), C("PlayLength"), 0, "lblPlayLength");
  gWQP.cntPlaylistSideBar = jixContainerGadget(sx(3), plusY(nF, -2), sx(30), sy(121), 0, "cntPlaylistSideBar");
  setAllowEditorColors(gWQP.cntPlaylistSideBar, 0);
  for (int i = 0; i < 4; i++)
    gWQP.imgButtonTBS[i] =
        jixStandardButton(sx(3), sy(24.0 * i), sx(24), sy(24), kSideButtons[i], indexed("imgButtonTBS", i));
  // "Ren" in English, like every other caption read in the chosen language.
  gWQP.cmdRename = button(0, sy(98), sx(30), sy(23), P("cmdRename"), "cmdRename");
  jixCloseGadgetList();  // cntPlaylistSideBar
  // Rows left from an earlier editor window lose their gadgets; the list keeps them.
  for (const tyWQPFile& r : gaWQPFile)
    if (r.cntFile > 0) condFreeGadget(r.cntFile);
  gnWQPHighlightGadget = 0;
  const int nWidth = sx(589);
  gWQP.scaFiles = jixScrollAreaGadget(sx(36), nF, nWidth, sy(21 * 7), nWidth - guiScrollBarWidth() - 2 * guiEdgeWidth(),
                                      sy(21 * 7), sy(21), GUI_SCROLLAREA_BORDERLESS, "scaFiles");
  jixCloseGadgetList();  // scaFiles
  gWQP.lnDropMarker =
      line(sx(36), nF, guiGetGadgetAttribute(gWQP.scaFiles, GUI_ATTR_INNER_WIDTH), 2, "lnDropMarker");
  setVisible(gWQP.lnDropMarker, 0);
}

// The fade row inside its box: when a caption is too wide for the font in
// use, the row is laid out again from the box's left side, each caption as
// wide as it needs and the gaps as before.
void fitFadeRow() {
  const int nIn = gWQP.lblPLFadeInTime, nOut = gWQP.lblPLFadeOutTime;
  if (oneLineWidth(nIn) <= guiGadgetWidth(nIn) && oneLineWidth(nOut) <= guiGadgetWidth(nOut)) return;
  const auto place = [](int n, int x, int w) { guiResizeGadget(n, x, GUI_KEEP, w, GUI_KEEP); };
  place(nIn, sx(5), std::max(guiGadgetWidth(nIn), oneLineWidth(nIn)));
  place(gWQP.txtPLFadeInTime, plusX(rightOf(nIn), 3), guiGadgetWidth(gWQP.txtPLFadeInTime));
  place(nOut, plusX(rightOf(gWQP.txtPLFadeInTime), 6), std::max(guiGadgetWidth(nOut), oneLineWidth(nOut)));
  place(gWQP.txtPLFadeOutTime, plusX(rightOf(nOut), 3), guiGadgetWidth(gWQP.txtPLFadeOutTime));
  // Still wider than its box: the two captions share the room the fields
  // leave and take two lines each.
  const int nBoxRight = sx(296);
  if (rightOf(gWQP.txtPLFadeOutTime) <= nBoxRight) return;
  const int nFields = guiGadgetWidth(gWQP.txtPLFadeInTime) + guiGadgetWidth(gWQP.txtPLFadeOutTime);
  const int w = (nBoxRight - sx(5) - nFields - sx(3) - sx(6) - sx(3)) / 2;
  for (int n : {nIn, nOut}) guiResizeGadget(n, GUI_KEEP, sy(45), w, sy(26));
  place(nIn, sx(5), w);
  place(gWQP.txtPLFadeInTime, plusX(rightOf(nIn), 3), guiGadgetWidth(gWQP.txtPLFadeInTime));
  place(nOut, plusX(rightOf(gWQP.txtPLFadeInTime), 6), w);
  place(gWQP.txtPLFadeOutTime, plusX(rightOf(nOut), 3), guiGadgetWidth(gWQP.txtPLFadeOutTime));
}

void createTitleLevelAndFades() {
  gWQP.lblPLTitle = label(sx(10), 0, sx(61), sy(15), P("lblPLTitle"), 0, "lblPLTitle");
  // A heading longer in another language widens rather than being cut off.
  widenToText(gWQP.lblPLTitle, 0);
  gWQP.txtPLTitle = field(sx(9), sy(16), sx(254), sy(21), "txtPLTitle", "", "", JIX_STRING_READONLY);
  gWQP.lblRelLevel = label(sx(277), 0, sx(140), sy(15), P("lblRelLevel"), GUI_TEXT_CENTER, "lblRelLevel");
  gWQP.sldRelLevel =
      slider("QP_Percent", gWQP.cntInfoBelowFiles, sx(277), sy(16), sx(140), sy(21), 8, 100);
  // Headings too wide for the font in use widen to the right; the time's
  // heading and field then move right together where there is room.
  gWQP.lblTransType = label(sx(434), 0, sx(113), sy(15), P("lblTransType"), 0, "lblTransType");
  gWQP.cboTransType = combo(sx(435), sy(16), sx(104), sy(21), "cboTransType", P("cboTransTypeTT"));
  gWQP.lblTransTime = headingBeside(gWQP.lblTransType, sx(547), sx(64), P("lblTransTime"), "lblTransTime");
  gWQP.txtTransTime = field(fieldBelowHeading(gWQP.lblTransTime, sx(64)), sy(16), sx(64), sy(21), "txtTransTime",
                            P("txtTransTimeTT"));
  const std::string sApply = P("cmdApplyToAll");
  gWQP.cmdApplyToAll = jixButtonGadget(sx(435), sy(40), sx(178), GetTextWidth(sApply, 1) < sx(170) ? sy(23) : sy(35),
                                       sApply, GUI_BUTTON_MULTILINE, "cmdApplyToAll");
  // A push button draws its caption on the lines it is given: the caption
  // too wide for one line takes the two the taller button has room for.
  if (GetTextWidth(sApply, 1) >= sx(170)) guiSetGadgetText(gWQP.cmdApplyToAll, captionLines(gWQP.cmdApplyToAll, sApply, sx(170)));
  jixGadgetToolTip(gWQP.cmdApplyToAll, P("cmdApplyToAllTT"));
  gWQP.lnPlayList[0] = line(sx(4), sy(44), sx(426), 1, "lnPlayList[0]");
  gWQP.lnPlayList[1] = line(sx(4), sy(72), sx(426), 1, "lnPlayList[1]");
  gWQP.lnPlayList[2] = line(sx(4), sy(44), 1, sy(28), "lnPlayList[2]");
  gWQP.lnPlayList[3] = line(sx(299), sy(44), 1, sy(28), "lnPlayList[3]");
  gWQP.lnPlayList[4] = line(sx(430), sy(44), 1, sy(28), "lnPlayList[4]");
  gWQP.lblPLFadeInTime = label(sx(9), sy(52), sx(104), sy(15), P("lblPLFadeInTime"), GUI_TEXT_RIGHT, "lblPLFadeInTime");
  gWQP.txtPLFadeInTime = field(sx(116), sy(48), sx(41), sy(21), "txtPLFadeInTime", P("txtPLFadeInTimeTT"));
  gWQP.lblPLFadeOutTime =
      label(sx(163), sy(52), sx(76), sy(15), P("lblPLFadeOutTime"), GUI_TEXT_RIGHT, "lblPLFadeOutTime");
  gWQP.txtPLFadeOutTime = field(sx(242), sy(48), sx(41), sy(21), "txtPLFadeOutTime", P("txtPLFadeOutTimeTT"));
  fitFadeRow();
  gWQP.lblPLTotalTime = rightLabel(sx(301), sy(52), sx(58), sy(15), P("lblPLTotalTime"), "lblPLTotalTime", sx(300));
  gWQP.txtPLTotalTime = field(sx(362), sy(48), sx(65), sy(21), "txtPLTotalTime", "", "", JIX_STRING_READONLY);
}

void createDeviceRow(int d) {
  const int r = sy(22.0 * d);
  // Wide enough for the two-digit rows, still centred on x 8 of the row.
  gWQP.lblPLDevNo[d] = label(0, plusY(r, 4), sx(16), sy(15), std::to_string(d + 1), GUI_TEXT_CENTER,
                             indexed("lblPLDevNo", d));
  gWQP.cboPLLogicalDev[d] =
      combo(sx(21), r, sx(127), sy(21), indexed("cboPLLogicalDev", d), P("cboPLLogicalDevTT"));
  gWQP.cboPLTracks[d] = combo(sx(152), r, sx(43), sy(21), indexed("cboPLTracks", d));
  // The trim's list as wide as "0dB" needs, the level slider giving up the room.
  gWQP.cboSubTrim[d] = combo(sx(197), r, sx(46), sy(21), indexed("cboSubTrim", d));
  gWQP.sldLevel[d] = slider("QP_Level_" + std::to_string(d + 1), gWQP.scaDevs, sx(245), r, sx(126), sy(21), 6, 1000);
  gWQP.txtSubDBLevel[d] = field(sx(371), r, sx(35), sy(21), indexed("txtSubDBLevel", d));
  setNumberField(gWQP.txtSubDBLevel[d]);
  gWQP.sldPan[d] = slider("QP_Pan_" + std::to_string(d + 1), gWQP.scaDevs, sx(417), r, sx(105), sy(21), 2, 1000);
  gWQP.btnPLCenter[d] =
      button(sx(522), r, sx(47), sy(21), Lang("Btns", "Center"), indexed("btnPLCenter", d), Lang("Btns", "CenterTT"));
  gWQP.txtSubPan[d] = field(sx(570), r, sx(33), sy(21), indexed("txtSubPan", d), "", "", GUI_STRING_NUMERIC);
}

void createDevices() {
  gWQP.lblPLSoundDevices = label(sx(9), sy(75), sx(120), sy(15), P("lblPLSoundDevices"), 0, "lblPLSoundDevices");
  jixSetGadgetFont(gWQP.lblPLSoundDevices, kFontBold);
  gWQP.lblPLTracks = label(sx(159), sy(75), sx(43), sy(15), P("lblPLTracks"), 0, "lblPLTracks");
  gWQP.lblSubTrim = label(nextX(2), sy(75), sx(43), sy(15), C("Trim"), 0, "lblSubTrim");
  gWQP.lblPLMasterLevels =
      label(nextX(2), sy(75), sx(129), sy(15), P("lblPLMasterLevels"), GUI_TEXT_CENTER, "lblPLMasterLevels");
  gWQP.lblMastDb = label(gnNextX, sy(75), sx(35), sy(15), C("dB"), GUI_TEXT_CENTER, "lblMastDb");
  gWQP.lblSubPan = label(nextX(20), sy(75), sx(87), sy(15), C("Pan"), GUI_TEXT_CENTER, "lblSubPan");
  const int nWidth = sx(620);
  gWQP.scaDevs = jixScrollAreaGadget(sx(5), sy(91), nWidth, sy(87), nWidth - guiScrollBarWidth() - 2 * guiEdgeWidth(),
                                     sy(22 * JIX_WQP_DEVS), sy(30), GUI_SCROLLAREA_BORDERLESS, "scaDevs");
  for (int d = 0; d < JIX_WQP_DEVS; d++) createDeviceRow(d);
  jixCloseGadgetList();  // scaDevs
}

void createTestStrip() {
  gWQP.cntTest = jixContainerGadget(sx(6), sy(183), sx(624), sy(50), GUI_CONTAINER_SINGLE, "cntTest");
  editorbuild::ownColours(gWQP.cntTest, -1, kGrey);
  gWQP.lblPLTest = label(sx(2), sy(5), sx(32), sy(15), C("Test"), GUI_TEXT_RIGHT, "lblPLTest");
  jixSetGadgetFont(gWQP.lblPLTest, kFontBold);
  // Wider to the right for a longer caption: the strip follows it.
  guiResizeGadget(gWQP.lblPLTest, GUI_KEEP, GUI_KEEP, std::max(sx(32), oneLineWidth(gWQP.lblPLTest)), GUI_KEEP);
  editorbuild::ownColours(gWQP.lblPLTest, kWhite, kGrey);
  gnNextX = rightOf(gWQP.lblPLTest);
  gWQP.cboPLTestMode = combo(nextX(4), sy(2), sx(170), sy(21), "cboPLTestMode");
  gWQP.btnPLRewind = jixStandardButton(nextX(4), sy(1), sx(24), sy(24), kBtnRewind, "btnPLRewind");
  gWQP.btnPLPlay = jixStandardButton(gnNextX, sy(1), sx(24), sy(24), kBtnPlay, "btnPLPlay");
  gWQP.btnPLPause = jixStandardButton(guiGadgetX(gWQP.btnPLPlay), sy(1), sx(24), sy(24), kBtnPause, "btnPLPause");
  setVisible(gWQP.btnPLPause, 0);
  gWQP.btnPLFadeOut = jixStandardButton(gnNextX, sy(1), sx(24), sy(24), kBtnFadeOut, "btnPLFadeOut");
  gWQP.btnPLStop = jixStandardButton(gnNextX, sy(1), sx(24), sy(24), kBtnStop, "btnPLStop");
  gWQP.btnPLShuffle = jixStandardButton(gnNextX, sy(1), sx(24), sy(24), kBtnShuffle, "btnPLShuffle");
  gWQP.lblPlayOrder = stripLabel(nextX(7), 0, sx(281), sy(26), P("lblPlayOrder"), 0, "lblPlayOrder");
  gWQP.lblPLInfo = stripLabel(sx(5), sy(28), sx(81), sy(18), "", GUI_TEXT_CENTER, "lblPLInfo");
  gWQP.lblPLTestFile = stripLabel(sx(90), sy(28), sx(39), sy(18), P("lblPLTestFile"), GUI_TEXT_RIGHT, "lblPLTestFile");
  gWQP.sldFileProg = slider("QP_FileProg", gWQP.cntTest, sx(133), sy(26), sx(220), sy(18), 0, 1000);
  gWQP.lblPLThisTest = stripLabel(sx(354), sy(28), sx(34), sy(18), C("Test") + ":", GUI_TEXT_RIGHT, "lblPLThisTest");
  gWQP.sldTestProg = slider("QP_TestProg", gWQP.cntTest, sx(392), sy(26), sx(220), sy(18), 0, 1000);
  jixCloseGadgetList();  // cntTest
}

void fillPlaylist(tySubPanelFrame& f) {
  takeFrame(gWQP, f, gWQP.scaPlaylist, gWQP.cntSubDetailP);
  createHeadingsAndFiles();
  gWQP.cntInfoBelowFiles = jixContainerGadget(0, sy(187), guiGadgetWidth(f.cntSubDetail), sy(233), 0, "cntInfoBelowFiles");
  createTitleLevelAndFades();
  createDevices();
  createTestStrip();
  jixCloseGadgetList();  // cntInfoBelowFiles
}

}  // namespace

void createfmEditQP() {
  gWQP = tyWQPGadgets{};
  createSubPanelFrame(kPanelNo, "scaPlaylist", "cntSubDetailP", fillPlaylist);
  bQPCreated = 1;
}

// ---- The file rows.

void createWQPFile() {
  const int nPos = gnWQPFileCurrent < 0 ? 0 : gnWQPFileCurrent + 1;
  gaWQPFile.insert(gaWQPFile.begin() + nPos, tyWQPFile{});
  gnWQPFileCurrent = nPos;
  tyWQPFile& r = gaWQPFile[nPos];
  const int nSavedPanel = gnCurrentEditorPanelNo;
  gnCurrentEditorPanelNo = kPanelNo;
  jixOpenGadgetList(gWQP.scaFiles);
  editorbuild::defaultFont(1);
  r.nIndex = gnNextWQPFileIndex;
  const int n = r.nIndex;
  r.cntFile = jixContainerGadget(0, rowTop(nPos), guiGetGadgetAttribute(gWQP.scaFiles, GUI_ATTR_INNER_WIDTH), sy(21), 0,
                                 indexed("cntFile", n), kRowEvent);
  r.txtTrkNo = jixStringGadget(0, 0, sx(30), sy(21), "", JIX_STRING_READONLY, indexed("txtTrkNo", n), kRowEvent + 1);
  r.txtFileNameP =
      jixStringGadget(gnNextX, 0, sx(272), sy(21), "", JIX_STRING_READONLY, indexed("txtFileNameP", n), kRowEvent + 2);
  r.cmdBrowse = jixButtonGadget(gnNextX, 0, sx(20), sy(20), "...", 0, indexed("cmdBrowse", n), kRowEvent + 3);
  r.txtLength =
      jixStringGadget(nextX(4), 0, sx(68), sy(21), "", JIX_STRING_READONLY, indexed("txtLength", n), kRowEvent + 4);
  r.txtStartAt = jixStringGadget(gnNextX, 0, sx(54), sy(21), "", 0, indexed("txtStartAt", n), kRowEvent + 5);
  r.txtEndAt = jixStringGadget(gnNextX, 0, sx(54), sy(21), "", 0, indexed("txtEndAt", n), kRowEvent + 6);
  r.txtPlayLength =
      jixStringGadget(gnNextX, 0, sx(68), sy(21), "", JIX_STRING_READONLY, indexed("txtPlayLength", n), kRowEvent + 7);
  guiSetGadgetColor(r.txtTrkNo, GUI_COLOR_BACK, kTrackBack);
  guiSetGadgetColor(r.txtTrkNo, GUI_COLOR_FRONT, kBlack);
  jixCloseGadgetList();  // cntFile
  gnNextWQPFileIndex++;
  setFilesInnerHeight();
  jixCloseGadgetList();  // scaFiles
  gnCurrentEditorPanelNo = nSavedPanel;
}

int insertWQPFile() {
  if (gaWQPFile.empty()) return 0;
  if (gnWQPFileCurrent < 0) return -1;
  const int nA = gnWQPFileCurrent;
  createWQPFile();  // after A, current
  std::swap(gaWQPFile[nA], gaWQPFile[nA + 1]);
  for (size_t i = 0; i < gaWQPFile.size(); i++) moveRowTo(gaWQPFile[i], rowTop(static_cast<int>(i)));
  gnWQPFileCurrent = nA;
  setFilesInnerHeight();
  return nA;
}

int removeWQPFile() {
  if (gnWQPFileCurrent < 0) return -1;
  const int c = gnWQPFileCurrent;
  jixOpenGadgetList(gWQP.scaFiles);
  condFreeGadget(gaWQPFile[c].cntFile);
  gaWQPFile.erase(gaWQPFile.begin() + c);
  int i = gaWQPFile.empty() ? -1 : (c > 0 ? c - 1 : 0);
  gnWQPFileCurrent = i;
  const int m = static_cast<int>(gaWQPFile.size()) - 1;
  if (i >= 0 && i <= m) {
    // The rows after the current one close up; the current one stays where it is.
    int y = rowTop(i);
    for (int k = i + 1; k <= m; k++) {
      y = plusY(y, 21);
      moveRowTo(gaWQPFile[k], y);
    }
    if (i < m) i++;
    if (gaWQPFile[i].nFileNameLen == 0 && i > 0) i--;
    gnWQPFileCurrent = i;
  }
  setFilesInnerHeight();
  jixCloseGadgetList();  // scaFiles
  return i;
}

void setWQPFileCurrRowPos() {
  if (gnWQPFileCurrent >= 0) moveRowTo(gaWQPFile[gnWQPFileCurrent], rowTop(gnWQPFileCurrent));
}

int WQP_rowTop(int nPos) { return rowTop(nPos); }
