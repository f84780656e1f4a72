#pragma once
// What the control-device files of the production panel share: the
// gadgets and current-device fields of one group, and the working record's
// name and type of a row. Used only by the ProdCtrlDev*.cpp files.
#include <string>

namespace ctrldev {

constexpr int kLighting = 4, kCtrlSend = 5, kCueCtrl = 7;

struct Group {
  int nGrp;
  int nRows;
  const char* sLetters;   // of the number labels: LT, S, C
  const int* lblNo;       // arrays of nRows
  const int* cboType;
  const int* txtName;     // null for cue control (names are fixed)
  const int* txtPhys;
  const int* chkActive;
  int lblDetail;
  int* pnCurr;
  int* pnCurrType;
  int* pnCurrMapDevPtr;
  std::string* psCurrName;
};
Group group(int nGrp);

std::string& logicalName(int nGrp, int n);
int& devType(int nGrp, int n);
// The row's entry in the edited control map by group and name, -1 none.
int mapEntry(int nGrp, int n);
// The settings pane shown for a device type, 0 none.
int paneOfType(int nDevType);

}  // namespace ctrldev
