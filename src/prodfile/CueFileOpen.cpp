// Opening the production file with its first-line check, closing it, the
// empty-production fallback; the message boxes and seams of this subsystem.
#include <sys/stat.h>

#include "common/StringUtils.h"
#include "control/RemoteApp.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileOlder.h"
#include "prodfile/CueFileScan.h"
#include "prodfile/CueFileValues.h"
#include "prodfile/ChangeState.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

std::string gsCueFolder;
tyTextFile ghCueFile;
int gnCueFileStringFormat = JIX_STRFMT_ANSI;
bool gbCueFileOpen = false;
bool gbXMLCueFile = false;
bool gbLoadingCueFile = false;
bool gbMidiWarningShown = false;
bool gbRecoveryInUse = false;
std::string gsRecoveryCueFile;

std::function<void(const std::string&)> gfnCueFileKeyEvent;
std::function<void()> gfnClearCueFile;

// The production file's messages are refusals, failures and the questions
// before a risky step: each shows as a warning.
int cueFileMessage(const std::string& title, const std::string& text, int buttons) {
  static_assert(JIX_ANS_OK == IDOK && JIX_ANS_YES == IDYES && JIX_ANS_NO == IDNO);
  const int nFlags = (buttons == JIX_MB_YESNO ? MB_YESNO : MB_OK) | MB_ICONWARNING;
  return jixMessageRequester(title, text, nFlags);
}

void cueFileLogKeyEvent(const std::string& text) {
  if (gfnCueFileKeyEvent) gfnCueFileKeyEvent(text);
}

namespace {


std::string upper5(const std::string& s) {
  std::string u = s.substr(0, 5);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

}  // namespace

std::string firstLineRefusal(const std::string& firstLine, const std::string& fileName) {
  if (upper5(firstLine) == "<?XML") return {};
  const std::string corrupt =
      "File " + fileName + " is corrupt or has a format unrecognized by JIX 11";
  // The header record of the old comma-separated format: "H","JIX","
  if (firstLine.compare(0, 11, "\"H\",\"JIX\",\"") == 0) {
    size_t q = firstLine.find('"', 11);
    if (q == std::string::npos || q == 11) return corrupt;
    return "File " + fileName + " was created by JIX " + firstLine.substr(11, q - 11) +
           ". This format is not supported by JIX 11.";
  }
  return corrupt;
}

std::string openProductionFile(tyTextFile& f, const std::string& path) {
  if (!openTextFile(f, path)) {
    if (!f.sNotAFile.empty()) return path + " is " + f.sNotAFile + ", not a production file";
    return "Error opening file " + path;
  }
  struct stat st {};
  if (fstat(fileno(f.fp), &st) == 0 && st.st_size > kMaxProductionBytes) {
    closeTextFile(f);
    return productionTooLargeText(path);
  }
  return {};
}

void openJIXCueFile() {
  gbCueFileOpen = false;
  gbMidiWarningShown = false;
  // Only a regular file of a production's size is read: a folder would read
  // as a damaged file, a FIFO or a device would never end.
  tyTextFile f;
  if (std::string refusal = openProductionFile(f, gsCueFile); !refusal.empty()) {
    unstickSplashWindow();
    gsLoadRefusal = refusal;
    cueFileMessage("File Open", gsLoadRefusal, JIX_MB_OK);
    return;
  }
  readByteOrderMark(f);
  std::string first;
  readTextLine(f, first);
  closeTextFile(f);
  std::string refusal = firstLineRefusal(first, getFileNamePart(gsCueFile));
  if (!refusal.empty()) {
    gbXMLCueFile = false;
    gbCueFileIsXML = false;
    gbCueFileOpen = false;
    unstickSplashWindow();
    gsLoadRefusal = refusal;
    cueFileMessage("JIX 11", refusal, JIX_MB_OK);
    return;
  }
  if (refusal = openProductionFile(ghCueFile, gsCueFile); !refusal.empty()) {
    gbXMLCueFile = false;
    unstickSplashWindow();
    gsLoadRefusal = refusal;
    cueFileMessage("File Open", gsLoadRefusal, JIX_MB_OK);
    return;
  }
  gbXMLCueFile = true;
  gbCueFileIsXML = true;  // read from its XML file: a save writes it where it is
  gbCueFileOpen = true;
  gnCueFileStringFormat = readByteOrderMark(ghCueFile);
  resetCueFileTokenizer();
  if (gbRecoveryInUse && !gsRecoveryCueFile.empty()) gsCueFile = gsRecoveryCueFile;
  gsCueFolder = cfv::folderOf(gsCueFile);
  cueFileLogKeyEvent("Cue File Opened: " + gsCueFile);
  flagRemoteAppChange(1);  // a remote app's next status request tells of it
}

void closeJIXCueFile(tyTextFile& file) {
  if (gbCueFileOpen) {
    closeTextFile(file);
    gbCueFileOpen = false;
  }
}

void readNoCueFile() {
  gbLoadingCueFile = true;
  clearCueFile();
  gbLoadingCueFile = false;
}
