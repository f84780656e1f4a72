#include "ui/LabelTips.h"

// The window layer offers no label tips yet: a cut-off cell shows no tip.
void setListIconLabelTips(int) {}
