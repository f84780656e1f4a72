#include "graph/Pending.h"

void cancelAllLoadRequests() {}
