/*
 * Hands the list's gadget number straight on to the GUI layer.
 */
#include "ui/LabelTips.h"

#include "platform/gui/Gui.h"

void setListIconLabelTips(int nGadgetNo) { guiSetListIconLabelTips(nGadgetNo); }
