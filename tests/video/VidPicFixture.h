#pragma once
// Output targets for tests: a production held in memory with video/image
// sub-cues on chosen output screens, screens laid out as a test says, and
// pictures the test writes itself (flat colour quadrants, so that their
// corners tell orientation even through JPEG's losses).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempHome.h"

namespace vidpictest {

constexpr int kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0x000000,
              kYellow = 0x00FFFF;

struct tyArea {
  int x, y, w, h;
};

class VidPicFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // An empty production, no output windows, the targets as at start.
  void resetShow();
  // Screen entries 1..n of the screen list (entry 1 the operator's screen).
  void setScreens(const std::vector<tyArea>& aAreas);
  int addCue(const std::string& sLabel);
  // A video/image sub-cue on an output screen (or a memo sub-cue on a memo
  // screen when bMemo).
  int addSub(int nCue, int nScreen, bool bMemo = false);
  int addItem(int nSub, const std::string& sFile, int nFormat = 4);
  // A picture of w x h in four flat quadrants: red, green above; blue,
  // white below. Written in the format of the name's extension.
  std::string writeQuadrants(const std::string& sName, int w, int h);
  std::string writeBytes(const std::string& sName, const std::string& sBytes);
  std::string artefact(const std::string& sName) const;
  std::string mDir;

 private:
  std::unique_ptr<jixtest::TempHome> mHome;
};

// The colour (0x00BBGGRR) at a point of a canvas or an image.
int canvasPixel(int nCanvas, int x, int y);
int imagePixel(int nImage, int x, int y);
// Each channel within the tolerance.
bool nearColour(int a, int b, int nTolerance = 48);
std::string colourText(int c);

}  // namespace vidpictest
