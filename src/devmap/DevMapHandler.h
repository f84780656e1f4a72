#pragma once
// Device maps: the records that bind a production's logical devices to this
// computer's physical devices, in four sets (the live maps, the device
// editor's working copy, the maps of a second production read for import,
// and the checker's scratch devices); the lookups over them; the
// device-map file; the first map of a production; the control map and the
// conversion of older device information; the working copies.
//
// All of it runs on the main thread unless a declaration says otherwise.
// Map, device and input-group arrays are 0-based; every index is a position
// in its array and -1 means none.
#include <array>
#include <string>
#include <vector>

#include "model/Records.h"

namespace jixxml {
struct XmlNode;
}

// ------------------------------------------------------------ the four sets
// Live set: the running production's maps (with grProd).
extern std::vector<tyDevMap> gaDevMap;
extern std::vector<tyDev> gaDev;
extern std::vector<tyDevGrp> gaLiveGrp;
extern int gnLastDevMap;    // -1 when the set holds no map
extern int gnLastDev;
extern int gnLastLiveGrp;
extern int gnDevMapCount;   // maps placed by the file reader and the builders

// The device editor's working copy (with grProdForDevChgs); its maps keep
// the live set's group chains.
extern std::vector<tyDevMap> gaDevMapForDevChgs;
extern std::vector<tyDev> gaDevForDevChgs;
extern int gnLastDevMapForDevChgs;
extern int gnLastDevForDevChgs;
extern int gnDevMapCountForDevChgs;

// The maps of a second production read for importing devices (with gr2ndProd).
extern std::vector<tyDevMap> gaDevMapForImport;
extern std::vector<tyDev> gaDevForImport;
extern std::vector<tyDevGrp> gaLiveGrpForImport;
extern int gnLastDevMapForImport;
extern int gnLastDevForImport;
extern int gnLastLiveGrpForImport;
extern int gnDevMapCountForImport;

// The device-map check's scratch devices (copies of the two maps checked).
extern std::vector<tyDev> gaDevForChecker;
extern int gnLastDevForChecker;

// Map ids for this run: incremented before each new map takes it, so the
// first map gets 101. Never stored in the file.
extern int gnLastDevMapId;

// The SelectedDevMap names read from the production's own device-map file
// and from a file read for import.
extern std::string gsSelectedDevMap;
extern std::string gs2ndSelectedDevMap;

// The current device map (audio outputs, video audio, live inputs) and the
// control map (lighting, control send, cue control) as the run-time cue
// resolution reads them; -1 none.
extern int gnCurrDevMapPtr;
extern int gnCurrDevMapCPtr;
// A map the user asked to change to, to be selected when the production
// loads next (empty for none).
extern std::string gsDevMapToSelect;

// The text lines of the device-map file as last read, for the diagnostic file.
extern std::vector<std::string> gaDevMapFileLine;
extern int gnDevMapFileLineCount;

// The control map's name when read without one or built from the production.
inline constexpr const char* JIX_DEVMAPC_NAME = "*DevMapC*";
// Map ids start above this.
constexpr int JIX_FIRST_DEVMAP_ID_BASE = 100;
// Start sizes of the arrays (maps 0 to 20; one device, one group).
constexpr int JIX_DEVMAP_START_SIZE = 21;

// ---------------------------------------------------------------- records
// Sizes every array of the four sets as at start and fills each entry with
// its default record (grDevMapDef, grDevDef, grDevGrpDef); clears the
// counters (last index -1, count 0) and the id counter (100).
void resetDevMapArrays();
// Grow an array to hold index nIndex (new entries take the default record).
// sArrayName names the array in the error 7 report when it cannot grow.
void growDevMapArray(std::vector<tyDevMap>& aMaps, int nIndex, const char* sArrayName);
void growDevArray(std::vector<tyDev>& aDevs, int nIndex, const char* sArrayName);
void growLiveGrpArray(std::vector<tyDevGrp>& aGrps, int nIndex, const char* sArrayName);
// The next map id (gnLastDevMapId + 1, which the counter then holds).
int nextDevMapId();
// The control map's group rule: groups Lighting, CtrlSend and CueCtrl live
// in the control map, all others in the selected map.
bool isDevMapCGroup(int nDevGrp);

// ------------------------------------------------ lookups and channel ranges
// Every name compares exactly (case-sensitive, untrimmed); a logical-name key
// that is empty after trimming spaces finds nothing. Results are an array
// index or -1; no lookup changes a record.
int getDevMapPtr(const std::string& sDevMapName);
int getDevMapForDevChgsPtr(const std::string& sDevMapName);
int getDevMapForImportPtr(const std::string& sDevMapName);
int getDevMapCForDevChgsPtr();
int getDevMapCForImportPtr();
std::string getDevMapName(int nDevMapPtr);
int getCurrDevMapAudioDriver();

int getDevMapDevPtrForLogicalDev(int nDevGrp, const std::string& sLogicalDev);
// As above, but a map index beyond gaDevMap raises error 6.
int getDevMapDevPtrLogicalDev(int nDevGrp, const std::string& sLogicalDev);
// nDevMapPtr -1: the copy's current map of the group's kind; the control
// map for Lighting, CtrlSend and CueCtrl whatever nDevMapPtr says.
int getDevMapDevPtrForDevChgsLogicalDev(int nDevGrp, const std::string& sLogicalDev,
                                        int nDevMapPtr);
int getDevMapDevPtrForImportLogicalDev(int nDevGrp, const std::string& sLogicalDev,
                                       int nDevMapPtr);
int getDevMapDevPtrDevId(int nDevGrp, int nDevId);
int getDevMapDevPtrForDevChgsDevId(int nDevGrp, int nDevId);
// The device of the production's nDevNo-th logical device (0-based slot) of
// the group in grProdForDevChgs; groups 1, 2, 4, 5 and 6 only.
int getDevMapDevPtrForDevChgsDevNo(int nDevGrp, int nDevNo);

int getPhysDevPtrForLogicalDev(int nDevGrp, const std::string& sLogicalDev);
int getPhysDevPtrForDevChgsLogicalDev(int nDevGrp, const std::string& sLogicalDev);
// The edited map's audio output device d bound again, by its card's name, to
// the cards listed now (its index may name another card once they were
// listed afresh, as "Try again" does); -1 when no card listed bears the name.
int rebindDevChgsAudioOutputByName(int d);
// For a live-input item: each input slot's device-map device, -1 none.
void setInputDevMapDevPtrs(int pAudPtr);
// Records the selected and control maps of the live set (bPrimaryFile) or
// the import set in grProd / gr2ndProd; the last match wins, no reset first.
void setDevMapPtrs(bool bPrimaryFile);
int getDevGrpFromDevDevType(int nDevType);

// Channel-range texts: "L", "R", "L-R", "n" or "n-m", channels 1-based.
int getFirst1BasedChanFromRange(const std::string& sRange);
int getNumChansFromRange(const std::string& sRange);
std::string build1BasedOutputRangeString(int nFirstChan, int nNumChans, int nPhysDevPtr);
std::string build1BasedInputRangeString(int nFirstChan, int nNumChans, int nPhysDevPtr);

// ---------------------------------------------------------------- listings
// Walk map chains and raise error 6 when a chain leads outside its device
// array; they print nothing and change nothing.
void listDevMap(const tyDevMap& rDevMap, const std::vector<tyDev>& aDevs,
                const std::string& sLabel);
void summarizeDevMap(const tyDevMap& rDevMap, const std::vector<tyDev>& aDevs);
void listAllDevMaps();
void listAllDevMapsForDevChgs();
void listAllDevMapsForImport();
void summarizeAllDevMaps();

// ------------------------------------------------------- device-map file
// "<stem>_<production id><extension>", or "<stem><extension>" without an id,
// made one safe name in a folder (safeFileNamePart): the id is read from the
// production's file. Every device map's file name, and its export copy's, is
// made so, the same way every time.
std::string prodIdFileName(const std::string& sStem, const std::string& sProdId, const std::string& sExtension);
// The file name for a production: its name without folder and extension,
// "_" and sProdId when the production carries one, then sExtension.
std::string devMapFileNameForProd(const std::string& sCueFile, const std::string& sProdId,
                                  const std::string& sExtension);
// Writes the live maps; returns the path written ("" in diagnostic mode or
// when the file could not be written).
std::string writeXMLDevMapFile(const std::string& sSelectedDevMap, const std::string& sProdId,
                               bool bForDiagnostics, bool bForExport);
// The folder an export copy goes to (set by the caller that collects files).
extern std::string gsDevMapExportFolder;
// Reads a device-map file into the live set (bPrimaryFile) or the import
// set; returns the SelectedDevMap name ("" for none).
std::string readXMLDevMapFile(bool bPrimaryFile, const std::string& sFile);
void scanXMLDevMaps(const jixxml::XmlNode* pNode, int nDepth);
void scanXMLDevMaps2(const jixxml::XmlNode* pNode, int nDepth);

// The outcome of the last readXMLDevMapFile: 0 read (or no file), 1 the file
// was not well-formed. On 1, gsDevMapReadError holds the message shown and
// gsDevMapCorruptFile the name the bad file was kept under (beside it), so
// the next save never overwrites it unseen.
constexpr int JIX_DEVMAP_READ_OK = 0;
constexpr int JIX_DEVMAP_READ_CORRUPT = 1;
extern int gnDevMapReadResult;
extern std::string gsDevMapReadError;
extern std::string gsDevMapCorruptFile;

// --------------------------------------------------- the first device map
// Creates a map named after this computer binding every logical device of
// grProd to a default physical device; returns its index, or -1 when this
// computer has no physical audio device. Builds the control map in both cases.
int createInitialDevMapForProd();
// Add to map nDevMapPtr the devices of one group that the production names
// and the map lacks; a negative index does nothing.
void createMissingLightingDevsForDevMap(int nDevMapPtr);
void createMissingCtrlSendDevsForDevMap(int nDevMapPtr);
void createMissingCueCtrlDevsForDevMap(int nDevMapPtr);
// "C1" for slot 0 ... "C4" for slot 3.
std::string makeCueCtrlLogicalDevName(int nCueCtrlDevNo);
// This computer's name, by which the first map is called.
std::string getComputerName();

// ------------------------------------- control map and older information
void collectPre20150401InfoFromDevmap();
void collectPre20150401InfoForImport();
void buildDevMapC();
// The same build taking the port bindings of nFirstDevMap, a first map just
// made and not yet selected (-1: as buildDevMapC).
void buildDevMapCForFirstMap(int nFirstDevMap);
void buildDevMapC2();
// Productions saved by a build below this keep control settings in the map.
constexpr int JIX_BUILD_CTRL_SETTINGS_IN_PROD = 20150401;

// ---------------------------------------------------------- working copies
void loadDevMapsForDevChgs(bool bDiscard);
void applyDevMapsForDevChgs();
void copyDevStatesFromDevChgsToDev();
// The live maps' devices take the names of the production's logical devices
// they belong to (by device id), as after an undo or redo of the production
// header put back names that an Apply had changed; true when one changed.
bool followProdDevNamesInLiveMaps();
// The live set as it stands, and a set taken so made live again as an Apply
// makes the working copy live (the working copy itself left as it is): for
// the undo of an Apply, which changes the maps as well as the production.
struct tyLiveDevMaps {
    std::vector<tyDevMap> aDevMap;
    std::vector<tyDev> aDev;
    int nLastDevMap = -1, nLastDev = -1, nDevMapCount = 0;
};
tyLiveDevMaps takeLiveDevMaps();
void makeDevMapsLive(const tyLiveDevMaps& rMaps);
int addDevToDevChgs(int nDevGrp, int nDevType, int nDevId, const std::string& sLogicalDev,
                    int nNrOfOutputChans, int nNrOfInputChans, int nDevMapPtr);
void setDevChgsDevDefaults(int pDevPtr, bool bSetPhysDev);
int updateDevMapForDevChgsDev(int nDevGrp, int nDevType, int nDevNo,
                              const std::string& sOldLogicalDev);
int setPhysDevForDevChgsIfReqd(int pDevPtr, int nDevNo);
void setDevForDevChgsStatus(int pDevPtr, int nDevGrp, int nDevNo);
void resetDevMapForDevChgsDevPtrs();
void addMissingDevsToDevMapForDevChgs();
void holdDevMapFile(const std::string& sFileName);
void deleteMarkedDevMaps();
void removeDeadDevMaps();
// Clears the import set (maps, devices, groups, counters, gr2ndProd's map
// indexes and the import SelectedDevMap name).
void WIM_clearDevMapsForImport();

// ==== Checking, choosing, loading and applying a device map ====

// One failure found by a check: of a device, or (nDevType and nDevId -1) of
// a whole device group.
struct tyDevMapCheckItem {
  int nDevGrp = 0;
  int nDevType = -1;
  int nDevId = -1;
  std::string sLogicalDev;
  std::string sPhysicalDev;
  std::string sMsg;
};
// The results of the last check, in the order found.
struct tyDevMapCheck {
  std::array<bool, 8> bDevGrpInError{};  // by device group 1 to 7
  std::vector<tyDevMapCheckItem> aCheckItem;
  int nCheckItemCount = 0;
};
extern tyDevMapCheck grDevMapCheck;
extern std::string gsDevMapCheckMsg;  // the first message of the last check
// The checker's copies of the map under test, the control map and the header.
extern tyDevMap grDevMapForChecker;
extern tyDevMap grDevMapCForChecker;
extern tyProd grProdForChecker;
// Requests from the questions of the audio engine, the audio server and the
// map choice: close the production, or review or change its device map.
extern bool gbCloseCueFileReqd;
extern bool gbChgDevMapReqd;
extern bool gbDevMapQuestionAsked;  // a load ended without a valid map

// Result 0 when the live map nDevMapPtr (with control map nDevMapCPtr) is
// usable on this computer; otherwise the code of the first failure, or -101
// / -102 when the user asked to review the map or close the production.
int checkDevMap(int nDevMapPtr, int nDevMapCPtr);
int checkDevMapCommon(bool bForDevChgs);
void addDevMapCheckItem(const tyDev& rDev, const std::string& sMsg);
void addDevMapCheckItemForDevGrp(int nDevGrp, const std::string& sMsg);
void setIgnoreDevThisRunInds();
// The same for the items of a check kept by the caller.
void setIgnoreDevThisRunIndsFor(const tyDevMapCheck& check);
void clearIgnoreDevThisRunInds();
void setBassInfoInDevMapForChecker();
bool checkDevMapForCheckerDSOutputsUsed(const tyDev& rDev, int nPhysDevPtr);
bool checkDevMapForCheckerSMSOutputsUsed();

// The index of a valid map, -101 (review or change the map) or -102 (close
// the production file); closing the program does not return.
int findValidDevMap(int nDevMapPtr, const std::string& sCueFile);
int checkDevMapForDevChgs(int nDevMapPtr, int nDevMapCPtr);
// 1 when the maps are consistent, 0 when a problem was found and reported.
int validateDevMaps();

void initDevMapHandler();
// Live set (bPrimaryFile): the chosen map's index, -101 or -102; import: 0.
int openAndReadXMLDevMapFile(bool bPrimaryFile);
// The folder of the device-map files (gsDevMapsPath), made when missing; when
// start-up has not set it, "JIX DevMaps/" in the user's documents folder
// (documentsFolder) becomes it.
const std::string& devMapsFolder();
// 1 when the export copy was imported into sDevMapFile. The file is written
// beside and renamed into place: an import that fails leaves no torn file
// (and any earlier one as it was), and says why.
int importDeviceMapFile(const std::string& sCueFile, const std::string& sExportFile,
                        const std::string& sDevMapFile);
// What a device map that could not be written says: which map, where and
// why (the advice the production's own save gives is of no use here).
std::string devMapNotSavedMessage(const std::string& sPath, int nErr);

void initDevicesWhereReqd();
void updateDevMapPhysicalDevPtrs();
// The network table entry of a network device: the one the table's loader
// bound it to while that is still its own, else the entry its description
// names.
int networkEntryFor(const tyDev& dev, bool bUseEditorCopies);
// The MIDI input port number of every MIDI cue-control device of the live
// and working maps, found again by its port name after the ports were listed
// anew (a device that came or went moves the numbers of the others).
void updateDevMapMidiInPortNos();
void openLightingAndCueCtrlDMXDevsIfReqd();
void adjustPhysDevsForNewAudioDriver();
void setDefaultVidAudDeviceIfReqd(bool bPrimaryFile, bool bForDevChgs);
// ==== end of checking, choosing, loading and applying ====
