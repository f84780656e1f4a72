/*
 * Fills the shared record grText with texts looked up by section and key through Lang, so that
 * other code can read a field instead of repeating the lookup. A few fields are not plain lookups
 * but are built from a text fetched just before them. The cue type texts are loaded in the same
 * call, through loadCueTypeTexts.
 */
#include "startup/CommonText.h"

#include "model/CueTypeTexts.h"
#include "startup/Lang.h"

// Its strings are empty until loadCommonText has run, so code that reads a field earlier gets no
// text and no error.
tyText grText;


// Needs the language to be loaded, because the fields keep their own copies of what Lang returns
// at this moment. After a change of language they hold the old texts until this runs again.
// Running it again is possible for grText, since each field is assigned afresh and nothing is
// appended to its old value.
void loadCommonText() {
  grText.sAudioLevel = Lang("Common", "AudioLevel");
  grText.sAudioLevelManual = Lang("Common", "AudioLevelManual");
  grText.sCopy = Lang("Common", "Copy");
  grText.sCue = Lang("Common", "Cue");
  grText.sCut = Lang("Common", "Cut");
  grText.sDefault = Lang("Common", "Default");
  grText.sDelete = Lang("Common", "Delete");
  grText.sDescription = Lang("Common", "Description");
  grText.sDevice = Lang("Common", "Device");
  grText.sJIXEditor = Lang("Common", "JIXEditor");
  grText.sError = Lang("Common", "Error");
  grText.sFile = Lang("Common", "File");
  grText.sFileLength = Lang("Common", "FileLength");
  grText.sGo = Lang("Common", "Go");
  grText.sLevel = Lang("Common", "Level");
  grText.sLevelManual = Lang("Common", "LevelManual");
  grText.sManual = Lang("Common", "Manual");
  grText.sMute = Lang("Common", "Mute");
  grText.sMuteAudio = Lang("Common", "MuteAudio");
  grText.sNextManual = Lang("Common", "NextManual");
  grText.sNextManualCue = Lang("Common", "NextManualCue");
  grText.sOff = Lang("Common", "Off");
  grText.sOn = Lang("Common", "On");
  grText.sOptional = Lang("Common", "Optional");
  grText.sPan = Lang("Common", "Pan");
  grText.sPanManual = Lang("Common", "PanManual");
  grText.sPaste = Lang("Common", "Paste");
  grText.sPlaceHolder = Lang("Common", "PlaceHolder");
  grText.sPreRoll = Lang("Common", "PreRoll");
  grText.sRepeat = Lang("Common", "Repeat");
  grText.sRepositioning = Lang("Common", "Repositioning");
  grText.sRightClick = Lang("Common", "RightClick");
  grText.sStoppingEverything = Lang("Common", "StoppingEverything");
  grText.sSub = Lang("Common", "Sub");
  grText.sTrue = Lang("Common", "True");
  grText.sValErr = Lang("Common", "ValErr");
  grText.sMnuSave = Lang("Menu", "mnuSave");
  grText.sMnuSaveAs = Lang("Menu", "mnuSaveAs");
  grText.sMnuSaveReason = Lang("Menu", "mnuSaveReason");
  grText.sCueStateNotLoaded = Lang("CueState", "NOT_LOADED");
  grText.sCueStateBuffering = Lang("CueState", "BUFFERING");
  grText.sCueStateReady = Lang("CueState", "READY");
  // Built from the field above, which must therefore be filled first. With the text "Ready" this
  // becomes "Ready.", a string that differs from the plain one when compared.
  grText.sCueStateReady2 = grText.sCueStateReady + ".";
  grText.sCueStateCountdownToStart = Lang("CueState", "COUNTDOWN_TO_START");
  // The number in the name is not the number of dots: variant 2 ends in two dots and variant 3 in
  // one. The three countdown strings thus stay different from each other in whatever language is
  // loaded.
  grText.sCueStateCountdownToStart2 = grText.sCueStateCountdownToStart + "..";
  grText.sCueStateCountdownToStart3 = grText.sCueStateCountdownToStart + ".";
  grText.sCueStateWaitingForConfirm = Lang("CueState", "WAITING_FOR_CONFIRM");
  grText.sCueStateFadingIn = Lang("CueState", "FADING_IN");
  grText.sCueStateTransFadingIn = Lang("CueState", "TRANS_FADING_IN");
  grText.sCueStatePlaying = Lang("CueState", "PLAYING");
  grText.sCueStateChangingLevel = Lang("CueState", "CHANGING_LEVEL");
  grText.sCueStateReleasing = Lang("CueState", "RELEASING");
  grText.sCueStateStopping = Lang("CueState", "STOPPING");
  grText.sCueStatePaused = Lang("CueState", "PAUSED");
  grText.sCueStateHibernating = Lang("CueState", "HIBERNATING");
  grText.sCueStateTransMixingOut = Lang("CueState", "TRANS_MIXING_OUT");
  grText.sCueStateTransFadingOut = Lang("CueState", "TRANS_FADING_OUT");
  grText.sCueStateFadingOut = Lang("CueState", "FADING_OUT");
  grText.sCueStateStandby = Lang("CueState", "STANDBY");
  grText.sCueStateCompleted = Lang("CueState", "COMPLETED");
  grText.sCueStateError = Lang("CueState", "ERROR");
  grText.sCueStateIgnored = Lang("CueState", "IGNORED");
  grText.sCueStateStateNotSet = Lang("CueState", "STATE_NOT_SET");
  grText.sCueStateLive = Lang("CueState", "LIVE");
  grText.sDevGrpAudioOutput = Lang("DevGrp", "AudioOutput");
  grText.sDevGrpVideoAudio = Lang("DevGrp", "VideoAudio");
  grText.sDevGrpVideoCapture = Lang("DevGrp", "VideoCapture");
  grText.sDevGrpLighting = Lang("DevGrp", "Lighting");
  grText.sDevGrpLiveInput = Lang("DevGrp", "LiveInput");
  grText.sDevGrpInGrp = Lang("DevGrp", "InGrp");
  grText.sDevGrpCtrlSend = Lang("DevGrp", "CtrlSend");
  grText.sDevGrpCueCtrl = Lang("DevGrp", "CueCtrl");
  // Only the label before the bracket is translated. The part up to the bar is shown to the user
  // and the part after it holds the patterns, parted by semicolons; a new file extension has to be
  // added to both.
  grText.sAllCueFiles = Lang("Requesters", "AllCueFiles") + " (*.jix11,*.jixq,*.jix)|*.jix11;*.jixq;*.jix";
  loadCueTypeTexts();
}
