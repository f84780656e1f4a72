#pragma once
// Stand-ins for what the toolkit's gadgets need from the window layer and
// that it does not offer yet. When the window layer offers it, the real call
// replaces the entry here (delete the entry, keep the call).

// Label tips of a report list: the full text of a cut-off cell shown over it.
void setListIconLabelTips(int nGadgetNo);
