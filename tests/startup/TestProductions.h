#pragma once
// Productions and recovery files for the tests that run the real program,
// written by the program's own writers from records made here.
#include <gtest/gtest.h>

#include <string>

#include "SavedProduction.h"
#include "model/CueCommon.h"
#include "platform/sys/Sys.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/CueFileLifecycle.h"
#include "startup/Defaults.h"
#include "startup/Globals.h"

namespace jixtest {

// The records of a production of one cue, Q1 (described as given), with the
// audio output "Front".
inline void makeProductionRecords(const std::string& title, const std::string& cueDescr = "Opening") {
  setIndependantDefaults();
  setDefaultsForFile();
  grProd = grProdDef;
  grProd.sTitle = title;
  grProd.sProdId = "5EED";
  grProd.aAudioLogicalDevs[0].sLogicalDev = "Front";
  grProd.aAudioLogicalDevs[0].nDevType = 0;
  grProd.aAudioLogicalDevs[0].nNumChans = 2;
  gnLastCue = 1;
  aCue.ensureSize(3);
  aCue[1] = grCueDef;
  aCue[1].sCue = "Q1";
  aCue[1].sDescr = cueDescr;  // a cue the editor's save takes: it has its description
}

// Writes a production of one cue with the audio output "Front" at path.
inline void writeProduction(const std::string& path, const std::string& title = "Command Line Show") {
  makeProductionRecords(title);
  ASSERT_EQ(jixtest::saveRecordsAsProduction(path), JIX_SAVE_OK);
  gnLastCue = 0;
}

// Writes, at recoveryFile, the recovery file that a run with unsaved edits
// of the production at path (its title and its cue's description changed to
// those given) leaves behind.
inline void writeRecoveryFile(const std::string& recoveryFile, const std::string& path, const std::string& title,
                              const std::string& cueDescr) {
  makeProductionRecords(title, cueDescr);
  const std::string savedRecoveryFile = gsRecoveryFile, savedCueFile = gsCueFile;
  gsRecoveryFile = recoveryFile;
  gsCueFile = path;
  gnRecoveryFileTime = 0;
  gqLastChangeTime = sysMilliseconds() - 2000;  // a change that has rested
  EXPECT_TRUE(writeXMLRecoveryFile());
  gsRecoveryFile = savedRecoveryFile;
  gsCueFile = savedCueFile;
  gbRecoveryFileOurs = false;
  gnLastCue = 0;
}

}  // namespace jixtest
