// The built-in icon sets: sizes, reuse of numbers, the type chooser, DPI
// resizing and the composed add pictures. Also writes a sheet of every icon
// to the artefact folder for a person to look at.
#include "TempHome.h"
#include "common/ErrorRecord.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "startup/Globals.h"
#include "ui/IconSets.h"
#include "ui/Images.h"
#include "ui/PreWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Sets the display scale for a scope. The end of the scope sets 1.0 and not the earlier values, so
// two of these must not be nested: the inner one would also end the scale of the outer one.
struct tyDpi {
  tyDpi(double x, double y) { _ScaleDPI_X_ = x; _ScaleDPI_Y_ = y; }
  ~tyDpi() { _ScaleDPI_X_ = 1.0; _ScaleDPI_Y_ = 1.0; }
};

// Safe to repeat, since a set whose pictures are still valid keeps its numbers. The splash
// picture, the cursors and the drop-down arrows are left out; tests that need them load them
// themselves.
void loadAllSets() {
  catchCueTypeImages();
  catchTransportControlImages();
  catchSideBarImages();
  catchMiscellaneousImages();
  catchEditorCueListImages();
  catchEditorToolBarImages();
  catchMainToolBarImages();
  catchAboutScreenImages();
  catchControlSurfaceImages();
  catchPreviewControlImages();
}

// A picture with at least two clearly different colours drawn on it.
bool showsSomething(int image) {
  // An image that cannot be drawn on counts as showing nothing.
  if (!guiStartDrawingImage(image)) return false;
  std::vector<int> seen;
  for (int y = 0; y < guiImageHeight(image); ++y)
    for (int x = 0; x < guiImageWidth(image); ++x) {
      // Compares exact pixel values, so two colours that differ by a single step are enough. The
      // search goes through a plain list, which suits pictures with few colours.
      int c = guiPoint(x, y);
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
  // The whole picture is read before the result is formed, so there is one way out after drawing
  // has started and it ends the drawing.
  guiStopDrawing();
  return seen.size() >= 2;
}

}  // namespace

TEST(IconSets, EveryPictureHasItsSizeAndLoadingAgainKeepsTheNumbers) {
  loadAllSets();
  for (int k = 0; k < PIC_TYPE_COUNT; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(guiIsImage(gaCueTypeImage[k]));
    EXPECT_EQ(guiImageWidth(gaCueTypeImage[k]), 24);
    ASSERT_TRUE(guiIsImage(gaEditorCueListImage[k]));
    EXPECT_EQ(guiImageHeight(gaEditorCueListImage[k]), 16);
    EXPECT_TRUE(showsSomething(gaEditorCueListImage[k]));
  }
  for (int k = 0; k < PIC_TREE_COUNT; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(guiIsImage(gaEditorTreeImage[k]));
    EXPECT_EQ(guiImageWidth(gaEditorTreeImage[k]), 16);
    EXPECT_TRUE(showsSomething(gaEditorTreeImage[k]));
  }
  for (int n : gaCheckBoxImage) EXPECT_EQ(guiImageWidth(n), 13);
  for (int n : gaOptionBoxImage) EXPECT_EQ(guiImageHeight(n), 13);
  for (int n : gaFaderKnobImage) EXPECT_EQ(guiImageHeight(n), 34);
  for (int n : {gnRotateL90Image, gnRotateR90Image, gnRotate180Image, gnFlipHImage, gnFlipVImage})
    EXPECT_EQ(guiImageWidth(n), 16);
  EXPECT_NE(gaCheckBoxImage[0], gaCheckBoxImage[1]);
  // Highest image number so far. If it has not moved after another load, no picture was made a
  // second time.
  const int last = gnLastImageNo;
  const auto types = gaCueTypeImage;
  loadAllSets();
  EXPECT_EQ(gnLastImageNo, last) << "a second run reuses every valid picture";
  EXPECT_EQ(gaCueTypeImage, types);
  // A picture that went away is made again under a new number.
  const int gone = gaCueTypeImage[PIC_STOP];
  // Frees the image but leaves its number in the array, so the loader must ask whether the number
  // still holds an image and not just whether it is set.
  guiFreeImage(gone);
  catchCueTypeImages();
  EXPECT_EQ(gaCueTypeImage[PIC_STOP], last + 1);
  // The flags are indexed by image number, so the highest index, size - 1, has to reach the last
  // number given out; resizeImageForDPI raises an error for a number beyond the end.
  EXPECT_GE((int)gaImageResizedForDPI.size() - 1, gnLastImageNo) << "a flag for every number";
}

TEST(IconSets, WindowSetsHaveTheirSizesAndCounts) {
  loadAllSets();
  // Counts the pictures of both forms. Slot 0 must be filled for every button; slot 1 is 0 where a
  // button has no disabled form.
  int mainCount = 0;
  for (int i = 0; i < MTB_COUNT; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(guiIsImage(gaMainToolBarImage[i][0]));
    EXPECT_EQ(guiImageWidth(gaMainToolBarImage[i][0]), 24);
    EXPECT_EQ(guiImageHeight(gaMainToolBarImage[i][0]), 24);
    EXPECT_TRUE(showsSomething(gaMainToolBarImage[i][0]));
    ++mainCount;
    if (gaMainToolBarImage[i][1]) {
      EXPECT_EQ(guiImageWidth(gaMainToolBarImage[i][1]), 24);
      EXPECT_NE(gaMainToolBarImage[i][1], gaMainToolBarImage[i][0]);
      ++mainCount;
    }
  }
  // The fixed total notices a disabled form that appears or disappears, which the loop by itself
  // would accept.
  EXPECT_EQ(mainCount, 31);
  EXPECT_EQ(guiImageWidth(gnAboutLogoImage), 330);
  EXPECT_EQ(guiImageHeight(gnAboutLogoImage), 144);
  EXPECT_TRUE(showsSomething(gnAboutLogoImage));
  for (int n : gaControlSurfaceImage) {
    EXPECT_EQ(guiImageWidth(n), 343);
    EXPECT_EQ(guiImageHeight(n), 303);
  }
  EXPECT_NE(gaControlSurfaceImage[0], gaControlSurfaceImage[1]);
  for (int n : gaPreviewControlImage) {
    EXPECT_EQ(guiImageWidth(n), 16);
    EXPECT_EQ(guiImageDepth(n), 24) << "stored without alpha";
    EXPECT_TRUE(showsSomething(n));
  }
  const int last = gnLastImageNo;
  catchMainToolBarImages();
  catchAboutScreenImages();
  catchControlSurfaceImages();
  catchPreviewControlImages();
  EXPECT_EQ(gnLastImageNo, last) << "a second run reuses every valid picture";
  // A picture whose number holds no image (as one that failed to be made
  // leaves it) is made again under a new number by the next run; the rest
  // keep theirs.
  const int nGoDisabled = gaMainToolBarImage[MTB_GO][1], nSurface = gaControlSurfaceImage[1];
  guiFreeImage(gnAboutLogoImage);
  guiFreeImage(gaMainToolBarImage[MTB_GO][0]);
  guiFreeImage(gaControlSurfaceImage[0]);
  guiFreeImage(gaPreviewControlImage[PVW_STOP]);
  // The order of these four calls decides the new numbers expected below: logo last + 1, tool bar
  // last + 2, surface last + 3, preview last + 4. It differs from the order in loadAllSets.
  catchAboutScreenImages();
  catchMainToolBarImages();
  catchControlSurfaceImages();
  catchPreviewControlImages();
  // Four pictures were freed, so exactly four numbers may be used; a fifth would mean that a valid
  // picture was made again.
  EXPECT_EQ(gnLastImageNo, last + 4);
  EXPECT_EQ(gnAboutLogoImage, last + 1);
  EXPECT_EQ(guiImageWidth(gnAboutLogoImage), 330);
  EXPECT_EQ(gaMainToolBarImage[MTB_GO][0], last + 2);
  EXPECT_TRUE(showsSomething(gaMainToolBarImage[MTB_GO][0]));
  EXPECT_EQ(gaMainToolBarImage[MTB_GO][1], nGoDisabled);
  EXPECT_EQ(gaControlSurfaceImage[0], last + 3);
  EXPECT_EQ(guiImageHeight(gaControlSurfaceImage[0]), 303);
  EXPECT_EQ(gaControlSurfaceImage[1], nSurface);
  EXPECT_EQ(gaPreviewControlImage[PVW_STOP], last + 4);
  EXPECT_TRUE(showsSomething(gaPreviewControlImage[PVW_STOP]));
  EXPECT_GE((int)gaImageResizedForDPI.size() - 1, gnLastImageNo) << "a flag for every number";
  // The two surfaces differ where the faders or the lower encoders are.
  auto pixel = [](int image, int x, int y) {
    guiStartDrawingImage(image);
    const int c = guiPoint(x, y);
    guiStopDrawing();
    return c;
  };
  bool differ = false;
  // Looks at every third pixel of the area from (15, 120) up to, but not including, (250, 260),
  // and both loops stop at the first difference.
  for (int y = 120; y < 260 && !differ; y += 3)
    for (int x = 15; x < 250 && !differ; x += 3)
      differ = pixel(gaControlSurfaceImage[0], x, y) != pixel(gaControlSurfaceImage[1], x, y);
  EXPECT_TRUE(differ);
}

TEST(IconSets, SplashPictureAndHandCursors) {
  // The splash has a loader of its own, so this test can check it without the other sets.
  catchSplashScreenImages();
  ASSERT_TRUE(guiIsImage(gnSplashImage));
  EXPECT_EQ(guiImageWidth(gnSplashImage), 637);
  EXPECT_EQ(guiImageHeight(gnSplashImage), 170);
  EXPECT_TRUE(showsSomething(gnSplashImage));
  const int splash = gnSplashImage;
  catchSplashScreenImages();
  EXPECT_EQ(gnSplashImage, splash);

  loadCursors();
  EXPECT_EQ(gnOpenHandCursor, JIX_CURSOR_OPEN_HAND);
  EXPECT_EQ(gnClosedHandCursor, JIX_CURSOR_CLOSED_HAND);
  // The cursor numbers are constants and would not show a second load, so the image count is
  // compared instead.
  const int last = gnLastImageNo;
  loadCursors();
  EXPECT_EQ(gnLastImageNo, last) << "loaded once";
  // A cursor belongs to a gadget, so an invisible window with a canvas is made to carry it.
  ASSERT_TRUE(guiOpenWindow(27, 0, 0, 100, 100, "Cursors", GUI_WINDOW_INVISIBLE));
  ASSERT_TRUE(guiCreateCanvas(9500, 0, 0, 50, 50, 0));
  guiSetGadgetCursor(9500, gnOpenHandCursor);
  EXPECT_EQ(guiGadgetCursor(9500), JIX_CURSOR_OPEN_HAND);
  guiSetGadgetCursor(9500, gnClosedHandCursor);
  EXPECT_EQ(guiGadgetCursor(9500), JIX_CURSOR_CLOSED_HAND);
  guiSetGadgetCursor(9500, 8999);
  EXPECT_EQ(guiGadgetCursor(9500), GUI_CURSOR_DEFAULT) << "an unknown number gives the default";
  EXPECT_FALSE(guiCreateImageCursor(GUI_CURSOR_WAIT, gaCueTypeImage[PIC_CUE], 0, 0)) << "system numbers are kept";
  guiCloseWindow(27);
}

TEST(IconSets, DropDownArrowsAreFilledTriangles) {
  drawDropDownArrows();
  const int blue = gaDropDownArrowImage[0];
  ASSERT_TRUE(guiIsImage(blue));
  EXPECT_EQ(guiImageWidth(blue), 9);
  EXPECT_EQ(guiImageHeight(blue), 6);
  ASSERT_TRUE(guiStartDrawingImage(blue));
  // The colour is packed with red in the lowest byte: 42 is 0x2A, 101 is 0x65 and 255 is 0xFF,
  // which gives 0xFF652A. Column 4 is the middle of the 9 columns.
  EXPECT_EQ(guiPoint(4, 2), 0xFF652A);   // inside, BGR of (42, 101, 255)
  EXPECT_EQ(guiPoint(4, 0), 0xFF652A);
  guiStopDrawing();
}

TEST(IconSets, TypeChooserFollowsTheSubCueAndItsItems) {
  loadAllSets();
  aSub.ensureSize(8);
  aAud.ensureSize(8);
  // The arrays are shared by the whole program, so the entries used here are set to their
  // defaults; a flag or a link left by another test would change the icon chosen.
  for (int i = 0; i < 8; ++i) { aSub[i] = tySub{}; aAud[i] = tyAud{}; }
  EXPECT_EQ(getCueTypeImage(-1), 0);
  EXPECT_EQ(getCueTypeImage(1), 0) << "no type flag";
  aSub[1].bSubTypeA = true;
  EXPECT_EQ(getCueTypeImage(1), gaCueTypeImage[PIC_VIDEO]) << "no items";
  // The file items form a chain: the sub-cue names item 2, and item 2 names item 3. Item 3 keeps
  // its default link, which ends the chain.
  aSub[1].nFirstAudIndex = 2;
  aAud[2].nFileFormat = 4;
  aAud[2].nNextAudIndex = 3;
  aAud[3].nFileFormat = 4;
  EXPECT_TRUE(checkForUseCameraIcon(1));
  EXPECT_EQ(getCueTypeImage(1), gaCueTypeImage[PIC_CAMERA]) << "still pictures only";
  // Item 2 is still a picture, so the check has to follow the chain to item 3 to find the video.
  aAud[3].nFileFormat = 3;
  EXPECT_EQ(getCueTypeImage(1), gaCueTypeImage[PIC_VIDEO]) << "one video among them";
  EXPECT_FALSE(checkForUseCameraIcon(-1));

  aSub[4].bSubTypeI = true;
  EXPECT_EQ(getCueTypeImage(4), gaCueTypeImage[PIC_LIVE_INPUT]) << "no file items";
  // Items 0 to 4 play no part here. With two inputs off and none on, the "off" icon is chosen.
  aSub[4].nFirstAudIndex = 5;
  aAud[5].nInputsOffCount = 2;
  EXPECT_EQ(getCueTypeImage(4), gaCueTypeImage[PIC_LIVE_INPUT_OFF]);
  // One input on is enough to lose the "off" icon, even with another one off.
  aAud[5].nInputsOnCount = 1;
  aAud[5].nInputsOffCount = 1;
  EXPECT_FALSE(checkForUseLiveInputOffIcon(4));

  struct { bool tySub::*flag; int pic; } cases[] = {
      {&tySub::bSubTypeQ, PIC_CALL_CUE}, {&tySub::bSubTypeE, PIC_MEMO}, {&tySub::bSubTypeF, PIC_AUDIO_FILE},
      {&tySub::bSubTypeG, PIC_GOTO_CUE}, {&tySub::bSubTypeJ, PIC_ENABLE_CUES}, {&tySub::bSubTypeK, PIC_LIGHTING},
      {&tySub::bSubTypeL, PIC_LEVEL_CHANGE}, {&tySub::bSubTypeM, PIC_CONTROL_SEND}, {&tySub::bSubTypeN, PIC_NOTE},
      {&tySub::bSubTypeP, PIC_PLAYLIST}, {&tySub::bSubTypeR, PIC_RUN_PROGRAM}, {&tySub::bSubTypeS, PIC_STOP},
      {&tySub::bSubTypeT, PIC_SET_POSITION}, {&tySub::bSubTypeU, PIC_MTC}};
  for (auto c : cases) {
    // Starts from a fresh sub-cue each time, so that exactly one type flag is set and an earlier
    // one cannot decide the icon.
    aSub[6] = tySub{};
    aSub[6].*c.flag = true;
    EXPECT_EQ(getCueTypeImage(6), gaCueTypeImage[c.pic]) << c.pic;
  }
}

TEST(IconSets, ComposedAddPictureHoldsBaseAndTypeIcon) {
  loadAllSets();
  const int type = gaEditorCueListImage[PIC_AUDIO_FILE];
  const int composed = makeCueOrSubToolBarImage(type, "S", true);
  // The type icon is 16 pixels wide and starts at x = 11, so 11 + 16 = 27 gives the width;
  // downwards it ends at 4 + 16 = 20, inside the 24 rows.
  ASSERT_EQ(guiImageWidth(composed), 27);
  ASSERT_EQ(guiImageHeight(composed), 24);
  ASSERT_TRUE(guiStartDrawingImage(type));
  // The icon's pixels are stored row by row, so the pixel at (x, y) is want[y * 16 + x]. They are
  // read in full before the composed picture is opened.
  std::vector<int> want;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) want.push_back(guiPoint(x, y));
  guiStopDrawing();
  ASSERT_TRUE(guiStartDrawingImage(composed));
  int same = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) same += guiPoint(11 + x, 4 + y) == want[y * 16 + x];
  const int plus = guiPoint(4, 4);   // the base's green plus in the top left
  guiStopDrawing();
  // At least 249 of the 256 pixels must match, which leaves room for up to 7 that differ.
  EXPECT_GT(same, 16 * 16 - 8) << "the type icon sits at (11, 4)";
  // With red in the lowest byte, the shift by 8 gives the green part and the mask alone gives the
  // red part.
  EXPECT_GT((plus >> 8) & 0xFF, 120) << "green";
  EXPECT_LT(plus & 0xFF, 60);
}

TEST(IconSets, EditorToolBarSetByNameWithItsAddImages) {
  loadAllSets();
  // The second field says whether the name must also have a "_disabled" picture; where it is
  // false, the lookup has to give a number that is no image.
  const struct { const char* sName; bool bDisabledForm; } icons[] = {
      {"save", true}, {"other_actions", false}, {"undo", true}, {"redo", true},
      {"production", false}, {"cues", true}, {"subcues", true}, {"help", false}};
  std::vector<int> seen;
  for (const auto& c : icons) {
    const int n = getEditorToolBarImage(c.sName);
    ASSERT_TRUE(guiIsImage(n)) << c.sName;
    EXPECT_EQ(guiImageWidth(n), 24) << c.sName;
    const int d = getEditorToolBarImage(std::string(c.sName) + "_disabled");
    EXPECT_EQ(guiIsImage(d), c.bDisabledForm) << c.sName;
    // Each number found must be new to the list, so no two names, and no enabled and disabled
    // form, may share a picture. A 0 for a missing form is passed over.
    for (int m : {n, d})
      if (m) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), m), 0) << c.sName;
        seen.push_back(m);
      }
  }
  EXPECT_EQ(getEditorToolBarImage("nothing"), 0);
  // Every favourite type has its own add image pair; the note sub-cue has none.
  for (const char* t : {"QA", "QN", "QU", "SA", "SF", "SU"}) {
    EXPECT_TRUE(guiIsImage(getEditorAddImage(t, true))) << t;
    EXPECT_TRUE(guiIsImage(getEditorAddImage(t, false))) << t;
    EXPECT_NE(getEditorAddImage(t, true), getEditorAddImage(t, false)) << t;
    EXPECT_EQ(guiImageWidth(getEditorAddImage(t, true)), 27) << t;
  }
  // The lookup answers 0 for a type without a picture, so callers can test the number before they
  // use it.
  EXPECT_EQ(getEditorAddImage("SN", true), 0);
  // Loading again keeps the numbers.
  const int nSave = getEditorToolBarImage("save"), nAdd = getEditorAddImage("QF", true);
  catchEditorToolBarImages();
  EXPECT_EQ(getEditorToolBarImage("save"), nSave);
  EXPECT_EQ(getEditorAddImage("QF", true), nAdd);
}

// The checks here are that every icon exists and that both sheets can be saved; how the icons look
// is left to the person who opens them.
TEST(IconSets, SheetOfAllIconsForALook) {
  loadAllSets();
  drawDropDownArrows();
  std::vector<int> icons;
  for (int n : gaCueTypeImage) icons.push_back(n);
  for (int n : gaEditorCueListImage) icons.push_back(n);
  for (int code : {16386, 16390, 16387, 16385, 16389, 16388, 16391, 16392, 16393, 16394, 16395,
                   1, 2, 3, 4, 7, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}) {
    icons.push_back(getStdButtonImages(code).nEnabled);
    icons.push_back(getStdButtonImages(code).nDisabled);
  }
  for (int n : {gnRotateL90Image, gnRotateR90Image, gnRotate180Image, gnFlipHImage, gnFlipVImage}) icons.push_back(n);
  for (int n : gaCheckBoxImage) icons.push_back(n);
  for (int n : gaOptionBoxImage) icons.push_back(n);
  for (int n : gaFaderKnobImage) icons.push_back(n);
  for (int n : gaDropDownArrowImage) icons.push_back(n);
  for (int n : gaEditorAddCueBaseImage) icons.push_back(n);
  for (int n : gaEditorAddSubBaseImage) icons.push_back(n);
  for (const auto& pair : gaEditorToolBarImage)
    for (int n : pair)
      if (n) icons.push_back(n);
  for (const auto& pair : gaMainToolBarImage)
    for (int n : pair)
      if (n) icons.push_back(n);
  for (int n : gaPreviewControlImage) icons.push_back(n);
  // Four types, two letters and two states add 16 composed pictures to the sheet.
  for (int k : {PIC_AUDIO_FILE, PIC_VIDEO, PIC_LIGHTING, PIC_STOP})
    for (const char* qs : {"Q", "S"})
      for (bool en : {true, false}) icons.push_back(makeCueOrSubToolBarImage(gaEditorCueListImage[k], qs, en));
  const int cols = 12, cell = 40;
  // Rounds up, so that a last row that is not full still gets its space: 25 icons give (25 + 11) /
  // 12 = 3 rows.
  const int rows = ((int)icons.size() + cols - 1) / cols;
  const int sheet = jixCreateImage(cols * cell, rows * cell, 24);
  ASSERT_TRUE(guiStartDrawingImage(sheet));
  guiBox(0, 0, cols * cell, rows * cell, 0xE0E0E0);
  // Set after the grey ground is painted, so that the transparent parts of the icons let the grey
  // show through.
  guiDrawingMode(GUI_DRAW_ALPHABLEND);
  for (size_t i = 0; i < icons.size(); ++i) {
    ASSERT_TRUE(guiIsImage(icons[i])) << i;
    // Icon 13 goes in column 1 of row 1, at x = 40 + 4 = 44 and y = 40 + 3 = 43. The tallest size
    // checked above, 34, still fits in the cell: 3 + 34 = 37 of 40.
    guiDrawImage(icons[i], (int)(i % cols) * cell + 4, (int)(i / cols) * cell + 3);
  }
  guiStopDrawing();
  EXPECT_TRUE(guiSaveImage(sheet, jixtest::artefactDir() + "/icon-sets.png"));
  // The large pictures side by side.
  catchSplashScreenImages();
  // The width is 330 + 686 + 40 = 1056. The logo ends at 340, the surfaces run from 350 to 693 and
  // from 703 to 1046, and the splash below ends at 323 + 170 = 493 of 503.
  const int big = jixCreateImage(330 + 343 * 2 + 40, 303 + 20 + 180, 24);
  ASSERT_TRUE(guiStartDrawingImage(big));
  guiBox(0, 0, 330 + 343 * 2 + 40, 323 + 180, 0xE0E0E0);
  guiDrawImage(gnSplashImage, 10, 323);
  guiDrawImage(gnAboutLogoImage, 10, 10);
  guiDrawImage(gaControlSurfaceImage[0], 350, 10);
  guiDrawImage(gaControlSurfaceImage[1], 703, 10);
  guiStopDrawing();
  EXPECT_TRUE(guiSaveImage(big, jixtest::artefactDir() + "/window-pictures.png"));
}

// Every picture as it is now, given back at the end of the scope (scaled
// pictures would otherwise meet the tests that follow at the wrong size).
class tyPicturesKept {
public:
  // Starts at 1, as 0 stands for no image. The size of the flag table sets the end, and numbers
  // without an image are passed over.
  tyPicturesKept() {
    for (int n = 1; n < static_cast<int>(gaImageResizedForDPI.size()); ++n) {
      tyKept k{n, 0, 0, guiImageDepth(n), {}};
      // The pixels are copied out, so later scaling cannot touch them. The call fills in the
      // width, height and pixels that were set to 0 and empty just before.
      if (guiIsImage(n) && guiGetImagePixels(n, k.aPixels, k.nWidth, k.nHeight)) aKept_.push_back(std::move(k));
    }
  }
  ~tyPicturesKept() {
    for (const tyKept& k : aKept_) {
      // Puts the old picture back under its old number, so the arrays that hold the numbers stay
      // right. Pictures made after the copy was taken are not in the list and stay as they are.
      guiCreateImageFromPixels(k.nImage, k.aPixels, k.nWidth, k.nHeight, k.nDepth);
      // The picture has its first size again, so its flag must go too; otherwise a later resize
      // would pass it over.
      gaImageResizedForDPI[k.nImage] = false;
    }
  }

private:
  // The order of these members matters, because the constructor fills them by position.
  struct tyKept {
    int nImage, nWidth, nHeight, nDepth;
    std::vector<uint32_t> aPixels;
  };
  std::vector<tyKept> aKept_;
};

TEST(IconSets, DpiResizingHappensOncePerImage) {
  loadAllSets();
  // Taken after the sets are loaded, so that it covers them, and declared before the scale. Locals
  // end in reverse order, so the scale returns to 1.0 first and the pictures are put back after
  // that.
  const tyPicturesKept kept;
  const int icon16 = gaEditorCueListImage[PIC_CUE];
  const int icon24 = gaCueTypeImage[PIC_CUE];
  {
    // At scale 1.0 nothing is resized and no flag is set. A flag set here would block the real
    // resize further down.
    tyDpi same(1.0, 1.0);
    resizeImagesForDPI();
    EXPECT_EQ(guiImageWidth(icon16), 16);
    EXPECT_FALSE(gaImageResizedForDPI[icon16]);
  }
  // Made while the scale is 1.0, so it starts at its plain width of 27 and is scaled along with
  // the others.
  const int composed = makeCueOrSubToolBarImage(icon16, "Q", true);
  tyDpi scale(1.25, 1.25);
  resizeImagesForDPI();
  // The second call must change nothing: 16 x 1.25 = 20, and without the flag it would go on to
  // 25.
  resizeImagesForDPI();
  EXPECT_EQ(guiImageWidth(icon16), 20);
  EXPECT_EQ(guiImageHeight(icon24), 30);
  EXPECT_EQ(guiImageWidth(composed), 34);   // round(27 x 1.25)
  EXPECT_TRUE(gaImageResizedForDPI[icon16]);
  // The size of the table is the first number past its end, and -1 lies just before its start, so
  // both edges of the range are checked.
  EXPECT_THROW(resizeImageForDPI((int)gaImageResizedForDPI.size()), JixProgramError);
  EXPECT_THROW(resizeImageForDPI(-1), JixProgramError);
}
