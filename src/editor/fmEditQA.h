#pragma once
// The video and image sub-cue editor: shows a type-A sub-cue as a timeline
// of its file items in the panel windows/SubPanelVideo.h lays out. Main
// thread only.
#include <string>

// The position, size and aspect copied from a file item by the Other
// menu's copy, for its paste; sSource is the label of the sub-cue copied from.
struct tyWQAPosCopy {
  bool bCopied = false;
  std::string sSource;
  int nXPos = 0, nYPos = 0, nSize = 0, nAspectRatioType = 0, nAspectRatioHVal = 0;
};
extern tyWQAPosCopy grWQAPosCopy;
