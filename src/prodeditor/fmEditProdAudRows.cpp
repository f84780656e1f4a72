// The audio output rows built as they are needed: the list keeps room for
// every row, the rows in view (and a row made current) are built, and a row
// built later is filled from the working copies as the first rows were.
#include <algorithm>

#include "common/Codecs.h"
#include "model/EditorPanels.h"
#include "platform/gui/Gui.h"
#include "prodeditor/fmEditProdDevs.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"

int WEP_audioOutputRowsBuilt() { return std::min(WEP_audioOutputRows(), gWEPDev.nAudRowsBuilt); }

bool WEP_audRowBuilt(int nRow) { return nRow >= 0 && nRow < gWEPDev.nAudRowsBuilt; }

void WEP_fillNumChansList(int nList) {
  guiClearGadgetItems(nList);
  for (int n = 1; n <= 16; n++) jixAddGadgetItem(nList, decodeNumChansShown(n), -1);
}

void WEP_showAudRows(int nRows) {
  const int nFrom = gWEPDev.nAudRowsBuilt;
  const int nFirstGadget = WEP_buildAudRows(nRows);
  if (nFirstGadget == 0) return;
  colorEditorComponent(JIX_EDITOR_PANEL_PROD, nFirstGadget);
  // Every row has its channel counts; the rows beyond what this computer's
  // driver takes stay empty, as they are when built with the pane.
  const bool bDisplaying = gbDisplayingDevs;
  gbDisplayingDevs = true;
  for (int d = nFrom; d < gWEPDev.nAudRowsBuilt; d++) {
    WEP_fillNumChansList(gWEPDev.cboNumChans[static_cast<size_t>(d)]);
    if (d >= WEP_audioOutputRows()) continue;
    WEP_fillAudPhysicalList(d);
    WEP_updateAudRow(d);
    WEP_fcAudLogicalDev(d);
    WEP_showAudRowMapping(d);
  }
  gbDisplayingDevs = bDisplaying;
}

void WEP_watchAudList() {
  guiBindScrollAreaScroll(gWEPDev.scaAudDevs, [](int, int y) { WEP_showAudRows(WEP_audRowsInView(y)); });
}
