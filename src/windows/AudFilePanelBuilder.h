#pragma once
// The audio-file sub-cue panel: its gadget numbers and its builder. The
// builder only creates and places the controls, in the shared sub-cue frame
// and, for the waveform graph and its view row, in the editor's bottom area
// cntSpecialQF; the audio-file editor fills and handles them. Main thread only.

constexpr int JIX_WQF_PANEL = 1004;
constexpr int JIX_WQF_DEV_ROWS = 16;
// The graph's pop-up menu and its items are WQF_mnu_* of common/MenuItems.h.

// One field per gadget, named as the gadget is registered; 0 until built.
// Slider fields hold slider numbers, -1 until built.
struct tyWQFGadgets {
  // The shared frame and header.
  int scaSoundFile = 0, txtDummy = 0, cntSubHeader = 0, lblSubCueType = 0, lblSubDescr = 0, txtSubDescr = 0;
  int lblRelStart = 0, txtRelStartTime = 0, cboRelStartMode = 0, cntSubDetailF = 0;
  // The file row and the time fields.
  int lblFileName = 0, txtFileName = 0, cmdBrowse = 0, cmdRename = 0, txtFileTypeExt = 0;
  int lblStartAt = 0, lblLoopStart = 0, lblLoopEnd = 0, lblEndAt = 0, lblCueDuration = 0;
  int lblFadeInTime = 0, lblFadeOutTime = 0, lblLoopXFadeTime = 0;
  int txtStartAt = 0, btnStartAt = 0, txtLoopStart = 0, btnLoopStart = 0, txtLoopEnd = 0, btnLoopEnd = 0;
  int txtEndAt = 0, btnEndAt = 0, txtCueDuration = 0, txtFadeInTime = 0, btnFadeInTime = 0;
  int txtFadeOutTime = 0, btnFadeOutTime = 0, txtLoopXFadeTime = 0;
  int cntMiscFields = 0, chkLoop = 0, lblNumLoops = 0, txtNumLoops = 0, chkLoopLinked = 0;
  int cntCurrPos = 0, lblCurrPos = 0, txtCurrPos = 0, cmdReset = 0, cmdClear = 0;
  int lnTimes = 0, lnDevs = 0;
  // The device selector, the column labels and the device rows.
  int cntAudioControls = 0, cboDevSel = 0, lblTracks = 0;
  int cntLevelLabels = 0, lblTrim = 0, lblLevel = 0, lblDb = 0, lblPan = 0;
  int cntRelLevelLabels = 0, lblInclude = 0, cboLevelSel = 0, cboPanSel = 0;
  int scaDevs = 0;
  int lblDevNo[JIX_WQF_DEV_ROWS] = {}, cboLogicalDevF[JIX_WQF_DEV_ROWS] = {}, cboTracks[JIX_WQF_DEV_ROWS] = {};
  int cntDevLevel[JIX_WQF_DEV_ROWS] = {}, cboTrim[JIX_WQF_DEV_ROWS] = {}, txtDBLevel[JIX_WQF_DEV_ROWS] = {};
  int cntDevRelLevel[JIX_WQF_DEV_ROWS] = {}, chkDevInclude[JIX_WQF_DEV_ROWS] = {};
  int txtDevDBLevel[JIX_WQF_DEV_ROWS] = {}, txtRelDBLevel[JIX_WQF_DEV_ROWS] = {}, txtPlayDBLevel[JIX_WQF_DEV_ROWS] = {};
  int btnCenter[JIX_WQF_DEV_ROWS] = {}, txtPan[JIX_WQF_DEV_ROWS] = {};
  int sldLevel[JIX_WQF_DEV_ROWS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int sldPan[JIX_WQF_DEV_ROWS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // The preview transport.
  int cntTest = 0, lblTestCue = 0, btnEditRewind = 0, btnEditPlay = 0, btnEditPause = 0, btnEditRelease = 0;
  int btnEditFadeOut = 0, btnEditStop = 0, lblInfo = 0, lblOtherInfo = 0;
  int sldProgress = -1;
  // The graph area in the editor's bottom area.
  int cntGraphDisplay = 0, cvsSideLabels = 0, cntGraph = 0, cvsGraph = 0;
  int lblGraphDev = 0, lblZoom = 0, trbZoom = 0, cmdViewPlayable = 0, cmdViewAll = 0, lblPosition = 0;
  int sldPosition = -1;
  int chkAutoScroll = 0, cboGraphDisplayMode = 0;
  // The width "Graph Device: Front R" needs: the device label never grows past it.
  int nLblGraphDevMaxWidth = 0;
};
extern tyWQFGadgets gWQF;

// Builds the panel once (bQFCreated is set at its end).
void createfmEditQF();
// Once the graph's display modes are in their combo box: a row too long for
// the panel (a longer translation) takes the room it lacks from the zoom bar,
// which keeps at least a third of its width.
void fitGraphViewRow();
