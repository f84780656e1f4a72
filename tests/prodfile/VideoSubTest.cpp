#include <gtest/gtest.h>

#include <filesystem>

#include "ProdFileTest.h"
#include "audio/FileFormat.h"
#include "common/Levels.h"
#include "mainwin/FileCommands.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "startup/StartUpPhases.h"

namespace {

class VideoSub : public ProdFileTest {
protected:
  void SetUp() override {
    ProdFileTest::SetUp();
    setFileTypeList();
    gsCueFolder = home.path() + "/Show/";
  }
  void TearDown() override {
    gsCueFolder.clear();
    ProdFileTest::TearDown();
  }
  // A video or image item: no devices of its own (the sub-cue carries the
  // video's audio), as the reader leaves the slots of a current file.
  int addPicture(int sub, const std::string& name, int format) {
    int k = addItem(sub, gsCueFolder + name);
    tyAud& a = aAud[k];
    a.nFileFormat = format;
    a.sLogicalDev = jixFilled<std::string, 16>("");
    a.sDBLevel = jixFilled<std::string, 16>("-INF");
    a.fBVLevel = jixFilled<float, 16>(0.0f);
    return k;
  }
  // The text written for the sub-cues alone, in the current or older format.
  std::string gridText(bool bOldFormat) {
    std::string text;
    tyXMLOut out;
    out.pText = &text;
    gbSaveInOldFormat = bOldFormat;
    unloadGrid(out, true, false, false);
    gbSaveInOldFormat = false;
    return text;
  }
  // The video's sound on the sub-cue: its device, and its trim and level in
  // both their forms, and its pan.
  static void setVideoSound(tySub& x, const std::string& trim, const std::string& level, float pan) {
    x.sVideoLogicalAudioDev = "VidAud";
    x.sPLDBTrim[0] = trim;
    x.fPLTrimFactor[0] = dbTrimStringToFactor(trim);
    x.sPLMastDBLevel[0] = level;
    x.fPLMastBVLevel[0] = dbStringToLevel(level);
    x.fPLPan[0] = pan;
  }
  // The text of the VideoFile element of item k within text.
  static std::string element(const std::string& text, int k) {
    size_t p = 0;
    for (int i = 0; i < k; ++i) p = text.find("<VideoFile>", p) + 1;
    return text.substr(p - 1, text.find("</VideoFile>", p) - p + 1);
  }
};

}  // namespace

TEST(FileFormat, KindsComeFromTheExtensionInAnyCase) {
  setFileTypeList();
  struct Case {
    const char* path;
    int kind;
  } cases[] = {{"/a/clip.MP4", JIX_FORMAT_VIDEO}, {"/a/b.c/logo.png", JIX_FORMAT_IMAGE},
               {"x.JPEG", JIX_FORMAT_IMAGE},     {"song.wav", JIX_FORMAT_AUDIO},
               {"tune.mid", JIX_FORMAT_MIDI},    {"notes.txt", JIX_FORMAT_UNKNOWN},
               {"/a.b/noext", JIX_FORMAT_UNKNOWN}};
  for (const Case& c : cases) EXPECT_EQ(getFileFormat(c.path), c.kind) << c.path;
  // A cue copied in with a place holder keeps it an audio item.
  EXPECT_EQ(getFileFormat(Lang("Common", "PlaceHolder")), JIX_FORMAT_AUDIO);
  EXPECT_EQ(getFileFormat("/a/" + Lang("Common", "PlaceHolder")), JIX_FORMAT_UNKNOWN) << "only the text itself";
}

TEST_F(VideoSub, TagsOfEachFileKindAndTheirRulesAreWritten) {
  int c = addCue("Q1");
  int s = addSub(c, "A", "Show reel");
  int v = addPicture(s, "clip.mp4", JIX_FORMAT_VIDEO);
  aAud[v].bOverlay = aAud[v].bLogo = true;  // not for videos: left out
  aAud[v].nRotate = 90;
  int still = addPicture(s, "still.png", JIX_FORMAT_IMAGE);
  aAud[still].bContinuous = true;
  aAud[still].nEndAt = 4000;  // continuous: the display time is not written
  aAud[still].nSize = -20;
  int shown = addPicture(s, "shown.jpg", JIX_FORMAT_IMAGE);
  aAud[shown].nEndAt = 4000;
  const std::string text = gridText(false);
  const std::string video = element(text, 1);
  EXPECT_NE(video.find("<RelLevel>80</RelLevel>"), std::string::npos) << video;
  for (const char* tag : {"<Logo>", "<Overlay>", "<Continuous>", "<Rotate>", "<Flip>"})
    EXPECT_EQ(video.find(tag), std::string::npos) << tag;
  const std::string s2 = element(text, 2);
  EXPECT_EQ(s2.find("<EndAt>"), std::string::npos) << s2;
  EXPECT_EQ(s2.find("<RelLevel>"), std::string::npos) << s2;
  EXPECT_NE(s2.find("<Size>20</Size>"), std::string::npos) << s2;
  EXPECT_NE(element(text, 3).find("<EndAt>4000</EndAt>"), std::string::npos);
  // The sub-cue: output screen always, the default video audio device with its level.
  EXPECT_NE(text.find("<OutputScreen>2</OutputScreen>"), std::string::npos);
  EXPECT_NE(text.find("<VideoLogicalAudioDev>" + grSubDefForFile.sVideoLogicalAudioDev +
                      "</VideoLogicalAudioDev>"),
            std::string::npos);
  EXPECT_EQ(text.find("<SubPlaceHolder>"), std::string::npos);  // it has items

  aSub[s].bMuteVideoAudio = true;
  const std::string muted = gridText(false);
  EXPECT_NE(muted.find("<MuteVideoAudio0>1</MuteVideoAudio0>"), std::string::npos);
  for (const char* tag : {"<VideoLogicalAudioDev>", "<SubDBLevel0>", "<SubPan0>", "<SubDBTrim0>"})
    EXPECT_EQ(muted.find(tag), std::string::npos) << tag;
}

TEST_F(VideoSub, VideoAndImageSubCuesRoundTripFieldByFieldAndByteForByte) {
  grProd.aVidAudLogicalDevs[0].sLogicalDev = "VidAud";
  int c1 = addCue("Q1");
  int s = addSub(c1, "A", "Slides");
  tySub& x = aSub[s];
  x.bVideoRepeat = x.bPauseAtEnd = x.bMayUseGapless = true;
  x.nOutputScreen = 3;
  setVideoSound(x, "-6", "-10.0", 0.5f);
  x.nPLFadeInTime = 500;
  x.nPLFadeOutTime = 1500;
  int v = addPicture(s, "Video/clip.mp4", JIX_FORMAT_VIDEO);
  tyAud& clip = aAud[v];
  clip.nStartAt = 2000;
  clip.nEndAt = 9000;
  clip.fRelLevel = 65.0f;
  clip.nXPos = 10;
  clip.nYPos = -15;
  clip.nSize = -20;
  clip.nAspect = 3;
  clip.nAspectRatioType = 2;
  clip.nTransType = 1;
  clip.nTransTime = 700;
  int logo = addPicture(s, "Pics/logo.png", JIX_FORMAT_IMAGE);
  aAud[logo].bLogo = true;
  aAud[logo].nRotate = 90;
  aAud[logo].nFlip = 3;
  aAud[logo].nAspectRatioType = 6;
  aAud[logo].nAspectRatioHVal = 120;
  int slide = addPicture(s, "Pics/slide.jpg", JIX_FORMAT_IMAGE);
  aAud[slide].nEndAt = 5000;
  aAud[slide].bOverlay = true;
  aAud[slide].nTransType = 3;
  int still = addPicture(s, "/elsewhere/still.bmp", JIX_FORMAT_IMAGE);
  aAud[still].sFileName = "/elsewhere/still.bmp";
  aAud[still].bContinuous = aAud[still].bPlayContinuous = true;
  // A muted place holder waiting for its files.
  int c2 = addCue("Q2");
  int m = addSub(c2, "A", "To come");
  aSub[m].bSubPlaceHolder = true;
  aSub[m].bMuteVideoAudio = true;
  aSub[m].sVideoLogicalAudioDev.clear();

  linkAsTheProgramDoes();

  const std::string path = gsCueFolder + "Show.jix11";
  std::filesystem::create_directories(gsCueFolder);
  save(path);
  const std::string first = jixtest::readFile(path);
  auto has = [&](const std::string& t) { return first.find(t) != std::string::npos; };
  EXPECT_TRUE(has("<FileName>$(Cue)\\Video/clip.mp4</FileName>"));
  EXPECT_TRUE(has("<SubDBTrim0>-6</SubDBTrim0>"));
  EXPECT_TRUE(has("<SubDBLevel0>-10.0</SubDBLevel0>"));
  EXPECT_TRUE(has("<SubPan0>750</SubPan0>"));
  EXPECT_TRUE(has("<Flip>HV</Flip>"));
  EXPECT_TRUE(has("<AspectRatioType>Custom</AspectRatioType>"));
  EXPECT_TRUE(has("<AspectRatioHVal>120</AspectRatioHVal>"));
  EXPECT_TRUE(has("<TransType>wait</TransType>"));
  EXPECT_TRUE(has("<SubPlaceHolder>1</SubPlaceHolder>"));

  std::vector<tySub> subs = {aSub[s], aSub[m]};
  std::vector<tyAud> items;
  for (int k = 1; k <= gnLastAud; ++k) items.push_back(aAud[k]);
  gnLastCue = gnLastSub = gnLastAud = 0;
  ASSERT_TRUE(load(path));
  ASSERT_TRUE(messages().empty()) << boxLog.text();
  ASSERT_EQ(gnLastSub, 2);
  ASSERT_EQ(gnLastAud, 4);
  takeReadersSubRefs(subs);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("sub-cue " + std::to_string(i + 1));
    tySub expect = subs[i];
    const tySub& got = aSub[i + 1];
    // Record ids and tree node keys are the reader's own.
    expect.nSubId = got.nSubId;
    expect.nNodeKey = got.nNodeKey;
    EXPECT_EQ(got.sSubLabel, expect.sSubLabel);
    takeRunTimeFields(expect, got);
    // Loading works out which slots get a pan fader: a video's sound plays
    // on its one video-audio device in stereo, in slot 0.
    expect.bDisplayPan.fill(false);
    expect.bDisplayPan[0] = true;
    EXPECT_TRUE(got == expect);
  }
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("item " + std::to_string(k));
    tyAud expect = items[k - 1];
    const tyAud& got = aAud[k];
    expect.nAudId = got.nAudId;
    EXPECT_EQ(got.nSubIndex, expect.nSubIndex);
    EXPECT_EQ(got.nPrevAudIndex, expect.nPrevAudIndex);
    EXPECT_EQ(got.sAudLabel, expect.sAudLabel);
    expect.sFileExt = got.sFileExt;
    // Loading derives whether a picture's hiding waits for the next one: in
    // this repeating slideshow every picture is followed by another.
    if (expect.nFileFormat == JIX_FORMAT_IMAGE) expect.bDelayHide = true;
    EXPECT_EQ(got.bDelayHide, expect.bDelayHide);
    EXPECT_EQ(got.nFileFormat, expect.nFileFormat);
    EXPECT_EQ(got.sFileName, expect.sFileName);
    EXPECT_EQ(got.nSize, expect.nSize);
    takeRunTimeFields(expect, got);
    expect.bDisplayPan.fill(false);  // as its sub-cue's slots
    expect.bDisplayPan[0] = true;
    EXPECT_TRUE(got == expect);
  }
  EXPECT_EQ(aAud[1].sFileExt, "mp4");
  save(gsCueFolder + "Again.jix11");
  EXPECT_EQ(jixtest::readFile(gsCueFolder + "Again.jix11"), first);
}

// A video item of a sub-cue with two items trimmed on the cue panel to
// 10 dB under its sub-cue: Save Settings keeps that as its relative level
// (31.62 %), and the production saved and opened again plays it there, not
// at a whole percentage (-9.9 dB). A playlist's item keeps its share alike;
// whole levels are written as before.
TEST_F(VideoSub, ASavedRelativeLevelComesBackAsTrimmedAfterAReopen) {
  int c = addCue("Q1");
  int s = addSub(c, "A", "Clips");
  setVideoSound(aSub[s], "0", "-6.0", 0.0f);
  addPicture(s, "one.mp4", JIX_FORMAT_VIDEO);
  int v2 = addPicture(s, "two.mp4", JIX_FORMAT_VIDEO);
  int pl = addSub(addCue("Q2"), "P", "List");
  int p1 = addItem(pl, gsCueFolder + "a.wav");
  aAud[p1].fRelLevel = 5.62341f;  // -25 dB
  linkAsTheProgramDoes();
  const float fTrimmed = aSub[s].fPLMastBVLevel[0] * dbSingleToLevel(-10.0f);
  aAud[v2].fBVLevel[0] = fTrimmed;
  aAud[v2].bLevelAdjusted[0] = true;
  const bool bLocked = gbEditorAndOptionsLocked;
  gbEditorAndOptionsLocked = true;  // no menus to rebuild; the copy is made all the same
  addToSaveSettings(c);
  WMN_doSaveSettings(0);
  gbEditorAndOptionsLocked = bLocked;
  ASSERT_NEAR(aAud[v2].fRelLevel, 31.6228f, 1e-3);

  const std::string path = gsCueFolder + "Show.jix11";
  std::filesystem::create_directories(gsCueFolder);
  save(path);
  const std::string text = jixtest::readFile(path);
  EXPECT_NE(element(text, 1).find("<RelLevel>80</RelLevel>"), std::string::npos) << text;
  gnLastCue = gnLastSub = gnLastAud = 0;
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastAud, 3);
  save(path);
  EXPECT_FLOAT_EQ(aAud[1].fRelLevel, 80.0f);
  EXPECT_NEAR(aAud[2].fRelLevel, 31.6228f, 1e-3);
  EXPECT_EQ(levelToDBString(aSub[1].fPLMastBVLevel[0] * aAud[2].fRelLevel / 100.0f), levelToDBString(fTrimmed));
  EXPECT_NEAR(aAud[3].fRelLevel, 5.62341f, 1e-3);
  EXPECT_EQ(element(jixtest::readFile(path), 2), element(text, 2));
}

// A custom aspect value typed, then another aspect type chosen: the item
// keeps the value for when Custom is chosen again, and so does the file.
TEST_F(VideoSub, ACustomAspectValueKeptUnderAnotherTypeSurvivesAReopen) {
  int c = addCue("Q1");
  int s = addSub(c, "A", "Clip");
  int v = addPicture(s, "clip.mp4", JIX_FORMAT_VIDEO);
  int w = addPicture(s, "wide.mp4", JIX_FORMAT_VIDEO);
  aAud[v].nAspectRatioType = 2;  // 16:9, with 40 kept from Custom
  aAud[v].nAspectRatioHVal = 40;
  aAud[w].nAspectRatioType = 3;  // 4:3, never custom: nothing more is written
  linkAsTheProgramDoes();
  const std::string path = gsCueFolder + "Show.jix11";
  std::filesystem::create_directories(gsCueFolder);
  save(path);
  const std::string text = jixtest::readFile(path);
  EXPECT_NE(element(text, 1).find("<AspectRatioHVal>40</AspectRatioHVal>"), std::string::npos) << text;
  EXPECT_EQ(element(text, 2).find("<AspectRatioHVal>"), std::string::npos) << text;
  gnLastCue = gnLastSub = gnLastAud = 0;
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastAud, 2);
  EXPECT_EQ(aAud[1].nAspectRatioType, 2);
  EXPECT_EQ(aAud[1].nAspectRatioHVal, 40);
  EXPECT_EQ(aAud[2].nAspectRatioHVal, 0);
}

TEST_F(VideoSub, OlderFormatWritesTheFirstItemInAudioFileForm) {
  int c = addCue("Q1");
  int s = addSub(c, "A", "Pictures");
  aSub[s].bVideoRepeat = true;
  aSub[s].nPLFadeInTime = 250;
  aSub[s].sVideoLogicalAudioDev = "VidAud";
  aSub[s].sPLMastDBLevel[0] = "-3.0";
  int k = addPicture(s, "a.png", JIX_FORMAT_IMAGE);
  aAud[k].nCueDuration = 6000;  // the sub-cue repeats: no CueDuration
  addPicture(s, "b.mp4", JIX_FORMAT_VIDEO);
  std::string text = gridText(true);
  EXPECT_EQ(occurrences(text, "<VideoFile>", 0), 1);
  EXPECT_EQ(text.find("<OutputScreen>"), std::string::npos);
  EXPECT_EQ(text.find("<CueDuration>"), std::string::npos);
  EXPECT_NE(text.find("<FadeInTime>250</FadeInTime>"), std::string::npos) << text;
  EXPECT_NE(text.find("<VideoContinuous>1</VideoContinuous>"), std::string::npos);
  EXPECT_NE(text.find("<VideoLogicalDev0>VidAud</VideoLogicalDev0>"), std::string::npos);
  EXPECT_NE(text.find("<DBLevel0>-3.0</DBLevel0>"), std::string::npos);

  aSub[s].bVideoRepeat = false;
  text = gridText(true);
  EXPECT_NE(text.find("<CueDuration>6000</CueDuration>"), std::string::npos) << text;
  EXPECT_EQ(text.find("<VideoContinuous>"), std::string::npos);
}

TEST_F(VideoSub, OlderTagsReadIntoTheCurrentFields) {
  const std::string path = home.path() + "/Old.jix11";
  jixtest::writeFile(path,
                     "<?xml version='1.0'?>\r\n<Production>\r\n<Head><Version>11.1.0</Version>"
                     "</Head>\r\n<Cue><CueId>Q1</CueId><Sub><SubType>A</SubType>"
                     "<VideoFile><FileName>/m/a.jpg</FileName><CueDuration>4500</CueDuration>"
                     "<FadeInTime>300</FadeInTime><VideoContinuous>True</VideoContinuous>"
                     "<FullScreen>True</FullScreen><AspectRatio>7</AspectRatio>"
                     "<VideoLogicalDev0>Screen Sound</VideoLogicalDev0>"
                     "</VideoFile></Sub></Cue>\r\n</Production>\r\n");
  setFileTypeList();
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastAud, 1);
  EXPECT_EQ(aAud[1].nEndAt, 4500);
  EXPECT_EQ(aAud[1].nAspect, 7);
  EXPECT_EQ(aAud[1].nAspectRatioType, 1);  // full screen before 11.2.1
  EXPECT_EQ(aAud[1].nFileFormat, JIX_FORMAT_IMAGE);
  EXPECT_EQ(aSub[1].nPLFadeInTime, 300);
  EXPECT_TRUE(aSub[1].bVideoRepeat);
  EXPECT_EQ(aSub[1].sVideoLogicalAudioDev, "Screen Sound");
  // The device the file named is added to the production's video audio devices.
  bool found = false;
  for (const auto& d : grProd.aVidAudLogicalDevs) found = found || d.sLogicalDev == "Screen Sound";
  EXPECT_TRUE(found);
}

// The older format keeps a video's sound settings in its one VideoFile, under
// the item tags: read back, they are the sub-cue's again, not lost to the
// item, whose levels the sub-cue's overwrite.
TEST_F(VideoSub, OlderFormatVideoSoundSettingsReadBackIntoTheSubCue) {
  grProd.aVidAudLogicalDevs[0].sLogicalDev = "VidAud";
  const int s = addSub(addCue("Q1"), "A", "Clip");
  setVideoSound(aSub[s], "-10dB", "-3.0", 0.5f);
  addPicture(s, "clip.mp4", JIX_FORMAT_VIDEO);
  const std::string path = home.path() + "/Older.jix11";
  gbSaveInOldFormat = true;
  save(path);
  gbSaveInOldFormat = false;
  const std::string text = jixtest::readFile(path);
  ASSERT_NE(text.find("<Version>10.9.0</Version>"), std::string::npos);
  ASSERT_NE(text.find("<DBLevel0>-3.0</DBLevel0>"), std::string::npos) << text;
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastSub, 1);
  const tySub& got = aSub[1];
  EXPECT_EQ(got.sVideoLogicalAudioDev, "VidAud");
  EXPECT_EQ(got.sPLMastDBLevel[0], "-3.0");
  EXPECT_FLOAT_EQ(got.fPLMastBVLevel[0], dbStringToLevel("-3.0"));
  EXPECT_EQ(got.sPLDBTrim[0], "-10dB");
  EXPECT_FLOAT_EQ(got.fPLTrimFactor[0], dbTrimStringToFactor("-10dB"));
  EXPECT_FLOAT_EQ(got.fPLPan[0], 0.5f);
}

// The older format has no mute and no sub-cue place holder: a muted video is
// written silent on the production's video-audio device, and a video
// sub-cue waiting for its file as a place-holder item, so that reopened
// neither plays its sound on the default device nor loses its waiting mark.
TEST_F(VideoSub, OlderFormatKeepsAMutedVideoSilentAndAPlaceHolderWaiting) {
  grProd.aVidAudLogicalDevs[0].sLogicalDev = "VidAud";
  const int muted = addSub(addCue("Q1"), "A", "Muted");
  setVideoSound(aSub[muted], "0dB", "0.0", 0.5f);
  aSub[muted].bMuteVideoAudio = true;
  aSub[muted].sVideoLogicalAudioDev.clear();
  addPicture(muted, "clip.mp4", JIX_FORMAT_VIDEO);
  const int waiting = addSub(addCue("Q2"), "A", "Waiting");
  aSub[waiting].bSubPlaceHolder = true;
  aSub[waiting].sVideoLogicalAudioDev = "VidAud";
  aSub[waiting].nFirstAudIndex = -1;
  const std::string path = home.path() + "/Older.jix11";
  gbSaveInOldFormat = true;
  save(path);
  gbSaveInOldFormat = false;
  ASSERT_TRUE(load(path));
  ASSERT_EQ(gnLastSub, 2);
  const tySub& m = aSub[1];
  EXPECT_EQ(m.sVideoLogicalAudioDev, "VidAud");
  EXPECT_FLOAT_EQ(m.fPLMastBVLevel[0], 0.0f);
  for (const auto& d : grProd.aVidAudLogicalDevs)
    EXPECT_NE(d.sLogicalDev, Lang("Init", "DefVidAudDev")) << "no default device added";
  const tySub& w = aSub[2];
  const bool bWaits = w.bSubPlaceHolder || (w.nFirstAudIndex > 0 && aAud[w.nFirstAudIndex].bAudPlaceHolder);
  EXPECT_TRUE(bWaits);
  EXPECT_EQ(w.sVideoLogicalAudioDev, "VidAud");
}
