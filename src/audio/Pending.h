#pragma once
// Procedures and tables of the audio devices that other subsystems call and
// that are not built yet. Each is the least that keeps its callers at their
// place; landing the physical-device code empties this file.
#include <string>
#include <vector>

// A physical audio device of the current computer.
struct tyPhysicalDev {
  int nAudioDriver{0};  // driver whose probe found it
  std::string sDesc{};
  bool bInitialized{};
  int nInputs{0};
  int nOutputs{0};
  bool bASIODev{};
  bool bDefaultDev{};
  int nBassASIODevice{-1};
  int nBassDecodeDevice{-1};
  int nBassDevice{-1};
  bool bCreativeCard{};
};

// One driver's physical devices in display order.
struct tyPhysDevSorted {
  std::string sSortKey{};
  int nAudioDriver{0};
  std::string sDesc{};
  bool bDefaultDev{};
  int nPhysDevPtr{-1};  // index in gaPhysicalDevs
  int nOutputs{0};
  int nInputs{0};
};

extern std::vector<tyPhysicalDev> gaPhysicalDevs;
extern int gnPhysicalDevCount;
extern std::vector<tyPhysDevSorted> gaPhysDevSorted;
extern int gnPhysDevSortedCount;
// 1 when any DirectSound device exists, else 3.
extern int gnDefaultAudioDriver;

// The index of the physical device of that type and name in its type's
// table, or -1. Stand-in: audio outputs, live inputs and video audio are
// matched by exact description among the driver's entries of
// gaPhysicalDevs; other types are not found.
int getPhysicalDevPtr(int nDevType, const std::string& sName, int nAudioDriver,
                      const std::string& sSerial, int nSerialNo, bool bAcceptDummy);
