#pragma once
// Stand-ins for MIDI and timecode, network, serial and HTTP control, DMX and
// the audio server client (not built yet). Each is the least that keeps its
// call at its place; when the owning part lands, its own definition replaces
// the entry here (delete the entry, keep the call).
#include <atomic>
#include <cstdint>
#include <string>

// ---- Start-up steps and the information texts of the interfaces.
void clearArrayCueForMTC();
void initMidiControl();
void initRS232Control();
void initNetworkControl();
void initDMXControl();
void loadArrayMidiDevs();
void loadArrayDMXDevs();
std::string getMidiInfo();
std::string getRS232Info();
std::string getDMXInfo();
std::string getNetworkInfo();

// ---- MIDI timecode cues, serial and network devices of a production.
extern bool gbRS232StartedInLoad;
extern bool gbNetworkStarted;
void loadArrayCueForMTC();
bool checkIfMTCCuesIncluded();
void openMTCCuesPortAndWaitIfReqd(int nFlag);
void checkRS232DevsForCtrlSends(int n);
void checkNetworkDevsForCtrlSends();
// MIDI timecode texts.
std::string decodeMTCTime(int nPacked);
std::string decodeMTCFrameRateL(int nCode);

// ---- Control sends: the strings sent.
void buildSendString(int pSubPtr, int nMsg, bool bPrimaryFile);
void buildNetworkSendString(int pSubPtr, int nMsg, bool bPrimaryFile);
void buildHTTPSendString(int pSubPtr, int nMsg, bool bPrimaryFile);
std::string buildDMXValuesString(int pSubPtr, bool bPrimaryFile);

// ---- Remote app: status bits reported to connected remote apps.
extern std::atomic<int32_t> gnRAIStatus;

// ---- Control surfaces: the faders window and the master fader.
extern bool gbFadersWindowOpen;
void WCN_Form_Unload();
extern bool gbCtrlHoldsMasterFader;

// ---- Audio server client: live-input EQ.
void setAllLiveEQ();
