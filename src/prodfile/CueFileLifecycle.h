#pragma once
// The production's life in memory: loading a production file, starting an
// empty production, opening a recent file or a second production for
// import, the reset of one production's run-time state, the stage that
// follows the reading of a file, the joining of the file-information cache
// to the items, the control-surface set-up element and the conversions of
// version 10 productions. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "prodfile/CueFileHandler.h"

// --------------------------------------------------------- load state
extern bool gbInLoadCueFile;         // the whole run of loadCueFile
extern bool gbCloseCueFile;          // a prompt answered "close the production" (during a load, or a console's at a start of the devices)
extern bool gbChangeDevicesAnswer;   // a prompt during the load answered "change the devices"
extern bool gbProdPropertiesReqd;    // the editor opens on the production's properties
extern bool gbEditorStartReqd;       // the editor starts afresh on the production in memory
extern bool gbShowSplashReqd;        // the main loop opens and primes the splash window
extern bool gbShowFileLocatorReqd;   // the missing-file locator shows when the main window has loaded
extern int gnCueFileBuild;           // the production's build value (yyyymmdd)
extern int gn2ndCueFileBuild;        // the same of the production read for an import
// The last error of a load that was refused before the production in memory
// was touched (empty when the last load went ahead).
extern std::string gsLoadRefusal;
// Items of the production read last whose files were not found, for the
// missing-file locator.
struct tyMissingFile {
  std::string sFileName;
  int nAudPtr = -1;
  std::string sNewFileName;   // where the locator found it
  bool bFound = false;
};
extern std::vector<tyMissingFile> gaMissingFile;
// The production timer's history: the last row (-1 none).
extern int gnProdTimerHistPtr;

// Second production: open flag, handle, text format, XML flag.
extern bool gb2ndCueFileOpen;
extern bool gb2ndXMLCueFile;
extern tyTextFile gh2ndCueFile;
extern int gn2ndCueFileStringFormat;

void loadCueFile();
void initProd();
void newCueFile();
bool openRecentFile(int nIndex);
// Opens favourite file nFileNo (1 to 20) when it names an existing file, as
// the favourite-file key and the cue-control command do: unsaved changes are
// asked about first, and a cancel keeps the production. sCaller names the
// queued load. False when nothing is opened.
bool openFavouriteFile(int nFileNo, const char* sCaller);
void open2ndJIXCueFile();
void close2ndJIXCueFile(tyTextFile& file);
// Opens and reads the second production named by gs2ndCueFile, for the
// import windows (defined with them, dialogs/ImportCues.cpp).
void WIM_load2ndCueFile();
// The request processor's part for the two production requests: nParam1 1
// loads gsCueFile, 2 reads the second production; nEditCue is the cue the
// editor is to open on (0 none, -1 no particular cue).
void processCueFileRequest(int nRequest, int nParam1, int nEditCue);

// The stage after the last element of a file was read: counts, links,
// conversions of older files, derived fields, device maps and binding, file
// information, pending device openings. nCounts holds the file entries,
// items, sub-cues and cues read.
struct tyReadCounts {
  int nFileData = 0, nAud = 0, nSub = 0, nCue = 0;
};
void postReadCueFile(bool bPrimary, const tyReadCounts& counts);
// A load that sent the operator to review the devices stopped before it
// bound them; left without applying a change, the devices are bound as they
// are and their ports queued to open, as the load would have done.
void bindDevicesLeftAsTheyAre();
// One pass over a whole open file that checks its encoding and nesting
// without touching any record; false with the message in err. *pVersion,
// when given, receives the text of the file's first Version element.
bool checkCueFileStructure(tyTextFile& file, int stringFormat, const std::string& fileName,
                           std::string& err, std::string* pVersion = nullptr);
// The text a check passed is kept for the read of the production from that
// file that follows (readXMLCueFile), which takes it rather than reading the
// file again; a load that ends before its read lets it go.
void forgetCheckedCueFile();
// A file that states only version 9.0.0 (no real version) is asked about
// (askForVersion) before any record is replaced; the answer is kept for the
// read of that file that follows. False, with the message in err, when no
// answer could be taken: the open ends.
bool checkCueFileVersion(const std::string& fileName, const std::string& versionRead, std::string& err);
// Back to the start of the file, just behind its byte-order mark.
void rewindCueFile(tyTextFile& file);

// ------------------------------------------------------ file information
// Links every item to its entry of the file facts (analysing what has none)
// and derives what follows from them. Without bDescribeItems the items'
// descriptions are left as they are, for a caller that propagates again
// before any description is read; describeFileItems makes them alone.
void propagateFileInfo(bool bDescribeItems = true);
void describeFileItems();
// The items of files found after the load (a missing file located) take the
// files' facts as a load gives them: their lengths show before they open.
void analyseFilesFound(const std::unordered_set<std::string>& aPaths);

// -------------------------------------------------- control-surface set-up
struct tyCtrlSetup {
  bool operator==(const tyCtrlSetup&) const = default;
  bool bCtrlIncludeGoEtc = false;
  bool bCtrlShowMidi = false;
  int nController = 0;  // 0 none, 1 BCF2000, 2 BCR2000, 3 MM2
  int nCtrlConfig = 0;  // 0 none, 1 BCF2000 preset A, 2 BCR2000 preset A, 3 BCR2000 preset B
  std::string sCtrlMidiIn;
  std::string sCtrlMidiOut;
  bool bCtrlChanged = false;
  bool bCtrlActive = false;
  int nCtrlMidiInPort = -1;
  int nCtrlMidiOutPort = -1;
};
extern tyCtrlSetup grCtrlSetup;
extern tyCtrlSetup grCtrlSetupDef;
void unloadCtrlSetup(tyXMLOut& file);
// True when the set-up is complete enough to drive the surface: a model, a
// configuration and at least one port. One port named is enough (a surface
// heard but not driven, or driven but not heard), and the set-up window
// applies the same rule as the file's read, so a set-up behaves alike
// before it is saved and after it is opened again.
bool ctrlSetupUsable(const tyCtrlSetup& s);
// Applies one tag of the CtrlSetup element (upper-cased name) to the
// reader's working set-up; "/CTRLSETUP" stores it when bPrimary. False when
// the tag is not one of the element's.
bool applyCtrlSetupTag(tyCtrlSetup& work, const std::string& name, const std::string& value,
                       bool bPrimary);

// ------------------------------------------------- version 10 conversions
void convertJIX10CtrlSendCues(bool bPrimaryFile);
void addCtrlSendLogicalDevIfReqd(int nDevType, const std::string& sLogicalDev, bool bPrimaryFile);
