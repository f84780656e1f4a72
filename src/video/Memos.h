#pragma once
// Memos on output screens, and the scaling of a memo's fonts to the size it
// is shown at.
#include <string>

// Shows the memo of a sub-cue on output screen nScreen (2 to 9); it takes
// the screen over from what showed there.
void displayMemoOnSecondaryScreen(int pSubPtr, int nScreen);
// Hides a memo shown on an output screen; whether it shows that sub-cue's memo.
void hideMemoOnSecondaryScreen(int nScreen);
bool memoScreenShowsSub(int nScreen, int pSubPtr);
// The memo's RTF text with its font sizes scaled from its design size to a
// text area of the given size (unchanged when the memo keeps its sizes).
std::string resizeMemoFonts(int pSubPtr, int nDisplayWidth, int nDisplayHeight);
