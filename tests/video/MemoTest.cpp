// A memo's rich text on an output screen, its font sizes scaled from the
// width it was designed at to the screen's size.
#include <gtest/gtest.h>

#include <algorithm>

#include "GuiEnv.h"
#include "VidPicFixture.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "ui/PreWindows.h"
#include "video/Memos.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"

using namespace vidpictest;

namespace {

class Memos : public VidPicFixture {
 protected:
  int memoSub(const std::string& sRtf, int nDesignWidth, int nAspect, bool bResize) {
    const int j = addSub(addCue("Q" + std::to_string(gnLastCue + 1)), 2, true);
    tySub& s = aSub[j];
    s.sMemoRTFText = sRtf;
    s.nMemoDesignWidth = nDesignWidth;
    s.nMemoAspectRatio = nAspect;
    s.bMemoResizeFont = bResize;
    s.nMemoPageColor = kWhite;
    s.nMemoTextColor = kBlue;
    return j;
  }
};

struct ResizeCase {
  const char* sWhat;
  std::string sRtf;
  int nDesignWidth, nAspect;
  bool bResize;
  int nWidth, nHeight;
  std::string sExpected;
};

TEST_F(Memos, FontSizesScaleToTheDisplay) {
  const ResizeCase aCases[] = {
      {"16:9 design at full HD", "{\\rtf1\\fs24 Go}", 1000, 1, true, 1920, 1080, "{\\rtf1\\fs46 Go}"},
      {"scale 1 keeps even sizes", "\\fs25 a\\fs30\\b b", 1000, 1, true, 1000, 562, "\\fs24 a\\fs30\\b b"},
      {"4:3 takes the height's ratio", "\\fs20 x", 400, 2, true, 800, 300, "\\fs20 x"},
      {"kept as stored", "{\\rtf1\\fs24 Go}", 1000, 1, false, 1920, 1080, "{\\rtf1\\fs24 Go}"},
      {"no design width", "\\fs24 Go", 0, 1, true, 1920, 1080, "\\fs24 Go"},
      {"font family word", "{\\f0\\fswiss Arial;}\\fs24 x\\fs", 500, 1, true, 1000, 1000, "{\\f0\\fswiss Arial;}\\fs48 x\\fs"},
      // A backslash typed in the memo is written doubled: the text after it is no size.
      {"typed backslash", "\\fs24 C:\\\\fs20 x", 1000, 1, true, 2000, 1125, "\\fs48 C:\\\\fs20 x"},
      // A damaged file's size that no number holds stays as it is written.
      {"size beyond any number", "\\fs99999999999999999999 x\\fs24 y", 1000, 1, true, 2000, 1125,
       "\\fs99999999999999999999 x\\fs48 y"},
  };
  for (const ResizeCase& c : aCases) {
    const int j = memoSub(c.sRtf, c.nDesignWidth, c.nAspect, c.bResize);
    EXPECT_EQ(resizeMemoFonts(j, c.nWidth, c.nHeight), c.sExpected) << c.sWhat;
  }
}

// The rectangle of the pixels that are not the page's white, inside the edge
// (where a frame may be drawn), and whether the text colour is among them.
struct tyInk {
  int nLeft = 1 << 30, nTop = 1 << 30, nRight = -1, nBottom = -1;
  bool bTextColour = false;  // some pixel is the memo's text colour
  int height() const { return nBottom - nTop + 1; }
  int width() const { return nRight - nLeft + 1; }
};
tyInk inkOf(const std::string& sPng) {
  tyInk k;
  const int n = jixLoadImage(sPng);
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  if (!n || !guiGetImagePixels(n, px, w, h)) return k;
  constexpr int kEdge = 4;
  for (int y = kEdge; y < h - kEdge; y++)
    for (int x = kEdge; x < w - kEdge; x++) {
      // White is all ones in any order of the channels.
      if ((px[static_cast<size_t>(y) * w + x] & 0xFFFFFF) != 0xFFFFFF) {
        k.nLeft = std::min(k.nLeft, x), k.nRight = std::max(k.nRight, x);
        k.nTop = std::min(k.nTop, y), k.nBottom = std::max(k.nBottom, y);
      }
    }
  for (int y = k.nTop; y <= k.nBottom && !k.bTextColour; y++)
    for (int x = k.nLeft; x <= k.nRight && !k.bTextColour; x++)
      k.bTextColour = nearColour(imagePixel(n, x, y), kBlue, 40);
  guiFreeImage(n);
  return k;
}

TEST_F(Memos, AMemoShowsOnItsScreenWithTextScaledToTheScreen) {
  const std::string sRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil " + jixtest::testFontFamily() +
                           ";}}\\f0\\fs40 Stand by\\par}";
  tyInk aInk[2];
  const int aWidth[2] = {400, 800};
  for (int i = 0; i < 2; i++) {
    resetShow();
    setScreens({{0, 0, 1920, 1080}, {1920, 0, aWidth[i], aWidth[i] * 9 / 16}});
    const int j = memoSub(sRtf, 400, 1, true);
    setVidPicTargets();
    ASSERT_FALSE(aVideo.empty());
    // What showed on the screen before is handed over.
    grVidPicTarget[2].nPrimaryAudPtr = 7;
    displayMemoOnSecondaryScreen(j, 2);
    EXPECT_EQ(grVidPicTarget[2].nPrimarySubPtr, j);
    EXPECT_EQ(grVidPicTarget[2].nPrimaryAudPtr, -1);
    EXPECT_TRUE(memoScreenShowsSub(2, j));
    EXPECT_TRUE(getVisible(aVideo[0].rtfMemoGadget));
    const std::string sPng = artefact("memo-" + std::to_string(aWidth[i]) + ".png");
    ASSERT_TRUE(guiSaveWindowPNG(51, sPng));
    aInk[i] = inkOf(sPng);
    ASSERT_GT(aInk[i].height(), 4) << "text is drawn at width " << aWidth[i];
    EXPECT_TRUE(aInk[i].bTextColour) << "in the memo's text colour";
    hideMemoOnSecondaryScreen(2);
    EXPECT_FALSE(getVisible(aVideo[0].rtfMemoGadget));
  }
  // Twice the screen, twice the type (within the rounding of glyphs).
  const double fRatioH = static_cast<double>(aInk[1].height()) / aInk[0].height();
  const double fRatioW = static_cast<double>(aInk[1].width()) / aInk[0].width();
  EXPECT_NEAR(fRatioH, 2.0, 0.35) << aInk[0].height() << " and " << aInk[1].height();
  EXPECT_NEAR(fRatioW, 2.0, 0.35) << aInk[0].width() << " and " << aInk[1].width();
}

// Whether some pixel of the picture, inside its edge, is near the colour.
bool showsColour(const std::string& sPng, int nColour) {
  const int n = jixLoadImage(sPng);
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  if (!n || !guiGetImagePixels(n, px, w, h)) return false;
  bool bFound = false;
  for (int y = 4; y < h - 4 && !bFound; y++)
    for (int x = 4; x < w - 4 && !bFound; x++) bFound = nearColour(imagePixel(n, x, y), nColour, 40);
  guiFreeImage(n);
  return bFound;
}

TEST_F(Memos, TheMemosColoursGoOnTheTextWithoutColoursOfItsOwn) {
  // One word written in its own colour (red), or on its own background
  // (yellow): the rest takes the memo's text colour (blue) and text
  // background (green), the word keeps its own.
  const std::string sFonts = "{\\fonttbl{\\f0\\fnil " + jixtest::testFontFamily() + ";}}";
  const std::string sColours = "{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}";
  struct Case {
    const char* sWhat;
    std::string sBody;
    int nOwn;  // the word's own colour
  } cases[] = {
      {"a word in its own colour", "\\fs60 Stand {\\cf1 by}\\par", kRed},
      {"a word on its own background", "\\fs60 Stand {\\highlight2 by}\\par", kYellow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    resetShow();
    setScreens({{0, 0, 1920, 1080}, {1920, 0, 800, 450}});
    const int j = memoSub("{\\rtf1\\ansi" + sFonts + sColours + "\\f0" + c.sBody + "}", 800, 1, true);
    aSub[j].nMemoTextBackColor = kGreen;
    setVidPicTargets();
    ASSERT_FALSE(aVideo.empty());
    displayMemoOnSecondaryScreen(j, 2);
    const std::string sPng = artefact(std::string("memo-own-") + (c.nOwn == kRed ? "colour" : "background") + ".png");
    ASSERT_TRUE(guiSaveWindowPNG(51, sPng));
    EXPECT_TRUE(showsColour(sPng, kBlue)) << "the rest of the text in the memo's text colour";
    EXPECT_TRUE(showsColour(sPng, kGreen)) << "on the memo's text background";
    EXPECT_TRUE(showsColour(sPng, c.nOwn)) << "the word in its own";
    hideMemoOnSecondaryScreen(2);
  }
}

}  // namespace

