#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>
#include <filesystem>

#include "TempHome.h"
#include "editor/CueEditor.h"
#include "editor/fmEditCue.h"
#include "editor/fmEditQM.h"
#include "mainwin/ShowWindows.h"
#include "platform/sys/Sys.h"
#include "playback/Housekeeping.h"
#include "model/CueCommon.h"
#include "model/CueListHandler.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "prodfile/CueFileOlder.h"
#include "prodfile/SideDatabase.h"
#include "common/Codecs.h"
#include "common/Labels.h"
#include "common/Levels.h"
#include "control/DMX.h"
#include "control/RS232.h"
#include "control/MTC.h"
#include "common/StringUtils.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"
#include "startup/ProdLevel.h"
#include "startup/Splash.h"
#include "startup/StartUpPhases.h"

#include "ProdFileTest.h"
#include "control/DMX.h"

namespace fs = std::filesystem;

using Reader = ProdFileTest;

TEST_F(Reader, CuesAndSubCueHeadersRoundTripFieldByFieldAndByteForByte) {
  addCue("Q1");  // every field at its default: CueId alone
  int c2 = addCue("Q2 & <two>");
  aCue[c2].sDescr = "Line one\r\nline \"two\"";
  aCue[c2].bDefaultDescr = true;
  aCue[c2].sMidiCue = "2.5";
  aCue[c2].sPageNo = "12";
  aCue[c2].sWhenReqd = "After the bang";
  aCue[c2].nHotkeyBank = 3;
  aCue[c2].sHotkey = "F5";
  aCue[c2].sHotkeyLabel = "Thunder";
  aCue[c2].nActivationMethod = JIX_ACT_AUTO;
  aCue[c2].nAutoActCueSelType = 0;
  aCue[c2].sAutoActCue = "Q1";
  aCue[c2].nAutoActPosn = 2;
  aCue[c2].nAutoActTime = 1500;
  aCue[c2].nStandby = 1;
  aCue[c2].bEnabled = false;
  aCue[c2].bExclusive = true;
  aCue[c2].bWarningBeforeEnd = false;
  aCue[c2].nHideCueOpt = 2;
  aCue[c2].nProdTimerAction = 4;
  int c3 = addCue("Q3");
  aCue[c3].nActivationMethod = JIX_ACT_TIME;
  aCue[c3].sACTimeProfile[1] = "Weekday";
  aCue[c3].sACTimeStart[1] = "19:30";
  aCue[c3].sACTimeProfile[3] = "Sunday";
  aCue[c3].sACTimeStart[3] = "14:00";
  int c4 = addCue("Q4");
  aCue[c4].nActivationMethod = JIX_ACT_MTC;
  aCue[c4].nMTCStartTime = (1 << 24) | (2 << 16) | (3 << 8) | 24;
  const char* types[] = {"A", "E", "F", "G", "I", "J", "K", "L",
                         "M", "N", "P", "Q", "R", "S", "T", "U"};
  int k = 0;
  for (const char* t : types) {
    int s = addSub(k % 2 ? c2 : c4, t, std::string("Sub ") + t);
    if (k % 3 == 0) { aSub[s].nRelStartMode = 2; aSub[s].nRelStartTime = 250 * k; }
    if (k % 5 == 0) aSub[s].bDefaultSubDescr = true;
    ++k;
  }
  aSub[gnLastSub].nRelStartMode = 4;  // manual: no time written
  // Type content of go-to, enable/disable, call and set-position sub-cues.
  for (int s = 1; s <= gnLastSub; ++s) {
    tySub& x = aSub[s];
    if (x.sSubType == "G") { x.sGoToCue = "Q3"; x.bDoNotChgNext = true; }
    if (x.sSubType == "J") {
      x.aEDCueItem[0] = {"Q1", "Q3", 1};
      x.aEDCueItem[2] = {"Q4", "", 0};  // written second, read into slot 1
    }
    if (x.sSubType == "Q") x.sCallCue = "Q4";
    if (x.sSubType == "U") {
      x.nMTCStartTime = (10 << 24) | (0 << 16) | (30 << 8) | 12;
      x.nMTCFrameRate = 3;
      x.nMTCPreRoll = 2000;
      x.nMTCDuration = 60000;
    }
    if (x.sSubType == "E") {
      x.sMemoRTFText = "{\\rtf1 Hello <b> & \"you\"}";
      x.bMemoContinuous = false;
      x.nMemoDisplayTime = 4000;
      x.nMemoAspectRatio = 2;
      x.nMemoPageColor = 255;
      x.nMemoScreen = 3;
      x.bMemoResizeFont = false;
    }
    if (x.sSubType == "R") {
      x.sRPFileName = "/usr/bin/show-lights";
      x.sRPParams = "--scene 3";
      x.bRPHide = true;
    }
    if (x.sSubType == "S") {
      x.nSFRAction[0] = 2;
      x.nSFRCueType[0] = 12;
      x.sSFRCue[0] = "Q1";
      x.nSFRSubNo[0] = 2;
      x.nSFRAction[3] = 11;  // stopall: no cue type written
      x.nSFRTimeOverride = 3000;
      x.bSFRGoNext = true;
      x.nSFRGoNextDelay = 500;
    }
    if (x.sSubType == "T") { x.sSetPosCue = "Q2 & <two>"; x.nSetPosTime = 12500; }
  }

  const std::string path = home.path() + "/Show.jix11";
  save(path);
  const std::string first = jixtest::readFile(path);
  EXPECT_NE(first.find("   <Cue>\r\n      <CueId>Q1</CueId>\r\n   </Cue>"), std::string::npos);
  EXPECT_NE(first.find("<ACTimeProfile0>Weekday</ACTimeProfile0>"), std::string::npos);
  EXPECT_NE(first.find("<ACTimeStart1>14:00</ACTimeStart1>"), std::string::npos);
  EXPECT_NE(first.find("<MTCStartTimeForCue>01:02:03:24</MTCStartTimeForCue>"), std::string::npos);

  // Keep the originals, wipe memory, read back.
  std::vector<tyCue> cues;
  std::vector<tySub> subs;
  for (int i = 1; i <= gnLastCue; ++i) cues.push_back(aCue[i]);
  // Sub-cues in file order: by cue, then along each chain.
  for (int i = 1; i <= gnLastCue; ++i)
    for (int s = aCue[i].nFirstSubIndex; s > 0; s = aSub[s].nNextSubIndex) subs.push_back(aSub[s]);
  for (int i = 1; i <= gnLastCue; ++i) aCue[i] = grCueDef;
  gnLastCue = gnLastSub = 0;
  ASSERT_TRUE(load(path));
  ASSERT_TRUE(messages().empty()) << boxLog.text();
  ASSERT_EQ(gnLastCue, 4);
  ASSERT_EQ(gnLastSub, 16);
  for (int i = 1; i <= 4; ++i) {
    const tyCue& a = cues[i - 1];
    const tyCue& b = aCue[i];
    EXPECT_EQ(b.sCue, a.sCue);
    EXPECT_EQ(b.sDescr, a.sDescr);
    EXPECT_EQ(b.bDefaultDescr, a.bDefaultDescr);
    EXPECT_EQ(b.sMidiCue, a.sMidiCue);
    EXPECT_EQ(b.sPageNo, a.sPageNo);
    EXPECT_EQ(b.sWhenReqd, a.sWhenReqd);
    EXPECT_EQ(b.nHotkeyBank, a.nHotkeyBank);
    EXPECT_EQ(b.sHotkey, a.sHotkey);
    EXPECT_EQ(b.sHotkeyLabel, a.sHotkeyLabel);
    EXPECT_EQ(b.nActivationMethod, a.nActivationMethod);
    EXPECT_EQ(b.nActivationMethodReqd, a.nActivationMethod);
    EXPECT_EQ(b.sAutoActCue, a.sAutoActCue);
    EXPECT_EQ(b.nAutoActPosn, a.nAutoActPosn);
    EXPECT_EQ(b.nAutoActTime, a.nAutoActTime);
    EXPECT_EQ(b.nStandby, a.nStandby);
    EXPECT_EQ(b.bEnabled, a.bEnabled);
    EXPECT_EQ(b.bExclusive, a.bExclusive);
    EXPECT_EQ(b.bWarningBeforeEnd, a.bWarningBeforeEnd);
    EXPECT_EQ(b.nHideCueOpt, a.nHideCueOpt);
    EXPECT_EQ(b.nProdTimerAction, a.nProdTimerAction);
    EXPECT_EQ(b.nMTCStartTime, a.nMTCStartTime);
  }
  // Time-of-day slots are packed from slot 0 on.
  EXPECT_EQ(aCue[3].sACTimeStart[0], "19:30");
  EXPECT_EQ(aCue[3].sACTimeProfile[1], "Sunday");
  EXPECT_EQ(aCue[3].sACTimeStart[3], "");
  // Sub-cues come back in their cues' chains with their headers.
  std::vector<std::string> chain;
  for (int s = aCue[2].nFirstSubIndex; s > 0; s = aSub[s].nNextSubIndex) chain.push_back(aSub[s].sSubType);
  EXPECT_EQ(chain, (std::vector<std::string>{"E", "G", "J", "L", "N", "Q", "S", "U"}));
  for (int s = 1; s <= 16; ++s) {
    const tySub* orig = &subs[s - 1];
    EXPECT_EQ(aSub[s].sSubType, orig->sSubType);
    // A note has no description of its own: it reads back as its cue's.
    EXPECT_EQ(aSub[s].sSubDescr, orig->sSubType == "N" ? cues[aSub[s].nCueIndex - 1].sDescr
                                                        : orig->sSubDescr);
    EXPECT_EQ(aSub[s].nRelStartMode, orig->nRelStartMode);
    EXPECT_EQ(aSub[s].bDefaultSubDescr, orig->sSubType == "N" ? false : orig->bDefaultSubDescr);
    if (orig->nRelStartMode != 4) {
      EXPECT_EQ(aSub[s].nRelStartTime, orig->nRelStartTime);
    }
    EXPECT_EQ(aSub[s].sGoToCue, orig->sGoToCue);
    EXPECT_EQ(aSub[s].sMemoRTFText, orig->sMemoRTFText);
    EXPECT_EQ(aSub[s].nMTCStartTime, orig->nMTCStartTime);
    EXPECT_EQ(aSub[s].nMTCFrameRate, orig->nMTCFrameRate);
    EXPECT_EQ(aSub[s].nMTCPreRoll, orig->nMTCPreRoll);
    EXPECT_EQ(aSub[s].nMTCDuration, orig->nMTCDuration);
    EXPECT_EQ(aSub[s].bMemoContinuous, orig->bMemoContinuous);
    EXPECT_EQ(aSub[s].nMemoDisplayTime, orig->nMemoDisplayTime);
    EXPECT_EQ(aSub[s].nMemoAspectRatio, orig->nMemoAspectRatio);
    EXPECT_EQ(aSub[s].nMemoPageColor, orig->nMemoPageColor);
    EXPECT_EQ(aSub[s].nMemoScreen, orig->nMemoScreen);
    EXPECT_EQ(aSub[s].bMemoResizeFont, orig->bMemoResizeFont);
    EXPECT_EQ(aSub[s].sRPFileName, orig->sRPFileName);
    EXPECT_EQ(aSub[s].sRPParams, orig->sRPParams);
    EXPECT_EQ(aSub[s].bRPHide, orig->bRPHide);
    EXPECT_EQ(aSub[s].nSFRAction, orig->nSFRAction);
    EXPECT_EQ(aSub[s].nSFRCueType, orig->nSFRCueType);
    EXPECT_EQ(aSub[s].sSFRCue, orig->sSFRCue);
    EXPECT_EQ(aSub[s].nSFRSubNo, orig->nSFRSubNo);
    EXPECT_EQ(aSub[s].nSFRTimeOverride, orig->nSFRTimeOverride);
    EXPECT_EQ(aSub[s].bSFRGoNext, orig->bSFRGoNext);
    EXPECT_EQ(aSub[s].nSFRGoNextDelay, orig->nSFRGoNextDelay);
    EXPECT_EQ(aSub[s].bDoNotChgNext, orig->bDoNotChgNext);
    EXPECT_EQ(aSub[s].sCallCue, orig->sCallCue);
    EXPECT_EQ(aSub[s].sSetPosCue, orig->sSetPosCue);
    EXPECT_EQ(aSub[s].nSetPosTime, orig->nSetPosTime);
    if (orig->sSubType == "J") {
      EXPECT_EQ(aSub[s].aEDCueItem[0], orig->aEDCueItem[0]);
      EXPECT_EQ(aSub[s].aEDCueItem[1], orig->aEDCueItem[2]);
      EXPECT_EQ(aSub[s].aEDCueItem[2], tyEDCueItem{});
    }
  }
  EXPECT_EQ(grLastMemo.nMemoScreen, 3);  // the memo read sets the last-used memo
  // Saving what was read gives the same bytes.
  const std::string again = home.path() + "/Again.jix11";
  save(again);
  EXPECT_EQ(jixtest::readFile(again), first);
}

TEST_F(Reader, ProductionHeaderRoundTripsAndOmitsDefaults) {
  grProd = grProdDef;
  grBuild.nBuildDate = 20261216;
  const std::string path = home.path() + "/Head.jix11";
  save(path);
  const std::string plain = jixtest::readFile(path);
  // Only the always-written tags for a header at its defaults: title,
  // version, build, the names and levels of the default devices, focus point.
  std::string tags;
  for (size_t p = plain.find("<Head>"); p < plain.find("</Head>");) {
    size_t lt = plain.find('<', plain.find('\n', p) + 1), gt = plain.find('>', lt);
    if (lt >= plain.find("</Head>")) break;
    tags += plain.substr(lt + 1, gt - lt - 1) + " ";
    p = gt;
  }
  EXPECT_EQ(tags.find("Title Version Build "), 0u) << tags;
  EXPECT_NE(tags.find("FocusPoint"), std::string::npos) << tags;
  for (const char* opt : {"PRAutoInclude", "DfltDBTrim", "DfltPan", "TestDBLevel", "RunMode",
                          "TimeProfile", "ResetTOD", "ProdTimer", "CueLabelIncrement"})
    EXPECT_EQ(tags.find(opt), std::string::npos) << opt << " in " << tags;
  EXPECT_NE(plain.find("<Build>20261216</Build>"), std::string::npos);

  tyProd& p = grProd;
  p.sTitle = "Panto \"2026\"";
  p.sProdId = "1A2B3C";
  // Slot 3 alone is written as device 0.
  p.aAudioLogicalDevs[3].sLogicalDev = "Front";
  p.aAudioLogicalDevs[3].nDevType = 0;
  p.aAudioLogicalDevs[3].nNumChans = 2;
  p.aAudioLogicalDevs[3].bAutoInclude = true;
  p.aAudioLogicalDevs[3].sDfltDBTrim = "-3";
  p.aAudioLogicalDevs[3].sDfltDBLevel = "-6.04";
  p.aAudioLogicalDevs[3].fDfltPan = 0.25f;
  p.aVidAudLogicalDevs[0].sLogicalDev = "VidAud";
  p.aVidAudLogicalDevs[0].sDfltDBLevel = "0";
  p.aVidCapLogicalDevs[0].sLogicalDev = "Cam";
  p.aVidCapLogicalDevs[0].bAutoInclude = true;
  p.aLiveInputLogicalDevs[0].sLogicalDev = "Mic";
  p.aLiveInputLogicalDevs[0].nDevType = 13;
  p.aLiveInputLogicalDevs[0].nNumInputChans = 1;
  p.sTestDBLevel = "-12.0";
  p.fPreviewLevel = -1.0f;
  p.nCueLabelIncrement = 10;
  p.bLabelsFrozen = true;
  p.nDefFadeInTime = 500;
  p.nRunMode = 2;
  p.sMasterDBVolume = "-3.0";
  p.sTimeProfile[2] = "Matinee";
  p.sDefaultTimeProfile = "Matinee";
  p.sDefaultTimeProfileForDay[6] = "Matinee";
  p.nResetTOD = 3600;
  p.bProdTimerSaveHist = true;
  save(path);
  const std::string first = jixtest::readFile(path);
  EXPECT_NE(first.find("<PRLogicalDev0>Front</PRLogicalDev0>"), std::string::npos);
  EXPECT_NE(first.find("<DfltDBLevel0>-6.0</DfltDBLevel0>"), std::string::npos);
  EXPECT_NE(first.find("<DfltPan0>625</DfltPan0>"), std::string::npos);
  EXPECT_NE(first.find("<PreviewLevel>(no change)</PreviewLevel>"), std::string::npos);
  EXPECT_NE(first.find("<TimeProfile0>Matinee</TimeProfile0>"), std::string::npos);
  EXPECT_NE(first.find("<DefaultTimeProfileForDay6>Matinee</DefaultTimeProfileForDay6>"),
            std::string::npos);

  grProd = grProdDef;
  ASSERT_TRUE(load(path));
  EXPECT_EQ(p.sTitle, "Panto \"2026\"");
  EXPECT_EQ(p.sProdId, "1A2B3C");
  EXPECT_EQ(gnCueFileVersion, 110503);
  EXPECT_EQ(p.aAudioLogicalDevs[0].sLogicalDev, "Front");
  EXPECT_EQ(p.aAudioLogicalDevs[0].nDevType, 0);
  EXPECT_TRUE(p.aAudioLogicalDevs[0].bAutoInclude);
  EXPECT_EQ(p.aAudioLogicalDevs[0].sDfltDBTrim, "-3");
  EXPECT_EQ(p.aAudioLogicalDevs[0].sDfltDBLevel, "-6.0");
  EXPECT_NEAR(p.aAudioLogicalDevs[0].fDfltPan, 0.25f, 1e-6);
  EXPECT_EQ(p.aVidAudLogicalDevs[0].sLogicalDev, "VidAud");
  EXPECT_EQ(p.aVidCapLogicalDevs[0].sLogicalDev, "Cam");
  EXPECT_TRUE(p.aVidCapLogicalDevs[0].bAutoInclude);
  EXPECT_EQ(p.aLiveInputLogicalDevs[0].sLogicalDev, "Mic");
  EXPECT_EQ(p.aLiveInputLogicalDevs[0].nNumInputChans, 1);
  EXPECT_EQ(p.sTestDBLevel, "-12.0");
  // The test tone plays and its fader shows the linear level read with it.
  EXPECT_FLOAT_EQ(p.fTestToneLevel, dbStringToLevel("-12.0"));
  EXPECT_FLOAT_EQ(p.fPreviewLevel, -1.0f);
  EXPECT_EQ(p.nCueLabelIncrement, 10);
  EXPECT_TRUE(p.bLabelsFrozen);
  EXPECT_EQ(p.nDefFadeInTime, 500);
  EXPECT_EQ(p.nRunMode, 2);
  EXPECT_EQ(p.sMasterDBVolume, "-3.0");
  EXPECT_EQ(p.sTimeProfile[0], "Matinee");
  EXPECT_EQ(p.sDefaultTimeProfileForDay[6], "Matinee");
  EXPECT_EQ(p.nResetTOD, 3600);
  EXPECT_TRUE(p.bProdTimerSaveHist);
  const std::string again = home.path() + "/Again.jix11";
  save(again);
  EXPECT_EQ(jixtest::readFile(again), first);
  grProd = grProdDef;
}

// Live inputs, input groups, a memo's layout and lighting rows with
// comments, each away from its default; free slots close up on save, so
// the records are compared by what they name.
TEST_F(Reader, LiveInputsGroupsMemoLayoutAndCommentedLightingRowsRoundTrip) {
  tyProd& p = grProd;
  p.aLiveInputLogicalDevs[1] = grProdDef.aLiveInputLogicalDevs[1];
  p.aLiveInputLogicalDevs[1].sLogicalDev = "Mic L";
  p.aLiveInputLogicalDevs[1].nDevType = 13;
  p.aLiveInputLogicalDevs[1].nNumInputChans = 2;
  p.aLiveInputLogicalDevs[3].sLogicalDev = "Mic R";
  p.aLiveInputLogicalDevs[3].nDevType = 13;
  p.aLiveInputLogicalDevs[3].nNumInputChans = 1;
  p.aInGrps[2].sInGrpName = "Band";
  p.aInGrps[2].aInGrpDev[1] = {13, "Mic R"};
  p.aInGrps[2].aInGrpDev[4] = {13, "Mic L"};
  p.aLightingLogicalDevs[0].sLogicalDev = "Desk";
  p.aLightingLogicalDevs[0].nDevType = 4;
  const int c = addCue("Q1");
  const int e = addSub(c, "E", "Note");
  aSub[e].sMemoRTFText = "{\\rtf1 Hold}";
  aSub[e].nMemoAspectRatio = 4;
  aSub[e].nMemoDesignWidth = 700;
  const int k = addSub(c, "K", "Wash");
  aSub[k].sLTLogicalDev = "Desk";
  aSub[k].nLTDevType = 4;
  aSub[k].aDMXSendItem[0].sDMXItemStr = "1-6@50f2 //front wash";
  aSub[k].aDMXSendItem[1].sDMXItemStr = "//houselights stay";
  aSub[k].aDMXSendItem[2].sDMXItemStr = "9@dmx200";
  aSub[k].nLTDMXItemCount = 3;
  for (int i = 0; i < 3; ++i) unpackDMXSendItemStr(aSub[k].aDMXSendItem[i]);
  const tySub memo = aSub[e], lighting = aSub[k];
  const std::string path = home.path() + "/Inputs.jix11";
  save(path);

  grProd = grProdDef;
  gnLastCue = gnLastSub = gnLastAud = 0;
  ASSERT_TRUE(load(path));
  EXPECT_TRUE(messages().empty());
  const auto& live = grProd.aLiveInputLogicalDevs;
  EXPECT_EQ(live[0].sLogicalDev, "Mic L");
  EXPECT_EQ(live[0].nNumInputChans, 2);
  EXPECT_EQ(live[0].nDevType, 13);
  EXPECT_EQ(live[1].sLogicalDev, "Mic R");
  EXPECT_EQ(live[1].nNumInputChans, 1);
  EXPECT_EQ(live[2].sLogicalDev, "");
  const tyInGrp& g = grProd.aInGrps[0];
  EXPECT_EQ(g.sInGrpName, "Band");
  EXPECT_EQ(g.aInGrpDev[0].sLogicalDev, "Mic R");
  EXPECT_EQ(g.aInGrpDev[1].sLogicalDev, "Mic L");
  EXPECT_EQ(g.aInGrpDev[1].nDevType, 13);
  EXPECT_EQ(grProd.aInGrps[1].sInGrpName, "");
  ASSERT_EQ(gnLastSub, 2);
  const tySub& m = aSub[1];
  EXPECT_EQ(m.sMemoRTFText, memo.sMemoRTFText);
  EXPECT_EQ(m.nMemoAspectRatio, 4);
  EXPECT_EQ(m.nMemoDesignWidth, 700);
  const tySub& l = aSub[2];
  EXPECT_EQ(l.nLTDevType, 4);
  EXPECT_EQ(l.nLTDMXItemCount, 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const tyDMXSendItem& got = l.aDMXSendItem[i];
    const tyDMXSendItem& want = lighting.aDMXSendItem[i];
    EXPECT_EQ(got.sDMXItemStr, want.sDMXItemStr);
    EXPECT_TRUE(got == want);
  }
  EXPECT_EQ(l.aDMXSendItem[0].nFadeTime, 2000);
  EXPECT_EQ(l.aDMXSendItem[2].nDMXValue, 200);
  grProd = grProdDef;
}

TEST_F(Reader, NestingErrorsAndBadFilesGiveMessagesAndLeaveTheProduction) {
  addCue("KEEP");
  struct Case {
    std::string body;
    std::string message;
  };
  const Case cases[] = {
      {"<?xml version=\"1.0\"?>\r\n</Cue>\r\n", "Encountered </Cue> without matching <Cue>"},
      {"<?xml version=\"1.0\"?>\r\n<Production>\r\n<Cue>\r\n</Sub>\r\n",
       "Encountered </Sub> but expecting </Cue>"},
      {"<?xml version=\"1.0\"?>\r\n<Production><Cue><Sub/></Cue></Production>\r\n",
       "Encountered </Cue> but expecting </Sub/>"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<Production>\r\n<Title>\xC3\x28</Title>\r\n</Production>\r\n",
       "holds text that is not valid in its encoding (line 3)"},
      {"<?xml version=\"1.0\"?>\r\n" + [] {
         std::string t;
         for (int i = 0; i < 30; ++i) t += "<a>";
         return t;
       }() + "\r\n", "nested deeper than 21"},
  };
  for (const auto& c : cases) {
    boxLog.take();
    const std::string path = home.path() + "/bad.jix11";
    jixtest::writeFile(path, c.body);
    EXPECT_FALSE(load(path)) << c.body;
    ASSERT_EQ(messages().size(), 1u) << c.body;
    EXPECT_NE(messages()[0].find(c.message), std::string::npos) << messages()[0];
    EXPECT_EQ(gnLastCue, 1);
    EXPECT_EQ(aCue[1].sCue, "KEEP");
  }
  EXPECT_NE(messages()[0].find("bad.jix11"), std::string::npos);
}

// A box the read had to show (the question of an older file's version, the
// note of a file cut short) lets the splash shown after the load close at
// its first tick; a file read without a word leaves the splash to wait for
// the engine to settle, and so does a production read for an import, which
// shows no splash.
TEST_F(Reader, ABoxShownWhileReadingLetsTheSplashCloseAtOnce) {
  const std::string cue = "<Cue><CueId>Q1</CueId></Cue>\r\n";
  auto file = [&](const std::string& version) {
    return "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Version>" + version + "</Version></Head>\r\n" + cue;
  };
  struct Case {
    const char* sWhat;
    std::string body;
    bool bShown;
    bool bAsked;  // the version question, answered 9.3.6
  } cases[] = {
      {"a whole file", file("11.5.3") + "</Production>\r\n", false, false},
      {"a file cut short", file("11.5.3"), true, false},
      {"a file whose version is asked", file("9.0.0") + "</Production>\r\n", true, true},
  };
  struct Restore {
    ~Restore() {
      gbDialogShownWhileLoading = false;
      gbNeedsCurrFormatSave = false;
    }
  } restore;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    const std::string path = home.path() + "/read.jix11";
    jixtest::writeFile(path, c.body);
    gbDialogShownWhileLoading = false;
    boxLog.take();
    if (c.bAsked) guiQueueRequesterAnswer("9.3.6");
    ASSERT_TRUE(load(path));
    EXPECT_FALSE(guiHasQueuedAnswer()) << "the version was asked";
    EXPECT_EQ(gnLastCue, 1);
    EXPECT_EQ(messages().size(), c.bShown ? 1u : 0u) << boxLog.text();
    EXPECT_EQ(gbDialogShownWhileLoading, c.bShown);

    gbDialogShownWhileLoading = false;
    boxLog.take();
    if (c.bAsked) guiQueueRequesterAnswer("9.3.6");
    tyTextFile f;
    ASSERT_TRUE(openTextFile(f, path));
    const int fmt = readByteOrderMark(f);
    ASSERT_TRUE(readXMLCueFile(f, false, fmt, path));
    closeTextFile(f);
    EXPECT_FALSE(guiHasQueuedAnswer()) << "the version was asked, as for an import";
    EXPECT_EQ(gn2ndLastCue, 1);
    EXPECT_EQ(messages().size(), c.bShown ? 1u : 0u) << "as for an import: " << boxLog.text();
    EXPECT_FALSE(gbDialogShownWhileLoading) << "as for an import";
  }
}

// A file that ends inside an element keeps every cue closed before its end;
// the records of the cue left open (its closed sub-cues and items too) go
// with it, and the message names the file, the element and the last line.
TEST_F(Reader, FileEndingInsideAnElementKeepsTheClosedCues) {
  addCue("KEEP");
  const std::string head = "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Title>Cut</Title></Head>\r\n"
                           "<Cue><CueId>Q1</CueId><Sub><SubType>F</SubType><AudioFile>"
                           "<FileName>/m/a.wav</FileName></AudioFile></Sub></Cue>\r\n";
  const std::string open = "<Cue><CueId>Q2</CueId><Sub><SubType>F</SubType><AudioFile>"
                           "<FileName>/m/b.wav</FileName></AudioFile></Sub>\r\n<Sub><SubType>N</SubType>";
  struct Case {
    std::string body, inside;
    int line;
  };
  const Case cases[] = {
      {head + open, "<Sub>", 6},             // inside a cue's second sub-cue
      {head + open + "</Sub", "<Sub>", 6},   // inside a closing tag
      {head + "<Cue>\r\n<CueI", "<Cue>", 6},  // inside an opening tag
      {head, "<Production>", 4},             // no closing tag at all
  };
  for (const auto& c : cases) {
    boxLog.take();
    const std::string path = home.path() + "/cut.jix11";
    jixtest::writeFile(path, c.body);
    ASSERT_TRUE(load(path)) << c.body;
    ASSERT_EQ(messages().size(), 1u) << c.body;
    EXPECT_EQ(messages()[0], "File cut.jix11 ends before " + c.inside +
                               " is closed: the file is incomplete. What it holds up to there has "
                               "been loaded (file cut.jix11, line " + std::to_string(c.line) + ")");
    EXPECT_EQ(gsCueFileReadError, messages()[0]);
    EXPECT_EQ(grProd.sTitle, "Cut");
    ASSERT_EQ(gnLastCue, 1) << c.body;
    EXPECT_EQ(aCue[1].sCue, "Q1");
    ASSERT_EQ(gnLastSub, 1);
    ASSERT_EQ(gnLastAud, 1);
    EXPECT_EQ(aCue[1].nFirstSubIndex, 1);
    EXPECT_EQ(aSub[1].nFirstAudIndex, 1);
    EXPECT_EQ(aAud[1].sFileName, "/m/a.wav");
    // The stage after reading ran: the missing files are listed for the
    // cues kept only, and the loading flag is down again.
    ASSERT_EQ(gaMissingFile.size(), 1u);
    EXPECT_EQ(gaMissingFile[0].sFileName, "/m/a.wav");
    EXPECT_FALSE(gbLoadingCueFile);
    EXPECT_EQ(gnXMLTagDepth, -1);
  }
  // A whole file leaves no note behind.
  boxLog.take();
  const std::string whole = home.path() + "/whole.jix11";
  jixtest::writeFile(whole, head + "</Production>\r\n");
  ASSERT_TRUE(load(whole));
  EXPECT_TRUE(messages().empty()) << boxLog.text();
  EXPECT_TRUE(gsCueFileReadError.empty());
}

TEST_F(Reader, ValueRulesTagNumbersVersionsAndUnknownTags) {
  EXPECT_EQ(readFileInt("  -42abc"), -42);
  EXPECT_EQ(readFileInt("\t+7"), 7);
  EXPECT_EQ(readFileInt("$1F"), 31);
  EXPECT_EQ(readFileInt("%101"), 5);
  EXPECT_EQ(readFileInt("x12"), 0);
  EXPECT_EQ(readFileInt("99999999999999999999999"), INT64_MAX);
  EXPECT_EQ(versionTextToNumber("11.5.3"), 110503);
  EXPECT_EQ(versionTextToNumber("10.9"), 100900);
  // Garbage of huge parts is held in range instead of overflowing.
  EXPECT_EQ(versionTextToNumber("1.2000000000.0"), INT32_MAX);
  EXPECT_EQ(versionTextToNumber("-300000.1"), INT32_MIN);
  const std::string path = home.path() + "/v.jix11";
  jixtest::writeFile(path,
                     "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head>\r\n<Version>9.4.0</Version>\r\n"
                     "<Title>T &amp; U</Title>\r\n</Head>\r\n<cue>\r\n<CUEID>A</CUEID>\r\n"
                     "<HotkeyBank>99999999999</HotkeyBank>\r\n<ACTimeStart99999999>x</ACTimeStart99999999>\r\n"
                     "<ACTimeStart9>y</ACTimeStart9>\r\n<Future>z</Future>\r\n<Description>one</Description>\r\n"
                     "<Description>two</Description>\r\n<ActivationMethod>auto</ActivationMethod>\r\n</CUE>\r\n"
                     "</Production>\r\n");
  ASSERT_TRUE(load(path));
  EXPECT_TRUE(messages().empty()) << boxLog.text();
  EXPECT_EQ(gnCueFileVersion, 90405);
  EXPECT_EQ(grProd.sTitle, "T & U");
  ASSERT_EQ(gnLastCue, 1);
  EXPECT_EQ(aCue[1].sCue, "A");
  EXPECT_EQ(aCue[1].sDescr, "two");  // a second Description overwrites the first
  EXPECT_EQ(aCue[1].nAutoActTime, 0);  // below 0 becomes 0 for auto
  for (const auto& s : aCue[1].sACTimeStart) EXPECT_EQ(s, "");
}

// A cue's hotkey bank is read as one of the banks 0 to 12; a number that
// names none is read as bank 0.
TEST_F(Reader, AHotkeyBankThatNamesNoBankIsReadAsBankZero) {
  const std::string path = home.path() + "/banks.jix11";
  const struct {
    const char* sBank;
    int nBank;
  } kCases[] = {{"12", 12}, {"13", 0}, {"-1", 0}, {"99999999999", 0}, {"4294967299", 0}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.sBank);
    jixtest::writeFile(path, std::string("<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head>\r\n"
                                         "<Version>11.8.0</Version>\r\n</Head>\r\n<Cue>\r\n<CueId>Q1</CueId>\r\n"
                                         "<HotkeyBank>") +
                                 k.sBank +
                                 "</HotkeyBank>\r\n<Hotkey>F5</Hotkey>\r\n"
                                 "<ActivationMethod>hot</ActivationMethod>\r\n</Cue>\r\n</Production>\r\n");
    ASSERT_TRUE(load(path));
    ASSERT_EQ(gnLastCue, 1);
    EXPECT_EQ(aCue[1].nHotkeyBank, k.nBank);
  }
}

// A production's cue label increment below 1 (a file written elsewhere, or
// by hand) is read as the default 1, so that new cues still get labels of
// their own; any increment from 1 up is read as written.
TEST_F(Reader, ALabelIncrementBelowOneIsReadAsTheDefault) {
  const std::string path = home.path() + "/increment.jix11";
  const struct {
    const char* sIncrement;
    int nIncrement;
  } kCases[] = {{"10", 10}, {"7", 7}, {"1", 1}, {"0", 1}, {"-5", 1}, {"", 1}, {"4294967296", 1}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.sIncrement);
    jixtest::writeFile(path, std::string("<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head>\r\n"
                                         "<Version>11.8.0</Version>\r\n<CueLabelIncrement>") +
                                 k.sIncrement +
                                 "</CueLabelIncrement>\r\n</Head>\r\n<Cue>\r\n<CueId>Q1</CueId>\r\n</Cue>\r\n"
                                 "</Production>\r\n");
    ASSERT_TRUE(load(path));
    EXPECT_EQ(grProd.nCueLabelIncrement, k.nIncrement);
    EXPECT_NE(generateNextCueLabel("Q1", grProd.nCueLabelIncrement, "", 0), "Q1") << "a new cue after Q1 is labelled apart from it";
  }
}

// The build a production was saved by decides whether its control devices'
// settings are taken from its device map (older builds kept them there): a
// file that names no build is of no build, whatever production came before.
TEST_F(Reader, AFileWithoutABuildIsNotTakenForTheBuildOfTheProductionBefore) {
  grProd = grProdDef;
  grBuild.nBuildDate = 20261216;
  const std::string current = home.path() + "/Current.jix11";
  save(current);
  ASSERT_TRUE(load(current));
  ASSERT_EQ(gnCueFileBuild, 20261216);
  const std::string older = home.path() + "/Older.jixq";
  jixtest::writeFile(older,
                     "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head>\r\n<Version>10.2.0</Version>\r\n"
                     "<Title>Old</Title>\r\n</Head>\r\n</Production>\r\n");
  ASSERT_TRUE(load(older));
  EXPECT_EQ(grProd.sTitle, "Old");
  EXPECT_EQ(gnCueFileBuild, 0);
}

// Closing tags are matched whatever their case, and with a slot number
// too: each still stores its record; a closing tag of a one-line element in
// a case of its own leaves the record open.
TEST_F(Reader, ClosingTagsInAnyCaseAndWithSlotNumbersStoreTheirRecords) {
  const std::string path = home.path() + "/case.jix11";
  jixtest::writeFile(path,
                     "<?xml version=\"1.0\"?>\r\n<production>\r\n<head>\r\n<Version>11.0.0</Version>\r\n"
                     "</HEAD>\r\n<Cue>\r\n<CueID>A</CueID>\r\n<sub>\r\n<SubType>F</SubType>\r\n"
                     "<AudioFile>\r\n<FileName>a.wav</FileName>\r\n<StartAt>5</startat>\r\n</audiofile>\r\n"
                     "</Sub>\r\n</cue>\r\n<Cue2>\r\n<CUEID>B</cueid>\r\n<Sub1>\r\n<SUBTYPE>E</SUBTYPE>\r\n"
                     "</SUB1>\r\n</CUE2>\r\n</Production>\r\n");
  ASSERT_TRUE(load(path));
  EXPECT_TRUE(messages().empty()) << boxLog.text();
  ASSERT_EQ(gnLastCue, 2);
  ASSERT_EQ(gnLastSub, 2);
  ASSERT_EQ(gnLastAud, 1);
  EXPECT_EQ(aCue[1].sCue, "A");
  EXPECT_EQ(aCue[2].sCue, "B");
  EXPECT_EQ(aSub[aCue[1].nFirstSubIndex].sSubType, "F");
  EXPECT_EQ(aSub[aCue[2].nFirstSubIndex].sSubType, "E");
  EXPECT_EQ(aAud[1].nCueIndex, 1);
  EXPECT_EQ(aAud[1].nStartAt, 5);
  EXPECT_EQ(getFileNamePart(aAud[1].sFileName), "a.wav");
}

// A sub-cue type is one letter in any case: a file edited by hand that
// writes it in lower case holds the same sub-cues, under the current tag and
// under the older one alike.
TEST_F(Reader, SubCueTypesInLowerCaseAreTheSameTypes) {
  for (const std::string tag : {"SubType", "CueType"}) {
    SCOPED_TRACE(tag);
    const std::string path = home.path() + "/lower.jix11";
    const auto typed = [&](const char* letter) { return "<" + tag + ">" + letter + "</" + tag + ">\r\n"; };
    jixtest::writeFile(path,
                       "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head>\r\n<Version>11.0.0</Version>\r\n"
                       "</Head>\r\n<Cue>\r\n<CueId>A</CueId>\r\n<Sub>\r\n" + typed("f") +
                       "<AudioFile>\r\n<FileName>a.wav</FileName>\r\n</AudioFile>\r\n</Sub>\r\n"
                       "<Sub>\r\n" + typed("e") + "</Sub>\r\n</Cue>\r\n</Production>\r\n");
    gnLastCue = gnLastSub = gnLastAud = 0;
    ASSERT_TRUE(load(path));
    ASSERT_EQ(gnLastSub, 2);
    ASSERT_EQ(gnLastAud, 1);
    const tySub& f = aSub[aCue[1].nFirstSubIndex];
    EXPECT_EQ(f.sSubType, "F");
    EXPECT_TRUE(f.bSubTypeF);
    EXPECT_TRUE(f.bSubTypeHasAuds);
    EXPECT_TRUE(aCue[1].bSubTypeF);
    EXPECT_TRUE(aAud[1].bAudTypeF);
    const tySub& e = aSub[f.nNextSubIndex];
    EXPECT_EQ(e.sSubType, "E");
    EXPECT_TRUE(e.bSubTypeE);
  }
}

TEST_F(Reader, DeclarationOnlyGivesAnEmptyProduction) {
  addCue("OLD");
  const std::string path = home.path() + "/empty.jix11";
  jixtest::writeFile(path, "<?xml version=\"1.0\"?>\r\n");
  ASSERT_TRUE(load(path));
  EXPECT_TRUE(messages().empty()) << boxLog.text();
  EXPECT_EQ(gnLastCue, 0);
}


// Every value that holds an entity is decoded, wherever the entities stand
// in the file: at a value's start or end, in values side by side or far
// apart, after values and attributes that hold a bare "&" or none at all.
TEST_F(Reader, EntitiesAreDecodedInEveryValueThatHoldsThem) {
  struct Case {
    const char* stored;
    const char* read;
  };
  const Case cases[] = {
      {"&quot;start", "\"start"},
      {"end&gt;", "end>"},
      {"&lt;&gt;", "<>"},
      {"plain", "plain"},
      {"a & b", "a & b"},
      {"&amp;lt;", "&lt;"},
      {"&AMP;", "&"},
      {"", ""},
      {"far&apos;", "far'"},
  };
  std::string text = "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head>\r\n<Version>11.0.0</Version>\r\n</Head>\r\n";
  int i = 0;
  for (const Case& c : cases) {
    ++i;
    // Values with an entity in the tags around the description, and a long
    // stretch without one before the last.
    text += "<Cue filler=\"x&amp;y\">\r\n<CueId>Q" + std::to_string(i) + (i % 2 ? "&amp;" : "") +
            "</CueId>\r\n<Description>" + c.stored + "</Description>\r\n";
    if (i == std::size(cases) - 1) text += "<PageNo>" + std::string(5000, 'p') + "</PageNo>\r\n";
    text += "</Cue>\r\n";
  }
  text += "</Production>\r\n";
  const std::string path = home.path() + "/entities.jix11";
  jixtest::writeFile(path, text);
  ASSERT_TRUE(load(path));
  EXPECT_TRUE(messages().empty()) << boxLog.text();
  ASSERT_EQ(gnLastCue, static_cast<int>(std::size(cases)));
  for (int k = 1; k <= gnLastCue; ++k) {
    EXPECT_EQ(aCue[k].sCue, "Q" + std::to_string(k) + (k % 2 ? "&" : "")) << k;
    EXPECT_EQ(aCue[k].sDescr, cases[k - 1].read) << k;
  }
}
TEST_F(Reader, AudioFileItemsAndTheFilesListRoundTrip) {
  const std::string folder = home.path() + "/Show/";
  fs::create_directories(folder + "Sound");
  gsCueFolder = folder;
  jixtest::writeFile(folder + "Sound/a.wav", std::string(4000, 'a'));
  addStereoOutputs();
  int c = addCue("Q1");
  int s = addSub(c, "F", "Music");
  aAud.ensureSize(4);
  gnLastAud = 2;
  aAud[1] = grAudDefForFile;
  aAud[1].sFileName = folder + "Sound/a.wav";
  aAud[1].nStartAt = 1500;
  aAud[1].nEndAt = -1;
  aAud[1].nFadeInTime = 200;
  aAud[1].nFadeOutType = 3;
  aAud[1].bContainsLoop = true;
  aAud[1].nLoopStart = 1000;
  aAud[1].nLoopEnd = 9000;
  aAud[1].nNumLoops = 3;
  aAud[1].sLogicalDev[0] = "Front";
  // The levels and pans as the editor programs them: played and stored alike.
  aAud[1].fBVLevel[0] = aAud[1].fSavedBVLevel[0] = dbStringToLevel("-6.0");
  aAud[1].fPan[0] = aAud[1].fSavedPan[0] = -0.5f;
  aAud[1].sLogicalDev[2] = "Rear";
  aAud[1].sDBTrim[2] = "-6";
  aAud[1].fBVLevel[2] = aAud[1].fSavedBVLevel[2] = 1.0f;
  aAud[1].nLvlPtLvlSel = 1;
  aAud[1].nNextAudIndex = 2;
  aAud[2] = grAudDefForFile;
  aAud[2].bAudPlaceHolder = true;
  aAud[2].sLogicalDev[0] = "Front";
  aSub[s].nFirstAudIndex = 1;
  aFileData.ensureSize(3);
  gnLastFileData = 1;
  aFileData[1] = grFileDataDef;
  aFileData[1].sFullFileName = folder + "Sound/a.wav";
  aFileData[1].nFileDuration = 30000;
  aFileData[1].nFileChannels = 2;
  aFileData[1].sFileType = "WAV";
  // A file without a title tag is titled by its name when its items are linked.
  aFileData[1].sFileTitle = "a";
  // The items' derived fields (their level points among them) as every edit
  // leaves them.
  aAud[1].nFileDuration = aFileData[1].nFileDuration;
  aAud[1].bAudTypeF = aAud[2].bAudTypeF = true;
  setDerivedAudFields(1);
  setDerivedAudFields(2);

  const std::string path = folder + "Show.jix11";
  save(path);
  const std::string first = jixtest::readFile(path);
  EXPECT_NE(first.find("<FileName>$(Cue)\\Sound/a.wav</FileName>"), std::string::npos);
  EXPECT_NE(first.find("<AudPlaceHolder>1</AudPlaceHolder>"), std::string::npos);
  EXPECT_NE(first.find("<DBLevel0>-6.0</DBLevel0>"), std::string::npos);
  EXPECT_NE(first.find("<Pan0>250</Pan0>"), std::string::npos);
  EXPECT_NE(first.find("<DBTrim2>-6</DBTrim2>"), std::string::npos);
  EXPECT_NE(first.find("<LvlPtLvlSelA>LvlSync</LvlPtLvlSelA>"), std::string::npos);
  EXPECT_NE(first.find("<Files>\r\n      <File>\r\n         <FileName>$(Cue)\\Sound/a.wav</FileName>"),
            std::string::npos);
  EXPECT_NE(first.find("<FileSize>4000</FileSize>"), std::string::npos);

  std::vector<tyAud> items = {aAud[1], aAud[2]};
  gnLastAud = gnLastFileData = 0;
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastAud, 2);
  ASSERT_EQ(aSub[1].nFirstAudIndex, 1);
  EXPECT_EQ(aAud[1].nNextAudIndex, 2);
  const tyAud& a = aAud[1];
  EXPECT_EQ(a.sFileName, folder + "Sound/a.wav");
  EXPECT_EQ(a.nStartAt, 1500);
  EXPECT_EQ(a.nEndAt, -1);
  EXPECT_EQ(a.nFadeInTime, 200);
  EXPECT_EQ(a.nFadeOutType, 3);
  EXPECT_TRUE(a.bContainsLoop);
  EXPECT_EQ(a.nLoopStart, 1000);
  EXPECT_EQ(a.nLoopEnd, 9000);
  EXPECT_EQ(a.nNumLoops, 3);
  EXPECT_EQ(a.sLogicalDev[0], "Front");
  EXPECT_EQ(a.sLogicalDev[1], "");
  EXPECT_EQ(a.sLogicalDev[2], "Rear");
  EXPECT_EQ(a.sDBLevel[0], "-6.0");
  EXPECT_NEAR(a.fBVLevel[0], items[0].fBVLevel[0], 1e-6);
  EXPECT_NEAR(a.fPan[0], -0.5f, 1e-6);
  EXPECT_EQ(a.sDBTrim[2], "-6");
  EXPECT_EQ(a.nLvlPtLvlSel, 1);
  EXPECT_TRUE(aAud[2].bAudPlaceHolder);
  EXPECT_EQ(aAud[2].sStoredFileName, "[Place Holder]");
  ASSERT_EQ(gnLastFileData, 1);
  EXPECT_EQ(aFileData[1].sFullFileName, folder + "Sound/a.wav");
  EXPECT_EQ(aFileData[1].nFileDuration, 30000);
  EXPECT_EQ(aFileData[1].qFileSize, 4000);
  EXPECT_FALSE(aFileData[1].bFileChanged);
  const std::string again = folder + "Again.jix11";
  save(again);
  std::string second = jixtest::readFile(again);
  // Only the saved file's own path in FileSaveInfo may differ; there is none here.
  EXPECT_EQ(second, first);

  // A playlist with its devices and two items in playlist form.
  int c2 = addCue("Q2");
  int p = addSub(c2, "P", "List");
  aSub[p].bPLRandom = true;
  aSub[p].bVideoRepeat = true;
  aSub[p].sPLLogicalDev[0] = "Front";
  aSub[p].sPLMastDBLevel[0] = "-10.0";
  aSub[p].fPLPan[0] = 0.5f;
  aSub[p].nPLFadeOutTime = 3000;
  aAud.ensureSize(6);
  aAud[3] = grAudDefForFile;
  aAud[3].sFileName = folder + "Sound/a.wav";
  aAud[3].fRelLevel = 65;
  aAud[3].nTransType = 1;
  aAud[3].nTransTime = 800;
  aAud[3].nNextAudIndex = 4;
  aAud[4] = grAudDefForFile;
  aAud[4].sFileName = "/elsewhere/b.wav";
  aAud[4].nEndAt = 20000;
  aSub[p].nFirstAudIndex = 3;
  gnLastAud = 4;
  save(path);
  const std::string withList = jixtest::readFile(path);
  gnLastAud = gnLastFileData = 0;
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastAud, 4);
  const tySub& pl = aSub[aCue[2].nFirstSubIndex];
  EXPECT_TRUE(pl.bPLRandom);
  EXPECT_TRUE(pl.bVideoRepeat);
  EXPECT_EQ(pl.sPLLogicalDev[0], "Front");
  EXPECT_EQ(pl.sPLMastDBLevel[0], "-10.0");
  EXPECT_NEAR(pl.fPLPan[0], 0.5f, 1e-6);
  EXPECT_EQ(pl.nPLFadeOutTime, 3000);
  ASSERT_EQ(pl.nFirstAudIndex, 3);
  EXPECT_FLOAT_EQ(aAud[3].fRelLevel, 65.0f);
  EXPECT_EQ(aAud[3].nTransType, 1);
  EXPECT_EQ(aAud[3].nTransTime, 800);
  EXPECT_EQ(aAud[3].sLogicalDev[0], "Front");  // playlist items take the playlist's devices
  EXPECT_EQ(aAud[4].sFileName, "/elsewhere/b.wav");
  EXPECT_EQ(aAud[4].nEndAt, 20000);
  save(again);
  EXPECT_EQ(jixtest::readFile(again), withList);

  // A file changed on disk since the save is analysed again.
  jixtest::writeFile(folder + "Sound/a.wav", std::string(10, 'b'));
  ASSERT_TRUE(load(path));
  EXPECT_TRUE(aFileData[1].bFileChanged);
  EXPECT_EQ(aFileData[1].nFileDuration, 0);
  gsCueFolder.clear();
  gnLastAud = gnLastFileData = 0;
}

// A file whose entry is kept from the save (unchanged on disk) gives the
// audio editor's waveform the widest view one analysed when it was added
// has: as many pixels as the file lasts in milliseconds, at least 2000.
TEST_F(Reader, AFileKeptFromTheSaveZoomsAsFarAsOneJustAnalysed) {
  const std::string folder = home.path() + "/Zoom/";
  fs::create_directories(folder);
  gsCueFolder = folder;
  jixtest::writeFile(folder + "long.wav", std::string(4000, 'a'));
  std::string modified;
  int64_t size = 0;
  ASSERT_TRUE(fileModifiedAndSize(folder + "long.wav", modified, size));
  const struct {
    int nDuration, nWidest;
  } kCases[] = {{600000, 600000}, {60000, 60000}, {1500, 2000}};
  const std::string path = folder + "Zoom.jix11";
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.nDuration);
    jixtest::writeFile(path, "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head>\r\n<Version>11.8.0</Version>\r\n"
                             "</Head>\r\n<Cue>\r\n<CueId>Q1</CueId>\r\n<Sub>\r\n<SubType>F</SubType>\r\n"
                             "<AudioFile>\r\n<FileName>$(Cue)\\long.wav</FileName>\r\n</AudioFile>\r\n</Sub>\r\n"
                             "</Cue>\r\n<Files>\r\n<File>\r\n<FileName>$(Cue)\\long.wav</FileName>\r\n"
                             "<FileModified>" + modified + "</FileModified>\r\n<FileSize>" + std::to_string(size) +
                             "</FileSize>\r\n<FileDuration>" + std::to_string(k.nDuration) +
                             "</FileDuration>\r\n<FileChannels>2</FileChannels>\r\n</File>\r\n</Files>\r\n"
                             "</Production>\r\n");
    ASSERT_TRUE(load(path));
    ASSERT_EQ(gnLastFileData, 1);
    EXPECT_FALSE(aFileData[1].bFileChanged);
    EXPECT_EQ(aFileData[1].nFileDuration, k.nDuration);
    EXPECT_EQ(aFileData[1].nMaxInnerWidth, k.nWidest);
  }
  gsCueFolder.clear();
  gnLastAud = gnLastFileData = 0;
}

TEST_F(Reader, OlderFormatCommandNotesRoundTripIntoSubCues) {
  addCue("Q1");
  int c2 = addCue("Q2");
  aCue[c2].sDescr = "Intro";
  int g = addSub(c2, "G", "");
  aSub[g].sGoToCue = "Q1";
  int c3 = addCue("Q3");
  int t = addSub(c3, "T", "");
  aSub[t].sSetPosCue = "Q1";
  aSub[t].nSetPosTime = 90000;
  const std::string path = home.path() + "/Old.jixq";
  gbSaveInOldFormat = true;
  save(path);
  gbSaveInOldFormat = false;
  const std::string text = jixtest::readFile(path);
  EXPECT_NE(text.find("<?xml version=\"1.0\"?>\r\n"), std::string::npos);
  EXPECT_NE(text.find("<Version>10.9.0</Version>"), std::string::npos);
  EXPECT_NE(text.find("<Description>Intro</Description>\r\n      <Description>$GoTo Q1</Description>\r\n"
                      "      <Sub>\r\n         <SubType>N</SubType>\r\n      </Sub>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<Description>$SetPos Q1 "), std::string::npos);

  gnLastCue = gnLastSub = 0;
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastCue, 3);
  EXPECT_EQ(aCue[2].sDescr, "GoTo Q1");
  int s2 = aCue[2].nFirstSubIndex;
  ASSERT_GT(s2, 0);
  EXPECT_EQ(aSub[s2].sSubType, "G");
  EXPECT_EQ(aSub[s2].sGoToCue, "Q1");
  int s3 = aCue[3].nFirstSubIndex;
  ASSERT_GT(s3, 0);
  EXPECT_EQ(aSub[s3].sSubType, "T");
  EXPECT_EQ(aSub[s3].sSetPosCue, "Q1");
  EXPECT_EQ(aSub[s3].nSetPosTime, 90000);
}

// The older format knows a go-to or set-position sub-cue at the head of a
// cue only as a command note: read back, the command takes the note's place
// and the cue keeps every other sub-cue. A version 10 file whose note is not
// the cue's first sub-cue keeps the sub-cues around it as well.
TEST_F(Reader, OlderFormatCommandNoteKeepsTheCuesOtherSubCues) {
  addCue("Q1");
  int c2 = addCue("Q2");
  aSub[addSub(c2, "G", "")].sGoToCue = "Q1";
  aSub[addSub(c2, "Q", "Call")].sCallCue = "Q1";
  aSub[addSub(c2, "Q", "Again")].sCallCue = "Q2";
  int c3 = addCue("Q3");
  int t = addSub(c3, "T", "");
  aSub[t].sSetPosCue = "Q1";
  aSub[t].nSetPosTime = 5000;
  aSub[addSub(c3, "G", "Back")].sGoToCue = "Q1";
  const std::string saved = home.path() + "/Old.jixq";
  gbSaveInOldFormat = true;
  save(saved);
  gbSaveInOldFormat = false;
  const std::string v10 = home.path() + "/v10.jixq";
  jixtest::writeFile(v10,
                     "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Version>10.2.0</Version></Head>\r\n"
                     "<Cue><CueId>Q1</CueId></Cue>\r\n"
                     "<Cue><CueId>Q2</CueId><Description>$goto Q1</Description>"
                     "<Sub><SubType>Q</SubType><SubDescription>Call</SubDescription><CallCue>Q1</CallCue></Sub>"
                     "<Sub><SubType>N</SubType></Sub>"
                     "<Sub><SubType>Q</SubType><SubDescription>Again</SubDescription><CallCue>Q1</CallCue></Sub>"
                     "</Cue>\r\n</Production>\r\n");

  const struct {
    const char* sCase;
    std::string sPath;
    int nCue;
    std::vector<std::string> aShape;  // type and description of each sub-cue in chain order
  } kCases[] = {
      {"a go-to saved in the older format", saved, 2, {"G GoTo Q1", "Q Call", "Q Again"}},
      {"a set-position saved in the older format", saved, 3, {"T SetPos Q1 5.000", "G Back"}},
      {"a version 10 note between two sub-cues", v10, 2, {"Q Call", "G goto Q1", "Q Again"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sCase);
    gnLastCue = gnLastSub = 0;
    ASSERT_TRUE(load(c.sPath));
    ASSERT_LE(c.nCue, gnLastCue);
    std::vector<std::string> aShape;
    int nPrev = -1;
    for (int s = aCue[c.nCue].nFirstSubIndex; s > 0 && aShape.size() < 10; s = aSub[s].nNextSubIndex) {
      aShape.push_back(aSub[s].sSubType.str() + " " + aSub[s].sSubDescr);
      EXPECT_EQ(aSub[s].nPrevSubIndex, nPrev) << "the chain runs both ways";
      EXPECT_EQ(aSub[s].nSubNo, static_cast<int>(aShape.size()));
      EXPECT_EQ(aSub[s].nCueIndex, c.nCue);
      nPrev = s;
    }
    EXPECT_EQ(aShape, c.aShape);
    EXPECT_TRUE(sanityCheck()) << "the check before a save finds the cues whole";
  }
}

// A cue label may hold blanks ("Act 1"): a go-to or set-position note of
// the older format finds such a target, while a note whose first word names
// a cue reads as it always has.
TEST_F(Reader, OlderFormatCommandNoteFindsATargetWhoseLabelHasBlanks) {
  addCue("Act 1");
  aSub[addSub(addCue("Q2"), "G", "")].sGoToCue = "Act 1";
  int t = addSub(addCue("Q3"), "T", "");
  aSub[t].sSetPosCue = "Act 1";
  aSub[t].nSetPosTime = 90000;
  // A cue whose label is the target's first word: the older format does not
  // quote labels, so only the reader's rule keeps the target the user saved.
  addCue("Act");
  const std::string saved = home.path() + "/Old.jixq";
  gbSaveInOldFormat = true;
  save(saved);
  gbSaveInOldFormat = false;
  const std::string v10 = home.path() + "/v10.jixq";
  jixtest::writeFile(v10,
                     "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Version>10.2.0</Version></Head>\r\n"
                     "<Cue><CueId>Act</CueId></Cue>\r\n<Cue><CueId>Act 1</CueId></Cue>\r\n"
                     "<Cue><CueId>Q3</CueId><Description>$goto Act 1</Description>"
                     "<Sub><SubType>N</SubType></Sub></Cue>\r\n"
                     "<Cue><CueId>Q4</CueId><Description>$setpos Act 2 later</Description>"
                     "<Sub><SubType>N</SubType></Sub></Cue>\r\n</Production>\r\n");

  const struct {
    const char* sCase;
    std::string sPath;
    int nCue;
    std::string sRead;  // the cue's first sub-cue: its type and target
  } kCases[] = {
      {"a go-to saved in the older format beside a cue Act", saved, 2, "G Act 1"},
      {"a set-position saved in the older format beside a cue Act", saved, 3, "T Act 1 at 90000"},
      {"a version 10 go-to whose first word names a cue", v10, 3, "G Act"},
      {"a version 10 set-position read at its first words", v10, 4, "T Act at 2000"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sCase);
    gnLastCue = gnLastSub = 0;
    ASSERT_TRUE(load(c.sPath));
    ASSERT_LE(c.nCue, gnLastCue);
    const int s = aCue[c.nCue].nFirstSubIndex;
    ASSERT_GT(s, 0);
    const tySub& r = aSub[s];
    std::string sRead = r.sSubType.str();
    if (r.sSubType == "G") sRead += " " + r.sGoToCue;
    if (r.sSubType == "T") sRead += " " + r.sSetPosCue + " at " + std::to_string(r.nSetPosTime);
    EXPECT_EQ(sRead, c.sRead);
  }
}

// Saved in the older format and opened again, every go-to and set-position
// sub-cue at the head of its cue comes back as the sub-cue it was, with its
// target, its time to the millisecond and its start: also one whose time is
// not set yet or holds a word, one whose target names no cue, and one that
// waits after its cue starts or for the operator.
TEST_F(Reader, OlderFormatSaveKeepsEveryHeadGoToAndSetPosition) {
  addCue("Act 1");
  addCue("Act");
  const struct {
    const char* sCase;
    const char* sType;
    const char* sTarget;
    int nTime;
    int nRelStartMode = 0, nRelStartTime = -2;
  } kCases[] = {
      {"a time in thousandths", "T", "Act 1", 1234},
      {"a time over a minute in thousandths", "T", "Act", 61005},
      {"a time not set yet", "T", "Act 1", -2},
      {"a time at the start", "T", "Act", -3},
      {"a time at the end", "T", "Act", -1},
      {"a set-position whose target names no cue", "T", "Gone", 5000},
      {"a go-to whose target names no cue", "G", "Gone", 0},
      {"a set-position started 2 s after its cue", "T", "Act", 1000, 1, 2000},
      {"a go-to started by the operator", "G", "Act 1", 0, 4, -2},
  };
  std::vector<int> aCuePtr;
  for (const auto& k : kCases) {
    const int c = addCue("C" + std::to_string(aCuePtr.size()));
    aCuePtr.push_back(c);
    const int s = addSub(c, k.sType, "");
    if (std::string(k.sType) == "G") {
      aSub[s].sGoToCue = k.sTarget;
    } else {
      aSub[s].sSetPosCue = k.sTarget;
      aSub[s].nSetPosTime = k.nTime;
    }
    aSub[s].nRelStartMode = k.nRelStartMode;
    aSub[s].nRelStartTime = k.nRelStartTime;
  }
  const std::string path = home.path() + "/Old.jixq";
  gbSaveInOldFormat = true;
  save(path);
  gbSaveInOldFormat = false;
  gnLastCue = gnLastSub = 0;
  ASSERT_TRUE(load(path));
  for (size_t i = 0; i < aCuePtr.size(); ++i) {
    const auto& k = kCases[i];
    SCOPED_TRACE(k.sCase);
    ASSERT_LE(aCuePtr[i], gnLastCue);
    const int s = aCue[aCuePtr[i]].nFirstSubIndex;
    ASSERT_GT(s, 0);
    const tySub& r = aSub[s];
    std::string sRead = r.sSubType.str();
    if (r.sSubType == "G") sRead += " " + r.sGoToCue;
    if (r.sSubType == "T") sRead += " " + r.sSetPosCue + " at " + std::to_string(r.nSetPosTime);
    const std::string sWant = std::string(k.sType) + " " + k.sTarget +
                              (std::string(k.sType) == "T" ? " at " + std::to_string(k.nTime) : "");
    EXPECT_EQ(sRead, sWant);
    EXPECT_EQ(r.nRelStartMode, k.nRelStartMode);
    EXPECT_EQ(r.nRelStartTime, k.nRelStartTime);
    EXPECT_EQ(r.nNextSubIndex, -1) << "no note is left beside the sub-cue";
  }
}

// A set-position note whose time is no time ("later") is a reminder, not a
// jump to the start: it stays a note, while a time in any written form
// converts.
TEST_F(Reader, Version10SetPositionNoteWithoutATimeStaysANote) {
  const std::string path = home.path() + "/v10.jixq";
  jixtest::writeFile(path,
                     "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Version>10.2.0</Version></Head>\r\n"
                     "<Cue><CueId>Q1</CueId><Description>$setpos Q1 later</Description>"
                     "<Sub><SubType>N</SubType></Sub></Cue>\r\n"
                     "<Cue><CueId>Q2</CueId><Description>$SetPos Q1 .5</Description>"
                     "<Sub><SubType>N</SubType></Sub></Cue>\r\n"
                     "<Cue><CueId>Q3</CueId><Description>$setpos Q1 1:30</Description>"
                     "<Sub><SubType>N</SubType></Sub></Cue>\r\n</Production>\r\n");
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastCue, 3);
  const tySub& note = aSub[aCue[1].nFirstSubIndex];
  EXPECT_EQ(note.sSubType, "N");
  EXPECT_EQ(aCue[1].sDescr, "$setpos Q1 later");
  const struct {
    int nCue, nTime;
  } kConverted[] = {{2, 500}, {3, 90000}};
  for (const auto& c : kConverted) {
    const tySub& t = aSub[aCue[c.nCue].nFirstSubIndex];
    EXPECT_EQ(t.sSubType, "T") << c.nCue;
    EXPECT_EQ(t.sSetPosCue, "Q1") << c.nCue;
    EXPECT_EQ(t.nSetPosTime, c.nTime) << c.nCue;
  }
}

TEST_F(Reader, Version10RunAndOpenNotesBecomeRunProgramSubCues) {
  const std::string path = home.path() + "/v10.jixq";
  jixtest::writeFile(path,
                     "<?xml version=\"1.0\"?>\r\n<Production>\r\n<Head><Version>10.2.0</Version></Head>\r\n"
                     "<Cue><CueId>Q1</CueId><Description>$runh notepad.exe /p x.txt</Description>"
                     "<Sub><SubType>N</SubType></Sub></Cue>\r\n"
                     "<Cue><CueId>Q2</CueId><Description>$open \"$(Cue)\\notes.pdf\"</Description>"
                     "<Sub><SubType>N</SubType></Sub></Cue>\r\n"
                     "<Cue><CueId>Q3</CueId><Description>$goto Q9</Description>"
                     "<Sub><SubType>N</SubType></Sub></Cue>\r\n</Production>\r\n");
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastCue, 3);
  const tySub& r1 = aSub[aCue[1].nFirstSubIndex];
  EXPECT_EQ(r1.sSubType, "R");
  EXPECT_EQ(r1.sRPFileName, "notepad.exe");
  EXPECT_EQ(r1.sRPParams, "/p x.txt");
  EXPECT_TRUE(r1.bRPHide);
  EXPECT_EQ(aCue[1].sDescr, "runh notepad.exe /p x.txt");
  const tySub& r2 = aSub[aCue[2].nFirstSubIndex];
  EXPECT_EQ(r2.sSubType, "R");
  EXPECT_EQ(r2.sRPFileName, home.path() + "/notes.pdf");
  EXPECT_FALSE(r2.bRPHide);
  // A go-to note whose target does not exist stays a note.
  EXPECT_EQ(aSub[aCue[3].nFirstSubIndex].sSubType, "N");
  EXPECT_EQ(aCue[3].sDescr, "$goto Q9");
}

TEST_F(Reader, LevelChangesWriteTheirTargetsSlotsAndRoundTrip) {
  int c1 = addCue("Q1");
  int pl = addSub(c1, "P", "Playlist");
  aSub[pl].sPLLogicalDev[0] = "Front";
  aSub[pl].sPLLogicalDev[1] = "Rear";
  // An audio file on sixteen outputs, and a video.
  int f = addSub(c1, "F", "Sixteen");
  int item = addItem(f, "/elsewhere/sixteen.wav");
  for (int d = 0; d < 16; ++d) {
    const std::string out = "Out" + std::to_string(d);
    grProd.aAudioLogicalDevs[d].sLogicalDev = out;
    grProd.aAudioLogicalDevs[d].nDevType = 0;
    grProd.aAudioLogicalDevs[d].nNumChans = 2;
    aAud[item].sLogicalDev[d] = out;
  }
  int video = addSub(c1, "A", "Video");
  int c2 = addCue("Q2");
  // Absolute, aimed at the playlist: its two slots only, slot 1 left out.
  int l1 = addSub(c2, "L", "Fade playlist");
  tySub& a = aSub[l1];
  a.sLCCue = "Q1";
  a.nLCSubNo = 1;
  a.bLCSameLevel = true;
  a.bLCSameTime = false;
  a.sLCReqdDBLevel[0] = "-6";
  a.fLCReqdPan[0] = 0.5f;
  a.nLCTime[0] = 2500;
  a.bLCInclude[1] = false;
  a.nLCType = encodeFadeType("lin");
  a.nLCStartAt = 1200;
  // Relative, aimed at the audio file: all sixteen of its slots.
  int l2 = addSub(c2, "L", "Lift");
  tySub& r = aSub[l2];
  r.nLCAbsRel = 1;
  r.sLCCue = "Q1";
  r.nLCSubNo = 2;
  for (int d = 0; d < 16; ++d) r.sLCReqdDBLevel[d] = "+3.0";
  r.sLCReqdDBLevel[4] = "-1.5";
  // A video target has slot 0 alone; no known target has none.
  int l3 = addSub(c2, "L", "Video");
  aSub[l3].sLCCue = "Q1";
  aSub[l3].nLCSubNo = 3;
  aSub[l3].sLCReqdDBLevel[0] = "-INF";
  int l4 = addSub(c2, "L", "Unresolved");
  linkAsTheProgramDoes();
  ASSERT_TRUE(aSub[l1].bLCTargetIsP && aSub[l2].bLCTargetIsF && aSub[l3].bLCTargetIsA);

  const std::string path = home.path() + "/Levels.jix11";
  save(path);
  const std::string first = jixtest::readFile(path);
  auto count = [&](const std::string& s) { return occurrences(first, s, 0); };
  EXPECT_NE(first.find("<LCReqdDBLevel0>-6.0</LCReqdDBLevel0>"), std::string::npos);
  EXPECT_NE(first.find("<LCInclude1>" + booleanToString(false) + "</LCInclude1>"),
            std::string::npos);
  // The excluded slot has no level, and the playlist has no slots beyond 1.
  EXPECT_NE(first.find("</LCInclude1>\r\n         <LCType>"), std::string::npos);
  EXPECT_NE(first.find("<LCReqdDBLevel4>-1.5</LCReqdDBLevel4>"), std::string::npos);
  EXPECT_EQ(count("<LCReqdDBLevel15>+3.0</LCReqdDBLevel15>"), 1);
  EXPECT_EQ(count("<LCReqdDBLevel0>"), 3);   // the playlist, all sixteen, the video
  EXPECT_EQ(count("<LCReqdDBLevel2>"), 1);   // only the relative change has slot 2
  EXPECT_EQ(count("<LCSameLevel>"), 4);      // always written
  EXPECT_EQ(count("<LCAbsRel>"), 1);         // 0 is the default
  EXPECT_EQ(count("<LCTime"), 1);
  EXPECT_NE(first.find("<LCReqdDBLevel0>-INF</LCReqdDBLevel0>"), std::string::npos);

  std::vector<tySub> subs;
  for (int s = 1; s <= gnLastSub; ++s) subs.push_back(aSub[s]);
  gnLastCue = gnLastSub = 0;
  ASSERT_TRUE(load(path));
  ASSERT_TRUE(messages().empty()) << boxLog.text();
  ASSERT_EQ(gnLastSub, 7);
  for (int s : {l1, l2, l3, l4}) {
    const tySub& o = subs[s - 1];
    const tySub& b = aSub[s];
    EXPECT_EQ(b.sSubType, "L");
    EXPECT_EQ(b.sLCCue, o.sLCCue);
    EXPECT_EQ(b.nLCSubNo, o.nLCSubNo);
    EXPECT_EQ(b.nLCAbsRel, o.nLCAbsRel);
    EXPECT_EQ(b.bLCSameLevel, o.bLCSameLevel);
    EXPECT_EQ(b.bLCSameTime, o.bLCSameTime);
    EXPECT_FALSE(b.bLCSameTimeUnset);  // the value read stands
    EXPECT_EQ(b.nLCType, o.nLCType);
    EXPECT_EQ(b.nLCStartAt, o.nLCStartAt);
    for (int d = 0; d < 16; ++d) {
      SCOPED_TRACE("sub " + std::to_string(s) + " slot " + std::to_string(d));
      EXPECT_EQ(b.bLCInclude[d], o.bLCInclude[d]);
      EXPECT_EQ(b.fLCReqdPan[d], o.fLCReqdPan[d]);
      EXPECT_EQ(b.nLCTime[d], o.nLCTime[d]);
      const std::string want = o.nLCAbsRel == 0 ? readDBLevel(o.sLCReqdDBLevel[d]) : o.sLCReqdDBLevel[d];
      if (b.bLCInclude[d]) {
        EXPECT_EQ(b.sLCReqdDBLevel[d], want);
      }
    }
    // The target is found again from the label and number.
    EXPECT_EQ(b.bLCTargetIsA, o.bLCTargetIsA);
    EXPECT_EQ(b.bLCTargetIsF, o.bLCTargetIsF);
    EXPECT_EQ(b.bLCTargetIsP, o.bLCTargetIsP);
    EXPECT_EQ(b.nLCCuePtr, o.nLCCuePtr);
    EXPECT_EQ(b.nLCSubPtr, o.nLCSubPtr);
    EXPECT_EQ(b.nLCAudPtr, o.nLCAudPtr);
    if (b.nLCSubPtr > 0) {
      EXPECT_EQ(b.nLCSubRef, aSub[b.nLCSubPtr].nSubRef);
    }
  }
  EXPECT_EQ(aSub[l1].nLCSubPtr, pl);
  EXPECT_EQ(aSub[l2].nLCAudPtr, item);
  EXPECT_EQ(aSub[l3].nLCSubPtr, video);
  EXPECT_EQ(aSub[l4].nLCSubPtr, -1);
  EXPECT_EQ(aSub[l1].sLCReqdDBLevel[0], "-6.0");
  EXPECT_FLOAT_EQ(aSub[l1].fLCReqdLevel[0], dbStringToLevel("-6.0"));
  EXPECT_EQ(aSub[l3].sLCReqdDBLevel[0], "-INF");
  EXPECT_FLOAT_EQ(aSub[l3].fLCReqdLevel[0], 0.0f);
  // A relative change becomes its gain factor.
  EXPECT_FLOAT_EQ(aSub[l2].fLCReqdLevel[0], dbSingleToLevel(3.0f));
  EXPECT_FLOAT_EQ(aSub[l2].fLCReqdLevel[4], dbSingleToLevel(-1.5f));
  EXPECT_EQ(aSub[pl].sPLLogicalDev[1], "Rear");
  const std::string again = home.path() + "/Again.jix11";
  save(again);
  EXPECT_EQ(jixtest::readFile(again), first);
}

// A file that gives one time for all devices while its slots hold others
// runs every device for the first one's time, and the change is that long.
TEST_F(Reader, ALevelChangeWithOneTimeForAllIsAsLongAsThatTime) {
  int c1 = addCue("Q1");
  int pl = addSub(c1, "P", "Playlist");
  aSub[pl].sPLLogicalDev[0] = "Front";
  aSub[pl].sPLLogicalDev[1] = "Rear";
  int c2 = addCue("Q2");
  int l = addSub(c2, "L", "Fade playlist");
  aSub[l].sLCCue = "Q1";
  aSub[l].nLCSubNo = 1;
  aSub[l].bLCSameTime = false;
  aSub[l].bLCInclude[0] = aSub[l].bLCInclude[1] = true;
  aSub[l].nLCTime[0] = 2000;
  aSub[l].nLCTime[1] = 5000;
  linkAsTheProgramDoes();
  const std::string path = home.path() + "/OneTime.jix11";
  save(path);
  std::string text = jixtest::readFile(path);
  const std::string sOff = "<LCSameTime>" + booleanToString(false) + "</LCSameTime>";
  const size_t at = text.find(sOff);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, sOff.size(), "<LCSameTime>" + booleanToString(true) + "</LCSameTime>");
  ASSERT_NE(text.find("<LCTime1>5000</LCTime1>"), std::string::npos);
  jixtest::writeFile(path, text);
  gnLastCue = gnLastSub = 0;
  ASSERT_TRUE(load(path));
  ASSERT_TRUE(aSub[l].bLCSameTime);
  EXPECT_EQ(aSub[l].nLCTime[1], 2000);
  EXPECT_EQ(aSub[l].nLCMaxTime, 2000);
  EXPECT_EQ(aSub[l].nSubDuration, 2000);
}

// A program's parameters name files of the production's folder wherever a
// path begins in them (at the start, after a blank, a quote or "="): those
// move with the production, as its program file and its start folder do
// (the folder itself too, as a folder dialog gives it, without its
// separator). The folder's text inside another path names another folder
// and stays.
TEST_F(Reader, ARunProgramsFilesInItsFolderMoveWithTheProduction) {
  const std::string a = home.path() + "/Show/", b = home.path() + "/Tour/";
  fs::create_directories(a);
  fs::create_directories(b);
  const std::string aBare = a.substr(0, a.size() - 1);
  struct Case { std::string params, moved, folder, movedFolder; };
  const Case cases[] = {
      {a + "notes.txt", b + "notes.txt", aBare, b},
      {"-f " + a + "cues/one.txt", "-f " + b + "cues/one.txt", a + "tools", b + "tools"},
      {"\"" + a + "my notes.txt\" -v", "\"" + b + "my notes.txt\" -v", a, b},
      {"--file=" + a + "x.cfg", "--file=" + b + "x.cfg", "/opt/tools", "/opt/tools"},
      {"-i " + a + "a.txt -o " + a + "b.txt", "-i " + b + "a.txt -o " + b + "b.txt", "", ""},
      {"/mnt/copy" + a + "c.txt", "/mnt/copy" + a + "c.txt", aBare + "case", aBare + "case"},
      {"--scene 3", "--scene 3", "", ""},
  };
  gsCueFolder = a;
  for (const Case& c : cases) {
    const int q = addCue("Q" + std::to_string(gnLastCue + 1));
    const int r = addSub(q, "R", "Run");
    aSub[r].sRPFileName = a + "show-lights";
    aSub[r].sRPParams = c.params;
    aSub[r].sRPStartFolder = c.folder;
  }
  save(a + "show.jix11");
  fs::copy_file(a + "show.jix11", b + "show.jix11");
  ASSERT_TRUE(load(b + "show.jix11"));
  ASSERT_EQ(gnLastCue, static_cast<int>(std::size(cases)));
  for (int i = 0; i < gnLastCue; ++i) {
    const tySub& r = aSub[aCue[i + 1].nFirstSubIndex];
    EXPECT_EQ(r.sRPFileName, b + "show-lights");
    EXPECT_EQ(r.sRPParams, cases[i].moved) << cases[i].params;
    EXPECT_EQ(r.sRPStartFolder, cases[i].movedFolder) << cases[i].folder;
  }
}

TEST_F(Reader, LightingSubCuesWriteTheirItemStringsInSlotOrderAndRoundTrip) {
  int c1 = addCue("Q1");
  int k1 = addSub(c1, "K", "Warm wash");
  tySub& a = aSub[k1];
  a.sLTLogicalDev = "Desk";
  a.aDMXSendItem[0].sDMXItemStr = "1-4@80 // wash";
  a.aDMXSendItem[3].sDMXItemStr = "12@d255f2";
  // The lighting panel splits each item it takes; the reader does the same.
  unpackDMXSendItemStr(a.aDMXSendItem[0]);
  unpackDMXSendItemStr(a.aDMXSendItem[3]);
  a.nLTDefFadeAction = 2;
  a.nLTDefFadeUserTime = 1500;
  a.nLTFadeOutOthersAction = 1;
  int k2 = addSub(c1, "K", "Defaults");
  aSub[k2].nLTDefFadeAction = 7;  // not a known action: written as the default "Prod"

  const std::string path = home.path() + "/Lights.jix11";
  save(path);
  const std::string first = jixtest::readFile(path);
  EXPECT_NE(first.find("<LTDMXItemStr>1-4@80 // wash</LTDMXItemStr>\r\n"
                       "         <LTDMXItemStr>12@d255f2</LTDMXItemStr>\r\n"
                       "         <LTDefFadeAction>User</LTDefFadeAction>\r\n"
                       "         <LTDefFadeUserTime>1500</LTDefFadeUserTime>\r\n"
                       "         <LTFadeOutOthersAction>Def</LTFadeOutOthersAction>\r\n"
                       "      </Sub>"),
            std::string::npos);
  // The second writes its (empty) device alone.
  EXPECT_NE(first.find("<SubDescription>Defaults</SubDescription>\r\n"
                       "         <LTLogicalDev></LTLogicalDev>\r\n      </Sub>"),
            std::string::npos);

  const tySub orig = aSub[k1];
  gnLastCue = gnLastSub = 0;
  ASSERT_TRUE(load(path));
  ASSERT_TRUE(messages().empty()) << boxLog.text();
  ASSERT_EQ(gnLastSub, 2);
  const tySub& b = aSub[k1];
  EXPECT_EQ(b.sLTLogicalDev, "Desk");
  // Packed: slots 0 and 3 come back as 0 and 1.
  EXPECT_EQ(b.aDMXSendItem[0], orig.aDMXSendItem[0]);
  EXPECT_EQ(b.aDMXSendItem[1], orig.aDMXSendItem[3]);
  EXPECT_EQ(b.aDMXSendItem[2], grSubDefForFile.aDMXSendItem[2]);
  EXPECT_EQ(b.aDMXSendItem[3], grSubDefForFile.aDMXSendItem[3]);
  EXPECT_EQ(b.nLTDMXItemCount, 2);
  EXPECT_EQ(b.nLTDefFadeAction, 2);
  EXPECT_EQ(b.nLTDefFadeUserTime, 1500);
  EXPECT_EQ(b.nLTFadeOutOthersAction, 1);
  EXPECT_EQ(b.nLTFadeOutOthersUserTime, orig.nLTFadeOutOthersUserTime);
  EXPECT_EQ(aSub[k2].nLTDefFadeAction, 1);
  EXPECT_EQ(aSub[k2].nLTDMXItemCount, 0);
  const std::string again = home.path() + "/Again.jix11";
  save(again);
  EXPECT_EQ(jixtest::readFile(again), first);
}

namespace {

tyCtrlSend ctrlMessage(const std::string& dev, int devType) {
  tyCtrlSend m;
  m.sCMLogicalDev = dev;
  m.nCSDevType = devType;
  return m;
}

}  // namespace

TEST_F(Reader, ControlSendMessagesOfEveryDeviceKindRoundTripPacked) {
  int c1 = addCue("Q1");
  int ms = addSub(c1, "M", "Sends");
  auto& cs = aSub[ms].aCtrlSend;
  cs[2] = ctrlMessage("Console", 5);  // show-control set: control number and value
  cs[2].nMSMsgType = 6;
  cs[2].nMSChannel = 1;
  cs[2].nMSParam1 = 127;
  cs[2].nMSParam2 = 6;
  cs[2].sMSQNumber = "12";
  cs[2].sMSQList = "64";
  cs[5] = ctrlMessage("Console", 5);  // free format
  cs[5].nMSMsgType = 8;
  cs[5].sEnteredString = "F0 7F 00 F7";
  cs[6] = ctrlMessage("Serial", 6);
  cs[6].nEntryMode = 1;
  cs[6].bAddCR = false;
  cs[6].bAddLF = true;
  cs[6].sEnteredString = "01 02";
  cs[7] = ctrlMessage("Mixer", 7);
  cs[7].bIsOSC = true;
  cs[7].nOSCCmdType = 4;
  cs[7].sOSCItemString = "3";
  cs[7].nOSCMuteAction = 1;
  cs[8] = ctrlMessage("Relay", 7);
  cs[8].sEnteredString = "GO";
  cs[9] = ctrlMessage("Web", 8);
  cs[9].sEnteredString = "GET /go?x=1&y=<2>";
  cs[10] = ctrlMessage("Console", 5);  // show-control go
  cs[10].nMSMsgType = 6;
  cs[10].nMSParam2 = 1;
  cs[10].sMSQNumber = "5";
  cs[10].sMSQList = "1";
  cs[11] = ctrlMessage("Mixer", 7);
  cs[11].bIsOSC = true;
  cs[11].nOSCCmdType = 2;
  cs[11].bOSCItemPlaceHolder = true;
  cs[11].bOSCReloadNames = true;
  cs[12] = ctrlMessage("   ", 5);  // a blank device: not a message
  cs[13] = ctrlMessage("Console", 5);  // OSC over MIDI: its typed text
  cs[13].nMSMsgType = 9;
  cs[13].sEnteredString = "/go 5";

  const std::string path = home.path() + "/Sends.jix11";
  save(path);
  const std::string first = jixtest::readFile(path);
  auto has = [&](const std::string& s) { return first.find(s) != std::string::npos; };
  EXPECT_FALSE(has("<ControlMessage0>"));
  EXPECT_TRUE(has("<MSCtrlNumber>12</MSCtrlNumber>"));
  EXPECT_TRUE(has("<MSQNumber>5</MSQNumber>"));
  EXPECT_EQ(first.find("<MSQNumber>12</MSQNumber>"), std::string::npos);
  EXPECT_TRUE(has("<MSMsgType>FREE</MSMsgType>"));
  EXPECT_TRUE(has("<MSMsgType>OSCMIDI</MSMsgType>\r\n            <MIDIData>/go 5</MIDIData>"));
  EXPECT_TRUE(has("<RS232EntryMode>Hex</RS232EntryMode>"));
  EXPECT_TRUE(has("<OSCCmdType>mutechannel</OSCCmdType>"));
  EXPECT_TRUE(has("<OSCItemPlaceHolder>"));
  EXPECT_TRUE(has("<NetworkData>GO</NetworkData>"));
  EXPECT_TRUE(has("<HTTPData>GET /go?x=1&amp;y=&lt;2&gt;</HTTPData>"));

  std::vector<tyCtrlSend> used;
  for (int k : {2, 5, 6, 7, 8, 9, 10, 11, 13}) used.push_back(cs[k]);
  gnLastCue = gnLastSub = 0;
  ASSERT_TRUE(load(path));
  ASSERT_TRUE(messages().empty()) << boxLog.text();
  ASSERT_EQ(gnLastSub, 1);
  auto& back = aSub[1].aCtrlSend;
  for (size_t k = 0; k < 16; ++k) {
    SCOPED_TRACE("message " + std::to_string(k));
    if (k >= used.size()) {
      EXPECT_EQ(back[k], tyCtrlSend{});
      continue;
    }
    // The device kind comes from the production's devices, which the device
    // map brings after reading; take it over here, with the display text
    // made from it (no file holds that text).
    back[k].nCSDevType = used[k].nCSDevType;
    back[k].sDisplayInfo = used[k].sDisplayInfo;
    EXPECT_EQ(back[k], used[k]);
  }
  const std::string again = home.path() + "/Again.jix11";
  save(again);
  EXPECT_EQ(jixtest::readFile(again), first);
}

TEST_F(Reader, OlderFormatSplitsControlSendsIntoSubsOfTenAndNamesFreeMidi) {
  int c1 = addCue("Q1");
  int ms = addSub(c1, "M", "Many");
  aSub[ms].nRelStartMode = 2;
  aSub[ms].nRelStartTime = 100;
  for (int k = 0; k < 12; ++k) {
    aSub[ms].aCtrlSend[k] = ctrlMessage("Console", 5);
    aSub[ms].aCtrlSend[k].nMSMsgType = k == 0 ? 8 : 4;
  }
  std::string text;
  tyXMLOut out;
  out.pText = &text;
  gbSaveInOldFormat = true;
  unloadGrid(out, true, false, false);
  gbSaveInOldFormat = false;
  auto count = [&](const std::string& s) { return occurrences(text, s, 0); };
  EXPECT_EQ(count("<Sub>"), 2);
  EXPECT_EQ(count("<ControlMessage>"), 12);
  const size_t second = text.find("<Sub>", text.find("<Sub>") + 1);
  EXPECT_EQ(count("<MSMsgType>MIDI</MSMsgType>"), 1);
  EXPECT_EQ(occurrences(text, "<ControlMessage>", second), 2);
}

// The Sub element that carries the eleventh and later messages of such a
// control send starts with the element before it, whatever start the
// sub-cue has: read back, every message goes at the moment the sub-cue's
// own start gives, none later, and none waits for a Go of its own.
TEST_F(Reader, OlderFormatMessagesPastTheTenthStartWithTheFirstTen) {
  const std::string path = home.path() + "/Split.jixq";
  for (const int nMode : {JIX_RELSTART_AS_CUE, JIX_RELSTART_AS_PREV_SUB, JIX_RELSTART_AE_PREV_SUB,
                          JIX_RELSTART_MANUAL}) {
    SCOPED_TRACE(decodeRelStartMode(nMode));
    gnLastCue = gnLastSub = gnLastAud = 0;
    grProd = grProdDef;
    grProd.aCtrlSendLogicalDevs[0].sLogicalDev = "Console";
    grProd.aCtrlSendLogicalDevs[0].nDevType = 5;
    const int q1 = addCue("Q1");
    addSub(q1, "N", "First");
    const int ms = addSub(q1, "M", "Many");
    aSub[ms].nRelStartMode = nMode;
    if (nMode != JIX_RELSTART_MANUAL) aSub[ms].nRelStartTime = 1500;
    const int nTime = aSub[ms].nRelStartTime;
    for (int k = 0; k < 12; ++k) {
      aSub[ms].aCtrlSend[k] = ctrlMessage("Console", 5);
      aSub[ms].aCtrlSend[k].nMSMsgType = 4;
      aSub[ms].aCtrlSend[k].nMSParam1 = k + 1;
    }
    linkAsTheProgramDoes();
    gbSaveInOldFormat = true;
    save(path);
    gbSaveInOldFormat = false;
    gnLastCue = gnLastSub = gnLastAud = 0;
    ASSERT_TRUE(load(path));
    const int first = aCue[getCuePtr("Q1")].nFirstSubIndex;
    ASSERT_GT(first, 0);
    const int tens = aSub[first].nNextSubIndex;
    ASSERT_GT(tens, 0);
    const int rest = aSub[tens].nNextSubIndex;
    ASSERT_GT(rest, 0);
    EXPECT_EQ(aSub[tens].nRelStartMode, nMode);
    EXPECT_EQ(aSub[tens].nRelStartTime, nTime);
    EXPECT_EQ(aSub[tens].aCtrlSend[9].nMSParam1, 10);
    EXPECT_EQ(aSub[rest].sSubType, "M");
    EXPECT_EQ(aSub[rest].aCtrlSend[0].nMSParam1, 11);
    EXPECT_EQ(aSub[rest].aCtrlSend[1].nMSParam1, 12);
    EXPECT_EQ(aSub[rest].nRelStartMode, JIX_RELSTART_AS_PREV_SUB);
    EXPECT_LE(aSub[rest].nRelStartTime, 0);
  }
}

// In the older format a control send of more than ten messages, or one that
// plays a MIDI file among other messages, takes two Sub elements: the
// sub-cue numbers that level changes and stop rows name count the elements,
// so a level change still finds the audio file after such a control send,
// and a stop aimed at the control send finds its last element (the file's).
TEST_F(Reader, OlderFormatSubCueNumbersCountItsSubElements) {
  struct Case {
    const char* sName;
    int nMessages;  // program changes before the MIDI file, if any
    bool bMidiFile;
    int nAudioSubNo, nSendSubNo;  // as written, and as read back
  } cases[] = {
      {"a MIDI file alone", 0, true, 2, 1},
      {"a MIDI file after a program change", 1, true, 3, 2},
      {"twelve messages", 12, false, 3, 2},
      {"two messages", 2, false, 2, 1},
  };
  const std::string folder = home.path() + "/Show/";
  fs::create_directories(folder);
  gsCueFolder = folder;
  jixtest::writeFile(folder + "tune.mid", "MThd");
  jixtest::writeFile(folder + "song.wav", std::string(4000, 'a'));
  setFileTypeList();  // ".mid" is a MIDI file, as after start-up
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sName);
    gnLastCue = gnLastSub = gnLastAud = 0;
    grProd = grProdDef;
    addStereoOutputs();
    grProd.aCtrlSendLogicalDevs[0].sLogicalDev = "Synth";
    grProd.aCtrlSendLogicalDevs[0].nDevType = 5;
    const int q1 = addCue("Q1");
    const int send = addSub(q1, "M", "Send");
    for (int k = 0; k < c.nMessages; ++k) {
      tyCtrlSend& m = aSub[send].aCtrlSend[k] = ctrlMessage("Synth", 5);
      m.nMSMsgType = 1;
      m.nMSChannel = 1;
      m.nMSParam1 = k + 1;
    }
    if (c.bMidiFile) {
      tyCtrlSend& m = aSub[send].aCtrlSend[c.nMessages] = ctrlMessage("Synth", 5);
      m.nMSMsgType = 10;
      m.nMidiFileAudPtr = addItem(send, folder + "tune.mid");
    }
    const int song = addSub(q1, "F", "Song");
    aAud[addItem(song, folder + "song.wav")].sLogicalDev[0] = "Front";
    const int q2 = addCue("Q2");
    const int fade = addSub(q2, "L", "Fade");
    aSub[fade].sLCCue = "Q1";
    aSub[fade].nLCSubNo = 2;
    aSub[fade].sLCReqdDBLevel[0] = "-6";
    const int stop = addSub(q2, "S", "Stop");
    aSub[stop].nSFRAction[0] = 2;
    aSub[stop].nSFRCueType[0] = 12;
    aSub[stop].sSFRCue[0] = "Q1";
    aSub[stop].nSFRSubNo[0] = 1;
    linkAsTheProgramDoes();
    ASSERT_EQ(aSub[fade].nLCSubPtr, song);
    ASSERT_EQ(aSub[stop].nSFRSubPtr[0], send);

    const std::string path = folder + "Legacy.jixq";
    gbSaveInOldFormat = true;
    save(path);
    gbSaveInOldFormat = false;
    const std::string text = jixtest::readFile(path);
    EXPECT_NE(text.find("<LCSubNo>" + std::to_string(c.nAudioSubNo) + "</LCSubNo>"), std::string::npos) << text;
    EXPECT_NE(text.find("<SFRSubNo0>" + std::to_string(c.nSendSubNo) + "</SFRSubNo0>"), std::string::npos)
        << text;

    gnLastCue = gnLastSub = gnLastAud = 0;
    ASSERT_TRUE(load(path));
    const int q2Read = getCuePtr("Q2");
    ASSERT_GT(q2Read, 0);
    const int fadeRead = aCue[q2Read].nFirstSubIndex;
    ASSERT_GT(fadeRead, 0);
    const int stopRead = aSub[fadeRead].nNextSubIndex;
    ASSERT_GT(stopRead, 0);
    const int target = aSub[fadeRead].nLCSubPtr;
    ASSERT_GT(target, 0);
    EXPECT_EQ(aSub[target].sSubType, "F");
    ASSERT_GT(aSub[target].nFirstAudIndex, 0);
    EXPECT_EQ(aAud[aSub[target].nFirstAudIndex].sFileName, folder + "song.wav");
    const int stopped = aSub[stopRead].nSFRSubPtr[0];
    ASSERT_GT(stopped, 0);
    EXPECT_EQ(aSub[stopped].sSubType, "M");
    EXPECT_EQ(aSub[stopped].nSubNo, c.nSendSubNo);
    if (c.bMidiFile) {
      EXPECT_EQ(aSub[stopped].aCtrlSend[0].nMSMsgType, 10);
    }
  }
}

TEST_F(Reader, LiveInputItemsRoundTripWithInputsAndOutputSlots) {
  addStereoOutputs();
  int c = addCue("Q1");
  int s = addSub(c, "I", "Band");
  aAud.ensureSize(4);
  gnLastAud = 2;
  for (int k : {1, 2}) {
    aAud[k] = grAudDefForFile;
    aAud[k].sLogicalDev = jixFilled<std::string, 16>("");
  }
  tyAud& a = aAud[1];
  a.sInputLogicalDev[0] = "Mic 1";
  a.sInputDBLevel[0] = "-3.0";
  a.fInputBVLevel[0] = dbStringToLevel("-3.0");
  a.sInputLogicalDev[2] = "Mic 3";
  a.bInputOff[2] = true;  // switched off, keeping the level it goes back on at
  a.sInputDBLevel[2] = "-12.0";
  a.fInputBVLevel[2] = dbStringToLevel("-12.0");
  a.nFadeInTime = 800;
  a.nFadeOutType = encodeFadeType("lin");
  a.sLogicalDev[0] = "Front";
  a.sDBLevel[0] = "-6.0";
  a.fBVLevel[0] = a.fSavedBVLevel[0] = dbStringToLevel("-6.0");
  a.fPan[0] = a.fSavedPan[0] = 0.5f;
  a.sLogicalDev[1] = "Rear";
  a.sTracks[1] = "3";  // live inputs write no tracks
  a.sDBLevel[1] = "0.0";
  a.fBVLevel[1] = a.fSavedBVLevel[1] = 1.0f;
  // A live-input sub-cue owns one item: the second input set is a sub-cue of its own.
  aAud[2].sInputLogicalDev[0] = "Mic 1";
  aAud[2].bInputOff[0] = true;
  aSub[s].nFirstAudIndex = 1;
  aSub[addSub(c, "I", "Band off")].nFirstAudIndex = 2;

  const std::string path = home.path() + "/Live.jix11";
  save(path);
  const std::string first = jixtest::readFile(path);
  auto has = [&](const std::string& t) { return first.find(t) != std::string::npos; };
  EXPECT_TRUE(has("<InputLogicalDev0>Mic 1</InputLogicalDev0>\r\n"
                  "            <InputDBLevel0>-3.0</InputDBLevel0>"));
  EXPECT_TRUE(has("<InputOff2>1</InputOff2>") || has("<InputOff2>True</InputOff2>"));
  EXPECT_TRUE(has("<InputOff2>") && has("<InputDBLevel2>-12.0</InputDBLevel2>"));
  EXPECT_FALSE(has("<Tracks1>"));
  EXPECT_TRUE(has("<Pan0>750</Pan0>"));  // the saved pan
  EXPECT_FALSE(has("<Pan1>"));           // centre: the default
  EXPECT_TRUE(has("<LiveInput>\r\n            <InputLogicalDev0>Mic 1</InputLogicalDev0>\r\n"
                  "            <InputOff0>"));

  std::vector<tyAud> items = {aAud[1], aAud[2]};
  gnLastCue = gnLastSub = gnLastAud = 0;
  ASSERT_TRUE(load(path));
  ASSERT_TRUE(messages().empty()) << boxLog.text();
  EXPECT_EQ(boxLog.text().find("Sanity"), std::string::npos) << boxLog.text();
  ASSERT_EQ(gnLastAud, 2);
  ASSERT_EQ(aSub[1].nFirstAudIndex, 1);
  ASSERT_EQ(aSub[2].nFirstAudIndex, 2);
  for (int k : {1, 2}) {
    SCOPED_TRACE("item " + std::to_string(k));
    const tyAud& o = items[k - 1];
    const tyAud& b = aAud[k];
    EXPECT_EQ(b.sInputLogicalDev, o.sInputLogicalDev);
    EXPECT_EQ(b.bInputOff, o.bInputOff);
    for (int d = 0; d < 16; ++d) {
      if (o.sInputLogicalDev[d].empty()) continue;
      SCOPED_TRACE("input " + std::to_string(d));
      EXPECT_EQ(b.sInputDBLevel[d], o.sInputDBLevel[d]);
      EXPECT_NEAR(b.fInputBVLevel[d], o.fInputBVLevel[d], 1e-6);
    }
    EXPECT_EQ(b.nFadeInTime, o.nFadeInTime);
    EXPECT_EQ(b.nFadeInType, o.nFadeInType);
    EXPECT_EQ(b.nFadeOutTime, o.nFadeOutTime);
    EXPECT_EQ(b.nFadeOutType, o.nFadeOutType);
    EXPECT_EQ(b.sLogicalDev, o.sLogicalDev);
    for (int d = 0; d < 2; ++d) {
      if (o.sLogicalDev[d].empty()) continue;
      EXPECT_EQ(b.sDBLevel[d], o.sDBLevel[d]);
      EXPECT_EQ(b.sDBTrim[d], o.sDBTrim[d]);
      EXPECT_NEAR(b.fSavedPan[d], o.fSavedPan[d], 1e-6);
      EXPECT_NEAR(b.fPan[d], o.fSavedPan[d], 1e-6);
    }
  }
  const std::string again = home.path() + "/Again.jix11";
  save(again);
  EXPECT_EQ(jixtest::readFile(again), first);
}


// Every field these two sub-cue types save, each away from its default, comes
// back as it was written: nothing falls back to a default on the way.
TEST_F(Reader, LightingAndLiveInputFieldsAwayFromTheirDefaultsAllRoundTrip) {
  addStereoOutputs();
  grProd.aLightingLogicalDevs[1].sLogicalDev = "Rig";
  grProd.aLightingLogicalDevs[1].nDevType = 4;
  int c = addCue("Q1");
  int k = addSub(c, "K", "Look");
  tySub& l = aSub[k];
  l.sLTLogicalDev = "Rig";
  l.aDMXSendItem[0].sDMXItemStr = "5@40fade3";
  unpackDMXSendItemStr(l.aDMXSendItem[0]);
  setDMXItemCount(k);
  l.nLTDefFadeAction = 0;
  l.nLTDefFadeUserTime = 2500;
  l.nLTFadeOutOthersAction = 2;
  l.nLTFadeOutOthersUserTime = 3250;

  int i = addSub(c, "I", "Mics");
  aAud.ensureSize(3);
  gnLastAud = 1;
  aAud[1] = grAudDefForFile;
  tyAud& a = aAud[1];
  a.sInputLogicalDev[4] = "Mic 5";
  a.bInputOff[4] = true;
  a.sInputDBLevel[4] = "-9.5";
  a.fInputBVLevel[4] = dbStringToLevel("-9.5");
  a.nFadeInTime = 1200;
  a.nFadeInType = encodeFadeType("log");
  a.nFadeOutTime = 4300;
  a.nFadeOutType = encodeFadeType("lin");
  a.sLogicalDev[3] = "Rear";
  a.sDBTrim[3] = "-6";
  a.sDBLevel[3] = "-4.5";
  a.fBVLevel[3] = a.fSavedBVLevel[3] = dbStringToLevel("-4.5");
  a.fPan[3] = a.fSavedPan[3] = -0.4f;
  aSub[i].nFirstAudIndex = 1;

  const std::string path = home.path() + "/AllFields.jix11";
  save(path);
  const tySub ol = aSub[k];
  const tyAud oa = aAud[1];
  gnLastCue = gnLastSub = gnLastAud = 0;
  ASSERT_TRUE(load(path));
  ASSERT_TRUE(messages().empty()) << boxLog.text();
  ASSERT_EQ(gnLastSub, 2);
  ASSERT_EQ(gnLastAud, 1);

  const tySub& bl = aSub[k];
  EXPECT_EQ(bl.sLTLogicalDev, ol.sLTLogicalDev);
  EXPECT_EQ(bl.nLTDevType, 4);
  EXPECT_EQ(bl.aDMXSendItem[0], ol.aDMXSendItem[0]);
  EXPECT_EQ(bl.nLTDMXItemCount, 1);
  EXPECT_EQ(bl.nLTDefFadeAction, ol.nLTDefFadeAction);
  EXPECT_EQ(bl.nLTDefFadeUserTime, ol.nLTDefFadeUserTime);
  EXPECT_EQ(bl.nLTFadeOutOthersAction, ol.nLTFadeOutOthersAction);
  EXPECT_EQ(bl.nLTFadeOutOthersUserTime, ol.nLTFadeOutOthersUserTime);

  ASSERT_EQ(aSub[i].nFirstAudIndex, 1);
  const tyAud& b = aAud[1];
  EXPECT_EQ(b.sInputLogicalDev, oa.sInputLogicalDev);
  EXPECT_EQ(b.bInputOff, oa.bInputOff);
  EXPECT_EQ(b.sInputDBLevel[4], oa.sInputDBLevel[4]);
  EXPECT_NEAR(b.fInputBVLevel[4], oa.fInputBVLevel[4], 1e-6);
  EXPECT_EQ(b.nFadeInTime, oa.nFadeInTime);
  EXPECT_EQ(b.nFadeInType, oa.nFadeInType);
  EXPECT_EQ(b.nFadeOutTime, oa.nFadeOutTime);
  EXPECT_EQ(b.nFadeOutType, oa.nFadeOutType);
  EXPECT_EQ(b.sLogicalDev, oa.sLogicalDev);
  EXPECT_EQ(b.sDBTrim[3], oa.sDBTrim[3]);
  EXPECT_EQ(b.sDBLevel[3], oa.sDBLevel[3]);
  EXPECT_NEAR(b.fSavedBVLevel[3], oa.fSavedBVLevel[3], 1e-6);
  EXPECT_NEAR(b.fSavedPan[3], oa.fSavedPan[3], 1e-3);
  EXPECT_NEAR(b.fPan[3], oa.fSavedPan[3], 1e-3);
}
// Older files name only the Off mark of an input switched off: such an input
// still reads as off at no level; one whose file names both keeps both, in
// either order.
TEST_F(Reader, ASwitchedOffLiveInputReadsItsLevelWhereTheFileHasOne) {
  struct Case {
    const char* tags;  // the input's tags after its device
    const char* level;
  };
  const Case cases[] = {{"<InputOff0>1</InputOff0>", "-INF"},
                        {"<InputOff0>1</InputOff0><InputDBLevel0>-9.0</InputDBLevel0>", "-9.0"},
                        {"<InputDBLevel0>-9.0</InputDBLevel0><InputOff0>1</InputOff0>", "-9.0"}};
  const std::string path = home.path() + "/Older.jix11";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tags);
    gnLastCue = gnLastSub = gnLastAud = 0;
    jixtest::writeFile(path, std::string("<?xml version='1.0'?>\r\n<Production><Head><Version>11.5.0</Version>"
                                         "</Head><Cue><CueId>Q1</CueId><Sub><SubType>I</SubType><LiveInput>"
                                         "<InputLogicalDev0>Mic 1</InputLogicalDev0>") +
                                 c.tags + "</LiveInput></Sub></Cue></Production>\r\n");
    ASSERT_TRUE(load(path));
    ASSERT_EQ(gnLastAud, 1);
    EXPECT_TRUE(aAud[1].bInputOff[0]);
    EXPECT_EQ(aAud[1].sInputDBLevel[0], c.level);
    EXPECT_NEAR(aAud[1].fInputBVLevel[0], dbStringToLevel(c.level), 1e-6);
  }
}

// A display panel's faders move the level and pan that play; the file keeps
// the programmed ones until the cue's settings are saved, for audio files
// and live inputs alike.
TEST_F(Reader, AFaderMovedDuringTheShowIsNotSavedAsTheCuesLevel) {
  addStereoOutputs();
  for (const char* sType : {"F", "I"}) {
    SCOPED_TRACE(sType);
    gnLastCue = gnLastSub = gnLastAud = 0;
    const int s = addSub(addCue("Q1"), sType, "Moved");
    aAud.ensureSize(2);
    gnLastAud = 1;
    aAud[1] = grAudDefForFile;
    aAud[1].sLogicalDev = jixFilled<std::string, 16>("");
    if (sType[0] == 'F') aAud[1].bAudPlaceHolder = true;
    else aAud[1].sInputLogicalDev[0] = "Mic 1";
    aAud[1].sLogicalDev[0] = "Front";
    aAud[1].sDBLevel[0] = "-6.0";
    aAud[1].fSavedBVLevel[0] = dbStringToLevel("-6.0");
    aAud[1].fSavedPan[0] = -0.5f;
    aAud[1].fBVLevel[0] = dbStringToLevel("-20.0");  // the panel's faders
    aAud[1].fPan[0] = 0.5f;
    aSub[s].nFirstAudIndex = 1;
    const std::string path = home.path() + "/Moved.jix11";
    save(path);
    const std::string t = jixtest::readFile(path);
    EXPECT_NE(t.find("<DBLevel0>-6.0</DBLevel0>"), std::string::npos) << t;
    EXPECT_NE(t.find("<Pan0>250</Pan0>"), std::string::npos) << t;
  }
  gnLastCue = gnLastSub = gnLastAud = 0;
}

// A production opens under its time profile of the day: the one it names
// for today's weekday, else its default profile, whatever profile the
// production open before it was under. A weekday naming no profile (a file
// edited by hand) has no default of its own.
TEST_F(Reader, AProductionOpensUnderItsTimeProfileOfTheDay) {
  sysSetWallClock([] { return int64_t{1710493200000}; });  // Friday 2024-03-15, 09:00
  const std::string path = home.path() + "/Profiles.jix11";
  struct Case {
    const char* friday;  // DefaultTimeProfileForDay5
    const char* expect;
  };
  const Case cases[] = {{"Matinee", "Matinee"}, {"matinee", "Matinee"}, {"", "Evening"}, {"Gone", "Evening"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.friday);
    gsCurrTimeProfile = "Evening";  // the profile of the production open before
    jixtest::writeFile(path, std::string("<?xml version='1.0'?>\r\n<Production><Head><Version>11.5.0</Version>"
                                         "<TimeProfile0>Evening</TimeProfile0><TimeProfile1>Matinee</TimeProfile1>"
                                         "<DefaultTimeProfile>Evening</DefaultTimeProfile>"
                                         "<DefaultTimeProfileForDay5>") +
                                 c.friday + "</DefaultTimeProfileForDay5></Head></Production>\r\n");
    ASSERT_TRUE(load(path));
    EXPECT_EQ(gsCurrTimeProfile, c.expect);
  }
  sysSetWallClock(nullptr);
  gsCurrTimeProfile.clear();
}

// A trim is kept as its text and as a fader factor, which depends on the
// fader law of the production's maximum level: a production of +12 dB read
// while another range is in force (the production open before, or the
// program's start) takes its factors under its own law.
TEST_F(Reader, TrimFactorsFollowTheFaderLawOfTheProductionRead) {
  const std::string path = home.path() + "/Plus12.jix11";
  jixtest::writeFile(
      path,
      "<?xml version='1.0'?>\r\n<Production><Head><Version>11.5.0</Version>"
      "<PRLogicalDev0>Front</PRLogicalDev0><PRNumChans0>2</PRNumChans0><DfltDBTrim0>-6</DfltDBTrim0>"
      "<PRVidAudLogicalDev0>Screen</PRVidAudLogicalDev0><DfltVidAudDBTrim0>-6</DfltVidAudDBTrim0>"
      "<MaxDBLevel>12</MaxDBLevel></Head>"
      "<Cue><CueId>Q1</CueId>"
      "<Sub><SubType>F</SubType><AudioFile><FileName>a.wav</FileName><LogicalDev0>Front</LogicalDev0>"
      "<DBTrim0>-6</DBTrim0><DBLevel0>0</DBLevel0></AudioFile></Sub>"
      "<Sub><SubType>P</SubType><PLLogicalDev0>Front</PLLogicalDev0><PLDBTrim0>-6</PLDBTrim0></Sub>"
      "<Sub><SubType>A</SubType><VideoLogicalAudioDev>Screen</VideoLogicalAudioDev>"
      "<SubDBTrim0>-6</SubDBTrim0></Sub></Cue></Production>\r\n");
  setProdGlobalsForRange(0, false);
  const float fUnder0dB = dbTrimStringToFactor("-6");
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnMaxDBLevel, 12);
  const float fUnder12dB = dbTrimStringToFactor("-6");
  ASSERT_NE(fUnder12dB, fUnder0dB);
  ASSERT_EQ(gnLastSub, 3);
  const float got[] = {grProd.aAudioLogicalDevs[0].fDfltTrimFactor, grProd.aVidAudLogicalDevs[0].fDfltTrimFactor,
                       aAud[1].fTrimFactor[0], aSub[2].fPLTrimFactor[0], aSub[3].fPLTrimFactor[0]};
  for (float f : got) EXPECT_FLOAT_EQ(f, fUnder12dB);
  setProdGlobalsForRange(0, false);
}

// A slot's trim and pan left out of a file are those of the production's
// default devices (its first auto-include output, and for the sub-cues' first
// slot its first auto-include video audio where it has one), as the writer
// leaves them out: an item on the default output at the default's trim and
// pan names neither, one at 0 dB trim and centre pan names both.
TEST_F(Reader, SlotTrimsAndPansLeftOutAreTheProductionDefaultDevicesOnes) {
  const auto head = [](const std::string& sVideoAudio) {
    return "<?xml version='1.0'?>\r\n<Production><Head><Version>11.5.0</Version>"
           "<PRLogicalDev0>Front</PRLogicalDev0><PRNumChans0>2</PRNumChans0>"
           "<PRAutoIncludeDev0>1</PRAutoIncludeDev0><DfltDBTrim0>-6</DfltDBTrim0>"
           "<DfltDBLevel0>0.0</DfltDBLevel0><DfltPan0>300</DfltPan0>"
           "<PRVidAudLogicalDev0>Screen</PRVidAudLogicalDev0>" +
           sVideoAudio + "</Head>";
  };
  const std::string path = home.path() + "/Defaults.jix11";
  jixtest::writeFile(
      path, head("<PRAutoIncludeVidAud0>0</PRAutoIncludeVidAud0>") +
                "<Cue><CueId>Q1</CueId><Sub><SubType>F</SubType>"
                "<AudioFile><FileName>a.wav</FileName><LogicalDev0>Front</LogicalDev0>"
                "<DBLevel0>0.0</DBLevel0></AudioFile>"
                "</Sub><Sub><SubType>F</SubType>"
                "<AudioFile><FileName>b.wav</FileName><LogicalDev0>Front</LogicalDev0><DBTrim0>0</DBTrim0>"
                "<DBLevel0>0.0</DBLevel0><Pan0>500</Pan0></AudioFile></Sub>"
                "<Sub><SubType>P</SubType><PLLogicalDev0>Front</PLLogicalDev0>"
                "<PLMastDBLevel0>0.0</PLMastDBLevel0></Sub></Cue></Production>\r\n");
  const float fDefaultPan = panStringToPan("300");
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastAud, 2);
  ASSERT_EQ(gnLastSub, 3);
  EXPECT_EQ(aAud[1].sDBTrim[0], "-6");
  EXPECT_FLOAT_EQ(aAud[1].fTrimFactor[0], dbTrimStringToFactor("-6"));
  EXPECT_FLOAT_EQ(aAud[1].fPan[0], fDefaultPan);
  EXPECT_EQ(aAud[2].sDBTrim[0], "0");
  EXPECT_FLOAT_EQ(aAud[2].fPan[0], 0.0f);
  EXPECT_EQ(aSub[3].sPLDBTrim[0], "-6");
  EXPECT_FLOAT_EQ(aSub[3].fPLPan[0], fDefaultPan);

  save(path);
  const std::string saved = jixtest::readFile(path);
  const size_t nSecond = saved.find("b.wav</FileName>");
  ASSERT_NE(nSecond, std::string::npos);
  EXPECT_EQ(saved.find("<DBTrim0>"), saved.find("<DBTrim0>0</DBTrim0>", nSecond)) << saved;
  EXPECT_EQ(saved.find("<Pan0>"), saved.find("<Pan0>500</Pan0>", nSecond)) << saved;
  EXPECT_EQ(saved.find("<PLDBTrim0>"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("<PLPan0>"), std::string::npos) << saved;
  ASSERT_TRUE(load(path));
  EXPECT_EQ(aAud[1].sDBTrim[0], "-6");
  EXPECT_FLOAT_EQ(aAud[1].fPan[0], fDefaultPan);
  EXPECT_EQ(aAud[2].sDBTrim[0], "0");
  EXPECT_FLOAT_EQ(aAud[2].fPan[0], 0.0f);

  // A production read for an import: its own default devices', whatever the
  // open production's, which stay as they were.
  setDefaultsForFile();
  tyTextFile f;
  ASSERT_TRUE(openTextFile(f, path));
  const int fmt = readByteOrderMark(f);
  ASSERT_TRUE(readXMLCueFile(f, false, fmt, path));
  closeTextFile(f);
  ASSERT_EQ(gn2ndLastAud, 2);
  EXPECT_EQ(a2ndAud[1].sDBTrim[0], "-6");
  EXPECT_FLOAT_EQ(a2ndAud[1].fPan[0], fDefaultPan);
  EXPECT_EQ(a2ndAud[2].sDBTrim[0], "0");
  EXPECT_EQ(grAudDefForFile.sDBTrim[0], "0");

  // The video audio of a video sub-cue: its own default device's.
  jixtest::writeFile(path, head("<PRAutoIncludeVidAud0>1</PRAutoIncludeVidAud0>"
                                "<DfltVidAudDBTrim0>-3</DfltVidAudDBTrim0><DfltVidAudPan0>700</DfltVidAudPan0>") +
                               "<Cue><CueId>Q1</CueId><Sub><SubType>A</SubType>"
                               "<VideoLogicalAudioDev>Screen</VideoLogicalAudioDev>"
                               "<SubDBLevel0>0.0</SubDBLevel0></Sub></Cue></Production>\r\n");
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastSub, 1);
  EXPECT_EQ(aSub[1].sPLDBTrim[0], "-3");
  EXPECT_FLOAT_EQ(aSub[1].fPLPan[0], panStringToPan("700"));
}

// The editors start a new entry from the last one read: the auto-start
// position (among those the editor offers) and the timecode settings from
// the production opened, the level-change mode also from a production read
// for an import.
TEST_F(Reader, ReadingLeavesItsChoicesForTheNextNewEntries) {
  const std::string path = home.path() + "/Last.jix11";
  jixtest::writeFile(path,
                     "<?xml version='1.0'?>\r\n<Production><Head><Version>11.5.0</Version></Head>"
                     "<Cue><CueId>Q1</CueId><ActivationMethod>auto</ActivationMethod>"
                     "<AutoActivateCueType>prev</AutoActivateCueType><AutoActivatePosn>start</AutoActivatePosn>"
                     "<Sub><SubType>L</SubType><LCAbsRel>1</LCAbsRel></Sub>"
                     "<Sub><SubType>U</SubType><MTCStartTime>01:00:00:00</MTCStartTime>"
                     "<MTCFrameRate>25</MTCFrameRate><MTCPreRoll>3000</MTCPreRoll></Sub></Cue>"
                     // A position at a cue point, which a new cue cannot be given.
                     "<Cue><CueId>Q2</CueId><ActivationMethod>auto</ActivationMethod>"
                     "<AutoActivateCueType>prev</AutoActivateCueType><AutoActivatePosn>acp</AutoActivatePosn>"
                     "<Sub><SubType>L</SubType><LCAbsRel>1</LCAbsRel></Sub></Cue></Production>\r\n");
  nLastAutoActPosn = 2;
  gnNewLCAbsRel = 0;
  gnNewMTCFrameRate = 4;
  gnNewMTCPreRoll = 0;
  ASSERT_TRUE(load(path));
  EXPECT_EQ(nLastAutoActPosn, 1);
  EXPECT_EQ(gnNewLCAbsRel, 1);
  EXPECT_EQ(gnNewMTCFrameRate, 2);
  EXPECT_EQ(gnNewMTCPreRoll, 3000);

  // Read for an import: only the level-change mode is taken.
  nLastAutoActPosn = 2;
  gnNewLCAbsRel = 0;
  gnNewMTCFrameRate = 4;
  gnNewMTCPreRoll = 0;
  ASSERT_TRUE(readForImport(path));
  EXPECT_EQ(nLastAutoActPosn, 2);
  EXPECT_EQ(gnNewLCAbsRel, 1);
  EXPECT_EQ(gnNewMTCFrameRate, 4);
  EXPECT_EQ(gnNewMTCPreRoll, 0);
  gnNewLCAbsRel = 0;
}

// A still image added to the production opened starts as the last still
// image read shows: its display time, whether it stays up, and its
// transition; a production read for an import leaves them as they were.
TEST_F(Reader, ANewStillImageStartsAsTheLastOneReadShows) {
  const std::string path = home.path() + "/Pictures.jix11";
  const auto image = [](const std::string& name, const std::string& tags) {
    return "<VideoFile><FileName>" + name + "</FileName>" + tags + "</VideoFile>";
  };
  // The last image's settings as start-up leaves them, but the stay-up choice.
  const auto startFrom = [](bool bContinuous) {
    gbLastPicContinuous = bContinuous;
    gnLastPicEndAt = 5000;
    gnLastPicTransType = 1;
    gnLastPicTransTime = 1000;
  };
  const struct {
    const char* sLastImage;
    bool bContinuous;
    int nEndAt, nTransType, nTransTime;
  } kCases[] = {
      {"<EndAt>12000</EndAt><TransType>mix</TransType><TransTime>700</TransTime>", false, 12000, 2, 700},
      // One that stays up leaves the display time of the image before it.
      {"<Continuous>1</Continuous><TransType>wait</TransType>", true, 8000, 3, 0},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.sLastImage);
    jixtest::writeFile(path, "<?xml version='1.0'?>\r\n<Production><Head><Version>11.8.0</Version></Head>"
                             "<Cue><CueId>Q1</CueId><Sub><SubType>A</SubType>" +
                                 image("one.png", "<EndAt>8000</EndAt><TransTime>300</TransTime>") +
                                 image("clip.mp4", "<EndAt>20000</EndAt><TransType>xfade</TransType>") +
                                 "</Sub></Cue><Cue><CueId>Q2</CueId><Sub><SubType>A</SubType>" +
                                 image("two.jpg", k.sLastImage) + "</Sub></Cue></Production>\r\n");
    startFrom(!k.bContinuous);
    ASSERT_TRUE(load(path));
    ASSERT_EQ(gnLastAud, 3);
    EXPECT_EQ(gbLastPicContinuous, k.bContinuous);
    EXPECT_EQ(gnLastPicEndAt, k.nEndAt);
    EXPECT_EQ(gnLastPicTransType, k.nTransType);
    EXPECT_EQ(gnLastPicTransTime, k.nTransTime);

    startFrom(!k.bContinuous);
    ASSERT_TRUE(readForImport(path));
    EXPECT_EQ(gbLastPicContinuous, !k.bContinuous);
    EXPECT_EQ(gnLastPicEndAt, 5000);
    EXPECT_EQ(gnLastPicTransType, 1);
    EXPECT_EQ(gnLastPicTransTime, 1000);
  }
  startFrom(false);
}

// A free-format OSC message is sent and edited as its entered text and named
// by its item text: a file holding the text in only one of its two tags gives
// the message both, and a save writes both again.
TEST_F(Reader, AFreeFormatOscTextInEitherTagIsTheTextSentAndEdited) {
  const std::string path = home.path() + "/Osc.jix11";
  jixtest::writeFile(
      path,
      "<?xml version='1.0'?>\r\n<Production><Head><Version>11.5.0</Version>"
      "<PRCSDevice><PRCSDevType>NetworkOut</PRCSDevType><PRCSLogicalDev>Mixer</PRCSLogicalDev></PRCSDevice>"
      "</Head><Cue><CueId>Q1</CueId><Sub><SubType>M</SubType>"
      "<ControlMessage><CMLogicalDev>Mixer</CMLogicalDev><OSCCmdType>free</OSCCmdType>"
      "<OSCData>/ch/01/mix/on ,i 0</OSCData></ControlMessage>"
      "<ControlMessage><CMLogicalDev>Mixer</CMLogicalDev><OSCCmdType>free</OSCCmdType>"
      "<OSCItemString>/ch/02/mix/on ,i 1</OSCItemString></ControlMessage>"
      "<ControlMessage><CMLogicalDev>Mixer</CMLogicalDev><OSCCmdType>gocue</OSCCmdType>"
      "<OSCItemString>3</OSCItemString></ControlMessage>"
      // A free format given the place holder of the type it was made from,
      // as the editor once left it: it has no place holder to stand for.
      "<ControlMessage><CMLogicalDev>Mixer</CMLogicalDev><OSCCmdType>free</OSCCmdType>"
      "<OSCItemPlaceHolder>" + booleanToString(true) + "</OSCItemPlaceHolder>"
      "<OSCData>/ch/03/mix/on ,i 0</OSCData></ControlMessage>"
      // Both tags, edited by hand apart: the text sent is the one the
      // message shows and is edited as.
      "<ControlMessage><CMLogicalDev>Mixer</CMLogicalDev><OSCCmdType>free</OSCCmdType>"
      "<OSCItemString>/ch/04/mix/on ,i 1</OSCItemString>"
      "<OSCData>/ch/05/mix/on ,i 0</OSCData></ControlMessage>"
      "</Sub></Cue></Production>\r\n");
  ASSERT_TRUE(load(path));
  ASSERT_TRUE(messages().empty()) << boxLog.text();
  ASSERT_GE(gnLastSub, 1);
  const auto& cs = aSub[1].aCtrlSend;
  EXPECT_FALSE(cs[3].bOSCItemPlaceHolder);
  EXPECT_EQ(cs[3].sOSCItemString, "/ch/03/mix/on ,i 0");
  EXPECT_EQ(cs[0].sOSCItemString, "/ch/01/mix/on ,i 0") << "the text sent";
  EXPECT_EQ(cs[0].sEnteredString, "/ch/01/mix/on ,i 0");
  EXPECT_EQ(cs[1].sOSCItemString, "/ch/02/mix/on ,i 1");
  EXPECT_EQ(cs[1].sEnteredString, "/ch/02/mix/on ,i 1") << "the text edited";
  EXPECT_EQ(cs[2].sOSCItemString, "3");
  EXPECT_EQ(cs[2].sEnteredString, "") << "a console command's item is no typed text";
  setDerivedSubFields(1, true);
  EXPECT_EQ(cs[0].sSendString, "/ch/01/mix/on ,i 0") << "the text the sender sends";
  EXPECT_EQ(cs[0].sDisplayInfo, "Mixer OSC /ch/01/mix/on ,i 0") << "the cue list's info";
  EXPECT_EQ(cs[3].sSendString, "/ch/03/mix/on ,i 0");
  EXPECT_EQ(cs[3].sDisplayInfo, "Mixer OSC /ch/03/mix/on ,i 0");
  EXPECT_EQ(cs[4].sEnteredString, "/ch/05/mix/on ,i 0");
  EXPECT_EQ(cs[4].sOSCItemString, "/ch/05/mix/on ,i 0");
  EXPECT_EQ(cs[4].sSendString, "/ch/05/mix/on ,i 0");
  EXPECT_EQ(cs[4].sDisplayInfo, "Mixer OSC /ch/05/mix/on ,i 0");

  save(path);
  const std::string sSaved = jixtest::readFile(path);
  EXPECT_NE(sSaved.find("<OSCData>/ch/01/mix/on ,i 0</OSCData>"), std::string::npos) << sSaved;
  EXPECT_NE(sSaved.find("<OSCItemString>/ch/02/mix/on ,i 1</OSCItemString>"), std::string::npos);
  EXPECT_NE(sSaved.find("<OSCData>/ch/02/mix/on ,i 1</OSCData>"), std::string::npos);
}

// Messages that name a device the production does not hold (one removed
// from the file's header) keep what they say through a save and a read,
// whichever kind of message they are, so that they are whole again once the
// device is back.
TEST_F(Reader, MessagesOnADeviceTheProductionLacksKeepWhatTheySayThroughASave) {
  const std::string path = home.path() + "/Lost.jix11";
  jixtest::writeFile(
      path,
      "<?xml version='1.0'?>\r\n<Production><Head><Version>11.5.0</Version></Head>"
      "<Cue><CueId>Q1</CueId><Sub><SubType>M</SubType>"
      "<ControlMessage><CMLogicalDev>Desk</CMLogicalDev><MSMsgType>CC</MSMsgType>"
      "<MSChannel>3</MSChannel><MSParam1>7</MSParam1><MSParam2>99</MSParam2></ControlMessage>"
      "<ControlMessage><CMLogicalDev>Desk</CMLogicalDev><MSMsgType>MSC</MSMsgType><MSChannel>2</MSChannel>"
      "<MSParam1>1</MSParam1><MSParam2>1</MSParam2><MSQNumber>12</MSQNumber><MSQList>4</MSQList>"
      "</ControlMessage>"
      "<ControlMessage><CMLogicalDev>Desk</CMLogicalDev><MSMsgType>FREE</MSMsgType>"
      "<MIDIData>F0 7F F7</MIDIData></ControlMessage>"
      "<ControlMessage><CMLogicalDev>Mixer</CMLogicalDev><OSCCmdType>mutechannel</OSCCmdType>"
      "<OSCItemString>5</OSCItemString><OSCMuteAction>Unmute</OSCMuteAction></ControlMessage>"
      "<ControlMessage><CMLogicalDev>Relay</CMLogicalDev><NetworkEntryMode>Hex</NetworkEntryMode>"
      "<NetworkAddCR>0</NetworkAddCR><NetworkAddLF>1</NetworkAddLF><NetworkData>0D 0A</NetworkData>"
      "</ControlMessage>"
      "<ControlMessage><CMLogicalDev>Synth</CMLogicalDev><MSMsgType>FILE</MSMsgType>"
      "<MIDIFile><FileName>/m/tune.mid</FileName><EndAt>30000</EndAt></MIDIFile></ControlMessage>"
      "</Sub></Cue></Production>\r\n");
  ASSERT_TRUE(load(path));
  ASSERT_GE(gnLastSub, 1);
  std::vector<tyCtrlSend> read(aSub[1].aCtrlSend.begin(), aSub[1].aCtrlSend.begin() + 6);
  for (const tyCtrlSend& m : read) ASSERT_EQ(m.nCSDevType, -1) << m.sCMLogicalDev;
  ASSERT_EQ(read[0].nMSParam2, 99);
  ASSERT_EQ(read[1].sMSQNumber, "12");
  ASSERT_EQ(read[2].sEnteredString, "F0 7F F7");
  ASSERT_EQ(read[3].nOSCMuteAction, 1);
  ASSERT_EQ(read[4].sEnteredString, "0D 0A");
  ASSERT_GT(read[5].nMidiFileAudPtr, 0);
  ASSERT_EQ(aAud[read[5].nMidiFileAudPtr].sFileName, "/m/tune.mid");

  save(path);
  ASSERT_TRUE(load(path));
  ASSERT_GE(gnLastSub, 1);
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(i);
    // Field by field, the display text and the file's item included.
    EXPECT_TRUE(aSub[1].aCtrlSend[i] == read[i]) << read[i].sCMLogicalDev;
  }
  const int k = aSub[1].aCtrlSend[5].nMidiFileAudPtr;
  ASSERT_GT(k, 0);
  EXPECT_EQ(aAud[k].sFileName, "/m/tune.mid");
  EXPECT_EQ(aAud[k].nEndAt, 30000);
}

// A new control message starts from the values of the messages of the
// production opened: its device, MIDI settings, show-control Q number (which
// the editor counts up from), line settings and OSC command. A value a later
// message writes replaces an earlier one's, but for a blank device; a
// production read for an import leaves them as they were.
TEST_F(Reader, ReadingLeavesTheLastControlMessageValuesForTheNextNewMessage) {
  const std::string path = home.path() + "/Sends.jix11";
  jixtest::writeFile(
      path,
      "<?xml version='1.0'?>\r\n<Production><Head><Version>11.5.0</Version>"
      "<PRCSDevice><PRCSDevType>MIDIOut</PRCSDevType><PRCSLogicalDev>Console</PRCSLogicalDev></PRCSDevice>"
      "<PRCSDevice><PRCSDevType>RS232Out</PRCSDevType><PRCSLogicalDev>Serial</PRCSLogicalDev></PRCSDevice>"
      "<PRCSDevice><PRCSDevType>NetworkOut</PRCSDevType><PRCSLogicalDev>Mixer</PRCSLogicalDev></PRCSDevice>"
      "</Head><Cue><CueId>Q1</CueId><Sub><SubType>M</SubType>"
      "<ControlMessage><CMLogicalDev>Mixer</CMLogicalDev><OSCCmdType>goscene</OSCCmdType>"
      "<OSCReloadNames>True</OSCReloadNames></ControlMessage>"
      "<ControlMessage><CMLogicalDev>Serial</CMLogicalDev><RS232EntryMode>Hex</RS232EntryMode>"
      "<RS232AddCR>False</RS232AddCR><RS232AddLF>True</RS232AddLF><RS232Data>01</RS232Data></ControlMessage>"
      "<ControlMessage><CMLogicalDev>Console</CMLogicalDev><MSMsgType>MSC</MSMsgType>"
      "<MSChannel>3</MSChannel><MSParam1>112</MSParam1><MSParam2>1</MSParam2>"
      "<MSQNumber>7</MSQNumber></ControlMessage>"
      "<ControlMessage><CMLogicalDev>  </CMLogicalDev></ControlMessage>"  // names no device
      "</Sub></Cue></Production>\r\n");
  const tyCtrlSendLastUsed before;
  grCtrlSendLastUsed = before;
  ASSERT_TRUE(load(path));
  ASSERT_TRUE(messages().empty()) << boxLog.text();
  const tyCtrlSendLastUsed& u = grCtrlSendLastUsed;
  EXPECT_EQ(u.sLogicalDev, "Console");
  EXPECT_EQ(u.nMsgType, 6);
  EXPECT_EQ(u.nChannel, 3);
  EXPECT_EQ(u.nParam1, 112);
  EXPECT_EQ(u.nParam2, 1);
  EXPECT_EQ(u.nParamsMsgType, 6) << "read off an MSC message";
  EXPECT_EQ(u.sQNumber, "7");
  EXPECT_EQ(u.nEntryMode, encodeEntryMode("Hex"));
  EXPECT_FALSE(u.bAddCR);
  EXPECT_TRUE(u.bAddLF);
  EXPECT_EQ(u.nOSCCmdType, 2);
  EXPECT_TRUE(u.bOSCReloadNames);

  grCtrlSendLastUsed = before;
  tyTextFile f;
  ASSERT_TRUE(openTextFile(f, path));
  const int fmt = readByteOrderMark(f);
  ASSERT_TRUE(readXMLCueFile(f, false, fmt, path));
  closeTextFile(f);
  EXPECT_EQ(grCtrlSendLastUsed.sLogicalDev, before.sLogicalDev);
  EXPECT_EQ(grCtrlSendLastUsed.nChannel, before.nChannel);
  EXPECT_EQ(grCtrlSendLastUsed.sQNumber, before.sQNumber);
  EXPECT_EQ(grCtrlSendLastUsed.bAddLF, before.bAddLF);
  EXPECT_EQ(grCtrlSendLastUsed.nOSCCmdType, before.nOSCCmdType);
}

// Every time-profile field of the header and of a time-based cue away from
// its default, with the +12 dB range: saved and read back, each field is as
// it was, and the profile names close their gaps in the order of the slots.
TEST_F(Reader, TimeProfilesAndTheLevelRangeRoundTripInEverySlot) {
  grProd = grProdDef;
  tyProd& p = grProd;
  p.sTimeProfile = {"Evening", "", "Matinee", "Schools"};
  p.sDefaultTimeProfile = "Matinee";
  const std::array<std::string, 7> days = {"Matinee", "Evening", "Schools", "Evening",
                                           "Schools", "Evening", "Matinee"};
  for (size_t d = 0; d < days.size(); d++) p.sDefaultTimeProfileForDay[d] = days[d];
  p.nResetTOD = 38700;  // 10:45am, the last choice
  p.nMaxDBLevel = 12;
  const int c = addCue("Q1");
  aCue[c].nActivationMethod = JIX_ACT_TIME;
  const char* names[] = {"Schools", "Evening", "Matinee", "Evening"};
  const char* starts[] = {"10:00:00", "19:30:00", "14:30", "20:00:00"};
  for (int r = 0; r < JIX_MAX_TIME_PROFILE; r++) {
    aCue[c].sACTimeProfile[r] = names[r];
    aCue[c].sACTimeStart[r] = starts[r];
  }
  const std::string path = home.path() + "/EveryProfile.jix11";
  save(path);
  const std::string first = jixtest::readFile(path);
  for (const char* tag : {"<TimeProfile0>Evening</TimeProfile0>", "<TimeProfile1>Matinee</TimeProfile1>",
                          "<TimeProfile2>Schools</TimeProfile2>"})
    EXPECT_NE(first.find(tag), std::string::npos) << tag;
  EXPECT_EQ(first.find("<TimeProfile3>"), std::string::npos);

  grProd = grProdDef;
  setProdGlobalsForRange(0, false);
  ASSERT_TRUE(load(path));
  const std::array<std::string, 4> closed = {"Evening", "Matinee", "Schools", ""};
  EXPECT_EQ(p.sTimeProfile, closed);
  EXPECT_EQ(p.sDefaultTimeProfile, "Matinee");
  for (size_t d = 0; d < days.size(); d++) EXPECT_EQ(p.sDefaultTimeProfileForDay[d], days[d]) << "day " << d;
  EXPECT_EQ(p.nResetTOD, 38700);
  EXPECT_EQ(p.nMaxDBLevel, 12);
  EXPECT_EQ(gnMaxDBLevel, 12);
  EXPECT_EQ(gsMaxLevelDB, "+12.0");
  EXPECT_EQ(gsDfltDBLevel, "0.0");
  ASSERT_EQ(gnLastCue, 1);
  EXPECT_EQ(aCue[1].nActivationMethod, JIX_ACT_TIME);
  for (int r = 0; r < JIX_MAX_TIME_PROFILE; r++) {
    EXPECT_EQ(aCue[1].sACTimeProfile[r], names[r]) << "slot " << r;
    EXPECT_EQ(aCue[1].sACTimeStart[r], starts[r]) << "slot " << r;
  }
  const std::string again = home.path() + "/EveryProfileAgain.jix11";
  save(again);
  EXPECT_EQ(jixtest::readFile(again), first);
  grProd = grProdDef;
  setProdGlobalsForRange(0, false);
  gsCurrTimeProfile.clear();
}

// Starts the file keeps as one ("as cue" with no time is kept as a start not
// set) link a timecode sub-cue to the audio it starts with before a save and
// after the production is read again alike.
TEST_F(Reader, ATimecodeFollowsItsAudioAfterAReloadAsBefore) {
  jixtest::TempHome home;
  const int q = addCue("Q1");
  const int f = addSub(q, "F", "Music");
  addItem(f, home.path() + "/music.wav");
  const int u = addSub(q, "U", "Timecode");
  aSub[u].nRelStartMode = JIX_RELSTART_AS_CUE;
  setDerivedCueFields(q, false);
  setMTCLinksForCue(q);
  EXPECT_EQ(aSub[u].nMTCLinkedToAFSubPtr, f);
  const std::string path = home.path() + "/Timecode.jix11";
  save(path);
  ASSERT_TRUE(load(path));
  const int f2 = aCue[1].nFirstSubIndex;
  ASSERT_GT(f2, 0);
  const int u2 = aSub[f2].nNextSubIndex;
  ASSERT_GT(u2, 0);
  EXPECT_EQ(aSub[u2].sSubType, "U");
  EXPECT_EQ(aSub[u2].nMTCLinkedToAFSubPtr, f2);
  EXPECT_TRUE(aSub[f2].bHasMTCLink);
}

// A playlist's device rows other than the first, the last among them, keep
// every field through a save and a read, and the rows left empty stay empty.
TEST_F(Reader, PlaylistDeviceRowsRoundTripUpToTheLastRow) {
  const std::string path = home.path() + "/Rows.jix11";
  addStereoOutputs();
  int c = addCue("Q1");
  int p = addSub(c, "P", "List");
  aCue[c].bDefaultDescr = false;
  aSub[p].bDefaultSubDescr = false;
  tySub& s = aSub[p];
  s.sPLLogicalDev[15] = "Rear";
  s.sPLTracks[15] = "All";
  s.sPLDBTrim[15] = "-20";
  s.fPLTrimFactor[15] = dbTrimStringToFactor("-20");
  s.sPLMastDBLevel[15] = "-12.5";
  s.fPLMastBVLevel[15] = dbStringToLevel("-12.5");
  s.fPLPan[15] = -0.25f;
  s.sPLLogicalDev[7] = "Front";
  s.sPLTracks[7] = "2";
  s.sPLDBTrim[7] = "-40";
  s.sPLMastDBLevel[7] = "-INF";
  s.fPLPan[7] = 1.0f;
  save(path);
  const std::string text = jixtest::readFile(path);
  ASSERT_TRUE(load(path));
  const tySub& r = aSub[aCue[1].nFirstSubIndex];
  EXPECT_FALSE(aCue[1].bDefaultDescr);
  EXPECT_FALSE(r.bDefaultSubDescr);
  EXPECT_EQ(r.sPLLogicalDev[15], "Rear") << text;
  EXPECT_EQ(r.sPLTracks[15], "All");
  EXPECT_EQ(r.sPLDBTrim[15], "-20");
  EXPECT_FLOAT_EQ(r.fPLTrimFactor[15], dbTrimStringToFactor("-20"));
  EXPECT_EQ(r.sPLMastDBLevel[15], "-12.5");
  EXPECT_FLOAT_EQ(r.fPLMastBVLevel[15], dbStringToLevel("-12.5"));
  EXPECT_FLOAT_EQ(r.fPLPan[15], -0.25f);
  EXPECT_EQ(r.sPLLogicalDev[7], "Front");
  EXPECT_EQ(r.sPLTracks[7], "2");
  EXPECT_EQ(r.sPLDBTrim[7], "-40");
  EXPECT_EQ(r.sPLMastDBLevel[7], "-INF");
  EXPECT_EQ(r.fPLMastBVLevel[7], 0.0f);
  EXPECT_FLOAT_EQ(r.fPLPan[7], 1.0f);
  EXPECT_EQ(r.sPLLogicalDev[0], "");
  EXPECT_EQ(r.sPLLogicalDev[14], "");
}

// The audio-file dialog opens after a load in the folder of the last item
// that has a file: a place holder or a live input at the end of the list has
// none, and the production's media folder is still the one offered.
TEST_F(Reader, TheNextAudioFileDialogOpensWhereTheLastMediaFileIs) {
  const std::string dir = home.path() + "/show/";
  std::filesystem::create_directories(dir + "media");
  const std::string path = dir + "Folders.jix11";
  const std::string media = "<Cue><CueId>Q1</CueId><Sub><SubType>F</SubType>"
                            "<AudioFile><FileName>media/a.wav</FileName></AudioFile></Sub></Cue>";
  const struct {
    const char* sWhat;
    std::string sCues;
    std::string sWant;
  } cases[] = {
      {"an audio file last", media, dir + "media/"},
      {"a place holder last",
       media + "<Cue><CueId>Q2</CueId><Sub><SubType>F</SubType>"
               "<AudioFile><AudPlaceHolder>True</AudPlaceHolder></AudioFile></Sub></Cue>",
       dir + "media/"},
      {"a live input last",
       media + "<Cue><CueId>Q2</CueId><Sub><SubType>I</SubType><LiveInput></LiveInput></Sub></Cue>",
       dir + "media/"},
      {"only a place holder",
       "<Cue><CueId>Q2</CueId><Sub><SubType>F</SubType>"
       "<AudioFile><AudPlaceHolder>True</AudPlaceHolder></AudioFile></Sub></Cue>",
       dir},
      {"no item", "<Cue><CueId>Q1</CueId></Cue>", dir},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    jixtest::writeFile(path, "<?xml version='1.0'?>\r\n<Production>\r\n<Head><Version>11.8.0</Version>"
                             "</Head>\r\n" + c.sCues + "\r\n</Production>\r\n");
    gsCueFolder = dir;
    gsDefaultMediaFolder = "elsewhere/";
    ASSERT_TRUE(load(path));
    EXPECT_EQ(gsDefaultMediaFolder, c.sWant);
  }
}

// A timecode start edited by hand with a part beyond its range is held as
// the start the editor shows, the timecode chase compares and a save writes:
// the cue does not move to another time when the production is saved.
TEST_F(Reader, AHandWrittenTimecodeStartIsTheStartShownAndKeptBySaving) {
  struct Case {
    const char* written;
    const char* shown;
  };
  const Case cases[] = {
      {"01:02:03:04", "01:02:03:04"}, {"1:2:3:4", "01:02:03:04"},   {"00:00:00:40", "00:00:00:08"},
      {"00:75:00:00", "00:11:00:00"}, {"00:00:90:00", "00:00:26:00"}, {"00:00:00:300", "00:00:00:12"},
  };
  const std::string path = home.path() + "/Timecode.jix11";
  const std::string saved = home.path() + "/TimecodeSaved.jix11";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    const std::string t = c.written;
    jixtest::writeFile(path, "<?xml version='1.0'?>\r\n<Production><Head><Version>11.5.0</Version></Head>"
                             "<Cue><CueId>Q1</CueId><ActivationMethod>mtc</ActivationMethod>"
                             "<MTCStartTimeForCue>" + t + "</MTCStartTimeForCue></Cue>"
                             "<Cue><CueId>Q2</CueId><Sub><SubType>U</SubType><MTCStartTime>" + t +
                                 "</MTCStartTime><MTCFrameRate>25</MTCFrameRate></Sub></Cue></Production>\r\n");
    ASSERT_TRUE(load(path));
    ASSERT_EQ(gnLastCue, 2);
    ASSERT_EQ(gnLastSub, 1);
    const int nShown = encodeMTCTime(c.shown);
    EXPECT_EQ(decodeMTCTime(aCue[1].nMTCStartTime), c.shown);
    EXPECT_EQ(aCue[1].nMTCStartTime, nShown) << "the cue's start as held";
    EXPECT_EQ(aSub[1].nMTCStartTime, nShown) << "the sub-cue's start as held";
    save(saved);
    ASSERT_TRUE(load(saved));
    EXPECT_EQ(aCue[1].nMTCStartTime, nShown) << "the cue's start after a save";
    EXPECT_EQ(aSub[1].nMTCStartTime, nShown) << "the sub-cue's start after a save";
  }
}

// A relative level is a percentage of its sub-cue's level, 0 to 100: one
// out of that range in a hand-edited file is read as the nearest end, so an
// item never plays louder than its sub-cue (or at a negative level) while
// its slider shows 100 or 0.
TEST_F(Reader, ARelativeLevelOutOfRangeIsReadAsTheNearestEnd) {
  const std::string path = home.path() + "/RelLevels.jix11";
  jixtest::writeFile(path,
                     "<?xml version='1.0'?>\r\n<Production><Head><Version>11.5.3</Version>"
                     "<PRLogicalDev0>Front</PRLogicalDev0></Head>"
                     "<Cue><CueId>Q1</CueId><Sub><SubType>P</SubType><PLLogicalDev0>Front</PLLogicalDev0>"
                     "<AudioFile><FileName>a.wav</FileName><PLRelLevel>150</PLRelLevel></AudioFile>"
                     "<AudioFile><FileName>b.wav</FileName><PLRelLevel>-20</PLRelLevel></AudioFile>"
                     "<AudioFile><FileName>c.wav</FileName><PLRelLevel>62.5</PLRelLevel></AudioFile>"
                     "</Sub></Cue>"
                     "<Cue><CueId>Q2</CueId><Sub><SubType>A</SubType>"
                     "<VideoFile><FileName>v.mp4</FileName><RelLevel>250</RelLevel></VideoFile>"
                     "</Sub></Cue></Production>\r\n");
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastAud, 4);
  EXPECT_FLOAT_EQ(aAud[1].fRelLevel, 100.0f);
  EXPECT_FLOAT_EQ(aAud[2].fRelLevel, 0.0f);
  EXPECT_FLOAT_EQ(aAud[3].fRelLevel, 62.5f);  // within the range, as written
  EXPECT_FLOAT_EQ(aAud[4].fRelLevel, 100.0f);
}

// A relative change read from a hand-edited file holds the gain of the
// change it plays: the show and the editor read the text as a plain signed
// number, so a text the C library would read further ("1e1" as ten, "nan",
// "inf") gives the cue panel's fader no other gain than the one played.
TEST_F(Reader, ARelativeChangeReadHoldsTheGainOfTheChangeItPlays) {
  const std::string path = home.path() + "/Relative.jix11";
  const std::vector<std::pair<std::string, float>> cases = {
      {"+3.0", dbSingleToLevel(3.0f)}, {"-3", dbSingleToLevel(-3.0f)}, {"0", 1.0f}, {"", 1.0f},
      {"1e1", dbSingleToLevel(1.0f)}, {"nan", 1.0f}, {"inf", 1.0f}, {"+INF", 1.0f},
      // shown "+0.0" and played as no change: no silence behind it
      {"-INF", 1.0f}};
  std::string levels;
  for (size_t d = 0; d < cases.size(); ++d)
    levels += "<LCReqdDBLevel" + std::to_string(d) + ">" + cases[d].first + "</LCReqdDBLevel" +
                std::to_string(d) + ">";
  jixtest::writeFile(path,
                     "<?xml version='1.0'?>\r\n<Production><Head><Version>11.5.0</Version></Head>"
                     "<Cue><CueId>Q1</CueId><Sub><SubType>L</SubType><LCAbsRel>1</LCAbsRel>" +
                         levels + "</Sub></Cue></Production>\r\n");
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastSub, 1);
  for (size_t d = 0; d < cases.size(); ++d) {
    SCOPED_TRACE(cases[d].first);
    EXPECT_FLOAT_EQ(aSub[1].fLCReqdLevel[d], cases[d].second);
  }
  gnNewLCAbsRel = 0;
}
