#pragma once
// Seams for procedures that other subsystems provide and that are not in the
// tree yet. Each is the least that lets start-up run; each goes when the real
// one arrives.
#include <string>

// Network protocol keyword to code: "UDP" 1, any other text 0.
int encodeNetworkProtocol(const std::string& s);

// Video renderer flag of the video kit for a renderer preference.
void setVideoRendererFlag(int nLibrary);
// Lists the split-screen table into the trace.
void listSplitScreenArray(const std::string& sProcName);
// Shortcut texts to codes, and the favourite-file shortcuts.
int textToShortcut(const std::string& sShortcut);
int shortcutToVKey(int nShortcut);
void populateFavFileShortcuts();
