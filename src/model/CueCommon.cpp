#include "model/CueCommon.h"

JixChunkedArray<tyCue> aCue("aCue");
JixChunkedArray<tySub> aSub("aSub");
JixChunkedArray<tyAud> aAud("aAud");
JixChunkedArray<tyFileData> aFileData("aFileData");
int gnLastCue = 0;
int gnCueEnd = 1;
int gnLastSub = 0;
int gnLastAud = 0;
int gnLastFileData = 0;
tyProd grProd;
int gnLastDevId = 0;

JixChunkedArray<tyCue> a2ndCue("a2ndCue");
JixChunkedArray<tySub> a2ndSub("a2ndSub");
JixChunkedArray<tyAud> a2ndAud("a2ndAud");
JixChunkedArray<tyFileData> a2ndFileData("a2ndFileData");
int gn2ndLastCue = 0;
int gn2ndLastSub = 0;
int gn2ndLastAud = 0;
int gn2ndLastFileData = 0;
tyProd gr2ndProd;

tyProd grProdForDevChgs;
