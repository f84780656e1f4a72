// Stand-ins for the production file's unbuilt procedures (see Pending.h).
#include "prodfile/Pending.h"

#include "audio/Pending.h"
#include "model/CueCommon.h"
#include "model/ProdTree.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Defaults.h"
#include "startup/StartUpPhases.h"

std::atomic<int64_t> gqLastChangeTime{0};

// No devices or windows to close yet; the model's clearing (gfnClearCueFile)
// builds the empty production, or, while none is installed, the counts and
// the header return to their defaults.
void clearCueFile() {
  gsCueFile.clear();
  gsCueFolder.clear();
  if (gfnClearCueFile) {
    gfnClearCueFile();
    return;
  }
  initProd();  // counts, run-time state and the undo history start afresh
  // The empty production is a new one: its own number (the id its undo
  // records name it by) and tree key.
  grProd = grProdDef;
  grProd.nProdRef = ++gnNextProdId;
  grProd.nNodeKey = newNodeKey();
}
void closeCueFile() {
  closeAllDevices();
  clearCueFile();
}

void setCueDetailsInMain() {}
