// The control-send panel on the editor's switchboard: it keeps the shared
// header's display and checks, and shows the current message's text after
// each display.
#include "editor/fmEditQM.h"

#include "model/EditorPanels.h"

namespace {
// The shared header's procedures, taken over when the panel registers.
tyEditorPanelProcs gHeaderProcs;
}  // namespace

void registerPanelM() {
  tyEditorPanel& p = *editorPanelForCode("QM");
  gHeaderProcs = p.procs;
  p.procs.displaySub = [](int pSubPtr, int nArg1, int nArg2) {
    if (gHeaderProcs.displaySub) gHeaderProcs.displaySub(pSubPtr, nArg1, nArg2);
    buildCtrlSendMessage(-1);
  };
}
