// The playlist preview's play time and test mode: the whole list, the first
// and last part of each file, or the highlighted file alone, with the
// transitions between files counted as the playback engine plays them.
#include <algorithm>
#include <cmath>
#include <string>

#include "editor/CueEditor.h"
#include "editor/EditorShared.h"
#include "editor/fmEditQP.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"
#include "platform/gui/Gui.h"
#include "playback/PlayOrder.h"
#include "startup/Globals.h"
#include "startup/StartUpPhases.h"
#include "windows/SubPanels.h"

namespace {

constexpr int kTestModeHighlighted = 3;
constexpr int kTransXFade = 1, kTransMix = 2, kTransWait = 3;

int roundedLength(const tyAud& a) { return static_cast<int>(std::lround(a.nCueDuration / 10.0)) * 10; }

// What the transition after an item adds to the time of the item after it.
struct tyPrevTrans {
  int nType = 0, nTime = 0, nFadeOut = 0;
  int adjust() const {
    switch (nType) {
      case kTransXFade: return -nFadeOut;
      case kTransMix: return -nTime;
      case kTransWait: return nTime;
      default: return 0;
    }
  }
};

int playTimeOf(const tySub& s) {
  const int nSegment = gnPLTestSegment;
  int nTime = 0;
  tyPrevTrans rPrev;
  for (int k = s.nFirstPlayIndex; k >= 0; k = aAud[k].nNextPlayIndex) {
    const tyAud& a = aAud[k];
    if (a.nCueDuration == JIX_ENDLESS_DURATION) return JIX_ENDLESS_DURATION;
    const int L = roundedLength(a);
    nTime += nSegment == -1 || L <= 2 * nSegment ? L : 2 * nSegment;
    nTime += rPrev.adjust();
    rPrev.nType = a.nTransType;
    rPrev.nTime = a.nTransTime;
    rPrev.nFadeOut = nSegment != -1 && a.nFadeOutTime > nSegment ? nSegment : a.nFadeOutTime;
  }
  if (s.bVideoRepeat) nTime += rPrev.adjust();
  return nTime;
}

}  // namespace

void calcPLTestTime(int pSubPtr) {
  tySub& s = aSub[pSubPtr];
  if (s.bSubTypeM) return;
  int nTime = 0;
  if (gnPLTestMode == kTestModeHighlighted && gbEditorOpen) {
    if (nEditAudPtr >= 0 && aAud[nEditAudPtr].nSubIndex == pSubPtr) nTime = aAud[nEditAudPtr].nCueDuration;
  } else if (s.nSubState >= JIX_CUE_STATE_READY && s.nSubState <= JIX_CUE_STATE_COMPLETED) {
    nTime = playTimeOf(s);
  }
  s.nPLTestTime = nTime;
}

int listProgressMax(const tySub& s, int nTestMax) {
  return !s.bStartedInEditor && isActiveState(s.nSubState) ? s.nPLTotalTime : nTestMax;
}

void WQP_fcPLTestMode() {
  if (!bQPCreated) return;
  gnPLTestMode = std::max(0, guiGetGadgetState(gWQP.cboPLTestMode));
  gnPLTestSegment = gnPLTestMode == 1 ? 10000 : gnPLTestMode == 2 ? 5000 : -1;
  WQP_buildPlayOrderLBL();
  WQP_doPLTotals();
  if (nEditSubPtr > 0) {
    std::string sInfo;
    if (gnPLTestMode != kTestModeHighlighted) sInfo = gaCueStateText[std::clamp(aSub[nEditSubPtr].nSubState, 0, 24)];
    else if (nEditAudPtr >= 0) sInfo = gaCueStateText[std::clamp(aAud[nEditAudPtr].nAudState, 0, 24)];
    guiSetGadgetText(gWQP.lblPLInfo, sInfo);
  }
  editSetDisplayButtonsP();
}
