#pragma once
// Collecting a production's files into one folder (window 40): the media
// files of its cues and their marker files are copied there on the
// collect-files thread, with progress and a Cancel, the items are pointed
// at the copies, and the production file is saved there, with the colour
// file and the device maps when asked. The originals are never changed: a
// copy takes its name only when whole, and a collect cancelled or stopped
// leaves every source file as it was.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/Gui.h"

constexpr int WPF = 40;
// Posted by the collect-files thread to window 40: type 0 at its end, type 1
// when the status and progress changed.
constexpr int JIX_EVENT_COLLECT_FILES = 65536;

struct tyWPFGadgets {
  int txtDummy = 0, lblCollect = 0, lblInfo1 = 0, lblProdFolder = 0, txtProdFolder = 0, cmdBrowse = 0;
  int chkCopyColorFile = 0, chkExclPlaylists = 0, chkInclDevMaps = 0, lblSpaceReqd = 0, cvsSpaceReqd = 0;
  int cntSwitch = 0, frSwitch = 0;
  std::array<int, 2> optSwitch{};
  int cvsProgress = 0, lblStatus = 0, btnCollect = 0, btnCancel = 0, cmdHelp = 0;
};
extern tyWPFGadgets gWPF;

// The space table: rows (audio, playlist, image, video, other, total files,
// total size) by columns (files, already in the folder, to be copied).
constexpr int WPF_ROWS = 7, WPF_COLS = 3;

struct tyWPF {
  std::string sOrigCueFolder, sOrigCueFile;
  std::string sCollectFolder;   // ends in '/'
  std::string sNewCueFile;
  std::string sColorFile, sDevMapFile;
  std::atomic<int> nFilesToCopy{0};   // redrawn by the main thread while the thread counts with it
  int64_t qBytesToCopy = 0;
  bool bFolderKnown = false;
  std::array<std::array<int64_t, WPF_COLS>, WPF_ROWS> aCount{};
  std::atomic<bool> bCollecting{false};
  std::atomic<bool> bCancel{false};
  // A cancelled collection left the production moved to the folder (main thread).
  bool bMovedForCancelled = false;
  // Written by the thread, read by the main thread after its events.
  std::atomic<int> nDone{0};
  std::atomic<int> nCopied{0};
  std::atomic<int> nRepointed{0};   // items pointed at a copy in the folder
  // The media files that stay outside the folder (a copy that failed, a file
  // gone, another file of the name there): only the thread adds to it.
  std::vector<std::string> aNotCollected;
  std::string sStatus;   // under the status mutex
};
extern tyWPF grWPF;
// Export the device maps into the folder (this run only).
extern bool gbWPFInclDevMaps;

bool createfmCollectFiles();

int WPF_Form_Show(int bModal, int nModalOption);
void WPF_Form_Unload(int nModal);
void WPF_EventHandler(const tyGuiEvent& ev);
void WPF_drawForm();
void WPF_drawSpaceReqdCanvas();
void WPF_cmdBrowse_Click();
void WPF_btnCollect_Click();
void WPF_saveCollectPrefs();
void WPF_enableControls(bool bEnable);
void WPF_DrawProgress(int64_t nDone, int64_t nTotal);
bool WPF_checkColorFileAlreadyExists();
bool WPF_checkDevMapsFileAlreadyExists();
std::string WPF_formatSize(int64_t nBytes);
// The collect-files thread's procedure.
void WPF_collectFiles();
// The status text the thread set last.
std::string WPF_statusText();
