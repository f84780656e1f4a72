#include "dialogs/Pending.h"

bool WEX_isCueChecked(int) { return false; }
void WFL_populateFileList(int) {}
void WFL_Form_Show(int) {}

// ---- Used by the device maps and the opening and closing of productions.
void WFL_closeIfOpen() {}

// No preview yet.
bool gbPreviewPlaying = false;
bool gbPreviewEnded = false;
void previewEnded() {}
void updatePreviewProgressTrackbar(int) {}

void WIM_displayOtherProdInfo() {}
void WID_displayOtherProdInfo() {}
void WFR_renameAudFileModReturn(int) {}

// ---- No colour file is read yet; the built-in schemes stand alone.
void readXMLColorFile(const std::string&) {}

// ---- Neither window exists yet; the log says so.
#include "mainwin/WindowEventHandler.h"
void WFF_setupFavFilesForm(int, int) {}
void WFF_Form_Show(int, int, int) { logNotAvailableYet("WFF_Form_Show"); }
void WOP_Form_Show(int, int, int) { logNotAvailableYet("WOP_Form_Show"); }
