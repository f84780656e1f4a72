#include "windows/Pending.h"
// Stand-ins of the window builders not built yet.

int gnFadersWindowBackColor = 85;
