// The information-message window.
#include "mainwin/InfoMsg.h"

tyWMI gWMI;

void createfmInfoMsg() {
  // i13-pending
}
void WMI_Form_Load() {
  // i13-pending
}
void WMI_displayInfoMsg1(const std::string&, int) {
  // i13-pending
}
void WMI_displayInfoMsg2(const std::string&) {
  // i13-pending
}
void WMI_setProgress(int) {
  // i13-pending
}
void WMI_clearInfoMsgs() {
  // i13-pending
}
void WMI_Form_Unload() {
  // i13-pending
}
