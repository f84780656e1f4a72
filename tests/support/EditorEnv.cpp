#include "EditorEnv.h"

#include "MainWindowEnv.h"
#include "dialogs/ColorHandler.h"
#include "editor/CueEditor.h"
#include "editor/fmEditCue.h"
#include "mainwin/fmMain.h"
#include "mainwin/Shortcuts.h"
#include "model/UndoRedo.h"
#include "playback/Threads.h"
#include "startup/CommonText.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "windows/MainWindowBuilder.h"

#include "editor/EditorShared.h"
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

void prepareEditorSession() {
  static bool bLoaded = false;
  if (!bLoaded) {
    bLoaded = true;
    loadMainWindowResources();
    loadCommonText();
    loadEditorResources();
    initShortcutTables();
    initHotkeyKeyTable();
  }
  setPrefOperModeDefaults();
  gaOperModeOptions = gaOperModeDefaults;
  gnOperMode = 0;
  gsColorScheme = gaOperModeOptions[0].sColorScheme;
  initColorHandler("");
  grGeneralOptions = tyGeneralOptions{};
  grEditingOptions = tyEditingOptions{};
  grEditorOptions = tyEditorOptions{};
  windowPrefs("Editor") = tyWindowPos{};
  windowPrefs("Editor").sWindowName = "Editor";
  gbEditorAndOptionsLocked = false;
  gbClosingDown = false;
  gWMN = tyWMNGadgets{};
  grWMN = tyWMNInfo{};
  jixCloseWindow(WMN);
  closeEditorWindow();
  initUndoItems();
  initHotkeyArray();
  // Nothing copied by an earlier test is there to paste.
  gnClipCueCount = gnClipSubCount = gnClipAudCount = 0;
  gbClipLoaded = false;
  // The auto-start position last chosen and the playlist preview's test
  // mode live for the program's run: this test starts as a fresh run (after
  // end; each file complete).
  nLastAutoActPosn = 2;
  gnPLTestMode = 0;
  gnPLTestSegment = -1;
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
