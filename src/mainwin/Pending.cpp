// Stand-ins for main-window procedures (see Pending.h).
#include "mainwin/Pending.h"

// No cue grid yet: no cue has a row to number.
void setGrdCuesRowNos() {}
