#pragma once
// Captions made to fit their gadgets in the face and language in use (see
// CaptionFit.cpp). A gadget is fitted once for each caption it shows; a
// later call looks again only at the gadgets whose caption changed.

#include <vector>

// Every gadget of the window, its hidden pages and panels included.
void fitCaptions(int nWindowNo);

// The gadgets of the window's containers that hold a gadget of the editor
// panels named (0 for the window's own gadgets, of no panel): after a panel
// is shown only its captions and the window's can have changed, and the
// other panels' are fitted when they are shown.
void fitPanelCaptions(int nWindowNo, const std::vector<int>& aPanelNos);

// The width the gadget needs to show its caption whole on one line (0 when
// it has none).
int captionNeed(int nGadgetNo);

// A row of gadgets, left to right as built, each widened to hold its caption
// (never narrowed) and moved right by what those before it grew, so that the
// gaps between them stay. Returns how far the row's right end moved.
int widenRowToCaptions(const std::vector<int>& aRow);
