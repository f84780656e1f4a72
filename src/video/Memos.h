#pragma once
// Memos on output screens, and the scaling of a memo's fonts to the size it
// is shown at.
#include <string>

// Shows the memo of a sub-cue on output screen nScreen (2 to 9); it takes
// the screen over from what showed there.
void displayMemoOnSecondaryScreen(int pSubPtr, int nScreen);
// What a screen showed when the editor's memo preview covered it: its
// memo sub-cue and its item (all 0 when the preview took the screen over).
struct tyUnderMemoPreview {
  int nSubPtr = 0;
  int nAudPtr = 0;
};
// The editor's preview of a memo on an output screen: over a memo, video
// or picture the show plays there it ends nothing, and returns what it
// covers; otherwise it takes the screen over as a show's memo does. Its end
// gives the screen back to what the show still plays there, and hides the
// preview unless the show plays the previewed memo itself.
tyUnderMemoPreview previewMemoOnSecondaryScreen(int pSubPtr, int nScreen);
void endMemoPreviewOnSecondaryScreen(int pSubPtr, int nScreen, const tyUnderMemoPreview& under);
// Hides a memo shown on an output screen; whether it shows that sub-cue's memo.
void hideMemoOnSecondaryScreen(int nScreen);
bool memoScreenShowsSub(int nScreen, int pSubPtr);
// The memo's RTF text with its font sizes scaled from its design size to a
// text area of the given size (unchanged when the memo keeps its sizes).
std::string resizeMemoFonts(int pSubPtr, int nDisplayWidth, int nDisplayHeight);
