#pragma once
// The video and image sub-cue's panel on a running production: a cue with a
// sub-cue of a test-pattern video, a PNG and a JPEG made by ffmpeg, shown in
// the editor, and the steps the tests of the panel share.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "common/StringUtils.h"
#include "EditorShow.h"
#include "common/TimeText.h"
#include "common/MenuItems.h"
#include "dialogs/ColorHandler.h"
#include "startup/Monitors.h"
#include "startup/Prefs.h"
#include "ui/PreWindows.h"
#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQA.h"
#include "model/CueListHandler.h"
#include "playback/Housekeeping.h"
#include "mainwin/SliderControl.h"
#include "model/SharedConsts.h"
#include "platform/image/JixImage.h"
#include "prodfile/SideDatabase.h"
#include "ui/SideDatabaseImages.h"
#include "video/mmedia2.h"
#include "windows/SubPanelVideo.h"

namespace videotest {

using namespace editortest;

// The video library and the side database a test switched to DirectShow
// frames is given back at its end. It stands outside the fixture so that
// every compiler takes its member defaults before the fixture is complete.
struct tyDirectShowKept {
  int nLibrary = grVideoDriver.nVideoPlaybackLibrary;
  bool bCloseDatabase = false;
  ~tyDirectShowKept() {
    if (bCloseDatabase) closeTempDatabase();
    grImageSeam = tyImageSeam{};
    grVideoDriver.nVideoPlaybackLibrary = nLibrary;
  }
};

// The steps that make media or open the editor stop at the first failure:
// the tests call them through ASSERT_NO_FATAL_FAILURE, so a missing file
// ends the test there instead of in a crash further on.
class EditorVideo : public EditorShow {
 protected:
  // A cue with one video and image sub-cue of the three files on screen 2
  // (and a second, longer video after them when asked).
  void openOnThreeItems(bool bSecondVideo = false) {
    const std::string sDir = home_.path() + "/media";
    std::filesystem::create_directories(sDir);
    const std::string sClip = sDir + "/clip.mp4", sStill = sDir + "/still.png", sPhoto = sDir + "/photo.jpg";
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "2", "-pix_fmt",
                                      "yuv420p", sClip}));
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x90", "-frames:v", "1", sStill}));
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "smptebars=size=200x150", "-frames:v", "1", sPhoto}));
    q_ = addCue("Q1");
    s_ = addSub(q_, "A");
    aSub[s_].nOutputScreen = 2;
    std::vector<std::string> aFiles = {sClip, sStill, sPhoto};
    if (bSecondVideo) {
      const std::string sSecond = sDir + "/second.mp4";
      ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-t", "3", "-pix_fmt",
                                        "yuv420p", sSecond}));
      aFiles.push_back(sSecond);
    }
    for (const std::string& f : aFiles) {
      showtest::tyItemSpec spec;
      spec.sFile = f;
      items_.push_back(addItem(s_, spec));
    }
    openEditorOnCue(q_);
    ASSERT_EQ(nEditSubPtr, s_);
    ASSERT_EQ(gsEditorSubType, "A");
  }
  // nCount items of one clip, green for its first second and blue for its
  // second, in a cue shown in the editor with the side database's pictures.
  // Their frames are grabbed through DirectShow, which takes the very time
  // asked; the library and the database are put back as the test ends.
  void openOnGreenBlueClips(int nCount) {
    const std::string sClip = media("greenblue.mov");
    std::filesystem::create_directories(home_.path() + "/media");
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "color=c=green:s=160x120:r=25:d=1", "-f", "lavfi", "-i",
                                      "color=c=blue:s=160x120:r=25:d=1", "-filter_complex", "[0][1]concat=n=2:v=1",
                                      "-c:v", "mpeg4", "-q:v", "2", "-g", "25", sClip}));
    directShowKept_.emplace();
    grVideoDriver.nVideoPlaybackLibrary = JIX_VPL_DSHOW;
    q_ = addCue("Q1");
    s_ = addSub(q_, "A");
    aSub[s_].nOutputScreen = 2;
    showtest::tyItemSpec spec;
    spec.sFile = sClip;
    for (int n = 0; n < nCount; n++) items_.push_back(addItem(s_, spec));
    openEditorOnCue(q_);
    ASSERT_EQ(nEditSubPtr, s_);
    wireSideDatabaseImages();
    if (!gbTempDatabaseOpen) {
      ASSERT_TRUE(createTempDatabase());
      directShowKept_->bCloseDatabase = true;
    }
  }
  void TearDown() override {
    directShowKept_.reset();
    EditorShow::TearDown();
  }
  // A click on a row's thumbnail with the keys nKeys held.
  void clickThumbnail(int nRow, int nKeys) {
    const int c = gaWQAFile[nRow].cvsTimeLineImage;
    guiInjectMouse(c, GUI_INJECT_PRESS, 10, 10, GUI_BUTTON_LEFT, nKeys);
    guiInjectMouse(c, GUI_INJECT_RELEASE, 10, 10, GUI_BUTTON_LEFT, nKeys);
    settleAfter(200);
  }
  std::vector<int> rowItems() const {
    std::vector<int> a;
    for (int i = 0; i <= gnWQALastItem; i++) a.push_back(gaWQAFile[i].nAudPtr);
    return a;
  }
  static std::vector<std::string> comboTexts(int c) {
    std::vector<std::string> a;
    for (int i = 0; i < guiCountGadgetItems(c); i++) a.push_back(guiGetGadgetItemText(c, i));
    return a;
  }
  // The files the rows show, by name without folder or extension; "" for the empty row.
  std::vector<std::string> rowNames() const {
    std::vector<std::string> a;
    for (int i = 0; i <= gnWQALastItem; i++) {
      const int k = gaWQAFile[i].nAudPtr;
      a.push_back(k >= 0 ? ignoreExtension(getFileNamePart(aAud[k].sFileName)) : "");
    }
    return a;
  }
  // The rows marked selected.
  static std::vector<int> selectedRows() {
    std::vector<int> a;
    for (int i = 0; i <= gnWQALastItem; i++)
      if (gaWQAFile[i].bSelected) a.push_back(i);
    return a;
  }
  // The files of the sub-cue's item chain, in play order.
  std::vector<std::string> chainNames() const {
    std::vector<std::string> a;
    for (int k = aSub[s_].nFirstAudIndex; k >= 0; k = aAud[k].nNextAudIndex)
      a.push_back(ignoreExtension(getFileNamePart(aAud[k].sFileName)));
    return a;
  }
  // The transition combo set to the entry, as the operator's choice arrives.
  void chooseTransition(int nIndex) {
    guiSetGadgetState(gWQA.cboTransType, nIndex);
    tyGuiEvent ev;
    ev.kind = GUI_EVENT_GADGET;
    ev.window = WET;
    ev.gadget = gWQA.cboTransType;
    ev.type = GUI_TYPE_CHANGE;
    guiPostEvent(ev);
    settleAfter(40);
  }
  // Files dragged over the timeline to x and let go there.
  void drop(const std::vector<std::string>& files, int x) {
    guiInjectFileDrag(gWQA.scaTimeLine, files, x, 20, true);
    settleAfter(100);
  }
  // Marks exactly these rows selected (the shown sub-cue has its current row selected).
  static void selectRows(const std::vector<int>& rows) {
    for (tyWQAFile& r : gaWQAFile) r.bSelected = 0;
    for (int i : rows) gaWQAFile[i].bSelected = 1;
  }
  // A slider of the panel set to the value and let go there.
  static void drag(int nSlider, int nValue) {
    Sld_SetValue(nSlider, nValue, 1);
    gnCurrentEventSlider = nSlider;
    gnCurrentSliderEvent = JIX_SLD_EVENT_MOUSE_UP;
    WQA_EventHandler();
    gnCurrentEventSlider = 0;
  }
  std::string media(const std::string& sName) const { return home_.path() + "/media/" + sName; }
  void makeMoreMedia() {
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-t", "1", "-pix_fmt",
                                      "yuv420p", media("second.mp4")}));
    ASSERT_TRUE(audiotest::runFfmpeg({"-f", "lavfi", "-i", "rgbtestsrc=size=64x64", "-frames:v", "1",
                                      media("colours.png")}));
  }
  // A PNG of four quadrants, red, green / blue, white, in the media folder.
  void quadrants(const std::string& sName, int w, int h) const {
    tyImagePixels px;
    px.width = w, px.height = h, px.channels = 3;
    px.data.resize(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        const int c = y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kWhite);
        uint8_t* p = &px.data[(static_cast<size_t>(y) * w + x) * 3];
        p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = (c >> 16) & 0xFF;
      }
    std::string sError;
    ASSERT_TRUE(imageSaveFile(media(sName), px, sError, 95)) << sError;
  }
  // Colours as 0x00BBGGRR.
  static constexpr int kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0;
  int q_ = 0, s_ = 0;
  std::vector<int> items_;

 private:
  std::optional<tyDirectShowKept> directShowKept_;
};

// A time typed into a field and the field leaving: true when accepted; a
// refusal keeps the focus on the field.
inline bool typeAndLeave(int g, const std::string& sText) {
  guiSetGadgetText(g, sText);
  gaGadgetProps[g - 4096].bValidationReqd = 1;
  gnValidateGadgetNo = g;
  gnFocusGadgetAfterValidation = 0;
  const bool bOk = WQA_valGadget(g);
  EXPECT_EQ(gnFocusGadgetAfterValidation, bOk ? 0 : g) << "the focus goes back to the refused field";
  gaGadgetProps[g - 4096].bValidationReqd = 0;
  gnValidateGadgetNo = 0;
  return bOk;
}

// While it lives, nOutputs screens of 320 x 180 beside the main one, side
// by side, for a sub-cue's screens 2 onwards; the screens as they were
// afterwards. The monitors are counted as the desktop lists them, so that
// an output window's first size event is not taken for a monitor plugged in
// (whose rebuild of the screens paints them black).
class tyOutputScreens {
 public:
  explicit tyOutputScreens(int nOutputs)
      : saved_(gaScreens), nSavedCount_(gnScreenCount), nSavedMonitors_(gnMonitors) {
    gnMonitors = monitorCountOf(listDesktops());
    gaScreens.assign(static_cast<size_t>(nOutputs) + 2, tyScreen{});
    for (int i = 1; i <= nOutputs + 1; i++) {
      gaScreens[i].nDisplayNo = i;
      gaScreens[i].nOutputNo = 1;
      gaScreens[i].nLeft = i == 1 ? 0 : 1920 + (i - 2) * 320;
      gaScreens[i].nWidth = i == 1 ? 1920 : 320;
      gaScreens[i].nHeight = i == 1 ? 1080 : 180;
    }
    gnScreenCount = nOutputs + 1;
  }
  ~tyOutputScreens() {
    gaScreens = saved_;
    gnScreenCount = nSavedCount_;
    gnMonitors = nSavedMonitors_;
  }
  tyOutputScreens(const tyOutputScreens&) = delete;
  tyOutputScreens& operator=(const tyOutputScreens&) = delete;

 private:
  std::vector<tyScreen> saved_;
  int nSavedCount_, nSavedMonitors_;
};

// A second screen beside the main one, for a sub-cue's screen 2.
class tySecondScreen : public tyOutputScreens {
 public:
  tySecondScreen() : tyOutputScreens(1) {}
};

// The colour of a canvas's pixel, -1 when it cannot be drawn on.
inline int pixel(int nCanvas, int x, int y) {
  if (!guiStartDrawingCanvas(nCanvas)) return -1;
  const int c = guiPoint(x, y) & 0xFFFFFF;
  guiStopDrawing();
  return c;
}

// Colours within nTolerance of each other in every channel.
inline bool nearColour(int a, int b, int nTolerance = 48) {
  if (a < 0) return false;
  for (int shift : {0, 8, 16})
    if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > nTolerance) return false;
  return true;
}

}  // namespace videotest
