#pragma once

// Label tips of a report list: the full text of a cut-off cell shown over it.
void setListIconLabelTips(int nGadgetNo);
