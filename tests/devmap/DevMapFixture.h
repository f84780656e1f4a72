#pragma once
// The fixture of the device-map tests: defaults set, a private home with
// the device-map folder, message boxes logged instead of shown, and helpers
// that build maps, devices and physical devices in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoxLog.h"
#include "TempHome.h"
#include "audio/VUDisplay.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "model/SharedConsts.h"

using tyBox = jixtest::tyLoggedBox;

class DevMapTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A physical audio device of the current driver, appended to both lists.
  int addPhysDev(const std::string& sDesc, int nOutputs, int nInputs, bool bASIO = false,
                 int nDriver = JIX_DRV_BASS_DS);
  // A live map (name, control-map flag) with no devices; returns its index.
  int addMap(const std::string& sName, bool bDevMapC = false);
  // A device appended to the chain of live map nMap; returns its index.
  int addDev(int nMap, int nDevGrp, int nDevType, const std::string& sLogicalDev,
             const std::string& sPhysicalDev = "", int nDevId = -1);
  // Names audio output slot n of the production.
  void setAudioOutput(int n, const std::string& sName, int nChans, int nDevId);

  // The message boxes shown since the test began or clearBoxes, in order.
  // Each took the answer queued for it (guiQueueRequesterAnswer), else its
  // default button's.
  std::vector<tyBox> shownBoxes() const { return boxLog.boxes(); }
  void clearBoxes() { boxLog.take(); }

  jixtest::TempHome home;
  jixtest::BoxLog boxLog;
};
