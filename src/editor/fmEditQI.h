#pragma once
// The live input sub-cue editor: a type-I sub-cue's item shown in the panel
// windows/SubPanels.h lays out, its sixteen live inputs (device, on or off,
// level), the input group to add inputs from, its sixteen output devices
// (level and pan), its fades and its preview transport. Every change is
// stored in the item under undo and, while the item's channels are open on
// the audio server, reaches the server at once. Main thread only.

constexpr int JIX_WQI_PANEL = 1006;

// ---- The panel, its display and its routing.
void WQI_Form_Load();
void WQI_populateForm();
void WQI_drawForm();
void displaySubI(int pSubPtr);
void WQI_EventHandler();
bool WQI_valGadget(int nGadgetNo);
bool WQI_formValidation();
void WQI_adjustForSplitterSize();
void createCueOrSubTypeI();
void registerPanelI();

// ---- Devices and input groups.
void WQI_populateCboInGrps();
void WQI_populateCboInputLogicalDevs();
void WQI_populateCboLogicalDevs();
void WQI_cboInGrp_Click();
void WQI_cboInputLogicalDev_Click(int n);
void WQI_cboLogicalDev_Click(int n);
// bOff 1 when Off was chosen, 0 for On.
void WQI_optOnOff_Click(int n, int bOff);
void WQI_fcInputLogicalDev(int n);
void WQI_fcInputOnOff(int n);
void WQI_fcLogicalDev(int n);

// ---- Levels and pan.
void WQI_sldInputLevel_Common(int n);
void WQI_sldLevel_Common(int n);
void WQI_fcSldPan(int n);
int WQI_txtInputDBLevel_Validate(int n);
int WQI_txtDBLevel_Validate(int n);
int WQI_txtPan_Validate(int n);
void WQI_fcTxtInputDBLevel(int n);
void WQI_fcTxtDBLevel(int n);
void WQI_fcTxtPan(int n);
void WQI_btnCenter_Click(int n);
// After an Undo or Redo: an idle item's current levels and pans are those it
// starts at, and its display panels are asked to show them.
void WQI_showIdleLevelsOnPanels();
void WQI_resetSliders();

// ---- Fades and preview. The fade validators take the window whose field
// holds the text (the panel, or the fade dialog 10) and whether only to check
// it; 1 when valid.
int WQI_txtFadeInTime_Validate(int nWindowNo, int bValidateOnly);
int WQI_txtFadeOutTime_Validate(int nWindowNo, int bValidateOnly);
void WQI_WEM_Button_Click(int nGadget);
void WQI_btnEditPlay_Click();
void WQI_btnEditPause_Click();
void WQI_btnEditFadeOut_Click();
void WQI_btnEditStop_Click();
void editSetDisplayButtonsI();
// The level slider of output row n, 0 when the panel or the row is not there.
int wqiLevelSlider(int nDevNo);

// ---- What the panel's files share.
namespace wqi {
// The item of the shown live-input sub-cue; false when none is edited.
bool editing();
// The item's state lies in the active range (7 to 18) or the preview's (3 to 19).
bool active(int nAudState);
bool running(int nAudState);
// The item's channels are open on the audio server.
bool channelsOpen();
// Open channels and the item playing, or ready or completed without a fade-in.
bool live();
// Open channels and the item not active.
bool inactive();
// Output row n shows a device it may set (the shown device is not one the
// active item ignores); and that device is stereo, so its pan may be set.
bool outputRowEnabled(int n);
bool outputRowPans(int n);
// Logs a gadget event of the panel: its name, or its name " = " its text.
void logName(int nGadget);
void logText(int nGadget);
void focusDummy();
// The slider's value and its base marker at nValue.
void setSliderWithBase(int nSlider, int nValue);
}  // namespace wqi
