// Saving the open production: plain Save, Save As and export, through the
// temporary file and the backup.
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "editor/CueEditor.h"
#include "model/CueListHandler.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/MainWindowLayout.h"
#include "mainwin/SliderControl.h"
#include "mainwin/fmMain.h"
#include "model/CueCommon.h"
#include "model/UndoRedo.h"
#include "platform/sys/Sys.h"
#include "playback/LockTable.h"
#include "playback/WorkerThreads.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileValues.h"
#include "prodfile/SideDatabase.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "ui/InterfaceUtils.h"
#include "ui/SaveState.h"

bool gbSaveAsReqd = false;
bool gbCueFileIsXML = false;
bool gbSettingsChanged = false;
bool gbFilesRelocated = false;
bool gbRecoveredUnsaved = false;
bool gbNewDevMapFile = false;
bool gbCuesImported = false;
std::string gs2ndCueFile;
std::string gs2ndCueFolder;
std::string gsSaveFolder;
std::string gsExportTitle;
std::function<bool(tySaveDialog&)> gfnSaveFileDialog;
std::function<std::string(const std::string&, const std::string&)> gfnWriteDevMapFile =
    [](const std::string& sDevMapName, const std::string& sProdId) {
      return writeXMLDevMapFile(sDevMapName, sProdId, false, false);
    };
std::function<void(const std::string&)> gfnUpdateRFL;

namespace {

using cfv::folderOf;

constexpr int kLockSiteSaveCueFile = 250;

void setCueFile(const std::string& path) {
  gsCueFile = path;
  gsCueFolder = folderOf(path);
}

// The names a save changes before it writes: the production's file and
// folder (or an export's), and the stored file names, which the writer
// encodes against the new folder. A save that fails puts them back, so
// that the title, the recovery file and the next Save go on naming the
// files as the production last written does.
class NamesBeforeSave {
 public:
  NamesBeforeSave()
      : sCueFile_(gsCueFile), sCueFolder_(gsCueFolder), s2ndCueFile_(gs2ndCueFile),
        s2ndCueFolder_(gs2ndCueFolder), sSaveFolder_(gsSaveFolder) {
    for (int k = 1; k <= gnLastAud; ++k) aItems_.push_back(aAud[k].sStoredFileName);
    for (int i = 1; i <= gnLastFileData && i < static_cast<int>(aFileData.size()); ++i)
      aFiles_.push_back(aFileData[i].sStoredFileName);
  }
  void putBack() const {
    gsCueFile = sCueFile_;
    gsCueFolder = sCueFolder_;
    gs2ndCueFile = s2ndCueFile_;
    gs2ndCueFolder = s2ndCueFolder_;
    gsSaveFolder = sSaveFolder_;
    for (size_t k = 0; k < aItems_.size(); ++k) aAud[static_cast<int>(k) + 1].sStoredFileName = aItems_[k];
    for (size_t i = 0; i < aFiles_.size(); ++i) aFileData[static_cast<int>(i) + 1].sStoredFileName = aFiles_[i];
  }

 private:
  std::string sCueFile_, sCueFolder_, s2ndCueFile_, s2ndCueFolder_, sSaveFolder_;
  std::vector<JixText> aItems_;
  std::vector<std::string> aFiles_;
};

// The older format, and its "True" and "False" flags, hold only while this
// one save is written: the recovery and diagnostic files written later are
// in the current format whatever the last save chose.
struct FormatWhileWriting {
  explicit FormatWhileWriting(bool bOldFormat) { gbSaveInOldFormat = gbBooleansAsText = bOldFormat; }
  ~FormatWhileWriting() { gbSaveInOldFormat = gbBooleansAsText = false; }
  FormatWhileWriting(const FormatWhileWriting&) = delete;
  FormatWhileWriting& operator=(const FormatWhileWriting&) = delete;
};

// The busy cursor while a save works, and the cursor it found (a caller's
// own busy cursor too) given back on every way out, and before a box that
// waits for a click.
class CursorWhileSaving {
 public:
  CursorWhileSaving() : nBefore_(getMouseCursor()) {}
  ~CursorWhileSaving() { giveBack(); }
  CursorWhileSaving(const CursorWhileSaving&) = delete;
  CursorWhileSaving& operator=(const CursorWhileSaving&) = delete;
  void showBusy() { setMouseCursorBusy(); }
  void giveBack() { setMouseCursor(nBefore_); }

 private:
  int nBefore_;
};

// The name chosen in the save dialog with the ending of the type chosen. Only
// a production ending is replaced: a name typed without one keeps all it
// holds ("Tour 2.5" is saved as "Tour 2.5.jix11", not "Tour 2.jix11").
std::string withProductionEnding(const std::string& chosen, const std::string& ending) {
  const std::string ext = lowerCaseText(getExtensionPart(chosen));
  const bool bProdEnding = ext == "jix11" || ext == "jixq" || ext == "jix";
  return (bProdEnding ? ignoreExtension(chosen) : chosen) + ending;
}

// Shows the save dialog for a Save As or an export; false when cancelled.
// rOldFormat gets the format chosen, once the dialog has given a name.
bool chooseSaveName(bool bExport, std::string& name, const std::string& title, bool& rOldFormat) {
  tySaveDialog dlg;
  dlg.sTitle = title;
  dlg.sFilter = Lang("Requesters", "JIX11CueFile") + " (*.jix11)|*.jix11|" +
                Lang("Requesters", "JIX109CueFile") + " (*.jixq)|*.jixq";
  std::string start = trimBlanks(gsCueFolder);
  if (start.empty()) start = trimBlanks(grGeneralOptions.sInitDir);
  // The initial folder as the options' folder dialog gives it has no
  // trailing separator; the proposed name goes inside it.
  if (!start.empty() && start.back() != '/') start += '/';
  dlg.sStartFolder = start;
  // A title is a name as it stands ("Tour 2.5" has no ending), offered with
  // the production ending so that the name taken back keeps it whole; a
  // title that gives no name offers the folder alone.
  const bool bFromTitle = name.empty() || bExport;
  const std::string sName = bFromTitle
                                ? getFileNamePart(suggestFileNameFromTitle(bExport ? gsExportTitle : grProd.sTitle))
                                : ignoreExtension(getFileNamePart(name));
  dlg.sFileName = sName.empty() ? start : bExport ? start + sName + ".jix11" : proposeCopyName(start + sName);
  if (!gfnSaveFileDialog || !gfnSaveFileDialog(dlg)) return false;
  if (dlg.nFilterIndex == 1) {
    name = withProductionEnding(dlg.sFileName, ".jixq");
    rOldFormat = true;
    if (!confirmOldFormat(name, 1, title)) return false;
  } else {
    name = withProductionEnding(dlg.sFileName, ".jix11");
    rOldFormat = false;
  }
  // The dialog asked before replacing the name it gave back; a name typed
  // without the production ending, or with another one, is a file it never
  // asked about.
  return name == dlg.sFileName || !FileExists(name) ||
         cueFileMessage(title, LangWithParams("Requesters", "ReplaceFile", name), JIX_MB_YESNO) == JIX_ANS_YES;
}

}  // namespace

void writeFileSaveInfo(tyXMLOut& out, const std::string& path) {
  writeTag(out, "FileSaveInfo");
  writeTagWithContent(out, "_CueFile_", path);
  writeTagWithContent(out, "_Saved_", savedDateTimeText());
  writeTagWithContent(out, "_JIX_Version_", JIX_VERSION);
  writeTagWithContent(out, "_JIX_Build_", grBuild.sBuildDateTime);
  writeUnTag(out, "FileSaveInfo");
}

std::string proposeCopyName(const std::string& base) {
  if (!std::filesystem::exists(base + ".jix11")) return base + ".jix11";
  const std::string s = " - " + Lang("Requesters", "Copy");
  std::string b = base;
  if (b.size() > s.size() && b.compare(b.size() - s.size(), s.size(), s) == 0) {
    b.erase(b.size() - s.size());
  } else if (!b.empty() && b.back() == ')') {
    // Only the numbered suffix at the end goes: a name that holds it earlier
    // as well keeps what the user typed before the last one.
    size_t p = b.rfind(s + "(");
    if (p != std::string::npos && p > 0) b.erase(p);
  }
  std::string candidate = b + s;
  for (int n = 2; std::filesystem::exists(candidate + ".jix11"); ++n)
    candidate = b + s + "(" + std::to_string(n) + ")";
  return candidate + ".jix11";
}

std::function<void(const std::string&)> gfnExportCopyStatus;

namespace {

// Where an export with its media copied finds an item's file, or "" for an
// item it leaves as it is (not exported, or without a file).
std::string exportCopyTarget(const tyAud& a, const std::string& sFolder) {
  if (!a.bExists || a.bAudPlaceHolder || a.sFileName.empty() || !gfnIsCueCheckedForExport ||
      !gfnIsCueCheckedForExport(a.nCueIndex))
    return "";
  return sFolder + safeFileNamePart(getFileNamePart(a.sFileName));
}

// Copies each exported item's media file not yet in the export's folder
// there; the items whose copy failed. A file of that name already there is
// used only when it is a copy of the item's own (an earlier export's, or
// one made for an item before): another file of the same name, from another
// folder, is not played in its place, and the item keeps its own. It
// changes no record, so it runs before the save takes the cue list: a long
// copy does not hold the show up.
std::set<int> copyMediaForExport(const std::string& sFile) {
  std::set<int> failed;
  const std::string sFolder = folderOf(sFile);
  for (int k = 1; k <= gnLastAud; ++k) {
    const std::string sTarget = exportCopyTarget(aAud[k], sFolder);
    // A folder whose name differs only in letter case is another folder.
    if (sTarget.empty() || folderOf(aAud[k].sFileName) == sFolder) continue;
    if (FileExists(sTarget)) {
      if (!sysIsCopyOf(sTarget, aAud[k].sFileName)) failed.insert(k);
      continue;
    }
    if (gfnExportCopyStatus) gfnExportCopyStatus(getFileNamePart(sTarget));
    if (sysCopyFile(aAud[k].sFileName, sTarget, {}) != 0) failed.insert(k);
  }
  if (gfnExportCopyStatus) gfnExportCopyStatus("");
  return failed;
}

// The files an export could not copy beside itself, named once each: the
// exported production still finds them where they were, not in its folder.
// The text is the one collecting files gives the same outcome.
std::string notCopiedMessage(const std::set<int>& failed) {
  std::string sText = Lang("WPF", "NotCollected");
  std::set<std::string> named;
  for (int k : failed)
    if (named.insert(aAud[k].sFileName).second) sText += "\n" + aAud[k].sFileName;
  return sText;
}

// For the time an export is written, the exported items and file entries
// name the files as the new production finds them: paths are encoded
// against the export's folder, and with bCopy each item whose media file
// is there (copyMediaForExport) names that file. Everything is put back
// when the export is written.
class ExportPaths {
 public:
  ExportPaths(const std::string& sFile, bool bCopy, const std::set<int>& failedCopies)
      : sCueFolder_(gsCueFolder) {
    const std::string sFolder = folderOf(sFile);
    gsCueFolder = sFolder;
    if (!bCopy) return;
    for (int k = 1; k <= gnLastAud; ++k) {
      tyAud& a = aAud[k];
      const std::string sTarget = exportCopyTarget(a, sFolder);
      if (sTarget.empty() || failedCopies.count(k) || !FileExists(sTarget)) continue;
      aItems_.push_back({k, a.sFileName, a.sStoredFileName});
      for (int i = 1; i <= gnLastFileData && i < static_cast<int>(aFileData.size()); ++i)
        if (aFileData[i].sFullFileName == a.sFileName) {
          aFiles_.push_back({i, aFileData[i].sFullFileName, aFileData[i].sStoredFileName});
          aFileData[i].sFullFileName = sTarget;
        }
      a.sFileName = sTarget;
    }
  }
  ~ExportPaths() {
    for (auto it = aFiles_.rbegin(); it != aFiles_.rend(); ++it) {
      aFileData[it->nPtr].sFullFileName = it->sName;
      aFileData[it->nPtr].sStoredFileName = it->sStored;
    }
    for (const tyHeld& h : aItems_) {
      aAud[h.nPtr].sFileName = h.sName;
      aAud[h.nPtr].sStoredFileName = h.sStored;
    }
    gsCueFolder = sCueFolder_;
    // The writer encoded every stored name against the export's folder: the
    // open production's own come back.
    for (int k = 1; k <= gnLastAud; ++k)
      if (aAud[k].bExists && !aAud[k].bAudPlaceHolder && !aAud[k].sFileName.empty())
        aAud[k].sStoredFileName = encodeFileName(aAud[k].sFileName);
    for (int i = 1; i <= gnLastFileData && i < static_cast<int>(aFileData.size()); ++i)
      if (!aFileData[i].sFullFileName.empty()) aFileData[i].sStoredFileName = encodeFileName(aFileData[i].sFullFileName);
  }
  ExportPaths(const ExportPaths&) = delete;
  ExportPaths& operator=(const ExportPaths&) = delete;

 private:
  struct tyHeld {
    int nPtr;
    std::string sName, sStored;
  };
  std::string sCueFolder_;
  std::vector<tyHeld> aItems_, aFiles_;
};

}  // namespace

bool writeXMLCueFile(bool bExport, int bCopyFiles, bool bNewProdId) {
  if (!sanityCheck()) {
    cueFileMessage("JIX 11",
                   LangWithParams("Errors", "FileNotSaved", getFileNamePart(gsCueFile)),
                   JIX_MB_OK);
    return false;
  }
  gbSavingCueFile = true;
  CursorWhileSaving cursor;
  std::string name = gsCueFile;
  // Every box of the save, of a plain Save too, bears the save's own title.
  const std::string title = Lang("Requesters", bExport ? "ExportCues" : "SaveCueFile");
  bool ok = true;
  const bool bChooseName = name.empty() || gbSaveAsReqd || !gbCueFileIsXML || bExport;
  // The dialog and the media copies come first, while the show goes on (a
  // caller that holds the cue list, an editor event, lets go meanwhile).
  std::optional<CueListLetGo> letGo;
  letGo.emplace(kLockSiteSaveCueFile);
  bool bOldFormat = false;
  if (bChooseName) {
    ok = chooseSaveName(bExport, name, title, bOldFormat);
  } else {
    if (lowerCaseText(getExtensionPart(name)) != "jix11") name = ignoreExtension(name) + ".jix11";
  }
  const bool bNamed = ok;
  if (ok && fileIsReadOnly(name)) {
    cueFileMessage(title, readOnlyFileMessage(name), JIX_MB_OK);
    ok = false;
  }
  // From the name chosen on, the work may take long (media copies, the cue
  // list held elsewhere, a slow disk).
  if (ok) cursor.showBusy();
  std::set<int> failedCopies;
  if (ok && bExport && bCopyFiles) failedCopies = copyMediaForExport(name);
  letGo.reset();
  // The control thread's pass reads what the save changes (the file's name,
  // the device maps, the export's stand-in file names) and writes the recovery
  // file from the records: from here on the save holds the cue list.
  // Writing a large production to a slow disk rightly takes long.
  const LongLockHold longHold;
  CueListLock lock(kLockSiteSaveCueFile);
  const NamesBeforeSave before;
  // The recent files and the window title take the new name only once the
  // file is written.
  const bool bRenames = bNamed && (bChooseName || name != gsCueFile);
  if (bChooseName && bExport) {
    if (bNamed) {
      gs2ndCueFile = name;
      gs2ndCueFolder = folderOf(name);
      gsSaveFolder = gs2ndCueFolder;
    }
  } else if (bChooseName) {
    if (bNamed) {
      setCueFile(name);
      gsSaveFolder = gsCueFolder;
    }
  } else if (name != gsCueFile) {
    setCueFile(name);
  }
  std::string writtenProdId = grProd.sProdId;
  if (ok) {
    int err = 0;
    std::optional<ExportPaths> exportPaths;
    if (bExport) exportPaths.emplace(name, bCopyFiles != 0, failedCopies);
    const int rc = saveThroughTempFile(name, !bOldFormat, [&](tyXMLOut& out) {
      const FormatWhileWriting format(bOldFormat);
      writeXMLHeader(out);
      writeTag(out, "Production");
      writtenProdId = unloadProd(out, bExport, gsExportTitle, bNewProdId || bExport);
      unloadCtrlSetup(out);
      // The cues against the defaults of the header just written. (The
      // recovery and diagnostic files, written on other threads, take them
      // as last set: by the read, a new production or a device change.)
      setDefaultsForFileFromProd(grProd);
      unloadGrid(out, false, bExport, false);
      writeFileSaveInfo(out, name);
      writeUnTag(out, "Production");
    }, &err);
    // A file that could not be written in full, or not put in place, is no
    // save: the reasons to save and the recovery file stay.
    if (rc != JIX_SAVE_OK) {
      cursor.giveBack();
      cueFileMessage(title, saveFailedMessage(rc, err, name), JIX_MB_OK);
      ok = false;
    }
  }
  if (!ok) {
    before.putBack();
  } else if (bRenames) {
    if (gfnUpdateRFL) gfnUpdateRFL(name);
    if (!bExport) WMN_setWindowTitle();
  }
  if (ok && !bExport) {
    // Only the production's own save settles its format: the recovery file
    // and the diagnostic file write the same head, and change nothing.
    gbNeedsCurrFormatSave = bOldFormat;
    gbCueFileOpen = false;
    gbSettingsChanged = false;
    gbCueFileIsXML = true;
    gbFilesRelocated = gbRecoveredUnsaved = gbNewDevMapFile = false;
    gbGraphDataChanged = gbImageDataChanged = gbCuesImported = false;
    clearCtrlSurfaceSaveMarks();
    // After a Save As the open production is the copy just written, with its
    // new id: its device maps go to a file of its own (the maps in hand, so
    // nothing is lost) and later saves keep that id; the original keeps its
    // id and its map file.
    grProd.sProdId = writtenProdId;
    // A device map that could not be written keeps its reason to save, and
    // the production its earlier map file.
    if (gfnWriteDevMapFile) {
      const int nLastDevMapBefore = gnLastDevMap;
      const std::string devMapFile = gfnWriteDevMapFile(grProd.sDevMapName, writtenProdId);
      if (!devMapFile.empty()) grProd.sDevMapFile = devMapFile;
      else gbNewDevMapFile = true;
      followDroppedDevMaps(nLastDevMapBefore);
    }
    setLatestUndoGroupIdAtSave();
    // The cached graphs and pictures go beside the file just written, so
    // that a run ending without leaving the production (a crash, a power
    // cut) does not lose them; a Save As gives the copy its own.
    if (grTempDatabase.bChanged) createProdDatabase();
    setFileSave(false);
  }
  cursor.giveBack();
  if (ok && !failedCopies.empty()) cueFileMessage(title, notCopiedMessage(failedCopies), JIX_MB_OK);
  if (ok) {
    // An export writes another production: the open one's unsaved changes
    // are still only in memory and keep their copy for a crash.
    if (!bExport) killRecoveryFile();
    cueFileLogKeyEvent("Cue File Saved: " + name);
  }
  gbSaveAsReqd = false;
  gbSavingCueFile = false;
  return ok;
}
