#pragma once
// What the device pane builders share: short constructors over the toolkit
// that scale nothing (callers pass pixels), the mapping-side colouring, and
// the pieces of the device pane pattern (side bar, device list, number
// field, headings, detail area). Used only by the DevPane*.cpp files.
#include <functional>
#include <string>

#include "windows/DevPanes.h"

namespace devpane {

// Fonts of the panel (the program's font table).
constexpr int kFontNormal = 1, kFontBold = 2, kFontBoldUnderlined = 3, kFontItalic = 5, kFontUnderlined = 6;
constexpr int kFontSize10 = 11, kFontFixed = 21;

// Base values scaled for the screen.
int X(int nBase);
int Y(int nBase);
int rightOf(int nGadgetNo);
int bottomOf(int nGadgetNo);
// "name[i]".
std::string indexed(const std::string& sBase, int nIndex);

void setFont(int nGadgetNo, int nFontNo);
// A control of this computer's mapping: the mapping colour, outside the
// editor colour scheme.
void mapColor(int nGadgetNo);
// The tool tip saying that the setting belongs to this computer, naming the
// trimmed text of its label.
void onThisComputerTip(int nGadgetNo, int nLabelGadgetNo);

int label(int x, int y, int w, int h, const std::string& sText, int nFlags, const std::string& sName,
          int nFontNo = 0);
// Resizes a label to the width its text needs, at least nMinWidth.
void sizeLabelToText(int nGadgetNo, int nMinWidth = 0);
int field(int x, int y, int w, const std::string& sName, int nFlags = 0);
int disabledField(int x, int y, int w, int h, const std::string& sName);
int combo(int x, int y, int w, const std::string& sName, int nFlags = 0);
// A row's channel-count combo 2 right of its name field, filled with the
// counts 1 to nMaxChans and wide enough for each (73 at the least).
int channelsCombo(int nNameField, int y, int nMaxChans, const std::string& sName);
int button(int x, int y, int w, int h, const std::string& sText, const std::string& sName);
int ownCheck(int x, int y, int w, int h, const std::string& sText, const std::string& sName);
// The disabled, caption-less own check box of a row's active state.
int activeCheck(int x, int y, const std::string& sName);
// A line in the system window-frame colour, or nColor when given.
int line(int x, int y, int w, int h, const std::string& sName, int nColor = -1);
int container(int x, int y, int w, int h, int nFlags, const std::string& sName);
// The mapping box or another flat-bordered container in the mapping colour.
int mapContainer(int x, int y, int w, int h, int nFlags, const std::string& sName);
// A level or pan slider, range 0 to 1000, value 0, base value not set.
int slider(const std::string& sName, int nContainer, int x, int y, int w, int h, int nSliderType);
constexpr int kSliderLevel = 6, kSliderPan = 3;

// The read-only device number field of row i: the letters and i + 1.
int numberField(int x, int nRow, const std::string& sLetters, const std::string& sName);
// The side bar of four standard buttons (move up, down, insert, remove) at
// the list's y; its buttons go into aButtons.
int sideBar(int nListY, const std::string& sName, const std::string& sButtonBase, tyGadgetRow<4>& aButtons);
// The device list scroll area at x 29, nRows high inside, its inner width the
// width less the scroll bar and edges; it is left open for the rows.
int deviceList(int nListY, int nPaneWidth, int nHeight, int nRows, const std::string& sName);
// The inner width of a device list created by deviceList.
int deviceListInnerWidth(int nList);
// The physical column captions container at (x, y), 21 high, mapping colour;
// left open for its labels.
int physCaptions(int x, int y, int nPaneWidth, const std::string& sName);
// Cuts the captions container to 2 right of its last label and draws the
// vertical line down its left edge (in the pane, after closing it).
void closePhysCaptions(int nCaptions, int nLastLabel, const std::string& sLineName, int& nLine);
// The detail area under the list: a tab panel (font 2) or a plain container.
int detailY(int nListY, int nListHeight);

// Builds a tab into a tab panel and opens its container (item size).
int addTabContainer(int nPanel, const std::string& sCaption, long long nData, const std::string& sName);

// Runs fnBuild with nContainer's gadget list open, later than the Devices
// tab was built: the new gadgets belong to the container's window and panel
// as the tab's do, in the font the tab was built in; what was current before
// comes back afterwards.
void buildLaterInside(int nContainer, const std::function<void()>& fnBuild);

}  // namespace devpane

namespace devpane {

// The control-type pane layout shared by the lighting, control send and cue
// control panes: mapping box with its heading, physical captions, optional
// side bar, the device list with its rows (number, device type, optional
// name, the physical container with the device description and active
// state), and the detail container with its heading strip (left open).
struct tyCtrlPaneSpec {
  const char* sPrefix;    // "Lighting", "Ctrl", "Cue": the middle of every gadget name
  const char* sLetters;   // of the number fields
  int nRows;
  int nMapX;              // the mapping box and the physical containers in the pane
  int nListY;
  int nListHeight;
  bool bSideBar;
  bool bName;             // rows have a name used in cues
  int nNumberX;
  int nPhysGap;           // from the last production field to the physical container
};
struct tyCtrlPaneGadgets {
  int* cntDevMap;
  int* lblMapping;
  int* cntPhysDevLabels;
  int* lblPhysical;
  int* lblActive;
  int* lnVertSep;
  int* cntDevSideBar;      // null without a side bar
  tyGadgetRow<4>* imgButtonTBS;
  int* scaDevs;
  int* lnVertSepInSCA;
  int* lblDevNo;           // arrays of nRows
  int* cboDevType;
  int* txtLogicalDev;      // null without names
  int* cntPhysDev;
  int* txtPhysDevInfo;
  int* chkActive;
  int* cntDevDetail;
  int* lblDevDetail;
};
void buildCtrlPane(const tyCtrlPaneSpec& s, const tyCtrlPaneGadgets& g, int nWidth, int nHeight);
// The seven serial settings rows (baud rate to DTR) of side nSide from y,
// labels at xLabel; nLastY is the y of the last row.
void buildRS232Rows(int nSide, int y, int xLabel, int& nLastY);

}  // namespace devpane
