#include "dialogs/Pending.h"

void WFL_closeIfOpen() {}
