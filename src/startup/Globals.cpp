#include "startup/Globals.h"

#include "startup/StartUp.h"

int gnWaitEventTime = 50;
int gnNextGadgetNo = 4096;
int gnNextMemoToolNo = 50;
int gnNextVideoObjectNo = 1000;
int gnNextFileObjectNo = 100;
int gnCueFileTextFormat = JIX_TEXT_FORMAT_UTF8;
int gnPrimaryPhysDevPtr = -1;
double _ScaleDPI_X_ = 1.0;
double _ScaleDPI_Y_ = 1.0;
std::string gsFixedPitchFontName = "Courier New";
std::string gsSymbolFontName = "Symbol";
bool gbInitialising = true;
std::atomic<bool> gbClosingDown{false};

thread_local constinit int gnThreadNo = 0;
thread_local std::string gsThreadNo;

bool gbUseBASS = true;
bool gbUseSMS = false;
int gnTimePeriod = 0;

std::string gsAppDataPath, gsDevMapsPath, gsCommonAppDataPath, gsAppPath, gsTempFolderPath;
std::string gsStateFolderPath, gsCacheFolderPath, gsRuntimeFolderPath;
std::string gsMyDocumentsPath, gsMyDocumentsFolder;
std::string gsDefFontName = "Tahoma";
int gnDefFontSize = 8;
double gdFontScale = 1.0;
int gnGap5 = 5, gnGap8 = 8, gnRowHeight21 = 21;
tyBuild grBuild;
int gnAboutColour = 0;

int64_t gqStartTime = 0, gqStatusBaseTime = 0, gnStartDate = 0;
std::string gsStartDateTime, gsStartStamp;
bool gbNetworkAvailable = false;
unsigned char* gpOSCBuffer = nullptr;
unsigned char* gpReceiveBuffer = nullptr;

float gfMinLevel = 0, gfMinLevelPt = 0, gfZeroDBLevel = 1, gfPlusZeroDBLevel = 1, gfPlus12DBLevel = 0;
std::string gsMinDBLevel, gsZeroDBLevel, gsPlusZeroDBLevel;

std::recursive_mutex gmDebugMutex, gmCueListMutex, gmImageMutex, gmSamplesArrayMutex, gmDMXSendMutex;

std::string gsCueFile;
// Set by the build (JIX_DO_TRACE, JIX_DO_SMS_LOG, JIX_DO_SQL_LOG); off unless
// a diagnostic build turns them on.
#ifndef JIX_DO_TRACE
#define JIX_DO_TRACE 0
#endif
#ifndef JIX_DO_SMS_LOG
#define JIX_DO_SMS_LOG 0
#endif
#ifndef JIX_DO_SQL_LOG
#define JIX_DO_SQL_LOG 0
#endif
bool gbDoTrace = JIX_DO_TRACE, gbDoSMSLog = JIX_DO_SMS_LOG, gbDoSQLLog = JIX_DO_SQL_LOG;
int gnTraceLines = 0;
bool gbFTD2XXAvailable = false, gbXVideoAvailable = false;

void setThreadNo(int nThreadNo) {
  gnThreadNo = nThreadNo;
  gsThreadNo = " #" + std::to_string(nThreadNo) + " ";
}

void initGlobals() {
  gnWaitEventTime = 50;
  gnNextGadgetNo = 4096;
  gnNextMemoToolNo = 50;
  gnNextVideoObjectNo = 1000;
  gnNextFileObjectNo = 100;
  gnCueFileTextFormat = JIX_TEXT_FORMAT_UTF8;
  gnPrimaryPhysDevPtr = -1;
  _ScaleDPI_X_ = 1.0;
  _ScaleDPI_Y_ = 1.0;
  gbInitialising = true;
  gbClosingDown = false;
}

bool gbPrefsOpen = false;
std::string gsPrefsGroup;
std::string gsSessionId;
std::string prefsFilePath() { return appDataFolder() + "jix11.jixp"; }

std::string defaultAppDataFolder() {
  std::string appData = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, 0);
  if (appData.empty()) appData = SHGetKnownFolderPath(FOLDERID_Profile, 0, 0);
  return appData + "Orvane/";
}

std::string appDataFolder() { return gsAppDataPath.empty() ? defaultAppDataFolder() : gsAppDataPath; }

std::string documentsFolder() {
  return gsMyDocumentsPath.empty() ? SHGetKnownFolderPath(FOLDERID_Documents, 0, 0) : gsMyDocumentsPath;
}
