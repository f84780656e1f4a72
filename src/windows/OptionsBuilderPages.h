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
void buildRemoteAppPage();
void buildShortcutsPage();
void buildEditingPage();
void buildSessionPage();
