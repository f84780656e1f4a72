#include <gtest/gtest.h>

#include <string>

#include "GuiEnv.h"
#include "TempHome.h"
#include "platform/gui/Gui.h"

namespace {

std::string quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

// A job of two pages into a PDF file: the page is the printable area in the
// printer's pixels, a font of 12 points is 12 points on paper, and each
// page's text is read back from its own page of the file.
TEST(GuiPrint, AJobOfTwoPagesIsDrawnInThePrintersPixelsAndReadBackPageByPage) {
  jixtest::TempHome home;
  const std::string pdf = home.path() + "/report.pdf";
  ASSERT_TRUE(guiLoadFont(9101, jixtest::testFontFamily(), 12, GUI_FONT_BOLD));

  guiPrintIntoPdf(pdf);
  ASSERT_TRUE(guiStartPrintJob("JIX_Cue_List"));
  const int w = guiOutputWidth(), h = guiOutputHeight(), dpi = guiPrinterDpiY();
  ASSERT_GT(dpi, 150) << "a printer's resolution, not the screen's";
  // A4 or Letter, whichever the system takes, less the margins.
  EXPECT_GT(w, 7 * dpi);
  EXPECT_LT(w, 17 * dpi / 2);
  EXPECT_GT(h, 10 * dpi);
  EXPECT_LT(h, 12 * dpi);
  guiDrawingFont(9101);
  const double points = guiTextHeight("Gg") * 72.0 / dpi;
  EXPECT_GT(points, 12.0) << "a line of 12-point text is a little more than 12 points";
  EXPECT_LT(points, 18.0);
  EXPECT_EQ(guiTextWidth("Title"), guiDrawText(100, 100, "Title", 0) - 100);

  guiDrawingMode(GUI_DRAW_OUTLINED);
  guiBox(0, 300, w / 2, guiTextHeight("Gg"), 0);
  guiDrawingMode(GUI_DRAW_TRANSPARENT);
  guiDrawText(50, 300, "First page row", 0);
  ASSERT_TRUE(guiPrintNewPage());
  guiDrawText(50, 0, "Second page row", 0);
  guiEndPrintJob();
  EXPECT_EQ(guiOutputWidth(), 0) << "the job has ended";

  EXPECT_NE(jixtest::commandOutput("pdfinfo " + quoted(pdf)).find("Pages:           2"), std::string::npos)
      << jixtest::commandOutput("pdfinfo " + quoted(pdf));
  const std::string page1 = jixtest::commandOutput("pdftotext -f 1 -l 1 " + quoted(pdf) + " -");
  const std::string page2 = jixtest::commandOutput("pdftotext -f 2 -l 2 " + quoted(pdf) + " -");
  EXPECT_NE(page1.find("Title"), std::string::npos) << page1;
  EXPECT_NE(page1.find("First page row"), std::string::npos) << page1;
  EXPECT_EQ(page1.find("Second page row"), std::string::npos) << page1;
  EXPECT_NE(page2.find("Second page row"), std::string::npos) << page2;
  guiFreeFont(9101);
}

