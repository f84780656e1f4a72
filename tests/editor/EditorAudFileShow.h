#pragma once
// An audio-file sub-cue shown in the editor on a running production: a
// 24-bit recording whose every frame tells its own index, so that what the
// preview plays is checked to the sample in the rendered output.
#include <cmath>
#include <cstdint>
#include <string>

#include "EditorShow.h"
#include "common/Levels.h"
#include "editor/fmEditQF.h"
#include "mainwin/SliderControl.h"
#include "ui/InterfaceUtils.h"
#include "ui/PreWindows.h"
#include "windows/AudFilePanelBuilder.h"

namespace editortest {

inline constexpr double kStep24 = 1.0 / 8388608.0;
inline constexpr int kRate = 48000;
inline constexpr int64_t kFileFrames = 3 * kRate;
inline constexpr int kStartAt = 500;

// The file's frame held by frame f of channel ch (frame i holds i + 1 steps
// of 24 bits), -1 for silence.
inline int64_t fileFrameAt(const audiotest::tyWav& w, int64_t f, int ch = 0) {
  if (f >= w.frames()) return -1;
  return std::llround(w.at(f, ch) / kStep24) - 1;
}

// The first frame from `from` on where both channels do not hold the file's
// frames nFirst, nFirst + 1 ... in turn, -1 none.
inline int64_t firstWrong(const audiotest::tyWav& w, int64_t from, int64_t count, int64_t nFirst) {
  for (int64_t i = 0; i < count; i++)
    for (int ch = 0; ch < 2; ch++)
      if (fileFrameAt(w, from + i, ch) != nFirst + i) return from + i;
  return -1;
}

// The first frame from `from` on that is not silent, -1 none.
inline int64_t firstSounding(const audiotest::tyWav& w, int64_t from) {
  for (int64_t f = from; f < w.frames(); f++)
    if (w.at(f, 0) != 0.0f) return f;
  return -1;
}

// The first frame in [from, to) holding the file's frame nFileFrame, -1 none.
inline int64_t findFileFrame(const audiotest::tyWav& w, int64_t from, int64_t to, int64_t nFileFrame) {
  for (int64_t f = from; f < to && f < w.frames(); f++)
    if (fileFrameAt(w, f) == nFileFrame) return f;
  return -1;
}

class EditorAudFileShow : public EditorShow {
 protected:
  // A 3 s 24-bit 48 kHz recording on Front at 0 dB, starting at 0.5 s
  // unless asked (-2 from the beginning).
  void openOnRecording(int nFadeOutTime = -2, bool bLoop = false, int nStartAt = kStartAt) {
    q_ = addCue("Q1");
    aCue[q_].sDescr = "Recording";
    showtest::tyItemSpec it;
    it.sFile = pcmWav("rec.wav", kRate, 24, kFileFrames, [](int64_t f, int) { return (f + 1) * kStep24; });
    it.nStartAt = nStartAt;
    it.nFadeOutTime = nFadeOutTime;
    j_ = addAudioSub(q_, it);
    if (bLoop) {
      tyAud& a = aAud[itemOf(j_)];
      a.bContainsLoop = true;
      a.nLoopStart = 1000;
      a.nLoopEnd = 2000;
    }
    ASSERT_NO_FATAL_FAILURE(openEditorOnCue(q_));
    ASSERT_EQ(gsEditorSubType, "F");
    k_ = nEditAudPtr;
    run(100);
  }
  // A click on a button of the panel, offered to the operator; the frame
  // rendered when it was made.
  int64_t click(int nButton) {
    EXPECT_TRUE(getVisible(nButton) && getEnabled(nButton)) << getGadgetName(nButton);
    waitToPressAgain(nButton);
    const int64_t f = frame();
    guiInjectClick(nButton, 4, 4);
    settle();
    return f;
  }
  // A preview from the panel, played through to its end: heard from Start
  // At to the file's end, every frame at full level.
  void expectPreviewHeardFromTheStartToTheEnd() {
    const int64_t fPlay = click(gWQF.btnEditPlay);
    ASSERT_TRUE(runUntil([this] { return state() == JIX_CUE_STATE_PLAYING; }, 1000));
    ASSERT_TRUE(runUntil([this] { return state() != JIX_CUE_STATE_PLAYING; }, 4000)) << "played on";
    run(60);
    const audiotest::tyWav w = heard();
    const int64_t nStart = firstSounding(w, fPlay);
    ASSERT_GE(nStart, 0) << "nothing heard";
    const int64_t nFirst = static_cast<int64_t>(kStartAt) * kRate / 1000;
    EXPECT_EQ(firstWrong(w, nStart, kFileFrames - nFirst, nFirst), -1) << "from the start at full level to the end";
  }
  int state() const { return aAud[k_].nAudState; }
  static bool shown(int g) { return getVisible(g) && getEnabled(g); }
  int q_ = 0, j_ = 0, k_ = 0;
};

}  // namespace editortest
