// One production holding every sub-cue type with the elements the writer
// knows, saved, read back into equal records and saved again unchanged.
#include <gtest/gtest.h>

#include "control/Network.h"

#include <filesystem>
#include <set>

#include "ProdFileTest.h"
#include "audio/FileFormat.h"
#include "common/Codecs.h"
#include "common/Levels.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "control/DMX.h"
#include "dialogs/ColorHandler.h"
#include "model/CueListHandler.h"
#include "platform/sys/Sys.h"
#include "startup/ProdLevel.h"
#include "startup/StartUpPhases.h"
#include "model/UndoRedo.h"
#include "playback/CueLoad.h"

namespace fs = std::filesystem;

namespace {

// An item's level points as the post-read stage leaves them, worked out on a
// spare slot of the item array. That stage derives an item before and after
// its file's information is linked; a stale fade point at time 0 stands in
// for the first bound point only in the first rebuild.
void rebuildLevelPoints(tyAud& a) {
  if (!a.bAudTypeF) return;
  const int nLast = gnLastAud, nSpare = gnLastAud + 1;
  aAud.ensureSize(nSpare + 1);
  aAud[nSpare] = a;
  gnLastAud = nSpare;
  setDerivedLevelPointInfo2(nSpare);
  setDerivedLevelPointInfo2(nSpare);
  a = aAud[nSpare];
  aAud[nSpare] = tyAud{};
  gnLastAud = nLast;
}

// The factor of a trim under the fader law of the production's +12 dB
// range, which the production read takes.
float prodTrimFactor(const std::string& sTrim) {
  const int nRange = gnMaxDBLevel;
  setProdGlobalsForRange(12, false);
  const float f = dbTrimStringToFactor(sTrim);
  setProdGlobalsForRange(nRange, false);
  return f;
}

class WholeProduction : public ProdFileTest {
protected:
  void SetUp() override {
    ProdFileTest::SetUp();
    setFileTypeList();
    folder = home.path() + "/Show/";
    fs::create_directories(folder + "Media");
    gsCueFolder = folder;
    // The colour schemes as a start-up leaves them; a read of a production
    // from a folder without a colour file of its own keeps them.
    initColorHandler("");
    // The load arms the time-of-day cue for today: a fixed morning, before
    // its times, so that what the arming sets does not hang on the hour.
    sysSetWallClock([] { return int64_t{1710493200000}; });  // 2024-03-15 09:00:00
  }
  void TearDown() override {
    sysSetWallClock(nullptr);
    gsCueFolder.clear();
    ProdFileTest::TearDown();
  }

  // A recovery file written for the production in memory, saved as path,
  // then read back as start-up takes it up after a crash: into emptied records.
  void takeUpRecoveryFileOf(const std::string& path) {
    gsStateFolderPath = home.state() + "/Orvane/";
    fs::create_directories(gsStateFolderPath);
    setRecoveryFilePath();
    gsCueFile = path;
    gbSavingCueFile = false;
    gnRecoveryFileTime = 0;
    gqLastChangeTime = sysMilliseconds() - 60000;  // a change that has rested
    ASSERT_TRUE(writeXMLRecoveryFile());
    grProd = grProdDef;
    gnLastCue = gnLastSub = gnLastAud = gnLastFileData = 0;
    gbRecoveryInUse = true;
    const bool bRead = load(gsRecoveryFile);
    gbRecoveryInUse = false;
    killRecoveryFile();
    ASSERT_TRUE(bRead);
  }

  // An item as the reader leaves it: only the devices the file lists.
  int addBareItem(int sub, const std::string& name, int format) {
    const std::string path = name[0] == '/' ? name : folder + name;
    int k = addItem(sub, path);
    tyAud& a = aAud[k];
    a.nFileFormat = format;
    a.sLogicalDev = jixFilled<std::string, 16>("");
    a.sDBLevel = jixFilled<std::string, 16>("-INF");
    a.fBVLevel = a.fSavedBVLevel = jixFilled<float, 16>(0.0f);
    const size_t dot = name.rfind('.');
    a.sFileExt = dot == std::string::npos ? "" : name.substr(dot + 1);
    return k;
  }
  static void setDevice(tyAud& a, int slot, const std::string& dev, const std::string& db,
                        float pan) {
    a.sLogicalDev[slot] = dev;
    a.sDBLevel[slot] = db;
    a.fBVLevel[slot] = a.fSavedBVLevel[slot] = dbStringToLevel(db);
    a.fPan[slot] = a.fSavedPan[slot] = pan;
  }
  static tyCtrlSend message(const std::string& dev, int devType) {
    tyCtrlSend m;
    m.sCMLogicalDev = dev;
    m.nCSDevType = devType;
    return m;
  }

  static void addDeviceBlocks(tyProd& p);
  static void addLevelPoints(tyAud& a);
  static void setEveryHeaderOption(tyProd& p);
  void addEveryOtherOption();
  void buildProduction();

  std::string folder;
};

// An input group, a lighting desk, a control-send device of every kind and a
// cue-control device of every kind, each away from its defaults.
void WholeProduction::addDeviceBlocks(tyProd& p) {
  p.aInGrps[0].sInGrpName = "Band";
  p.aInGrps[0].aInGrpDev[0] = {13, "Mic"};
  p.aLightingLogicalDevs[0].sLogicalDev = "Desk";
  p.aLightingLogicalDevs[0].nDevType = 4;

  std::array<tyCtrlSendLogicalDev, 16>& cs = p.aCtrlSendLogicalDevs;
  const char* names[] = {"Console", "Serial", "Mixer", "Relay", "Web"};
  const int types[] = {5, 6, 7, 7, 8};
  for (int i = 0; i < 5; ++i) {
    cs[i].sLogicalDev = names[i];
    cs[i].nDevType = types[i];
  }
  cs[0].bForMTC = true;
  cs[0].nDelay = 40;
  cs[1].nBaudRate = 19200;
  cs[1].nParity = 2;
  cs[1].fStopBits = 2.0f;
  cs[1].nHandshaking = 1;
  cs[1].nDTREnable = 1;
  cs[2].nRemoteDev = 3;
  cs[2].nNetworkProtocol = 1;
  cs[2].nDelayBeforeReloadNames = 250;
  cs[3].nRemoteDev = 1;
  cs[3].nNetworkRole = 1;
  cs[3].aMsgResponse[0] = {"Hello\r", prepareNetworkMsgForCompare("Hello\r"), 2, "Welcome"};
  cs[3].aMsgResponse[1] = {"READY", prepareNetworkMsgForCompare("READY"), 3, ""};
  cs[3].nMaxMsgResponse = 1;
  cs[3].bReplyMsgAddCR = false;
  cs[3].bReplyMsgAddLF = true;
  cs[4].sHTTPStart = "http://10.0.0.5/cmd?";

  std::array<tyCueCtrlLogicalDev, 4>& cc = p.aCueCtrlLogicalDevs;
  cc[0].nDevType = 9;
  cc[0].nCtrlMethod = 4;
  cc[0].nMidiChannel = 2;
  cc[0].aMidiCommand[0] = {9, 60, -99, -1};
  cc[0].aMidiCommand[13] = {11, 5, -1, -1};
  cc[1].nDevType = 12;
  cc[1].nDMXPref = 1;
  cc[1].nDMXTrgCtrl = 1;
  cc[1].nDMXTrgValue = 200;
  cc[1].aDMXCommand[0] = 10;
  cc[1].aDMXCommand[6] = 12;
  cc[2].nDevType = 11;
  cc[2].nRemoteDev = 2;
  cc[2].nNetworkProtocol = 1;
  cc[2].nNetworkRole = 0;
  cc[2].aX32Btn[0] = 5;
  cc[2].aX32Btn[4] = 8;
  cc[3].nDevType = 10;
  cc[3].nBaudRate = 38400;
  cc[3].nRTSEnable = 1;
}

// A point of every kind that is kept, on an item with a fade-in and no
// fade-out, with entries away from the defaults.
void WholeProduction::addLevelPoints(tyAud& a) {
  const int types[] = {3, 4, 5, 6, 7};
  a.aPoint.assign(5, grLvlPtDef);
  for (int i = 0; i < 5; ++i) {
    tyLvlPt& p = a.aPoint[i];
    p.nLvlPtType = types[i];
    p.nMaxLvlPtItem = 1;
    p.aItem[0] = p.aItem[1] = grLvlPtItemDef;
    p.aItem[0].sLvlPtItemLogicalDev = "Front";
    p.aItem[1].sLvlPtItemLogicalDev = "Rear";
  }
  a.nMaxLevelPoint = 4;
  a.aPoint[0].aItem[0].fLvlPtItemPan = -0.5f;  // a start point that moves the pan is kept
  a.aPoint[1].aItem[1].fLvlPtItemRelDBLevel = -3.0f;
  a.aPoint[1].aItem[1].bLvlPtItemInclude = false;
  a.aPoint[1].aItem[1].sLvlPtItemTracks = "1";
  a.aPoint[2].nLvlPtTime = 5000;
  a.aPoint[2].aItem[0].fLvlPtItemRelDBLevel = 1.5f;
  a.aPoint[2].aItem[0].fLvlPtItemPan = 0.25f;
  a.aPoint[3].aItem[0].fLvlPtItemRelDBLevel = -6.0f;
}

// The header's settings and the control-surface set-up, each away from its
// default, so that every tag of the Head and CtrlSetup elements is written.
void WholeProduction::setEveryHeaderOption(tyProd& p) {
  p.aAudioLogicalDevs[1].bAutoInclude = true;
  p.aAudioLogicalDevs[1].sDfltDBTrim = "-3";
  p.aAudioLogicalDevs[1].fDfltTrimFactor = prodTrimFactor("-3");
  p.aAudioLogicalDevs[1].sDfltDBLevel = "-6.0";
  p.aAudioLogicalDevs[1].fDfltBVLevel = dbStringToLevel("-6.0");
  p.aAudioLogicalDevs[1].fDfltPan = 0.25f;
  p.aVidAudLogicalDevs[0].bAutoInclude = !grProdDef.aVidAudLogicalDevs[0].bAutoInclude;
  p.aVidAudLogicalDevs[0].sDfltDBTrim = "-6";
  p.aVidAudLogicalDevs[0].fDfltTrimFactor = prodTrimFactor("-6");
  p.aVidAudLogicalDevs[0].sDfltDBLevel = "-10.0";
  p.aVidAudLogicalDevs[0].fDfltBVLevel = dbStringToLevel("-10.0");
  p.aVidAudLogicalDevs[0].fDfltPan = -0.25f;
  p.aVidCapLogicalDevs[0].bAutoInclude = true;
  p.sTestDBLevel = "-12.0";
  p.fTestToneLevel = dbStringToLevel("-12.0");
  p.sOutputDevForLiveTest = "Rear";
  p.fPreviewLevel = 0.5f;
  p.nCueLabelIncrement = 5;
  p.bLabelsFrozen = true;
  p.bLabelsUCase = !grProdDef.bLabelsUCase;
  p.bEnableMidiCue = true;
  p.nDefDMXFadeTime = 1200;
  p.nDefFadeInTime = 300;
  p.nDefFadeInTimeI = 400;
  p.nDefFadeOutTime = 500;
  p.nDefFadeOutTimeI = 600;
  p.nDefLoopXFadeTime = 50;
  p.nDefSFRTimeOverride = 2500;
  p.nDefOutputScreen = 3;
  p.bPreLoadNextManualOnly = true;
  p.bNoPreLoadVideoHotkeys = true;
  p.bStopAllInclHib = true;
  p.nVisualWarning = 10000;
  p.nVisualWarningFormat = 1;
  p.nRunMode = 2;
  p.nMaxDBLevel = 12;
  p.sMasterDBVolume = "-3.0";
  p.fMasterLevel = dbStringToLevel("-3.0");
  p.nMVIncrements = 50;
  p.fMVIncrementDB = 1.5f;  // the step the editor sets with them
  p.nGridClickAction = 1;
  p.sTimeProfile[0] = "Evening";
  p.sTimeProfile[1] = "Matinee";
  p.sDefaultTimeProfile = "Evening";
  p.sDefaultTimeProfileForDay[0] = "Matinee";
  p.nResetTOD = 3600;
  p.nFocusPoint = 1;
  p.bProdTimerSaveHist = true;
  p.bProdTimerTimeStampHist = true;

  grCtrlSetup = grCtrlSetupDef;
  grCtrlSetup.nController = 2;
  grCtrlSetup.nCtrlConfig = 3;
  grCtrlSetup.bCtrlIncludeGoEtc = true;
  grCtrlSetup.sCtrlMidiIn = "BCR In";
  grCtrlSetup.sCtrlMidiOut = "BCR Out";
}

// The cue, sub-cue and item options that the rest of the production leaves
// at their defaults, and the activation methods with tags of their own.
void WholeProduction::addEveryOtherOption() {
  tyCue& c1 = aCue[1];
  c1.sMidiCue = "1.5";
  c1.bDefaultDescr = true;
  c1.sPageNo = "12";
  c1.sWhenReqd = "After the bow";
  c1.nStandby = 1;
  c1.bEnabled = c1.bCueCurrentlyEnabled = false;  // a disabled cue loads disabled for the run
  c1.bExclusive = true;
  c1.bWarningBeforeEnd = false;
  c1.nHideCueOpt = 1;
  c1.nProdTimerAction = 2;
  tyCue& c2 = aCue[2];
  c2.nActivationMethod = JIX_ACT_AUTO;
  c2.nAutoActCueSelType = 0;
  c2.sAutoActCue = "Q1";
  c2.nAutoActPosn = 2;
  c2.nAutoActTime = 1500;
  tyCue& c3 = aCue[3];
  c3.nActivationMethod = JIX_ACT_HK_TRIGGER;
  c3.nHotkeyBank = 2;
  c3.sHotkey = "F5";
  c3.sHotkeyLabel = "Thunder";

  int tod = addCue("Q6");
  aCue[tod].nActivationMethod = JIX_ACT_TIME;
  aCue[tod].sACTimeProfile[0] = "Matinee";
  aCue[tod].sACTimeStart[0] = "14:30:00";
  aCue[tod].sACTimeProfile[1] = "Evening";
  aCue[tod].sACTimeStart[1] = "19:30:00";
  int f = addSub(tod, "F", "Timed");
  aSub[f].nRelStartMode = 2;
  aSub[f].nRelStartTime = 250;
  aSub[f].bDefaultSubDescr = true;
  int item = addBareItem(f, "Media/a.wav", JIX_FORMAT_AUDIO);
  tyAud& a = aAud[item];
  setDevice(a, 0, "Front", "0.0", 0.0f);
  a.nFadeInTime = 100;
  a.nFadeInType = 2;
  a.nFadeOutTime = 900;
  a.nFadeOutType = 4;
  a.bContainsLoop = true;
  a.nLoopStart = 2000;
  a.nLoopEnd = 8000;
  a.nLoopXFadeTime = 40;
  a.bLoopLinked = true;
  a.sLoopStartCPName = "Vamp in";
  a.qLoopStartSamplePos = 88200;
  a.nEndAt = 20000;
  a.sEndAtCPName = "Tail";
  a.qEndAtSamplePos = 882000;
  int mtc = addCue("Q7");
  aCue[mtc].nActivationMethod = JIX_ACT_MTC;
  aCue[mtc].nMTCStartTime = (1 << 24) | (2 << 16) | (3 << 8) | 4;

  // An auto-start cue that follows the cue before it, with a still image
  // that stays up on a trimmed video-audio device (its file's size in the
  // file list), a fade-in that ends at a position and a relative level change.
  int prev = addCue("Q8");
  aCue[prev].nActivationMethod = JIX_ACT_AUTO;
  aCue[prev].nAutoActCueSelType = 1;
  aCue[prev].nAutoActPosn = 1;
  aCue[prev].nAutoActTime = 0;
  int still = addSub(prev, "A", "Still");
  aSub[still].sVideoLogicalAudioDev = "VidAud";
  aSub[still].sPLDBTrim[0] = "-4";
  aSub[still].fPLTrimFactor[0] = prodTrimFactor("-4");
  aSub[still].sPLMastDBLevel[0] = "-2.0";
  aSub[still].fPLMastBVLevel[0] = dbStringToLevel("-2.0");
  jixtest::writeFile(folder + "Media/still.png", std::string(700, 'p'));
  int img = addBareItem(still, "Media/still.png", JIX_FORMAT_IMAGE);
  aAud[img].bContinuous = aAud[img].bPlayContinuous = true;
  aFileData.ensureSize(4);
  gnLastFileData = 2;
  aFileData[2] = grFileDataDef;
  aFileData[2].sFullFileName = folder + "Media/still.png";
  aFileData[2].sFileType = "PNG";
  aFileData[2].sFileTitle = "Still frame";
  aFileData[2].nSourceWidth = 640;
  aFileData[2].nSourceHeight = 480;
  int ramp = addBareItem(addSub(prev, "F", "Ramp"), "Media/a.wav", JIX_FORMAT_AUDIO);
  setDevice(aAud[ramp], 0, "Front", "-3.0", 0.0f);
  aAud[ramp].nFadeInEntryType = 1;
  aAud[ramp].nFadeInMSPos = 700;
  int rel = addSub(prev, "L", "Lift the overture");
  aSub[rel].sLCCue = "Q1";
  aSub[rel].nLCSubNo = 1;
  aSub[rel].nLCAbsRel = 1;
  aSub[rel].bLCSameLevel = true;
  for (int d = 0; d < 16; ++d) {
    aSub[rel].sLCReqdDBLevel[d] = "+3.0";
    aSub[rel].fLCReqdLevel[d] = dbSingleToLevel(3.0f);
  }
  aSub[rel].bLCSameTimeUnset = false;

  // What the reader sets beside the tags it reads: the method in force, the
  // hotkey flag and the external-activation flag.
  for (int i = 1; i <= gnLastCue; ++i) {
    tyCue& c = aCue[i];
    c.nActivationMethodReqd = c.nActivationMethod;
    c.bHotkey = !c.sHotkey.empty();
    c.bExtAct = (c.nActivationMethod & JIX_ACT_EXT_BIT) != 0;
  }

  // Video: a moved and rotated overlay.
  int v = 1;
  while (aSub[v].sSubDescr != "Pictures") ++v;
  aSub[v].bPauseAtEnd = true;
  aSub[v].bMayUseGapless = true;
  int pic = aSub[v].nFirstAudIndex;
  while (aAud[pic].nNextAudIndex > 0) pic = aAud[pic].nNextAudIndex;
  aAud[pic].bOverlay = true;
  aAud[pic].nRotate = 90;
  aAud[pic].nXPos = -1200;
  aAud[pic].nYPos = 800;
  aAud[pic].nAspect = 5;

  for (int s = 1; s <= gnLastSub; ++s) {
    tySub& x = aSub[s];
    if (x.sSubType == "P") {
      x.sPLTracks[0] = "2";
      x.sPLDBTrim[0] = "-10";
      x.fPLTrimFactor[0] = prodTrimFactor("-10");
      x.fPLPan[0] = 0.5f;
      x.bVideoRepeat = true;
    } else if (x.sSubType == "I") {
      aAud[x.nFirstAudIndex].sInputLogicalDev[1] = "Mic";
      aAud[x.nFirstAudIndex].bInputOff[1] = true;
    } else if (x.sSubType == "E") {
      x.nMemoDisplayHeight = 600;
      x.nMemoDisplayWidth = 800;
      x.nMemoPageColor = 0;
      x.nMemoTextBackColor = 255;
      x.nMemoTextColor = 16777215;
      x.bMemoResizeFont = false;
    } else if (x.sSubType == "K") {
      x.nLTFadeOutOthersAction = 2;
      x.nLTFadeOutOthersUserTime = 3000;
    } else if (x.sSubType == "L") {
      // A slot left out keeps no level; the one level and pan of the others
      // are those of the first slot.
      x.bLCInclude[1] = false;
      x.sLCReqdDBLevel[1] = grSubDefForFile.sLCReqdDBLevel[1];
      x.fLCReqdLevel[1] = grSubDefForFile.fLCReqdLevel[1];
      x.fLCReqdPan = jixFilled<float, 16>(-0.5f);
      x.fLCReqdPan[1] = grSubDefForFile.fLCReqdPan[1];
      x.nLCType = 3;
      x.nLCStartAt = 4000;
    } else if (x.sSubType == "R") {
      x.sRPStartFolder = "/usr/share/show";
    } else if (x.sSubType == "S") {
      x.nSFRTimeOverride = 750;
      x.bSFRCompleteAssocAutoStartCues = true;
      x.bSFRHoldAssocAutoStartCues = true;
    } else if (x.sSubType == "U") {
      x.nMTCPreRoll = 2000;
    } else if (x.sSubType == "M") {
      auto& cs = x.aCtrlSend;
      cs[6] = message("Console", 5);  // show-control macro, set and timed go
      cs[6].nMSMsgType = 6;
      cs[6].nMSParam2 = 7;
      cs[6].nMSMacro = 12;
      cs[7] = message("Console", 5);
      cs[7].nMSMsgType = 6;
      cs[7].nMSParam2 = 6;
      cs[7].sMSQNumber = "10";
      cs[7].sMSQList = "64";
      cs[8] = message("Console", 5);
      cs[8].nMSMsgType = 6;
      cs[8].nMSParam2 = 2;
      cs[8].sMSQNumber = "7";
      cs[8].sMSQPath = "2";
      cs[9] = message("Console", 5);  // free MIDI bytes
      cs[9].nMSMsgType = 8;
      cs[9].sEnteredString = "F0 7F F7";
      cs[10] = message("Mixer", 7);
      cs[10].bIsOSC = true;
      cs[10].nOSCCmdType = 2;
      cs[10].bOSCReloadNames = true;
      cs[10].bOSCItemPlaceHolder = true;
      cs[11] = message("Mixer", 7);
      cs[11].bIsOSC = true;
      cs[11].nOSCCmdType = 6;
      // A free-format message is named by the text it sends.
      cs[11].sOSCItemString = "0.75";
      cs[11].sEnteredString = "0.75";
      cs[12] = message("Relay", 7);
      cs[12].nEntryMode = 1;
      cs[12].bAddCR = true;
      cs[12].bAddLF = true;
      cs[12].sEnteredString = "0D 0A";
    }
  }
}

void WholeProduction::buildProduction() {
  tyProd& p = grProd;
  p.sTitle = "Every kind";
  p.sProdId = "ABC123";
  const char* outs[] = {"Front", "Rear"};
  for (int i = 0; i < 2; ++i) {
    p.aAudioLogicalDevs[i].sLogicalDev = outs[i];
    p.aAudioLogicalDevs[i].nDevType = 0;
    p.aAudioLogicalDevs[i].nNumChans = 2;
  }
  p.aAudioLogicalDevs[2].sLogicalDev = "Synth";
  p.aAudioLogicalDevs[2].nDevType = 1;  // MIDI playback
  p.aVidAudLogicalDevs[0].sLogicalDev = "VidAud";
  p.aVidCapLogicalDevs[0].sLogicalDev = "Camera";
  p.aVidCapLogicalDevs[0].nDevType = 3;
  p.aLiveInputLogicalDevs[0].sLogicalDev = "Mic";
  p.aLiveInputLogicalDevs[0].nDevType = 13;
  p.aLiveInputLogicalDevs[0].nNumInputChans = 1;
  p.sPreviewDevice = "Rear";
  addDeviceBlocks(p);
  jixtest::writeFile(folder + "Media/a.wav", std::string(4000, 'a'));
  jixtest::writeFile(folder + "Media/clip.mp4", std::string(900, 'v'));

  // Audio files: one of them a place holder.
  int c1 = addCue("Q1");
  aCue[c1].sDescr = "Overture";
  int f = addSub(c1, "F", "Overture");
  int a1 = addBareItem(f, "Media/a.wav", JIX_FORMAT_AUDIO);
  tyAud& a = aAud[a1];
  a.nStartAt = 1500;
  a.nEndAt = -1;
  a.nFadeInTime = 200;
  a.nFadeOutType = 3;
  a.bContainsLoop = true;
  a.nLoopStart = 1000;
  a.nLoopEnd = 9000;
  a.nNumLoops = 3;
  setDevice(a, 0, "Front", "-6.0", -0.5f);
  setDevice(a, 1, "Rear", "0.0", 0.0f);
  a.sDBTrim[1] = "-6";
  a.fTrimFactor[1] = prodTrimFactor("-6");
  a.sTracks[1] = "3";
  a.nLvlPtLvlSel = 1;
  a.sStartAtCPName = "Intro";
  a.qStartAtSamplePos = 66150;
  a.sLoopEndCPName = "Vamp";
  a.qLoopEndSamplePos = 396900;
  addLevelPoints(a);
  int ph = addBareItem(addSub(c1, "F", "To come"), "", 0);
  aAud[ph].bAudPlaceHolder = true;
  aAud[ph].sFileName = aAud[ph].sStoredFileName = "[Place Holder]";
  setDevice(aAud[ph], 0, "Front", "0.0", 0.0f);
  aAud[ph].sFileName = decodeFileName("[Place Holder]", true, true, false);
  // Fades given by position: one ends at a cue point, one at a time.
  int pos = addBareItem(addSub(c1, "F", "Reprise"), "Media/a.wav", JIX_FORMAT_AUDIO);
  setDevice(aAud[pos], 0, "Rear", "-3.0", 0.0f);
  aAud[pos].nFadeInEntryType = 1;
  aAud[pos].sFadeInCPName = "Rise";
  aAud[pos].qFadeInSamplePos = 88200;
  aAud[pos].nFadeOutEntryType = 1;
  aAud[pos].nFadeOutMSPos = 25000;
  aAud[pos].nEndAt = 29000;
  aAud[pos].sEndAtCPName = "Out";
  aAud[pos].qEndAtSamplePos = 1278900;

  // Video and images.
  int c2 = addCue("Q2");
  int v = addSub(c2, "A", "Pictures");
  tySub& vs = aSub[v];
  vs.bVideoRepeat = true;
  vs.nOutputScreen = 3;
  vs.sVideoLogicalAudioDev = "VidAud";
  vs.sPLMastDBLevel[0] = "-10.0";
  vs.fPLMastBVLevel[0] = dbStringToLevel("-10.0");
  vs.fPLPan[0] = 0.5f;
  vs.nPLFadeOutTime = 1500;
  int clip = addBareItem(v, "Media/clip.mp4", JIX_FORMAT_VIDEO);
  aAud[clip].nStartAt = 2000;
  aAud[clip].fRelLevel = 65.0f;
  aAud[clip].nSize = -20;
  aAud[clip].nTransType = 1;
  aAud[clip].nTransTime = 700;
  int pic = addBareItem(v, "/elsewhere/logo.png", JIX_FORMAT_IMAGE);
  aAud[pic].bLogo = true;
  aAud[pic].nFlip = 1;
  aAud[pic].nAspectRatioType = 6;
  aAud[pic].nAspectRatioHVal = 133;
  int m2 = addSub(c2, "A", "Muted");
  aSub[m2].bMuteVideoAudio = true;
  aSub[m2].sVideoLogicalAudioDev.clear();
  aSub[m2].bSubPlaceHolder = true;

  // Playlist with its devices and items.
  int c3 = addCue("Q3");
  int pl = addSub(c3, "P", "List");
  aSub[pl].bPLRandom = true;
  aSub[pl].sPLLogicalDev[0] = "Front";
  aSub[pl].sPLMastDBLevel[0] = "-3.0";
  aSub[pl].fPLMastBVLevel[0] = dbStringToLevel("-3.0");
  aSub[pl].nPLFadeInTime = 400;
  int p1 = addBareItem(pl, "Media/a.wav", JIX_FORMAT_AUDIO);
  aAud[p1].fRelLevel = 70.0f;
  aAud[p1].nTransType = 2;
  aAud[p1].nTransTime = 900;
  aAud[p1].nStartAt = 250;
  int p2 = addBareItem(pl, "/elsewhere/b.wav", JIX_FORMAT_AUDIO);
  aAud[p2].nEndAt = 20000;

  // Live input.
  int li = addSub(c3, "I", "Band");
  int in = addBareItem(li, "", 0);
  aAud[in].sFileName = decodeFileName("", true, true, false);
  aAud[in].sFileExt.clear();
  aAud[in].sInputLogicalDev[0] = "Mic";
  aAud[in].sInputDBLevel[0] = "-3.0";
  aAud[in].fInputBVLevel[0] = dbStringToLevel("-3.0");
  aAud[in].nFadeInTime = 800;
  setDevice(aAud[in], 0, "Front", "-6.0", 0.5f);

  // Memo, go to, enable/disable, lighting, level change.
  int c4 = addCue("Q4");
  int e = addSub(c4, "E", "Note to crew");
  aSub[e].sMemoRTFText = "{\\rtf1 Stand by <b>&</b>}";
  aSub[e].bMemoContinuous = false;
  aSub[e].nMemoDisplayTime = 4000;
  aSub[e].nMemoScreen = 3;
  int g = addSub(c4, "G", "Back to the top");
  aSub[g].sGoToCue = "Q1";
  aSub[g].bDoNotChgNext = true;
  int j = addSub(c4, "J", "Switch");
  aSub[j].aEDCueItem[0] = {"Q1", "Q3", 1};
  aSub[j].aEDCueItem[1] = {"Q4", "", 0};
  aSub[j].aEDCueItem[2] = {"Q2", "Q3", 0};
  aSub[j].aEDCueItem[3] = {"Q3", "", 1};
  aSub[j].aEDCueItem[4] = {"Q1", "Q2", 1};
  int k = addSub(c4, "K", "Wash");
  aSub[k].sLTLogicalDev = "Desk";
  aSub[k].nLTDevType = 4;
  aSub[k].aDMXSendItem[0].sDMXItemStr = "1-4@80";
  aSub[k].aDMXSendItem[1].sDMXItemStr = "7@50 fade 2";
  aSub[k].nLTDMXItemCount = 2;
  for (int i = 0; i < 2; ++i) unpackDMXSendItemStr(aSub[k].aDMXSendItem[i]);
  aSub[k].nLTDefFadeAction = 2;
  aSub[k].nLTDefFadeUserTime = 1500;
  int l = addSub(c4, "L", "Fade the overture");
  aSub[l].sLCCue = "Q1";  // the overture: its item's two device slots
  aSub[l].nLCSubNo = 1;
  aSub[l].bLCSameLevel = true;
  for (int d = 0; d < 16; ++d) {
    aSub[l].sLCReqdDBLevel[d] = "-12.0";
    aSub[l].fLCReqdLevel[d] = dbStringToLevel("-12.0");
  }
  aSub[l].nLCTime[0] = 3000;
  aSub[l].bLCSameTimeUnset = false;

  // Control sends of every device kind, a note, call, run, stop, set position, timecode.
  int c5 = addCue("Q5");
  int ms = addSub(c5, "M", "Sends");
  auto& cs = aSub[ms].aCtrlSend;
  cs[0] = message("Console", 5);
  cs[0].nMSMsgType = 6;
  cs[0].nMSChannel = 1;
  cs[0].nMSParam1 = 127;
  cs[0].nMSParam2 = 1;
  cs[0].sMSQNumber = "5";
  cs[0].sMSQList = "1";
  cs[1] = message("Serial", 6);
  cs[1].nEntryMode = 1;
  cs[1].sEnteredString = "01 02";
  cs[2] = message("Mixer", 7);
  cs[2].bIsOSC = true;
  cs[2].nOSCCmdType = 4;
  cs[2].sOSCItemString = "3";
  cs[3] = message("Relay", 7);
  cs[3].sEnteredString = "GO";
  cs[4] = message("Web", 8);
  cs[4].sEnteredString = "GET /go?x=1&y=2";
  cs[5] = message("Console", 5);  // plays a MIDI file, held as the sub-cue's item
  cs[5].nMSMsgType = 10;
  cs[5].nMidiFileAudPtr = addBareItem(ms, "Media/tune.mid", JIX_FORMAT_MIDI);
  aAud[cs[5].nMidiFileAudPtr].nEndAt = 30000;
  addSub(c5, "N", "");  // a note's description is its cue's
  int q = addSub(c5, "Q", "Call");
  aSub[q].sCallCue = "Q1";
  int r = addSub(c5, "R", "Lights program");
  aSub[r].sRPFileName = "/usr/bin/show-lights";
  aSub[r].sRPParams = "--scene 3";
  aSub[r].bRPHide = true;
  int s = addSub(c5, "S", "Stop all");
  aSub[s].nSFRAction[0] = 2;
  aSub[s].nSFRCueType[0] = 12;
  aSub[s].sSFRCue[0] = "Q1";
  aSub[s].nSFRSubNo[0] = 1;
  aSub[s].nSFRAction[1] = 11;
  aSub[s].bSFRGoNext = true;
  aSub[s].nSFRGoNextDelay = 500;
  int t = addSub(c5, "T", "Jump");
  aSub[t].sSetPosCue = "Q1";
  aSub[t].nSetPosTime = 12500;
  int u = addSub(c5, "U", "Clock");
  aSub[u].nMTCStartTime = (10 << 24) | (30 << 8) | 12;
  aSub[u].nMTCFrameRate = 2;
  aSub[u].nMTCDuration = 60000;

  // The file-information entry of the audio file.
  aFileData.ensureSize(3);
  gnLastFileData = 1;
  aFileData[1] = grFileDataDef;
  aFileData[1].sFullFileName = folder + "Media/a.wav";
  aFileData[1].nFileDuration = 30000;
  aFileData[1].nFileChannels = 2;
  aFileData[1].sFileType = "WAV";
  aFileData[1].sFileTitle = "Overture (take 2)";
  // The waveform's widest view, as the analysis of the file gives it.
  setMaxInnerWidthForFile(1);

  setEveryHeaderOption(p);
  addEveryOtherOption();
  // What the production-wide settings derive (pre-opening by run mode, the
  // MIDI-cue flag, non-linear cues) is derived again by the post-read stage,
  // and so are the links, references and labels.
  setDerivedProdFields();
  linkAsTheProgramDoes();
}

}  // namespace

TEST_F(WholeProduction, EverySubCueTypeRoundTripsIntoEqualRecordsAndTheSameBytes) {
  buildProduction();
  const std::string path = folder + "Show.jix11";
  save(path);
  const std::string first = jixtest::readFile(path);
  for (const char* t : {"A", "E", "F", "G", "I", "J", "K", "L", "M", "N", "P", "Q", "R", "S", "T", "U"})
    EXPECT_NE(first.find(std::string("<SubType>") + t + "</SubType>"), std::string::npos) << t;
  for (const char* element : {"<LvlPt>", "<LvlPtItem>", "<StartAtCPName>", "<LoopEndCPName>",
                              "<FadeInEntryType>pos", "<FadeInCPName>", "<FadeOutMSPos>", "<AudioFile>", "<VideoFile>", "<LiveInput>", "<MIDIFile>", "<ControlMessage>",
                              "<EDCueItem>", "<Files>", "<File>"})
    EXPECT_NE(first.find(element), std::string::npos) << element;

  // Every tag the writers write with a value away from its default; those
  // with an index carry it at the end.
  for (const char* tag :
       {"MIDICue", "DefDes", "PageNo", "WhenReqd", "HotkeyBank", "Hotkey", "HotkeyLabel",
        "ActivationMethod", "AutoActivateCueType", "AutoActivateCue", "AutoActivatePosn",
        "Continuous", "Dimensions", "FadeInMSPos", "LCAbsRel", "SubDBTrim0",
        "AutoActivateTime", "Standby", "Enabled", "Exclusive", "WarningBeforeEnd", "HideCueOpt",
        "ProdTimerAction", "ACTimeProfile1", "ACTimeStart1", "MTCStartTimeForCue",
        "RelStartMode", "RelStartTime", "DefSubDes", "FadeInType", "FadeOutTime", "FadeOutType",
        "LoopStartCPName", "LoopXFadeTime", "LoopLinked", "EndAtCPName", "PauseAtEnd", "MayUseGapless", "Overlay", "Rotate", "xPos", "yPos",
        "Aspect", "PLRepeat", "PLTracks0",
        "PLDBTrim0", "PLPan0", "InputOff1", "MemoDisplayHeight", "MemoDisplayWidth",
        "MemoPageColor", "MemoTextBackColor", "MemoTextColor", "MemoResizeFont",
        "LTFadeOutOthersAction", "LTFadeOutOthersUserTime", "LCInclude1", "LCReqdPan0", "LCType",
        "LCStartAt", "RPStartFolder", "SFRTimeOverride", "SFRCompleteAssocAutoStartCues",
        "SFRHoldAssocAutoStartCues", "MTCPreRoll", "MSMacro", "MSCtrlNumber", "MSCtrlValue",
        "MSQPath", "MIDIData", "OSCReloadNames", "OSCItemPlaceHolder", "OSCData",
        "NetworkEntryMode", "NetworkAddCR", "NetworkAddLF", "NetworkData", "FileTitle",
        "PLRelLevel", "PLTransType", "PLTransTime", "EDCueLast", "EDAction",
        "PRAutoIncludeDev1", "DfltDBTrim1", "DfltPan1", "PRAutoIncludeVidAud0",
        "DfltVidAudDBTrim0", "DfltVidAudPan0", "PRAutoIncludeVidCap0", "TestDBLevel",
        "OutputDevForLiveTest", "PreviewLevel", "CueLabelIncrement", "LabelsFrozen", "LabelsUCase",
        "EnableMidiCue", "DefDMXFadeTime", "DefFadeInTime", "DefFadeInTimeI", "DefFadeOutTime",
        "DefFadeOutTimeI", "DefLoopXFadeTime", "DefSFRTimeOverride", "DefOutputScreen",
        "PreLoadNextManualOnly", "NoPreLoadVideoHotkeys", "StopAllInclHib", "VisualWarning",
        "VisualWarningFormat", "RunMode", "MaxDBLevel", "MasterDBVolume", "MVIncrements",
        "GridClickAction", "TimeProfile1", "DefaultTimeProfile", "DefaultTimeProfileForDay0",
        "ResetTOD", "ProdTimerSaveHist", "ProdTimerTimeStampHist", "CtrlSetup", "Controller",
        "CtrlConfig", "CtrlIncludeGoEtc", "CtrlMidiIn", "CtrlMidiOut"})
    EXPECT_NE(first.find(std::string("<") + tag + ">"), std::string::npos) << tag;

  // What was saved, then memory wiped and the file read back.
  const tyProd head = grProd;
  tyCtrlSetup setup = grCtrlSetup;
  grCtrlSetup = grCtrlSetupDef;
  std::vector<tyCue> cues;
  std::vector<tySub> subs;
  std::vector<tyAud> items;
  for (int i = 1; i <= gnLastCue; ++i) cues.push_back(aCue[i]);
  for (int i = 1; i <= gnLastSub; ++i) subs.push_back(aSub[i]);
  for (int i = 1; i <= gnLastAud; ++i) items.push_back(aAud[i]);
  const tyFileData entry = aFileData[1];
  const tyFileData stillEntry = aFileData[2];
  grProd = grProdDef;
  gnLastCue = gnLastSub = gnLastAud = gnLastFileData = 0;
  ASSERT_TRUE(load(path));
  ASSERT_TRUE(messages().empty()) << boxLog.text();
  ASSERT_EQ(gnLastCue, int(cues.size()));
  ASSERT_EQ(gnLastSub, int(subs.size()));
  ASSERT_EQ(gnLastAud, int(items.size()));
  ASSERT_EQ(gnLastFileData, 2);

  // Device ids are not stored: each device read takes a new one.
  tyProd expectHead = head;
  // Tree node keys, record ids and the device counts are the post-read stage's.
  expectHead.nNodeKey = grProd.nNodeKey;
  expectHead.nProdRef = grProd.nProdRef;
  expectHead.nLastInGrpDev = grProd.nLastInGrpDev;
  // The device map loaded for the production is this computer's, not the file's.
  expectHead.sDevMapFile = grProd.sDevMapFile;
  expectHead.sDevMapName = grProd.sDevMapName;
  expectHead.nDevMapPtr = grProd.nDevMapPtr;
  expectHead.nDevMapCPtr = grProd.nDevMapCPtr;
  std::set<int> ids;
  auto takeId = [&](int& expectId, int gotId) {
    EXPECT_GT(gotId, 0);
    EXPECT_TRUE(ids.insert(gotId).second) << gotId;
    expectId = gotId;
  };
  for (int i = 0; i < 3; ++i)
    takeId(expectHead.aAudioLogicalDevs[i].nDevId, grProd.aAudioLogicalDevs[i].nDevId);
  takeId(expectHead.aVidAudLogicalDevs[0].nDevId, grProd.aVidAudLogicalDevs[0].nDevId);
  takeId(expectHead.aVidCapLogicalDevs[0].nDevId, grProd.aVidCapLogicalDevs[0].nDevId);
  takeId(expectHead.aLiveInputLogicalDevs[0].nDevId, grProd.aLiveInputLogicalDevs[0].nDevId);
  takeId(expectHead.aLightingLogicalDevs[0].nDevId, grProd.aLightingLogicalDevs[0].nDevId);
  for (int i = 0; i < 5; ++i)
    takeId(expectHead.aCtrlSendLogicalDevs[i].nDevId, grProd.aCtrlSendLogicalDevs[i].nDevId);
  for (int i = 0; i < 4; ++i)
    takeId(expectHead.aCueCtrlLogicalDevs[i].nDevId, grProd.aCueCtrlLogicalDevs[i].nDevId);
  EXPECT_TRUE(grProd.aInGrps == expectHead.aInGrps);
  EXPECT_TRUE(grProd.aLightingLogicalDevs == expectHead.aLightingLogicalDevs);
  for (int i = 0; i < 16; ++i)
    EXPECT_TRUE(grProd.aCtrlSendLogicalDevs[i] == expectHead.aCtrlSendLogicalDevs[i]) << i;
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(grProd.aCueCtrlLogicalDevs[i] == expectHead.aCueCtrlLogicalDevs[i]) << i;
  EXPECT_TRUE(grProd == expectHead);
  setup.bCtrlActive = true;  // a controller, a configuration and ports: ready to use
  EXPECT_TRUE(grCtrlSetup == setup);
  for (size_t i = 0; i < cues.size(); ++i) {
    SCOPED_TRACE("cue " + cues[i].sCue);
    cues[i].nNodeKey = aCue[int(i) + 1].nNodeKey;
    cues[i].nCueId = aCue[int(i) + 1].nCueId;
    // Derived after the read from the audio driver in use, not stored.
    cues[i].bLockMixerStreams = aCue[int(i) + 1].bLockMixerStreams;
    takeRunTimeFields(cues[i], aCue[int(i) + 1]);
    EXPECT_TRUE(aCue[int(i) + 1] == cues[i]);
  }
  // The sub-cues were built in file order, so indexes, links, labels and the
  // resolved targets match; record ids, node keys and reference numbers are
  // the reader's own.
  takeReadersSubRefs(subs);
  for (size_t i = 0; i < subs.size(); ++i) {
    tySub expect = subs[i];
    const tySub& got = aSub[int(i) + 1];
    SCOPED_TRACE("sub-cue " + std::to_string(i + 1) + " " + expect.sSubType);
    expect.nNodeKey = got.nNodeKey;
    expect.nSubId = got.nSubId;
    // Derived after the read: the length and the playlist's resolved devices.
    expect.nSubDuration = got.nSubDuration;
    expect.nPLBassDevice = got.nPLBassDevice;
    expect.bPLASIODev = got.bPLASIODev;
    expect.bPLWASAPIDev = got.bPLWASAPIDev;
    EXPECT_EQ(got.sSubType, expect.sSubType);
    EXPECT_EQ(got.sSubLabel, expect.sSubLabel);
    takeRunTimeFields(expect, got);
    // Loading works out which slots of a video or playlist sub-cue get a pan
    // fader: those that name a two-channel output (the playlist's "Front"),
    // and a video's slot 0, whose sound plays on its device in stereo.
    if (expect.sSubType == "A" || expect.sSubType == "P") {
      expect.bDisplayPan.fill(false);
      expect.bDisplayPan[0] = true;
    }
    // A network message is bound to its device's entry in the network table.
    for (tyCtrlSend& m : expect.aCtrlSend) {
      if (m.nCSDevType != 7) continue;
      for (int n = 0; n <= gnLastNetworkControl; ++n)
        if (gaNetworkControl[static_cast<size_t>(n)].sLogicalDev == m.sCMLogicalDev) m.nCSPhysDevPtr = n;
      EXPECT_GE(m.nCSPhysDevPtr, 0) << m.sCMLogicalDev;
      m.nNetworkControlIndex = m.nCSPhysDevPtr;  // the entry its sends go through
    }
    EXPECT_TRUE(got == expect);
  }
  std::set<int> pointIds;
  for (size_t i = 0; i < items.size(); ++i) {
    tyAud expect = items[i];
    const tyAud& got = aAud[int(i) + 1];
    SCOPED_TRACE("item " + std::to_string(i + 1) + " " + expect.sFileName);
    expect.nAudId = got.nAudId;
    EXPECT_EQ(got.sAudLabel, expect.sAudLabel);
    // What the post-read stage takes from the file's information (type,
    // channels, duration) and derives from it (times, device range).
    expect.nFileDataPtr = got.nFileDataPtr;
    expect.bFileInfoKnown = got.bFileInfoKnown;
    expect.sFileType = got.sFileType;
    expect.sFileTitle = got.sFileTitle;
    expect.nFileChannels = got.nFileChannels;
    expect.nFileDuration = got.nFileDuration;
    expect.bFileDurationSet = got.bFileDurationSet;
    expect.sFileInfo = got.sFileInfo;
    expect.nSourceWidth = got.nSourceWidth;
    expect.nSourceHeight = got.nSourceHeight;
    expect.nCueDuration = got.nCueDuration;
    expect.nAbsStartAt = got.nAbsStartAt;
    expect.nAbsEndAt = got.nAbsEndAt;
    expect.nAbsLoopStart = got.nAbsLoopStart;
    expect.nAbsLoopEnd = got.nAbsLoopEnd;
    expect.nAbsMin = got.nAbsMin;
    expect.nAbsMax = got.nAbsMax;
    expect.nFilePosOffset = got.nFilePosOffset;
    expect.nRelStartAt = got.nRelStartAt;
    expect.nRelEndAt = got.nRelEndAt;
    expect.nRelLoopStart = got.nRelLoopStart;
    expect.nRelLoopEnd = got.nRelLoopEnd;
    expect.nFirstDev = got.nFirstDev;
    expect.nLastDev = got.nLastDev;
    expect.nFirstIncludedDev = got.nFirstIncludedDev;
    expect.nLastIncludedDev = got.nLastIncludedDev;
    expect.nIncludedDevCount = got.nIncludedDevCount;
    expect.nFirstInputDev = got.nFirstInputDev;
    expect.nLastInputDev = got.nLastInputDev;
    // And what run control derives: the description, the delayed hiding of
    // pictures and the resolved devices of each slot.
    expect.sAudDescr = got.sAudDescr;
    expect.bDelayHide = got.bDelayHide;
    expect.nBassDevice = got.nBassDevice;
    expect.nMixerStreamPtr = got.nMixerStreamPtr;
    expect.bAsioDev = got.bAsioDev;
    expect.nBassASIODevice = got.nBassASIODevice;
    expect.bWASAPIDev = got.bWASAPIDev;
    expect.nMidiPhysDevPtr = got.nMidiPhysDevPtr;
    // A fade given by position becomes the item's fade time once the file's
    // length is known: the reprise's fade-out starts at 25 s of its 29 s
    // end, and the ramp's fade-in ends 700 ms into the file. The reprise's
    // fade-in waits for its cue point, which the file (with no sample rate
    // known) does not place.
    if (i + 1 == 3) {
      expect.nFadeOutTime = expect.nCurrFadeOutTime = 4000;
      expect.bFadeOutPosTaken = true;
    }
    if (i + 1 == 12) {
      expect.nFadeInTime = expect.nCurrFadeInTime = 700;
      expect.bFadeInPosTaken = true;
    }
    // The post-read stage rebuilds an audio file's derived level points
    // from the item's positions, fades and devices.
    rebuildLevelPoints(expect);
    // Level-point ids are not stored, and the reader grows the points six at a time.
    EXPECT_EQ(got.nMaxLevelPoint, expect.nMaxLevelPoint);
    if (got.aPoint.size() > expect.aPoint.size()) expect.aPoint.resize(got.aPoint.size(), grLvlPtDef);
    for (int k = 0; k <= got.nMaxLevelPoint && k < int(got.aPoint.size()); ++k) {
      EXPECT_GT(got.aPoint[k].nLvlPtId, 500);
      EXPECT_TRUE(pointIds.insert(got.aPoint[k].nLvlPtId).second);
      expect.aPoint[k].nLvlPtId = got.aPoint[k].nLvlPtId;
      EXPECT_TRUE(got.aPoint[k] == expect.aPoint[k]) << "level point " << k;
    }
    EXPECT_EQ(got.sFileName, expect.sFileName);
    takeRunTimeFields(expect, got);
    // The items of a video or playlist sub-cue take its pan slots.
    if (aSub[got.nSubIndex].bSubTypeAorP) expect.bDisplayPan = aSub[got.nSubIndex].bDisplayPan;
    EXPECT_TRUE(got == expect);
  }
  tyFileData expectEntry = entry;
  expectEntry.bWanted = false;  // the writer's mark
  expectEntry.sFileModified = aFileData[1].sFileModified;  // read from the disk when saving
  expectEntry.qFileSize = 4000;
  EXPECT_TRUE(aFileData[1] == expectEntry);
  tyFileData expectStill = stillEntry;
  expectStill.bWanted = false;
  expectStill.sFileModified = aFileData[2].sFileModified;
  expectStill.qFileSize = 700;
  EXPECT_TRUE(aFileData[2] == expectStill);

  // The first file holds the level points as they were built; the post-read
  // stage derives them (bound points, an entry for every device, fixed points
  // at the item's positions, no fade point without its fade). From the first
  // saved reading on the round trip is exact.
  save(folder + "Again.jix11");
  const std::string again = jixtest::readFile(folder + "Again.jix11");
  gnLastCue = gnLastSub = gnLastAud = gnLastFileData = 0;
  ASSERT_TRUE(load(folder + "Again.jix11"));
  save(folder + "Again2.jix11");
  EXPECT_EQ(jixtest::readFile(folder + "Again2.jix11"), again);
  // Outside the level points the first file comes back byte for byte.
  const auto withoutLevelPoints = [](std::string s) {
    for (size_t b; (b = s.find("<LvlPt>")) != std::string::npos;) {
      const size_t e = s.find("</LvlPt>", b);
      const size_t lineStart = s.rfind("\r\n", b);
      s.erase(lineStart, e + std::string("</LvlPt>").size() - lineStart);
    }
    return s;
  };
  EXPECT_EQ(withoutLevelPoints(again), withoutLevelPoints(first));
}

TEST_F(WholeProduction, ALoadedProductionOfEverySubCueTypePassesTheCheckAndSaves) {
  buildProduction();
  const std::string path = folder + "Show.jix11";
  save(path);
  grProd = grProdDef;
  gnLastCue = gnLastSub = gnLastAud = gnLastFileData = 0;
  ASSERT_TRUE(load(path));
  ASSERT_TRUE(messages().empty()) << boxLog.text();

  // The references the check compares were made from the labels the file holds.
  int lc = -1, sfr = -1;
  for (int s = 1; s <= gnLastSub; ++s) {
    EXPECT_FALSE(aSub[s].sSubLabel.empty()) << s;
    if (aSub[s].sSubType == "L" && lc < 0) lc = s;
    if (aSub[s].sSubType == "S") sfr = s;
  }
  ASSERT_GT(lc, 0);
  ASSERT_GT(sfr, 0);
  EXPECT_EQ(aSub[lc].sSubLabel, "Q4<5>");
  EXPECT_EQ(aSub[lc].nLCCuePtr, 1);
  EXPECT_EQ(aSub[lc].nLCSubPtr, aCue[1].nFirstSubIndex);
  EXPECT_EQ(aSub[lc].nLCAudPtr, aSub[aCue[1].nFirstSubIndex].nFirstAudIndex);
  EXPECT_EQ(aSub[sfr].nSFRCuePtr[0], 1);
  EXPECT_EQ(aSub[sfr].nSFRSubPtr[0], aCue[1].nFirstSubIndex);
  EXPECT_TRUE(sanityCheck());

  gbCueFileIsXML = true;
  gbSaveAsReqd = false;
  ASSERT_TRUE(writeXMLCueFile(false, 0, false)) << boxLog.text();
  EXPECT_TRUE(messages().empty()) << boxLog.text();
  const std::string saved = jixtest::readFile(path);
  EXPECT_NE(saved.find("<LCCue>Q1</LCCue>"), std::string::npos);
  EXPECT_NE(saved.find("<LCInclude1>"), std::string::npos) << "the target's second slot";
  ASSERT_TRUE(load(path));
  EXPECT_TRUE(sanityCheck());
}

// A crash after the production was saved: the recovery file written from it
// brings every cue, sub-cue and item back as the production file does, so
// a save after taking it up writes the same cues as a save before the crash.
TEST_F(WholeProduction, EverySubCueTypeComesBackThroughTheRecoveryFileAsSaved) {
  buildProduction();
  const std::string path = folder + "Show.jix11";
  save(path);
  // From the first reading on the production's records are what a file gives.
  gnLastCue = gnLastSub = gnLastAud = gnLastFileData = 0;
  ASSERT_TRUE(load(path));
  save(folder + "Before.jix11");

  ASSERT_NO_FATAL_FAILURE(takeUpRecoveryFileOf(path));
  ASSERT_TRUE(messages().empty()) << boxLog.text();
  save(folder + "After.jix11");

  // The file list is the cache's, which the recovery file does not carry.
  const auto cuesOnly = [](const std::string& s) {
    const size_t b = s.find("\r\n   <Cue>"), e = s.find("\r\n   <Files>");
    return b == std::string::npos || e == std::string::npos ? s : s.substr(b, e - b);
  };
  const std::string before = jixtest::readFile(folder + "Before.jix11");
  const std::string after = jixtest::readFile(folder + "After.jix11");
  ASSERT_NE(cuesOnly(before), before);
  EXPECT_EQ(cuesOnly(after), cuesOnly(before));
}

// An applied change of the default output's trim, undone: the recovery file
// written next names the trims against the header it holds, so an item
// whose trim is the undone default comes back with it.
TEST_F(WholeProduction, AnItemKeepsItsTrimThroughARecoveryFileWrittenAfterADeviceUndo) {
  initUndoItems();
  if (grProd.nProdRef <= 0) grProd.nProdRef = 100000;  // the record the undo step names
  tyAudioLogicalDev& dev = grProd.aAudioLogicalDevs[0];
  dev.sLogicalDev = "Front";
  dev.nDevType = 0;
  dev.nNumChans = 2;
  dev.bAutoInclude = true;
  const auto setDefaultTrim = [](const std::string& sTrim) {
    tyAudioLogicalDev& d = grProd.aAudioLogicalDevs[0];
    d.sDfltDBTrim = sTrim;
    d.fDfltTrimFactor = dbTrimStringToFactor(sTrim);
    setDefaults_PropogateProdDevs();
  };
  setDefaultTrim("0");
  const int c = addCue("Q1");
  const int k = addBareItem(addSub(c, "F", "Song"), "Media/a.wav", JIX_FORMAT_AUDIO);
  aAud[k].sLogicalDev[0] = "Front";
  aAud[k].sDBTrim[0] = "-6";
  aAud[k].fTrimFactor[0] = dbTrimStringToFactor("-6");
  linkAsTheProgramDoes();
  // As the Apply records it: the whole header in one step.
  const int32_t h = preChangeProdL(1, "Apply Device Changes");
  setDefaultTrim("-6");
  postChangeProdL(h, 0);
  tyUndoRedoResult r;
  ASSERT_GE(undoLastGroup(r), 0);
  ASSERT_EQ(grProd.aAudioLogicalDevs[0].sDfltDBTrim, "0");

  ASSERT_NO_FATAL_FAILURE(takeUpRecoveryFileOf(folder + "Show.jix11"));
  ASSERT_EQ(gnLastAud, 1);
  EXPECT_EQ(aAud[1].sDBTrim[0], "-6");
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sDfltDBTrim, "0");
  initUndoItems();
}
