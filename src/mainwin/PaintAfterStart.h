#pragma once
// While a Go hands its starts to the audio engine, the cue grid and the
// tool-bar buttons put off their painting: what they hold (the selection,
// the cells, the enabled states) changes at once, and the painting it calls
// for is done once, as the outermost hold ends, so that the sound does not
// wait for the picture. An edit that rewrites many rows of the grid holds
// it so too, to paint it once. Main thread only.

class tyPaintAfterStart {
public:
  tyPaintAfterStart();
  ~tyPaintAfterStart();
  tyPaintAfterStart(const tyPaintAfterStart&) = delete;
  tyPaintAfterStart& operator=(const tyPaintAfterStart&) = delete;
};

// True while a hold lasts: a painter then notes what it is to paint.
bool paintHeld();
