#pragma once
// Builds small productions in the record arrays for the model tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempHome.h"
#include "model/CueCommon.h"

namespace modeltest {

// Empties the production, the undo history and the recorded message boxes.
void resetProduction();

// Appends records; the sub-cue and item are linked at the end of their chains
// and numbered, and the cue's labels are set again.
int addCue(const std::string& sLabel, int nActivationMethod = JIX_ACT_MAN);
int addSub(int nCuePtr, const std::string& sType);
int addAud(int nSubPtr);

// Starts the offscreen window layer once and opens window nWindow, empty and
// registered under sName, as the current gadget list.
void openTestWindow(int nWindow, const std::string& sName, int nWidth, int nHeight);

// Derives every cue, sub-cue and item as a load does.
void deriveAll();

// The message boxes shown since the production was reset, each as
// "title<TAB>text<LF>" (boxes are logged, never shown, in the tests).
std::string shownMessages();
std::string box(const std::string& sTitle, const std::string& sText);

}  // namespace modeltest

// Keeps each test's production apart.
class ModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    home_.reset();
    home_ = std::make_unique<jixtest::TempHome>();
    modeltest::resetProduction();
  }
  void TearDown() override { home_.reset(); }

private:
  std::unique_ptr<jixtest::TempHome> home_;
};
