#pragma once
// The main-thread request queue: any thread asks the main thread for work by
// queueing a deferred request, and the main thread runs the due requests
// after each event of its loop (samProcess), each with the cue-list mutex
// held. Repeats merge into the pending request, so a burst of messages from a
// controller leaves one entry per target.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ---- Request codes. 1 to 23 take no parameters and merge on the code alone;
// 1001 to 1999 merge on the code and nParam1 (the first request's values
// win); 2001 to 2999 merge on the code and nParam1 and take the newer values;
// 3001 and up merge on the code, nParam1 and nParam3 and take the newer values.
// Outside controls' plays, moves of the cue to go, pause/resume toggles and
// hotkey presses and releases never merge; a command to a cue never merges
// ahead of another command to that cue.
constexpr int JIX_SAM_CLEAR_POSITIONING_MIDI = 1;
constexpr int JIX_SAM_CLOSE_EDITOR = 2;
constexpr int JIX_SAM_DISPLAY_FADERS = 3;
constexpr int JIX_SAM_DISPLAY_OR_HIDE_HOTKEYS = 4;
constexpr int JIX_SAM_DRAW_GRAPH = 5;
constexpr int JIX_SAM_GO = 6;
constexpr int JIX_SAM_HIDE_MTC_WINDOW_IF_INACTIVE = 7;
constexpr int JIX_SAM_HIDE_WARNING_MSG = 8;
constexpr int JIX_SAM_HIGHLIGHT_PLAYLIST_ROW = 9;
constexpr int JIX_SAM_LOAD_CUE_PANELS = 10;
constexpr int JIX_SAM_NEW_CUE_FILE = 11;
constexpr int JIX_SAM_OPEN_DMX_DEVS = 12;
constexpr int JIX_SAM_OPEN_RS232_PORTS = 13;
constexpr int JIX_SAM_PAUSE_RESUME_ALL = 14;
constexpr int JIX_SAM_POPULATE_GRID = 15;
constexpr int JIX_SAM_REFRESH_GRDCUES = 16;
constexpr int JIX_SAM_SET_CUE_PANELS = 17;
constexpr int JIX_SAM_SET_GO_BUTTON = 18;
constexpr int JIX_SAM_SET_NAVIGATE_BUTTONS = 19;
constexpr int JIX_SAM_SET_WMN_AS_ACTIVE_WINDOW = 20;
constexpr int JIX_SAM_SETUP_AVAILABLE_MONITORS = 21;
constexpr int JIX_SAM_STOP_LC_SUB = 22;
constexpr int JIX_SAM_WMN_KEY_RELEASE = 23;
// The HTTP worker has finished requests whose results wait for the main thread.
constexpr int JIX_SAM_HTTP_RESULTS = 24;
// Name lists read from an X32 console wait for the main thread.
constexpr int JIX_SAM_X32_NAMES = 25;

constexpr int JIX_SAM_BUILD_DEV_CHANNEL_LIST = 1001;
constexpr int JIX_SAM_CALL_MODRETURN_FUNCTION = 1002;
constexpr int JIX_SAM_CHANNEL_SLIDE = 1003;
constexpr int JIX_SAM_CLEAR_VIDEO_CANVAS_IF_NOT_IN_USE = 1004;
constexpr int JIX_SAM_COMPLETE_AUD = 1005;
constexpr int JIX_SAM_CREATE_TVG_CONTROL = 1006;
constexpr int JIX_SAM_DISPLAY_PICTURE = 1007;
constexpr int JIX_SAM_DISPLAY_THUMBNAILS = 1008;
constexpr int JIX_SAM_EDITOR_NODE_CLICK = 1009;
constexpr int JIX_SAM_GOTO_CUE = 1010;
constexpr int JIX_SAM_GOTO_CUELIST_FOR_SHORTCUT = 1011;
constexpr int JIX_SAM_GO_CONFIRM = 1012;
constexpr int JIX_SAM_GO_REMOTE = 1013;
constexpr int JIX_SAM_GO_WHEN_OK = 1014;
constexpr int JIX_SAM_GO_WITH_EXPECTED_CUE = 1015;
constexpr int JIX_SAM_HIDE_PICTURE = 1016;
constexpr int JIX_SAM_HIDE_VIDEO_WINDOW_IF_NOT_IN_USE = 1017;
constexpr int JIX_SAM_HOTKEY = 1018;
constexpr int JIX_SAM_INIT_RAI = 1019;
constexpr int JIX_SAM_LOAD_GRID_ROW = 1020;
constexpr int JIX_SAM_LOAD_NEXT_CUE_PANELS = 1021;
constexpr int JIX_SAM_LOAD_JIX_CUE_FILE = 1022;
constexpr int JIX_SAM_MAKE_VID_PIC_VISIBLE = 1023;
constexpr int JIX_SAM_OPEN_FILES_FOR_CUE = 1024;
constexpr int JIX_SAM_OPEN_MIDI_PORTS = 1025;
constexpr int JIX_SAM_OPEN_NEXT_CUES = 1026;
constexpr int JIX_SAM_PAUSE_RESUME_CUE = 1027;
constexpr int JIX_SAM_PLAY_AUD = 1028;
constexpr int JIX_SAM_PLAY_CUE = 1029;
// Its third parameter for a start asked for on another thread and handed
// over: the cue is started as asked there, also when it plays already.
constexpr int JIX_SAM_PLAY_CUE_AS_ASKED = 1;
constexpr int JIX_SAM_PLAY_MIDI_CUE = 1030;
constexpr int JIX_SAM_PLAY_SUB = 1031;
constexpr int JIX_SAM_PLAY_VIDEO = 1032;
constexpr int JIX_SAM_PROCESS_WQA_SELECTED_ITEM = 1033;
constexpr int JIX_SAM_RAI_REQUEST = 1034;
constexpr int JIX_SAM_RELEASE_LOOP = 1035;
constexpr int JIX_SAM_RESET_INITIAL_STATE_OF_CUE = 1036;
constexpr int JIX_SAM_REWIND_AUD = 1037;
constexpr int JIX_SAM_SET_CURR_PL_ROW = 1038;
constexpr int JIX_SAM_SET_CURR_QA_ITEM = 1039;
constexpr int JIX_SAM_SET_HOTKEY_BANK = 1040;
constexpr int JIX_SAM_SET_MOUSE_CURSOR = 1041;
constexpr int JIX_SAM_SET_TIME_BASED_CUES = 1042;
constexpr int JIX_SAM_SET_VID_PIC_WINDOW_VISIBLE = 1043;
constexpr int JIX_SAM_SHOW_VIDEO_FRAME = 1044;
constexpr int JIX_SAM_START_NETWORK = 1045;
constexpr int JIX_SAM_START_VU_DISPLAY = 1046;
constexpr int JIX_SAM_STOP_AUD = 1047;
constexpr int JIX_SAM_STOP_CUE = 1048;
constexpr int JIX_SAM_STOP_DMX_FADES_FOR_SUB = 1049;
constexpr int JIX_SAM_STOP_QA = 1050;
constexpr int JIX_SAM_STOP_SUB = 1051;
constexpr int JIX_SAM_UPDATE_GRID = 1052;
constexpr int JIX_SAM_UPDATE_SCREEN_FOR_CUE = 1053;

constexpr int JIX_SAM_DISPLAY_TIMER = 2001;
constexpr int JIX_SAM_EDITOR_BTN_CLICK = 2002;
constexpr int JIX_SAM_GOTO_SPECIAL = 2003;
constexpr int JIX_SAM_REPOS_AUDS = 2004;
constexpr int JIX_SAM_REPOS_CUE = 2005;
constexpr int JIX_SAM_REPOS_SPLITTER = 2006;
constexpr int JIX_SAM_SET_CUE_POSITION = 2007;
constexpr int JIX_SAM_SET_CUE_TO_GO = 2008;
constexpr int JIX_SAM_SET_EDIT_WINDOW_ACTIVE = 2009;
constexpr int JIX_SAM_SET_MASTER_FADER = 2010;
constexpr int JIX_SAM_SET_GRID_ROW = 2011;
constexpr int JIX_SAM_SET_TEST_TONE_LEVEL = 2012;
constexpr int JIX_SAM_SPECIFIC_SMS_COMMAND = 2013;
constexpr int JIX_SAM_WMN_RESIZED = 2014;

constexpr int JIX_SAM_SET_AUD_DEV_LEVEL = 3001;
constexpr int JIX_SAM_SET_AUD_DEV_PAN = 3002;
constexpr int JIX_SAM_SET_AUD_INPUT_DEV_LEVEL = 3003;

// ---- The queue.
// One deferred request. A slot is free when nRequest is 0 or bDone is set.
struct tySamRequest {
  int nRequest = 0;             // request code; 0 in a slot never used or cleared
  int64_t qNotBefore = 0;       // not before this time of sysMilliseconds (0: at once)
  bool bDone = false;           // it has run or was cancelled
  int nParam1 = 0;              // as a rule the cue, sub-cue, item or grid row
  float fParam2 = 0.0f;         // a level or a pan
  int nParam3 = 0;              // a device, a position, a mode
  std::string sParam4{};        // a text
  int nParam5 = 0;
  int64_t qParam6 = 0;          // a time
  int nCuePtr = -1;             // the cue held back from the control thread, -1 none
  int64_t qTimeRequested = 0;   // when it was queued
  bool bHeldBack = false;       // its handler deferred it to a later pass
  bool bStoppingEverything = false;  // queued while everything was being stopped
};

// The ring of requests, indexes 0 to gnSamMaxIndex (101 slots at start, 10
// more whenever it is full; it never shrinks). Cue-list mutex.
extern std::vector<tySamRequest> gaSamRequest;
extern int gnSamMaxIndex;      // the highest index
extern int gnSamWritePtr;      // the free slot the next new request takes
extern int gnSamReadPtr;       // where the next pass of samProcess begins
// Pending entries (queued, not done): counted under the cue list, looked
// at without it (the main loop's check whether requests wait).
extern std::atomic<int> gnSamPendingCount;
// The same count under the name the control pass reads.
extern std::atomic<int>& gnSamPending;
// The slot samProcess is running and the first slot it deferred in this pass
// (-1 none). The ring grows by opening new slots right after the one just
// written, so that requests keep their order when it has wrapped round; the
// indexes behind the new slots move up, these two with them.
extern int gnSamRunningSlot;
extern int gnSamFirstDeferred;

// Set when a request is queued while the editor window is in front; the
// control thread then brings the editor back to the front.
extern std::atomic<bool> gbReactivateEditor;
// The bStoppingEverything of the request that samProcess is running (also
// read as gbInStopAllChain).
extern std::atomic<bool> gbSamStoppingEverything;
extern std::atomic<bool>& gbInStopAllChain;
// MIDI-file repositionings in progress (lowered by CLEAR_POSITIONING_MIDI).
extern int gnPositioningMidi;
// A pass of samProcess is running.
extern std::atomic<bool> gbSamProcessing;
// The control thread waits for the cue list a request pass holds: the next
// pass gives way to it, so that passes run back to back cannot keep it off
// the list. It waits on the lock itself, and takes it as the pass lets go.
extern std::atomic<bool> gbCtrlWaitingForSam;

// Queues a request for the main thread, or merges it into a pending one.
// Returns 1 when a new entry was queued, 0 when it merged. Any thread, with
// or without the cue-list mutex; a thread that is none of ours (an audio or
// video library thread) never waits for the mutex: when it is busy the
// request goes to the callback inbox and the result is 1.
int samAddRequest(const std::string& sCallerLabel, int nRequest, int nParam1 = 0,
                  float fParam2 = 0.0f, int nParam3 = 0, const std::string& sParam4 = "",
                  int64_t qNotBefore = 0, int nParam5 = 0, int nCuePtr = -1,
                  bool bMoveNotBefore = true, bool bExactMatch = false, int64_t qParam6 = 0);
// Empties the queue and clears the control thread's call flags; pending
// remote-app requests survive it.
void samInit();
// Moves the requests that library threads left in the callback inbox into the
// queue, in arrival order and under the merge rules. The caller holds the
// cue-list mutex (samProcess and the control thread's pass call it).
void samMoveInboxRequests();
// Requests of library threads wait in the inbox.
bool samInboxWaits();
// When the main thread's pass over the queue next has a request to run
// (sysMilliseconds): qNow when one is due now (or the queue is busy on
// another thread), the earliest not-before time when every pending request
// waits for one, INT64_MAX when none is pending. Main thread.
int64_t samNextDueAt(int64_t qNow);
// Main thread, after each event: runs the requests that are due, each with
// the cue-list mutex held (a busy mutex skips the pass). Returns 0.
int samProcess();
// Marks done every pending request of the code and, when nParam1 is not 0,
// of that first parameter. The caller holds the cue-list mutex.
void samCancelRequest(int nRequest, int nParam1);
// True while a request of the code for that first parameter waits to be
// served (queued, or still in the inbox). The caller holds the cue-list mutex.
bool samRequestWaits(int nRequest, int nParam1);
// The pending requests in the order the next pass would meet them (a copy,
// for diagnostics and tests). Takes the cue-list mutex.
std::vector<tySamRequest> samPendingRequests();
// Told of every request after it has run, with the cue-list mutex held (a
// diagnostic observer; empty unless someone watches).
extern std::function<void(const tySamRequest&)> gfnSamRequestRan;
// How many SET_CUE_PANELS requests have run (they ask for no work of their own).
extern int gnSamSetCuePanelsSeen;
