#pragma once
// Production file and side database: the production file's own tokenizer
// and first-line check, the line-per-element writer primitives, the reader
// and the writers of the header, cue, sub-cue and item elements, the save
// through a temporary file and a backup, the recovery file, formatted
// writing of XML document trees, logical-device lookups and the SQLite side
// database that caches waveforms and thumbnails.
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "common/Codecs.h"
#include "model/CueCommon.h"
#include "prodfile/CueFileText.h"
#include "prodfile/SideDatabase.h"

namespace jixxml {
struct XmlNode;
class XmlDocument;
}  // namespace jixxml

// ---------------------------------------------------------------- tokenizer
// One process-wide tokenizer state: only one file is tokenized at a time and
// every reader resets it (resetCueFileTokenizer) before it starts on a file.
// Main thread only.
extern std::string gsCueFileLine;  // current line; the unread part starts at gnCueFileLinePos
extern size_t gnCueFileLinePos;
extern std::string gsCueFileChar;  // current character (one UTF-8 sequence) or empty
extern bool gbCueFileEOF;
extern std::string gsTagName;
extern std::string gsTagAttributes;
extern std::string gsTagContent;

// Open-file state of the current production.
extern std::string gsCueFile;
extern std::string gsCueFolder;
extern tyTextFile ghCueFile;
extern int gnCueFileStringFormat;
extern bool gbCueFileOpen;
extern bool gbXMLCueFile;
extern bool gbLoadingCueFile;
extern bool gbMidiWarningShown;  // the MIDI warning was shown for this production
// Set while the production is being restored from the recovery file; the
// production file name recorded in the recovery information.
extern bool gbRecoveryInUse;
extern std::string gsRecoveryCueFile;

void resetCueFileTokenizer();
bool cueFileLineEmpty();
void nextInputChar(tyTextFile& file, int format);
bool nextInputTag(tyTextFile& file, int format);
void getTagContent(tyTextFile& file, int format);
// Reads past the content as getTagContent does, without keeping it.
void skipTagContent(tyTextFile& file, int format);
std::string XMLDecode(const std::string& text);

// Opens the file at path for reading when it is a regular file of a
// production's size; else the refusal to show (empty when it opened).
std::string openProductionFile(tyTextFile& f, const std::string& path);
void openJIXCueFile();
void closeJIXCueFile(tyTextFile& file);
void readNoCueFile();
bool confirmOldFormat(const std::string& fileName, int formatCode, const std::string& title);
// The refusal text for a first line that is not XML (empty when it is XML).
std::string firstLineRefusal(const std::string& firstLine, const std::string& fileName);

// ------------------------------------------------------------------- writer
// Nesting level of the line being written. Per thread: the control thread's
// recovery-file writer and the main thread's savers must not share it.
extern thread_local constinit int gnXMLTagDepth;
extern bool gbSaveInOldFormat;  // the 10.9 format (".jixq") is being written

void writeTag(tyXMLOut& file, const std::string& name);
void writeUnTag(tyXMLOut& file, const std::string& name);
void writeTagWithContent(tyXMLOut& file, const std::string& name, const std::string& content);
void writeTagIfReqd(tyXMLOut& file, const std::string& name, const std::string& value,
                    const std::string& def);
// The value as it stands, blanks kept, when it differs from the default: for
// a name that another record or a peer must find again exactly.
void writeNameIfReqd(tyXMLOut& file, const std::string& name, const std::string& value,
                     const std::string& def);
std::string XMLEncode(const std::string& text);
void writeXMLHeader(tyXMLOut& file);
std::string encodeFileName(const std::string& path);
// A program's parameters as stored: the production's folder becomes its
// placeholder wherever it begins a path among them.
std::string encodeProgramParams(const std::string& params);
std::string convertDecimalPoint(const std::string& text);
jixxml::XmlNode* addXMLNodeWithAttribute(jixxml::XmlNode* parent, const std::string& name,
                                         const std::string& attrName,
                                         const std::string& attrValue);
std::string unloadDBLevel(const std::string& text);
std::string readDBLevel(const std::string& text);
int lineCount(const std::string& path);

// ---------------------------------------------------- formatted XML writing
jixxml::XmlNode* addXMLNode(jixxml::XmlNode* parent, const std::string& name);
jixxml::XmlNode* addXMLItem(jixxml::XmlNode* parent, const std::string& name,
                            const std::string& text);
jixxml::XmlNode* addXMLItemIfReqd(jixxml::XmlNode* parent, const std::string& name,
                                  const std::string& value, const std::string& def);
// The text saveFormattedXML writes for a document (empty when invalid).
std::string formatXMLText(const jixxml::XmlDocument& doc, int indentStep);
bool saveFormattedXML(const jixxml::XmlDocument& doc, const std::string& path, int flags,
                      int indentStep, bool bToOpenFile);
// The open diagnostic file that saveFormattedXML writes into with bToOpenFile.
extern std::FILE* gpDiagnosticFile;

// ---------------------------------------------------------------- safe save
// Results of putting a written temporary file in place.
constexpr int JIX_SAVE_OK = 0;
constexpr int JIX_SAVE_TOO_SHORT = 1;     // fewer than 3 lines: left beside the target, a failed save
constexpr int JIX_SAVE_BACKUP_FAILED = 2;  // the target could not be kept as ".bak"
constexpr int JIX_SAVE_RENAME_FAILED = 3;  // the temporary file could not replace the target
constexpr int JIX_SAVE_WRITE_FAILED = 4;   // the temporary file could not be written in full
constexpr int JIX_SAVE_CREATE_FAILED = 5;  // the temporary file could not be created

// "Show.jix11" is written through "Show.jix11.$$$" and backed up as
// "Show.jix11.bak": the names keep the whole file name.
std::string cueFileTempName(const std::string& target);
std::string cueFileBackupName(const std::string& target);
// The file that a save to path writes: path itself, or the file that the
// symbolic link path names (followed through further links).
std::string cueFileSaveTarget(const std::string& path);
// Removes what a save of path stopped midway (a crash, a kill, a power cut)
// left beside its target: the temporary file and the backup's new copy.
// Neither is ever read: the target and its backup are whole without them.
void removeLeftoverSaveFiles(const std::string& path);
// Writes the target (the file path names, through any symbolic link) through
// its ".$$$" temporary file: body writes the lines; the file takes the old
// file's permissions and is flushed to disk, the old target is kept as
// ".bak" and the new file takes its place in one rename, so a crash at any
// moment leaves the old file or the new one under the target's name. A save
// that fails removes what it made (but a file of fewer than 3 lines, which
// is left for a look) and gives the system's reason in *pnErrno.
int saveThroughTempFile(const std::string& path, bool bByteOrderMark,
                        const std::function<void(tyXMLOut&)>& body, int* pnErrno = nullptr);
// The closing FileSaveInfo element of a production file saved as path: the
// file, the moment, and the version and build of the program that saved it.
void writeFileSaveInfo(tyXMLOut& out, const std::string& path);
// The same for a text made already.
int saveTextThroughTempFile(const std::string& path, const std::string& text, int* pnErrno = nullptr);
// Makes the temporary file temp afresh for writing with the mode given: a
// file left under its name is removed first (a link there is removed, not
// followed) and the new one is created exclusively. The descriptor, or -1
// with errno set.
int createFreshTempFile(const std::string& temp, int mode);
// Writes text into the open file fd, flushes it to the disk and closes it;
// false with errno set to the first failure's reason.
bool writeAndClose(int fd, const std::string& text);
// The file-system calls of the safe save that a file system may refuse:
// tests put in a stick without hard links or a disk that fills up.
struct tySaveFileCalls {
  int (*link)(const char* from, const char* to) = ::link;
  ssize_t (*write)(int fd, const void* data, size_t n) = ::write;
};
extern tySaveFileCalls gSaveFileCalls;
// True when the file exists and may not be written: no write permission for
// anyone (which the superuser respects too), or none for this user.
bool fileIsReadOnly(const std::string& path);
std::string readOnlyFileMessage(const std::string& path);
std::string renameFailedMessage(const std::string& from, const std::string& to);
// What the user is told when a save to path ended with result and the
// system's reason err (0 none): a full disk is named as such.
std::string saveFailedMessage(int result, int err, const std::string& path);

// ------------------------------------------------------------ message boxes
// The message boxes of this subsystem are the toolkit's message box, which
// also says its text on standard error; without a display it takes the
// default button's answer.
constexpr int JIX_MB_OK = 0;
constexpr int JIX_MB_YESNO = 1;
constexpr int JIX_ANS_OK = 1;
constexpr int JIX_ANS_YES = 6;
constexpr int JIX_ANS_NO = 7;
int cueFileMessage(const std::string& title, const std::string& text, int buttons);
// Seam for the key-event log of start-up and tracing.
extern std::function<void(const std::string&)> gfnCueFileKeyEvent;
void cueFileLogKeyEvent(const std::string& text);
// Seam for clearing the production to the empty state; set by the model.
extern std::function<void()> gfnClearCueFile;

// ----------------------------------------------------- cue and sub-cue elements
// The writer's and reader's default sub-cue and item: the independent
// defaults with the trim and pan of the production's default devices in
// their first device slot, so that a file leaves out a first slot's trim or
// pan equal to them. Their device names stay empty: a slot's device is
// always written, and a slot read without one has none.
extern tySub grSubDefForFile;
extern tyAud grAudDefForFile;
// Seam for the export window: whether a cue is selected for export.
extern std::function<bool(int cuePtr)> gfnIsCueCheckedForExport;
// Starts grSubDefForFile and grAudDefForFile from the independent defaults.
void setDefaultsForFile();
// The file's defaults of a production into sub and aud: the independent
// ones, then the first slot takes the trim and pan of the production's first
// auto-include audio output; the sub-cue's first slot, which the video audio
// shares, those of its first auto-include video audio where it has one.
void fileDefaultsForProd(const tyProd& prod, tySub& sub, tyAud& aud);
// Sets grSubDefForFile and grAudDefForFile so for the production.
void setDefaultsForFileFromProd(const tyProd& prod);

void unloadGrid(tyXMLOut& file, bool bRecovery, bool bExport, bool bCopyFiles);
void unloadCue(tyXMLOut& file, int cuePtr, bool bExport);
void writeSubHeader(tyXMLOut& file, int subPtr, bool bAsAudioFile);
// Content of a sub-cue after its header: the type's own tags and its items.
void unloadSubContent(tyXMLOut& file, int subPtr, bool bRecovery, bool bExport, bool bCopyFiles);

// ------------------------------------------------------------------- reader
constexpr int JIX_XML_STACK_SIZE = 21;
extern std::string gaXMLTagStack[JIX_XML_STACK_SIZE];
extern std::string gsCueFileVersionText;
// Why the last read stopped early (empty when it read to the end).
extern std::string gsCueFileReadError;
// Reads an open production file into the production's records; false when
// it stopped at an error, which has been shown (and is in gsCueFileReadError).
// A file that ends inside an element is read as far as it goes (the cues
// closed before its end), the stage after reading runs, and the user is told
// that the file is incomplete; the result is then true.
bool readXMLCueFile(tyTextFile& file, bool bPrimary, int stringFormat, const std::string& fileName);
// The reader's integer rule: leading blanks, a sign, digits ("$" hex, "%" binary).
int64_t readFileInt(const std::string& text);
// Turns the command notes of version 10 files ("$goto", "$setpos", "$open",
// "$run") into go-to, set-position and run-program sub-cues.
void convertJIX10SpecialNotes(bool bPrimaryFile);
// Version text a.b.c as a*10000 + b*100 + c.
int versionTextToNumber(const std::string& text);

// ---------------------------------------------------------------- recovery
struct tyRecoveryInfo {
  bool bOffer = false;
  std::string sCueFile;
  std::string sSaved;
  std::string sTitle;
  float fMasterLevel = -1.0f;
  int nEditCuePtr = -1;
};
extern std::string gsRecoveryFile;
extern tyRecoveryInfo grRecoveryInfo;
// Millisecond times (monotonic clock) of the last recovery write or reset
// and of the last change; the main thread writes the change time, the
// control thread reads it.
extern std::atomic<int64_t> gnRecoveryFileTime;
extern std::atomic<int64_t> gqLastChangeTime;  // set by every recorded edit (model)
extern std::atomic<bool> gbSavingCueFile;
// Seam: the cue-list mutex, set by run-time cue control.
extern std::function<std::unique_lock<std::recursive_mutex>()> gfnLockCueList;

// Whether the recovery file, and its temporary file, are this run's: written
// by it, or (the recovery file) taken up at start.
extern std::atomic<bool> gbRecoveryFileOurs;
extern std::atomic<bool> gbRecoveryTempOurs;

// The recovery file in the user's state folder (gsStateFolderPath), which is
// made for this user alone; no recovery file when it cannot be.
void setRecoveryFilePath();
// The writes of the recovery file: at least kRecoveryIntervalMs apart, each
// of a change that has rested kRecoveryRestMs.
constexpr int kRecoveryIntervalMs = 5000;
constexpr int kRecoveryRestMs = 1500;
// Writes the recovery file when a change the last write does not hold has
// rested for kRecoveryRestMs; true when a new file is in place.
bool writeXMLRecoveryFile();
// The last write of the recovery file failed: the next interval tries again,
// with or without another change.
bool recoveryWriteFailed();
// A change the recovery file does not hold yet, or a failed write to try again.
bool recoveryHasUnwrittenChange();
// Removes the recovery file and its temporary file, each only when this run
// wrote it or took it up.
void killRecoveryFile();
// Changes the user chose not to save are gone only with their production:
// until another production replaces it (an open refused after the question
// leaves it in memory), its recovery file stays. The first marks it so, the
// second removes it when so marked, as a production replaces the one in
// memory; any removal clears the mark.
void keepRecoveryFileUntilProdGoes();
void dropRecoveryFileOfProdLeft();
// The recovery file found at start was offered and answered: whichever the
// answer, it is this run's from now on (a save, or the decision to start
// without it, removes it).
void takeUpRecoveryFile();
void readRecoveryFileInfo();
bool getRecoveryFileInfo();
std::string savedDateTimeText();
// Flushes the entries of the folder that holds path, so that a rename in it
// survives a power cut.
void syncFolderOf(const std::string& path);

// -------------------------------------------------------- production header
extern bool gbNeedsCurrFormatSave;
// Seam: a new production id (calcProdId of the foundation utilities).
extern std::function<std::string()> gfnCalcProdId;
// A new production id, through the seam when a test set it.
std::string newProdId();
// Writes the Head element; returns the production id written.
std::string unloadProd(tyXMLOut& file, bool bExport, const std::string& sExportTitle,
                       bool bNewProdId);
// Applies one Head tag (upper-cased base name, slot number, content) to a
// working header; false when the tag is not a header tag.
bool applyHeadTag(tyProd& head, const std::string& base, int n, const std::string& value);

// --------------------------------------------------------------- saving
extern bool gbSaveAsReqd;
extern bool gbCueFileIsXML;
extern bool gbSettingsChanged;
extern bool gbFilesRelocated;
extern bool gbRecoveredUnsaved;
extern bool gbNewDevMapFile;
extern bool gbCuesImported;
extern std::string gs2ndCueFile;
extern std::string gs2ndCueFolder;
extern std::string gsSaveFolder;
extern std::string gsExportTitle;  // the title typed in the export window
// The save dialog: title, start folder, proposed name and filter in; the
// chosen path and filter index (0 current format, 1 previous) out.
struct tySaveDialog {
  std::string sTitle, sStartFolder, sFileName, sFilter;
  int nFilterIndex = 0;
};
// Seams, set by their subsystems: the file dialog (false when cancelled),
// the device-map file writer (returns its path) and the recent-files list.
extern std::function<bool(tySaveDialog&)> gfnSaveFileDialog;
extern std::function<std::string(const std::string& devMapName, const std::string& prodId)>
    gfnWriteDevMapFile;
extern std::function<void(const std::string&)> gfnUpdateRFL;

// An export (bExport) writes the cues the export window ticks, with its
// title, to a file it asks for; with bCopyFiles their media files are copied
// beside it first and stored there. The open production is not changed.
bool writeXMLCueFile(bool bExport, int bCopyFiles, bool bNewProdId);
// Told the name of each media file an export copies, and "" when it is done.
extern std::function<void(const std::string& sFileName)> gfnExportCopyStatus;
// base + ".jix11", or the first free " - Copy", " - Copy(2)" ... name.
std::string proposeCopyName(const std::string& base);

// ------------------------------------------------------ logical-device lookups
// The channel count and device of the audio editor's graph (2) and of the
// progress-slider graph (3); the graph code reads them.
struct tyGraphChannels {
  int nGraphChannels = 1;
  std::string sLogicalDev;
};
extern tyGraphChannels grMG2;
extern tyGraphChannels grMG3;
// Device groups: 1 AudioOutput, 2 VideoAudio, 3 VideoCapture, 4 Lighting,
// 5 CtrlSend, 6 LiveInput, 7 CueCtrl, 8 InGrp. Results are slots or -1.
int getProdDevNoForLogicalDev(int nDevGrp, const std::string& sLogicalDev);
// The same within another production header (one read for an import).
int getDevNoForLogicalDevIn(tyProd& prod, int nDevGrp, const std::string& sLogicalDev);
int getProdDevNoForDevChgsLogicalDev(int nDevGrp, const std::string& sLogicalDev);
int getProdDevIdForDevChgsLogicalDev(int nDevGrp, const std::string& sLogicalDev);
int getProdDevNoForDevChgsFreeDev(int nDevGrp);
int getNrOfOutputChansForLogicalDev(const std::string& sLogicalDev);
void setGraphChannelsForLogicalDev(int nGraph, const std::string& sLogicalDev);
void sortLevelPointsArray(int audPtr);

// ------------------------------------------------------------------- items
// The tag names of one device slot's group: device, tracks, trim, level, pan.
struct tyDevSlotTags {
  std::string sDev, sTracks, sTrim, sLevel, sPan;
  bool bNumberedDev = true;  // false: the device tag carries no slot number
};
// Writes one device slot's tags (the number appended to each name); the trim
// and pan are left out when equal to the defaults given.
void writeDeviceSlot(tyXMLOut& file, const tyDevSlotTags& tags, int slot, const std::string& dev,
                     const std::string& tracks, const std::string& trim,
                     const std::string& levelText, float pan, const std::string& defTrim, float defPan);
void unloadAudioFileItem(tyXMLOut& file, int audPtr, bool bRecovery);
// The loop tags of an item, when it loops.
void writeItemLoop(tyXMLOut& file, const tyAud& item);
// Video and image sub-cues (type A): the sub-cue's own tags and its
// VideoFile items, in the current or the older format.
void unloadVideoSub(tyXMLOut& file, int subPtr, bool bRecovery);
// Tags of a video and image sub-cue, and of its items (those that go to the
// sub-cue, such as the older format's fade times, fill sub); false when not one.
bool applyVideoSubTag(tySub& sub, const std::string& base, int n, const std::string& value);
bool applyVideoItemTag(tySub& sub, tyAud& item, const std::string& base, int n, const std::string& value);
void unloadPlaylistItem(tyXMLOut& file, int audPtr, bool bRecovery);
void unloadLiveInputItem(tyXMLOut& file, int audPtr);
// The MIDI file of a control message that plays one.
void unloadMidiFileItem(tyXMLOut& file, int audPtr, bool bRecovery);
// The same MIDI file as the older format keeps it: an AudioFile item of an
// audio-file sub-cue, playing on dev.
void unloadMidiFileAsAudioFile(tyXMLOut& file, int audPtr, const std::string& dev,
                               bool bRecovery);
void unloadFilesList(tyXMLOut& file, bool bExport);
// prod: the header of the production being read, whose outputs an item may name.
bool applyItemTag(tyAud& item, const std::string& base, int n, const std::string& value, const tyProd& prod);
bool applyFileDataTag(tyFileData& entry, const std::string& base, const std::string& value);
// Expands a stored path: "$(Cue)" (any case) to the folder of the
// production (bPrimary) or of the second production, or to gsSaveFolder with
// bAltFolder; "$(initdir)", "$(init)", "$(apppath)", "$(mydocs)" at the start
// to their folders. With bSlashes, backslashes written on the other platform
// become "/"; without it (a program's parameters, not a path) only those of
// the path a placeholder begins do, up to its next blank or quote.
std::string decodeFileName(const std::string& stored, bool bPrimary, bool bSlashes, bool bAltFolder);

// ==== Opening, closing and clearing productions; control-device binding ====
// Start-up only: loads the recovery file, the command-line production or the
// most recent one (when allowed and present), else the empty production.
void openMostRecentFile();
// Closes the devices and the production; the empty default production stays.
void closeCueFile();
// Clears the records to the empty default production with its device map.
void clearCueFile();
void closeAndReopenCurrCueFile();
// bGridRowsOnly: only whole cues were put in or taken out since the grid was
// filled, so only their rows are remade.
void setCueDetailsInMain(bool bGridRowsOnly = false);
// The title up to its first character that a file name may not hold.
std::string suggestFileNameFromTitle(const std::string& sTitle);
// Binds the control-send devices of the control map to this computer's
// ports, asking Retry/Cancel for those not found; returns how many are
// still not found. MIDI or serial ports that a Retry lists again while a
// production runs are opened again.
int mapCtrlLogicalDevsToPhysicalDevs();
int getDevNoForLogicalDev(int pAudPtr, const std::string& sLogicalDev, const std::string& sTracks);
int getPanAvailableForLogicalDev(const std::string& sLogicalDev);
// May declare an undeclared control-send device as a serial output.
int getDevTypeFromLogicalDev(tyProd& rProd, int nDevGrp, const std::string& sLogicalDev);
// ==== end of opening, closing and control-device binding ====
