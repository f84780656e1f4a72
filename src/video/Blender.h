#pragma once
// Picture cuts and fades on output targets, and the blender thread that runs
// the fades: a target's cross-fade from one picture to another (or to black,
// or to its logo), and the alpha fades of video items on the fade list.
#include <atomic>

// 1 while the blender's last pass found a fade to run; the control thread
// waits for it before opening the next cues.
extern std::atomic<bool> gbBlenderBusy;

// The blender thread (id JIX_THREAD_BLENDER): a pass every 2 ms while
// anything fades, then it suspends itself until a fade resumes it.
void runBlenderThread();
// One alpha step of a video item on the fade list: 1 while it still fades.
int doAudFade(int pAudPtr);
// Draws the target's cross-fade at nAlpha (0..255): the outgoing picture,
// the incoming one over it, onto the screen's canvas and its thumbnail;
// 0 when the pictures were busy and nothing was drawn.
int blendPictures(int pVidPicTarget, int nAlpha);

// The fade list of video items served by the blender thread.
void addAudToFadeAudArray(int pAudPtr);
void removeAudFromFadeAudArray(int pAudPtr);
// Whether the item has a fade running in the blender.
bool audFading(int pAudPtr);

// Ends the target's cross-fade where it stands, drawing nothing more: a cut
// or a clear puts another picture on the screen, which the fade's later
// frames (and a logo's end) would cover.
void endVidPicTargetFade(int pVidPicTarget);
// A cut to the item's picture; 0 when the picture cannot be loaded.
int moveAudPictureToPrimary(int pAudPtr, int pVidPicTarget);
// A cross-fade of nFadeTime ms to the item's picture.
int beginFadeAudPictureToPrimary(int pAudPtr, int pVidPicTarget, int nFadeTime);
// Fades the item's picture on the target to black, when it is the target's
// primary picture.
void beginFadeOutPrimary(int pAudPtr, int pVidPicTarget, int nFadeTime);
// Fades the target in to its logo over its logo fade-in time.
int beginFadeInLogo(int pVidPicTarget);
// A player takes the target: a cross-fade to a picture, or the fade-in to
// the logo, still running there ends where it stands, so that the blender no
// longer draws a picture beside or under the player's; a fade to black
// runs on.
void endFadeToPictureForPlayer(int pVidPicTarget);
// Keeps a copy of the target's last blended frame; 1 when a copy was made.
int saveBlendedImage(int pAudPtr, int pVidPicTarget);
void freeLogoImages();
