#pragma once
// Device maps: the binding of a production's logical devices to this
// computer's physical devices. Main thread only.
#include <array>
#include <string>
#include <vector>

#include "model/Records.h"
#include "devmap/Pending.h"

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
// 1 when the export copy was imported into sDevMapFile.
int importDeviceMapFile(const std::string& sCueFile, const std::string& sExportFile,
                        const std::string& sDevMapFile);
// The device-map file of a production file (and its export copy beside it).
std::string devMapFileForCueFile(const std::string& sCueFile, const std::string& sProdId, bool bExport);

void initDevicesWhereReqd();
void updateDevMapPhysicalDevPtrs();
void openLightingAndCueCtrlDMXDevsIfReqd();
void adjustPhysDevsForNewAudioDriver();
void setDefaultVidAudDeviceIfReqd(bool bPrimaryFile, bool bForDevChgs);
// ==== end of checking, choosing, loading and applying ====
