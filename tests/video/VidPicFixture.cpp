/*
 * Resets the program's global tables to an empty show before each test, then lets the test fill
 * them through small builder calls. The builders link records by index, so a cue must exist before
 * its sub-cues and a sub-cue before its items. Test pictures are written to a temporary directory,
 * and free helpers read single pixels back from canvases and images for comparison within a
 * tolerance.
 */
#include "VidPicFixture.h"

#include "GuiEnv.h"

#include <cstdio>
#include <fstream>

#include "mainwin/WindowEventHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "platform/image/JixImage.h"
#include "startup/Defaults.h"
#include "startup/Lang.h"
#include "startup/Prefs.h"
#include "video/MonitorManager.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

namespace vidpictest {

// Registered during static initialisation, so it is in place before the tests run. Googletest owns
// the object and deletes it.
const auto* gGuiEnv = ::testing::AddGlobalTestEnvironment(new jixtest::GuiOffscreen);

// A failed ASSERT returns from here at once, so resetShow is skipped and googletest does not run
// the test body; TearDown still runs.
void VidPicFixture::SetUp() {
  mHome = std::make_unique<jixtest::TempHome>();
  mDir = jixtest::makeTempDir("vidpic");
  ASSERT_FALSE(mDir.empty());
  resetShow();
}

void VidPicFixture::resetShow() {
  loadENUS();
  setIndependantDefaults();
  // The builders increment before use, so slot 0 is never handed out. A test can add 19 cues, 39
  // sub-cues and 39 items and stay within the slots reset here.
  aCue.ensureSize(20);
  aSub.ensureSize(40);
  aAud.ensureSize(40);
  for (int i = 0; i < 20; i++) aCue[i] = grCueDef;
  for (int i = 0; i < 40; i++) aSub[i] = grSubDef, aAud[i] = grAudDef;
  gnLastCue = gnLastSub = gnLastAud = 0;
  gnCueEnd = 1;
  grVideoDriver = tyVideoDriver{};
  grGeneralOptions.bSwapMonitors1and2 = false;
  gbSwapMonitors = false;
  gnOperMode = 0;
  gaOperModeOptions[0].nMonitorSize = 0;
  gsMonitorPin.clear();
  gbMonitorRowMoved = false;
  gbScreensWarningShown = false;  // as at start: no screens warning yet
  gqScreensWarningTime = 0;
  // The range includes both end ids, and the check means that only windows now open are closed.
  for (int w = WMO_FIRST; w <= WVN_LAST; w++)
    if (guiIsWindow(w)) guiCloseWindow(w);
  aVideo.clear();
  aMonitor.clear();
  initVidPicTargets();
  grMMedia = tyMMedia{};
  gaImageCache.clear();
  gnImageCacheLast = -1;
  gnLastVidPicTarget = -1;
  grVideoInfo = tyVideoInfo{};
}

void VidPicFixture::TearDown() {
  for (int w = WMO_FIRST; w <= WVN_LAST; w++)
    if (guiIsWindow(w)) guiCloseWindow(w);
  mHome.reset();
}

void VidPicFixture::setScreens(const std::vector<tyArea>& aAreas) {
  // One entry more than there are areas, because entry 0 stays blank: two areas give three entries
  // and a screen count of 2.
  gaScreens.assign(aAreas.size() + 1, tyScreen{});
  for (size_t i = 0; i < aAreas.size(); i++) {
    tyScreen& s = gaScreens[i + 1];
    s.nDisplayNo = static_cast<int>(i + 1);
    s.nOutputNo = 1;
    s.nLeft = aAreas[i].x, s.nTop = aAreas[i].y, s.nWidth = aAreas[i].w, s.nHeight = aAreas[i].h;
  }
  gnScreenCount = static_cast<int>(aAreas.size());
}

int VidPicFixture::addCue(const std::string& sLabel) {
  const int q = ++gnLastCue;
  // Kept one past the last cue, matching the value 1 that resetShow sets for no cues.
  gnCueEnd = gnLastCue + 1;
  aCue[q].sCue = sLabel;
  aCue[q].bCueCurrentlyEnabled = true;
  return q;
}

// Appends to the end of the cue's doubly linked chain and returns the new index. q must come from
// addCue, since its label and links are read here.
int VidPicFixture::addSub(int q, int nScreen, bool bMemo) {
  const int j = ++gnLastSub;
  tySub& s = aSub[j];
  s.sSubType = bMemo ? "E" : "A";
  s.bSubTypeA = !bMemo, s.bSubTypeE = bMemo;
  s.nCueIndex = q;
  s.sCue = aCue[q].sCue;
  if (bMemo) s.nMemoScreen = nScreen;
  else s.nOutputScreen = nScreen;
  (bMemo ? aCue[q].bSubTypeE : aCue[q].bSubTypeA) = true;
  int last = -1;
  // The walk ends at a negative index, so the default records must carry negative links for an
  // empty chain to be recognised.
  for (int k = aCue[q].nFirstSubIndex; k >= 0; k = aSub[k].nNextSubIndex) last = k;
  if (last < 0) aCue[q].nFirstSubIndex = j;
  else aSub[last].nNextSubIndex = j, s.nPrevSubIndex = last;
  return j;
}

int VidPicFixture::addItem(int j, const std::string& sFile, int nFormat) {
  const int k = ++gnLastAud;
  tyAud& a = aAud[k];
  a.sFileName = sFile;
  a.sStoredFileName = sFile;
  a.nFileFormat = nFormat;
  a.nSubIndex = j;
  a.nCueIndex = aSub[j].nCueIndex;
  a.bAudTypeA = true;
  // The number is the item's index in the whole table, not its place in the sub-cue: item 3 under
  // cue "Q1" is labelled "Q1-3" even if it is the first there.
  a.sAudLabel = aSub[j].sCue + "-" + std::to_string(k);
  int last = -1;
  for (int n = aSub[j].nFirstAudIndex; n >= 0; n = aAud[n].nNextAudIndex) last = n;
  // The first item starts both the stored chain and the play order; later ones only extend the
  // end.
  if (last < 0) aSub[j].nFirstAudIndex = aSub[j].nFirstPlayIndex = k;
  else aAud[last].nNextAudIndex = k, a.nPrevAudIndex = last;
  aSub[j].nLastPlayIndex = k;
  aSub[j].nAudCount++;
  return k;
}

std::string VidPicFixture::writeQuadrants(const std::string& sName, int w, int h) {
  tyImagePixels px;
  px.width = w, px.height = h, px.channels = 3;
  px.data.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      // Integer halves put the odd column or row on the right or below: a width of 5 gives 2
      // columns left and 3 right.
      const int c = y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kWhite);
      uint8_t* p = &px.data[(static_cast<size_t>(y) * w + x) * 3];
      // Red sits in the low byte of the colour, so kBlue (0xFF0000) is stored as 0, 0, 255.
      p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = (c >> 16) & 0xFF;
    }
  const std::string sPath = mDir + "/" + sName;
  std::string sError;
  EXPECT_TRUE(imageSaveFile(sPath, px, sError, 95)) << sError;
  return sPath;
}

std::string VidPicFixture::writeBytes(const std::string& sName, const std::string& sBytes) {
  const std::string sPath = mDir + "/" + sName;
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the path is returned. Binary mode keeps line ends unchanged.
  std::ofstream(sPath, std::ios::binary) << sBytes;
  return sPath;
}

std::string VidPicFixture::artefact(const std::string& sName) const { return jixtest::artefactDir() + "/" + sName; }

int canvasPixel(int nCanvas, int x, int y) {
  if (!guiStartDrawingCanvas(nCanvas)) return -1;
  const int c = guiPoint(x, y);
  guiStopDrawing();
  return c;
}

int imagePixel(int nImage, int x, int y) {
  if (!guiStartDrawingImage(nImage)) return -1;
  const int c = guiPoint(x, y);
  guiStopDrawing();
  return c;
}

bool nearColour(int a, int b, int nTolerance) {
  // Without this test a failed read of -1 would have 255 in each channel and pass as white.
  if (a < 0 || b < 0) return false;
  for (int s = 0; s < 24; s += 8)
    if (std::abs(((a >> s) & 0xFF) - ((b >> s) & 0xFF)) > nTolerance) return false;
  return true;
}

std::string colourText(int c) {
  char s[16];
  std::snprintf(s, sizeof s, "%06X", c & 0xFFFFFF);
  return s;
}

}  // namespace vidpictest
