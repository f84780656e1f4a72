#pragma once
// The media layer of the audio file channels.
bool mmInit();
void mmTerminate();
// Makes nDriver the current audio driver; 0 after a change, else the driver.
int setCurrAudioDriver(int nDriver);
extern int gnCurrAudioDriver;
