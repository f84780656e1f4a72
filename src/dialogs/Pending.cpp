#include "dialogs/Pending.h"

bool WEX_isCueChecked(int) { return false; }
void WFL_populateFileList(int) {}
void WFL_Form_Show(int) {}

// ---- Used by the device maps and the opening and closing of productions.
void WFL_closeIfOpen() {}

// No open-file dialog yet: only the flags that the control pass follows.
std::atomic<bool> gbPreviewPlaying{false};
std::atomic<bool> gbPreviewEnded{false};
void previewStarted() {
  gbPreviewPlaying = true;
  gbPreviewEnded = false;
}
void previewEnded() { gbPreviewPlaying = false; }
void updatePreviewProgressTrackbar(int) {}
// Without a position bar a preview starts at the file's start.
void setPreviewPosAtTrackbarPos() {}
void endSyncPreview(HSYNC, DWORD, DWORD, void*) { gbPreviewEnded = true; }

void WIM_displayOtherProdInfo() {}
void WID_displayOtherProdInfo() {}
void WFR_renameAudFileModReturn(int) {}

// ---- The window does not exist yet; the log and a box say so.
#include "mainwin/WindowEventHandler.h"
void WFF_setupFavFilesForm(int, int) {}
void WFF_Form_Show(int, int, int) { tellNotAvailableYet("WFF_Form_Show", "The favourite files window"); }
