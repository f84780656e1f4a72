#pragma once
// The options window's pages, built into the page area by createfmOptions;
// the layout helpers they share (pixel values at a DPI scale of 1).
#include <string>

constexpr int kGeneralFont = 1, kBoldFont = 2, kItalicFont = 5, kBold12Font = 14;
constexpr int kPageWidth = 662, kPageHeight = 442;

namespace wopb {
int sx(double v);
int sy(double v);
std::string W(const char* sKey);
void font(int nGadgetNo, int nFontNo);
int label(double x, double y, double w, const std::string& sText, const std::string& sName, int nFlags);
int combo(double x, double y, double w, const std::string& sName);
int check(double x, double y, double w, const std::string& sText, const std::string& sName);
int button(double x, double y, double w, double h, const std::string& sText, const std::string& sName);
int entry(double x, double y, double w, const std::string& sName, int nFlags);
// A container with, when sFrameName is given, a frame of its size in the bold font.
int group(double x, double y, double w, double h, const std::string& sCaption, const std::string& sName,
          int& nFrame, const std::string& sFrameName);
// A page container at the page area's origin, with its frame.
int page(const std::string& sCaption, const std::string& sName, int& nFrame, const std::string& sFrameName,
         int nFlags);
// Closes a page's gadget list and hides it.
void endPage(int nContainer);
}  // namespace wopb

void buildGeneralPage();
void buildDisplayOptionsPage();
void buildCueListColsPage();
void buildDirectSoundPage();
void buildAsioPage();
void buildAudioServerPage();
void buildVideoDriverPage();
struct tyVideoDriver;
// The table entry the split-screen row of display d stands on; -1 for none.
int splitRowEntry(const tyVideoDriver& v, int d);
// Row r of the split-screen scroll area, in the gadget list open now.
void buildSplitScreenRow(int r, int nEntry);
// Sizes the split-screen group to its rows and puts the output screens below it.
void fitSplitScreenGroup(int nRows);
void buildRemoteAppPage();
void buildShortcutsPage();
void buildEditingPage();
void buildSessionPage();
