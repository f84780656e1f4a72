#pragma once
// The control-send sub-cue editor: its panel (built once, filled from a
// sub-cue, its events routed), the text of the message under the grid, the
// checks of one message, the undoing of a message the grid added and nobody
// touched, the sub-cue's default description and the MIDI area's layout for
// the current message. Main thread only.
#include <array>
#include <string>

#include "model/Records.h"
#include "playback/CueLoad.h"

// Device types of a message's logical device, and the MIDI message types.
namespace ctrlsend {
constexpr int kDevDMX = 4, kDevMidi = 5, kDevRS232 = 6, kDevNetwork = 7, kDevHTTP = 8;
constexpr int kPC127 = 1, kPC128 = 2, kCC = 3, kNoteOn = 4, kNoteOff = 5, kMSC = 6, kMMC = 7, kFree = 8,
              kOSCMidi = 9, kFile = 10;
// The MSC commands by the data they carry: a Q number, list and path; SET's
// control number and value; FIRE's macro; a Q list alone; a Q path alone.
enum class tyMSCGroup { None, QNumber, Set, Fire, CueList, CuePath };
tyMSCGroup mscCommandGroup(int nCommand);
// Whether a message is the sub-cue's MIDI file: a MIDI message of that type.
// A message moved to another kind of device keeps its MIDI fields (for a move
// back) but plays no file.
inline bool isMidiFileMessage(const tyCtrlSend& m) { return m.nCSDevType == kDevMidi && m.nMSMsgType == kFile; }
}  // namespace ctrlsend

// The three boxes a message's text can go to.
enum class tyCtrlSendBox { Midi, OSC, HTTP };
struct tyCtrlSendText {
  std::string sText;
  tyCtrlSendBox nBox = tyCtrlSendBox::Midi;
};

// The text message nItem (0 to 15) of sub-cue pSubPtr shows, and its box.
// The serial, network and HTTP builders also refresh the message's derived
// send fields, as they do before a send.
tyCtrlSendText ctrlSendMessageText(int pSubPtr, int nItem);
// Shows message nItem of the edited sub-cue in its box (hiding the other
// two); nItem < 0 takes the grid's current row, and with none the boxes are
// emptied.
void buildCtrlSendMessage(int nItem);

// The message as the grid added it, per message index, and whether that copy
// still stands for an untouched message.
extern std::array<tyCtrlSend, JIX_MAX_CTRL_SEND> gaNewCtrlSendItem;
extern std::array<bool, JIX_MAX_CTRL_SEND> gaNewCtrlSendItemPending;
// The id of the sub-cue each added copy belongs to (0 none).
extern std::array<int, JIX_MAX_CTRL_SEND> gaNewCtrlSendItemSubId;
// An undo or redo that shows the sub-cue again with a message as the grid
// added it (the edit since taken back) marks it as added again, so that,
// left untouched, it is freed as it was before the edit.
void remarkCtrlSendItemsAsAdded(int pSubPtr);

// A sub-cue still on its default description names the kind of its first
// message (an OSC message by its summary); the cue follows when its
// description was the sub-cue's and the sub-cue is its first.
void WQM_resetSubDescrIfReqd();

// The MIDI area laid out for the current row's message type: the shown
// container, the channel and parameter rows' captions and lists; then the
// MSC data rows its command needs.
void WQM_fcCboMsMsgType();
void WQM_fcCboMsCommand();

// ---- The panel: built once, filled from a sub-cue, its events routed; its
// procedures on the editor's switchboard.
void registerPanelM();
struct tyWQMState {
  bool bValidating = false;  // a combo's or time field's validation runs
  int nCtrlSendRow = -2;     // the row shown; -2 none, -1 treat the next selection as new
};
extern tyWQMState grWQM;
// What a new message starts from: the last device and values chosen.
// Before any choice: the serial port's device, ASCII with CR.
struct tyCtrlSendLastUsed {
  std::string sLogicalDev = "RS232";
  int nEntryMode = 0;
  bool bAddCR = true, bAddLF = false;
  int nMsgType = 0, nChannel = 0, nParam1 = 0, nParam2 = 0;
  // The message type nParam1 and nParam2 were chosen or read for (0 none):
  // only parameters of an MSC message make a new MSC message's command
  // format and command.
  int nParamsMsgType = 0;
  std::string sQNumber;
  int nOSCCmdType = 0;
  bool bOSCReloadNames = false;
};
extern tyCtrlSendLastUsed grCtrlSendLastUsed;
void WQM_Form_Load();
void displaySubM(int pSubPtr);
void WQM_EventHandler();
bool WQM_valGadget(int nGadgetNo);
bool WQM_formValidation();
void WQM_drawForm();
void WQM_adjustForSplitterSize();
void WQM_process_cbo_click(int nGadgetNo);
void WQM_makeTBS();  // all four side buttons enabled

// ---- The device list, the remote-device and OSC command lists, and the
// test buttons (enabled by the messages that have a device) with the MIDI
// file's preview area.
void WQM_populateCboLogicalDev();
void WQM_populateCtrlSendComboBoxes();
void WQM_setCtrlSendTestButtons();

// ---- The message grid and its side buttons (move up 3, move down 4,
// insert 12, remove 13).
// Raised while one message is being shown in the fields.
extern bool gbDisplayingCtrlSendItem;
void WQM_grdCtrlSends_Change();
void displayCtrlSendItem(int pSubPtr);
// Row nItem (-1 the selected row) shows its message's summary again; while a
// sub-cue is being shown only when forced.
void updateCtrlSendGrid(int nItem, int nFlag);
void WQM_imgButtonTBS_Click(int nButtonType);
void WQM_setTBSButtons(int nRow);
void WQM_enableTBSButton(int nButtonType, bool bEnable, const std::string& sToolTip);
int WQM_getTBSIndex(int nButtonType);
// The device list: the production's control-send devices but lighting, in
// its order, each with its index; the pane of the chosen device's type.
void WQM_fcLogicalDev();
// The device choice: stored under undo, the message prepared for the
// device's kind from the remembered values; the text box held to the entry
// mode; the OSC fields laid out for the command type.
void WQM_cboLogicalDev_Click();
void WQM_cboLogicalDev_Chosen();  // the list's change: a choice unless it is the panel's own
// The text box held to the entry mode; with bCleanText the stored text also
// loses what Hex cannot send (a message only shown keeps what it holds).
void WQM_fcEntryMode(bool bCleanText = true);
void WQM_fcOSCCmdType();

// ---- The free-text fields: each keystroke stored into the shown message
// under undo; a free-format OSC text that does not parse is refused when
// the field is left (0), the others always pass.
void WQM_txtMFEnteredString_Change();
void WQM_txtOMEnteredString_Change();
void WQM_txtRSEnteredString_Change();
void WQM_txtNWEnteredString_Change();
void WQM_txtOSCEnteredString_Change();
void WQM_txtHTEnteredString_Change();
void WQM_txtQNumber_Change();
void WQM_txtQList_Change();
void WQM_txtQPath_Change();
int WQM_txtOSCEnteredString_Validate();

// ---- The MIDI fields: a choice from a list stores its value under undo; a
// typed value must name an item of its list (0 when it does not).
extern bool gbInMsgTypeClick;  // the type click refills the lists: their clicks wait
void WQM_cboMSMsgType_Click();
// The type selected applied to the shown message, chosen or not (the device
// choice runs it).
void WQM_applyMsgType();
void WQM_cboMSChannel_Click();
void WQM_cboMSParam1_Click();
void WQM_cboMSParam2_Click();
void WQM_cboMSMacro_Click();
int WQM_cboMSChannel_Validate();
int WQM_cboMSParam1_Validate();
int WQM_cboMSParam2_Validate();
int WQM_cboMSMacro_Validate();

// ---- The MIDI capture: the port chosen for it (remembered until the program
// ends), the button that arms and cancels it; the next message of the port
// fills the free-format field. The captured text and the timed clearing of
// the status texts (WQM_showMidiCapture, WQM_clearMessages: any thread) are
// handed over, and the main thread takes them on its next editor refresh.
void WQM_fcMidiCapturePort();
void WQM_cboMidiCapturePort_Click();
void WQM_cmdMidiCapture_Click();
// Ends a capture still armed, with no status text: the editor closing, or
// its free-format field no longer shown.
void WQM_endMidiCaptureIfArmed();
void WQM_takeHandOver();
// The captured text handed over and not yet taken ("" none).
std::string WQM_handedOverCapture();

// ---- The entry mode and line ends of a serial or plain network message,
// stored under undo and remembered for the next message; in Hex mode the
// text box takes upper-case hexadecimal digits and blanks only.
void WQM_cboRSEntryMode_Click();
void WQM_cboNWEntryMode_Click();
void WQM_chkRSAddCR_Click();
void WQM_chkRSAddLF_Click();
void WQM_chkNWAddCR_Click();
void WQM_chkNWAddLF_Click();

// ---- The OSC fields of a message to a mixing console: the command type,
// the item from the console's names (the place holder first and "Other"
// last but for mute groups), the mute action and the names' reload, each
// stored under undo; the fields laid out for the command type.
void WQM_populateCboOSCItemSelect();
void WQM_populateCboOSCParam1();
void WQM_fcCboOSCItemSelect();
void WQM_cboOSCCmdType_Click();
void WQM_cboOSCItemSelect_Click();
void WQM_txtOSCItemString_Change();
int WQM_txtOSCItemString_Validate();
void WQM_cboOSCParam1_Click();
void WQM_chkOSCReloadNames_Click();

// ---- The test send of the selected message (bAll false) or all messages,
// after asking to enable a kind disabled for this run and checking the
// devices; its status text shows under the buttons.
void WQM_cmdTestCtrlSend_Click(bool bAll);

// ---- A MIDI-file message: the file chosen into the message's file item
// (made by the first choice), its start and end checked against each other
// (0 when refused), and the preview transport of the file item.
extern std::string gsMidiFileFolder;  // the folder last chosen from
void WQM_cmdBrowse_Click();
int WQM_txtStartAt_Validate();
int WQM_txtEndAt_Validate();
void WQM_btnEditPlay_Click();
void WQM_btnEditPause_Click();
void WQM_btnEditRewind_Click();
void WQM_btnEditStop_Click();
