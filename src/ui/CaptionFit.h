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
