#pragma once
// The share of the TVideoGrabber (4) and DirectShow (3) libraries in the
// library-neutral video routines: each hook does the item's library's part
// and returns true, or returns false (doing nothing) for any other library,
// so that the caller goes on with its own.
// After playVideo opened the item: the DirectShow window (library 3).
void prepareVideoOfLibrary(int pAudPtr, int pVidPicTarget, int nHandle);
bool startVideoOfLibrary(int pAudPtr, int pVidPicTarget, int nStartPos, int nMonitorCanvas);
bool pauseVideoOfLibrary(int pAudPtr);
bool resumeVideoOfLibrary(int pAudPtr);
bool setVideoPositionOfLibrary(int pAudPtr, int pVidPicTarget, int nPosition, int bPlayAfterReposition,
                               int bForceReposition);
bool getVideoPositionOfLibrary(int pAudPtr, int& nPosition);
bool videoStillPlayingOfLibrary(int pVidPicTarget, int pAudPtr, bool& bPlaying);
bool checkMovieStoppedOfLibrary(int nHandle, int pAudPtr, bool& bStopped);
bool stopVideoOfLibrary(int pAudPtr, int pVidPicTarget, int bReleasePlayer);
bool closeVideoOfLibrary(int pAudPtr, int& nMainTarget, int nPreviewTarget);
bool setLevelsVideoOfLibrary(int pAudPtr, int nDevNo, float fLevel, float fPan, int pVidPicTarget);
bool setAlphaBlendOfLibrary(int pAudPtr, int nAlpha);
