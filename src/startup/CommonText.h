/*
 * Declares one record of ready-made texts, the shared instance grText and the function that fills
 * it. Readers take the fields directly, so loadCommonText has to run before the first of them.
 */
#pragma once
// Frequently used language texts, looked up once after the language is loaded.
#include <string>

// Plain strings with no link back to their language keys. A new field also needs its own line in
// loadCommonText; without one it stays empty, and nothing reports it.
struct tyText {
  std::string sAudioLevel;
  std::string sAudioLevelManual;
  std::string sCopy;
  std::string sCue;
  std::string sCut;
  std::string sDefault;
  std::string sDelete;
  std::string sDescription;
  std::string sDevice;
  std::string sJIXEditor;
  std::string sError;
  std::string sFile;
  std::string sFileLength;
  std::string sGo;
  std::string sLevel;
  std::string sLevelManual;
  std::string sManual;
  std::string sMute;
  std::string sMuteAudio;
  std::string sNextManual;
  std::string sNextManualCue;
  std::string sOff;
  std::string sOn;
  std::string sOptional;
  std::string sPan;
  std::string sPanManual;
  std::string sPaste;
  std::string sPlaceHolder;
  std::string sPreRoll;
  std::string sRepeat;
  std::string sRepositioning;
  std::string sRightClick;
  std::string sStoppingEverything;
  std::string sSub;
  std::string sTrue;
  std::string sValErr;
  std::string sMnuSave;
  std::string sMnuSaveAs;
  std::string sMnuSaveReason;
  // The cue state texts start here. The numbered variants are made from the plain text in code, so
  // they have no language key of their own.
  std::string sCueStateNotLoaded;
  std::string sCueStateBuffering;
  std::string sCueStateReady;
  std::string sCueStateReady2;  // the text + "."
  std::string sCueStateCountdownToStart;
  std::string sCueStateCountdownToStart2;  // the text + ".."
  std::string sCueStateCountdownToStart3;  // the text + "."
  std::string sCueStateWaitingForConfirm;
  std::string sCueStateFadingIn;
  std::string sCueStateTransFadingIn;
  std::string sCueStatePlaying;
  std::string sCueStateChangingLevel;
  std::string sCueStateReleasing;
  std::string sCueStateStopping;
  std::string sCueStatePaused;
  std::string sCueStateHibernating;
  std::string sCueStateTransMixingOut;
  std::string sCueStateTransFadingOut;
  std::string sCueStateFadingOut;
  std::string sCueStateStandby;
  std::string sCueStateCompleted;
  std::string sCueStateError;
  std::string sCueStateIgnored;
  std::string sCueStateStateNotSet;
  std::string sCueStateLive;
  std::string sDevGrpAudioOutput;
  std::string sDevGrpVideoAudio;
  std::string sDevGrpVideoCapture;
  std::string sDevGrpLighting;
  std::string sDevGrpLiveInput;
  std::string sDevGrpInGrp;
  std::string sDevGrpCtrlSend;
  std::string sDevGrpCueCtrl;
  // Holds a translated label, then a bar and the file patterns, so it is not a text to show as it
  // stands.
  std::string sAllCueFiles;  // the open-production requester filter
};

// One instance for the whole program. It can be written from anywhere, but loadCommonText is what
// gives it its values.
extern tyText grText;

void loadCommonText();
