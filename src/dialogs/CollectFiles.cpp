// The collect production files window: the folder chosen, the options, the
// table of the space the collection needs, the start of the collect-files
// thread and, when it ends, the production saved in the folder with its
// colour file and device maps, the report, and the switch to the collected
// production or the reload of the former one.
#include "dialogs/fmCollectFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/ColorHandler.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "mainwin/FileCommands.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/PrefsFile.h"
#include "mainwin/ToolBar.h"
#include "model/CueCommon.h"
#include "platform/sys/Sys.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileValues.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

tyWPF grWPF;
bool gbWPFInclDevMaps = false;

namespace {

constexpr int kMenuReturn = 1, kMenuEscape = 2;
constexpr int kLockSiteSpaceTable = 4011;
constexpr int kNormalFont = 1, kBoldFont = 2;
constexpr int kFixedDrive = 3, kRamDisk = 6;
constexpr int kEdge = 2;   // the width of a sunken 3-D edge
constexpr int kRowAudio = 0, kRowPlaylist = 1, kRowImage = 2, kRowVideo = 3, kRowOther = 4, kRowFiles = 5,
              kRowSize = 6;
constexpr int kColFiles = 0, kColAlready = 1, kColToCopy = 2;
constexpr int kFileFormatVideo = 3, kFileFormatImage = 4;
constexpr const char* kColorFileName = "jix_colors.jixc";
constexpr const char* kOldColorFileName = "jix_colors.jxc";

tyWindowPos& savedPosition() { return windowPrefs("ProdFolder"); }

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

std::string withFolderSlash(const std::string& s) { return s.empty() || s.back() == '/' ? s : s + "/"; }
// Paths are compared as they are spelt: on this system "Show/" and "show/"
// are two folders, and "a.wav" and "A.wav" two files.
bool startsWith(const std::string& s, const std::string& sPrefix) {
  return !sPrefix.empty() && s.compare(0, sPrefix.size(), sPrefix) == 0;
}

// The production's file name in the folder: its own, or for a production
// not saved yet the name a save proposes from its title; "" when it has
// neither, and then it cannot be collected. A save writes the current
// format only, so a file of an earlier one is named as it will be written
// (else the recent files would name a file the folder never gets).
std::string collectedFileName() {
  if (const std::string sOwn = getFileNamePart(gsCueFile); !sOwn.empty())
    return lowerCaseText(getExtensionPart(sOwn)) == "jix11" ? sOwn : ignoreExtension(sOwn) + ".jix11";
  const std::string sStem = suggestFileNameFromTitle(grProd.sTitle);
  return sStem.empty() ? "" : sStem + ".jix11";
}

// Only into a folder that is there (names without one would land in the
// program's working folder), and only a production with a name to be saved
// under there.
bool canCollect() { return grWPF.bFolderKnown && !collectedFileName().empty(); }

std::string devMapExportPath() {
  return grWPF.sCollectFolder + prodIdFileName(ignoreExtension(collectedFileName()), grProd.sProdId, ".jixdx");
}

void count(int nRow, int64_t qSize, bool bAlready) {
  auto& a = grWPF.aCount;
  for (int r : {nRow, kRowFiles}) {
    a[static_cast<size_t>(r)][kColFiles]++;
    if (grWPF.bFolderKnown) a[static_cast<size_t>(r)][bAlready ? kColAlready : kColToCopy]++;
  }
  a[kRowSize][kColFiles] += qSize;
  if (grWPF.bFolderKnown) a[kRowSize][bAlready ? kColAlready : kColToCopy] += qSize;
}

// The item kinds the collection handles, by table row; -1 others.
int rowOfItem(const tySub& s, const tyAud& k) {
  if (s.bSubPlaceHolder || k.bAudPlaceHolder || !s.bSubTypeHasAuds) return -1;
  if (s.sSubType == "F") return kRowAudio;
  if (s.sSubType == "P") return grCollectOptions.bExcludePlaylists ? -1 : kRowPlaylist;
  if (s.sSubType == "A") return k.nFileFormat == kFileFormatImage ? kRowImage : k.nFileFormat == kFileFormatVideo ? kRowVideo : -1;
  // The MIDI files control sends play: the folder lacking them, the show
  // taken elsewhere could not send them. They have no row of their own.
  if (s.sSubType == "M") return kRowOther;
  return -1;
}

void countMedia() {
  std::vector<std::string> aSeen;
  for (int i = 1; i <= gnLastCue; ++i)
    for (int j = aCue[i].nFirstSubIndex; j > 0; j = aSub[j].nNextSubIndex)
      for (int k = aSub[j].bSubTypeHasAuds ? aSub[j].nFirstAudIndex : 0; k > 0; k = aAud[k].nNextAudIndex) {
        const int nRow = rowOfItem(aSub[j], aAud[k]);
        if (nRow < 0) continue;
        const std::string& sName = aAud[k].sFileName;
        if (std::find(aSeen.begin(), aSeen.end(), sName) != aSeen.end()) continue;
        aSeen.push_back(sName);
        const bool bAlready = grWPF.bFolderKnown && (sysFileExists(grWPF.sCollectFolder + safeFileNamePart(getFileNamePart(sName))) ||
                                                     startsWith(sName, grWPF.sCollectFolder));
        count(nRow, sysFileSize(sName), bAlready);
      }
}

void countOtherFiles() {
  if (sysFileExists(gsCueFile))
    count(kRowOther, sysFileSize(gsCueFile), gsCueFile == grWPF.sCollectFolder + collectedFileName());
  if (grCollectOptions.bCopyColorFile) {
    const bool bFound = WPF_checkColorFileAlreadyExists();
    const int64_t qSize = bFound ? sysFileSize(grWPF.sColorFile) : 4096;
    auto& a = grWPF.aCount;
    // Counted whether or not the folder is known.
    for (int r : {kRowOther, kRowFiles}) {
      a[static_cast<size_t>(r)][kColFiles]++;
      a[static_cast<size_t>(r)][bFound ? kColAlready : kColToCopy]++;
    }
    a[kRowSize][kColFiles] += qSize;
    a[kRowSize][bFound ? kColAlready : kColToCopy] += qSize;
  }
  if (gbWPFInclDevMaps) {
    const bool bFound = WPF_checkDevMapsFileAlreadyExists();
    int64_t qSize = 2048;
    if (bFound) qSize = sysFileSize(grWPF.sDevMapFile);
    else if (!grProd.sDevMapFile.empty() && sysFileExists(grProd.sDevMapFile)) qSize = sysFileSize(grProd.sDevMapFile);
    auto& a = grWPF.aCount;
    // Written anew: to be copied even when an export lies there.
    for (int r : {kRowOther, kRowFiles}) {
      a[static_cast<size_t>(r)][kColFiles]++;
      if (bFound) a[static_cast<size_t>(r)][kColAlready]++;
      a[static_cast<size_t>(r)][kColToCopy]++;
    }
    a[kRowSize][kColFiles] += qSize;
    if (bFound) a[kRowSize][kColAlready] += qSize;
    a[kRowSize][kColToCopy] += qSize;
  }
}

void drawTable() {
  const int c = gWPF.cvsSpaceReqd;
  if (!c || !guiStartDrawingCanvas(c)) return;
  static const char* kRowKeys[WPF_ROWS] = {"TypeF", "TypeP", "TypeAI", "TypeAV", "Other", "TotalFiles", "TotalSize"};
  int nCol0 = 0;
  for (int r = 0; r < WPF_ROWS; ++r) {
    if (guiIsFont(r >= kRowFiles ? kBoldFont : kNormalFont)) guiDrawingFont(r >= kRowFiles ? kBoldFont : kNormalFont);
    nCol0 = std::max(nCol0, guiTextWidth(Lang("WPF", kRowKeys[r])));
  }
  guiStopDrawing();
  nCol0 += sx(20);
  const int nCol = sx(80), nHeader = sy(30), nRow = sy(18);
  const int w = nCol0 + 3 * nCol + 4 * kEdge + 2, h = nHeader + WPF_ROWS * nRow + 4 * kEdge;
  guiResizeGadget(c, GUI_KEEP, GUI_KEEP, w, h);
  if (!guiStartDrawingCanvas(c)) return;
  constexpr int kText = 0x303030, kLine = 0xC0C0C0, kTotalLine = 0x404040;
  guiBox(0, 0, w, h, 0xFFFFFF);
  guiBox(0, 0, w, nHeader, 0xEEEEEE);
  if (guiIsFont(kNormalFont)) guiDrawingFont(kNormalFont);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  guiDrawText(sx(4), sy(2), Lang("WPF", "colFileType"), kText);
  const char* kColKeys[WPF_COLS] = {"colFiles", "ColAlready", "ColToCopy"};
  for (int k = 0; k < WPF_COLS; ++k) WrapTextCenter(nCol0 + k * nCol, sy(2), Lang("WPF", kColKeys[k]), nCol - 2, kText, -1);
  const auto& a = grWPF.aCount;
  for (int r = 0; r < WPF_ROWS; ++r) {
    const int y = nHeader + r * nRow;
    guiLine(0, y, w, y, r == kRowFiles ? kTotalLine : kLine);
    const int nFont = r >= kRowFiles ? kBoldFont : kNormalFont;
    if (guiIsFont(nFont)) guiDrawingFont(nFont);
    guiDrawText(sx(4), y + sy(2), Lang("WPF", kRowKeys[r]), kText);
    for (int k = 0; k < WPF_COLS; ++k) {
      std::string s;
      if (r == kRowPlaylist && grCollectOptions.bExcludePlaylists) s = k == kColFiles ? "x" : "";
      else if (k == kColFiles || grWPF.bFolderKnown)
        s = r == kRowSize ? WPF_formatSize(a[static_cast<size_t>(r)][static_cast<size_t>(k)])
                          : std::to_string(a[static_cast<size_t>(r)][static_cast<size_t>(k)]);
      if (s.empty()) continue;
      const int tw = guiTextWidth(s);
      guiDrawText(nCol0 + k * nCol + (nCol - tw) / 2, y + sy(2), s, kText);
    }
  }
  guiDrawingMode(GUI_DRAW_DEFAULT);
  guiStopDrawing();
}

void setCollectToolTip() {
  std::string sLast = getLastPathComponent(grWPF.sCollectFolder);
  while (!sLast.empty() && (sLast.back() == '/' || sLast.back() == '\\')) sLast.pop_back();
  jixGadgetToolTip(gWPF.btnCollect, LangWithParams("WPF", "btnCollectTT", sLast));
}

// With "Do NOT switch" the program goes back to the production's former
// file, read again, so that its items name their former files once more.
void reopenFormerFile() {
  gsCueFile = grWPF.sOrigCueFile;
  gsCueFolder = grWPF.sOrigCueFolder;
  jixMessageRequester(Lang("WPF", "Window"), LangWithParams("WPF", "Reopening", gsCueFile), MB_OK);
  closeAndReopenCurrCueFile();
}

// The window closed on a collection that was cancelled: the production was
// moved to the folder for it. Not switching, the former file is in use
// again, as after a finished collection (else a save would go to the folder
// the user chose not to work in); switching, or with no former file, the
// program names the production where it now stands.
void leaveCancelledCollection() {
  if (!grCollectOptions.bSwitch && !grWPF.sOrigCueFile.empty()) {
    reopenFormerFile();
    return;
  }
  updateRFL("");
  WMN_setWindowTitle();
}

void cancelOrClose() {
  if (grWPF.bCollecting.load()) grWPF.bCancel = true;
  else WPF_Form_Unload(2);
}

// The production written in the folder, with its colour file and device
// maps, and the report; the thread has copied the media by now.
void finishCollection() {
  const bool bCancelled = grWPF.bCancel.load();
  std::string sSummary;
  auto line = [&](const std::string& s) { sSummary += (sSummary.empty() ? "" : "\n") + s; };
  const int nCopied = grWPF.nCopied.load();
  if (nCopied > 0) line(LangWithParams("WPF", "FilesCopied", std::to_string(nCopied)));
  // The production goes into the folder whenever it moved there or an item
  // now uses a copy, also when every file was found there already: else the
  // folder would lack the production that the program and the recent files
  // now name there.
  const bool bWrite = nCopied > 0 || grWPF.nRepointed.load() > 0 || gsCueFile != grWPF.sOrigCueFile;
  if (!bCancelled && bWrite) {
    guiSetGadgetText(gWPF.lblStatus, LangWithParams("WPF", "Saving", grWPF.sNewCueFile));
    gbSaveAsReqd = false;
    if (writeXMLCueFile(false, 0, false)) line(LangWithParams("WPF", "CueFileCopied", getFileNamePart(gsCueFile)));
    WET_setWindowTitle();
    ++grWPF.nDone;
    WPF_DrawProgress(grWPF.nDone.load(), grWPF.nFilesToCopy);
    guiSetGadgetText(gWPF.lblStatus, "");
  }
  if (!bCancelled && grCollectOptions.bCopyColorFile && saveXMLColorFile(grWPF.sCollectFolder))
    line(Lang("WPF", "ColorFileCopied"));
  if (!bCancelled && gbWPFInclDevMaps) {
    gsDevMapExportFolder = grWPF.sCollectFolder;
    if (!writeXMLDevMapFile(grProd.sDevMapName, grProd.sProdId, false, true).empty())
      line(Lang("DevMap", "DevMapFileExported"));
  }
  // A folder that lacks some of the production's files is no finished
  // collection: the user is told which ones, before taking the folder away.
  const bool bIncomplete = !bCancelled && !grWPF.aNotCollected.empty();
  if (bIncomplete) {
    line(Lang("WPF", "NotCollected"));
    for (const std::string& s : grWPF.aNotCollected) line(s);
  }
  setMouseCursorNormal();
  const std::string sTitle = Lang("WPF", "Window");
  if (bCancelled)
    jixMessageRequester(sTitle, Lang("WPF", "Canceled") + "\n" + sSummary, MB_OK | MB_ICONWARNING);
  else
    jixMessageRequester(sTitle, Lang("WPF", "Done") + "\n" + sSummary,
                        MB_OK | (bIncomplete ? MB_ICONWARNING : MB_ICONINFORMATION));
  waitForAThreadToEnd(JIX_THREAD_COLLECT_FILES, 1000);
  if (bCancelled) {
    grWPF.bMovedForCancelled = true;
    grWPF.bCancel = false;
    WPF_enableControls(true);
    WPF_drawSpaceReqdCanvas();
    return;
  }
  grWPF.bMovedForCancelled = false;
  WPF_Form_Unload(0);
  // A production that had no file has none to be read again from: the
  // program goes on with the one now in the folder, as when switching.
  if (!grCollectOptions.bSwitch && grWPF.sOrigCueFile.empty()) {
    updateRFL("");
    WMN_setWindowTitle();
  } else if (!grCollectOptions.bSwitch) {
    reopenFormerFile();
  }
}

}  // namespace

int WPF_Form_Show(int bModal, int nModalOption) {
  if (grWPF.bCollecting.load()) return 0;
  if (checkDataChanged(1)) return 0;
  if (!guiIsWindow(WPF)) {
    if (!createfmCollectFiles()) return 0;
    // With no place saved this centres the window, which its builder does not.
    setFormPosition(WPF, savedPosition(), -1, false);
  }
  setWindowModal(WPF, bModal, nModalOption);
  WPF_drawForm();
  setWindowVisible(WPF, 1);
  guiSetActiveWindow(WPF);
  return 0;
}

void WPF_drawForm() {
  const tyWPFGadgets& g = gWPF;
  guiSetGadgetText(g.lblStatus, "");
  grWPF.sNewCueFile = gsCueFile;
  grWPF.sCollectFolder = cfv::folderOf(gsCueFile);
  guiSetGadgetText(g.txtProdFolder, grWPF.sCollectFolder);
  jixGadgetToolTip(g.txtProdFolder, grWPF.sCollectFolder);
  const std::string sOwn = withFolderSlash(gsCueFolder);
  grCollectOptions.bCopyColorFile =
      sysFileExists(sOwn + kColorFileName) || sysFileExists(sOwn + kOldColorFileName) || !gbStdColorFile;
  guiSetGadgetState(g.chkCopyColorFile, grCollectOptions.bCopyColorFile ? 1 : 0);
  guiSetGadgetState(g.chkExclPlaylists, grCollectOptions.bExcludePlaylists ? 1 : 0);
  guiSetGadgetState(g.optSwitch[0], grCollectOptions.bSwitch ? 1 : 0);
  guiSetGadgetState(g.optSwitch[1], grCollectOptions.bSwitch ? 0 : 1);
  gbWPFInclDevMaps = WPF_checkDevMapsFileAlreadyExists();
  guiSetGadgetState(g.chkInclDevMaps, gbWPFInclDevMaps ? 1 : 0);
  WPF_drawSpaceReqdCanvas();
  for (int n : {g.btnCancel, g.cmdHelp, g.cmdBrowse}) setEnabled(n, 1);
  guiSetActiveGadget(g.txtDummy);
}

void WPF_cmdBrowse_Click() {
  const tyWPFGadgets& g = gWPF;
  const std::string sChosen = guiPathRequester(Lang("WPF", "PathRequester"), grGeneralOptions.sInitDir);
  bool bColorFound = false;
  if (sChosen.empty()) {
    setEnabled(g.btnCollect, 0);
  } else {
    const std::string sFolder = withFolderSlash(sChosen);
    const int nType = getDriveTypeCached(getPathRoot(sFolder));
    if (nType != kFixedDrive && nType != kRamDisk) {
      grCollectOptions.bSwitch = false;
      guiSetGadgetState(g.optSwitch[0], 0);
      guiSetGadgetState(g.optSwitch[1], 1);
    }
    guiSetGadgetText(g.txtProdFolder, sFolder);
    jixGadgetToolTip(g.txtProdFolder, sFolder);
    grWPF.sCollectFolder = sFolder;
    grWPF.sNewCueFile = sFolder + collectedFileName();
    bColorFound = WPF_checkColorFileAlreadyExists();
    setEnabled(g.btnCollect, 1);
    setCollectToolTip();
  }
  grCollectOptions.bCopyColorFile = bColorFound || !gbStdColorFile;
  guiSetGadgetState(g.chkCopyColorFile, grCollectOptions.bCopyColorFile ? 1 : 0);
  guiSetActiveGadget(g.txtDummy);
}

bool WPF_checkColorFileAlreadyExists() {
  if (grWPF.sCollectFolder.empty()) return false;
  grWPF.sColorFile = grWPF.sCollectFolder + kColorFileName;
  if (!sysFileExists(grWPF.sColorFile)) grWPF.sColorFile = grWPF.sCollectFolder + kOldColorFileName;
  if (sysFileExists(grWPF.sColorFile)) return true;
  grWPF.sColorFile.clear();
  return false;
}

bool WPF_checkDevMapsFileAlreadyExists() {
  if (grWPF.sCollectFolder.empty()) return false;
  grWPF.sDevMapFile = devMapExportPath();
  if (sysFileExists(grWPF.sDevMapFile)) return true;
  grWPF.sDevMapFile.clear();
  return false;
}

void WPF_drawSpaceReqdCanvas() {
  grWPF.bFolderKnown = !grWPF.sCollectFolder.empty() && sysFolderExists(grWPF.sCollectFolder);
  for (auto& r : grWPF.aCount) r.fill(0);
  {
    // The thread points items at their copies meanwhile.
    CueListLock lock(kLockSiteSpaceTable);
    countMedia();
  }
  countOtherFiles();
  grWPF.nFilesToCopy = static_cast<int>(grWPF.aCount[kRowFiles][kColToCopy]);
  grWPF.qBytesToCopy = grWPF.aCount[kRowSize][kColToCopy];
  drawTable();
  const bool bToCopy = grWPF.nFilesToCopy > 0;
  guiHideGadget(gWPF.cvsProgress, !bToCopy);
  if (bToCopy) WPF_DrawProgress(0, 100);
  if (!grWPF.bCollecting.load()) setEnabled(gWPF.btnCollect, bToCopy && canCollect() ? 1 : 0);
}

std::string WPF_formatSize(int64_t n) {
  char s[64];
  if (n >= 1 && n <= 1023) return "1 KB";
  if (n < 1048576) return std::to_string(static_cast<int64_t>(std::llround(static_cast<double>(n) / 1024.0))) + " KB";
  if (n < 1073741824) std::snprintf(s, sizeof s, "%.2f MB", static_cast<double>(n) / 1048576.0);
  else std::snprintf(s, sizeof s, "%.2f GB", static_cast<double>(n) / 1073741824.0);
  return s;
}

void WPF_DrawProgress(int64_t nDone, int64_t nTotal) {
  const int c = gWPF.cvsProgress;
  if (!c || !guiStartDrawingCanvas(c)) return;
  const int w = guiGadgetWidth(c), h = guiGadgetHeight(c);
  guiBox(0, 0, w, h, 0xC0C0C0);
  if (nDone > 0) {
    const int nFilled = nDone >= nTotal ? w : static_cast<int>(std::lround(static_cast<double>(nDone) * w / nTotal));
    guiBox(0, 0, nFilled, h, 0x00FF00);
  }
  guiStopDrawing();
}

void WPF_enableControls(bool bEnable) {
  for (int n : {gWPF.chkCopyColorFile, gWPF.chkExclPlaylists, gWPF.btnCollect, gWPF.cmdBrowse}) setEnabled(n, bEnable ? 1 : 0);
}

void WPF_btnCollect_Click() {
  WPF_drawSpaceReqdCanvas();
  if (!canCollect()) return;
  // A folder without room for the copies is refused before anything is
  // copied or the production is moved there.
  const int64_t qFree = sysFreeSpace(grWPF.sCollectFolder);
  if (qFree >= 0 && qFree < grWPF.qBytesToCopy) {
    jixMessageRequester(Lang("WPF", "Window"),
                        LangWithParams("WPF", "NoSpace", grWPF.sCollectFolder, WPF_formatSize(grWPF.qBytesToCopy),
                                       WPF_formatSize(qFree)),
                        MB_OK | MB_ICONWARNING);
    return;
  }
  WPF_enableControls(false);
  // After a cancel the production already stands in the folder it was
  // moved to: where it came from is still the former file.
  if (!grWPF.bMovedForCancelled) {
    grWPF.sOrigCueFolder = gsCueFolder;
    grWPF.sOrigCueFile = gsCueFile;
  }
  grWPF.sNewCueFile = grWPF.sCollectFolder + collectedFileName();
  gsCueFolder = grWPF.sCollectFolder;
  gsCueFile = grWPF.sNewCueFile;
  if (grCollectOptions.bSwitch) {
    updateRFL("");
    WMN_setWindowTitle();
  }
  grWPF.bCancel = false;
  grWPF.nDone = 0;
  grWPF.nCopied = 0;
  grWPF.nRepointed = 0;
  grWPF.aNotCollected.clear();
  grWPF.bCollecting = true;
  setMouseCursorBusy();
  waitForAThreadToEnd(JIX_THREAD_COLLECT_FILES, 0);
  setThreadProc(JIX_THREAD_COLLECT_FILES, WPF_collectFiles);
  createOrResumeAThread(JIX_THREAD_COLLECT_FILES);
}

void WPF_saveCollectPrefs() {
  const tyPrefsWriteState rState = beginPrefsWrite();
  selectPrefsGroup("Collect");
  writePrefFlag("CopyColorFile", grCollectOptions.bCopyColorFile);
  writePrefFlag("ExcludePlaylists", grCollectOptions.bExcludePlaylists);
  writePrefFlag("Switch", grCollectOptions.bSwitch);
  endPrefsWrite(rState);
}

void WPF_Form_Unload(int nModal) {
  if (!guiIsWindow(WPF)) return;
  getFormPosition(WPF, savedPosition(), false);
  grCollectOptions.bCopyColorFile = guiGetGadgetState(gWPF.chkCopyColorFile) != 0;
  grCollectOptions.bExcludePlaylists = guiGetGadgetState(gWPF.chkExclPlaylists) != 0;
  grCollectOptions.bSwitch = guiGetGadgetState(gWPF.optSwitch[0]) != 0;
  WPF_saveCollectPrefs();
  unsetWindowModal(WPF, nModal);
  jixCloseWindow(WPF);
  gWPF = tyWPFGadgets();
  if (grWPF.bMovedForCancelled) {
    grWPF.bMovedForCancelled = false;
    leaveCancelledCollection();
  }
}

void WPF_EventHandler(const tyGuiEvent& ev) {
  if (ev.window != WPF) return;
  const tyWPFGadgets& g = gWPF;
  if (ev.kind == JIX_EVENT_COLLECT_FILES) {
    if (ev.type == 1) {
      guiSetGadgetText(g.lblStatus, WPF_statusText());
      WPF_DrawProgress(grWPF.nDone.load(), grWPF.nFilesToCopy);
    } else {
      finishCollection();
    }
    return;
  }
  if (ev.kind == GUI_EVENT_CLOSE_WINDOW) {
    if (!grWPF.bCollecting.load()) WPF_Form_Unload(2);
  } else if (ev.kind == GUI_EVENT_MENU) {
    if (ev.menu == kMenuReturn && getEnabled(g.btnCollect)) WPF_btnCollect_Click();
    else if (ev.menu == kMenuEscape && getEnabled(g.btnCancel)) cancelOrClose();
  } else if (ev.kind == GUI_EVENT_GADGET && ev.type == GUI_TYPE_LEFT_CLICK) {
    const int n = ev.gadget;
    if (n == g.btnCancel) cancelOrClose();
    else if (n == g.btnCollect) WPF_btnCollect_Click();
    else if (n == g.cmdHelp) displayHelpTopic("jix_collect.htm");
    else if (n == g.cmdBrowse) {
      WPF_cmdBrowse_Click();
      WPF_drawSpaceReqdCanvas();
    } else if (n == g.chkCopyColorFile || n == g.chkExclPlaylists || n == g.chkInclDevMaps) {
      // Only the box clicked: the thread reads the others while it runs.
      const bool bOn = guiGetGadgetState(n) != 0;
      if (n == g.chkCopyColorFile) grCollectOptions.bCopyColorFile = bOn;
      else if (n == g.chkExclPlaylists) grCollectOptions.bExcludePlaylists = bOn;
      else gbWPFInclDevMaps = bOn;
      WPF_drawSpaceReqdCanvas();
    } else if (n == g.optSwitch[0] || n == g.optSwitch[1]) {
      grCollectOptions.bSwitch = guiGetGadgetState(g.optSwitch[0]) != 0;
    }
  }
}
