#pragma once
// A production of one audio item on one generated tone file, with the side
// database's temporary file under a temporary home and the audio library on
// its silent device, for the waveform tests.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "EmptyRecords.h"
#include "TempHome.h"
#include "editor/EditorShared.h"
#include "mainwin/WindowEventHandler.h"
#include "platform/gui/Gui.h"
#include "graph/Graph2.h"
#include "graph/LvlEnv.h"
#include "model/CueCommon.h"
#include "model/EditorPanels.h"
#include "platform/audio/JixAudio.h"
#include "prodfile/CueFileHandler.h"
#include "prodfile/SideDatabase.h"
#include "startup/Globals.h"
#include "startup/Prefs.h"

namespace wavetest {

// Serves the window events waiting now.
inline void drain() {
  while (handleOneWindowEvent(0) != GUI_EVENT_NONE) {
  }
}

// The colour of a canvas pixel, -1 when the canvas cannot be read.
inline int pixel(int nCanvas, int x, int y) {
  if (!guiStartDrawingCanvas(nCanvas)) return -1;
  const int c = guiPoint(x, y);
  guiStopDrawing();
  return c;
}

// A sine of `hz` on each channel, channel c at amplitudes[c] (16-bit peak),
// written as 16-bit PCM. The period divides the rate so each peak is exact.
inline void writeTone(const std::string& path, int nSeconds, int nRate, int hz, const std::vector<int>& amplitudes) {
  const int nChans = static_cast<int>(amplitudes.size());
  std::vector<int16_t> s(static_cast<size_t>(nSeconds) * nRate * nChans);
  for (size_t i = 0; i < s.size() / nChans; ++i)
    for (int c = 0; c < nChans; ++c)
      s[i * nChans + c] = static_cast<int16_t>(std::lround(amplitudes[c] * std::sin(2 * M_PI * hz * double(i) / nRate)));
  audiotest::writePcm16Wav(path, s, nChans, nRate);
}

class Production : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool bInit = BASS_Init(0, 48000, 0, nullptr, nullptr) != 0;
    ASSERT_TRUE(bInit);
    closeTempDatabase();
    grTempDatabase = tyTempDatabase{};
    grGraphBlob = tyGraphBlobBuffer{};
    gsAppDataPath = home_.config() + "/Orvane/";
    std::filesystem::create_directories(gsAppDataPath);
    ASSERT_TRUE(createTempDatabase());
    grTempDatabase.bLoadedFromProd = true;  // no production database to copy in
    jixtest::emptyRecords(4);
    aFileData.ensureSize(4);
    for (int i = 0; i < aFileData.size(); ++i) aFileData[i] = tyFileData{};
    rMG2 = tyMG{};
    rMG3 = tyMG{};
    gbGraphDataUnsaved = false;
  }
  void TearDown() override {
    closeTempDatabase();
    gnLastFileData = 0;
    gsAppDataPath.clear();
  }
  // File entry 1 and item 1 on a tone file of nSeconds.
  std::string addToneItem(int nSeconds, int nRate, const std::vector<int>& amplitudes) {
    const std::string path = home_.path() + "/tone.wav";
    writeTone(path, nSeconds, nRate, nRate / 80, amplitudes);
    tyFileData& e = aFileData[1];
    e.sFullFileName = path;
    e.nFileDuration = nSeconds * 1000;
    e.nFileChannels = static_cast<int>(amplitudes.size());
    fileModifiedAndSize(path, e.sFileModified, e.qFileSize);
    setMaxInnerWidthForFile(1);
    gnLastFileData = 1;
    tyAud& a = aAud[1];
    a.sFileName = path;
    a.nFileDataPtr = 1;
    a.nFileFormat = 1;
    a.nFileState = 1;
    a.nFileDuration = nSeconds * 1000;
    a.nFileChannels = e.nFileChannels;
    a.nBytesPerFrame = 4 * e.nFileChannels;
    a.qFileBytes = static_cast<int64_t>(nSeconds) * nRate * a.nBytesPerFrame;
    a.nFirstDev = a.nLastDev = 0;
    a.sLogicalDev[0] = "Front";
    a.fBVLevel[0] = 1.0f;
    gnLastAud = 1;
    return path;
  }
  jixtest::TempHome home_;
};

}  // namespace wavetest
