// The choice lists of the control-device panes, filled for one device type
// when a device of that type first becomes current (the DMX interfaces each
// time: they follow the edited map).
#include <cstdio>
#include <string>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "control/DMX.h"
#include "control/MIDI.h"
#include "control/Network.h"
#include "control/RS232.h"
#include "devmap/DevMapHandler.h"
#include "model/CueCommon.h"
#include "platform/gui/Gui.h"
#include "prodeditor/fmEditProd.h"
#include "prodeditor/ProdCtrlDevs.h"
#include "startup/Lang.h"
#include "ui/PreWindows.h"
#include "windows/DevPanes.h"
#include "windows/MainWindowBuilder.h"

namespace {

// Without n the row carries item data -1. Such lists are read back by row position (channel,
// device id, 'Go' macro) or by text (first data byte), so their row order is part of how they are
// stored.
void add(int g, const std::string& s, long long n = -1) { jixAddGadgetItem(g, s, n); }

// The mask keeps the number to one byte, so two digits and the terminator fit the four characters:
// 300 is cut to 44 and gives "2C".
std::string hex2(int n) {
  char a[4];
  std::snprintf(a, sizeof a, "%02X", n & 0xFF);
  return a;
}

// The item data is the index into gaMidiOutDevice, not the row, because excluded ports are left
// out. With the second of three ports excluded, rows 0 and 1 carry 0 and 2.
// WEP_cboMidiOutPort_Click uses that number as the index.
void fillMidiOut() {
  const int g = gWEPDev.cboMidiOutPort;
  guiClearGadgetItems(g);
  // Bounded by the count and by the array's size, so a count that is ahead of the array cannot
  // index past its end.
  for (int i = 0; i < gnNumMidiOutDevs && i < static_cast<int>(gaMidiOutDevice.size()); i++)
    if (!gaMidiOutDevice[static_cast<size_t>(i)].bExcluded) add(g, gaMidiOutDevice[static_cast<size_t>(i)].sName, i);
  grWEPCtrl.bMidiOutListsLoaded = true;
}

void fillMidiIn() {
  const auto& d = gWEPDev;
  guiClearGadgetItems(d.cboMidiInPort);
  for (int i = 0; i < gnNumMidiInDevs && i < static_cast<int>(gaMidiInDevice.size()); i++)
    add(d.cboMidiInPort, gaMidiInDevice[static_cast<size_t>(i)].sName, i);
  guiClearGadgetItems(d.cboMidiChannel);
  // The blank first row makes the row number equal the channel: row 5 is channel 5.
  // WEP_cboMidiChannel_Click stores the row itself, and the blank comes out as 0, which
  // WEP_valMidiDev refuses where a channel is needed.
  add(d.cboMidiChannel, "");
  for (int c = 1; c <= 16; c++) add(d.cboMidiChannel, std::to_string(c));
  guiClearGadgetItems(d.cboMidiDevId);
  guiClearGadgetItems(d.cboGoMacro);
  // Only the device id list starts with a blank row; the 'Go' macro list does not. Id 5 is
  // therefore row 6 while macro 5 is row 5, and the handlers subtract 1 for the id only.
  add(d.cboMidiDevId, "");
  for (int n = 0; n <= 127; n++) {
    const std::string s = std::to_string(n) + "   " + hex2(n) + "H";
    add(d.cboMidiDevId, s);
    add(d.cboGoMacro, s);
  }
  guiClearGadgetItems(d.cboMSCCommandFormat);
  // The blank row puts format f at row f + 1, which is the offset used when the pane selects a
  // format and when it stores one.
  add(d.cboMSCCommandFormat, "");
  for (int f = 0; f <= 126; f++) add(d.cboMSCCommandFormat, trimBlanks(hex2(f) + "H  " + mscCmdDescrForCmdNo(f)));
  guiClearGadgetItems(d.cboCtrlMethod);
  // Data 0 stands for no method chosen; WEP_valMidiDev asks for a method while the device holds
  // it.
  add(d.cboCtrlMethod, "", 0);
  for (int m = 1; m <= 10; m++) add(d.cboCtrlMethod, decodeMidiCtrlMethodL(m), m);
  for (int k = 0; k < JIX_DEV_MIDI_CMD_ROWS; k++) {
    const int nCmd = d.cboMidiCommand[static_cast<size_t>(k)];
    guiClearGadgetItems(nCmd);
    // A cleared slot holds -1 as its message, so selecting by item data brings up this blank row
    // for it.
    add(nCmd, "", -1);
    // The item data is the upper half of the MIDI status byte, 8 for 8nH up to 14 for EnH, and is
    // stored unchanged as the slot's nMidiCmd.
    add(nCmd, "Note Off (8nH)", 8);
    add(nCmd, "Note On (9nH)", 9);
    add(nCmd, "Key Pressure (AnH)", 10);
    add(nCmd, "Control Change (BnH)", 11);
    // Opening a favourite file and setting the hotkey bank take a second
    // data byte, which the one-byte messages have not.
    if (k != 18 && k != 19) {
      add(nCmd, "Program Change (CnH)", 12);
      add(nCmd, "Channel Pressure (DnH)", 13);
      add(nCmd, "Pitch Bend (EnH)", 14);
    }
    const int nCC = d.cboMidiCC[static_cast<size_t>(k)], nVV = d.cboMidiVV[static_cast<size_t>(k)];
    guiClearGadgetItems(nCC);
    guiClearGadgetItems(nVV);
    // A starting content only: WEP_displaySpecialCueCmds rebuilds this list for each row that uses
    // it, as the range can be 0 to 127 or 1 to 128.
    add(nCC, "");
    add(nVV, "", -1);
    // Any value. It needs a number of its own because -1 already means that nothing is chosen; the
    // overlap check widens -99 to all of 0 to 127.
    add(nVV, "*", -99);
    for (int v = 0; v <= 127; v++) {
      add(nCC, std::to_string(v));
      add(nVV, std::to_string(v), v);
    }
  }
  grWEPCtrl.bMidiInListsLoaded = true;
}

// Slot 0 holds the gadgets of the sending side (type 6), slot 1 those of the cue-control side
// (type 10).
void fillRS232(int i) {
  const auto& d = gWEPDev;
  const size_t s = static_cast<size_t>(i);
  // Row order and code are independent: the parity rows carry 0, 2, 3, 1, 4 from top to bottom. A
  // row number from these lists must not be taken for the code.
  auto fill = [](int g, std::initializer_list<std::pair<std::string, int>> a) {
    guiClearGadgetItems(g);
    for (const auto& [sText, n] : a) add(g, sText, n);
  };
  guiClearGadgetItems(d.cboRS232Port[s]);
  // gnMaxRS232Control is the highest index, not a count, hence <= here; at -1 no port is added.
  for (int p = 0; p <= gnMaxRS232Control && p < static_cast<int>(gaRS232Control.size()); p++)
    add(d.cboRS232Port[s], gaRS232Control[static_cast<size_t>(p)].sRS232PortAddress, p);
  fill(d.cboRS232DataBits[s], {{"5", 5}, {"6", 6}, {"7", 7}, {"8", 8}});
  // Stop bits are held as ten times their number, so that 1.5 stays a whole number, 15.
  fill(d.cboRS232StopBits[s], {{"1", 10}, {"1.5", 15}, {"2", 20}});
  fill(d.cboRS232Parity[s], {{Lang("RS232", "NoParity"), 0},
                             {Lang("RS232", "EvenParity"), 2},
                             {Lang("RS232", "MarkParity"), 3},
                             {Lang("RS232", "OddParity"), 1},
                             {Lang("RS232", "SpaceParity"), 4}});
  guiClearGadgetItems(d.cboRS232BaudRate[s]);
  for (int n : {300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 56000, 57600, 115200})
    add(d.cboRS232BaudRate[s], std::to_string(n), n);
  fill(d.cboRS232Handshaking[s], {{Lang("RS232", "NoHandshaking"), 0},
                                  {Lang("RS232", "XonXoffHandshaking"), 3},
                                  {Lang("RS232", "RtsCtsHandshaking"), 2},
                                  {Lang("RS232", "RtsSetHandshaking"), 1}});
  fill(d.cboRS232RTSEnable[s], {{Lang("Common", "No"), 0}, {Lang("Common", "Yes"), 1}});
  fill(d.cboRS232DTREnable[s], {{Lang("Common", "No"), 0}, {Lang("Common", "Yes"), 1}});
  (i == 0 ? grWEPCtrl.bRS232OutListsLoaded : grWEPCtrl.bRS232InListsLoaded) = true;
}

// A remote-device or message-format chooser as wide as its longest entry
// (120 at the least), as far as its container reaches: nothing stands
// right of it.
void fitChooser(int nCombo) {
  setComboBoxWidth(nCombo, scaledX(120));
  int nParentWidth = 0, nParentHeight = 0;
  guiGadgetParentSize(nCombo, nParentWidth, nParentHeight);
  // With the chooser at 200 in a container 500 wide and a scaled margin of 4, 296 remain. The
  // width is only cut down to that, never stretched to it.
  const int nRoom = nParentWidth - guiGadgetX(nCombo) - scaledX(4);
  if (guiGadgetWidth(nCombo) > nRoom) guiResizeGadget(nCombo, GUI_KEEP, GUI_KEEP, nRoom, GUI_KEEP);
}

// Slot 0 is the sending side (type 7), slot 1 the cue-control side (type 11). Both have role and
// protocol lists; the other lists belong to one side and are filled in its branch.
void fillNetwork(int i) {
  const int g = gWEPDev.cboNetworkRole[static_cast<size_t>(i)];
  guiClearGadgetItems(g);
  add(g, Lang("Network", "RoleClient"), 0);
  add(g, Lang("Network", "RoleServer"), 1);
  add(g, Lang("Network", "Dummy"), 2);
  setComboBoxWidth(g, 0);
  const auto& d = gWEPDev;
  const int nProtocol = d.cboNetworkProtocol[static_cast<size_t>(i)];
  guiClearGadgetItems(nProtocol);
  add(nProtocol, "Telnet", 0);
  add(nProtocol, "UDP", 1);
  if (i == 0) {
    guiClearGadgetItems(d.cboCtrlRemoteDev);
    // The two sides number their remote devices separately, 0 to 6 here and 0 to 4 for cue
    // control, each with its own decoder, so a code means something only together with its side.
    for (int k = 0; k <= 6; k++) add(d.cboCtrlRemoteDev, decodeCtrlNetworkRemoteDevL(k), k);
    fitChooser(d.cboCtrlRemoteDev);
    guiClearGadgetItems(d.cboDelayBeforeReloadNames);
    for (int n = 100; n <= 1000; n += 100) add(d.cboDelayBeforeReloadNames, std::to_string(n), n);
    for (int a : d.cboNetworkMsgAction) {
      guiClearGadgetItems(a);
      add(a, "", 0);
      for (int n = 1; n <= 3; n++) add(a, decodeNetworkMsgActionL(n), n);
    }
  } else {
    guiClearGadgetItems(d.cboCueRemoteDev);
    for (int k = 0; k <= 4; k++) add(d.cboCueRemoteDev, decodeCueNetworkRemoteDevL(k), k);
    fitChooser(d.cboCueRemoteDev);
    // The language table words the two formats as what the message list
    // then shows ("Show ASCII message formats"); it has no shorter names.
    guiClearGadgetItems(d.cboNetworkMsgFormat);
    add(d.cboNetworkMsgFormat, Lang("Network", "ShowASCIIFormats"), 0);
    add(d.cboNetworkMsgFormat, Lang("Network", "ShowOSCFormats"), 1);
    fitChooser(d.cboNetworkMsgFormat);
  }
  (i == 0 ? grWEPCtrl.bNetworkOutListsLoaded : grWEPCtrl.bNetworkInListsLoaded) = true;
}

// A serial number other than 0 goes before a serial text: number 12 gives "name (12)" even if a
// text is present. Found and recorded interfaces both pass through here, so the same interface
// reads alike in either case.
std::string withSerial(const std::string& s, int nNumSerial, const std::string& sSerial) {
  if (nNumSerial != 0) return s + " (" + std::to_string(nNumSerial) + ")";
  if (!sSerial.empty()) return s + " (" + sSerial + ")";
  return s;
}

// The interfaces found, then those the edited control map names that are
// not plugged in (item data -1), by their recorded text.
void fillDMX(int nDevType) {
  const int i = nDevType == 4 ? 0 : 1;
  const int g = gWEPDev.cboDMXPhysDev[static_cast<size_t>(i)];
  guiClearGadgetItems(g);
  for (size_t k = 0; k < gaDMXDevice.size(); k++) {
    const tyDMXDevice& r = gaDMXDevice[k];
    // The index into gaDMXDevice, 0 or more, tells a found interface from the -1 of one that is
    // only recorded.
    add(g, withSerial(r.sName, r.nNumSerial, r.sSerial), static_cast<long long>(k));
  }
  const int m = grProdForDevChgs.nDevMapCPtr;
  if (m >= 0 && m < static_cast<int>(gaDevMapForDevChgs.size()))
    for (int p = gaDevMapForDevChgs[static_cast<size_t>(m)].nFirstDevIndex;
         p >= 0 && p < static_cast<int>(gaDevForDevChgs.size()); p = gaDevForDevChgs[static_cast<size_t>(p)].nNextDevIndex) {
      const tyDev& e = gaDevForDevChgs[static_cast<size_t>(p)];
      // Entries stay linked in the chain with bExists off, so they have to be skipped here; the
      // chain also mixes all device types.
      if (!e.bExists || e.nDevType != nDevType || e.sPhysicalDev.empty()) continue;
      bool bPresent = false;
      // Compared by the same precedence as withSerial: a recorded number must equal the found one,
      // and only a recorded 0 falls back to the serial text.
      for (const tyDMXDevice& r : gaDMXDevice)
        if (r.sName == e.sPhysicalDev &&
            (e.nDMXNumSerial != 0 ? r.nNumSerial == e.nDMXNumSerial : r.sSerial == e.sDMXSerial))
          bPresent = true;
      if (!bPresent) add(g, withSerial(e.sPhysicalDev, e.nDMXNumSerial, e.sDMXSerial), -1);
    }
  if (nDevType == 4) {
    setComboBoxWidth(g, 0);
    // The container is fitted with the list's left margin repeated on its right: a list at 5 and
    // 200 wide gives 212. It has to follow the width setting above.
    const int nCnt = gWEPDev.cntPhysDMX[0];
    if (guiIsGadget(nCnt))
      guiResizeGadget(nCnt, GUI_KEEP, GUI_KEEP, 2 * guiGadgetX(g) + guiGadgetWidth(g) + 2, GUI_KEEP);
  }
}

}  // namespace

// Types 4 to 7 are the sending devices, 9 to 12 their cue-control counterparts; any other type
// does nothing. The loaded flags are set by the fillers but not tested here, so a repeated call
// clears and refills the lists, and the device's values must be selected afterwards.
void WEP_populateDevTypeComboBoxes(int nDevType) {
  switch (nDevType) {
    case 5: fillMidiOut(); break;
    case 9: fillMidiIn(); break;
    case 6: fillRS232(0); break;
    case 10: fillRS232(1); break;
    case 7: fillNetwork(0); break;
    case 11: fillNetwork(1); break;
    case 4:
    case 12: fillDMX(nDevType); break;
    default: break;
  }
}
