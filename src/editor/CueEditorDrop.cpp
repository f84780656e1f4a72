// Media files dragged onto the editor's production tree: the hint while they
// are dragged over it, and the cues they become after the highlighted cue.
#include <string>
#include <vector>

#include "audio/FileFormat.h"
#include "common/StringUtils.h"
#include "editor/CueEditor.h"
#include "editor/fmEditTree.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "playback/Threads.h"
#include "startup/StartUpPhases.h"
#include "startup/Lang.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"

namespace {

constexpr int kLockSiteDrop = 835;
// The getFileFormat results that a drop accepts. Any other value makes pasteCuesFromOLE refuse the
// whole drop.
constexpr int kFormatAudio = 1, kFormatVideo = 3, kFormatImage = 4;
constexpr int kOptionWidth = 150;
// The label's text from before the drag, filled on enter and put back on leave or drop, so the
// hint does not wipe out what the label said about the clipboard.
std::string gsHeldClipboardText;

std::string joinLines(const std::vector<std::string>& a) {
  std::string s;
  for (const std::string& f : a) s += (s.empty() ? "" : "\n") + f;
  return s;
}

// The choice of an option requester over the editor: 1, 2 or 3 (cancel).
int askChoice(const std::string& sText, const std::string& sButtons) {
  const int nCursor = getMouseCursor();
  setMouseCursorNormal();
  gbMessageBoxOpen = true;
  const int nChoice =
      OptionRequester(0, 0, Lang("CED", "Drag&DropFiles") + "|" + sText, sButtons, kOptionWidth, GUI_ICON_QUESTION, WET, "");
  gbMessageBoxOpen = false;
  setMouseCursor(nCursor);
  // Only the low 16 bits hold the button number: a return of 0x10002 gives 2. The callers take
  // anything but 1 or 2 as a cancel.
  return nChoice & 0xFFFF;
}

// Shows the last cue made since the id counter stood at nIdBefore, so that
// what is made next follows it (the import shows the first of its cues).
void showLastCueMadeSince(int nIdBefore) {
  // Picked by highest id, not by index, since an index gives the place in the list and not the
  // age. With the counter at 7 and ids 2, 8, 9, 5 at indexes 1 to 4, index 3 is shown. If no id is
  // above the counter, the selection stays as it is.
  int nLast = -1;
  for (int i = 1; i <= gnLastCue; i++)
    if (aCue[i].nCueId > nIdBefore && (nLast < 0 || aCue[i].nCueId > aCue[nLast].nCueId)) nLast = i;
  if (nLast > 0) WET_publicNodeClick(aCue[nLast].nNodeKey, 1, 0);
}

}  // namespace

int DropCallback(int nTarget, int nState, int, int, int, int) {
  if (nTarget != gWET.tvwProdTree) return 1;
  switch (nState) {
    case GUI_DROP_ENTER:
      // Kept past the end of the drag: pasteCuesFromOLE goes back to this item if the user
      // cancels.
      gnDragStartTreeItem = guiGetGadgetState(gWET.tvwProdTree);
      gsHeldClipboardText = guiGetGadgetText(gWET.lblClipboardInfo);
      guiSetGadgetText(gWET.lblClipboardInfo, Lang("CED", "DropInfo"));
      jixSetGadgetFont(gWET.lblClipboardInfo, 2);
      break;
    case GUI_DROP_LEAVE:
    case GUI_DROP_DROP:
      guiSetGadgetText(gWET.lblClipboardInfo, gsHeldClipboardText);
      jixSetGadgetFont(gWET.lblClipboardInfo, 1);
      break;
    default: break;
  }
  return 1;
}

int pasteCuesFromOLE(const std::string& sFiles) {
  int nResult = -1;
  if (!WET_validateDisplayedItem()) return -1;
  std::vector<std::string> aAudio, aVideo;
  for (const std::string& sFile : splitAt(sFiles, '\n')) {
    const int nFormat = getFileFormat(sFile);
    if (nFormat == kFormatAudio) {
      aAudio.push_back(sFile);
    } else if (nFormat == kFormatVideo || nFormat == kFormatImage) {
      aVideo.push_back(sFile);
    } else {
      jixMessageRequester(Lang("CED", "ValErr"), LangWithParams("Errors", "FileFormatNotSupported", getFileNamePart(sFile)),
                          MB_OK | MB_ICONERROR);
      // The files are all sorted before any cue is made, so one unsupported file among five means
      // that none of the five is added.
      return -1;
    }
  }
  bool bCancel = aAudio.empty() && aVideo.empty();
  // A single file of a kind raises no question and takes choice 1, a cue of its own.
  int nAudioChoice = 1, nVideoChoice = 1;
  if (!bCancel && aAudio.size() > 1) {
    const std::string n = std::to_string(aAudio.size());
    nAudioChoice = askChoice(LangWithParams("CED", "AudFileRequest", n),
                             LangWithParams("CED", "AudFileCues", n) + "|" + Lang("CED", "PlaylistCue") + "|" +
                                 Lang("Btns", "Cancel"));
    bCancel = nAudioChoice != 1 && nAudioChoice != 2;
  }
  if (!bCancel && aVideo.size() > 1) {
    const std::string n = std::to_string(aVideo.size());
    nVideoChoice = askChoice(LangWithParams("CED", "VidFileRequest", n),
                             LangWithParams("CED", "MultVidCues", n) + "|" + Lang("CED", "1VidCue") + "|" +
                                 Lang("Btns", "Cancel"));
    // A cancel here gives up the audio files too, although their question was already answered:
    // nothing has been created yet.
    bCancel = nVideoChoice != 1 && nVideoChoice != 2;
  }
  if (bCancel) {
    if (gnDragStartTreeItem >= 0)
      WET_publicNodeClick(static_cast<int>(guiGetGadgetItemData(gWET.tvwProdTree, gnDragStartTreeItem)), 0, 0);
    return -1;
  }
  {
    // Taken only after the questions, so the cue list is not held locked while a requester waits
    // for the user.
    CueListLock lock(kLockSiteDrop);
    const int nSelected = guiGetGadgetState(gWET.tvwProdTree);
    // Clicking the highlighted node makes its cue the current one, which the new cues then follow.
    if (nSelected >= 0) WET_publicNodeClick(static_cast<int>(guiGetGadgetItemData(gWET.tvwProdTree, nSelected)), 1, 0);
    if (!aAudio.empty()) {
      if (nAudioChoice == 1) {
        const int nIdBefore = gnNextCueId;
        nResult = WET_importAudioFiles(1, Lang("WET", "FavAddQF"), 1, joinLines(aAudio), 0);
        // The video and image cues come after all the audio cues.
        if (!aVideo.empty()) showLastCueMadeSince(nIdBefore);
      } else {
        addCueWithSubCue("P", 1, 1, "", 1, 1, joinLines(aAudio));
      }
    }
    if (!aVideo.empty()) {
      if (nVideoChoice == 2) {
        addCueWithSubCue("A", 1, 1, "", 1, 1, joinLines(aVideo));
      } else {
        // One cue per file, in the order dropped within this group. Audio still goes first: a drop
        // of x.mp4, y.wav makes the cue for y.wav before the one for x.mp4.
        for (const std::string& sFile : aVideo) addCueWithSubCue("A", 1, 1, "", 1, 1, sFile);
      }
    }
  }
  // Only the separate-cues audio import sets a result of its own. After a playlist or a video-only
  // drop it is still -1, and the node key of the cue now in the editor is returned instead.
  if (nResult <= 0 && nEditCuePtr >= 0) nResult = aCue[nEditCuePtr].nNodeKey;
  return nResult;
}
