// The open-file requester's builder: the window layer's file chooser and,
// for audio files, the preview panel below it (caption line, Play and Stop,
// the preview device, level and position bars, information line).
#include <algorithm>
#include <cmath>

#include "common/StringUtils.h"
#include "dialogs/AudFileRequester.h"
#include "model/CueCommon.h"
#include "mainwin/fmMain.h"
#include "windows/EditorBuilders.h"
#include "startup/Globals.h"
#include "startup/Lang.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"

namespace {

constexpr int kGeneralFont = 1;
// The chooser's own size; the panel adds its height below and keeps the
// window at least as wide as the panel's row.
constexpr int kChooserWidth = 640, kChooserHeight = 420, kPanelWidth = 615, kPanelHeight = 105;

int sx(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_X_)); }
int sy(double v) { return static_cast<int>(std::lround(v * _ScaleDPI_Y_)); }

void buildPanel(int nWidth, int y0) {
  tyWRQGadgets& g = gWRQ;
  const int y1 = y0 + sy(25);
  g.lblCaption = jixTextGadget(sx(81), y0, nWidth - sx(90), sy(20), Lang("Requesters", "Preview") + ": ", 0, "lblCaption");
  g.btnPlay = jixButtonImageGadget(sx(81), y1 + sy(1), sx(23), sy(21), gaPreviewControlImage[PVW_PLAY_DISABLED], 0, "btnPlay");
  g.btnStop = jixButtonImageGadget(sx(104), y1 + sy(1), sx(23), sy(21), gaPreviewControlImage[PVW_STOP_DISABLED], 0, "btnStop");
  g.cboDevice = jixComboBoxGadget(sx(135), y1, sx(120), sy(21), 0, "cboDevice");
  // Filling the list is no choice of the user's: it reports none.
  const HeldChangeEvents held({g.cboDevice});
  int nSelect = -1, nItems = 0;
  for (const auto& dev : grProd.aAudioLogicalDevs) {
    if (trimBlanks(dev.sLogicalDev).empty()) continue;
    jixAddGadgetItem(g.cboDevice, dev.sLogicalDev, nItems);
    if (dev.sLogicalDev == grProd.sPreviewDevice) nSelect = nItems;
    ++nItems;
  }
  // The production's preview device stays as it is until the user picks one.
  if (nItems > 0) guiSetGadgetState(g.cboDevice, nSelect >= 0 ? nSelect : 0);
  g.lblLevel = jixTextGadget(sx(260), y1 + sy(3), sx(35), sy(20), Lang("Requesters", "Level"), GUI_TEXT_RIGHT, "lblLevel");
  g.trbLevel = jixTrackBarGadget(sx(295), y1, sx(120), sy(30), 0, 1000, 0, "trbLevel");
  guiTrackBarReportsButtons(g.trbLevel, 100);
  guiSetGadgetState(g.trbLevel, previewLevelBarPos(grProd.fPreviewLevel));
  g.lblPosition =
      jixTextGadget(sx(415), y1 + sy(3), sx(40), sy(20), Lang("Requesters", "Position"), GUI_TEXT_RIGHT, "lblPosition");
  g.trbPosition = jixTrackBarGadget(sx(455), y1, sx(150), sy(30), 0, 1000, 0, "trbPosition");
  guiTrackBarReportsButtons(g.trbPosition, 100);
  g.lblInfo = jixTextGadget(sx(81), y1 + sy(30), nWidth - sx(90), sy(44), "", 0, "lblInfo");
}

}  // namespace

bool createfmFileRequester(const std::string& sTitle, const std::string& sFolder, const std::string& sFilter,
                           bool bMultiSelect, bool bPanel) {
  if (!guiStarted()) return false;
  if (guiIsFont(kGeneralFont)) jixSetGadgetFont(-1, kGeneralFont);
  const int nWidth = bPanel ? std::max(sx(kChooserWidth), sx(kPanelWidth)) : sx(kChooserWidth);
  const int nHeight = sy(kChooserHeight) + (bPanel ? sy(kPanelHeight) : 0);
  const int nParent = guiIsWindow(WET) ? WET : guiIsWindow(WMN) ? WMN : -1;
  if (!guiOpenWindow(WRQ, 0, 0, nWidth, nHeight, sTitle,
                     GUI_WINDOW_SYSTEM_MENU | GUI_WINDOW_SIZE_GADGET | GUI_WINDOW_INVISIBLE | GUI_WINDOW_SCREEN_CENTERED,
                     nParent))
    return false;
  registerWindow(WRQ, "WRQ(fmFileRequester)", 0);
  gWRQ = tyWRQGadgets();
  gWRQ.fcFiles = newGadget("fcFiles", 0, 0, nWidth, sy(kChooserHeight), 0, 0);
  guiCreateFileChooser(gWRQ.fcFiles, 0, 0, nWidth, sy(kChooserHeight), sFolder, sFilter, 0, bMultiSelect);
  if (bPanel) buildPanel(nWidth, sy(kChooserHeight));
  setWindowEnabled(WRQ, 1);
  return true;
}
