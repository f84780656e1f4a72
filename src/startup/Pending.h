#pragma once
// Seams for procedures and values that other subsystems provide and that are
// not in the tree yet. Each is the least that lets start-up run; each goes
// when the real one arrives.
#include <string>

// Production level globals.
extern std::string gsDfltDBLevel;
void setProdGlobals(bool bReset);

// Level and trim conversions.
float dbStringToLevel(const std::string& sDB);
float dbTrimStringToFactor(const std::string& sTrim);
std::string levelToDBString(float fLevel, bool bSigned, bool bPlusForGains);

// Setting codecs: keyword to code.
int encodeFaderAssignments(const std::string& s);
int encodeOperMode(const std::string& s);
int encodeCtrlPanelPos(const std::string& s);
int encodeMainToolbarInfo(const std::string& s);
int encodeVisMode(const std::string& s);
int encodePeakMode(const std::string& s);
int encodeVUBarWidth(const std::string& s);
int encodeMonitorSize(const std::string& s);
int encodeMTCDispLocn(const std::string& s);
int encodeTimerDispLocn(const std::string& s);
int encodeGraphDisplayMode(const std::string& s);
int encodeVideoLibrary(const std::string& s);
int encodeVideoRenderer(const std::string& s, int nLibrary);
int encodeNetworkProtocol(const std::string& s);

// Field validation: an optional sign and digits only; empty counts as valid.
bool isValidInteger(const std::string& s);

// Video renderer flag of the video kit for a renderer preference.
void setVideoRendererFlag(int nLibrary);
// Lists the split-screen table into the trace.
void listSplitScreenArray(const std::string& sProcName);
// Shortcut texts to codes, and the favourite-file shortcuts.
int textToShortcut(const std::string& sShortcut);
int shortcutToVKey(int nShortcut);
void populateFavFileShortcuts();
