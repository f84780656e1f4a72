/*
 * Turns internal numbers into readable names by looking them up in constant tables through
 * codecDecode. Most decoders also pass a fallback text built from the number, so that an unlisted
 * value can still be identified. decodeEventType is the exception in how it works: it reads the
 * current gadget and type of the event loop, tries the table for gadget events and then a short
 * list of window messages. Its answer therefore holds only while that event is being handled.
 * decodeHandle has no table here and passes the question on to the handle log.
 */
#include "common/Decoders.h"

#include <cstdint>
#include <cstdio>

#include "common/CodecTable.h"
#include "mainwin/WindowEventHandler.h"
#include "platform/gui/Gui.h"
#include "playback/LockTable.h"
#include "startup/Globals.h"
#include "startup/Tracing.h"

namespace {

// Window numbers 1 to 61. Number 43 has no entry, so decodeWindow(43) gives "43". The leading '#'
// belongs to the stored name, and decodeWindow can take it off.
const tyCodecEntry kWindows[] = {
    {1, "#WAB"},  {2, "#WBE"},  {3, "#WCM"},  {4, "#WCN"},  {5, "#WCP"},  {6, "#WCS"},
    {7, "#WDT"},  {8, "#WE1"},  {9, "#WE2"},  {10, "#WEM"}, {11, "#WET"}, {12, "#WEV"},
    {13, "#WEX"}, {14, "#WFF"}, {15, "#WFI"}, {16, "#WFL"}, {17, "#WFR"}, {18, "#WFS"},
    {19, "#WIC"}, {20, "#WID"}, {21, "#WIM"}, {22, "#WLC"}, {23, "#WLE"}, {24, "#WLP"},
    {25, "#WM2"}, {26, "#WM3"}, {27, "#WM4"}, {28, "#WM5"}, {29, "#WM6"}, {30, "#WM7"},
    {31, "#WM8"}, {32, "#WM9"}, {33, "#WMC"}, {34, "#WMD"}, {35, "#WMI"}, {36, "#WMN"},
    {37, "#WMT"}, {38, "#WNE"}, {39, "#WOP"}, {40, "#WPF"}, {41, "#WPR"}, {42, "#WPT"},
    {44, "#WSP"}, {45, "#WSS"}, {46, "#WST"}, {47, "#WTC"}, {48, "#WTI"}, {49, "#WTP"},
    {50, "#WUP"}, {51, "#WV2"}, {52, "#WV3"}, {53, "#WV4"}, {54, "#WV5"}, {55, "#WV6"},
    {56, "#WV7"}, {57, "#WV8"}, {58, "#WV9"}, {59, "#WVA"}, {60, "#WYY"}, {61, "#WZZ"},
};

// Editor panels are numbered from 1000 and so cannot be mixed up with the windows above. The two
// tables are searched by separate decoders: decodeWindow(1000) gives "1000", while
// decodeEditorWindow(1000) gives "#WEP".
const tyCodecEntry kEditorPanels[] = {
    {1000, "#WEP"}, {1001, "#WEC"}, {1002, "#WQA"}, {1003, "#WQE"}, {1004, "#WQF"}, {1005, "#WQG"},
    {1006, "#WQI"}, {1007, "#WQJ"}, {1008, "#WQK"}, {1009, "#WQL"}, {1010, "#WQM"}, {1011, "#WQP"},
    {1012, "#WQQ"}, {1013, "#WQR"}, {1014, "#WQS"}, {1015, "#WQT"}, {1016, "#WQU"},
};

// The window layer's own events under its constant names, then the window
// messages by their standard numbers.
const tyCodecEntry kEvents[] = {
    {GUI_EVENT_MENU, "#GUI_EVENT_MENU"},
    {GUI_EVENT_GADGET, "#GUI_EVENT_GADGET"},
    {GUI_EVENT_SYSTRAY, "#GUI_EVENT_SYSTRAY"},
    {GUI_EVENT_CLOSE_WINDOW, "#GUI_EVENT_CLOSE_WINDOW"},
    {GUI_EVENT_REPAINT, "#GUI_EVENT_REPAINT"},
    {GUI_EVENT_SIZE, "#GUI_EVENT_SIZE"},
    {GUI_EVENT_MOVE, "#GUI_EVENT_MOVE"},
    {GUI_EVENT_MINIMIZE, "#GUI_EVENT_MINIMIZE"},
    {GUI_EVENT_MAXIMIZE, "#GUI_EVENT_MAXIMIZE"},
    {GUI_EVENT_RESTORE, "#GUI_EVENT_RESTORE"},
    {GUI_EVENT_ACTIVATE, "#GUI_EVENT_ACTIVATE"},
    {GUI_EVENT_WINDOW_DROP, "#GUI_EVENT_WINDOW_DROP"},
    {GUI_EVENT_GADGET_DROP, "#GUI_EVENT_GADGET_DROP"},
    {GUI_EVENT_TIMER, "#GUI_EVENT_TIMER"},
    {77, "WM_KEYF1"},
    {160, "#WM_NCMOUSEMOVE"},
    {161, "#WM_NCLBUTTONDOWN"},
    {162, "#WM_NCLBUTTONUP"},
    {163, "#WM_NCLBUTTONDBLCLK"},
    {164, "#WM_NCRBUTTONDOWN"},
    {165, "#WM_NCRBUTTONUP"},
    {166, "#WM_NCRBUTTONDBLCLK"},
    {256, "#WM_KEYDOWN"},
    {257, "#WM_KEYUP"},
    {260, "#WM_SYSKEYDOWN"},
    {261, "#WM_SYSKEYUP"},
    {273, "WM_COMMAND"},
    {275, "#WM_TIMER"},
    {280, "WM_SYSTIMER"},
    {512, "#WM_MOUSEMOVE"},
    {513, "#WM_LBUTTONDOWN"},
    {514, "#WM_LBUTTONUP"},
    {516, "#WM_RBUTTONDOWN"},
    {517, "#WM_RBUTTONUP"},
    {674, "#WM_NCMOUSELEAVE"},
    {675, "#WM_MOUSELEAVE"},
    {1024, "WM_USER"},
};

// Types that come with gadget events. decodeEventType consults this table only when the gadget
// number is valid, because without a gadget the same variable is read as a window message number.
const tyCodecEntry kEventTypes[] = {
    {GUI_TYPE_CHANGE, "#GUI_TYPE_CHANGE"},
    {GUI_TYPE_DRAG_START, "#GUI_TYPE_DRAG_START"},
    {GUI_TYPE_FOCUS, "#GUI_TYPE_FOCUS"},
    {GUI_TYPE_INPUT, "#GUI_TYPE_INPUT"},
    {GUI_TYPE_KEY_DOWN, "#GUI_TYPE_KEY_DOWN"},
    {GUI_TYPE_KEY_UP, "#GUI_TYPE_KEY_UP"},
    {GUI_TYPE_LEFT_CLICK, "#GUI_TYPE_LEFT_CLICK"},
    {GUI_TYPE_LEFT_BUTTON_DOWN, "#GUI_TYPE_LEFT_BUTTON_DOWN"},
    {GUI_TYPE_LEFT_BUTTON_UP, "#GUI_TYPE_LEFT_BUTTON_UP"},
    {GUI_TYPE_LEFT_DOUBLE_CLICK, "#GUI_TYPE_LEFT_DOUBLE_CLICK"},
    {GUI_TYPE_LOST_FOCUS, "#GUI_TYPE_LOST_FOCUS"},
    {GUI_TYPE_MIDDLE_BUTTON_DOWN, "#GUI_TYPE_MIDDLE_BUTTON_DOWN"},
    {GUI_TYPE_MIDDLE_BUTTON_UP, "#GUI_TYPE_MIDDLE_BUTTON_UP"},
    {GUI_TYPE_MOUSE_ENTER, "#GUI_TYPE_MOUSE_ENTER"},
    {GUI_TYPE_MOUSE_LEAVE, "#GUI_TYPE_MOUSE_LEAVE"},
    {GUI_TYPE_MOUSE_MOVE, "#GUI_TYPE_MOUSE_MOVE"},
    {GUI_TYPE_MOUSE_WHEEL, "#GUI_TYPE_MOUSE_WHEEL"},
    {GUI_TYPE_REPICK, "#GUI_TYPE_REPICK"},
    {GUI_TYPE_RIGHT_BUTTON_DOWN, "#GUI_TYPE_RIGHT_BUTTON_DOWN"},
    {GUI_TYPE_RIGHT_BUTTON_UP, "#GUI_TYPE_RIGHT_BUTTON_UP"},
    {GUI_TYPE_RIGHT_CLICK, "#GUI_TYPE_RIGHT_CLICK"},
    {GUI_TYPE_RIGHT_DOUBLE_CLICK, "#GUI_TYPE_RIGHT_DOUBLE_CLICK"},
};

// Lock numbers start at 1, so 0 has no name and decodeMutex shows it as "0".
const tyCodecEntry kMutexes[] = {
    {1, "#JIX_MUTEX_CUE_LIST"}, {2, "#JIX_MUTEX_IMAGE"},    {3, "#JIX_MUTEX_SAMPLES_ARRAY"},
    {4, "#JIX_MUTEX_DEBUG"},    {5, "#JIX_MUTEX_MTC_SEND"}, {6, "#JIX_MUTEX_DMX_SEND"},
    {7, "#JIX_MUTEX_SMS_NETWORK"},
};

// Uppercase hex without leading zeros or prefix. The cast to unsigned makes a negative number show
// its 32-bit pattern: -1 becomes "FFFFFFFF". Eight digits and the end mark are the longest result,
// which fits the buffer.
std::string hex32(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", static_cast<uint32_t>(n));
  return buf;
}

}  // namespace

std::string decodeWindow(int nWindowNo, bool bNoHash) {
  std::string s = codecDecode(kWindows, nWindowNo, std::to_string(nWindowNo));
  // Only a leading '#' is removed, so number 1 gives "WAB" with bNoHash set, and the fallback "43"
  // passes through unchanged.
  if (bNoHash && !s.empty() && s[0] == '#') s.erase(0, 1);
  return s;
}

std::string decodeEditorWindow(int nPanelNo) {
  return codecDecode(kEditorPanels, nPanelNo, std::to_string(nPanelNo));
}

// An event missing from the table is shown in hex and in decimal, so it can be compared with
// either notation. The fallback text is built on every call, even when the event has a name,
// because it is an argument of the lookup.
std::string decodeEvent(int nEvent) {
  return codecDecode(kEvents, nEvent,
                     dollarHex64(nEvent) + " (" + std::to_string(nEvent) + ")");
}

std::string decodeEventType(int nGadgetNo) {
  // -999 is the mark for "use the gadget of the current event". Another number changes only which
  // gadget is tested below; the type still comes from the current event.
  const int nGadget = nGadgetNo == -999 ? gnCurrentEventGadget : nGadgetNo;
  const int nType = gnCurrentEventType;
  // Every gadget of the window layer reports a type with its events.
  if (nGadget >= 0 && guiIsGadget(nGadget)) {
    // An empty result means the type has no name in the table. It then falls through to the switch
    // below instead of being returned, so a gadget event with an unlisted type still yields a
    // text.
    const std::string s = codecDecode(kEventTypes, nType);
    if (!s.empty()) return s;
  }
  // Reached without a valid gadget, or with a type the table does not hold. A listed message gets
  // its name and others get both notations: 768 gives "#WM_CUT (768, $300)" and 770 gives
  // "770($302)".
  switch (nType) {
    case 256: return "#WM_KEYDOWN";
    case 257: return "#WM_KEYUP";
    case 512: return "#WM_MOUSEMOVE";
    case 768: return "#WM_CUT (768, $" + hex32(nType) + ")";
    default: return std::to_string(nType) + "($" + hex32(nType) + ")";
  }
}

std::string decodeHandle(int nHandle) { return handleLogName(nHandle); }

std::string decodeMutex(int nMutex) { return codecDecode(kMutexes, nMutex, std::to_string(nMutex)); }
