#include "EditorEnv.h"

#include "editor/Pending.h"
#include "mainwin/ToolBar.h"
#include "model/EditorPanels.h"
#include "model/ProdTree.h"
#include "platform/gui/Gui.h"
#include "ui/IconSets.h"
#include "ui/PreWindows.h"
#include "windows/SubPanelFrame.h"

namespace jixtest {

void loadEditorResources() {
  catchEditorToolBarImages();
  obtainSplitterSeparatorSizes();
}

void closeEditorWindow() {
  if (gbEditorOpen) closeEditor();
  // The events the window's last work queued go before the window does.
  tyGuiEvent ev;
  while (guiWaitEvent(0, ev) != 0) {
  }
  jixCloseWindow(WET);
  deleteToolBar(JIX_TOOLBAR_EDITOR);
  closeEditorForms();
  gWET = tyWETGadgets{};
  gWEC = tyWECGadgets{};
  gWEP = tyWEPGadgets{};
  for (tySubPanelFrame& f : gaSubPanelFrame) f = tySubPanelFrame{};
  gWQF = tyWQFGadgets{};
  gbWECCreated = 0;
  gbWEPCreated = 0;
  gnProdTreeGadget = 0;
  bEditorWindowLoaded = false;
  nCurrNodeKey = 0;
  nPendingNodeKey = -1;
  nSelNodeCuePtr = nSelNodeSubPtr = -2;
  nEditCuePtr = nEditSubPtr = nEditAudPtr = -1;
}

}  // namespace jixtest
