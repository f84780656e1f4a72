/*
 * Fills the global record arrays directly, without a production file. Records refer to each other
 * by index, counted from 1, so a parent has to be added before its children: a cue, then its
 * sub-cues, then their items. Each add function links the new record, derives its fields where
 * needed and returns its index. resetProduction() has to run first, as it clears what an earlier
 * test left in the same globals.
 */
#include "audio/VUDisplay.h"
#include "common/Labels.h"
#include "ModelFixture.h"

#include "GuiEnv.h"

#include <cstdlib>

#include "platform/sys/Sys.h"
#include "startup/Globals.h"
#include "platform/gui/Gui.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"

#include "model/CueListHandler.h"
#include "audio/BassChanInfo.h"
#include "audio/DeviceState.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/MTC.h"
#include "control/Network.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "editor/EditorShared.h"
#include "model/UndoRedo.h"

namespace modeltest {

namespace {
int gnNextId = 1000;
int gnNextSubRef = 1;
}  // namespace

void resetProduction() {
  // The language texts are loaded once per process; later resets keep them.
  static bool bLangLoaded = false;
  if (!bLangLoaded) {
    loadENUS();
    bLangLoaded = true;
  }
  gnNextId = 1000;
  gnNextSubRef = 1;
  gnLastCue = gnLastSub = gnLastAud = 0;
  gnCueEnd = 1;
  aCue.ensureSize(64);
  aSub.ensureSize(64);
  aAud.ensureSize(64);
  // Clears the whole array and not just the first 64 records, since an earlier test may have grown
  // it.
  for (int i = 0; i < aCue.size(); i++) aCue[i] = tyCue{};
  for (int i = 0; i < aSub.size(); i++) aSub[i] = tySub{};
  for (int i = 0; i < aAud.size(); i++) aAud[i] = tyAud{};
  grProd = tyProd{};
  grProd.nProdRef = 100000;
  gaCuePoint.clear();
  initUndoItems();
  std::string sLog = sysTempDir() + "jix_model_boxes.log";
  // Deleting the log empties what shownMessages() reads.
  sysDeleteFile(sLog);
  setenv("JIX_MESSAGEBOX_LOG", sLog.c_str(), 1);
  gbEditorOpen = false;
  nEditCuePtr = nEditSubPtr = nEditAudPtr = -1;
  gbUseBASSMixer = true;
  gbUseSMS = false;
  gnRAIStatus = 0;
}

void openTestWindow(int nWindow, const std::string& sName, int nWidth, int nHeight) {
  // A failing ASSERT leaves only this function; the calling SetUp() carries on.
  ASSERT_TRUE(jixtest::startGuiOffscreen());
  ASSERT_TRUE(guiOpenWindow(nWindow, 0, 0, nWidth, nHeight, sName, GUI_WINDOW_INVISIBLE));
  registerWindow(nWindow, sName);
}

int addCue(const std::string& sLabel, int nActivationMethod) {
  // Counts up first, so the first cue gets index 1 and gnCueEnd becomes 2, one past the last cue.
  int i = ++gnLastCue;
  gnCueEnd = gnLastCue + 1;
  aCue.ensureSize(gnCueEnd + 1);
  tyCue& c = aCue[i];
  c = tyCue{};
  c.nCueId = ++gnNextId;
  c.sCue = sLabel;
  c.nActivationMethod = nActivationMethod;
  return i;
}

int addSub(int nCuePtr, const std::string& sType) {
  int j = ++gnLastSub;
  aSub.ensureSize(gnLastSub + 2);
  tySub& s = aSub[j];
  s = tySub{};
  s.nSubId = ++gnNextId;
  s.nSubRef = gnNextSubRef++;
  s.sSubType = sType;
  s.sCue = aCue[nCuePtr].sCue;
  s.nCueIndex = nCuePtr;
  int nLast = -1, n = 0;
  // Walks to the end of the chain, which any index of 0 or less marks. For a third sub-cue nLast
  // ends as the second one's index and n as 2, giving number 3; for a first one nLast stays -1.
  for (int k = aCue[nCuePtr].nFirstSubIndex; k > 0; k = aSub[k].nNextSubIndex) {
    nLast = k;
    n++;
  }
  s.nSubNo = n + 1;
  s.nPrevSubIndex = nLast;
  if (nLast > 0)
    aSub[nLast].nNextSubIndex = j;
  else
    aCue[nCuePtr].nFirstSubIndex = j;
  // Runs after the linking, so that the derivation finds the sub-cue in its chain.
  setDerivedSubFields(j, true);
  setLabels(nCuePtr);
  return j;
}

int addAud(int nSubPtr) {
  int k = ++gnLastAud;
  aAud.ensureSize(gnLastAud + 2);
  tyAud& a = aAud[k];
  a = tyAud{};
  a.nAudId = ++gnNextId;
  tySub& s = aSub[nSubPtr];
  a.sCue = s.sCue;
  a.nCueIndex = s.nCueIndex;
  a.nSubIndex = nSubPtr;
  a.nSubNo = s.nSubNo;
  int nLast = -1;
  for (int m = s.nFirstAudIndex; m > 0; m = aAud[m].nNextAudIndex) nLast = m;
  a.nPrevAudIndex = nLast;
  if (nLast > 0)
    aAud[nLast].nNextAudIndex = k;
  else
    s.nFirstAudIndex = k;
  // Only the first item added becomes the first to play.
  if (s.nFirstPlayIndex < 0) s.nFirstPlayIndex = k;
  s.nAudCount = 0;
  setDerivedFieldsForSubAuds(nSubPtr, true);
  s.nAudCount = 0;
  setLabels(s.nCueIndex);
  return k;
}

void deriveAll() {
  // Sub-cues are derived before cues, then items, and the production last.
  for (int j = 1; j <= gnLastSub; j++)
    if (aSub[j].bExists) setDerivedSubFields(j, true);
  for (int i = 1; i <= gnLastCue; i++) setDerivedCueFields(i, false);
  for (int k = 1; k <= gnLastAud; k++)
    if (aAud[k].bExists) setDerivedAudFields(k);
  setDerivedProdFields();
}

std::string shownMessages() {
  const char* sLog = std::getenv("JIX_MESSAGEBOX_LOG");
  return sLog ? jixtest::readFile(sLog) : std::string();
}

std::string box(const std::string& sTitle, const std::string& sText) {
  return sTitle + "\t" + sText + "\n";
}

}  // namespace modeltest
