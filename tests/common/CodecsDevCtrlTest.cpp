// Device, audio-driver, control-surface, cue-control and control-send codecs.
#include <gtest/gtest.h>

#include "common/Codecs.h"

namespace {

// Some rows below hold this string's c_str(). It lives at file scope and is constant, so those
// pointers stay valid while the tests run.
const std::string kNotFound = "##### String not found! #####";

// One value, its keyword and its display text. A row whose value has no display text holds the
// not-found text or an empty one, whichever the decoder gives.
struct tyRow {
  int nValue;
  const char *sKeyword, *sDisplay;
};

TEST(DeviceCodecs, DeviceTypes) {
  // Value 1 has a keyword but no display text, so its row expects the not-found text.
  const tyRow rows[] = {
      {0, "AudioOut", "Audio Output"},   {1, "MIDIPlayBack", kNotFound.c_str()},
      {2, "VideoAudio", "Video Audio"},  {3, "VideoCapture", "Video Capture"},
      {4, "DMXOut", "DMX Out"},          {5, "MIDIOut", "MIDI Out"},
      {6, "RS232Out", "RS232 Out"},      {7, "NetworkOut", "Network Out"},
      {8, "HTTPRequest", "HTTP Request"}, {9, "MIDIIn", "MIDI In"},
      {10, "RS232In", "RS232 In"},       {11, "NetworkIn", "Network In"},
      {12, "DMXIn", "DMX In"},           {13, "LiveInput", "Live Input"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.sKeyword);
    EXPECT_EQ(decodeDevType(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeDevType(r.sKeyword), r.nValue);
    // With 1 as the second argument some types decode to another keyword, and the encoder must
    // take that one too. For example, 7 becomes "TelnetOut" and encodes back to 7.
    EXPECT_EQ(encodeDevType(decodeDevType(r.nValue, 1)), r.nValue);
    EXPECT_EQ(decodeDevTypeL(r.nValue), r.sDisplay);
  }
  EXPECT_EQ(decodeDevType(11, 1), "TelnetIn");
  EXPECT_EQ(decodeDevType(7, 1), "TelnetOut");
  EXPECT_EQ(decodeDevType(11, 0), "NetworkIn");
  // The second argument changes only the network types checked here; "AudioOut" is the same with
  // it.
  EXPECT_EQ(decodeDevType(0, 1), "AudioOut");
  EXPECT_EQ(decodeDevType(14), "");
  EXPECT_EQ(decodeDevType(-1), "");
  EXPECT_EQ(encodeDevType("TelnetOut"), 7);
  // An unknown keyword gives 0, the value of "AudioOut", while an empty one gives -1. "audioout"
  // gives 0 as well, which is both the fallback and the right value, so that line does not show
  // whether case matters.
  EXPECT_EQ(encodeDevType("Sound"), 0);
  EXPECT_EQ(encodeDevType(""), -1);
  EXPECT_EQ(encodeDevType("audioout"), 0);
  EXPECT_EQ(encodeDevType("Gizmo"), 0);
  EXPECT_EQ(decodeDevTypeL(14), kNotFound);
}

TEST(DeviceCodecs, GroupsDriversControllers) {
  // Group 8 has a keyword but an empty display text. Group 0 gives empty texts from both decoders,
  // so here too an unknown value is not reported as not found.
  const tyRow grp[] = {{1, "AudioOutput", "Audio Output"}, {2, "VideoAudio", "Video Audio"},
                       {3, "VideoCapture", "Video Capture"}, {4, "Lighting", "Lighting"},
                       {5, "CtrlSend", "Control Send"},   {6, "LiveInput", "Live Input"},
                       {7, "CueCtrl", "Cue Control"},     {8, "InGrp", ""}};
  for (const auto& r : grp) {
    EXPECT_EQ(decodeDevGrp(r.nValue), r.sKeyword);
    EXPECT_EQ(decodeDevGrpL(r.nValue), r.sDisplay);
  }
  EXPECT_EQ(decodeDevGrp(0), "");
  EXPECT_EQ(decodeDevGrpL(0), "");

  // The display texts name the sound system in use on this platform, while the keywords keep their
  // own names. Only the keyword goes back through the encoder, so a display text can change
  // without touching stored settings.
  const tyRow drv[] = {{1, "BASS_DS", "ALSA / PipeWire (PortAudio)"},
                       {2, "BASS_WASAPI", "WASAPI (using BASS)"},
                       {3, "BASS_ASIO", "JACK"},
                       {4, "SMS_ASIO", "Audio server (RU-D)"}};
  for (const auto& r : drv) {
    EXPECT_EQ(decodeAudioDriver(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeAudioDriver(r.sKeyword), r.nValue);
    EXPECT_EQ(decodeAudioDriverL(r.nValue), r.sDisplay);
  }
  EXPECT_EQ(decodeAudioDriver(0), "");
  EXPECT_EQ(decodeAudioDriverL(0), kNotFound);
  // The driver keywords are case-sensitive. The fallback of 0 belongs to no driver, as they start
  // at 1.
  EXPECT_EQ(encodeAudioDriver("bass_ds"), 0);

  const tyRow ctl[] = {{1, "BCF2000", "Behringer BCF2000"},
                       {2, "BCR2000", "Behringer BCR2000"},
                       {3, "MM2", "CM Labs MotorMix2"}};
  for (const auto& r : ctl) {
    EXPECT_EQ(decodeController(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeController(r.sKeyword), r.nValue);
    EXPECT_EQ(decodeControllerL(r.nValue), r.sDisplay);
  }
  // An unknown controller decodes to its decimal number, while its display text is the not-found
  // text.
  EXPECT_EQ(decodeController(4), "4");
  EXPECT_EQ(decodeControllerL(4), kNotFound);
  EXPECT_EQ(encodeController("bcf2000"), 0);

  const tyRow cfg[] = {{1, "BCF2000PresetA", "BCF2000 Preset A [8 Inputs]"},
                       {2, "BCR2000PresetA", "BCR2000 Preset A [8 Inputs]"},
                       {3, "BCR2000PresetB", "BCR2000 Preset B [16 Inputs]"}};
  for (const auto& r : cfg) {
    EXPECT_EQ(decodeCtrlConfig(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeCtrlConfig(r.sKeyword), r.nValue);
    EXPECT_EQ(decodeCtrlConfigL(r.nValue), r.sDisplay);
  }
  // The configurations follow the same rule, and a negative number keeps its sign.
  EXPECT_EQ(decodeCtrlConfig(-3), "-3");
  EXPECT_EQ(decodeCtrlConfigL(0), kNotFound);

  EXPECT_EQ(decodeFaderAssignments(1), "IN_1_8");
  // Zero is a real assignment here, so an unknown keyword such as "in_1_8" turns into OUT_1_7_M
  // without any sign of it.
  EXPECT_EQ(decodeFaderAssignments(0), "OUT_1_7_M");
  EXPECT_EQ(decodeFaderAssignments(2), "");
  EXPECT_EQ(encodeFaderAssignments("IN_1_8"), 1);
  EXPECT_EQ(encodeFaderAssignments("OUT_1_7_M"), 0);
  EXPECT_EQ(encodeFaderAssignments("in_1_8"), 0);
}

TEST(ControlCodecs, MidiCueControlIgnoresCase) {
  const tyRow meth[] = {
      {1, "MTC", "MIDI Time Code (MTC)"},       {2, "MSC", "MIDI Show Control (MSC)"},
      {3, "MMC", "MIDI Machine Control (MMC)"}, {4, "ON", "MIDI Note ON"},
      {5, "PC127", "MIDI Program Change (0-127)"}, {6, "PC128", "MIDI Program Change (1-128)"},
      {7, "ETC AB", "ETC AB"},                  {8, "ETC CD", "ETC CD"},
      {9, "Palladium", "Palladium"},            {10, "Custom", "Custom"},
  };
  for (const auto& r : meth) {
    EXPECT_EQ(decodeMidiCtrlMethod(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeMidiCtrlMethod(r.sKeyword), r.nValue);
    EXPECT_EQ(decodeMidiCtrlMethodL(r.nValue), r.sDisplay);
  }
  // Case is ignored for these keywords, but spaces are not: "eTc aB" gives 7 and "ETCAB" gives 0,
  // which no method uses.
  EXPECT_EQ(encodeMidiCtrlMethod("palladium"), 9);
  EXPECT_EQ(encodeMidiCtrlMethod("eTc aB"), 7);
  EXPECT_EQ(encodeMidiCtrlMethod("ETCAB"), 0);
  EXPECT_EQ(decodeMidiCtrlMethod(11), "");
  EXPECT_EQ(decodeMidiCtrlMethodL(11), kNotFound);

  // The position in this array is the expected value, so the order matters and a new command must
  // go at the end. Both the loop's limit of 20 and the unknown value checked after it must follow.
  const char* const cmds[] = {"Play",     "Pause",    "Release", "Fade",   "Stop",
                              "GoTo",     "Load",     "Unload",  "Go",     "StopAll",
                              "PauseAll", "GoTop",    "GoBack",  "GoNext", "PageUp",
                              "PageDown", "Master",   "Confirm", "OpenFavFile", "SetHotkeyBank"};
  for (int n = 0; n < 20; ++n) {
    EXPECT_EQ(decodeMidiCmdType(n), cmds[n]);
    EXPECT_EQ(encodeMidiCmdType(cmds[n]), n);
  }
  EXPECT_EQ(encodeMidiCmdType("SETHOTKEYBANK"), 19);
  // An unknown command gives 0, which is also "Play", so the result alone does not show that the
  // keyword was wrong.
  EXPECT_EQ(encodeMidiCmdType("Whatever"), 0);
  EXPECT_EQ(decodeMidiCmdType(20), "");

  // These commands have a numbering of their own although the names are shared: "Go" is 0 here but
  // 8 in the list above, and "GoNext" is 5 here but 13 there. A value from one codec must not be
  // given to the other.
  const char* const x32[] = {"Go", "StopAll", "PauseAll", "GoTop", "GoBack", "GoNext"};
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(decodeX32CmdType(n), x32[n]);
    EXPECT_EQ(encodeX32CmdType(x32[n]), n);
  }
  EXPECT_EQ(encodeX32CmdType("gonext"), 5);
  EXPECT_EQ(decodeX32CmdType(6), "");
}

TEST(ControlCodecs, ControlSendMessageTypes) {
  // A row with two display texts, as a message type has a long and a short one from separate
  // decoders.
  struct tyMsg {
    int nValue;
    const char *sKeyword, *sLong, *sShort;
  };
  // The two display tables have different gaps: MMC lacks only the short text, while NETWORK lacks
  // both. Those rows expect the not-found text.
  const tyMsg rows[] = {
      {1, "PC127", "MIDI Program Change (0-127)", "Prg.Chg.(0-127)"},
      {2, "PC128", "MIDI Program Change (1-128)", "Prg.Chg.(1-128)"},
      {3, "CC", "MIDI Control Change", "Ctrl.Chg."},
      {4, "ON", "MIDI Note ON", "Note ON"},
      {5, "OFF", "MIDI Note OFF", "Note OFF"},
      {6, "MSC", "MIDI Show Control (MSC)", "MSC"},
      {7, "MMC", "MIDI Machine Control (MMC)", kNotFound.c_str()},
      {8, "FREE", "MIDI Free Format", "MIDI"},
      {9, "OSCMIDI", "OSC Over MIDI SysEx", "OSC over MIDI"},
      {10, "FILE", "MIDI File", "File"},
      {11, "RS232", "RS232", "RS232"},
      {12, "NETWORK", kNotFound.c_str(), kNotFound.c_str()},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.sKeyword);
    EXPECT_EQ(decodeMSMsgType(r.nValue), r.sKeyword);
    EXPECT_EQ(encodeMSMsgType(r.sKeyword), r.nValue);
    EXPECT_EQ(decodeMSMsgTypeL(r.nValue), r.sLong);
    EXPECT_EQ(decodeMSMsgTypeShortL(r.nValue), r.sShort);
  }
  // "midi" is a second name for 8, and case is ignored. Decoding 8 gives "FREE", so the second
  // name does not come back.
  EXPECT_EQ(encodeMSMsgType("midi"), 8);
  EXPECT_EQ(encodeMSMsgType("network"), 12);
  EXPECT_EQ(encodeMSMsgType("BRS"), 0);
  // An unknown type decodes to its decimal number, so it stays readable, while its display text is
  // the not-found text.
  EXPECT_EQ(decodeMSMsgType(13), "13");
  EXPECT_EQ(decodeMSMsgTypeL(13), kNotFound);

  EXPECT_EQ(decodeMSCCommand(1), "Go");
  EXPECT_EQ(decodeMSCCommand(11), "Go Off");
  EXPECT_EQ(decodeMSCCommand(16), "Go/Jam Clock");
  EXPECT_EQ(decodeMSCCommand(30), "Close Cue Path");
  // The command numbers have gaps: 11 and 16 have names, but 12 lies between them and comes out as
  // its number. Negative numbers do the same.
  EXPECT_EQ(decodeMSCCommand(12), "12");
  EXPECT_EQ(decodeMSCCommand(-4), "-4");

  EXPECT_EQ(decodeOSCMuteAction(0), "Mute");
  EXPECT_EQ(decodeOSCMuteAction(1), "Unmute");
  EXPECT_EQ(decodeOSCMuteAction(2), "");
  EXPECT_EQ(encodeOSCMuteAction("Unmute"), 1);
  // Case matters here and the fallback 0 is "Mute", so "unmute" in lower case gives the opposite
  // action.
  EXPECT_EQ(encodeOSCMuteAction("unmute"), 0);
  EXPECT_EQ(decodeOSCMuteActionL(1), "Unmute");
  EXPECT_EQ(decodeOSCMuteActionL(2), kNotFound);
}

TEST(ControlCodecs, RemoteCommandTexts) {
  struct tyCmd {
    int nCode;
    const char* sText;
  };
  // The cue name is put only into the texts that speak of a cue or hotkey. Codes 15 and 16 share
  // one text, as do 1015 and 1016, which are the same codes plus 1000. The cue position does not
  // follow that step: setting it is 14, but getting it is 1011.
  const tyCmd rows[] = {
      {1, "'Go' Button"},        {2, "Stop Everything"},  {3, "Pause/Resume All"},
      {4, "Go To Top"},          {5, "Go Back"},          {6, "Go To Next"},
      {7, "Go To End"},          {8, "Play Cue Q5"},      {9, "Stop Cue Q5"},
      {10, "Pause/Resume Cue Q5"}, {11, "Play Hotkey Q5"}, {12, "Hotkey Q5 On"},
      {13, "Hotkey Q5 Off"},     {14, "Set Cue Q5 Position"}, {15, "Set Master Fader"},
      {16, "Set Master Fader"},  {1011, "Get Cue Q5 Position"}, {1015, "Get Master Fader"},
      {1016, "Get Master Fader"}, {99, "99"},            {-7, "-7"},
  };
  // Unknown codes such as 99 and -7 give just the number, without the cue name. The code is added
  // to the failure message because several rows share a text.
  for (const auto& r : rows) EXPECT_EQ(decodeRemoteCommandL(r.nCode, "Q5"), r.sText) << r.nCode;
}

}  // namespace
