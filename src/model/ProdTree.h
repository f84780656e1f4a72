#pragma once
// The editor's production tree: one production node, a node per cue and, under
// a cue with several sub-cues, a node per sub-cue. Tree items carry only the
// node key of their record; everything else is read from the records.
#include <cstdint>

constexpr int JIX_NODE_TYPE_NONE = 0;
constexpr int JIX_NODE_TYPE_PROD = 1;
constexpr int JIX_NODE_TYPE_GROUP_CUE = 2;  // a cue with two or more sub-cues
constexpr int JIX_NODE_TYPE_CUE = 3;
constexpr int JIX_NODE_TYPE_SUB = 4;

// The icons a tree node can show.
enum tyTreeIcon {
  JIX_TREE_ICON_PROD,
  JIX_TREE_ICON_DISABLED,
  JIX_TREE_ICON_GROUP_OPEN,
  JIX_TREE_ICON_GROUP_CLOSED,
  JIX_TREE_ICON_A_VIDEO,
  JIX_TREE_ICON_A_CAMERA,
  JIX_TREE_ICON_E,
  JIX_TREE_ICON_F,
  JIX_TREE_ICON_G,
  JIX_TREE_ICON_I,
  JIX_TREE_ICON_I_OFF,
  JIX_TREE_ICON_J,
  JIX_TREE_ICON_K,
  JIX_TREE_ICON_L,
  JIX_TREE_ICON_M,
  JIX_TREE_ICON_N,
  JIX_TREE_ICON_P,
  JIX_TREE_ICON_Q,
  JIX_TREE_ICON_R,
  JIX_TREE_ICON_S,
  JIX_TREE_ICON_T,
  JIX_TREE_ICON_U,
  JIX_TREE_ICON_COUNT
};

// Image numbers of the icons (16 x 16), 0 for none.
extern int gaProdTreeIcon[JIX_TREE_ICON_COUNT];
// Fills the table from the editor cue-list icon set (loading it when needed);
// populateProdTree calls it.
void loadProdTreeIcons();

// The node-key counter: only ever incremented, so a key never repeats in a run.
extern int32_t gnLastNodeKey;
int32_t newNodeKey();

// The tree gadget the operations fill (the editor window's tvwProdTree; 0
// while that window does not exist).
extern int gnProdTreeGadget;

void populateProdTree();
void addCueNode(int pCuePtr, int32_t nInsertBeforeNodeKey);
// Brings the tree's cue nodes in step with the records after whole cues were
// put in or taken out: the nodes of the cues before the first difference and
// after the last stay as they are, those between are made again. The nodes
// kept are not read again, so this serves only changes that leave every other
// cue as it was. False when the tree is not the production's (nothing done).
bool syncProdTreeWithCues();
int getTreeItemNoForNodeKey(int32_t nNodeKey);
int getNodeTypeForNodeKey(int32_t nNodeKey);
// Key of the node selected in the tree; 0 while the editor window is closed or
// no node is selected.
int32_t editorSelectedNodeKey();

// The node texts again after a description changed: a sub-cue node reads
// "<" number "> " description; the cue node also refreshes the editor's top
// buttons. A record without a node in the tree changes nothing.
void WET_setSubNodeText(int pSubPtr);
void WET_setCueNodeText(int pCuePtr);
// The cue node's picture as the cue's records now give it.
void WET_setCueNodePicture(int pCuePtr);

// The icon of a cue node and of a sub-cue node.
tyTreeIcon cueNodeIcon(int pCuePtr);
tyTreeIcon subNodeIcon(int pSubPtr);
