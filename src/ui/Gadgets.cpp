// The gadget registry, its constructors and the gadget-name services.
#include "startup/Prefs.h"
#include "common/Decoders.h"
#include "platform/gui/Gui.h"
#include "mainwin/CueGrid.h"
#include "mainwin/CuePanelControl.h"
#include "mainwin/SliderControl.h"
#include "mainwin/WindowEventHandler.h"
#include "mainwin/Shortcuts.h"
#include "ui/LabelTips.h"
#include "video/RotateImage.h"
#include "video/TVG.h"
#include "video/fmVideo.h"
#include "video/mmedia2.h"
#include "startup/Globals.h"
#include "ui/MyGrid.h"
#include "ui/PreWindows.h"

#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include <utility>

// A second name for the same counter, not a copy. It holds the last number handed out, because
// newGadget raises it before using it.
int& gnLastGadgetNo = gnNextGadgetNo;
// Indexed by gadget number minus 4096, so gadget 4100 has record 4. newGadget may enlarge the
// vector, which moves the records: a reference or pointer to one must not be kept across a
// constructor call.
std::vector<tyGadgetProps> gaGadgetProps(1001);
// The right edge of the gadget registered last, for placing the next one beside it.
int gnNextX = 0;
// One counter for the image numbers given out here and by the icon sets. It is raised before use,
// and a number whose image could not be made is not handed out again.
int gnLastImageNo = 0;
// The entry at gnContainerLevel is the container that newly registered gadgets record as their
// parent. Constructors that open a list push onto it, and jixCloseGadgetList takes the top off.
int gaContainerStack[JIX_CONTAINER_LEVELS] = {};
int gnContainerLevel = 0;

// From here to gnCurrentGadgetFont is the context newGadget copies into a record. It has to be set
// before the gadgets of a window or panel are constructed, since changing it later does not alter
// existing records.
int gnCurrentWindow = 0;
std::string gsCurrentWindowCode;
int gnCurrentCuePanelNo = -1;
int gnCurrentSliderNo = -1;
int gbCurrentSliderGadget = 0;
int gnCurrentEditorPanelNo = 0;
int gnCurrentGadgetFont = 0;
int gnDefaultGadgetFont = 0;

// Measured by obtainSplitterSeparatorSizes; both are 0 until it has run with success.
int gnSplitterSeparatorHeight = 0;
int gnSplitterSeparatorWidth = 0;

namespace {

// The highest number getGadgetPropsIndex accepts: set only once a record is
// complete, so a number is never valid while its record is being filled.
int gnHighestValidGadgetNo = 4096;

// The integer a name's index text spells; text that is not a number gives 0.
int parseIndex(const std::string& s) {
  // An empty text is answered here. Otherwise strtol reads as far as the digits go, so "3a" gives
  // 3, and a minus sign is accepted, so "-2" gives -2.
  if (s.empty()) return 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  // The end pointer has not moved, so no digits were read.
  if (end == s.c_str()) return 0;
  return (int)v;
}

// Number 4096 is left out because record 0 holds no gadget. While newGadget is filling a record,
// its number still lies above the limit and does not count as existing.
bool isExistingGadget(int nGadgetNo) {
  return nGadgetNo > 4096 && nGadgetNo <= gnHighestValidGadgetNo;
}

// The editor panel's constant name ("#WQF"); a number that names no panel
// gives no code.
std::string editorPanelCode(int nEditorPanelNo) {
  const std::string s = decodeEditorWindow(nEditorPanelNo);
  return s.empty() || s[0] != '#' ? "" : s;
}

// Takes out every '#', not just a leading one.
std::string withoutHash(std::string s) {
  std::erase(s, '#');
  return s;
}

// The container stack after a constructor that opens its own list.
void pushContainer(int nGadgetNo) {
  // At the deepest level the new container replaces the top entry, which keeps the write inside
  // the array.
  if (gnContainerLevel < JIX_CONTAINER_LEVELS - 1) ++gnContainerLevel;
  gaContainerStack[gnContainerLevel] = nGadgetNo;
}

// Lowers the level and leaves the old entry in place, as the next push overwrites it. Surplus
// calls stop at level 0.
void popContainer() {
  if (gnContainerLevel > 0) --gnContainerLevel;
}

// The checked way to a record: a bad number is reported under sProcName. The reference lasts until
// newGadget next resizes the vector.
tyGadgetProps& props(const char* sProcName, int nGadgetNo) {
  return gaGadgetProps[getGadgetPropsIndex(sProcName, nGadgetNo)];
}

// Places the new gadget in the font of its record.
void applyFont(int nGadgetNo) {
  // Indexes directly, without the range check, so it may only be given a number newGadget has just
  // returned. Font 0 or one the platform does not know leaves the gadget's font alone.
  const int nFontNo = gaGadgetProps[nGadgetNo - 4096].nFontNo;
  if (nFontNo > 0 && guiIsFont(nFontNo)) guiSetGadgetFont(nGadgetNo, nFontNo);
}

// The latest record of each base name with index 0, so that an array's later
// elements find their first without searching every earlier record: a panel
// of many rows of arrayed gadgets made that search quadratic in its gadgets.
std::unordered_map<std::string, int> gFirstOfArray;

// The nearest record below nIndex with this base name and index 0; 0 for none
// (record 0 holds no gadget).
int firstOfArray(const std::string& sBaseName, int nIndex) {
  // The map gives a candidate, which is checked against the record itself before it is used.
  auto it = gFirstOfArray.find(sBaseName);
  if (it != gFirstOfArray.end()) {
    // Every record between it and nIndex came later, so it is the nearest,
    // unless the numbering started again since and it is stale.
    const int i = it->second;
    // The record must lie below nIndex and still carry this name with index 0. After a restart of
    // the numbering, an entry pointing at record 40 fails for a gadget at record 12, and the
    // search below decides.
    if (i >= 1 && i < nIndex && gaGadgetProps[i].sBaseName == sBaseName && gaGadgetProps[i].nArrayIndex == 0) return i;
  }
  // Walks downwards so that the nearest match is found first, and stops before record 0.
  for (int i = nIndex - 1; i >= 1; --i)
    if (gaGadgetProps[i].sBaseName == sBaseName && gaGadgetProps[i].nArrayIndex == 0) return i;
  return 0;
}

}  // namespace

// Registers a gadget before the platform creates it, and returns the number the constructor then
// passes on. The record takes its context from the current globals, and its base name, index and
// event number from sName. For example, if "btnGo[0]" is gadget 4100, a later "btnGo[2]" gets its
// own number but reports events as 4100.
int newGadget(const std::string& sName, int x, int y, int nWidth, int nHeight, int nGType,
              int nEventGadgetNo) {
  const int nGadgetNo = ++gnLastGadgetNo;
  const int nIndex = nGadgetNo - 4096;
  // Grows with room to spare: index 1001 gives 1202 records. This must come before the reference r
  // is taken, because resizing would leave it dangling.
  if (nIndex >= (int)gaGadgetProps.size()) gaGadgetProps.resize(nIndex + 201);

  tyGadgetProps& r = gaGadgetProps[nIndex];
  // Clears whatever the slot held before, which matters when the numbering has started again and
  // slots are reused.
  r = tyGadgetProps();
  r.sName = sName;
  r.nGType = nGType;
  r.nWindowNo = gnCurrentWindow;
  r.sWindowCode = gsCurrentWindowCode;
  r.nCuePanelNo = gnCurrentCuePanelNo;
  r.nSliderNo = gnCurrentSliderNo;
  r.nEditorPanelNo = gnCurrentEditorPanelNo;
  r.nContainerLevel = gnContainerLevel;
  // Read before the constructor pushes, so a container records its own parent here and not itself.
  r.nContainerGadgetNo = gaContainerStack[gnContainerLevel];
  r.bSliderGadget = gbCurrentSliderGadget;
  r.nFontNo = gnCurrentGadgetFont;
  r.bVisible = 1;
  r.bEnabled = 1;
  r.nOrigX = x;
  r.nOrigY = y;
  r.nOrigWidth = nWidth;
  r.nOrigHeight = nHeight;

  // Split "name[3]" or "name(3)" into base name and index.
  bool bBracket = false;
  // A square bracket takes precedence; a round one is looked for if there is no square one. The
  // closing character searched for later must match.
  size_t open = sName.find('[');
  char close = ']';
  if (open == std::string::npos) {
    open = sName.find('(');
    close = ')';
  }
  if (open != std::string::npos) {
    bBracket = true;
    r.sBaseName = sName.substr(0, open);
    const size_t end = sName.find(close, open + 1);
    // For "name[3]" open is 4 and end is 6, so the length is 6 - 4 - 1 = 1 and the text is "3".
    const std::string sIndex = sName.substr(open + 1, end == std::string::npos ? std::string::npos : end - open - 1);
    // Without a closing bracket there is no index text.
    if (end != std::string::npos) r.nArrayIndex = parseIndex(sIndex);
  } else {
    r.sBaseName = sName;
  }

  // The number event handlers see.
  if (bBracket) {
    // An event number given by the caller wins if it is an already registered gadget or lies in
    // 3500 to 3514. That extra range is accepted for names with a bracket, but not for plain names
    // below.
    if (nEventGadgetNo > 0 && (isExistingGadget(nEventGadgetNo) || (nEventGadgetNo >= 3500 && nEventGadgetNo <= 3514))) {
      r.nGadgetNoForEvHdlr = nEventGadgetNo;
    } else {
      // The gadget's own number is the fallback, and it stays for index 0 or when no first element
      // is found.
      r.nGadgetNoForEvHdlr = nGadgetNo;
      if (r.nArrayIndex != 0)
        if (const int i = firstOfArray(r.sBaseName, nIndex)) r.nGadgetNoForEvHdlr = i + 4096;
    }
  } else {
    // A plain name reports as itself unless the caller names a registered gadget. An unknown
    // number is dropped without an error.
    r.nGadgetNoForEvHdlr = (nEventGadgetNo > 0 && isExistingGadget(nEventGadgetNo)) ? nEventGadgetNo : nGadgetNo;
  }
  // Done after the event number is settled, so a negative index has still looked for its first
  // element before it is stored as 0.
  if (r.nArrayIndex < 0) r.nArrayIndex = 0;
  // Entered after the search above, so a gadget cannot find itself. Plain names have index 0 too,
  // so "grid" can serve as the first element for a later "grid[1]".
  if (r.nArrayIndex == 0) gFirstOfArray[r.sBaseName] = nIndex;

  // The editor panel's code takes the place of the window's when there is a panel: panel "#WQF"
  // and gadget "txtName" give "WQF\txtName".
  r.sPath = (r.nEditorPanelNo > 0 ? withoutHash(editorPanelCode(r.nEditorPanelNo)) : r.sWindowCode) + "\\" + sName;
  r.sOwnText.clear();
  r.nOwnFrontColor = -1;
  r.nOwnBackColor = -1;

  // Comes after the record is filled, because from here on getGadgetPropsIndex accepts the number.
  gnHighestValidGadgetNo = nGadgetNo;
  gnNextX = x + nWidth;
  return nGadgetNo;
}

// Turns a gadget number into a record index, reporting error 1 for zero and error 2 for a number
// outside the registered range. sProcName names the caller in the report. Number 4096 passes and
// gives index 0, the record without a gadget.
int getGadgetPropsIndex(const std::string& sProcName, int nGadgetNo) {
  if (nGadgetNo == 0) jixErrorHandler(1, sProcName, 0, 0, "");
  if (nGadgetNo < 4096 || nGadgetNo > gnHighestValidGadgetNo) jixErrorHandler(2, sProcName, nGadgetNo, 0, "");
  return nGadgetNo - 4096;
}

// Replaces the number newGadget chose. The new number is stored as given, without the checks
// newGadget makes.
void setGadgetNoForEvHdlr(int nGadgetNo, int nEventGadgetNo) {
  props("setGadgetNoForEvHdlr", nGadgetNo).nGadgetNoForEvHdlr = nEventGadgetNo;
}

// A result of 0 means either the first element of an array or a gadget that is not in an array.
int getGadgetArrayIndex(int nGadgetNo) { return props("getGadgetArrayIndex", nGadgetNo).nArrayIndex; }

// Only logs and traces ask for names: a number without a record has no
// name rather than ending the program.
std::string getGadgetName(int nGadgetNo) {
  if (nGadgetNo <= 0 || nGadgetNo > gnHighestValidGadgetNo) return "";
  return props("getGadgetName", nGadgetNo).sName;
}

int getGType(const std::string& sProcName, int nGadgetNo) { return gaGadgetProps[getGadgetPropsIndex(sProcName, nGadgetNo)].nGType; }

// Raised by setGType and not by newGadget, so a change in it tells that the kind of an existing
// gadget may differ from what was read earlier.
uint64_t gnGadgetKindsVersion = 0;

// Counts the change even when the new kind equals the old one.
void setGType(int nGadgetNo, int nGType) {
  props("setGType", nGadgetNo).nGType = nGType;
  ++gnGadgetKindsVersion;
}

int getWindowNo(int nGadgetNo) { return props("getWindowNo", nGadgetNo).nWindowNo; }

// Builds a name for logs that tells where the gadget sits. Procedure "resize" on gadget "txtA" in
// window code "WED" and editor panel "#WQF" gives "resize[#WED\WQF\txtA]". Parts that do not apply
// are left out, and a number of 0 or less gives the bare procedure name.
std::string buildGadgetProcName(const std::string& sProcName, int nGadgetNo) {
  if (nGadgetNo <= 0) return sProcName;
  const tyGadgetProps& r = gaGadgetProps[getGadgetPropsIndex(sProcName, nGadgetNo)];
  // A gadget without a name is shown by its number.
  if (r.sName.empty()) return sProcName + "[" + std::to_string(nGadgetNo) + "]";
  std::string s = sProcName + "[";
  if (r.nWindowNo > 0 && !r.sWindowCode.empty()) s += "#" + r.sWindowCode + "\\";
  if (r.nEditorPanelNo > 0) s += withoutHash(editorPanelCode(r.nEditorPanelNo)) + "\\";
  if (r.nCuePanelNo > 0) {
    const std::string sPanel = getCuePanelName(r.nCuePanelNo);
    if (!sPanel.empty()) s += sPanel + "\\";
  }
  return s + r.sName + "]";
}

// ---------------------------------------------------------------------------
// Constructors.

namespace {

// The common tail: the platform created the gadget or not; the record stays.
int created(int nGadgetNo) {
  // The font can be set only once the platform has the gadget, so this follows creation.
  if (guiIsGadget(nGadgetNo)) applyFont(nGadgetNo);
  return nGadgetNo;
}

}  // namespace

// The pattern the constructors below share: newGadget reserves the number and fills the record,
// the platform creates its gadget under that same number, and created applies the font. The number
// is returned even if the platform failed, so a caller that needs to know must ask guiIsGadget.
int jixButtonGadget(int x, int y, int w, int h, const std::string& sText, int nFlags,
                    const std::string& sName, int nEventGadgetNo) {
  const int n = newGadget(sName, x, y, w, h, 0, nEventGadgetNo);
  guiCreateButton(n, x, y, w, h, sText, nFlags);
  return created(n);
}

int jixButtonImageGadget(int x, int y, int w, int h, int nImageNo, int nFlags, const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  guiCreateButtonImage(n, x, y, w, h, nImageNo, nFlags);
  return created(n);
}

// The caller picks the kind here, where the other constructors fix it themselves.
int jixCanvasGadget(int x, int y, int w, int h, int nFlags, const std::string& sName,
                    int nEventGadgetNo, int nGType) {
  const int n = newGadget(sName, x, y, w, h, nGType, nEventGadgetNo);
  guiCreateCanvas(n, x, y, w, h, nFlags);
  return created(n);
}

int jixCheckBoxGadget(int x, int y, int w, int h, const std::string& sText, int nFlags,
                      const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  guiCreateCheckBox(n, x, y, w, h, sText, nFlags);
  return created(n);
}

int jixComboBoxGadget(int x, int y, int w, int h, int nFlags, const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  guiCreateCombo(n, x, y, w, h, nFlags);
  return created(n);
}

// Gadgets constructed after this one record it as their container until jixCloseGadgetList is
// called, so the two calls must be paired.
int jixContainerGadget(int x, int y, int w, int h, int nFlags, const std::string& sName,
                       int nEventGadgetNo) {
  const int n = newGadget(sName, x, y, w, h, 0, nEventGadgetNo);
  gaGadgetProps[n - 4096].bAllowEditorColors = 1;
  guiCreateContainer(n, x, y, w, h, nFlags);
  // Must follow newGadget, otherwise the container would be recorded as lying inside itself.
  pushContainer(n);
  return created(n);
}

int jixEditorGadget(int x, int y, int w, int h, int nFlags, const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, JIX_GTYPE_EDITOR, 0);
  guiCreateEditor(n, x, y, w, h, nFlags);
  return created(n);
}

// MyGrid_New builds the grid under the registered number. The number is returned directly, so the
// record's font is not applied here.
int jixMyGridGadget(int nWindow, int x, int y, int w, int h, int nRows, int nCols, int bNoDraw,
                    int bNoHScroll, int bNoVScroll, const std::string& sName, int nEventGadget) {
  const int n = newGadget(sName, x, y, w, h, 0, nEventGadget);
  MyGrid_New(nWindow, n, x, y, w, h, nRows, nCols, bNoDraw, bNoHScroll, bNoVScroll);
  return n;
}

int jixFrameGadget(int x, int y, int w, int h, const std::string& sText, int nFlags, const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  guiCreateFrame(n, x, y, w, h, sText, nFlags);
  return created(n);
}

int jixHyperLinkGadget(int x, int y, int w, int h, const std::string& sText, int nColor, int nFlags,
                       const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  guiCreateHyperLink(n, x, y, w, h, sText, nColor, nFlags);
  return created(n);
}

int jixImageGadget(int x, int y, int w, int h, int nImageNo, int nFlags, const std::string& sName,
                   int nEventGadgetNo) {
  const int n = newGadget(sName, x, y, w, h, 0, nEventGadgetNo);
  guiCreateImageGadget(n, x, y, w, h, nImageNo, nFlags);
  return created(n);
}

int jixIPAddressGadget(int x, int y, int w, int h, const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  guiCreateIPAddress(n, x, y, w, h);
  return created(n);
}

// The line is a text gadget with no text, as wide or high as the line, whose background colour is
// what shows. The colour is set only when creation succeeded.
int jixLineGadget(int x, int y, int w, int h, int nColor, int nFlags, const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  if (guiCreateText(n, x, y, w, h, "", nFlags)) guiSetGadgetColor(n, GUI_COLOR_BACK, nColor);
  return created(n);
}

int jixListIconGadget(int x, int y, int w, int h, const std::string& sTitle, int nTitleWidth,
                      int nFlags, const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  guiCreateListIcon(n, x, y, w, h, sTitle, nTitleWidth, nFlags);
  if (gbShowToolTips) setListIconLabelTips(n);
  return created(n);
}

int jixListViewGadget(int x, int y, int w, int h, int nFlags, const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  guiCreateListView(n, x, y, w, h, nFlags);
  return created(n);
}

int jixOptionGadget(int x, int y, int w, int h, const std::string& sText, const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  guiCreateOption(n, x, y, w, h, sText);
  return created(n);
}

int jixPanelGadget(int x, int y, int w, int h, const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, JIX_GTYPE_PANEL, 0);
  gaGadgetProps[n - 4096].bAllowEditorColors = 1;
  guiCreatePanel(n, x, y, w, h);
  // The platform opens a panel's list with each tab; the stack records the
  // panel now, as for the other containers.
  pushContainer(n);
  return created(n);
}

int jixProgressBarGadget(int x, int y, int w, int h, int nMinimum, int nMaximum, int nFlags,
                         const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  guiCreateProgressBar(n, x, y, w, h, nMinimum, nMaximum, nFlags);
  return created(n);
}

// Opens its own list like a container, so it also needs a matching jixCloseGadgetList.
int jixScrollAreaGadget(int x, int y, int w, int h, int nInnerWidth, int nInnerHeight, int nStep,
                        int nFlags, const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  gaGadgetProps[n - 4096].bAllowEditorColors = 1;
  guiCreateScrollArea(n, x, y, w, h, nInnerWidth, nInnerHeight, nStep, nFlags);
  pushContainer(n);
  return created(n);
}

int jixShortcutGadget(int x, int y, int w, int h, int nShortcut, const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  ShortcutGadgetEx(n, x, y, w, h, nShortcut);
  return created(n);
}

// Both gadgets must be registered already, since they are looked up by number. Their records then
// name the splitter as container, while their stored container level stays what it was.
int jixSplitterGadget(int x, int y, int w, int h, int nGadget1, int nGadget2, int nFlags,
                      const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  guiCreateSplitter(n, x, y, w, h, nGadget1, nGadget2, nFlags);
  props("jixSplitterGadget", nGadget1).nContainerGadgetNo = n;
  props("jixSplitterGadget", nGadget2).nContainerGadgetNo = n;
  return created(n);
}

int jixStringGadget(int x, int y, int w, int h, const std::string& sText, int nFlags,
                    const std::string& sName, int nEventGadgetNo) {
  // The kind follows the read-only flag at creation. Code that switches the flag later has to call
  // setGType for the record to follow.
  const int nGType = (nFlags & JIX_STRING_READONLY) ? JIX_GTYPE_STRING_READONLY : JIX_GTYPE_STRING;
  const int n = newGadget(sName, x, y, w, h, nGType, nEventGadgetNo);
  guiCreateString(n, x, y, w, h, sText, nFlags);
  return created(n);
}

int jixTextGadget(int x, int y, int w, int h, const std::string& sText, int nFlags,
                  const std::string& sName, int nEventGadgetNo) {
  const int n = newGadget(sName, x, y, w, h, JIX_GTYPE_TEXT, nEventGadgetNo);
  gaGadgetProps[n - 4096].bAllowEditorColors = 1;
  guiCreateText(n, x, y, w, h, sText, nFlags);
  return created(n);
}

int jixTrackBarGadget(int x, int y, int w, int h, int nMinimum, int nMaximum, int nFlags,
                      const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  guiCreateTrackBar(n, x, y, w, h, nMinimum, nMaximum, nFlags);
  return created(n);
}

int jixTreeGadget(int x, int y, int w, int h, int nFlags, const std::string& sName) {
  const int n = newGadget(sName, x, y, w, h, 0, 0);
  guiCreateTree(n, x, y, w, h, nFlags);
  return created(n);
}

// The position -1 asks for the end of the list, so the value belongs to the last item: with three
// items present the new one is item 3. This relies on the item landing last.
void jixAddGadgetItem(int nGadgetNo, const std::string& sText, long long nValue) {
  getGadgetPropsIndex("jixAddGadgetItem", nGadgetNo);
  guiAddGadgetItem(nGadgetNo, -1, sText);
  const int nItem = guiCountGadgetItems(nGadgetNo) - 1;
  guiSetGadgetItemData(nGadgetNo, nItem, nValue);
}

// Holds the change events of the listed gadgets for the life of the object. The destructor
// releases the same list, so an early return or an exception cannot leave them held.
HeldChangeEvents::HeldChangeEvents(std::vector<int> aGadgets) : aGadgets_(std::move(aGadgets)) {
  for (int g : aGadgets_) guiHoldChangeEvents(g);
}

HeldChangeEvents::~HeldChangeEvents() {
  for (int g : aGadgets_) guiReleaseChangeEvents(g);
}

// The platform's open list and the container stack must move together. jixCloseGadgetList undoes
// both.
void jixOpenGadgetList(int nContainerGadgetNo, int nTabItem) {
  getGadgetPropsIndex("jixOpenGadgetList", nContainerGadgetNo);
  guiOpenGadgetList(nContainerGadgetNo, nTabItem);
  pushContainer(nContainerGadgetNo);
}

void jixCloseGadgetList() {
  guiCloseGadgetList();
  popContainer();
}

// A container number pushes it, while 0 pops the level a former call pushed. The window is
// switched before the container's list is opened, and the result is what guiUseWindow gave, for
// switching back.
int jixUseGadgetList(int nWindowNo, int nContainerGadgetNo) {
  if (nContainerGadgetNo != 0) pushContainer(nContainerGadgetNo);
  else popContainer();
  const int nPrevious = guiUseWindow(nWindowNo);
  if (nContainerGadgetNo != 0 && guiIsGadget(nContainerGadgetNo)) guiOpenGadgetList(nContainerGadgetNo);
  return nPrevious;
}

// ---------------------------------------------------------------------------
// Images and fonts.

int jixCreateImage(int nWidth, int nHeight, int nDepth) {
  const int nImageNo = ++gnLastImageNo;
  return guiCreateImage(nImageNo, nWidth, nHeight, nDepth) ? nImageNo : 0;
}

int jixLoadImage(const std::string& sFileName) {
  std::error_code ec;
  // The overload with an error code does not throw when the path cannot be examined; such a path
  // counts as missing. No image number has been used up at this point.
  if (!std::filesystem::exists(sFileName, ec)) return 0;
  const int nImageNo = ++gnLastImageNo;
  if (!guiLoadImage(nImageNo, sFileName)) return 0;
  // A picture without width or height counts as not loaded.
  return guiImageWidth(nImageNo) > 0 && guiImageHeight(nImageNo) > 0 ? nImageNo : 0;
}

void jixDrawingFont(int nFontNo) {
  if (nFontNo == 0) jixErrorHandler(4, "jixDrawingFont", 0, 0, "");
  if (!guiIsFont(nFontNo)) jixErrorHandler(5, "jixDrawingFont", nFontNo, 0, "");
  guiDrawingFont(nFontNo);
}

void condFreeImage(int nImageNo) {
  if (!guiIsImage(nImageNo)) return;
  // An image the picture cache still shares stays until its last user lets go.
  for (int n = 0; n <= gnImageCacheLast && n < static_cast<int>(gaImageCache.size()); n++) {
    tyImageCacheEntry& e = gaImageCache[static_cast<size_t>(n)];
    // Entries with no users are passed over, so a count cannot drop below zero.
    if (e.nImageNo != nImageNo || e.nUseCount < 1) continue;
    // With two users the count falls to 1 and the image stays. With one it falls to 0, the loop
    // ends and the image is freed below.
    if (--e.nUseCount > 0) return;
    break;
  }
  guiFreeImage(nImageNo);
  logFreeImage(99, nImageNo);
}

// ---------------------------------------------------------------------------

void obtainSplitterSeparatorSizes() {
  // Finds the separator's thickness by building real splitters in a hidden window and measuring
  // what their two buttons leave over.
  constexpr int WTEST = 60;
  // Without the window nothing can be measured, and the two sizes keep their former values.
  if (!guiOpenWindow(WTEST, 0, 0, 260, 300, "", GUI_WINDOW_INVISIBLE | GUI_WINDOW_BORDERLESS)) return;
  // Platform numbers of their own: these are not registered gadgets.
  constexpr int B1 = 1, B2 = 2, B3 = 3, B4 = 4, S1 = 5, S2 = 6;
  guiCreateButton(B1, 0, 0, 100, 40, "1", 0);
  guiCreateButton(B2, 0, 0, 100, 40, "2", 0);
  guiCreateButton(B3, 0, 0, 100, 40, "3", 0);
  guiCreateButton(B4, 0, 0, 100, 40, "4", 0);
  guiCreateSplitter(S1, 5, 5, 220, 100, B1, B2, GUI_SPLITTER_SEPARATOR);
  guiCreateSplitter(S2, 5, 110, 220, 100, B3, B4, GUI_SPLITTER_SEPARATOR | GUI_SPLITTER_VERTICAL);
  // If a splitter 100 high leaves its stacked buttons 46 each, the separator is 100 - 46 - 46 = 8.
  // The vertical splitter S2 is measured the same way by width.
  gnSplitterSeparatorHeight = guiGadgetHeight(S1) - guiGadgetHeight(B1) - guiGadgetHeight(B2);
  gnSplitterSeparatorWidth = guiGadgetWidth(S2) - guiGadgetWidth(B3) - guiGadgetWidth(B4);
  // The splitters go before the buttons they hold, and the window last.
  for (int g : {S1, S2, B1, B2, B3, B4}) guiFreeGadget(g);
  guiCloseWindow(WTEST);
}
