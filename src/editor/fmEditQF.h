#pragma once
// The audio-file sub-cue editor: shows a type-F sub-cue and its one file item
// in the panel windows/AudFilePanelBuilder.h lays out, routes the panel's
// events, validates and stores its fields under undo. Main thread only.
#include <string>

// The panel's state (main thread only).
struct tyWQFState {
  int nCurrDevNo = -1;  // the device row the graph shows, -1 none
  bool bLevelPointCurrent = false;
  int nCurrLevelPointType = 0;
  int nCurrLevelPointTime = 0;
  std::string sCurrLevelPointText;
  bool bEditingCurrPos = false;       // the operator is typing in txtCurrPos
  bool bValidationInProgress = false;  // guard of the file-name check
  bool bInLogicalDevClick = false;
  int nLastZoom = 0;
  int nAdjustLevelSteps = 0;
  bool bOrigLevelsStale = false;  // capture the device levels again before the next all-levels step
  float fOrigDBLevel[16] = {};
  int nGraphDevBackColor = 0, nGraphDevFrontColor = 0;
};
extern tyWQFState rWQF;
// Set once the panel is built; never cleared during a run.
extern bool bQFCreated;

// ---- Loading, display and routing.
void WQF_Form_Load();
void WQF_drawForm();
void displaySubF(int pSubPtr);
void WQF_EventHandler();
bool WQF_valGadget(int nGadgetNo);
bool WQF_formValidation();
void WQF_adjustForSplitterSize();
// 0 keeps the view (device row, level point, zoom, position) before an undo
// or redo, 1 puts it back afterwards.
void WQF_saveOrSetDisplayInfo(int nMode);
// The panel's procedures on the editor's switchboard.
void registerPanelF();

// ---- The file and its information line.
int WQF_txtFileName_Validate();
void WQF_setPropertyFileName(const std::string& sFileName, int nWindowNo);
void WQF_cmdBrowse_Click();
void WQF_txtFileName_DropFiles();
int WQF_populateFileTypeExt(int pAudPtr);
// The information line made ready for the item's text to be written once
// its file is open (by WQF_populateFileTypeExt): its font and colour, its
// text left as it is; where that text was to change, the next writing
// leaves the line as a text written does even if it keeps its text.
void WQF_prepareFileTypeExt(int pAudPtr);
void WQF_fcPlaceHolder();
void WQF_fcFileExt(int bInitial);
void displayFileInfoF(int bResetView, int bKeepTypeText);
// The loop start and loop end fields shown from the edited item.
void WQF_showLoopPositions();

// ---- The view: zoom, position slider, View All and View Playable, and the
// progress slider. WQF_processZoom returns 1 when it changed the view.
int WQF_processZoom(int bForce);
void WQF_trbZoom_Change();
void WQF_setZoomTrackBar();
void WQF_setPosSlider();
void WQF_setViewControls();
void WQF_cmdViewAll_Click();
void WQF_cmdViewPlayable_Click();
void WQF_sldPosition_Event(int nSliderEvent);
void WQF_sldPosition_Change();
void WQF_processPositionChange(int nNewValue);
void WQF_sldProgress_Common(int nSliderEvent);

// ---- Device rows: device, trim, the graph's row and the device-and-level-
// point selector.
// Each row's combo is left on its empty entry, or, given the item being
// shown, on the device the item plays on in that row (the empty entry for
// none), as the panel's device rows show it.
void WQF_populateCboLogicalDevs(int pShownAudPtr = -1);
void WQF_setCboLogicalDevsEnabled();
void WQF_cboLogicalDevF_Click(int nDevNo);
void WQF_setPropertyLogicalDev(int nDevNo, const std::string& sLogicalDev);
void WQF_cboTrim_Click(int nDevNo);
void WQF_setCurrentDevInfo(int nDevNo, int bForce, int bRecolour, int bNoGraph);
void WQF_lblDevNo_Click(int nDevNo);
void WQF_populateCboDevSel();
void WQF_processDevSel();
void WQF_cboDevSel_Click();

// ---- Levels and pans of the device rows.
void WQF_displayLevelAndPanForDev(int nDevNo, int bApply);
void WQF_displayLevels();
void WQF_fcLogicalDev(int nDevNo);
void WQF_setLevelAndPanEnabledStates(int nDevNo);
void WQF_fcSldLevel(int nDevNo);
int WQF_txtDBLevel_Validate(int nDevNo);
void WQF_setPropertyDBLevel(int nDevNo, const std::string& sDBLevel);
void WQF_fcTxtDBLevel(int nDevNo, const std::string& sDBLevel);
void WQF_fcSldPan(int nDevNo);
int WQF_txtPan_Validate(int nDevNo);
void WQF_setPropertyPan(int nDevNo, float fPan);
void WQF_fcTxtPan(int nDevNo, float fPan);
// Every row with a device a "DBIncrement" step down (-1) or up (+1).
void WQF_adjustAllLevels(int nSteps);
// After an Undo or Redo put the shown item's levels back while it plays: the
// rows' levels and pans are heard again, with its level points run from
// where it stands (a stopped item takes them when the panel shows it).
void WQF_applyLevelsToPlayingItem();
// A playing item's level-point run takes a point's changed level or pan at
// once, sliding towards it from the position.
void WQF_reloadLvlPtRunIfActive();

// ---- The waveform graph: prepared for the shown item; a mouse event of its canvas.
void WQF_initGraphInfo();
void WQF_cvsGraph_Event();
// At a left press on a level point or the start or end flag: what the press
// drags (rMG2.nDragAction) and the pointer for it, -1 none; asks to change the
// pan selection where the points use the devices' pans.
int WQF_setMarkerDragActionAndCursor();
// A Ctrl drag of a level point's square to height y: its level or pan.
void WQF_dragLevelOrPan(int y);
// The waveform's display mode and auto-scroll as chosen on the panel; the
// play length and progress slider after a flag or a fade moved.
void WQF_cboGraphDisplayMode_Click();
void WQF_chkAutoScroll_Click();
void refreshFileInfoAfterMouseMoveF();
// The progress slider's marks at the edited item's loop points (none without
// a loop), counted from its earliest playable time as the slider's value is.
void WQF_setProgressLoopMarks();
// The play length and the progress slider's range and loop marks from the
// edited item: a moved position can change where its playable part begins
// (a loop start before the start) as well as how long it is.
void WQF_showPlayLengthAndProgress();

// ---- Time fields: validators return 1 valid (and stored unless bValidateOnly), 0 refused.
int WQF_txtStartAt_Validate(int nWindowNo, int bFromCuePoint, int bValidateOnly);
int WQF_txtEndAt_Validate(int nWindowNo, int bFromCuePoint, int bValidateOnly);
int WQF_txtLoopStart_Validate(int nWindowNo, int bFromCuePoint, int bValidateOnly);
int WQF_txtLoopEnd_Validate(int nWindowNo, int bFromCuePoint, int bValidateOnly);
int WQF_txtFadeInTime_Validate(int nWindowNo, int bValidateOnly);
int WQF_txtFadeOutTime_Validate(int nWindowNo, int bValidateOnly);
int WQF_txtLoopXFadeTime_Validate();
int WQF_txtNumLoops_Validate();
// A typed current position moves the item (and its linked items) there.
int WQF_txtCurrPos_Validate();
int WQF_setPropertyStartAt(int nTime, const std::string& sDescr, int bFromCuePoint, int nWindowNo);
int WQF_setPropertyEndAt(int nTime, const std::string& sDescr, int bFromCuePoint, int nWindowNo);
int WQF_setPropertyLoopStart(int nTime, int bFromCuePoint, int nWindowNo);
int WQF_setPropertyLoopEnd(int nTime, int bFromCuePoint, int nWindowNo);
int WQF_setPropertyContainsLoop(int bContainsLoop);
int WQF_setPropertyFadeInTime(int nTime, const std::string& sDescr, int nWindowNo);
int WQF_setPropertyFadeOutTime(int nTime, const std::string& sDescr, int nWindowNo);
int WQF_setPropertyLoopXFadeTime(int nTime);
int WQF_setPropertyNumLoops(int nNumLoops);
int WQF_setPropertyLoopLinked(int bLoopLinked);
void WQF_chkLoop_Click();
void WQF_chkLoopLinked_Click();
void WQF_setTimeFieldEnabledStates();
// The picker over the editor for the field of a picker button; 1 when it opened.
int WQF_WEM_Button_Click(int nGadget);
// Ctrl+Left and Ctrl+Right while a time field has the focus.
void setBumpTimeFieldShortcuts();
int isBumpTimeFieldEvent(int nMenuEvent);
int bumpTimeField(int nGadget, int nMinTime, int nMaxTime, int nBlankTime, int nMenuEvent);
// The bump of the focused time field by a menu event 422 (left) or 423 (right).
void WQF_bumpFocusedTimeField(int nMenuEvent);

// ---- The preview transport: buttons following the item's state, the six
// transport handlers, a row's pan centred and its track choice.
void editSetDisplayButtonsF();
void WQF_btnEditRewind_Click();
void WQF_btnEditPlay_Click();
void WQF_btnEditPause_Click();
void WQF_btnEditRelease_Click();
void WQF_btnEditFadeOut_Click();
void WQF_btnEditStop_Click();
void WQF_btnCenter_Click(int nDevNo);
void WQF_cboTracks_Click(int nDevNo);
// Row nDevNo's track combo enabled or not; -1 every row.
void WQF_setCboTracksEnabled(int nDevNo);
// The preview's hold on the panel: the progress slider (-1 while there is
// none) and its maximum, the typing mark of the position field, a row's level
// slider (0 none).
int wqfPositionSliderValue();
int wqfPositionSliderMax();
void wqfSetPositionSlider(int nValue);
bool wqfPositionTyping();
// The operator is dragging the position slider.
bool wqfPositionSliderHeld();
int wqfLevelSlider(int nDevNo);
// After a preview stops: rows blocked while it played are editable again.
void WQF_resetSliders();

// ---- Clear All and Reset All of the play settings, each enabled only when it
// can change something.
void WQF_setClearState();
void WQF_cmdClear_Click();
void WQF_cmdReset_Click();

// ---- Level points from the graph's menu (4 fade-in, 5 standard, 6 fade-out),
// the point under the menu's press removed or given its neighbour's level
// (nWhat 0), pan (1) or both (-1), a point chosen from the graph shown, Loop
// offered only without standard points, a point's pan from the row's gadgets.
void WQF_mnuAddLevelPoint(int nType);
void WQF_mnuRemoveLevelPoint();
void WQF_mnuSameAs(int bNext, int nWhat);
void WQF_displayLevelPointInfo(int nType, int nTime);
void WQF_fcLevelPointInfo();
void WQF_fcSldPanForLevelPoint(int nDevNo);
int WQF_txtPanForLevelPoint_Validate(int nDevNo);

// ---- The rows showing a level point's items, and the selections that move
// a point's relative levels and pans together.
void WQF_populateCboLevelSel();
void WQF_populateCboPanSel();
void WQF_displayRelLevels(int nType, int nTime);
// Item nItem of point nPoint in its row; every item of the point for -1.
void WQF_displayRelLevelAndPanForDev(int nPoint, int nItem);
// Clears the rows the item does not use; their pans are shown by the device
// rows' fill, which follows it.
void WQF_initUnusedRelLevelEtcControls();
int WQF_txtRelDBLevel_Validate(int nDevNo);
void WQF_cboLevelSel_Click();
void WQF_cboPanSel_Click();
// A row's include box: its device takes part in the level point shown or not.
void WQF_chkDevInclude_Click(int nDevNo);

// ---- The graph's menu: its entries enabled for the recorded right press, a
// level point moved to a typed time, the four curve switches.
void WQF_graphContextMenuEnabledStates();
void WQF_mnuSetPos();
void WQF_mnuShowLvlCurvesSel();
void WQF_mnuShowPanCurvesSel();
void WQF_mnuShowLvlCurvesOther();
void WQF_mnuShowPanCurvesOther();
