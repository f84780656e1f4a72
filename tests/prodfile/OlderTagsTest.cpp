// Tags and keywords that only older files hold, read into the current records.
#include <gtest/gtest.h>

#include "ProdFileTest.h"
#include "common/Codecs.h"
#include "common/Levels.h"
#include "prodfile/CueFileOldTags.h"

namespace {

class OlderTags : public ProdFileTest {
protected:
  bool loadBody(const std::string& head, const std::string& cues) {
    const std::string path = home.path() + "/Older.jix11";
    jixtest::writeFile(path, "<?xml version='1.0'?>\r\n<Production><Head><Version>11.0.0</Version>"
                             "<PRLogicalDev0>Front</PRLogicalDev0><PRLogicalDev1>Rear</PRLogicalDev1>" +
                                 head + "</Head>" + cues + "</Production>\r\n");
    return load(path);
  }
};

}  // namespace

TEST_F(OlderTags, RenamedSubCueTagsFillTheirCurrentFields) {
  ASSERT_TRUE(loadBody(
      "<PRCSDevice><PRCSLogicalDev>Port</PRCSLogicalDev><PRCSDevType>RS232Out</PRCSDevType>"
      "</PRCSDevice>",
      "<Cue><CueId>Q1</CueId>"
      "<Sub><SubType>P</SubType><SubLogicalDev1>Rear</SubLogicalDev1><PLContinuous>1</PLContinuous>"
      "<SubCueDelay>750</SubCueDelay></Sub>"
      "<Sub><SubType>U</SubType><MTCDelay>2000</MTCDelay></Sub>"
      "<Sub><SubType>S</SubType><StopCue2>Q9</StopCue2><StopCueType2>apc</StopCueType2></Sub>"
      "<Sub><SubType>M</SubType><ControlMessage><RS232Dev>Port</RS232Dev>"
      "<TelnetData>GO</TelnetData><TelnetEntryMode>Hex</TelnetEntryMode>"
      "<TelnetAddCR>0</TelnetAddCR><TelnetAddLF>1</TelnetAddLF></ControlMessage>"
      "<ControlMessage><MSMsgType>BRS</MSMsgType></ControlMessage>"
      "<ControlMessage><MSMsgType>PC</MSMsgType></ControlMessage></Sub>"
      "</Cue>"));
  ASSERT_EQ(gnLastSub, 4);
  const tySub& pl = aSub[1];
  EXPECT_EQ(pl.sPLLogicalDev[1], "Rear");
  EXPECT_TRUE(pl.bVideoRepeat);
  EXPECT_EQ(pl.nRelStartTime, 750);
  EXPECT_EQ(aSub[2].nMTCPreRoll, 2000);
  EXPECT_EQ(aSub[3].sSFRCue[2], "Q9");
  EXPECT_EQ(aSub[3].nSFRCueType[2], encodeSFRCueType("play"));
  const tyCtrlSend& m = aSub[4].aCtrlSend[0];
  EXPECT_EQ(m.sCMLogicalDev, "Port");
  EXPECT_EQ(m.nCSDevType, 6);
  EXPECT_EQ(m.sEnteredString, "GO");
  EXPECT_EQ(m.nEntryMode, 1);
  EXPECT_FALSE(m.bAddCR);
  EXPECT_TRUE(m.bAddLF);
  EXPECT_EQ(aSub[4].aCtrlSend[1].nMSMsgType, encodeMSMsgType("PC128"));
  EXPECT_EQ(aSub[4].aCtrlSend[2].nMSMsgType, encodeMSMsgType("PC127"));
}

TEST_F(OlderTags, TagsWithoutACurrentFormSetWhatTheyMeant) {
  ASSERT_TRUE(loadBody(
      "<DfltDBLevel>-20</DfltDBLevel><DfltLogicalDev>Rear</DfltLogicalDev>"
      "<DfltDBLevel>-9</DfltDBLevel><DfltPan>750</DfltPan><PRLogicalDevType1>AudioOut</PRLogicalDevType1>"
      "<DefSFRAction>fadeout</DefSFRAction><GUISpeedLimiter>40</GUISpeedLimiter>"
      "<VidAudTestDBLevel> -12 </VidAudTestDBLevel><VidAudTestFile>$(Cue)\\tone.wav</VidAudTestFile>",
      "<Cue><CueId>Q1</CueId><HideCue>whatever</HideCue><Sub><CueType>F</CueType><AudioFile>"
      "<FileName>a.wav</FileName><RepeatAt>9000</RepeatAt></AudioFile></Sub></Cue>"
      "<Cue><CueId>Q2</CueId><HideCuePanel>0</HideCuePanel></Cue>"
      "<Cue><CueId>Q3</CueId><HideCueOpt>CP</HideCueOpt><HideCue>1</HideCue></Cue>"));
  const tyProd& p = grProd;
  EXPECT_FALSE(p.aAudioLogicalDevs[0].bAutoInclude);
  EXPECT_TRUE(p.aAudioLogicalDevs[1].bAutoInclude);
  // Default levels without a number apply to the device named before them.
  EXPECT_EQ(p.aAudioLogicalDevs[0].sDfltDBLevel, grProdDef.aAudioLogicalDevs[0].sDfltDBLevel);
  EXPECT_EQ(p.aAudioLogicalDevs[1].sDfltDBLevel, "-9.0");
  EXPECT_FLOAT_EQ(p.aAudioLogicalDevs[1].fDfltPan, 0.5f);
  EXPECT_FLOAT_EQ(p.aAudioLogicalDevs[0].fDfltPan, grProdDef.aAudioLogicalDevs[0].fDfltPan);
  EXPECT_EQ(p.aAudioLogicalDevs[1].nDevType, 0);
  EXPECT_EQ(p.nDefSFRAction, encodeSFRAction("fadeout"));
  EXPECT_EQ(p.nGUISpeedLimiter, 40);
  EXPECT_EQ(p.sVidAudTestDBLevel, "-12.0");
  EXPECT_FLOAT_EQ(p.fVidAudTestLevel, dbStringToLevel("-12.0"));
  EXPECT_EQ(p.sVidAudTestFile, home.path() + "/tone.wav");
  ASSERT_EQ(gnLastCue, 3);
  EXPECT_EQ(aCue[1].nHideCueOpt, 2);
  EXPECT_EQ(aCue[2].nHideCueOpt, 1);
  EXPECT_EQ(aCue[3].nHideCueOpt, 1);  // an option the file gave stands
  ASSERT_EQ(gnLastAud, 1);
  EXPECT_EQ(aSub[1].sSubType, "F");
  EXPECT_EQ(aAud[1].nLoopEnd, 9000);
  EXPECT_EQ(aAud[1].nLoopStart, -3);
}

// An older file's repeat point is the loop end of a loop from the file's
// start: the item is one that shows its loop, and the loop is still there
// after a save. A repeat point that names no position leaves it without one.
TEST_F(OlderTags, ARepeatPointIsALoopThatASaveKeeps) {
  const struct {
    const char* sRepeatAt;
    bool bLoop;
    int nLoopEnd;
  } kCases[] = {{"9000", true, 9000}, {"-1", true, JIX_TIME_END}, {"-2", false, -2}, {"0", false, -2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("RepeatAt ") + c.sRepeatAt);
    ASSERT_TRUE(loadBody("", std::string("<Cue><CueId>Q1</CueId><Sub><CueType>F</CueType><AudioFile>"
                                         "<FileName>a.wav</FileName><RepeatAt>") +
                                 c.sRepeatAt + "</RepeatAt></AudioFile></Sub></Cue>"));
    ASSERT_EQ(gnLastAud, 1);
    EXPECT_EQ(aAud[1].bContainsLoop, c.bLoop);
    const std::string path = home.path() + "/Repeat.jix11";
    save(path);
    ASSERT_TRUE(load(path));
    ASSERT_EQ(gnLastAud, 1);
    EXPECT_EQ(aAud[1].bContainsLoop, c.bLoop) << "after a save";
    EXPECT_EQ(aAud[1].nLoopEnd, c.nLoopEnd) << "after a save";
    if (c.bLoop) {
      EXPECT_EQ(aAud[1].nLoopStart, JIX_TIME_START) << "after a save";
    }
  }
}

// Older versions sent DMX from control-send sub-cues, through a control-send
// device of type DMX out; such sub-cues read as lighting sub-cues and keep
// their items through a save.
TEST_F(OlderTags, DMXSentFromControlSendSubCuesBecomesLighting) {
  ASSERT_TRUE(loadBody(
      "<PRCSDevice><PRCSLogicalDev>Desk</PRCSLogicalDev><PRCSDevType>DMXOut</PRCSDevType>"
      "</PRCSDevice>",
      "<Cue><CueId>Q1</CueId>"
      "<Sub><SubType>M</SubType><ControlMessage><CMLogicalDev>Desk</CMLogicalDev></ControlMessage>"
      "<CSDMXAllFade>1</CSDMXAllFade><CSDMXAllFadeTime>2500</CSDMXAllFadeTime>"
      "<CSDMXItemStr>1-4@80 // wash</CSDMXItemStr><CSDMXItemStr>12@d255f2</CSDMXItemStr></Sub>"
      "<Sub><SubType>M</SubType><ControlMessage><CMLogicalDev>Desk</CMLogicalDev></ControlMessage>"
      "<CSDMXAllFade>1</CSDMXAllFade>"
      "<CSDMXItem>1</CSDMXItem><CSDMXChannels>5-6</CSDMXChannels><CSDMXValue>200</CSDMXValue>"
      "<CSDMXFade>1</CSDMXFade><CSDMXFadeTime>3000</CSDMXFadeTime>"
      "<CSDMXItem>1</CSDMXItem><CSDMXChannel>9</CSDMXChannel><CSDMXValue>65791</CSDMXValue></Sub>"
      "<Sub><SubType>M</SubType><ControlMessage><CMLogicalDev>Desk</CMLogicalDev>"
      "<MSMsgType>FREE</MSMsgType></ControlMessage></Sub>"
      "</Cue>"));
  ASSERT_EQ(gnLastSub, 3);
  EXPECT_EQ(grProd.aLightingLogicalDevs[0].sLogicalDev, "Desk");
  const tySub& items = aSub[1];
  EXPECT_EQ(items.sSubType, "K");
  EXPECT_TRUE(items.bSubTypeK);
  EXPECT_FALSE(items.bSubTypeM);
  EXPECT_EQ(items.sLTLogicalDev, "Desk");
  EXPECT_EQ(items.nLTDevType, 4);
  EXPECT_EQ(items.nLTFadeOutOthersAction, 2);
  EXPECT_EQ(items.nLTFadeOutOthersUserTime, 2500);
  ASSERT_EQ(items.nLTDMXItemCount, 2);
  EXPECT_EQ(items.aDMXSendItem[0].sChannels, "1-4");
  EXPECT_EQ(items.aDMXSendItem[0].nDMXValue, 204);
  EXPECT_EQ(items.aDMXSendItem[1].sDMXItemStr, "12@d255f2");
  EXPECT_EQ(items.aDMXSendItem[1].nFadeTime, 2000);

  // Fade-out-others by the user's time, with no time given, falls back to
  // the default fade; items given by channel and value take item texts.
  const tySub& parts = aSub[2];
  EXPECT_EQ(parts.sSubType, "K");
  EXPECT_EQ(parts.nLTFadeOutOthersAction, 1);
  ASSERT_EQ(parts.nLTDMXItemCount, 2);
  EXPECT_EQ(parts.aDMXSendItem[0].sDMXItemStr, "5-6@dmx200");
  EXPECT_EQ(parts.aDMXSendItem[0].nFadeTime, -2);
  EXPECT_EQ(parts.aDMXSendItem[1].sDMXItemStr, "9@dmx255fade0");  // 65791 held in 16 bits
  EXPECT_TRUE(gbCueFileHasOldDMXItems);
  EXPECT_EQ(aSub[3].sSubType, "M") << "a control-send sub-cue without DMX stays one";

  const std::vector<tySub> first = {aSub[1], aSub[2]};
  const std::string path = home.path() + "/Converted.jix11";
  save(path);
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastSub, 3);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("sub-cue " + std::to_string(i + 1));
    EXPECT_EQ(aSub[i + 1].sSubType, "K");
    EXPECT_EQ(aSub[i + 1].nLTDMXItemCount, first[i].nLTDMXItemCount);
    EXPECT_TRUE(aSub[i + 1].aDMXSendItem == first[i].aDMXSendItem);
    EXPECT_EQ(aSub[i + 1].nLTFadeOutOthersAction, first[i].nLTFadeOutOthersAction);
  }
}

// Older files gave an audio output's size as the speaker layout it played
// on; the device takes that layout's channels, before or after its name, and
// a layout the program does not know leaves the two channels a named device
// starts with.
TEST_F(OlderTags, SpeakerLayoutGivesAnOutputItsChannels) {
  struct Case {
    const char* tags;
    int nChans;
  };
  const Case cases[] = {
      {"<PRLogicalDev2>Surround</PRLogicalDev2><PRSpeaker2>5.1 Surround (6 channels)</PRSpeaker2>", 6},
      {"<PRSpeaker2>7.1 Surround (8 channels)</PRSpeaker2><PRLogicalDev2>Surround</PRLogicalDev2>", 8},
      {"<PRLogicalDev2>Surround</PRLogicalDev2><PRSpeaker2>Quadraphonic (4 channels)</PRSpeaker2>", 4},
      {"<PRLogicalDev2>Surround</PRLogicalDev2><PRSpeaker2>Left-Front (mono)</PRSpeaker2>", 1},
      {"<PRLogicalDev2>Surround</PRLogicalDev2><PRSpeaker2>Dolby Atmos</PRSpeaker2>", 2},
      {"<PRLogicalDev2>Surround</PRLogicalDev2><PRSpeaker2>(Device not available)</PRSpeaker2>", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tags);
    ASSERT_TRUE(loadBody(c.tags, ""));
    EXPECT_EQ(grProd.aAudioLogicalDevs[2].sLogicalDev, "Surround");
    EXPECT_EQ(grProd.aAudioLogicalDevs[2].nNumChans, c.nChans);
    EXPECT_EQ(grProd.aAudioLogicalDevs[0].nNumChans, 2);  // the devices around it keep theirs
  }
}

// An older file's play length of an audio file is where the file ends, and
// stays so through a save (written in the current form).
TEST_F(OlderTags, AnAudioFilesOlderPlayLengthIsItsEnd) {
  ASSERT_TRUE(loadBody("", "<Cue><CueId>Q1</CueId><Sub><CueType>F</CueType><AudioFile>"
                           "<FileName>a.wav</FileName><StartAt>500</StartAt><CueDuration>4000</CueDuration>"
                           "</AudioFile></Sub></Cue>"));
  ASSERT_EQ(gnLastAud, 1);
  EXPECT_EQ(aAud[1].nStartAt, 500);
  EXPECT_EQ(aAud[1].nEndAt, 4000);
  const std::string path = home.path() + "/PlayLength.jix11";
  save(path);
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastAud, 1);
  EXPECT_EQ(aAud[1].nEndAt, 4000) << "after a save";
}
