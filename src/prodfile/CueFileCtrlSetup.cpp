// The control-surface set-up element: the MIDI control surface that drives
// the faders window, its preset configuration and its ports.
#include <string_view>

#include "common/Codecs.h"
#include "common/StringUtils.h"
#include "prodfile/CueFileLifecycle.h"

tyCtrlSetup grCtrlSetup;
tyCtrlSetup grCtrlSetupDef;

void unloadCtrlSetup(tyXMLOut& file) {
  const tyCtrlSetup& c = grCtrlSetup;
  if (c.nController <= 0) return;
  writeTag(file, "CtrlSetup");
  writeTagWithContent(file, "Controller", decodeController(c.nController));
  if (c.nCtrlConfig > 0) {
    writeTagWithContent(file, "CtrlConfig", decodeCtrlConfig(c.nCtrlConfig));
    writeTagIfReqd(file, "CtrlIncludeGoEtc", booleanToString(c.bCtrlIncludeGoEtc),
                   booleanToString(false));
  }
  // The port names as they stand, blanks included: a port is found again by
  // its exact name, and a long name cut to the port-name length can end in
  // a blank.
  writeNameIfReqd(file, "CtrlMidiIn", c.sCtrlMidiIn, "");
  writeNameIfReqd(file, "CtrlMidiOut", c.sCtrlMidiOut, "");
  writeUnTag(file, "CtrlSetup");
}

bool ctrlSetupUsable(const tyCtrlSetup& s) {
  return s.nController != 0 && s.nCtrlConfig != 0 && !(s.sCtrlMidiIn.empty() && s.sCtrlMidiOut.empty());
}

bool applyCtrlSetupTag(tyCtrlSetup& work, const std::string& name, const std::string& value,
                       bool bPrimary) {
  // Compared as a view: the lengths first, so most names cost no comparison.
  const std::string_view view = name;
  if (view == "CTRLSETUP") {
    work = grCtrlSetupDef;
  } else if (view == "CONTROLLER") {
    work.nController = encodeController(value);
    // The two Behringer surfaces start on their first preset.
    if (work.nController == 1) work.nCtrlConfig = 1;
    else if (work.nController == 2) work.nCtrlConfig = 2;
  } else if (view == "CTRLCONFIG") {
    work.nCtrlConfig = encodeCtrlConfig(value);
  } else if (view == "CTRLINCLUDEGOETC") {
    work.bCtrlIncludeGoEtc = stringToBoolean(value);
  } else if (view == "CTRLMIDIIN") {
    work.sCtrlMidiIn = value;
  } else if (view == "CTRLMIDIOUT") {
    work.sCtrlMidiOut = value;
  } else if (view == "CTRLSHOWMIDI") {
    // Older files kept the window option here; it is no longer stored.
  } else if (view == "/CTRLSETUP") {
    // Only here is the set-up in use replaced: a production that names no
    // surface leaves the one connected to this machine as it is.
    if (!bPrimary) return true;  // a second production's set-up is not used
    tyCtrlSetup s = work;
    // A configuration of the other model (a hand-edited file) would have the
    // incoming controls read by one surface's layout and the lights, reset
    // and assignment buttons by the other's: the model's first preset is
    // taken instead, as the set-up window would show it. An unknown
    // configuration stays none, and the surface out of use.
    if (s.nCtrlConfig != 0) {
      if (s.nController == 1 && s.nCtrlConfig != 1) s.nCtrlConfig = 1;
      else if (s.nController == 2 && s.nCtrlConfig != 2 && s.nCtrlConfig != 3) s.nCtrlConfig = 2;
    }
    s.bCtrlActive = ctrlSetupUsable(s);
    s.bCtrlShowMidi = false;
    s.bCtrlChanged = false;
    s.nCtrlMidiInPort = -1;
    s.nCtrlMidiOutPort = -1;
    grCtrlSetup = s;
  } else {
    return false;
  }
  return true;
}
