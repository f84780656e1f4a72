#pragma once
// The editor window for tests: what it needs loaded beside the main window's
// resources (its tool bar's and tree's pictures, the splitters' sizes), and
// its complete removal after a test, so that the next test builds it anew as
// the program's first opening does.

namespace jixtest {

void loadEditorResources();
// Ends an open editing period and destroys the editor window with its panels.
void closeEditorWindow();

}  // namespace jixtest
