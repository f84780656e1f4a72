#include "dialogs/Pending.h"

tyColorScheme grColorScheme;
void initColorHandler(const std::string&) {}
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
