// The network control table: loading from the production and its device
// map, the derived fields, connection sharing, descriptions and the code
// families of network settings.
#include <strings.h>

#include "common/Codecs.h"
#include "common/ErrorRecord.h"
#include "control/Network.h"
#include "control/CtrlSurface.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/RS232.h"
#include "control/RemoteApp.h"
#include "control/SMSControl.h"
#include "control/X32.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "startup/Lang.h"

// Gives each network device of a production one slot in a shared table and works out which slots
// can use one connection. A load writes every type 7 and type 11 device row into its slot, merges
// in host and ports from the bound device record, and writes the slot number back to that record
// so that later loads and edits find it again. Only when the slots are filled are the derived
// flags and sharing pointers computed. Slots of remote-app servers live in the same table and
// survive a production change. Lookups by number or description skip slots whose device has left
// the production.
std::vector<tyNetworkControl> gaNetworkControl(1);
// Highest slot in use, -1 for none. The vector may be longer than this, since it starts with one
// blank element and clearing never shrinks it.
int gnLastNetworkControl = -1;
const tyNetworkControl grNetworkControlDef{};

namespace {

// Carried from one control-send network message to the next in the editor.
int gnNetworkSendEntryMode = 0;
// These defaults are repeated in initNetworkControl, so change both together.
bool gbNetworkSendAddCR = true;
bool gbNetworkSendAddLF = false;

// Only the space character is stripped; tabs stay. Text of nothing but spaces becomes empty, which
// describe relies on to show "?" for a blank host.
std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The description for these settings ("" prefix for the table's own form);
// bKeep: the role is none of the three, so the caller keeps its text.
std::string describe(bool bDummy, int nRole, const std::string& sHost, int nRemotePort, int nLocalPort,
                     bool& bKeep) {
  // Looked up at the first call and kept for the rest of the run.
  static const std::string sClient = Lang("Network", "Client");
  static const std::string sServer = Lang("Network", "Server");
  static const std::string sDummy = Lang("Network", "Dummy");
  static const std::string sRemote = Lang("Network", "Remote");
  static const std::string sLocal = Lang("Network", "Local");
  bKeep = false;
  // The dummy flag wins over the role, so a dummy client shows no host or port.
  if (bDummy || nRole == 2) return sDummy;
  // A port of -2 means not set and is shown as "?". Host " desk " with port 8000 ends in
  // "desk:8000"; a blank host with port -2 ends in "?:?".
  if (nRole == 0) {
    std::string host = trimmed(sHost);
    std::string port = nRemotePort == -2 ? "" : std::to_string(nRemotePort);
    return sClient + ", " + sRemote + " = " + (host.empty() ? "?" : host) + ":" + (port.empty() ? "?" : port);
  }
  if (nRole == 1) return sServer + ", " + sLocal + " = " + (nLocalPort == -2 ? "?" : std::to_string(nLocalPort));
  bKeep = true;
  return "";
}

// Returns nullptr when the production's map index lies outside the list. The pointer leads into
// the vector, so it holds only until that list is resized.
const tyDevMap* selectedMap(const tyProd& prod, const std::vector<tyDevMap>& maps) {
  if (prod.nDevMapPtr < 0 || prod.nDevMapPtr >= static_cast<int>(maps.size())) return nullptr;
  return &maps[static_cast<size_t>(prod.nDevMapPtr)];
}

// Fills one entry for a logical device of the group; the bound device (or
// nullptr) gives the physical side. Returns the entry.
tyNetworkControl& loadEntry(int nDevGrp, int nDevType, int nDevNo, const std::string& sLogicalDev, int nRemoteDev,
                            int nProtocol, int nRole, int nDevMapId, bool bUseEditorCopies) {
  // The device list and the lookup must come from the same side, because the index d has a meaning
  // only in the list it was found in.
  std::vector<tyDev>& devs = bUseEditorCopies ? gaDevForDevChgs : gaDev;
  int d = bUseEditorCopies ? getDevMapDevPtrForDevChgsLogicalDev(nDevGrp, sLogicalDev, -1)
                           : getDevMapDevPtrForLogicalDev(nDevGrp, sLogicalDev);
  tyDev* dev = d >= 0 && d < static_cast<int>(devs.size()) ? &devs[static_cast<size_t>(d)] : nullptr;
  // The entry the device names is its own unless a remote-app server has
  // taken that slot since.
  const bool bOwnEntry = dev && dev->nPhysDevPtr >= 0 && dev->nPhysDevPtr <= gnLastNetworkControl &&
                         !gaNetworkControl[static_cast<size_t>(dev->nPhysDevPtr)].bRAIDev;
  // Three steps in order: the slot the device names, then a slot still held by the same row, then
  // a blank one. Skipping the middle step would leave two slots for one device.
  int n = bOwnEntry ? dev->nPhysDevPtr : networkEntryLeftForDevice(nDevType, nDevNo, sLogicalDev);
  if (n < 0) n = getBlankNetworkControlEntry();
  // Taken only after a blank slot has been fetched, since that may grow the vector and invalidate
  // earlier references. The returned reference is likewise good only until the next growth.
  tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(n)];
  e.bExists = true;
  e.nDevType = nDevType;
  e.nDevNo = nDevNo;
  e.sLogicalDev = sLogicalDev;
  e.nDevMapDevPtr = dev ? d : -1;
  e.nDevMapId = nDevMapId;
  if (nDevType == 7) e.nCtrlNetworkRemoteDev = nRemoteDev;
  else e.nCueNetworkRemoteDev = nRemoteDev;
  e.nNetworkProtocol = nProtocol;
  e.nNetworkRole = nRole;
  // Without a bound device the slot keeps the host, ports, dummy flag and description it already
  // had.
  if (!dev) return e;
  e.sRemoteHost = dev->sRemoteHost;
  e.nRemotePort = dev->nRemotePort;
  e.nLocalPort = dev->nLocalPort;
  e.bDummy = dev->bDummy;
  // Needs the host, ports, role and dummy flag set above. The text and slot number then go back to
  // the device, which is how the next load finds the same slot.
  buildNetworkDevDesc(n);
  dev->sPhysicalDev = e.sNetworkDevDesc;
  dev->nPhysDevPtr = n;
  return e;
}

}  // namespace

// Blanks remote-app slots as well, unlike clearNetworkControlForNewProd.
void initNetworkControl() {
  for (tyNetworkControl& e : gaNetworkControl) e = grNetworkControlDef;
  gnLastNetworkControl = -1;
  gnNetworkSendEntryMode = 0;
  gbNetworkSendAddCR = true;
  gbNetworkSendAddLF = false;
}

// Remote-app slots keep their index, so numbers held elsewhere stay valid. With a device in slot
// 0, a remote app in 1 and a device in 2, slots 0 and 2 are blanked and the last index becomes 1;
// slot 0 is then the next to be handed out.
void clearNetworkControlForNewProd() {
  int nLast = -1;
  for (int i = 0; i <= gnLastNetworkControl && i < static_cast<int>(gaNetworkControl.size()); ++i) {
    tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(i)];
    if (e.bRAIDev) nLast = i;
    else e = grNetworkControlDef;
  }
  gnLastNetworkControl = nLast;
}

// Gaps are filled before the table grows. The slot is not marked as taken here: until the caller
// sets bExists, a second call returns the same number.
int getBlankNetworkControlEntry() {
  for (int i = 0; i <= gnLastNetworkControl; ++i)
    if (!gaNetworkControl[static_cast<size_t>(i)].bExists) return i;
  int n = gnLastNetworkControl + 1;
  // With the last index at -1, n is 0 and fits the one starting element; growth begins with the
  // second slot.
  if (n >= static_cast<int>(gaNetworkControl.size())) {
    try {
      gaNetworkControl.resize(static_cast<size_t>(n) + 1, grNetworkControlDef);
    } catch (const std::bad_alloc&) {
      setGlobalError(7, n, static_cast<int64_t>(gaNetworkControl.size()), "gaNetworkControl()",
                     "getBlankNetworkControlEntry");
      raiseProgramError(7);
    }
  }
  gnLastNetworkControl = n;
  return n;
}

// The entry a device row had before its type was changed away and back in
// one edit (the device then names no entry): taken again, so that the
// device keeps one entry, and the old one is neither opened on its old
// port nor found for the device in place of the new one. -1 none.
int networkEntryLeftForDevice(int nDevType, int nDevNo, const std::string& sLogicalDev) {
  for (int i = 0; i <= gnLastNetworkControl && i < static_cast<int>(gaNetworkControl.size()); ++i) {
    const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(i)];
    // The logical name is compared exactly, case included, and the row number must match too, so a
    // device moved to another row is not recognised here.
    if (e.bExists && !e.bRAIDev && e.nDevType == nDevType && e.nDevNo == nDevNo && e.sLogicalDev == sLogicalDev)
      return i;
  }
  return -1;
}

// Any nFlag but 0 loads from the editor's copies. The table is not cleared first, so slots of
// removed devices can remain; the sharing and lookup code filters them out.
void loadNetworkControl(int nFlag) {
  const bool bEditor = nFlag != 0;
  const tyProd& prod = bEditor ? grProdForDevChgs : grProd;
  const tyDevMap* map = selectedMap(prod, bEditor ? gaDevMapForDevChgs : gaDevMap);
  // Id 0 stands for no selected map.
  const int nDevMapId = map ? map->nDevMapId : 0;
  for (int i = 0; i < static_cast<int>(prod.aCtrlSendLogicalDevs.size()); ++i) {
    const tyCtrlSendLogicalDev& l = prod.aCtrlSendLogicalDevs[static_cast<size_t>(i)];
    // The device number is the row in the whole list, not a count of network rows: if only rows 1
    // and 4 are type 7, their numbers are 1 and 4.
    if (l.nDevType == 7)
      loadEntry(5, 7, i, l.sLogicalDev, l.nRemoteDev, l.nNetworkProtocol, l.nNetworkRole, nDevMapId, bEditor)
          .nReloadNamesDelayMs = l.nDelayBeforeReloadNames;
  }
  for (int i = 0; i < static_cast<int>(prod.aCueCtrlLogicalDevs.size()); ++i) {
    const tyCueCtrlLogicalDev& l = prod.aCueCtrlLogicalDevs[static_cast<size_t>(i)];
    if (l.nDevType == 11)
      loadEntry(7, 11, i, l.sLogicalDev, l.nRemoteDev, l.nNetworkProtocol, l.nNetworkRole, nDevMapId, bEditor);
  }
  // Runs after both loops because sharing compares slots with each other and needs them all
  // filled.
  setDerivedNetworkFields(-1);
  setUseNetworkControlPtrs();
  setX32CueControl();
  listNetworkControl();
}

// A negative index recomputes every slot up to the last; an index past the table is ignored.
void setDerivedNetworkFields(int nNetworkControlPtr) {
  auto derive = [](tyNetworkControl& e) {
    // Both ends count: remote device 3, 4 or 5 sets the flag, 2 or 6 clears it.
    e.bCtrlSendOSC = e.nCtrlNetworkRemoteDev >= 3 && e.nCtrlNetworkRemoteDev <= 5;
    e.bX32CueCtrl = e.nCueNetworkRemoteDev == 2 || e.nCueNetworkRemoteDev == 3;
  };
  if (nNetworkControlPtr >= 0) {
    if (nNetworkControlPtr < static_cast<int>(gaNetworkControl.size()))
      derive(gaNetworkControl[static_cast<size_t>(nNetworkControlPtr)]);
    return;
  }
  for (int i = 0; i <= gnLastNetworkControl; ++i) derive(gaNetworkControl[static_cast<size_t>(i)]);
}

namespace {

// A removed device's entry is opened no more: a device of its host and port
// sharing it would have no connection.
bool stillADevice(const tyNetworkControl& e) {
  // A device present in either the running production or the editor's copy still counts.
  return e.bRAIDev || networkEntryInProduction(e, false) || networkEntryInProduction(e, true);
}

}  // namespace

// Points each slot at the lowest earlier slot with the same connection, or -1 if it has none. If
// slots 0, 1 and 2 match, both 1 and 2 point to 0. A slot pointed at never points on itself, so
// users need to follow only one step.
void setUseNetworkControlPtrs() {
  for (int p = gnLastNetworkControl; p >= 0; --p) {
    tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(p)];
    e.nUseNetworkControlPtr = -1;
    // Role 2 has no connection to share; its pointer stays at the -1 just set.
    if (e.nNetworkRole == 2) continue;
    for (int r = 0; r < p; ++r) {
      const tyNetworkControl& o = gaNetworkControl[static_cast<size_t>(r)];
      // The earlier slot must be able to own a connection: blank, dummy and removed ones are
      // passed over, as are those of another protocol or role.
      if (!o.bExists || o.bDummy || o.nNetworkProtocol != e.nNetworkProtocol || o.nNetworkRole != e.nNetworkRole ||
          !stillADevice(o))
        continue;
      // Servers match on local port alone, clients on host and remote port together. The host is
      // compared as exact text, so "Desk" and "desk" count as two connections.
      bool same = (e.nNetworkRole == 1 && o.nLocalPort == e.nLocalPort) ||
                  (e.nNetworkRole == 0 && o.sRemoteHost == e.sRemoteHost && o.nRemotePort == e.nRemotePort);
      if (same) {
        e.nUseNetworkControlPtr = r;
        break;
      }
    }
  }
}

// Carries the editor's settings for one device into its slot. pDevPtr indexes the editor's device
// list, nDevNo the row in the production's list for that group; a device that names no slot is
// left alone.
void updateNetworkControlForDevChgsDev(int pDevPtr, int nDevNo) {
  if (pDevPtr < 0 || nDevNo < 0 || pDevPtr >= static_cast<int>(gaDevForDevChgs.size())) return;
  const tyDev& dev = gaDevForDevChgs[static_cast<size_t>(pDevPtr)];
  int n = dev.nPhysDevPtr;
  if (n < 0 || n > gnLastNetworkControl) return;
  tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(n)];
  if (dev.nDevGrp == 5 && nDevNo < static_cast<int>(grProdForDevChgs.aCtrlSendLogicalDevs.size())) {
    const tyCtrlSendLogicalDev& l = grProdForDevChgs.aCtrlSendLogicalDevs[static_cast<size_t>(nDevNo)];
    e.nCtrlNetworkRemoteDev = l.nRemoteDev;
    e.nNetworkProtocol = l.nNetworkProtocol;
    e.nNetworkRole = l.nNetworkRole;
    e.nReloadNamesDelayMs = l.nDelayBeforeReloadNames;
  } else if (dev.nDevGrp == 7 && nDevNo < static_cast<int>(grProdForDevChgs.aCueCtrlLogicalDevs.size())) {
    const tyCueCtrlLogicalDev& l = grProdForDevChgs.aCueCtrlLogicalDevs[static_cast<size_t>(nDevNo)];
    e.nCueNetworkRemoteDev = l.nRemoteDev;
    e.nNetworkProtocol = l.nNetworkProtocol;
    e.nNetworkRole = l.nNetworkRole;
  }
  if (dev.nDevGrp == 5 || dev.nDevGrp == 7) {
    e.sRemoteHost = dev.sRemoteHost;
    e.nRemotePort = dev.nRemotePort;
    e.nLocalPort = dev.nLocalPort;
  }
  setDerivedNetworkFields(n);
  // Redone for the whole table, since one changed port can join or part other slots as well.
  setUseNetworkControlPtrs();
  setX32CueControl();
}

namespace {

// The first entry of the production (or a remote-app server's) that
// matches; a removed device's entry may still hold the same number or
// description, with its old host and port.
template <class Match>
int productionEntry(bool bUseEditorCopies, Match match) {
  // The match is tested first, so the production is searched only for slots that fit.
  for (size_t i = 0; i < gaNetworkControl.size(); ++i)
    if (const tyNetworkControl& e = gaNetworkControl[i];
        match(e) && (e.bRAIDev || networkEntryInProduction(e, bUseEditorCopies)))
      return static_cast<int>(i);
  return -1;
}

}  // namespace

int getNetworkControlPtrForDevNo(int nDevType, int nDevNo, bool bUseEditorCopies) {
  return productionEntry(bUseEditorCopies, [&](const tyNetworkControl& e) {
    return e.nDevType == nDevType && e.nDevNo == nDevNo;
  });
}

int getNetworkControlPtrForNetworkDevDesc(int nDevType, const std::string& sDesc, bool bUseEditorCopies) {
  // A blank text would otherwise match a slot whose description is still empty.
  if (trimmed(sDesc).empty()) return -1;
  return productionEntry(bUseEditorCopies, [&](const tyNetworkControl& e) {
    return e.nDevType == nDevType && strcasecmp(e.sNetworkDevDesc.c_str(), sDesc.c_str()) == 0;
  });
}

// Returns the first slot that passes either test, so with bAcceptDummy a dummy in slot 0 comes
// before a slot 3 whose description equals sName. Slots are not checked against the production
// here.
int findNetworkDev(const std::string& sName, bool bAcceptDummy) {
  for (int i = 0; i <= gnLastNetworkControl && i < static_cast<int>(gaNetworkControl.size()); ++i) {
    const tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(i)];
    if (!e.bExists) continue;
    if (strcasecmp(e.sNetworkDevDesc.c_str(), sName.c_str()) == 0 || (bAcceptDummy && e.bDummy)) return i;
  }
  return -1;
}

// Blank slots are compared too, so nServer must not be a value that a blank slot holds.
int getNetworkControlPtrForServerConnection(int nServer) {
  for (size_t i = 0; i < gaNetworkControl.size(); ++i)
    if (gaNetworkControl[i].nServerConnection == nServer) return static_cast<int>(i);
  return -1;
}

void buildNetworkDevDesc(int nNetworkControlPtr) {
  if (nNetworkControlPtr < 0 || nNetworkControlPtr >= static_cast<int>(gaNetworkControl.size())) return;
  tyNetworkControl& e = gaNetworkControl[static_cast<size_t>(nNetworkControlPtr)];
  bool bKeep = false;
  std::string d = describe(e.bDummy, e.nNetworkRole, e.sRemoteHost, e.nRemotePort, e.nLocalPort, bKeep);
  // For a role other than 0, 1 or 2 the earlier description stays.
  if (!bKeep) e.sNetworkDevDesc = d;
}

// Builds the text straight from the editor's copies without touching the table, and adds the
// protocol in front. Protocol 1, role 1 and local port 9000 give "UDP ", the server text and "=
// 9000".
std::string makeNetworkDevDesc(int nDevGrp, int nDevNo) {
  int nRole = -1, nProtocol = 0;
  std::string sLogicalDev;
  if (nDevGrp == 5 && nDevNo >= 0 && nDevNo < static_cast<int>(grProdForDevChgs.aCtrlSendLogicalDevs.size())) {
    const auto& l = grProdForDevChgs.aCtrlSendLogicalDevs[static_cast<size_t>(nDevNo)];
    nRole = l.nNetworkRole, nProtocol = l.nNetworkProtocol, sLogicalDev = l.sLogicalDev;
  } else if (nDevGrp == 7 && nDevNo >= 0 && nDevNo < static_cast<int>(grProdForDevChgs.aCueCtrlLogicalDevs.size())) {
    const auto& l = grProdForDevChgs.aCueCtrlLogicalDevs[static_cast<size_t>(nDevNo)];
    nRole = l.nNetworkRole, nProtocol = l.nNetworkProtocol, sLogicalDev = l.sLogicalDev;
  }
  std::string prefix = nProtocol == 0 ? "Telnet " : nProtocol == 1 ? "UDP " : "";
  bool bDummy = false;
  std::string sHost;
  int nRemotePort = 0, nLocalPort = 0;
  // With no bound device the host stays empty and the ports 0, so a client shows "?:0".
  int d = sLogicalDev.empty() ? -1 : getDevMapDevPtrForDevChgsLogicalDev(nDevGrp, sLogicalDev, -1);
  if (d >= 0 && d < static_cast<int>(gaDevForDevChgs.size())) {
    const tyDev& dev = gaDevForDevChgs[static_cast<size_t>(d)];
    bDummy = dev.bDummy, sHost = dev.sRemoteHost, nRemotePort = dev.nRemotePort, nLocalPort = dev.nLocalPort;
  }
  bool bKeep = false;
  std::string body = describe(bDummy, nRole, sHost, nRemotePort, nLocalPort, bKeep);
  return bKeep ? prefix : prefix + body;
}

// Every device counts as available: there is nothing to probe before a send.
int checkNetworkDevsForCtrlSends() {
  return 1;
}

// No entry is designated for the status text, so it stays empty.
std::string getNetworkInfo() { return ""; }

// The trace log does not list the table.
void listNetworkControl() {}

// ---- Display texts of the code families (the stored keywords are the
// codecs' own).
namespace {
// Cuts at the first bracket and drops the spaces before it: "Desk (rack)" becomes "Desk". Text
// that starts with a bracket is returned whole, as cutting would leave nothing.
std::string shortDisplay(const std::string& s) {
  size_t b = s.find('(');
  if (b == std::string::npos || b == 0) return s;
  std::string r = s.substr(0, b);
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}
// An empty keyword gives an empty text without a language lookup.
std::string display(const std::string& sKeyword) { return sKeyword.empty() ? "" : Lang("Network", sKeyword); }
}  // namespace

std::string decodeNetworkRoleL(int nRole) { return display(decodeNetworkRole(nRole)); }
std::string decodeNetworkMsgActionL(int n) { return display(decodeNetworkMsgAction(n)); }
std::string decodeCtrlNetworkRemoteDevL(int n) { return display(decodeCtrlNetworkRemoteDev(n)); }
// Shortened after translation, so it is the translated text whose bracket decides the cut.
std::string decodeCtrlNetworkRemoteDevShortL(int n) { return shortDisplay(decodeCtrlNetworkRemoteDevL(n)); }
std::string decodeCueNetworkRemoteDevL(int n) { return display(decodeCueNetworkRemoteDev(n)); }
