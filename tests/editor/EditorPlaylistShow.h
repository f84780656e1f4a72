#pragma once
// The playlist tests' production: Q1 plays a playlist of a 3 s and a 2 s
// file (16-bit 48 kHz and 24-bit 44.1 kHz) on Front, with the editor open on
// it.
#include <string>

#include "EditorShow.h"

namespace editortest {

class PlaylistShow : public EditorShow {
 protected:
  void openOnTwoFiles() {
    const std::string a = pcmWav("alpha.wav", 48000, 16, 3 * 48000, [](int64_t, int) { return 0.25; });
    const std::string b = pcmWav("beta.wav", 44100, 24, 2 * 44100, [](int64_t, int) { return 0.25; });
    q_ = addCue("Q1");
    s_ = addPlaylist(q_, {a, b});
    openEditorOnCue(q_);
    ASSERT_EQ(nEditSubPtr, s_);
    ASSERT_EQ(gsEditorSubType, "P");
    k1_ = aSub[s_].nFirstAudIndex;
    k2_ = aAud[k1_].nNextAudIndex;
  }
  int q_ = 0, s_ = 0, k1_ = 0, k2_ = 0;  // the cue, the playlist and its two files
};

}  // namespace editortest
