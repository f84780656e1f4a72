#pragma once
// Process-wide values of start-up: the system's limits, timing constants,
// numbering counters and the first values other subsystems rely on. All are
// set on the main thread before any worker thread exists.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "model/SharedConsts.h"

// Limits of the system.
constexpr int gnLastAudioDevIndex = 15;
constexpr int gnLastLiveInputDevIndex = 15;
constexpr int gnLastDMXItemIndex = 31;
constexpr int gnLastHotkeyBank = 12;
constexpr int gnLastVideoWindow = 58;
constexpr int gnLastMonitorWindow = 32;
constexpr int gnMaxPreOpenVideoFiles = 30;
constexpr int gnMaxPreOpenImageFiles = 20;

// Timing constants (milliseconds).
constexpr int gnControlThreadDelay = 20;
extern int gnWaitEventTime;  // 50 for the first wait, then 10; 2 while panels fill
constexpr int gnSMSReplyTimeout = 5000;
constexpr int gnOSCReplyTimeout = 1500;

// Numbering counters: raised by 1 before each use.
extern int gnNextGadgetNo;
extern int gnNextMemoToolNo;
extern int gnNextVideoObjectNo;
extern int gnNextFileObjectNo;

// Text encodings of the production-file writer.
constexpr int JIX_TEXT_FORMAT_UTF8 = 2;
extern int gnCueFileTextFormat;
extern int gnPrimaryPhysDevPtr;
extern double _ScaleDPI_X_;
extern double _ScaleDPI_Y_;
extern std::string gsFixedPitchFontName;  // "Courier New"
extern std::string gsSymbolFontName;      // "Symbol"

extern bool gbInitialising;
// Set by the main thread once close-down began; every worker looks at it.
extern std::atomic<bool> gbClosingDown;

// Each thread's own number and its text " #n " for log lines. The plain
// per-thread words across the program are constinit: read straight from
// the thread's storage, with no first-use wrapper (whose check a sanitizer
// build took for a load through a null pointer).
extern thread_local constinit int gnThreadNo;
extern thread_local std::string gsThreadNo;
void setThreadNo(int nThreadNo);

extern bool gbUseBASS;
extern bool gbUseSMS;
extern int gnTimePeriod;

// Folders, each with a trailing separator.
extern std::string gsAppDataPath;
extern std::string gsDevMapsPath;
extern std::string gsCommonAppDataPath;
extern std::string gsAppPath;
extern std::string gsTempFolderPath;  // shared with other users: no fixed name is opened there
// The user's own folders for the program ("Orvane/" in each): what a restart
// takes up (the recovery file), what can be fetched again (the update
// check's version file), and what lasts only while the user is logged in
// (the temporary trace file). Made for this user alone when first used.
extern std::string gsStateFolderPath;
extern std::string gsCacheFolderPath;
extern std::string gsRuntimeFolderPath;  // empty when the user has no runtime folder
extern std::string gsMyDocumentsPath;
extern std::string gsMyDocumentsFolder;

extern std::string gsDefFontName;
extern int gnDefFontSize;
extern double gdFontScale;
extern int gnGap5, gnGap8, gnRowHeight21;

struct tyBuild {
  std::string sBuildDateTime;  // "yyyy/mm/dd hh:ii"
  int nBuildDate = 0;          // yyyymmdd
};
extern tyBuild grBuild;
extern int gnAboutColour;
constexpr const char* JIX_VERSION = "11.5.3";
constexpr const char* JIX_PLATFORM = "(x86)";

extern int64_t gqStartTime;
extern int64_t gqStatusBaseTime;
extern int64_t gnStartDate;  // local date-time at start, seconds since the epoch
extern std::string gsStartDateTime;  // "yyyy/mm/dd hh:ii:ss"
extern std::string gsStartStamp;     // "yyyy-mm-dd_hhiiss"

extern bool gbNetworkAvailable;
// Raw memory blocks of 2048 bytes from start-up on (guarded: see checkHeaps).
constexpr int JIX_NETWORK_BUFFER_SIZE = 2048;
extern unsigned char* gpOSCBuffer;
extern unsigned char* gpReceiveBuffer;

// Level constants made at start-up from their one-decimal texts.
extern float gfMinLevel;           // the floor, -75 dB
extern std::string gsMinDBLevel;   // "-75.0"
extern float gfMinLevelPt;         // the same floor, for level points
extern std::string gsZeroDBLevel;  // "0.0"
extern float gfZeroDBLevel;        // gain 1.0
extern std::string gsPlusZeroDBLevel;  // "+0.0"
extern float gfPlusZeroDBLevel;
extern float gfPlus12DBLevel;

// The program's mutexes made at start-up.
extern std::recursive_mutex gmDebugMutex;
extern std::recursive_mutex gmCueListMutex;
extern std::recursive_mutex gmImageMutex;
extern std::recursive_mutex gmSamplesArrayMutex;
extern std::recursive_mutex gmDMXSendMutex;

// The open production (empty when none).
extern std::string gsCueFile;

// Build switches of the logs: off in the delivered program.
extern bool gbDoTrace;
extern bool gbDoSMSLog;
extern bool gbDoSQLLog;
extern int gnTraceLines;

// Whether the optional run-time libraries were found.
extern bool gbFTD2XXAvailable;
extern bool gbXVideoAvailable;

// Gives every global of this file its first value.
void initGlobals();

// The preferences file is open through one routine at a time; whichever has
// it open sets gbPrefsOpen, and gsPrefsGroup names the group selected last.
extern bool gbPrefsOpen;
extern std::string gsPrefsGroup;
std::string prefsFilePath();  // appDataFolder() + "jix11.jixp"
// The program's per-user folder (gsAppDataPath) and the user's documents
// folder (gsMyDocumentsPath); before start-up has set them (or where it
// could not), the folders start-up would set: a file is never made in
// whatever folder happens to be current.
std::string appDataFolder();
std::string documentsFolder();
// The per-user folder start-up sets: "Orvane/" in the configuration home,
// else in the home.
std::string defaultAppDataFolder();
extern std::string gsSessionId;
