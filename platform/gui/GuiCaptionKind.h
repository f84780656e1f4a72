#pragma once
// What a gadget's caption is, without measuring it, beside Gui.h: whether
// guiCaptionWidth may give more than 0 (a caption of a kind it measures),
// and whether the gadget is a combo box, whose items guiComboItemWidth
// measures.
bool guiHasCaption(int gadget);
bool guiIsComboBox(int gadget);
