#pragma once
// Captions made to fit their gadgets in the face and language in use (see
// CaptionFit.cpp). A gadget is fitted once for each caption it shows; a
// later call looks again only at the gadgets whose caption changed.

// Every gadget of the window, its hidden pages and panels included.
void fitCaptions(int nWindowNo);
