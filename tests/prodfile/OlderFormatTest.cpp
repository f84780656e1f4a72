#include <gtest/gtest.h>

#include "ProdFileTest.h"
#include "audio/FileFormat.h"
#include "common/Levels.h"
#include "common/StringUtils.h"
#include "devmap/DevMapHandler.h"
#include "prodfile/CueFileOlder.h"
#include "prodfile/SideDatabase.h"
#include "startup/StartUpPhases.h"

namespace {

// A version 10 cue playing a MIDI file and a WAV file through audio-file sub-cues.
constexpr const char* kMidiAndWavCue =
    "<Cue><CueId>Q1</CueId>"
    "<Sub><SubType>F</SubType><AudioFile><FileName>/m/tune.MID</FileName>"
    "<MidiLogicalDev>Synth</MidiLogicalDev></AudioFile></Sub>"
    "<Sub><SubType>F</SubType><AudioFile><FileName>/m/song.wav</FileName>"
    "<LogicalDev0>Front</LogicalDev0></AudioFile></Sub></Cue>";

class OlderFormat : public ProdFileTest {
protected:
  void SetUp() override {
    ProdFileTest::SetUp();
    setFileTypeList();
  }
  void TearDown() override {
    gbNeedsCurrFormatSave = false;
    ProdFileTest::TearDown();
  }
  // The version questions asked since the log was last taken, in order: the
  // input box is logged as a box is, and takes the text queued for it
  // (guiQueueRequesterAnswer), else it is cancelled.
  std::vector<std::string> prompts() const {
    std::vector<std::string> asked;
    for (const jixtest::tyLoggedBox& b : boxLog.boxes())
      if (b.sText.find("Please enter the JIX 9 version number") != std::string::npos) {
        EXPECT_EQ(b.sTitle, "JIX 11");
        asked.push_back(b.sText);
      }
    return asked;
  }
  // The production file's other boxes since then.
  std::vector<std::string> refusals() const {
    std::vector<std::string> told;
    for (const std::string& t : messages())
      if (t.find("Please enter the JIX 9 version number") == std::string::npos) told.push_back(t);
    return told;
  }
  // Writes a production of the given version around the cues' text and reads it.
  bool loadVersion(const std::string& version, const std::string& head, const std::string& cues) {
    const std::string path = home.path() + "/Old.jix11";
    jixtest::writeFile(path, "<?xml version='1.0'?>\r\n<Production>\r\n<Head><Version>" + version +
                                 "</Version>" + head + "</Head>\r\n" + cues +
                                 "\r\n</Production>\r\n");
    return load(path);
  }
  // Saves the records in the current format under the name given and reads them again.
  void saveAndReadAgain(const std::string& name) {
    const std::string path = home.path() + "/" + name;
    ASSERT_EQ(saveRecordsThroughTemp(path), JIX_SAVE_OK);
    ASSERT_TRUE(load(path));
    EXPECT_GE(gnCueFileVersion, 110000);
  }
  // Saves the records in the older format under the name given and reads them again.
  void saveInOlderFormatAndReadAgain(const std::string& name) {
    gbSaveInOldFormat = true;
    // Closed as the program's save closes a production, with the build
    // that saved it, and without the byte-order mark, as the older format is.
    const std::string path = home.path() + "/" + name;
    const int saved = jixtest::saveRecordsAsProduction(path, false, true);
    gbSaveInOldFormat = false;
    ASSERT_EQ(saved, JIX_SAVE_OK);
    keepAsFuzzSeed(path);
    ASSERT_TRUE(load(path));
    EXPECT_LT(gnCueFileVersion, 110000);
  }
};

}  // namespace

TEST_F(OlderFormat, VersionIsAskedAgainUntilItIsA9xVersion) {
  struct Case {
    std::vector<std::string> answers;
    int version;
    std::string firstReason;  // in the second prompt
  } cases[] = {
      {{"9.3.6"}, 90306, ""},
      {{"9.5", "9.1.2"}, 90102, "Version number (9.5) is out of range."},
      {{"7.9.9", "9.1.2"}, 90102, "Version number (7.9.9) is out of range."},
      {{"9.1.2.3", " 9.4.1 "}, 90401, "Format of version number (9.1.2.3) is incorrect."},
      {{""}, 90000, ""},  // empty: the version the file gave, 9.0.0, is taken again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers[0]);
    boxLog.take();
    for (const std::string& a : c.answers) guiQueueRequesterAnswer(a);
    gbNeedsCurrFormatSave = false;
    ASSERT_TRUE(loadVersion("9.0.0", "", "<Cue><CueId>Q1</CueId></Cue>"));
    EXPECT_FALSE(guiHasQueuedAnswer()) << "every answer was asked for";
    EXPECT_EQ(gnCueFileVersion, c.version);
    const std::vector<std::string> prompts = this->prompts();
    ASSERT_EQ(prompts.size(), c.answers.size());
    EXPECT_NE(prompts[0].find("file 'Old.jix11' was last saved with."), std::string::npos) << prompts[0];
    if (!c.firstReason.empty()) {
      ASSERT_GE(prompts.size(), 2u);
      EXPECT_EQ(prompts[1].find(c.firstReason + "\r\n\r\nPlease enter"), 0u) << prompts[1];
    }
    EXPECT_TRUE(gbNeedsCurrFormatSave);  // the production itself: save in the current format
    EXPECT_EQ(gnLastCue, 1);
  }
}

// A version the program cannot take, whether typed or left as the file
// states it, ends the open with the reason: the question is asked at most
// three times and the records in memory stay as they were.
TEST_F(OlderFormat, AVersionThatCannotBeTakenEndsTheOpen) {
  struct Case {
    std::string fileVersion;
    std::vector<std::string> answers;  // "" is a cancelled box
    size_t asked;
    std::string reason;
  } cases[] = {
      {"9.0.0.1", {""}, 1, "Format of version number (9.0.0.1) is incorrect."},
      {"9.0.0.1", {"9.7"}, 2, "Format of version number (9.0.0.1) is incorrect."},
      {"9.0.0", {"9.9", "10.1", "9.5"}, 3, "Version number (9.5) is out of range."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileVersion + " then " + c.answers[0]);
    addCue("Kept");
    boxLog.take();
    for (const std::string& a : c.answers) guiQueueRequesterAnswer(a);
    gbNeedsCurrFormatSave = false;
    EXPECT_FALSE(loadVersion(c.fileVersion, "", "<Cue><CueId>Q1</CueId></Cue>"));
    EXPECT_FALSE(guiHasQueuedAnswer()) << "every answer was asked for";
    EXPECT_EQ(prompts().size(), c.asked);
    const std::vector<std::string> told = refusals();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], c.reason + "\r\n\r\nFile 'Old.jix11' has not been opened: the version that "
                                "saved it is not known.");
    EXPECT_EQ(gsCueFileReadError, told[0]);
    EXPECT_EQ(gnLastCue, 1);
    EXPECT_EQ(aCue[1].sCue, "Kept");
    EXPECT_FALSE(gbNeedsCurrFormatSave);
    gnLastCue = 0;
  }
  // A cancelled box leaves the version read, which is tested once, not asked for ever.
  boxLog.take();
  EXPECT_FALSE(loadVersion("9.0.0.1", "", "<Cue><CueId>Q1</CueId></Cue>"));
  EXPECT_EQ(prompts().size(), 1u);
  boxLog.take();
  EXPECT_TRUE(loadVersion("9.0.0", "", "<Cue><CueId>Q1</CueId></Cue>"));
  EXPECT_EQ(prompts().size(), 1u);
  EXPECT_EQ(gnCueFileVersion, 90000);
}

// A production read to import cues from it is the file the question and
// the refusal name, not the production open.
TEST_F(OlderFormat, TheVersionQuestionOfAnImportNamesTheFileImportedFrom) {
  gsCueFile = home.path() + "/Open.jix11";
  const std::string path = home.path() + "/Nine.jix11";
  jixtest::writeFile(path, "<?xml version='1.0'?>\r\n<Production>\r\n<Head><Version>9.0.0</Version></Head>\r\n"
                           "<Cue><CueId>Q1</CueId></Cue>\r\n</Production>\r\n");
  const auto importFrom = [&] {
    tyTextFile f;
    EXPECT_TRUE(openTextFile(f, path));
    const int fmt = readByteOrderMark(f);
    const bool ok = readXMLCueFile(f, false, fmt, path);
    closeTextFile(f);
    return ok;
  };
  const struct {
    const char* sAnswer;
    bool bRead;
    size_t nAsked;  // a refused answer is asked again, and given again
  } cases[] = {{"9.3.6", true, 1}, {"9.7", false, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sAnswer);
    boxLog.take();
    for (size_t n = 0; n < c.nAsked; ++n) guiQueueRequesterAnswer(c.sAnswer);
    EXPECT_EQ(importFrom(), c.bRead);
    EXPECT_FALSE(guiHasQueuedAnswer()) << "every answer was asked for";
    const std::vector<std::string> prompts = this->prompts();
    ASSERT_EQ(prompts.size(), c.nAsked);
    EXPECT_NE(prompts[0].find("file 'Nine.jix11' was last saved with."), std::string::npos) << prompts[0];
    if (c.bRead) continue;
    const std::vector<std::string> told = refusals();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("File 'Nine.jix11' has not been opened"), std::string::npos) << told[0];
  }
  EXPECT_FALSE(gbNeedsCurrFormatSave);  // the open production is not the one to save again
}

TEST_F(OlderFormat, MidiFilesPlayedAsAudioFilesBecomeControlSends) {
  ASSERT_TRUE(loadVersion("10.4.2", "<PRLogicalDev0>Front</PRLogicalDev0>", kMidiAndWavCue));
  ASSERT_EQ(gnLastSub, 2);
  const tySub& midi = aSub[1];
  EXPECT_EQ(midi.sSubType, "M");
  EXPECT_TRUE(midi.bSubTypeM);
  EXPECT_FALSE(midi.bSubTypeF);
  const tyCtrlSend& m = midi.aCtrlSend[0];
  EXPECT_EQ(m.nMSMsgType, 10);
  EXPECT_EQ(m.nCSDevType, 5);
  EXPECT_TRUE(m.bMidiSend);
  EXPECT_EQ(m.sCMLogicalDev, "Synth");
  EXPECT_EQ(m.nMidiFileAudPtr, midi.nFirstAudIndex);
  EXPECT_TRUE(aAud[midi.nFirstAudIndex].bAudTypeM);
  EXPECT_FALSE(aAud[midi.nFirstAudIndex].bAudTypeF);
  EXPECT_EQ(aSub[2].sSubType, "F");
  EXPECT_TRUE(aCue[1].bSubTypeF);
  EXPECT_TRUE(aCue[1].bSubTypeM);
  // The output is now a control-send MIDI device of the production, once.
  int found = 0;
  for (const auto& d : grProd.aCtrlSendLogicalDevs)
    if (d.sLogicalDev == "Synth") found += d.nDevType == 5 ? 1 : 100;
  EXPECT_EQ(found, 1);

  // The same in a current file stays as it is.
  ASSERT_TRUE(loadVersion("11.5.3", "",
                          "<Cue><CueId>Q1</CueId><Sub><SubType>F</SubType><AudioFile>"
                          "<FileName>/m/tune.mid</FileName></AudioFile></Sub></Cue>"));
  EXPECT_EQ(aSub[1].sSubType, "F");
}

TEST_F(OlderFormat, ACueWhoseMidiFileBecomesAControlSendKeepsTheFlagsOfItsOtherSubCues) {
  ASSERT_TRUE(loadVersion(
      "10.4.2", "<PRLogicalDev0>Front</PRLogicalDev0>",
      "<Cue><CueId>Q1</CueId>"
      "<Sub><SubType>A</SubType><VideoFile><FileName>/m/clip.mp4</FileName></VideoFile></Sub>"
      "<Sub><SubType>F</SubType><AudioFile><FileName>/m/tune.mid</FileName>"
      "<MidiLogicalDev>Synth</MidiLogicalDev></AudioFile></Sub></Cue>"));
  ASSERT_EQ(aSub[2].sSubType, "M");
  const tyCue& q = aCue[1];
  EXPECT_TRUE(q.bSubTypeA);
  EXPECT_TRUE(q.bSubTypeM);
  EXPECT_FALSE(q.bSubTypeF);
  EXPECT_TRUE(q.bSubTypeAorF);   // its video sub-cue
  EXPECT_FALSE(q.bSubTypeForP);  // neither an audio file nor a playlist is left
  EXPECT_FALSE(aSub[2].bSubTypeForP);
  EXPECT_FALSE(aSub[2].bSubTypeAorF);
  EXPECT_TRUE(aAud[aSub[2].nFirstAudIndex].bAudTypeM);
}

TEST_F(OlderFormat, RepeatingVideoCuesLoseContinuousVideosOrTheirRepeat) {
  const std::string item = "<VideoFile><FileName>/m/%s</FileName><Continuous>1</Continuous></VideoFile>";
  auto file = [&](const char* name) {
    std::string t = item;
    return t.replace(t.find("%s"), 2, name);
  };
  ASSERT_TRUE(loadVersion("10.9.0", "",
                          "<Cue><CueId>Q1</CueId><Sub><SubType>A</SubType><VideoRepeat>1</VideoRepeat>" +
                              file("clip.mp4") + file("pic.png") + file("clip2.avi") +
                              "</Sub></Cue><Cue><CueId>Q2</CueId><Sub><SubType>A</SubType>"
                              "<VideoRepeat>1</VideoRepeat>" + file("clip3.mp4") + "</Sub></Cue>"));
  ASSERT_EQ(gnLastAud, 4);
  EXPECT_FALSE(aAud[1].bContinuous);
  EXPECT_TRUE(aAud[2].bContinuous);   // a picture keeps it ...
  EXPECT_FALSE(aSub[1].bVideoRepeat);  // ... and its sub-cue stops repeating
  EXPECT_FALSE(aAud[3].bContinuous);  // the walk goes on after the change
  EXPECT_TRUE(aSub[2].bVideoRepeat);
  EXPECT_FALSE(aAud[4].bContinuous);
}

TEST_F(OlderFormat, ConvertedCuesOfAVersion10FileKeepThroughASave) {
  // A MIDI file played through an audio-file sub-cue beside a WAV file, and a
  // repeating video sub-cue with a continuous clip and a continuous picture.
  ASSERT_TRUE(loadVersion(
      "10.4.2", "<PRLogicalDev0>Front</PRLogicalDev0>",
      std::string(kMidiAndWavCue) +
      "<Cue><CueId>Q2</CueId><Sub><SubType>A</SubType><VideoRepeat>1</VideoRepeat>"
      "<VideoFile><FileName>/m/clip.mp4</FileName><Continuous>1</Continuous></VideoFile>"
      "<VideoFile><FileName>/m/pic.png</FileName><Continuous>1</Continuous></VideoFile></Sub></Cue>"));
  auto expectConverted = [] {
    ASSERT_EQ(gnLastCue, 2);
    ASSERT_EQ(gnLastSub, 3);
    const tySub& midi = aSub[aCue[1].nFirstSubIndex];
    EXPECT_EQ(midi.sSubType, "M");
    const tyCtrlSend& m = midi.aCtrlSend[0];
    EXPECT_EQ(m.nCSDevType, 5);
    EXPECT_TRUE(m.bMidiSend);
    EXPECT_EQ(m.nMSMsgType, 10);
    EXPECT_EQ(m.sCMLogicalDev, "Synth");
    ASSERT_GT(m.nMidiFileAudPtr, 0);
    EXPECT_EQ(m.nMidiFileAudPtr, midi.nFirstAudIndex);
    EXPECT_EQ(getFileNamePart(aAud[m.nMidiFileAudPtr].sFileName), "tune.MID");
    EXPECT_TRUE(aAud[m.nMidiFileAudPtr].bAudTypeM);
    const tySub& wav = aSub[midi.nNextSubIndex];
    EXPECT_EQ(wav.sSubType, "F");
    EXPECT_EQ(getFileNamePart(aAud[wav.nFirstAudIndex].sFileName), "song.wav");
    EXPECT_TRUE(aCue[1].bSubTypeF);
    EXPECT_TRUE(aCue[1].bSubTypeM);
    int nSynth = 0;
    for (const auto& d : grProd.aCtrlSendLogicalDevs)
      if (d.sLogicalDev == "Synth") nSynth += d.nDevType == 5 ? 1 : 100;
    EXPECT_EQ(nSynth, 1);
    const tySub& video = aSub[aCue[2].nFirstSubIndex];
    EXPECT_EQ(video.sSubType, "A");
    EXPECT_FALSE(video.bVideoRepeat);
    const int clip = video.nFirstAudIndex;
    ASSERT_GT(clip, 0);
    const int pic = aAud[clip].nNextAudIndex;
    ASSERT_GT(pic, 0);
    EXPECT_FALSE(aAud[clip].bContinuous);
    EXPECT_TRUE(aAud[pic].bContinuous);
  };
  expectConverted();
  // Saved in the current format and read again, the conversion is not run
  // again and every converted field is as it was.
  saveAndReadAgain("Converted.jix11");
  if (HasFatalFailure()) return;
  expectConverted();
}

TEST_F(OlderFormat, SerialPortNamesOfOlderFilesAreNormalised) {
  for (const char* name : {"Com 1", "com1", " c o m 1 "}) EXPECT_EQ(normaliseSerialPortName(name), "COM1");
  // The header's control-send device blocks are not read from the file yet,
  // so the devices come with the default header every read starts from.
  const tyProd keep = grProdDef;
  grProdDef.aCtrlSendLogicalDevs[0].sLogicalDev = "Com 1";
  grProdDef.aCtrlSendLogicalDevs[0].nDevType = 6;
  grProdDef.aCtrlSendLogicalDevs[1].sLogicalDev = "Net 1";
  grProdDef.aCtrlSendLogicalDevs[1].nDevType = 7;
  const std::string cues =
      "<Cue><CueId>Q1</CueId><Sub><SubType>M</SubType>"
      "<ControlMessage><CMLogicalDev>Com 1</CMLogicalDev></ControlMessage>"
      "<ControlMessage><CMLogicalDev>Net 1</CMLogicalDev></ControlMessage></Sub></Cue>";
  ASSERT_TRUE(loadVersion("10.2.0", "", cues));
  EXPECT_EQ(aSub[1].aCtrlSend[0].sCMLogicalDev, "COM1");
  EXPECT_EQ(aSub[1].aCtrlSend[1].sCMLogicalDev, "Net 1");  // not a serial port
  ASSERT_TRUE(loadVersion("11.0.0", "", cues));
  EXPECT_EQ(aSub[1].aCtrlSend[0].sCMLogicalDev, "Com 1");
  grProdDef = keep;
}

TEST_F(OlderFormat, AnOlderFilesSerialOutputKeepsItsMessagesThroughASave) {
  // The device as the older file named it, and its messages naming it as
  // typed or already in the port's own form.
  ASSERT_TRUE(loadVersion("10.2.0",
                          "<PRCtrlSendLogicalDev0>Com 1</PRCtrlSendLogicalDev0>"
                          "<PRCtrlSendDevType0>RS232Out</PRCtrlSendDevType0>",
                          "<Cue><CueId>Q1</CueId><Sub><SubType>M</SubType>"
                          "<ControlMessage><CMLogicalDev>Com 1</CMLogicalDev></ControlMessage>"
                          "<ControlMessage><CMLogicalDev>com1</CMLogicalDev></ControlMessage>"
                          "<ControlMessage><CMLogicalDev>COM1</CMLogicalDev></ControlMessage></Sub></Cue>"));
  auto expectSerialMessagesOnTheDevice = [] {
    EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].sLogicalDev, "COM1");
    EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].nDevType, 6);
    for (int m = 0; m < 3; ++m) {
      SCOPED_TRACE(m);
      const tyCtrlSend& msg = aSub[1].aCtrlSend[m];
      EXPECT_EQ(msg.sCMLogicalDev, "COM1");
      EXPECT_EQ(msg.nCSDevType, 6);
      EXPECT_EQ(getDevNoForLogicalDevIn(grProd, 5, msg.sCMLogicalDev), 0);
    }
  };
  expectSerialMessagesOnTheDevice();
  // Saved in the current format and read again, nothing is told apart.
  saveAndReadAgain("Saved.jix11");
  if (HasFatalFailure()) return;
  expectSerialMessagesOnTheDevice();
}

TEST_F(OlderFormat, ADeviceMadeForAnOlderFilesMessagesIsFollowedByItsMap) {
  ASSERT_TRUE(loadVersion("10.2.0", "",
                          "<Cue><CueId>Q1</CueId><Sub><SubType>M</SubType>"
                          "<ControlMessage><MSMsgType>PC</MSMsgType><MSChannel>1</MSChannel></ControlMessage>"
                          "</Sub></Cue>"));
  const tyCtrlSendLogicalDev& midi = grProd.aCtrlSendLogicalDevs[0];
  ASSERT_EQ(midi.sLogicalDev, "MIDI");
  ASSERT_EQ(aSub[1].aCtrlSend[0].sCMLogicalDev, "MIDI");
  EXPECT_GT(midi.nDevId, 0);
  // A rename applied to the maps and then undone in the production: the
  // map's device takes the production's name again, and the messages find it.
  const int d = getDevMapDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "MIDI");
  ASSERT_GE(d, 0);
  gaDev[d].sLogicalDev = "Keys";
  EXPECT_TRUE(followProdDevNamesInLiveMaps());
  EXPECT_EQ(getDevMapDevPtrForLogicalDev(JIX_DEVGRP_CTRL_SEND, "MIDI"), d);
}

// Machine-control and OSC-over-MIDI messages of a version 10 file are MIDI
// messages like the others: they go on the MIDI device, show what they
// are, and are still there after a save.
TEST_F(OlderFormat, MachineControlAndOscOverMidiMessagesOfAnOlderFileKeepThroughASave) {
  ASSERT_TRUE(loadVersion("10.2.0", "",
                          "<Cue><CueId>Q1</CueId><Sub><SubType>M</SubType>"
                          "<ControlMessage><MSMsgType>MMC</MSMsgType><MSChannel>3</MSChannel>"
                          "<MSParam1>2</MSParam1></ControlMessage>"
                          "<ControlMessage><MSMsgType>OSCMIDI</MSMsgType></ControlMessage>"
                          "<ControlMessage><MSMsgType>PC</MSMsgType><MSChannel>1</MSChannel>"
                          "<MSParam1>5</MSParam1></ControlMessage></Sub></Cue>"));
  const struct {
    int nType, nChannel, nParam1;
  } expected[] = {{7, 3, 2}, {9, 0, -1}, {1, 1, 5}};
  auto expectMessages = [&] {
    ASSERT_EQ(aSub[1].sSubType, "M");
    for (int m = 0; m < 3; ++m) {
      SCOPED_TRACE(m);
      const tyCtrlSend& msg = aSub[1].aCtrlSend[m];
      EXPECT_EQ(msg.nMSMsgType, expected[m].nType);
      EXPECT_EQ(msg.nMSChannel, expected[m].nChannel);
      EXPECT_EQ(msg.nMSParam1, expected[m].nParam1);
      EXPECT_EQ(msg.sCMLogicalDev, "MIDI");
      EXPECT_EQ(msg.nCSDevType, 5);
      EXPECT_FALSE(msg.sDisplayInfo.empty());
    }
    EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].sLogicalDev, "MIDI");
    EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].nDevType, 5);
    EXPECT_EQ(grProd.aCtrlSendLogicalDevs[1].nDevType, -1);
  };
  expectMessages();
  saveAndReadAgain("Saved.jix11");
  if (HasFatalFailure()) return;
  expectMessages();
}

TEST_F(OlderFormat, VideoAudioDeviceIsAddedOnceInTheFirstFreeSlot) {
  tyProd& p = grProd;
  p.aVidAudLogicalDevs[0].sLogicalDev = "Video";
  const int before = gnLastDevId;
  addVidAudLogicalDevIfReqd("Projector", true);
  addVidAudLogicalDevIfReqd("Projector", true);
  addVidAudLogicalDevIfReqd("Video", true);
  EXPECT_EQ(p.aVidAudLogicalDevs[1].sLogicalDev, "Projector");
  EXPECT_EQ(p.aVidAudLogicalDevs[1].nDevId, before + 1);
  EXPECT_EQ(p.aVidAudLogicalDevs[2].sLogicalDev, "");
  EXPECT_EQ(gnLastDevId, before + 1);
  // The second production's header is the one named for an import.
  gr2ndProd = grProdDef;
  gr2ndProd.aVidAudLogicalDevs[0].sLogicalDev.clear();
  addVidAudLogicalDevIfReqd("Projector", false);
  EXPECT_EQ(gr2ndProd.aVidAudLogicalDevs[0].sLogicalDev, "Projector");
  EXPECT_EQ(p.aVidAudLogicalDevs[2].sLogicalDev, "");
}

TEST_F(OlderFormat, Version10FilesWithoutAudioOutputsPlayThroughFOH) {
  ASSERT_TRUE(loadVersion("10.4.0", "", ""));
  const tyAudioLogicalDev& foh = grProd.aAudioLogicalDevs[0];
  EXPECT_EQ(foh.sLogicalDev, "FOH");
  EXPECT_EQ(foh.nDevType, 0);
  EXPECT_EQ(foh.nNumChans, 2);
  EXPECT_GT(foh.nDevId, 0);
  EXPECT_EQ(grProd.sPreviewDevice, "FOH");

  ASSERT_TRUE(loadVersion("10.4.0", "<PRLogicalDev0>Main</PRLogicalDev0><PRNumChans0>4</PRNumChans0>", ""));
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Main");
  EXPECT_EQ(grProd.aAudioLogicalDevs[0].nNumChans, 4);

  ASSERT_TRUE(loadVersion("11.0.0", "", ""));
  EXPECT_TRUE(grProd.aAudioLogicalDevs[0] == grProdDef.aAudioLogicalDevs[0]);
}

// An audio file that names no output plays on the production's default
// device, with that device's default trim, level and pan; in files older
// than 9.4 an item that leaves its first slot out keeps the default device
// there beside the slots it lists. From 9.4 on the slots a file lists are
// the item's only devices.
TEST_F(OlderFormat, AudioFilesThatNameNoOutputPlayOnTheDefaultDevice) {
  const std::string head =
      "<PRLogicalDev0>Front</PRLogicalDev0><PRNumChans0>2</PRNumChans0>"
      "<PRLogicalDev1>Rear</PRLogicalDev1><PRNumChans1>2</PRNumChans1>"
      "<PRLogicalDev2>Side</PRLogicalDev2><PRNumChans2>2</PRNumChans2>"
      "<PRAutoIncludeDev1>True</PRAutoIncludeDev1><DfltDBTrim1>-6</DfltDBTrim1>"
      "<DfltDBLevel1>-10</DfltDBLevel1><DfltPan1>750</DfltPan1>";
  const std::string cue =
      "<Cue><CueId>Q1</CueId><Sub><SubType>F</SubType>"
      "<AudioFile><FileName>a.wav</FileName></AudioFile></Sub>"
      "<Sub><SubType>F</SubType><AudioFile><FileName>b.wav</FileName>"
      "<LogicalDev2>Side</LogicalDev2><DBLevel2>-3</DBLevel2></AudioFile></Sub>"
      "<Sub><SubType>F</SubType><AudioFile><FileName>c.wav</FileName>"
      "<LogicalDev0>Nowhere</LogicalDev0><DBLevel0>-3</DBLevel0></AudioFile></Sub>"
      "<Sub><SubType>F</SubType><AudioFile><AudPlaceHolder>True</AudPlaceHolder></AudioFile></Sub></Cue>";
  struct Case {
    const char* version;
    const char* slot0[4];  // of the four items, the last a place holder
  };
  const Case cases[] = {{"11.2.0", {"Rear", "", "Rear", "Rear"}}, {"9.3.0", {"Rear", "Rear", "Rear", "Rear"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    ASSERT_TRUE(loadVersion(c.version, head, cue));
    ASSERT_EQ(gnLastAud, 4);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE("item " + std::to_string(k + 1));
      const tyAud& a = aAud[k + 1];
      EXPECT_EQ(a.sLogicalDev[0], c.slot0[k]);
      if (a.sLogicalDev[0] != "Rear") continue;
      EXPECT_EQ(a.sDBTrim[0], "-6");
      EXPECT_FLOAT_EQ(a.fTrimFactor[0], dbTrimStringToFactor("-6"));
      EXPECT_EQ(a.sDBLevel[0], "-10.0");
      EXPECT_FLOAT_EQ(a.fBVLevel[0], dbStringToLevel("-10.0"));
      EXPECT_FLOAT_EQ(a.fPan[0], 0.5f);
    }
    EXPECT_EQ(aAud[2].sLogicalDev[2], "Side");  // the slot the file lists stays
    EXPECT_EQ(aAud[2].sDBLevel[2], "-3.0");
  }
}

// An older file named a sub-cue's video-audio device only in its cues: the
// device added for it is a video-audio device as one its header names, so
// it is not taken for a free slot and is the same after a save and open.
TEST_F(OlderFormat, AVideoAudioDeviceNamedByACueIsAWholeDevice) {
  ASSERT_TRUE(loadVersion("10.4.0", "",
                          "<Cue><CueId>Q1</CueId><Sub><SubType>A</SubType>"
                          "<VideoLogicalAudioDev>Projector</VideoLogicalAudioDev></Sub></Cue>"));
  const int slot = getProdDevNoForLogicalDev(JIX_DEVGRP_VIDEO_AUDIO, "Projector");
  ASSERT_GT(slot, 0);  // after the production's default device
  const tyVidAudLogicalDev added = grProd.aVidAudLogicalDevs[slot];
  EXPECT_EQ(added.nDevType, JIX_DEVTYPE_VIDEO_AUDIO);
  EXPECT_EQ(added.nNumChans, 2);
  // A device imported into the production's properties takes the next slot.
  grProdForDevChgs = grProd;
  EXPECT_EQ(getProdDevNoForDevChgsFreeDev(JIX_DEVGRP_VIDEO_AUDIO), slot + 1);

  saveAndReadAgain("Again.jix11");
  ASSERT_EQ(getProdDevNoForLogicalDev(JIX_DEVGRP_VIDEO_AUDIO, "Projector"), slot);
  tyVidAudLogicalDev again = grProd.aVidAudLogicalDevs[slot];
  again.nDevId = added.nDevId;  // each read hands out new ids
  EXPECT_TRUE(again == added);
}

// A version 10 MIDI file whose item names no output plays on the
// production's MIDI output, else on one called "MIDI": without a device its
// message would send nothing and a save would drop the file from the cue.
TEST_F(OlderFormat, AMidiFileThatNamesNoOutputKeepsItsFileThroughASave) {
  const std::string cue =
      "<Cue><CueId>Q1</CueId><Sub><SubType>F</SubType><AudioFile><FileName>/m/tune.MID</FileName>"
      "</AudioFile></Sub></Cue>";
  const struct {
    const char* head;
    const char* output;
  } cases[] = {
      {"", "MIDI"},
      {"<PRCSDevice><PRCSLogicalDev>Port</PRCSLogicalDev><PRCSDevType>RS232Out</PRCSDevType></PRCSDevice>"
       "<PRCSDevice><PRCSLogicalDev>Keys</PRCSLogicalDev><PRCSDevType>MIDIOut</PRCSDevType></PRCSDevice>",
       "Keys"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    ASSERT_TRUE(loadVersion("10.4.2", c.head, cue));
    auto expectFileMessage = [&] {
      ASSERT_EQ(aSub[1].sSubType, "M");
      const tyCtrlSend& m = aSub[1].aCtrlSend[0];
      EXPECT_EQ(m.nMSMsgType, 10);
      EXPECT_EQ(m.sCMLogicalDev, c.output);
      EXPECT_EQ(m.nCSDevType, 5);
      ASSERT_GT(m.nMidiFileAudPtr, 0);
      EXPECT_EQ(getFileNamePart(aAud[m.nMidiFileAudPtr].sFileName), "tune.MID");
      // The item opens on, and claims the port of, the output it names.
      EXPECT_EQ(aAud[m.nMidiFileAudPtr].sLogicalDev[0], c.output);
      int nOutputs = 0;
      for (const auto& d : grProd.aCtrlSendLogicalDevs)
        if (d.sLogicalDev == c.output) nOutputs += d.nDevType == 5 ? 1 : 100;
      EXPECT_EQ(nOutputs, 1);
    };
    expectFileMessage();
    saveAndReadAgain("Converted.jix11");
    if (HasFatalFailure()) return;
    expectFileMessage();
  }
}

// A production saved in the older format by this program keeps its control
// devices' settings when it is opened again: its device map may still hold
// the settings an older build kept there (an audio map with the serial
// output beside the audio devices), and they must not replace the
// production's own.
TEST_F(OlderFormat, AProductionSavedInTheOlderFormatKeepsItsSerialSettings) {
  const std::string current = home.path() + "/Show.jix11";
  jixtest::writeFile(current,
                     "<?xml version='1.0'?>\r\n<Production>\r\n<Head><Version>11.5.3</Version>"
                     "<Build>20250101</Build><PRLogicalDev0>Main</PRLogicalDev0>"
                     "<PRCSDevice><PRCSLogicalDev>COM1</PRCSLogicalDev><PRCSDevType>RS232Out</PRCSDevType>"
                     "<PRCSRS232DataBits>8</PRCSRS232DataBits><PRCSRS232StopBits>1</PRCSRS232StopBits>"
                     "<PRCSRS232BaudRate>38400</PRCSRS232BaudRate><PRCSRS232Parity>None</PRCSRS232Parity>"
                     "</PRCSDevice></Head>\r\n"
                     "<Cue><CueId>Q1</CueId><Sub><SubType>N</SubType></Sub></Cue>\r\n</Production>\r\n");
  std::filesystem::create_directories(gsDevMapsPath);
  jixtest::writeFile(gsDevMapsPath + "Show.jixd",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DevMaps>\n"
                     "  <DevMap DevMapName=\"Old PC\">\n"
                     "    <Device DevType=\"AudioOut\"><DevName>Main</DevName><PhysDev>Card</PhysDev>"
                     "<Outputs>L-R</Outputs></Device>\n"
                     "    <Device DevType=\"RS232Out\"><DevName>COM1</DevName><PhysDev>/dev/ttyS1</PhysDev>"
                     "<DataBits>7</DataBits><StopBits>2.0</StopBits><BaudRate>19200</BaudRate>"
                     "<Parity>Even</Parity></Device>\n"
                     "  </DevMap>\n  <SelectedDevMap>Old PC</SelectedDevMap>\n</DevMaps>\n");
  auto expectOwnSettings = [](const char* when) {
    SCOPED_TRACE(when);
    const tyCtrlSendLogicalDev& s = grProd.aCtrlSendLogicalDevs[0];
    EXPECT_EQ(s.sLogicalDev, "COM1");
    EXPECT_EQ(s.nDevType, 6);
    EXPECT_EQ(s.nBaudRate, 38400);
    EXPECT_EQ(s.nDataBits, 8);
    EXPECT_FLOAT_EQ(s.fStopBits, 1.0f);
    EXPECT_EQ(s.nParity, 0);
  };
  ASSERT_TRUE(load(current));
  ASSERT_EQ(grProd.nDevMapPtr, 0);
  expectOwnSettings("opened");
  // Saved beside it in the older format: the same device-map file is its.
  saveInOlderFormatAndReadAgain("Show.jixq");
  if (HasFatalFailure()) return;
  ASSERT_EQ(grProd.nDevMapPtr, 0);
  expectOwnSettings("saved in the older format and opened again");
}

// The older format names no build, and writes a MIDI playback output in the
// list that files from before the device blocks used for their MIDI
// outputs: with its blocks read after it, the production opens again with
// its playback output, not with a control-send output of that name.
TEST_F(OlderFormat, AProductionSavedInTheOlderFormatKeepsItsMidiPlaybackOutput) {
  const std::string current = home.path() + "/Synth.jix11";
  const std::string net = "<PRCSDevice><PRCSLogicalDev>Desk</PRCSLogicalDev><PRCSDevType>NetworkOut</PRCSDevType>"
                          "</PRCSDevice>";
  const std::string cueCtrl = "<PRCCDevice><PRCCDevType>MIDIIn</PRCCDevType>"
                              "<PRCCMidiCtrlMethod>MSC</PRCCMidiCtrlMethod></PRCCDevice>";
  const struct {
    const char* sCase;
    std::string sBlocks;
    const char* sCtrlSend0;  // the control-send device expected in slot 0
  } kCases[] = {
      {"beside a control-send device", net, "Desk"},
      {"beside a cue-control device only", cueCtrl, ""},
      {"with no control device at all", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sCase);
    jixtest::writeFile(current,
                       "<?xml version='1.0'?>\r\n<Production>\r\n<Head><Version>11.5.3</Version>"
                       "<Build>20250101</Build><PRLogicalDev0>Main</PRLogicalDev0>"
                       "<PRMidiLogicalDev0>Synth</PRMidiLogicalDev0>" +
                           c.sBlocks +
                           "</Head>\r\n<Cue><CueId>Q1</CueId><Sub><SubType>N</SubType></Sub></Cue>\r\n"
                           "</Production>\r\n");
    auto expectPlayback = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_EQ(grProd.aAudioLogicalDevs[0].sLogicalDev, "Main");
      EXPECT_EQ(grProd.aAudioLogicalDevs[1].sLogicalDev, "Synth");
      EXPECT_EQ(grProd.aAudioLogicalDevs[1].nDevType, 1);
      EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].sLogicalDev, c.sCtrlSend0);
      for (const tyCtrlSendLogicalDev& d : grProd.aCtrlSendLogicalDevs) EXPECT_NE(d.sLogicalDev, "Synth");
    };
    ASSERT_TRUE(load(current));
    expectPlayback("opened");
    saveInOlderFormatAndReadAgain("Synth.jixq");
    if (HasFatalFailure()) return;
    expectPlayback("saved in the older format and opened again");
  }
}

// A file that names no build and holds no device blocks is either of the
// older format or from before the blocks; the build that saved it, named at
// its end, tells whether its MIDI entries are playback or control-send outputs.
TEST_F(OlderFormat, TheSavingBuildTellsWhatAnOlderFilesMidiEntriesAre) {
  const std::string path = home.path() + "/Keys.jixq";
  const struct {
    const char* sCase;
    const char* sSaveInfo;
    bool bPlayback;
  } kCases[] = {
      {"saved by a build of the playback outputs", "<_JIX_Build_>2020/06/01 10:00</_JIX_Build_>", true},
      {"saved by a build from before them", "<_JIX_Build_>2014/06/01 10:00</_JIX_Build_>", false},
      {"naming no saving build", "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sCase);
    jixtest::writeFile(path, std::string("<?xml version='1.0'?>\r\n<Production>\r\n<Head><Version>10.9.0</Version>"
                                         "<PRLogicalDev0>Main</PRLogicalDev0><PRNumChans0>2</PRNumChans0>"
                                         "<PRMidiLogicalDev0>Synth</PRMidiLogicalDev0>"
                                         "<PRLogicalDev1>Rear</PRLogicalDev1><PRNumChans1>2</PRNumChans1>"
                                         "</Head>\r\n<Cue><CueId>Q1</CueId><Sub><SubType>N</SubType></Sub></Cue>\r\n"
                                         "<FileSaveInfo><_JIX_Version_>11.5.3</_JIX_Version_>") +
                                 c.sSaveInfo + "</FileSaveInfo>\r\n</Production>\r\n");
    ASSERT_TRUE(load(path));
    const tyProd& p = grProd;
    if (c.bPlayback) {
      EXPECT_EQ(p.aAudioLogicalDevs[1].sLogicalDev, "Synth");
      EXPECT_EQ(p.aAudioLogicalDevs[1].nDevType, 1);
      EXPECT_GT(p.aAudioLogicalDevs[1].nDevId, 0);
      EXPECT_EQ(p.aAudioLogicalDevs[2].sLogicalDev, "Rear");
      EXPECT_EQ(p.aCtrlSendLogicalDevs[0].sLogicalDev, "");
      EXPECT_EQ(p.aCtrlSendLogicalDevs[0].nDevType, grProdDef.aCtrlSendLogicalDevs[0].nDevType);
    } else {
      EXPECT_EQ(p.aAudioLogicalDevs[1].sLogicalDev, "Rear");
      EXPECT_EQ(p.aAudioLogicalDevs[2].sLogicalDev, "");
      EXPECT_EQ(p.aCtrlSendLogicalDevs[0].sLogicalDev, "Synth");
      EXPECT_EQ(p.aCtrlSendLogicalDevs[0].nDevType, 5);
    }
    EXPECT_EQ(p.aAudioLogicalDevs[0].sLogicalDev, "Main");
  }
}

// The serial outputs of files from before the device blocks were named by
// their ports as typed; a production this program saves in the older format
// keeps the names its user gave them, and its messages stay on them.
TEST_F(OlderFormat, AProductionSavedInTheOlderFormatKeepsItsSerialOutputsName) {
  const std::string current = home.path() + "/Desk.jix11";
  jixtest::writeFile(current,
                     "<?xml version='1.0'?>\r\n<Production>\r\n<Head><Version>11.5.3</Version>"
                     "<Build>20250101</Build>"
                     "<PRCSDevice><PRCSLogicalDev>Desk 1</PRCSLogicalDev><PRCSDevType>RS232Out</PRCSDevType>"
                     "</PRCSDevice></Head>\r\n"
                     "<Cue><CueId>Q1</CueId><Sub><SubType>M</SubType><ControlMessage>"
                     "<CMLogicalDev>Desk 1</CMLogicalDev><RS232Data>GO</RS232Data></ControlMessage></Sub></Cue>\r\n"
                     "</Production>\r\n");
  auto expectOwnName = [](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].sLogicalDev, "Desk 1");
    EXPECT_EQ(grProd.aCtrlSendLogicalDevs[0].nDevType, 6);
    ASSERT_EQ(gnLastSub, 1);
    const tyCtrlSend& m = aSub[1].aCtrlSend[0];
    EXPECT_EQ(m.sCMLogicalDev, "Desk 1");
    EXPECT_EQ(m.nCSDevType, 6);
    EXPECT_EQ(m.sEnteredString, "GO");
  };
  ASSERT_TRUE(load(current));
  expectOwnName("opened");
  saveInOlderFormatAndReadAgain("Desk.jixq");
  if (HasFatalFailure()) return;
  expectOwnName("saved in the older format and opened again");
}

// A message whose type names no device (a file message of another cue) leaves
// its output's name in a slot without a type: a MIDI file converted to play
// on that name must still get a MIDI output, and keep it through a save.
TEST_F(OlderFormat, AMidiFileOnAnOutputNamedOnlyByAnUntypedMessageGetsAMidiOutput) {
  const std::string cues =
      std::string("<Cue><CueId>Q0</CueId><Sub><SubType>M</SubType><ControlMessage>"
                  "<MSMsgType>FILE</MSMsgType><CMLogicalDev>Synth</CMLogicalDev></ControlMessage></Sub></Cue>") +
      kMidiAndWavCue;
  ASSERT_TRUE(loadVersion("10.4.2", "<PRLogicalDev0>Front</PRLogicalDev0>", cues));
  auto expectMidiOutput = [] {
    int nOutputs = 0;
    for (const auto& d : grProd.aCtrlSendLogicalDevs)
      if (d.sLogicalDev == "Synth") nOutputs += d.nDevType == 5 ? 1 : 100;
    EXPECT_EQ(nOutputs, 1);
    const int tune = aCue[2].nFirstSubIndex;
    ASSERT_GT(tune, 0);
    EXPECT_EQ(aSub[tune].sSubType, "M");
    EXPECT_EQ(aSub[tune].aCtrlSend[0].sCMLogicalDev, "Synth");
    EXPECT_EQ(aSub[tune].aCtrlSend[0].nCSDevType, 5);
  };
  expectMidiOutput();
  saveAndReadAgain("Untyped.jix11");
  if (HasFatalFailure()) return;
  expectMidiOutput();
}

// A live input that names no output is heard on the production's default
// device too, at that device's default trim and level; its pan stays in the
// centre, the default a live input's output is written against.
TEST_F(OlderFormat, LiveInputsThatNameNoOutputPlayOnTheDefaultDevice) {
  const std::string head =
      "<PRLogicalDev0>Front</PRLogicalDev0><PRNumChans0>2</PRNumChans0>"
      "<PRLogicalDev1>Rear</PRLogicalDev1><PRNumChans1>2</PRNumChans1>"
      "<PRAutoIncludeDev1>True</PRAutoIncludeDev1><DfltDBTrim1>-6</DfltDBTrim1>"
      "<DfltDBLevel1>-10</DfltDBLevel1><DfltPan1>750</DfltPan1>";
  const std::string cue =
      "<Cue><CueId>Q1</CueId><Sub><SubType>I</SubType><LiveInput>"
      "<InputLogicalDev0>Mic</InputLogicalDev0><InputDBLevel0>0</InputDBLevel0></LiveInput></Sub>"
      "<Sub><SubType>I</SubType><LiveInput>"
      "<InputLogicalDev0>Mic</InputLogicalDev0><InputDBLevel0>0</InputDBLevel0>"
      "<LogicalDev0>Front</LogicalDev0><DBLevel0>-3</DBLevel0></LiveInput></Sub></Cue>";
  ASSERT_TRUE(loadVersion("11.2.0", head, cue));
  ASSERT_EQ(gnLastAud, 2);
  const tyAud& a = aAud[1];
  EXPECT_EQ(a.sLogicalDev[0], "Rear");
  EXPECT_EQ(a.sDBTrim[0], "-6");
  EXPECT_FLOAT_EQ(a.fTrimFactor[0], dbTrimStringToFactor("-6"));
  EXPECT_EQ(a.sDBLevel[0], "-10.0");
  EXPECT_FLOAT_EQ(a.fBVLevel[0], dbStringToLevel("-10.0"));
  EXPECT_FLOAT_EQ(a.fSavedBVLevel[0], dbStringToLevel("-10.0"));
  EXPECT_FLOAT_EQ(a.fPan[0], 0.0f) << "a live input's output starts in the centre";
  EXPECT_EQ(aAud[2].sLogicalDev[0], "Front") << "an output the file names stays the only one";
  EXPECT_EQ(aAud[2].sLogicalDev[1], "");
  EXPECT_EQ(aAud[2].sDBLevel[0], "-3.0");
}
