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

// ---- i13-colours: no colour file is read yet; the built-in schemes stand alone.
void readXMLColorFile(const std::string&) {}
