// The recovery file: written by the control thread while a production has
// unsaved changes, offered at the next start, removed by a save.
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/StringUtils.h"
#include "editor/EditorShared.h"
#include "prodfile/ChangeState.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Globals.h"
#include "startup/Lang.h"

std::string gsRecoveryFile;
tyRecoveryInfo grRecoveryInfo;
std::atomic<int64_t> gnRecoveryFileTime{0};
std::atomic<bool> gbSavingCueFile{false};
std::atomic<bool> gbRecoveryFileOurs{false};
std::atomic<bool> gbRecoveryTempOurs{false};
std::function<std::unique_lock<std::recursive_mutex>()> gfnLockCueList;

namespace {

std::string dateTimeText(const char* fmt) {
  const tySysDateTime t = sysLocalDateTime();
  char buf[40];
  std::snprintf(buf, sizeof buf, fmt, t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

}  // namespace

std::string savedDateTimeText() { return dateTimeText("%04d/%02d/%02d %02d:%02d:%02d"); }

// In the user's own state folder: it must outlive a power cut (a temporary
// folder may be emptied at boot), and no other user's run may find it, write
// it or remove it. Without a folder of the user's alone no recovery is kept.
void setRecoveryFilePath() {
  gsRecoveryFile.clear();
  gbRecoveryFileOurs = false;
  gbRecoveryTempOurs = false;
  if (gsStateFolderPath.empty()) return;
  if (!sysMakePrivateFolder(gsStateFolderPath)) {
    std::fprintf(stderr, "jixplay: no recovery file can be kept: folder %s is not this user's alone\n",
                 gsStateFolderPath.c_str());
    return;
  }
  gsRecoveryFile = gsStateFolderPath + "jixrecovery.jixr";
}

void takeUpRecoveryFile() { gbRecoveryFileOurs = !gsRecoveryFile.empty(); }

namespace {

// The recovery text, or empty when a save started while it was made.
std::string recoveryText(int64_t now, const std::string& saved) {
  std::string text;
  tyXMLOut out;
  out.pText = &text;
  if (gbSavingCueFile) return "";
  writeOutText(out, "\xEF\xBB\xBF");
  writeXMLHeader(out);
  if (gbSavingCueFile) return "";
  writeTag(out, "RecoveryInfo");
  writeTagWithContent(out, "_CueFile_", gsCueFile);
  writeTagWithContent(out, "_Saved_", saved);
  writeTagWithContent(out, "_TimeStamp_", std::to_string(static_cast<int32_t>(now)));
  writeTagWithContent(out, "_JIX_Version_", JIX_VERSION);
  writeTagWithContent(out, "_JIX_Build_", grBuild.sBuildDateTime);
  writeTagWithContent(out, "_QP_", std::to_string(nEditCuePtr));
  writeUnTag(out, "RecoveryInfo");
  if (gbSavingCueFile) return "";
  {
    // The records must not change or move while they are written.
    std::unique_lock<std::recursive_mutex> lock;
    if (gfnLockCueList) lock = gfnLockCueList();
    writeTag(out, "Production");
    unloadProd(out, false, "", false);
    // The control surface is the production's too: without it a save after
    // the recovery would drop it from the production file.
    unloadCtrlSetup(out);
    unloadGrid(out, true, false, false);
    writeUnTag(out, "Production");
  }
  return out.bFailed ? std::string() : text;
}

// A write that failed leaves the edits since the last whole recovery file
// without a copy for a crash: the writer tries again at its next interval
// without waiting for another edit, and says why once, not at every try,
// until a write succeeds or a save takes the changes.
std::atomic<bool> gbRecoveryWriteFailed{false};

bool recoveryWriteFails(int err) {
  if (!gbRecoveryWriteFailed.exchange(true)) {
    const std::string text = "Recovery file " + gsRecoveryFile + " not written (" + std::strerror(err) +
                             "): trying again every " + std::to_string(kRecoveryIntervalMs / 1000) + " s";
    std::fprintf(stderr, "jixplay: %s\n", text.c_str());
    cueFileLogKeyEvent(text);
  }
  return false;
}

// A recovery file there that this run neither wrote nor took up at start
// (one not offered, as its production was not found) holds another run's
// edits: before this run's first write replaces it, it is kept, under the
// first free name beside it. False when it could not be kept.
bool keepEarlierRecoveryFile() {
  const std::string stem = gsRecoveryFile.substr(0, gsRecoveryFile.rfind('.'));
  for (int n = 1; n < 1000; ++n) {
    const std::string kept = stem + "-" + std::to_string(n) + ".jixr";
    if (::link(gsRecoveryFile.c_str(), kept.c_str()) == 0) {
      syncFolderOf(kept);
      const std::string text = "Earlier recovery file kept as " + kept;
      std::fprintf(stderr, "jixplay: %s\n", text.c_str());
      cueFileLogKeyEvent(text);
      return true;
    }
    if (errno == ENOENT) return true;  // none to keep
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

}  // namespace

bool recoveryWriteFailed() { return gbRecoveryWriteFailed.load(); }

namespace {
// The millisecond of this writer's last write: a change stamped in it may
// have come after the text was made.
std::atomic<int64_t> gqRecoveryWriteMs{-1};
}  // namespace

bool recoveryHasUnwrittenChange() {
  if (gbRecoveryWriteFailed.load()) return true;
  const int64_t qChanged = gqLastChangeTime.load(), qWritten = gnRecoveryFileTime.load();
  return qChanged > qWritten || (qChanged == qWritten && qWritten == gqRecoveryWriteMs.load());
}

bool writeXMLRecoveryFile() {
  if (gbSavingCueFile) return false;
  if (!recoveryHasUnwrittenChange()) return false;
  const int64_t now = sysMilliseconds();
  if (now - gqLastChangeTime.load() < kRecoveryRestMs) return false;
  gnRecoveryFileTime = now;
  gqRecoveryWriteMs = now;
  const std::string saved = savedDateTimeText();
  if (gsRecoveryFile.empty() || gbSavingCueFile) return false;
  const std::string temp = cueFileTempName(gsRecoveryFile);
  const std::string text = recoveryText(now, saved);
  if (text.empty()) return false;
  const int fd = createFreshTempFile(temp, 0600);
  if (fd < 0) return recoveryWriteFails(errno);
  gbRecoveryTempOurs = true;
  if (!writeAndClose(fd, text)) {
    if (gbSavingCueFile) return false;
    const int err = errno;
    // A torn copy is no copy, and left behind it keeps a full disk full.
    if (gbRecoveryTempOurs.exchange(false)) ::unlink(temp.c_str());
    return recoveryWriteFails(err);
  }
  if (gbSavingCueFile) return false;
  if (!gbRecoveryFileOurs.load() && !keepEarlierRecoveryFile()) {
    const int err = errno;
    if (gbRecoveryTempOurs.exchange(false)) ::unlink(temp.c_str());
    return recoveryWriteFails(err);
  }
  // One rename replaces the old recovery file, so a crash leaves a whole one.
  if (std::rename(temp.c_str(), gsRecoveryFile.c_str()) != 0) return recoveryWriteFails(errno);
  syncFolderOf(gsRecoveryFile);  // the rename too must outlive a power cut
  gbRecoveryTempOurs = false;
  gbRecoveryFileOurs = true;
  gbRecoveryWriteFailed = false;
  return true;
}

namespace {
std::atomic<bool> gbRecoveryFileOfDeclinedChanges{false};

// A stored master level, or -1 (none) for a text that is not a number as a
// whole or a level above the fader's full scale: a damaged value must not
// silence the master fader on recovery, nor raise every output above unity.
float storedMasterLevel(const std::string& sText) {
  const std::string s = trimBlanks(convertDecimalPoint(sText));
  if (s.empty()) return -1.0f;
  char* pEnd = nullptr;
  errno = 0;
  const float f = std::strtof(s.c_str(), &pEnd);
  if (errno == ERANGE || *pEnd != '\0' || !std::isfinite(f) || f > 1.0f) return -1.0f;
  return f;
}
}  // namespace

void keepRecoveryFileUntilProdGoes() { gbRecoveryFileOfDeclinedChanges = true; }

void dropRecoveryFileOfProdLeft() {
  if (!gbRecoveryFileOfDeclinedChanges.load()) return;
  // Not in the middle of the control thread's writing of it.
  std::unique_lock<std::recursive_mutex> lock;
  if (gfnLockCueList) lock = gfnLockCueList();
  killRecoveryFile();
}

void killRecoveryFile() {
  gbRecoveryFileOfDeclinedChanges = false;
  gnRecoveryFileTime = sysMilliseconds();
  gbRecoveryWriteFailed = false;
  if (gsRecoveryFile.empty()) return;
  // Only what this run wrote, or took up at start, is removed: a recovery
  // file that was not offered stays for the start that offers it (until this
  // run's own write, which keeps it under a name of its own).
  if (gbRecoveryTempOurs.exchange(false)) ::unlink(cueFileTempName(gsRecoveryFile).c_str());
  if (gbRecoveryFileOurs.exchange(false)) ::unlink(gsRecoveryFile.c_str());
}

void readRecoveryFileInfo() {
  grRecoveryInfo = tyRecoveryInfo{};
  std::error_code ec;
  if (gsRecoveryFile.empty() || !std::filesystem::exists(gsRecoveryFile, ec)) return;
  tyTextFile f;
  if (!openTextFile(f, gsRecoveryFile)) return;
  const int fmt = readByteOrderMark(f);
  resetCueFileTokenizer();
  gnXMLTagDepth = -1;
  bool began = false, ended = false, error = false;
  std::string stack[JIX_XML_STACK_SIZE];
  int depth = -1;
  while (!gbCueFileEOF) {
    if (nextInputTag(f, fmt)) break;
    const std::string name = upperCaseText(gsTagName);
    if (name.rfind("?XML", 0) == 0) continue;
    std::string err;
    if (name[0] == '/') {
      if (depth < 0) err = "Encountered <" + gsTagName + "> without matching <" + gsTagName.substr(1) + ">";
      else if (name.substr(1) != upperCaseText(stack[depth]))
        err = "Encountered <" + gsTagName + "> but expecting </" + stack[depth] + ">";
      else --depth;
    } else if (depth + 1 >= JIX_XML_STACK_SIZE) {
      err = "Encountered <" + gsTagName + "> nested deeper than " +
            std::to_string(JIX_XML_STACK_SIZE) + " elements";
    } else {
      stack[++depth] = gsTagName;
    }
    if (!err.empty()) {
      cueFileMessage("JIX 11", err, JIX_MB_OK);
      error = true;
      break;
    }
    getTagContent(f, fmt);
    if (name == "_CUEFILE_") grRecoveryInfo.sCueFile = gsTagContent;
    else if (name == "_SAVED_") grRecoveryInfo.sSaved = gsTagContent;
    else if (name == "_MVOL_") grRecoveryInfo.fMasterLevel = storedMasterLevel(gsTagContent);
    else if (name == "_QP_") grRecoveryInfo.nEditCuePtr = static_cast<int>(readFileInt(gsTagContent));
    else if (name == "PRODUCTION") began = true;
    else if (name == "TITLE") grRecoveryInfo.sTitle = gsTagContent;
    else if (name == "/PRODUCTION") ended = true;
  }
  closeTextFile(f);
  gnXMLTagDepth = -1;
  grRecoveryInfo.bOffer = !error && began && ended &&
                          (grRecoveryInfo.sCueFile.empty() ||
                           std::filesystem::exists(grRecoveryInfo.sCueFile, ec));
}

bool getRecoveryFileInfo() {
  readRecoveryFileInfo();
  if (!grRecoveryInfo.bOffer) return false;
  const std::string text = Lang("CFH", "Recover1") + " " + Lang("CFH", "Recover2") + ":\r\n\r\n" +
                           Lang("CFH", "CueFile") + ": " + getFileNamePart(grRecoveryInfo.sCueFile) +
                           "\r\n" + Lang("CFH", "LastSave") + ": " + grRecoveryInfo.sSaved + "\r\n" +
                           Lang("CFH", "ProdTitle") + ": " + grRecoveryInfo.sTitle;
  return cueFileMessage("JIX 11", text, JIX_MB_YESNO) == JIX_ANS_YES;
}
