#pragma once
// The main thread's request word: any thread sets bits (atomic OR, after
// writing the values noted beside them); the main loop serves them in a
// fixed order under the cue-list mutex, each bit cleared before its service.
#include <atomic>
#include <cstdint>

extern std::atomic<uint32_t> gnMainThreadRequest;

// The bits, by value (the order of service is the table in RequestWord.cpp).
constexpr uint32_t JIX_MTR_SET_FILE_SAVE = 0x1;
constexpr uint32_t JIX_MTR_CLEAR_STATUS_LINE = 0x2;
constexpr uint32_t JIX_MTR_FIND_CUE_TO_GO_AFTER_EDIT = 0x4;  // findCueToGoAfterEdit
constexpr uint32_t JIX_MTR_VISUAL_WARNING = 0x8;
constexpr uint32_t JIX_MTR_DISPLAY_HOTKEYS = 0x10;  // redisplay the hotkey list
constexpr uint32_t JIX_MTR_HOTKEY_LIST = JIX_MTR_DISPLAY_HOTKEYS;
constexpr uint32_t JIX_MTR_DRAW_GRAPH = 0x20;
constexpr uint32_t JIX_MTR_EDIT_UPDATE_DISPLAY = 0x40;
constexpr uint32_t JIX_MTR_GET_MIDI_MODE = 0x80;  // mode of a MIDI-file device
constexpr uint32_t JIX_MTR_HIDE_WARNING_MSG = 0x100;
constexpr uint32_t JIX_MTR_HIGHLIGHT_LINE = 0x200;  // highlightLine(gnPendingHighlightCue)
constexpr uint32_t JIX_MTR_PAUSE_ALL = 0x800;
constexpr uint32_t JIX_MTR_PAUSE_RESUME_ALL = 0x1000;
constexpr uint32_t JIX_MTR_PLAY_SUBS = 0x2000;
constexpr uint32_t JIX_MTR_REFRESH_DISP_PANEL = 0x8000;
constexpr uint32_t JIX_MTR_REFRESH_GRID = 0x10000;
constexpr uint32_t JIX_MTR_RESUME_ALL = 0x20000;
constexpr uint32_t JIX_MTR_SET_CUE_TO_GO = 0x40000;
constexpr uint32_t JIX_MTR_SET_GRID_WINDOW = 0x80000;
constexpr uint32_t JIX_MTR_SET_NAVIGATE_BUTTONS = 0x100000;
constexpr uint32_t JIX_MTR_STATUS_FIELD = 0x200000;  // the noted status-line text
constexpr uint32_t JIX_MTR_WET_SET_NODE = 0x400000;
constexpr uint32_t JIX_MTR_STOP_ALL = 0x800000;
constexpr uint32_t JIX_MTR_UPDATE_DISP_PANELS = 0x1000000;
constexpr uint32_t JIX_MTR_CLEAR_VU_DISPLAY = 0x2000000;
constexpr uint32_t JIX_MTR_CLEAR_VU = JIX_MTR_CLEAR_VU_DISPLAY;

// Sets request bits (any thread).
void setMainThreadRequest(uint32_t nBits);
// Ends the main loop's wait while it has nothing due (any thread): what
// gives the main thread work calls it after making the change. The request
// bits, the deferred requests and the posted events do so themselves.
void wakeMainLoop();
// The same, and a turn now even while the loop keeps its beat: for an
// operator's command from an outside control (any thread).
void wakeMainLoopAtOnce();
// Serves the set bits in their fixed order (main thread; the event loop
// calls it when the word is not zero). Nothing is served while closing down
// or when the cue-list mutex cannot be taken at once: the bits wait for a
// later turn.
void doMainThreadRequests();
// Tests only: called on the main thread as each service ends, so that a test
// can make a request land at that moment from this thread or another.
void setAfterRequestServiceForTest(void (*pfn)(uint32_t nBit));
