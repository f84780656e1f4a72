#pragma once
// Seams for procedures that other subsystems provide and that are not in the
// tree yet. Each is the least that lets start-up run; each goes when the real
// one arrives.
#include <cstdint>
#include <string>

// Video renderer flag of the video kit for a renderer preference.
void setVideoRendererFlag(int nLibrary);
// Lists the split-screen table into the trace.
void listSplitScreenArray(const std::string& sProcName);
// Shortcut texts to codes, and the favourite-file shortcuts.
int textToShortcut(const std::string& sShortcut);
int shortcutToVKey(int nShortcut);
void populateFavFileShortcuts();

// Start-up steps of other subsystems (queues, colours, control interfaces,
// device tables, screens) and the main window's first work.
void samInit();
void casInit();
void initColorHandler(const std::string& sSchemeName);
void clearArrayCueForMTC();
void initMidiControl();
void initRS232Control();
void initNetworkControl();
void initDMXControl();
void loadArrayMidiDevs();
void populateScreenArray();
void loadArrayDMXDevs();
void queueStartUpRequest(int nRequest);  // a deferred request without parameters
void setVidPicTargets();
void openNextCues();
void setMenuRFL();
void setMenuFavFiles();
std::string getMidiInfo();
std::string getRS232Info();
std::string getDMXInfo();
std::string getNetworkInfo();
void WMN_setStatusField(const std::string& sText, int nSeverity, int nDisplayMs);
void applyThreadExecutionState();
// The text of a hotkey key index 0 to 47.
std::string hotkeyIndexToText(int nIndex);
// The extensions of the audio plug-ins loaded at start, as a comma list.
extern std::string gsAudioPluginExts;

// Queues a request for the main thread's request processing, carried out no
// earlier than qNotBefore (program clock, ms). Seam: the request queue is not
// built yet, so the request is dropped; returns 0.
int samAddRequest(const std::string& sCaller, int nRequest, int nParam1, float fParam2, int nParam3,
                  const std::string& sParam4, int64_t qNotBefore);
