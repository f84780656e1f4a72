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
// ---- Choosing media files.
#include "common/StringUtils.h"
#include "editor/Pending.h"
#include "platform/gui/Gui.h"
#include "prodfile/CueFileValues.h"
#include "startup/StartUpPhases.h"
std::string gsSelectedFolder;
std::vector<std::string> gsSelectedFile;
int gnSelectedFileCount = 0;
std::function<std::string(const std::string&, const std::string&, const std::string&, bool)> gfnMediaFileDialog =
    [](const std::string& sTitle, const std::string& sStartFolder, const std::string& sFilter, bool bMultiple) {
      return guiOpenFileRequester(sTitle, sStartFolder, sFilter, 0, bMultiple);
    };

namespace {
std::string gsLastAudioFolder;
}

int audioFileRequester(const std::string& sTitle, int bMultiple, int) {
  gsSelectedFile.assign(22, "");
  gnSelectedFileCount = 0;
  const std::string sStart = !gsLastAudioFolder.empty() ? gsLastAudioFolder : gsAudioFileDialogFolder;
  const std::string sChosen = gfnMediaFileDialog ? gfnMediaFileDialog(sTitle, sStart, gsAudioFilter, bMultiple != 0) : "";
  if (sChosen.empty()) return 0;
  for (const std::string& sPath : splitAt(sChosen, '\n')) {
    if (sPath.empty()) continue;
    const std::string sFolder = cfv::folderOf(sPath);
    if (gnSelectedFileCount == 0) gsSelectedFolder = sFolder.empty() || sFolder.back() == '/' ? sFolder : sFolder + "/";
    if (gnSelectedFileCount >= static_cast<int>(gsSelectedFile.size())) gsSelectedFile.resize(gnSelectedFileCount + 12);
    gsSelectedFile[static_cast<size_t>(gnSelectedFileCount++)] = getFileNamePart(sPath);
  }
  if (gnSelectedFileCount > 0) gsLastAudioFolder = gsSelectedFolder;
  return gnSelectedFileCount;
}

int videoFileRequester(const std::string&, int, int, int) {
  tellNotAvailableYet("videoFileRequester", "Choosing video and image files");
  gnSelectedFileCount = 0;
  return 0;
}

void WIM_Form_Show(int) { tellNotAvailableYet("WIM_Form_Show", "The import cues window"); }
void WIC_Form_Show(int) { tellNotAvailableYet("WIC_Form_Show", "The lighting cue list import window"); }
void WID_Form_Show(int) { tellNotAvailableYet("WID_Form_Show", "The import devices window"); }
void WEX_Form_Show(int) { tellNotAvailableYet("WEX_Form_Show", "The export cues window"); }
void WPF_Form_Show(int, int) { tellNotAvailableYet("WPF_Form_Show", "The collect production files window"); }

tyWEMGadgets gWEM;
tyWEMCuePoint grWEMCuePoint;
int WEM_Form_Show(int, int, int, int) {
  tellNotAvailableYet("WEM_Form_Show", "Picking a time or cue point");
  return 0;
}
void WFR_renameAudFile(const std::string&, const std::string&) {
  tellNotAvailableYet("WFR_renameAudFile", "Renaming an audio file");
}
