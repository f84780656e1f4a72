#pragma once
// The frame every sub-cue panel shares: its scroll area, its focus sink, the
// sub-cue header (type caption, description, relative start time and mode)
// and the container the type's own gadgets go into. Built once per type, the
// first time a sub-cue of the type is shown; main thread only.

// The frame's gadget numbers, 0 until built. A panel's builder creates its
// type's own gadgets inside cntSubDetail.
struct tySubPanelFrame {
  int scaSubPanel = 0;
  int txtDummy = 0;
  int cntSubHeader = 0;
  int lblSubCueType = 0;
  int lblSubDescr = 0;
  int txtSubDescr = 0;
  int lblRelStart = 0;
  int txtRelStartTime = 0;
  int cboRelStartMode = 0;
  int cntSubDetail = 0;
};

// The frames of the panels 1002 to 1016 (types A, E, F, G, I, J, K, L, M, P,
// Q, R, S, T, U), index panel number - 1002.
constexpr int JIX_SUB_PANEL_COUNT = 15;
extern tySubPanelFrame gaSubPanelFrame[JIX_SUB_PANEL_COUNT];

// The frame of a panel number, nullptr for a number that is no sub-cue panel.
tySubPanelFrame* subPanelFrame(int nPanelNo);
// Builds a panel's frame, hidden, below the cue properties panel, with every
// gadget tagged with the panel's number. sScaName and sDetailName are the
// names of the panel's scroll area and detail container; fillDetail, when
// given, creates the type's own gadgets inside the detail container, with
// its gadget list open and the panel's number still current.
tySubPanelFrame& createSubPanelFrame(int nPanelNo, const char* sScaName, const char* sDetailName,
                                     void (*fillDetail)(tySubPanelFrame&) = nullptr);
// Where a panel's frame differs from the usual one: the focus sink's height,
// the scroll area's inner height in base units (0: the editor's) and the
// gap in base units between the header and the detail container.
struct tySubPanelFrameShape {
  int nDummyHeight = 33;
  int nInnerHeight = 0;
  double fDetailGap = 4;
};
tySubPanelFrame& createSubPanelFrame(int nPanelNo, const char* sScaName, const char* sDetailName,
                                     void (*fillDetail)(tySubPanelFrame&), const tySubPanelFrameShape& shape);
