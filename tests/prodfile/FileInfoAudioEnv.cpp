// Reading a production studies its audio files through the audio library,
// which opens its no-sound device on first use; the library is closed when
// the tests end, before the program's statics go, as the program itself does
// at close-down.
#include <gtest/gtest.h>

#include "JixAudio.h"

namespace {

class AudioLibraryClose : public ::testing::Environment {
public:
  void TearDown() override {
    if (BASS_SetDevice(0)) BASS_Free();
  }
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new AudioLibraryClose);

}  // namespace
