// Least form of the media layer: it opens the main window and the media
// information library. Counting the output devices and building the output
// table come with the audio engine; device 0 "No sound" is always present, so
// start-up never meets the no-device case here.
#include "audio/BassChanInfo.h"
#include "mainwin/fmMain.h"
#include "startup/StartUp.h"
#include "startup/StartUpPhases.h"

int gnCurrAudioDriver = 0;

bool mmInit() {
  createMainWindowIfNeeded();
  openMediaInfoLib();
  // The file filters again, now that the audio plug-ins are known.
  setFileTypeList();
  return true;
}

void mmTerminate() { closeMediaInfoLib(); }

int setCurrAudioDriver(int nDriver) {
  if (nDriver == gnCurrAudioDriver) return nDriver;
  gnCurrAudioDriver = nDriver;
  gbUseBASS = nDriver >= 1 && nDriver <= 3;
  gbUseSMS = nDriver == 4;
  return 0;
}
