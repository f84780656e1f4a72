#pragma once
// Still pictures: loading the file, turning and flipping it, fitting it into
// a target's work image, the cache of fitted pictures that items share, and
// the freeing of an item's images.
#include <string>
#include <vector>

struct tyImageCacheEntry {
  std::string sFileName;
  int nRotate = 0, nFlip = 0;
  int nXPos = 0, nYPos = 0, nSize = 0, nAspectRatioType = 0, nAspectRatioHVal = 0;
  int nImageNo = 0;
  int nCanvasWidth = 0, nCanvasHeight = 0;
  int nUseCount = 0;  // below 1: the entry is free
};
// Fitted pictures for output screens 2..9; entries 0..gnImageCacheLast used.
extern std::vector<tyImageCacheEntry> gaImageCache;
extern int gnImageCacheLast;

std::string getPictureInfo(const std::string& sFileName, int pAudPtr);
int loadImageIfReqd2(int pAudPtr);
int loadPosImageIfReqd(int pAudPtr, int nPos);
void rotateAndFlipImageIfReqd(int pAudPtr, int pVidPicTarget);
void rotateAndFlipPosImageIfReqd(int pAudPtr, int pVidPicTarget);
int checkFlipImageV(int pAudPtr);
int RotateImage(int nImage, int nDegrees);
int MirrorImage(int nImage);
int FlipImage(int nImage, int pAudPtr, int pVidPicTarget);
int loadAndFitAPicture2(int pAudPtr, int pVidPicTarget);
void paintPictureAtPosAndSize3(int pAudPtr, int nDest, int nImage, int bDestIsCanvas);
int getImagePtrForAud(int pAudPtr, int pVidPicTarget);
void storeImageData(int pAudPtr, int pVidPicTarget, int nImage);
int freeSomeImages(int pAudPtr, int nMax);
void freeAudImages(int pAudPtr);
void closePicture(int pAudPtr);
// The thumbnail size of the editor's timeline (target 0).
int timeLineThumbWidth();
int timeLineThumbHeight();
