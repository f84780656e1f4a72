// Stand-ins for window-layer services the gadgets need (see Pending.h).
#include "ui/Pending.h"

// The window layer offers no label tips yet: a cut-off cell shows no tip.
void setListIconLabelTips(int) {}
