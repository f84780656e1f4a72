#pragma once
// Input injection the own grid's tests need beyond Gui.h: a mouse move with
// buttons held, as a user's drag delivers it (the window system does not
// track the buttons of synthetic presses).

// x, y relative to the gadget; buttons: GUI_BUTTON_ bits held during the
// move. The move goes to the part of the gadget under the point.
void guiInjectDrag(int gadget, int x, int y, int buttons, int modifiers = 0);
