// Stand-ins for subsystem 8 and the meters (see Pending.h): no file channel
// or meter exists yet, so there is nothing to clear, free or refresh.
#include "audio/Pending.h"

bool gbVUDisplayRunning = false;

void clearAnalysedTables() {}
void initStreamFreeList() {}
void clearFilePreviewChannel() {}
void initLoopSyncList() {}
void freeGaplessStreams(bool) {}
void freeStreams(int) {}
void resetPerDeviceChannelFields() {}
void removeAudChannelLoopSyncs(int) {}
void setBassLoopEnd(int) {}
void setBassPlayEnd(int) {}
void setVolumeFactor() {}
