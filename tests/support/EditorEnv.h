#pragma once
// The editor window for tests: what it needs loaded beside the main window's
// resources (its tool bar's and tree's pictures, the splitters' sizes), and
// its complete removal after a test, so that the next test builds it anew as
// the program's first opening does.

namespace jixtest {

void loadEditorResources();
// The window layer's resources (once per process) and the options, undo list
// and hotkeys as a fresh program has them, with neither the main window nor
// the editor open: what a test or a benchmark of the editor starts from.
// The window layer must be started.
void prepareEditorSession();
// Ends an open editing period and destroys the editor window with its panels.
void closeEditorWindow();

}  // namespace jixtest
