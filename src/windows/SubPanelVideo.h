#pragma once
// The video and image sub-cue panel: its record and builder, and the
// timeline items of its files in the editor window's bottom band. The
// builder creates the gadgets, six working pictures and two pop-up menus
// once; the video and image editor fills and handles them. Main thread only.
#include <vector>

#include "windows/SubPanelFrame.h"

constexpr int JIX_WQA_PANEL = 1002;

// One field per gadget, named as the gadget; sld* are slider numbers and
// img* (but imgButtonTBS) picture numbers, 0 for a picture that could not be made.
struct tyWQAGadgets : tySubPanelFrame {
  int scaSlideShow = 0, cntSubDetailA = 0, cntForCaptureFrame = 0;
  // The fade and total row and the options.
  int lblFadeInTime = 0, txtFadeInTime = 0, lblFadeOutTime = 0, txtFadeOutTime = 0, lblTotalTime = 0,
      txtTotalTime = 0, chkPLRepeat = 0, chkPauseAtEnd = 0;
  // Screen and sound.
  int cntAudio = 0, lblOutputScreen = 0, cboOutputScreen = 0, lblSoundDevice = 0, cboVidAudLogicalDev = 0;
  int lblSubTrim = 0, cboSubTrim = 0, lblSubLevel = 0, sldLevel = 0, lblSubDb = 0, txtSubDBLevel = 0;
  int lblSubPan = 0, sldPan = 0, btnSubCenter = 0, txtSubPan = 0;
  // The current file.
  int cntSelectedItem = 0, lblSelectedItem = 0, cntPreview = 0, cvsPreview = 0, cvsVideo = 0;
  int cntYPosAndSize = 0, lblYPos = 0, sldYPos = 0, lblSize = 0, sldSize = 0;
  int cntXPosAndAspect = 0, lblXPos = 0, sldXPos = 0, lblAspectRatioType = 0, cboAspectRatioType = 0,
      sldAspect = 0;
  int mbgOther = 0, sldFileProg = 0, cntRHS = 0, lnSelectedItem[4] = {};
  int cntHighlightFileName = 0, lnHighlight = 0, lblFileName = 0, chkShowFileFolders = 0, txtFileName = 0,
      cmdBrowse = 0;
  int lblFileType = 0, txtFileType = 0;
  int cntVideoFields = 0, lblFileLength = 0, txtFileLength = 0, lblStartAt = 0, txtStartAt = 0, lblEndAt = 0,
      txtEndAt = 0;
  int lblPlayLength = 0, txtPlayLength = 0, lblRelLevel = 0, sldRelLevel = 0;
  int cntSetClr = 0, lblSetClr = 0, btnSetClrSet = 0, btnSetClrClear = 0, btnSetClrLeft = 0, btnSetClrRight = 0;
  int cntPictureFields = 0, lblDisplayTime = 0, txtDisplayTime = 0, chkContinuous = 0, chkLogo = 0,
      mbgRotate = 0, lblRotateInfo = 0;
  int lblTransType = 0, lblTransTime = 0, cboTransType = 0, txtTransTime = 0, chkPreviewOnOutputScreen = 0;
  // The side bar and the test strip.
  int cntSideBar = 0, imgButtonTBS[4] = {}, cmdRename = 0;
  int cntTest = 0, btnFirst = 0, btnPrev = 0, btnPlay = 0, btnPause = 0, btnNext = 0, btnLast = 0,
      btnFadeOut = 0, btnStop = 0, sldTestProg = 0;
  // The timeline band.
  int scaTimeLine = 0, lnDropMarker = 0;
  // The file's progress as the video layer reads it (sldFileProg once built,
  // -1 before), and the timeline's current canvas (the video layer's target 0).
  int sldProgress = -1, cvsTimeLine = 0;
  // The working pictures.
  int imgBlankTimeLine = 0, imgPreview = 0, imgFrame = 0, imgPreviewBlack = 0, imgPreviewBlank = 0,
      imgPreviewBlended = 0;
};
extern tyWQAGadgets gWQA;
extern int bQACreated;

// Builds the panel once: it gives the editor window its bottom band for
// the timeline, shown with the empty timeline in it.
void createfmEditQA();
// (Re)build the panel's Rotate and Other pop-up menus.
void WQA_buildPopupMenu_Rotate();
void WQA_buildPopupMenu_Other();
// Adds the Other menu's items, with their enabled states, to the menu being built.
void WQA_buildMenuGroup_Other();

// ---- The timeline items: one tile per file, left to right, one current.
struct tyWQAFile {
  int bSelected = 0;     // in the editor's multiple selection
  int bReposition = 0;   // moved to another index: its container wants its slot
  int cntFile = 0, cntImage = 0, cntPicSize = 0, cvsTimeLineImage = 0, lblFileName = 0, lblDuration = 0;
  int nAudPtr = -1;      // the file item shown, -1 none
  int nIndex = 0;        // the index in the item's gadget names
  int nFileNameLen = 0;  // 0 for an item without a file
};
// The items' events reach the editor under these numbers, whichever item.
constexpr int JIX_WQA_EV_FILE = 3508, JIX_WQA_EV_IMAGE = 3509, JIX_WQA_EV_PICSIZE = 3510,
              JIX_WQA_EV_TIMELINE_IMAGE = 3512;
extern std::vector<tyWQAFile> gaWQAFile;   // at least gnWQALastItem + 1 entries
extern int gnWQACurrItem;                  // -1 none
extern int gnWQALastItem;                  // -1 for an empty timeline
extern int gnNextWQAFileIndex;             // never reset in a run

// The x of item i's slot in the timeline.
int WQA_slotX(int i);
int WQA_timeLineVisibleWidth();  // the time line's width inside its frame
int WQA_timeLineItemsWidth();    // from the first slot's left to the last's right
// Inserts an item after the current one (first with none) and makes it current.
void createWQAFile();
// Inserts an item after (bAfter) or before the current one, makes it current,
// moves every item to its slot and returns its index.
int insertWQAFile(int bAfter);
// Removes the current item; the index of the one current afterwards, -1 with none.
int removeWQAFile();
