#pragma once
// Report-list facts the list grids keep their layouts and scroll positions by.
#include <vector>

// The logical column shown at each display position, left to right; empty
// when the gadget is not a report list.
std::vector<int> guiColumnOrder(int gadget);
int guiListHeaderHeight(int gadget);   // pixels; 0 when the header is hidden
int guiListRowHeight(int gadget);      // height of row 0; 0 without rows
int guiListTopRow(int gadget);         // first visible row; -1 without rows
// Scrolls the list the least that shows the row; nothing for a row not there.
void guiListShowRow(int gadget, int row);
void guiSetListRedraw(int gadget, bool redraw);
// 1 right, 2 centred, anything else left; the header and every cell.
void guiSetColumnAlignment(int gadget, int column, int alignment);
