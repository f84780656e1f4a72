#include "windows/Pending.h"
// Stand-ins of the window builders not built yet (none today).
