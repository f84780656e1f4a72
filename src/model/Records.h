#pragma once
// The production's shared records: cue, sub-cue, item, file information,
// production header with its logical devices, device maps and devices.
// Every default-constructed record holds the first values of a new record;
// links are array indexes with -1 for none.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/SharedValue.h"
#include "model/LazyArray.h"
#include "model/RecordText.h"

// An array of N copies of one value, for member initialisers.
template <class T, std::size_t N>
constexpr std::array<T, N> jixFilled(const T& v)
{
    std::array<T, N> a{};
    a.fill(v);
    return a;
}

constexpr int JIX_MAX_DEV_PER_AUD = 16;   // logical devices of a sub-cue or item
constexpr int JIX_MAX_SFR = 5;            // stop/fade/release rows of an S sub-cue
constexpr int JIX_MAX_EDCUEITEM = 5;      // enable/disable rows of a J sub-cue
constexpr int JIX_MAX_CTRL_SEND = 16;     // control messages of an M sub-cue
constexpr int JIX_MAX_DMX_ITEM = 32;      // DMX items of a K sub-cue
constexpr int JIX_MAX_TIME_PROFILE = 4;
constexpr int JIX_MAX_MSG_RESPONSE = 4;
constexpr int JIX_MAX_CUE_CTRL_CMD = 20;  // cue-control MIDI command types
constexpr int JIX_MAX_DMX_CTRL_CMD = 9;   // DMX-in command types
constexpr int JIX_MAX_X32_CMD = 6;
constexpr int JIX_MAX_AUDIO_LOGICAL_DEV = 512;
constexpr int JIX_MAX_VIDAUD_LOGICAL_DEV = 16;
constexpr int JIX_MAX_VIDCAP_LOGICAL_DEV = 4;
constexpr int JIX_MAX_LIVE_INPUT_LOGICAL_DEV = 512;
constexpr int JIX_MAX_IN_GRP = 16;
constexpr int JIX_MAX_IN_GRP_DEV = 512;
constexpr int JIX_MAX_LIGHTING_LOGICAL_DEV = 4;
constexpr int JIX_MAX_CTRL_SEND_LOGICAL_DEV = 16;
constexpr int JIX_MAX_CUE_CTRL_LOGICAL_DEV = 4;
constexpr int JIX_MAX_GRP_COMP = 16;
constexpr int JIX_MAX_VU_CHAN = 21;

// ---------------------------------------------------------------- cue

struct tyCue {
    bool operator==(const tyCue&) const = default;  // field by field
    // Identity, labels, links
    int nCueId{-1}; // unique record id (counter gnNextCueId from 200000); undo finds records by it; first field of the record
    JixText sCue{}; // the cue's label, its key
    int nFirstSubIndex{-1}; // first sub-cue, chain by nNextSubIndex
    int nNodeKey{}; // key of the cue's node in the editor tree (0 none; counter gnLastNodeKey)
    bool bNodeExpanded{}; // the tree node is shown expanded
    JixText sValidatedCue{}; // label as last displayed or validated (old label of a relabel)
    JixText sCueShown{}; // label and description last pushed to tree node and grid row
    JixText sDescrShown{};
    int nAutoActCuePtr{-1}; // resolved index of the cue this one auto-starts after
    int nLinkedToCuePtr{-1}; // cue-level item link set: cue whose first item this cue's first item follows; count of cues linked to this one; lowest linked cue
    int nLinkedCueCount{0};
    int nFirstLinkedCuePtr{-1};
    bool bClearLinksReqd{}; // one of its items left its link set; links cleared at next state derivation
    int nCalledBySubPtr{-1}; // on a callable cue: the call (Q) sub-cue that started it

    // Description and display settings
    JixText sDescr{}; // description
    bool bDefaultDescr{}; // description follows the first sub-cue's
    JixText sLastAutoCueDescr{}; // description the program last put into the field
    JixText sPageNo{}; // script page
    JixText sWhenReqd{}; // "when required" note
    JixText sMidiCue{}; // MIDI/DMX cue number (digits and "."), unique
    bool bEnabled{true}; // cue enabled (setting)
    bool bExclusive{}; // exclusive cue
    bool bWarningBeforeEnd{true}; // show the production's visual warning near the end
    int nHideCueOpt{0}; // 0 shown, 1 "CP" hidden in panels, 2 "EC" hidden in list and panels
    int nStandby{0}; // 0 none, 1 "set" standby when the cue ends, 2 "cancel"
    int nProdTimerAction{0}; // production-timer action 0 to 6 (Start_S ... Resume_E)
    bool bExportManualStart{}; // export writes the cue as a manual cue, without activation tags (its target is not exported)
    int nBackColor{}; // grid colours of the cue's colour item (derived)
    int nTextColor{};
    int nGridTimeShown{99999999}; // time last shown in the grid
    int nGrdCuesRow{}; // 0-based grid row, -1 not shown

    // Activation, auto-start, hotkey, time of day, timecode
    int nActivationMethod{0}; // method as saved (JIX_ACT_... codes)
    int nActivationMethodReqd{0}; // method in force for this run (0 when an automatic start was missed, 16389 when armed)
    int nAutoActCueSelType{0}; // auto-start reference: 0 named cue, 1 previous cue
    JixText sAutoActCue{}; // label of the cue followed (written back for "prev")
    int nAutoActPosn{0}; // 1 start, 2 end, 3 b4end, 4 load, 5 acp, 6 bcp
    int nAutoActTime{-2}; // auto-start delay ms (reader makes <0 into 0 for auto)
    int nHotkeyBank{0}; // hotkey bank 0 to 12
    JixText sHotkey{}; // hotkey key text
    JixText sHotkeyLabel{}; // label in the hotkey list
    std::array<JixText, JIX_MAX_TIME_PROFILE> sACTimeProfile{}; // time-profile name of slot r
    std::array<JixText, JIX_MAX_TIME_PROFILE> sACTimeStart{}; // start time of day of slot r ("M..." = Manual)
    JixText sCurrTimeOfDay{}; // start text for the current time profile
    int nTODStartDate{-1}; // date-time (s) of today's time-of-day start
    bool bTimeOfDayDone{}; // today's time-of-day start has fired
    int nMTCStartTime{}; // packed timecode start (hh, mm, ss, ff in bits 24/16/8/0)
    bool bAutoStartHeld{}; // auto-start cue made manual for this run by a stop/fade/release

    // Derived flags (never stored)
    bool bHotkey{}; // method has bit 0x2000
    bool bExtAct{}; // method has bit 0x10000
    bool bCallable{}; // method is 4 "callq"
    bool bNonLinearCue{}; // cue is non-linear under the run mode
    bool bPreOpen{}; // cue fires outside the Go sequence and stays pre-opened
    bool bHotkeyWithVideo{}; // hotkey cue holding a type-A sub-cue (never pre-opened)
    bool bGoOkIfExclPlaying{}; // may start while an exclusive cue is active
    bool bUseCas{true}; // the cue starts through the grouped-start queue
    bool bLockMixerStreams{true}; // hold all mixer streams while the cue starts (setLockMixerStreamInds)
    bool bHibernatesOthers{}; // "hktg" cue with an S row 7 or 8; keeps its toggle when it completes
    bool bLiveInputCue{}; // first sub-cue is type I
    bool bSubTypeA{}; // cue holds a sub-cue of that letter
    bool bSubTypeE{};
    bool bSubTypeF{};
    bool bSubTypeG{};
    bool bSubTypeI{};
    bool bSubTypeJ{};
    bool bSubTypeK{};
    bool bSubTypeL{};
    bool bSubTypeM{};
    bool bSubTypeN{};
    bool bSubTypeP{};
    bool bSubTypeQ{};
    bool bSubTypeR{};
    bool bSubTypeS{};
    bool bSubTypeT{};
    bool bSubTypeU{};
    bool bSubTypeAorF{}; // holds A or F; A or P; F or P
    bool bSubTypeAorP{};
    bool bSubTypeForP{};
    bool bUsesCuePoints{}; // items take positions from file cue points
    bool bContainsGapless{}; // a sub-cue has bContainsGapless

    // Run-time state
    int nCueState{}; // cue state (CueState codes), derived by setCueState
    JixText sErrorMsg{}; // error that put the cue in ERROR (copied up)
    bool bCueCurrentlyEnabled{true}; // run-time enabled copy of bEnabled; J sub-cues change it
    bool bCueStartedOnce{}; // cue was started; activation work only while down
    bool bOpenedInEditor{}; // media opened for the editor
    int64_t qTimeToStartCue{}; // countdown start time and whether armed
    bool bTimeToStartCueSet{};
    int nCountdownRemaining{}; // ms left of the countdown
    bool bCountdownFired{}; // countdown fired, and when
    int64_t qTimeCountdownFired{};
    bool bCuePaused{}; // cue paused (countdown frozen), and when
    int64_t qTimeCuePaused{};
    int64_t qTimeCueStarted{}; // when the cue last became active
    bool bTimeCueStartedSet{};
    int64_t qTimeCueLastStarted{}; // copy kept when qTimeCueStarted is cleared
    int64_t qTimeCueEnded{}; // when the cue last ended
    bool bTimeCueEndedSet{};
    bool bEndedInStopAll{}; // ended during stop-everything
    bool bEndedSinceLastPlay{}; // raised at end, cleared by play/resume
    bool bEndActionTakenAtStandby{}; // stood by: its run from the standby Go ends without the end action
    bool bCueHasRun{}; // cleared when the cue starts, set once it is active; kept when it completes or returns to ready
    int nStateBeforeStopAll{}; // state when stop-everything began
    int nCueStartSeqNo{}; // gnStartSeqNo when the cue last became active
    bool bCasMark{}; // raised by playCueViaCas, cleared by every setCueState
    bool bPlayingWhenRepositioned{}; // active when the list was repositioned, and the target
    int nRepositionedToCue{};
    bool bJumpSubRun{}; // a go-to or call sub-cue of the cue has run; cleared by stop-all
    bool bUnloadWhenStopped{}; // unload requested while active; close items on stop
    bool bUnloaded{}; // media closed by unloadOneCue
    bool bExtToggleOn{}; // toggle state of an "extg" cue
    bool bChangedInEditor{}; // editor changed the cue; closing the editor closes it
    bool bCompletedWhenEdited{}; // cue was COMPLETED when the editor arrived; leaving closes it and sets COMPLETED again
    bool bCloseCueAfterEdit{}; // an edit changed how its media open; closing the editor closes the cue
    int nDispUpdateFlags{}; // display-panel refresh bits 1, 2 (transport), 4 (state/countdown)
    bool bCallSetCueState{}; // pending work for the cue
    bool bCallUpdateGrid{};
    int64_t qSamHoldTime{}; // when a deferred request naming the cue was queued; control thread skips the cue under 500 ms
    int nLastRAIState{}; // remote-app state last pushed (0 in a new record)
    JixText sFastCuePlayCmd{}; // audio-server "play" text prepared for the cue
    JixText sSMSSetCommand{}; // audio-server commands gathered from sub-cues while the cue starts (also on the sub-cue)
    JixText sSMSPlayCommand{};
    bool bSMSSetCommandReqd{};
};

// ---------------------------------------------------------------- sub-cue parts

// One enable/disable row of a J sub-cue.
struct tyEDCueItem {
    bool operator==(const tyEDCueItem&) const = default;  // field by field
    std::string sEDCueFirst{};
    std::string sEDCueLast{};
    int nEDAction{0};  // 0 enable, 1 disable
};

// One DMX item of a K sub-cue.
struct tyDMXSendItem {
    bool operator==(const tyDMXSendItem&) const = default;  // field by field
    std::string sDMXItemStr{};   // text as entered, with comment
    std::string sChannels{};     // channel list
    int nDMXValue{};             // 0-255
    int nValueAsEntered{};       // number typed
    bool bDMXNotation{};         // value typed in DMX units
    int nItemFlags{};            // bits 1 "dmx", 2 "d", 4 "fade", 8 "f"
    int nFadeTime{-2};           // own fade ms, -2 none
};

// One control message of an M sub-cue; free while sDisplayInfo is empty.
struct tyCtrlSend {
    bool operator==(const tyCtrlSend&) const = default;  // field by field
    // Type M (control send): aCtrlSend[16] of control messages
    std::string sCMLogicalDev{}; // control-send logical device
    int nCSDevType{-1}; // its device type 5, 6, 7, 8 (derived on load)
    bool bMidiSend{}; // derived device kind
    bool bRS232Send{};
    bool bNetworkSend{};
    bool bHTTPSend{};
    int nCSPhysDevPtr{-1}; // bound physical device, -1 none
    int nMSMsgType{0}; // 1 PC127 ... 10 FILE, 11 RS232, 12 NETWORK
    int nMSChannel{0}; // MIDI channel 1-16 (MSC: device id + 1)
    int nMSParam1{-1}; // data bytes (MSC: command format, command)
    int nMSParam2{-1};
    std::string sMSQNumber{}; // MSC Q number, list, path (SET: control number, value)
    std::string sMSQList{};
    std::string sMSQPath{};
    int nMSMacro{-1}; // MSC FIRE macro
    int nRS232CtrlPtr{-1}; // serial port index in gaRS232Control
    int nNetworkControlIndex{-1}; // network entry in gaNetworkControl
    int nEntryMode{0}; // 0 ASCII, 1 Hex, 2 ASCII+CTL
    bool bAddCR{true}; // append CR, LF
    bool bAddLF{};
    std::string sEnteredString{}; // message as entered
    std::string sSendString{}; // derived network/HTTP text
    std::vector<unsigned char> pSendBuffer{}; // derived serial bytes
    int nSendBufferLen{};
    std::string sDisplayInfo{}; // one-line summary; empty = free slot
    int nMidiFileAudPtr{-1}; // item holding the MIDI file (element MIDIFile)
    bool bIsOSC{}; // network device sends OSC
    int nOSCCmdType{0}; // 1 gocue ... 6 free
    std::string sOSCItemString{}; // OSC item; it is a place holder
    bool bOSCItemPlaceHolder{};
    int nOSCMuteAction{0}; // 0 mute, 1 unmute
    bool bOSCReloadNames{}; // reload names after Go Scene
};

// ---------------------------------------------------------------- sub-cue

struct tySub {
    bool operator==(const tySub&) const = default;  // field by field
    // Identity, links, header
    int nSubId{-1}; // unique record id (counter from 300000); first field
    bool bExists{true}; // slot in use
    JixText sCue{}; // owning cue's label and index
    int nCueIndex{-1};
    int nSubNo{}; // 1-based position in the cue
    JixText sSubLabel{}; // derived label: cue label, or label + "<" + nSubNo + ">" when the cue has several
    int nPrevSubIndex{-1}; // sub-cue chain of the cue
    int nNextSubIndex{-1};
    int nFirstAudIndex{-1}; // first item (types A, F, I, M, P)
    int nFirstPlayIndex{-1}; // first and last item in play order
    int nLastPlayIndex{-1};
    int nCurrPlayIndex{-1}; // item of an A or P sub-cue playing now or last
    int nAudCount{}; // number of existing items
    int nSubRef{-1}; // stable reference number (counter gnLastSubRef, never reused)
    int nNodeKey{}; // key of the sub-cue's tree node
    JixText sSubType{}; // type letter A ... U
    JixText sSubDescr{}; // description
    bool bDefaultSubDescr{false}; // description is the default one built from the content
    int nRelStartMode{0}; // 1 as_cue, 2 as_prev_sub, 3 ae_prev_sub, 4 manual; 0 not set
    int nRelStartTime{-2}; // relative start ms
    bool bSubPlaceHolder{false}; // A or P sub-cue without files yet
    JixText sDisplayInfo{}; // one-line display text (buildDisplayInfoForSub)
    int nPnlSwitchIndex{}; // switch-combo choice of the panel that last showed it (scope 100, 200, 300)
    int nPnlSwitchScope{};
    bool bCompletedWhenEdited{}; // was COMPLETED when the editor arrived

    // Derived type flags and links
    int nSubTypeBit{}; // lettersToBitMask of sSubType (A bit 0 ... U bit 20)
    bool bSubTypeA{}; // exactly the own letter set
    bool bSubTypeE{};
    bool bSubTypeF{};
    bool bSubTypeG{};
    bool bSubTypeI{};
    bool bSubTypeJ{};
    bool bSubTypeK{};
    bool bSubTypeL{};
    bool bSubTypeM{};
    bool bSubTypeN{};
    bool bSubTypeP{};
    bool bSubTypeQ{};
    bool bSubTypeR{};
    bool bSubTypeS{};
    bool bSubTypeT{};
    bool bSubTypeU{};
    bool bSubTypeHasAuds{}; // owns items: A, F, I, M, P
    bool bSubTypeHasDevs{}; // A, F, I, L, M, P: panels show device controls
    bool bSubTypeAorF{}; // A or F; A or P; F or P
    bool bSubTypeAorP{};
    bool bSubTypeForP{};
    bool bLiveInput{}; // type I (item copy bAudLiveInput/bLiveInputItem)
    bool bHotkey{}; // copies of the cue's activation family
    bool bExtAct{};
    bool bCallable{};
    int nSubDuration{}; // play length of the sub-cue (getSubLength); for K the longest fade
    bool bLockMixerStreams{true}; // the sub-cue's own mixer-stream lock while it starts
    bool bSubUsesMixer{}; // plays through the mixers
    bool bHasMTCLink{}; // a timecode sub-cue follows this A or F sub-cue

    // Run-time state
    int nSubState{}; // state (CueState codes)
    JixText sErrorMsg{}; // error text of state ERROR
    bool bSubBusy{}; // status check skips the sub-cue
    bool bStartedInEditor{}; // started by an editor preview
    bool bOpenedInEditor{}; // media opened for the editor
    int64_t qTimeToStartSub{}; // when its own countdown starts it
    int nSubCountdownRemaining{}; // ms left of its countdown (state 4)
    bool bPlaySubRequested{}; // countdown ran out; main thread plays it
    bool bCountDownPaused{}; // its countdown is paused (its one mark of that), and since when
    int64_t qTimeCountDownPaused{};
    int64_t qTimeSubStarted{}; // when it started (base of L, memo, call and timecode times)
    bool bTimeSubStartedSet{};
    int64_t qTimeSubRunStarted{}; // base of its running time
    int64_t qTimeSubStartedForPos{}; // start time used for positions
    int nSubRunPauseTime{}; // ms taken off the running time (pauses, repositioning)
    int nSubTimePlayed{}; // ms played (U: >0 after a repositioning)
    int64_t qTimeSubPaused{}; // when the current pause began
    int nSubPauseTimeBefore{}; // pause time before the current pause
    int nSubTotalTimeOnPause{}; // ms paused since it started
    int nSubPosition{}; // progress of lighting, control-send and memo sub-cues
    bool bStopOrFadeRequested{}; // A/P: a stop, fade-out or "track" asked it to play no further item
    bool bPauseAfterFadeOut{}; // fade-out ends in a pause (with a fade to hibernation: fadeEndsInPause)
    bool bPauseAfterFadeOutActive{}; // that fade still runs
    bool bFadeOutToHibernate{}; // running fade-out ends in hibernation
    bool bHibernateAfterFade{}; // A/P hibernate when the fade-out ends
    bool bHibernatedByFade{}; // woken with a fade-in only when set
    bool bPausedByPauseAll{}; // paused by pauseAll, resumed by resumeAll (also on items)
    bool bPausedWithItsCue{}; // paused or put to sleep by its whole cue's pause, not by one of its own
    bool bFadeOutSubReqd{}; // a fade-out of the sub-cue was asked / is still followed
    bool bFadeOutSubRunning{};
    bool bSubFadingIn{}; // whole-sub-cue fade in progress (A, P)
    bool bSubFadingOut{};
    int64_t qTimeSubFadeStarted{};
    int nSubFadeOutTime{}; // A: fade-out time in force for the whole sub-cue; the current item fades with it
    bool bFadeOutAsSub{};
    int nPassCount{}; // A/P: times a repeating sub-cue wrapped to its first item
    int nSubPlayCount{}; // items of an A or P sub-cue started in this run
    bool bPLFadeInReqd{}; // the sub-cue's own fade-in applies to the item that starts it
    JixText sSMSSetCommand{}; // audio-server commands collected from its items
    JixText sSMSPlayCommand{};
    bool bSMSSetCommandReqd{};
    bool bEditorGaplessStream{}; // items play as one gapless stream opened for the editor

    // Per-device arrays of types A and P [16]
    // Type A uses slot 0 of these arrays for its video-audio device.
    JixText sVideoLogicalAudioDev{}; // A: video-audio device, "" when muted; new records take the language default
    bool bMuteVideoAudio{}; // A: the video's own audio muted
    JixDevTextArray<> sPLLogicalDev{}; // P: logical output device of the slot
    JixDevTextArray<> sPLTracks{}; // track assignment ("Dflt" not written)
    JixDevTextArray<"0"> sPLDBTrim{}; // trim text ("0dB", "-10" ... "-50")
    JixSlotArray<float, 16, 2, JixFirstIs<1>> fPLTrimFactor{}; // trim as a level factor
    JixDevTextArray<"-INF"> sPLMastDBLevel{}; // level as dB text
    JixSlotArray<float, 16, 2> fPLMastBVLevel{}; // level as linear gain
    JixSlotArray<float, 16, 2> fPLPan{}; // pan -1..+1
    JixSlotArray<float, 16, 2> fPLCurrBVLevel{}; // level and pan in force now (items and level changes work from them)
    JixSlotArray<float, 16, 2> fPLCurrPan{};
    std::array<bool, 16> bDisplayPan = jixFilled<bool, 16>(true); // panel shows a pan control for the slot (setDisplayPanFlags)
    JixSlotArray<int, 16, 2, JixFirstIs<-1>> nPLBassDevice{}; // audio-library device of the slot and its ASIO/WASAPI flags (setCueBassDevsAndMidiPortNos)
    std::array<bool, 16> bPLASIODev{};
    std::array<bool, 16> bPLWASAPIDev{};

    // Fields of type A (video, images)
    int nPLFadeInTime{-2}; // fade times of the sequence (also P)
    int nPLFadeOutTime{-2};
    int nPLCurrFadeInTime{-2}; // fade times in force for this run (also P)
    int nPLCurrFadeOutTime{-2};
    bool bVideoRepeat{false}; // repeat the items
    bool bPauseAtEnd{false}; // stay paused on the last item
    bool bMayUseGapless{false}; // gapless playback between items allowed
    int nOutputScreen{2}; // output screen 2 to 9
    bool bGapless{}; // items form or belong to a gapless sequence
    int nGaplessSeqPtr{-1}; // index in gaGaplessSeq
    bool bContainsGapless{}; // some item has bGapless
    int nPLTotalTime{}; // totals and position of A and P sub-cues
    int nPLTestTime{};
    int nPLUnplayedFilesTime{}; // play time of the items after the current one
    int nPLPosition{}; // position reached in the list
    bool bPLEnding{}; // list is ending
    int nLCSubPtrActing{}; // A/P target: the level change acting on it
    int nCurrPlayAudPtr{}; // item at which the editor's preview starts or stands

    // Type P (playlist)
    bool bPLRandom{false}; // random order
    std::array<bool, 16> bPLDevStereo{}; // device slot is stereo (audio server)
    JixText sPlayOrder{}; // play-order text; empty = to be built

    // Type E (memo)
    JixText sMemoRTFText{}; // memo as RTF
    bool bMemoContinuous{true}; // shown until stopped
    int nMemoDisplayTime{-2}; // display time when not continuous
    int nMemoDisplayWidth{0}; // pop-up window size kept by the memo window
    int nMemoDisplayHeight{0};
    int nMemoDesignWidth{}; // design width: 561 x the DPI scale, set when the defaults are filled
    int nMemoPageColor{10092542}; // page, text back (-1 none), text colour
    int nMemoTextBackColor{-1};
    int nMemoTextColor{0};
    int nMemoScreen{1}; // 1 memo window, 2 to 9 output screen
    bool bMemoResizeFont{true}; // resize fonts on the target
    int nMemoAspectRatio{1}; // 1 "16:9" ... 4 "2.35:1"

    // Types G, Q, T, R, J
    JixText sGoToCue{}; // go-to target label
    bool bDoNotChgNext{false}; // G: do not change the next manual cue
    JixText sCallCue{}; // called cue label
    int nCallCuePtr{-1}; // resolved called cue
    bool bCallStartHandedOver{}; // Q: the called cue's start waits for the main thread's turn
    JixText sSetPosCue{}; // target cue; position ms (<0 not set)
    int nSetPosTime{-2};
    JixText sRPFileName{}; // program, parameters, start folder (held expanded)
    JixText sRPParams{};
    JixText sRPStartFolder{};
    bool bRPHide{}; // hide the secondary output screen while it runs
    JixLazyArray<tyEDCueItem, JIX_MAX_EDCUEITEM> aEDCueItem{}; // J rows

    // Type K (lighting)
    JixText sLTLogicalDev{}; // lighting device
    int nLTDevType{}; // its device type (4 or -1), derived
    bool bLTDMXSend{}; // device is DMX-out; items shown and sent only when set (derived)
    JixLazyArray<tyDMXSendItem, JIX_MAX_DMX_ITEM> aDMXSendItem{}; // K: DMX items
    int nLTDMXItemCount{}; // 1 + last non-empty item (setDMXItemCount)
    int nLTDefFadeAction{1}; // default fade: 0 none, 1 production, 2 user time
    int nLTDefFadeUserTime{-2};
    int nLTFadeOutOthersAction{0}; // fade out channels not named: 0 none, 1 default, 2 user
    int nLTFadeOutOthersUserTime{-2};
    int nDMXControlPtr{-1}; // its gaDMXControl entry
    JixText sDMXDisplayInfo{}; // one-line item summary
    bool bDMXValuesSet{}; // sDMXValues is built (derived)
    JixText sDMXValues{}; // one-line summary of the DMX items, fade time and fade-out-others part (derived)
    bool bLTDevAvailable{}; // a lighting device is available

    // Type L (level change)
    JixText sLCCue{}; // target cue label
    int nLCSubNo{-1}; // target sub-cue number (-1: first audio or video sub-cue)
    int nLCAbsRel{0}; // 0 absolute, 1 relative (new sub-cues take gnNewLCAbsRel)
    bool bLCSameLevel{false}; // one level and pan for all devices
    bool bLCSameTime{true}; // one time for all devices
    std::array<bool, 16> bLCInclude = jixFilled<bool, 16>(true); // device takes part
    JixDevTextArray<"-INF"> sLCReqdDBLevel{}; // required dB or "+n"/"-n" change
    JixSlotArray<float, 16, 2> fLCReqdPan{}; // required pan
    JixSlotArray<int, 16, 2> nLCTime{}; // change time ms
    int nLCType{1}; // curve 1 std ... 6 exp
    int nLCStartAt{0}; // start position of the editor's test
    int nLCCuePtr{-1}; // resolved target cue, sub-cue, item, reference
    int nLCSubPtr{-1};
    int nLCAudPtr{-1};
    int nLCSubRef{-1};
    bool bLCTargetIsA{}; // target's type
    bool bLCTargetIsF{};
    bool bLCTargetIsI{};
    bool bLCTargetIsP{};
    JixSlotArray<float, 16, 2> fLCReqdLevel{}; // required level as linear gain (relative: the gain factor)
    int nLCMaxTime{}; // longest included LCTime
    bool bLCSameTimeUnset{true}; // file gave no LCSameTime; derive it once
    JixDevTextArray<> sLCLogicalDev{}; // target's devices and trims (editor rows)
    JixDevTextArray<> sLCDBTrim{};
    JixSlotArray<float, 16, 2> fLCTrimFactor{};
    JixSlotArray<int, 16, 2> nLCLastDevNo{};
    JixSlotArray<float, 16, 2, JixFirstIs<88, 100>> fLCInitBVLevel{}; // target level and pan expected before the change
    JixSlotArray<float, 16, 2> fLCInitPan{};
    JixSlotArray<float, 16, 2> fLCStartLevel{}; // target level and pan when the change started
    JixSlotArray<float, 16, 2> fLCStartPan{};
    JixSlotArray<float, 16, 2> fLCNewLevel{}; // level to reach
    std::array<bool, 16> bLCDevInEffect{}; // device still driven by this change
    // Elapsed time per device and the largest, which the panels and the
    // editor show as the change's progress.
    JixSlotArray<int, 16, 2> nLCTimePlayed{};
    int nLCMaxTimePlayed{};
    bool bLCEditorPreview{}; // runs as editor preview
    bool bEditorTestRun{}; // editor test run / awaits its end
    bool bLCTestActive{};
    bool bLCTestStopDue{}; // its test has run its time: the main thread ends it
    JixText sLCSMSFollowUp{}; // audio-server gains to send when a live-input change ends

    // Types S, U
    std::array<int, 5> nSFRAction = jixFilled<int, 5>(0); // row action 1 stop ... 12 pauseall
    std::array<int, 5> nSFRCueType = jixFilled<int, 5>(0); // row target kind 1 all ... 11 prev, 12 sel
    JixTextArray<5> sSFRCue{}; // chosen cue label; sub-cue number (-1 whole cue)
    std::array<int, 5> nSFRSubNo = jixFilled<int, 5>(-1);
    std::array<int, 5> nSFRCuePtr = jixFilled<int, 5>(-1); // resolved cue, sub-cue (-1 whole cue), reference
    std::array<int, 5> nSFRSubPtr = jixFilled<int, 5>(-1);
    std::array<int, 5> nSFRSubRef = jixFilled<int, 5>(-1);
    int nSFRTimeOverride{-2}; // fade-time override
    bool bSFRCompleteAssocAutoStartCues{}; // complete associated auto-start cues
    bool bSFRHoldAssocAutoStartCues{}; // do not start them
    bool bSFRGoNext{}; // Go the next manual cue, after a delay
    int nSFRGoNextDelay{0};
    int nMTCStartTime{}; // packed start timecode
    int nMTCFrameRate{0}; // 1 24, 2 25, 3 29.97, 4 30 fps (new: gnNewMTCFrameRate)
    int nMTCPreRoll{0}; // pre-roll ms (new: gnNewMTCPreRoll)
    int nMTCDuration{-2}; // duration ms (0 or less none)
    int nMTCLinkedToAFSubPtr{-1}; // A or F sub-cue the timecode follows
    int nMTCTimeAtAudStart{}; // timecode at the followed item's start
    int nMTCOffset{}; // U: offset used when repositioned

    // Type M: control messages
    JixLazyArray<tyCtrlSend, JIX_MAX_CTRL_SEND> aCtrlSend{};
    // Run control of the sub-cue's items (pause, resume, stop)
    tyShared<bool> bStopInProgress{}; // a start or stop works on the sub-cue; the control thread leaves it alone
};

// compact() on each of the arrays given after the record they belong to.
template <class R, class... A>
void compactSlotArrays(R&, A&... arrays)
{
    (arrays.compact(), ...);
}

// Gives up the heap blocks of the record's lazy arrays that hold only first
// values, so that copying the record copies none of them. For default
// records while they are built, which no other thread reads.
inline void compactLazyArrays(tySub& s)
{
    for (auto* t : {&s.sPLLogicalDev, &s.sPLTracks, &s.sLCLogicalDev, &s.sLCDBTrim}) t->compact();
    s.sPLDBTrim.compact();
    s.sPLMastDBLevel.compact();
    s.sLCReqdDBLevel.compact();
    s.sSFRCue.compact();
    s.aEDCueItem.compact();
    s.aDMXSendItem.compact();
    s.aCtrlSend.compact();
    compactSlotArrays(s, s.fPLTrimFactor, s.fPLMastBVLevel, s.fPLPan, s.fPLCurrBVLevel, s.fPLCurrPan,
                      s.nPLBassDevice, s.fLCReqdPan, s.nLCTime, s.fLCReqdLevel, s.fLCTrimFactor,
                      s.nLCLastDevNo, s.fLCInitBVLevel, s.fLCInitPan, s.fLCStartLevel, s.fLCStartPan,
                      s.fLCNewLevel, s.nLCTimePlayed);
}

// The memo settings a new memo sub-cue takes.
struct tyLastMemo {
    bool operator==(const tyLastMemo&) const = default;  // field by field
    int nMemoSubPtr{-1};            // memo sub-cue shown in the memo window
    int nMemoWindowRT{-1};          // the memo window's second run-time index
    bool bMemoContinuous{};
    int nMemoDisplayTime{};
    int nMemoDisplayWidth{};
    int nMemoDisplayHeight{};
    int nMemoPageColor{};
    int nMemoTextBackColor{};
    int nMemoTextColor{};
    int nMemoScreen{};
    bool bMemoResizeFont{};
};

// ---------------------------------------------------------------- level points

struct tyLvlPtItem {
    bool operator==(const tyLvlPtItem&) const = default;  // field by field
    std::string sLvlPtItemLogicalDev{}; // device of the item
    std::string sLvlPtItemTracks{}; // tracks of that slot
    int nLvlPtItemDevNo{}; // derived slot (-1 gone) and channel count
    int nLvlPtItemNrOfOutputChans{};
    bool bLvlPtItemInclude{true}; // device takes part
    float fLvlPtItemRelDBLevel{0.0f}; // level relative to the device's, dB
    float fLvlPtItemPan{0.0f}; // pan (stored as 0..1000)
    float fLvlPtItemLinkRelDBLevel{}; // reference for linked adjustments, not stored
};

struct tyLvlPt {
    bool operator==(const tyLvlPt&) const = default;  // field by field
    // Level points
    int nLvlPtTime{0}; // ms from the start of the file (written for type 5 only)
    int nLvlPtType{5}; // 1 UnusedBOF ... 3 Start, 4 FadeIn, 5 Std, 6 FadeOut, 7 End ... 9 UnusedEOF
    int nLvlPtId{-1}; // id from gnLastLevelPointId (from 501), not stored
    std::string sLvlPtLevelDesc{}; // descriptions shown
    std::string sLvlPtPanDesc{};
    int nMaxLvlPtItem{-1}; // last item index (-1); one item per device
    JixSlotArray<tyLvlPtItem, JIX_MAX_DEV_PER_AUD, 2> aItem{}; // one item per device
};

// Per-device state of the level-point run of a playing item.
struct tyLvlPtRun {
    bool operator==(const tyLvlPtRun&) const = default;  // field by field
    int nPrevLvlPtTime{}; // included point at or before the position: time in the file, type
    int nPrevLvlPtType{};
    float fPrevLvlPtLevel{}; // its level as a gain and its pan
    float fPrevLvlPtPan{};
    int nNextLvlPtTime{}; // first included point after the position
    int nNextLvlPtType{};
    float fNextLvlPtLevel{};
    float fNextLvlPtPan{};
    bool bLvlPtNoChange{}; // both points alike: nothing to slide
    bool bLvlPtOverridden{}; // a level change controls the device
    float fPrevLvlPtRelDBLevel{}; // the two points' levels relative to the device's, dB
    float fNextLvlPtRelDBLevel{};
};

// ---------------------------------------------------------------- item

struct tyAud {
    bool operator==(const tyAud&) const = default;  // field by field
    // Identity, links, labels
    int nAudId{-1}; // unique record id (counter from 400000); first field
    bool bExists{true}; // slot in use
    JixText sCue{}; // owning cue's label and owning sub-cue's number
    int nSubNo{};
    int nCueIndex{-1}; // owning cue and sub-cue
    int nSubIndex{-1};
    int nAudNo{-1}; // 1-based place in file order (-1 until placed)
    int nPlayNo{}; // 1-based place in play order (0 while drawn)
    int nPrevAudIndex{-1}; // file-order chain
    int nNextAudIndex{-1};
    int nPrevPlayIndex{-1}; // play-order chain (generatePlayOrder)
    int nNextPlayIndex{-1};
    JixText sAudLabel{}; // label used in logs and messages
    JixText sAudDescr{}; // description of an A or P item (built by generatePlayOrder)
    int nHoldAudPtr{-1}; // editor's held copy of this item (edit cancel)
    int nPnlSwitchIndex{}; // panel switch choice kept on the item
    int nPnlSwitchScope{};
    bool bAudTypeA{}; // copies of the owning sub-cue's type flags (derived)
    bool bAudTypeF{};
    bool bAudTypeI{};
    bool bAudTypeM{};
    bool bAudTypeP{};
    bool bAudTypeAorF{};
    bool bAudTypeAorP{};
    bool bAudTypeForP{};
    bool bLiveInput{}; // copy of the sub-cue's bLiveInput

    // File and media facts
    JixText sFileName{}; // full path opened (placeholders expanded)
    JixText sStoredFileName{}; // name as stored ("$(Cue)\" placeholder; "[Place Holder]" for a place holder)
    bool bAudPlaceHolder{}; // item without a file
    JixText sFileExt{}; // extension (lower-case compare)
    int nFileFormat{}; // 1 audio, 2 MIDI, 3 video, 4 still image, 5 live input, 0 unknown
    int nFileDataPtr{-1}; // entry in aFileData(); reset to -1 when the file changes
    int nFirstDev{-1}; // lowest and highest device slot in use, -1 and -2 none (setFirstAndLastDev)
    int nLastDev{-2};
    int nFirstIncludedDev{-1}; // the same over slots not ignored this run, -1 and -2 none
    int nLastIncludedDev{-2};
    int nIncludedDevCount{0};
    int nFirstInputDev{-1}; // first and last live-input slot in use, -1 and -2 none
    int nLastInputDev{-2};
    int nFileState{0}; // 1 media open, 0 closed
    bool bAudFileOpen{}; // file open for play
    JixText sPlayer{}; // what opened it: "?", "BASS", "VID", "PIC", "PLH", "RU-D"
    JixText sErrorMsg{}; // error text of state ERROR
    bool bFileNotFoundSet{}; // missing-file text set once
    JixText sFileTitle{}; // title tag; type text (grid column 10)
    JixText sFileType{};
    JixText sFileInfo{}; // upper-case extension and "w x h"
    int nFileDuration{}; // file length ms; read from the file
    bool bFileDurationSet{};
    int nFileChannels{}; // channels (0 unknown)
    int64_t qFileBytes{}; // decoded length in bytes; bytes of 10 s
    int64_t qBytesPer10Secs{};
    bool bPCMFile{}; // PCM WAV or AIFF; PCM WAV
    bool bWavPCMFile{};
    int nBytesPerFrame{}; // decoded-stream facts
    int nSampleRate{};
    int nBytesPerSecond{};
    int nStreamFreq{}; // opened stream's frequency and channels; float samples
    int nStreamChans{};
    bool bFloat{};
    bool bFileInfoKnown{}; // file details known
    int nSourceWidth{}; // picture or video size (aFileData Dimensions)
    int nSourceHeight{};
    bool bAudNewFile{false}; // a file was chosen by browsing; read by the production-folder menu
    bool bReopenReqd{}; // close and reopen on the main thread (loop setting changed)

    // Stored times, loops, fades (type F; partly A, P, I)
    int nStartAt{-2}; // start and end in the file (-1 end; still image: nEndAt is the display time)
    int nEndAt{-2};
    int nLoopStart{-2}; // loop points as edited (-3 start, -1 end)
    int nLoopEnd{-2};
    JixText sStartAtCPName{}; // file cue point a position came from
    JixText sEndAtCPName{};
    JixText sLoopStartCPName{};
    JixText sLoopEndCPName{};
    int64_t qStartAtSamplePos{-2}; // that cue point's sample position
    int64_t qEndAtSamplePos{-2};
    int64_t qLoopStartSamplePos{-2};
    int64_t qLoopEndSamplePos{-2};
    double dStartAtCPTime{-2.0}; // cue point time in seconds; negative = not from a cue point
    double dEndAtCPTime{-2.0};
    double dLoopStartCPTime{-2.0};
    double dLoopEndCPTime{-2.0};
    bool bContainsLoop{}; // item loops (LoopEnd also sets it on reading)
    int nLoopXFadeTime{-2}; // loop cross-fade ms
    int nNumLoops{-2}; // times the loop is heard
    bool bLoopLinked{}; // loop applies to linked items
    int nFadeInTime{-2}; // fade times
    int nFadeOutTime{-2};
    int nFadeInType{1}; // curve 1 std, 2 lin, 3 log, 4 linse, 5 logse, 6 exp
    int nFadeOutType{1};
    int nFadeInEntryType{0}; // fade given by 0 time or 1 "pos"
    int nFadeOutEntryType{0};
    int nFadeInMSPos{0}; // fade-in end (fade-out start) position ms, its cue point and sample position
    JixText sFadeInCPName{};
    int64_t qFadeInSamplePos{0};
    int nFadeOutMSPos{0};
    JixText sFadeOutCPName{};
    int64_t qFadeOutSamplePos{0};
    bool bFadeInPosTaken{}; // the position has given the fade time (once: later edits stand)
    bool bFadeOutPosTaken{};
    int nCueDuration{0}; // play length ; 0x7FFFFFF0 = no end
    float fRelLevel{80.0f}; // A/P item level relative to the sub-cue, percent
    int nTransType{0}; // transition to the next item: 0 none, 1 xfade, 2 mix, 3 wait; time ms
    int nTransTime{0};

    // Derived times and run-time positions
    int nAbsStartAt{}; // positions in file time with "not set" resolved
    int nAbsEndAt{};
    int nAbsLoopStart{};
    int nAbsLoopEnd{};
    int nAbsMin{}; // first and last file time that playing touches
    int nAbsMax{};
    int nRelStartAt{}; // positions relative to nAbsMin
    int nRelEndAt{};
    int nRelLoopStart{};
    int nRelLoopEnd{};
    int64_t qStartAtBytePos{}; // the positions in decoded bytes
    int64_t qEndAtBytePos{};
    int64_t qLoopStartBytePos{};
    int64_t qLoopEndBytePos{};
    int64_t qLoopStartBytes{}; // loop start in bytes (setBassLoopStart)
    bool bPlayContinuous{}; // item plays or stays shown until stopped
    bool bContinuous{}; // still image stays up until stopped (tag Continuous; the reader keeps a second copy)
    int nCurrStartAt{}; // positions in force for this run
    int nCurrEndAt{};
    int nCurrLoopStart{};
    int nCurrLoopEnd{};
    int nCuePos{}; // position shown: earlier passes + position in the pass
    int nRelFilePos{}; // position in the file relative to nAbsMin
    int nPrevPassesTime{}; // time of completed loop passes
    int nRelPassStart{}; // current pass start and end
    int nRelPassEnd{};
    int nLastCuePos{}; // nCuePos seen by the previous check
    int64_t qCurrFilePos{}; // position in player units (bytes audio, ms MIDI/other)
    int nFilePosOffset{}; // player-to-file offset: a file position is the player's less this
    int nFilePos{}; // position a repositioning leaves
    int nPreplayPos{}; // position set while not playing (server)
    int nManualOffset{}; // offset from a reposition; cleared by a stop
    bool bPlayFromPos{}; // positioned before play: continue from nRelFilePos
    bool bReposReqd{}; // channels to be set back to the start before play
    bool bRepositionedWhileStopped{}; // editor repositioned a stopped item
    int nStopReposAt{}; // position a replay stop returns to (editor)
    int nEditorPlayFromPos{}; // editor preview start; loop time played
    int nPlayedLoopTime{};
    bool bPLTestJumpDone{}; // the playlist editor's test jumped the item to its end part
    bool bEndFirstSeen{}; // gapless item first seen stopped
    int64_t qTimeEndFirstSeen{};

    // State, pauses, clocks, fades in progress
    int nAudState{}; // state (CueState codes)
    int nPrePauseAudState{}; // state before pauseAud
    tyShared<bool> bStopInProgress{}; // a stop works on the item (main thread); the control thread skips it
    // End sync or player reported the end: written by the audio engine's
    // thread, so every access is atomic (audPlayEndSyncOccurred).
    tyShared<bool> bPlayEndSyncOccurred{};
    tyShared<int64_t> qPlayEndSyncTime{}; // when it was raised (program clock), 0 while down
    bool bPlayNextAudDone{}; // next item in play order already started from this one
    bool bVideoPlayStarted{}; // video player started; stopped video cleared from its canvas
    bool bVideoEndCleared{};
    bool bPausedByPauseAll{}; // paused by pauseAll
    int64_t qTimeAudStarted{}; // when play was last started
    int64_t qPlayStartTime{}; // when it last started to play
    int64_t qPassStartTime{}; // when the current pass began
    int64_t qPLStepTime{}; // stamp of a next-item start; wait counted from it
    int64_t qTransWaitTime{}; // previous item's wait-transition time
    int nPLWaitRemaining{}; // ms left of a wait transition (state 5)
    int nTotalTimeOnPause{}; // ms paused since (re)start
    int64_t qTimePauseStarted{}; // current pause began
    int nPriorTimeOnPause{}; // pause total before the current pause
    int nPreFadeInTimeOnPause{}; // pause total when the fade began
    int nPreFadeOutTimeOnPause{};
    int nTimeOnPauseWhenPaused{}; // pause total when last paused
    int nCurrFadeInTime{-2}; // fade times in force (copies; time overrides change these)
    int nCurrFadeOutTime{-2};
    int64_t qTimeFadeInStarted{}; // fade-in start and its validity
    bool bTimeFadeInStarted{};
    int64_t qTimeFadeOutStarted{}; // fade-out start
    bool bTimeFadeOutStarted{};
    bool bFadeInStarted{}; // fades have been started; cleared while not playing
    bool bFadeOutStarted{};
    int64_t qTimeFadeOutEnds{}; // when the running fade-out ends (default = none)
    bool bFadeOutReqd{}; // fade-out requested; fade-out ≤ 500 ms
    bool bShortFadeOut{};
    int nFadeOutTailTime{}; // tail done as one slide; curve part (types 4, 5)
    int nFadeOutCurveTime{};
    bool bFadeOutTailStarted{}; // final slide started; fade-out runs as one slide
    bool bFadeOutSlideRunning{};
    int nFadeOutTimeBase{}; // video/picture fade-out clock
    int nFadeOutTimeNow{};
    int64_t qFadeOutClockStart{};
    bool bFadeOutClockRunning{};
    bool bAudFadeActive{}; // stepped level change (applyAudFade) running
    int64_t qAudFadeStart{}; // stepped change start and curve
    int nAudFadeType{};
    int64_t qAudFadeNextStep{}; // next applyAudFade step
    bool bInLoopXFade{}; // loop cross-fade in progress
    int64_t qLoopXFadeStartTime{}; // last loop cross-fade start
    int nLoopPassCount{}; // the pass through the loop now playing, from 1; 0 before the loop is reached
    bool bLoopReleased{}; // loop released
    bool bPosEventDone{}; // one-time position event raised; position sync armed; channels stopped
    bool bPosSyncArmed{};
    bool bChannelsStopped{};
    bool bLvlPtRunStarted{}; // level-point run marks
    bool bLvlPtFadeInSet{};
    bool bLvlPtRunSuspended{}; // level points not run this play
    bool bResumedWithFadeIn{}; // woken from hibernation with a fade-in
    bool bLeavingTarget{}; // faded or stopped because its output target went to another sub-cue's item

    // Per-device arrays [16] (slot d = 0 to 15)
    JixDevTextArray<> sLogicalDev{}; // logical output device (reader takes only the production's device names)
    JixDevTextArray<> sTracks{}; // track selection ("Dflt" not written)
    JixDevTextArray<"0"> sDBTrim{}; // trim text ("0dB" ... "-50") and its factor
    JixSlotArray<float, 16, 2, JixFirstIs<1>> fTrimFactor{};
    JixDevTextArray<"-INF"> sDBLevel{}; // level as dB text
    JixSlotArray<float, 16, 2> fSavedBVLevel{}; // level as stored (linear)
    JixSlotArray<float, 16, 2> fBVLevel{}; // item level as linear gain (with trims and adjustments); the level the audio library is given
    JixSlotArray<float, 16, 2> fPan{}; // pan as edited (audio files)
    JixSlotArray<float, 16, 2> fSavedPan{}; // pan as stored for live inputs and playlists
    JixSlotArray<int, 16, 2> nDevId{}; // production device id of the row, -1 none
    std::array<bool, 16> bIgnoreDev{}; // device ignored this run (setIgnoreDevInds)
    std::array<bool, 16> bDisplayPan = jixFilled<bool, 16>(true); // pan control applies (two-channel output; always for video)
    JixSlotArray<int, 16, 2, JixFirstIs<-1>> nDevMapDevPtr{}; // device-map device of the slot
    JixSlotArray<float, 16, 2> fBaseLevel{}; // level and pan in force before fades and level changes (A/P: sub-cue level × fRelLevel/100 and the sub-cue pan; F: own level and pan)
    JixSlotArray<float, 16, 2> fBasePan{};
    JixSlotArray<float, 16, 2> fCurrLevel{}; // current volume and pan of the main channel
    JixSlotArray<float, 16, 2> fCurrPan{};
    JixSlotArray<float, 16, 2> fCurrAltLevel{}; // alternate channel level in a loop cross-fade; audible total (faders)
    JixSlotArray<float, 16, 2> fCurrTotalLevel{};
    JixSlotArray<float, 16, 2> fFadeOutStartLevel{}; // total level when the fade-out started
    std::array<bool, 16> bLevelAdjusted{}; // level or pan moved while playing
    std::array<bool, 16> bPanAdjusted{}; // pan moved on a panel, per device
    JixSlotArray<float, 16, 2> fPnlLevel{}; // level set on a display panel
    JixSlotArray<float, 16, 2> fPanelLevel{};
    std::array<bool, 16> bDSPPan{}; // pan applied by the dspPan sample procedure
    JixSlotArray<float, 16, 2> fDSPPan{};
    JixSlotArray<int, 16, 2> nMonoDSP{}; // mono-fold procedure 0, 1 left, 2 right
    std::array<bool, 16> bDevFadeInPending{}; // device fades in from silence on resume (woken hibernation)
    JixSlotArray<float, 16, 2, JixFirstIs<-2>> fDevReqdLevel{}; // level asked for the device by a level adjustment, -2.0 none
    std::array<bool, 16> bLCLevelSet{}; // a level change has set the target level/pan the item moves to
    std::array<bool, 16> bLCPanSet{};
    JixSlotArray<float, 16, 2> fLCTargetLevel{};
    JixSlotArray<float, 16, 2> fLCTargetPan{};
    JixSlotArray<float, 16, 2> fAudFadeStartLevel{}; // stepped level change per device
    JixSlotArray<float, 16, 2> fAudFadeStartPan{};
    JixSlotArray<float, 16, 2> fAudFadeTargetLevel{};
    JixSlotArray<float, 16, 2> fAudFadeTargetPan{};
    JixSlotArray<int, 16, 2> nAudFadeTime{};
    std::array<bool, 16> bAudFadeDevDone{};
    std::array<float, 16> fLoopXFadeLevel{}; // outgoing loop level; base of level-shortcut adjustment; level-point run's level and pan
    JixSlotArray<float, 16, 2> fAdjustBaseLevel{};
    JixSlotArray<float, 16, 2> fLvlPtLevel{};
    JixSlotArray<float, 16, 2> fLvlPtPan{};

    // Streams, syncs, gapless sequences, links
    int nSourceChannel{}; // decoding source stream; second source of a cross-faded loop
    int nAltSourceChannel{};
    bool bSplitStreams{}; // device channels are split streams
    int nMatrixInputs{}; // matrix columns; render-ahead ms; file-memory entry; byte position after open; server-side info stream
    int nUpdateBufLen{};
    int nFileMemPtr{-1};
    int64_t qPosAfterOpen{};
    int nInfoStream{};
    int nLoopXFadeSync{}; // sync handles
    int nLoopEndSync{};
    int nLoopMixTimeSync{};
    int nLoopXFadeSyncAlt{};
    int nLoopEndSyncAlt{};
    int nPosEndSync{};
    int nPosEndSyncAlt{};
    int nEndSync{};
    int nEndSyncAlt{};
    int nLinkPosSync{};
    bool bGapless{}; // member of a gapless sequence; its record; its stream handle (0 none)
    int nGaplessSeqPtr{-1};
    int nGaplessStream{};
    bool bGaplessChanged{}; // gapless fields changed at the last set-up
    int nNextGaplessAudPtr{-1}; // gapless chain and sync marks
    bool bAddedByGaplessSync{};
    bool bStartedByGaplessSync{};
    bool bGaplessStartTimed{};
    bool bGaplessEndSyncOccurred{};
    // The level (-1.0 none) and pan (-101.0 none) of each device's channel
    // from the item's join in its gapless sequence: its channels are the
    // sequence's, so the end sync that starts the item sets them there.
    std::array<float, 16> fGaplessJoinLevel = jixFilled<float, 16>(-1.0f);
    std::array<float, 16> fGaplessJoinPan = jixFilled<float, 16>(-101.0f);
    int nLinkedToAudPtr{-1}; // link root this item plays with, -1 none
    int nLinkedAudCount{}; // on a root: count and lowest linked item
    int nFirstLinkedAudPtr{-1};
    bool bSetLinksReqd{}; // library links to be made
    bool bResyncLinksReqd{}; // root to be resynchronised when the editor closes
    bool bLevelSetByLC{}; // levels last set by a level change, and which
    int nLevelSetByLCSubPtr{-1};
    bool bPlayingLevelAdjusted{}; // level shortcuts adjusted the item, by how many dB
    float fPlayingLevelAdjustDB{};

    // Video and still-image fields (type A items)
    int nXPos{0}; // position -5000..5000
    int nYPos{0};
    int nSize{0}; // size -500..500 (stored negated)
    int nAspect{0}; // aspect adjustment
    int nAspectRatioType{0}; // 0 Original ... 6 Custom; custom value
    int nAspectRatioHVal{0};
    int nRotate{0}; // rotation (multiple of 90); flip bits 1 H, 2 V
    int nFlip{0};
    bool bLogo{}; // logo of its target; may overlay a playing picture (no panel control)
    bool bOverlay{};
    bool bFullScreen{}; // older full-screen option
    int nVidPicTarget{}; // output target 1 (preview), 2 to 9 screens
    int nVideoPlaybackLibrary{}; // library that opened it: 2 xVideo, 3 DirectShow, 4 TVideoGrabber
    int nMainVideoId{0}; // player ids on screens, on the preview, playing channel
    int nPreviewVideoId{0};
    // The player's end callback (its own thread) looks for the item by it.
    tyShared<int> nPlayingVideoId{0};
    int nMainTVGIndex{-1}; // capture-library control slots
    int nPreviewTVGIndex{-1};
    int nPlayingTVGIndex{-1};
    bool bVideoPrimeReqd{}; // priming request and target
    int nVideoPrimeTarget{-1};
    int nTimeLineId{-1}; // time line of a gapless clip (negative none)
    bool bGaplessVideo{}; // clip of a gapless video sequence
    bool bSeekFrameOffset{}; // frame grab 40 ms later (wmv, mp4, mpeg); end margin 500 for wmv
    int nEndFadeMargin{};
    int nMonitorWindowId{-1}; // monitor window index; alpha last applied
    int nLastAlpha{100};
    int nCanvasNo{}; // canvas and monitor canvas
    int nMonitorCanvasNo{};
    int nDisplayLeft{}; // display rectangle in the canvas
    int nDisplayTop{};
    int nDisplayWidth{};
    int nDisplayHeight{};
    int nLoadImageNo{0}; // loaded and rotated pictures (full and positioning preview)
    int nRotatedImageNo{0};
    int nPosLoadImageNo{0};
    int nPosRotatedImageNo{0};
    int nMainImageNo{0}; // fitted images for screens, preview, timeline
    int nPreviewImageNo{0};
    int nTimeLineImageNo{0};
    bool bReloadImage{}; // picture to be loaded again
    bool bRotateReqd{}; // rotated image to be made again
    bool bPosRotateReqd{};
    bool bRefitReqd{}; // fitted image / display rectangle to be made again
    int nImageCachePtr{-1}; // image-cache entry used
    bool bPictureShown{}; // picture shown; picture is the shell thumbnail; codec warning given
    bool bFrameIsThumbnail{};
    bool bCodecWarningShown{};
    bool bPlayXVideoReqd{}; // video and blender run-time marks
    bool bReassignVideoWindow{};
    bool bHidePictureOnFadeOut{};
    bool bDelayHide{};
    bool bFadeToPrimary{}; // picture fading to the primary
    bool bVideoOpenFailed{}; // player could not open the file
    bool bUseHeldVideoPos{}; // position held while repositioning
    int nHeldVideoPos{};

    // Live-input items (type I)
    JixDevTextArray<> sInputLogicalDev{}; // live-input logical device of input slot i
    JixDevTextArray<"-INF"> sInputDBLevel{}; // input level, dB and linear
    JixSlotArray<float, 16, 2> fInputBVLevel{};
    std::array<bool, 16> bInputOff{}; // input switched off by this item
    std::array<bool, 16> bInputTurnedOff{}; // switched off by a later live-input item
    JixSlotArray<int, 16, 2, JixFirstIs<-1>> nInputDevMapDevPtr{}; // device-map device of input i
    int nInputsOnCount{}; // inputs on and off (setInputOnOffCounts)
    int nInputsOffCount{};

    // Audio-server fields
    JixText sPlayableFile{}; // file the server plays; playable without conversion
    bool bServerPlayable{};
    bool bNoPChans{}; // too few free playbacks at the last open
    int nPChansReqd{}; // playbacks needed and claimed
    int nPChansAssigned{};
    int nPrimaryPChan{-1}; // primary playback of set 1 and 2; poll-reply key
    int nPrimaryPChan2{};
    JixText sPrimaryPChan{};
    JixText sPrimaryPChan2{};
    JixText sPChanList{}; // the set's playbacks
    JixText sPChanList2{};
    JixDevTextArray<> sPXChanLeft{}; // crosspoint lists per device
    JixDevTextArray<> sPXChanRight{};
    JixDevTextArray<> sPXChanLeft2{};
    JixDevTextArray<> sPXChanRight2{};
    std::array<bool, 16> bDevStereo{}; // device has a right list
    JixText sPXChanList{}; // every crosspoint of set 1, set 2
    JixText sPXChanList2{};
    JixText sSetGainCmd{}; // gain commands; send at start
    JixText sSetGainCmd2{};
    JixText sFollowUpGainCmd{}; // exact gains the control thread sends when a fade-in on the gain table ends
    bool bGainPending{};
    JixText sInputChanList{}; // live-input server channels and crosspoints
    JixText sInputXChanList{};
    JixDevTextArray<> sInputXChanLeft{};
    JixDevTextArray<> sInputXChanRight{};
    int nInputChans{};
    JixSlotArray<int, 16, 2, JixFirstIs<-1>> nOutputDevPtr{}; // live input: device-map device of output d
    JixText sSyncPChanList{}; // lists joined with linked items for grouped starts
    JixText sSyncPChanList2{};
    JixText sSyncPXChanList{};
    JixText sSyncPXChanList2{};
    JixText sSyncInputChanList{};
    JixText sSyncInputXChanList{};
    JixText sSyncSetGainCmd{};
    int nLoopSyncPoint{-1}; // sync-point slots of a cross-faded loop; last cross-fade start
    int nLoopEndSyncPoint{-1};
    int64_t qXFadeStartTime{};
    int nFilePlaybackPtr{-1}; // primary server playbacks to free with the item, -1 none
    int nAltFilePlaybackPtr{-1};
    bool bSMSPlaying{}; // server play state and playlist gain texts
    bool bSMSOtherSetHeld{}; // a cross-faded loop's fading-out set paused with the item
    bool bSetSMSGainsReqd{};
    JixText sSMSLastPLSetCmd{};
    JixText sSMSPLSetCmd{};
    int nSMSPushedPos{-1}; // a position given to the item, read once in place of the server's; -1 none
    int64_t qSMSPosTime{}; // the server's position is read from a status no older than this

    // channels per device; library handles are 0 for none
    JixSlotArray<int, 16, 2> nChannel{};
    JixSlotArray<int, 16, 2> nAltChannel{};           // cross-fade channel of a loop
    JixSlotArray<int, 16, 2> nDirectFlags{};
    JixSlotArray<int, 16, 2> nDecodeFlags{};
    JixSlotArray<int, 16, 2, JixFirstIs<-1>> nMixerStreamPtr{};
    std::array<bool, 16> bUseMatrix{};
    JixSlotArray<std::array<float, 16>, 16, 2> aMatrix{};
    JixSlotArray<int, 16, 2> nMatrixOutputs{};
    JixSlotArray<int, 16, 2> nMatrixFirstOutput{};
    JixSlotArray<int, 16, 2> nMatrixParentOutputs{};
    JixSlotArray<float, 16, 2> fMatrixGain{};
    std::array<bool, 16> bStopSliding{};
    std::array<bool, 16> bAltStopSliding{};
    std::array<bool, 16> bStopSubMark{};
    JixSlotArray<int, 16, 2, JixFirstIs<-1>> nBassDevice{};  // 0 is the no-sound device
    std::array<bool, 16> bAsioDev{};
    JixSlotArray<int, 16, 2, JixFirstIs<-1>> nBassASIODevice{};  // ASIO device number of the slot, -1 none
    std::array<bool, 16> bCreativeDev{};
    std::array<bool, 16> bWASAPIDev{};

    // MIDI-file items of a control-send FILE message
    JixText sMidiAlias{};
    JixText sMidiMode{};
    int nMidiPhysDevPtr{-1};

    // level points
    int nLvlPtLvlSel{0};            // 0 LvlIndiv, 1 LvlSync, 2 LvlLink
    int nLvlPtPanSel{0};            // 0 PanUseAudDev, 1 PanIndiv, 2 PanSync
    int nMaxLevelPoint{-1};         // last point in use
    std::vector<tyLvlPt> aPoint{};  // sorted by time
    int nCurrLvlPtIndex{-1};
    JixSlotArray<tyLvlPtRun, 16, 2> aLvlPtRun{};
    int nLvlPtRunNextTime{};
    bool bLvlPtRunApply{};
};

inline void compactLazyArrays(tyAud& a)
{
    for (auto* t : {&a.sLogicalDev, &a.sTracks, &a.sInputLogicalDev, &a.sPXChanLeft, &a.sPXChanRight,
                    &a.sPXChanLeft2, &a.sPXChanRight2, &a.sInputXChanLeft, &a.sInputXChanRight})
        t->compact();
    a.sDBTrim.compact();
    a.sDBLevel.compact();
    a.sInputDBLevel.compact();
    a.aMatrix.compact();
    a.aLvlPtRun.compact();
    compactSlotArrays(a, a.fTrimFactor, a.fSavedBVLevel, a.fBVLevel, a.fPan, a.fSavedPan, a.nDevId,
                      a.nDevMapDevPtr, a.fBaseLevel, a.fBasePan, a.fCurrLevel, a.fCurrPan, a.fCurrAltLevel,
                      a.fCurrTotalLevel, a.fFadeOutStartLevel, a.fPnlLevel, a.fPanelLevel, a.fDSPPan,
                      a.nMonoDSP, a.fDevReqdLevel, a.fLCTargetLevel, a.fLCTargetPan, a.fAudFadeStartLevel,
                      a.fAudFadeStartPan, a.fAudFadeTargetLevel, a.fAudFadeTargetPan, a.nAudFadeTime,
                      a.fAdjustBaseLevel, a.fLvlPtLevel, a.fLvlPtPan, a.fInputBVLevel, a.nInputDevMapDevPtr,
                      a.nOutputDevPtr, a.nChannel,
                      a.nAltChannel, a.nDirectFlags, a.nDecodeFlags, a.nMixerStreamPtr, a.nMatrixOutputs,
                      a.nMatrixFirstOutput, a.nMatrixParentOutputs, a.fMatrixGain, a.nBassDevice,
                      a.nBassASIODevice);
}

// ---------------------------------------------------------------- file information

struct tyFileData {
    bool operator==(const tyFileData&) const = default;  // field by field
    std::string sStoredFileName{};  // name as stored, "$(Cue)" placeholder (tag FileName)
    std::string sFileModified{};    // last-write time "%yyyy-%mm-%dd %hh:%ii:%ss"
    int64_t qFileSize{0};           // bytes; -1 file missing
    std::string sFileType{};
    std::string sFileTitle{};
    int nSourceWidth{0};            // tag Dimensions, written "w x h" when both >= 1
    int nSourceHeight{0};
    int nFileDuration{0};           // ms; equal to the default = not analysed
    int nFileChannels{0};
    bool bWanted{};                 // used by an item of the production being saved or exported
    bool bGraphReloadReqd{};        // graph to be read again
    bool bFileChanged{};            // file changed on disk
    int nGraphImageNo{};            // cached graph image

    // File-information record aFileData()
    int64_t qBytesPer10Secs{}; // decoded stream facts (not stored)
    int64_t qFileBytes{};
    std::string sFullFileName{}; // full path, the search key
    bool bPCMFile{}; // PCM WAV or AIFF; PCM WAV
    bool bWavPCMFile{};
    int nSamplesArrayState{}; // 0 not loaded, 2 loading, 3 loaded
    bool bLoadForSlider{}; // load request of a progress slider; cancel the running load
    bool bCancelLoad{};
    int nSampleRate{}; // set after a completed load
    int64_t qFileSamples{};
    float fNormalizeFactor{};
    int nMaxInnerWidth{40000}; // graph width limit (setMaxInnerWidthForFile)
    int nPeakAndMinDataPopulateState{}; // slices to be read again when 0
};

// ---------------------------------------------------------------- production header

// Audio output (type 0) or MIDI playback (type 1) logical device.
struct tyAudioLogicalDev {
    bool operator==(const tyAudioLogicalDev&) const = default;  // field by field
    std::string sLogicalDev{};      // empty = free entry
    int nDevType{-1};               // -1 free
    int nDevId{};                   // stable id for this run, not stored
    int nNumChans{};
    bool bAutoInclude{};
    std::string sDfltDBTrim{"0"};
    std::string sDfltDBLevel{};     // text of -3.0 dB, set with the production's level globals
    float fDfltPan{0.0f};
    // run time and editor
    int nPhysDevPtr{-1};
    bool bNodevice{};
    int nBassDevice{-1};
    int nBassASIODevice{-1};
    bool bASIODev{};
    int nSpeakerFlags{};
    int nPhysOutputs{};
    float fDfltBVLevel{};
    float fDfltTrimFactor{1.0f};
    std::string sOrigLogicalDev{};
    bool bDevChanged{};
};

struct tyVidAudLogicalDev {
    bool operator==(const tyVidAudLogicalDev&) const = default;  // field by field
    std::string sLogicalDev{};
    int nDevType{-1};
    int nDevId{};
    int nNumChans{};
    bool bAutoInclude{};
    std::string sDfltDBTrim{"0"};
    std::string sDfltDBLevel{};
    float fDfltPan{0.0f};
    int nPhysDevPtr{-1};
    bool bNodevice{};
    int nBassDevice{-1};
    int nBassASIODevice{-1};
    bool bASIODev{};
    float fDfltBVLevel{};
    float fDfltTrimFactor{1.0f};
    std::string sOrigLogicalDev{};
    bool bDevChanged{};
};

struct tyVidCapLogicalDev {
    bool operator==(const tyVidCapLogicalDev&) const = default;  // field by field
    std::string sLogicalDev{};
    int nDevType{-1};
    int nDevId{};
    bool bAutoInclude{};
    int nPhysDevPtr{-1};
    std::string sOrigLogicalDev{};
    bool bDevChanged{};
};

struct tyLiveInputLogicalDev {
    bool operator==(const tyLiveInputLogicalDev&) const = default;  // field by field
    std::string sLogicalDev{};
    int nDevType{-1};               // 13 LiveInput, -1 free
    int nDevId{};
    int nNumInputChans{};
    std::string sDfltInputDevDBLevel{};  // text of -3.0 dB
    float fDfltInputDevLevel{};
    int nPhysDevPtr{-1};
    bool bNodevice{};
    int nPhysInputs{};
    std::string sOrigLogicalDev{};
    bool bDevChanged{};
};

struct tyInGrpDev {
    bool operator==(const tyInGrpDev&) const = default;  // field by field
    int nDevType{-1};
    std::string sLogicalDev{};
};

struct tyInGrp {
    bool operator==(const tyInGrp&) const = default;  // field by field
    std::string sInGrpName{};
    int nInGrpId{};
    int nLastMemberNo{-1};
    std::array<tyInGrpDev, JIX_MAX_IN_GRP_DEV> aInGrpDev{};
    std::string sOrigLogicalDev{};
    bool bDevChanged{};
};

struct tyLightingLogicalDev {
    bool operator==(const tyLightingLogicalDev&) const = default;  // field by field
    std::string sLogicalDev{};
    int nDevType{-1};               // 4 DMXOut
    int nDevId{};
    std::string sOrigLogicalDev{};
    bool bDevChanged{};
};

// A response to an incoming network message.
struct tyMsgResponse {
    bool operator==(const tyMsgResponse&) const = default;  // field by field
    std::string sReceiveMsg{};
    std::string sReceiveMsgComparable{};  // run time: the text as compared
    int nMsgAction{0};                    // 1 none, 2 reply, 3 ready; 0 none chosen (a slot not in use)
    std::string sReplyMsg{};
};

// Control-send logical device (MIDI out, serial out, network out, HTTP).
struct tyCtrlSendLogicalDev {
    bool operator==(const tyCtrlSendLogicalDev&) const = default;  // field by field
    std::string sLogicalDev{};      // empty = free entry
    int nDevType{-1};               // 4 DMXOut, 5 MIDIOut, 6 RS232Out, 7 NetworkOut, 8 HTTPRequest
    int nDevId{};                   // stable id, not stored
    int nDelay{-2};                 // delay ms
    bool bForMTC{};                 // MIDI out used for timecode
    int nDataBits{8};               // serial settings
    float fStopBits{1.0f};
    int nParity{0};
    int nBaudRate{9600};
    int nHandshaking{3};
    int nRTSEnable{0};
    int nDTREnable{0};
    int nRemoteDev{0};              // 0 Any, 1 another instance, 2 PJLink, 3 X32, 4 X32 Compact, 5 OSC-Other, 6 LightFactory
    int nNetworkProtocol{0};        // 0 TCP, 1 UDP
    int nNetworkRole{0};            // 0 client, 1 server, 2 dummy
    int nDelayBeforeReloadNames{100};  // X32 name-reload delay ms
    std::array<tyMsgResponse, JIX_MAX_MSG_RESPONSE> aMsgResponse{};
    int nMaxMsgResponse{-1};        // last response in use
    bool bReplyMsgAddCR{true};
    bool bReplyMsgAddLF{false};
    std::string sHTTPStart{};       // common start of HTTP requests
    std::string sOrigLogicalDev{};
    bool bDevChanged{};
};

// A cue-control MIDI command of one command type.
struct tyMidiCommand {
    bool operator==(const tyMidiCommand&) const = default;  // field by field
    int nMidiCmd{-1};
    int nMidiCC{-1};
    int nMidiVV{-1};                // -99 any
    int nMidiCmdRT{-1};             // run time
};

// Serial settings.
struct tyRS232 {
    bool operator==(const tyRS232&) const = default;  // field by field
    int nDataBits{8};
    float fStopBits{1.0f};
    int nParity{0};
    int nBaudRate{9600};
    int nHandshaking{3};
    int nRTSEnable{0};
    int nDTREnable{0};
    int nInBufferSize{1024};        // passed when the port is opened
    int nOutBufferSize{1024};
};

// A cue-control DMX command: the DMX channel of one command type.
struct tyDMXCommand {
    bool operator==(const tyDMXCommand&) const = default;  // field by field
    int nDMXChannel{-1};
};

// Cue-control logical device ("C1" to "C4", the name is not stored).
struct tyCueCtrlLogicalDev {
    bool operator==(const tyCueCtrlLogicalDev&) const = default;  // field by field
    std::string sLogicalDev{};
    int nDevType{-1};               // 9 MIDIIn, 10 RS232In, 11 NetworkIn, 12 DMXIn
    int nDevId{};
    int nCtrlMethod{0};             // 1 MTC, 2 MSC, 3 MMC, 4 ON ... 10 Custom
    int nMidiChannel{};
    int nMidiDevId{};               // MSC/MMC device id
    int nMscCommandFormat{};
    int nGoMacro{};
    std::array<tyMidiCommand, JIX_MAX_CUE_CTRL_CMD> aMidiCommand{};
    int nDataBits{8};               // serial settings
    float fStopBits{1.0f};
    int nParity{0};
    int nBaudRate{9600};
    int nHandshaking{3};
    int nRTSEnable{0};
    int nDTREnable{0};
    int nDMXPref{0};                // notation
    int nDMXTrgCtrl{0};             // trigger rule
    int nDMXTrgValue{255};
    std::array<int, JIX_MAX_DMX_CTRL_CMD> aDMXCommand = jixFilled<int, JIX_MAX_DMX_CTRL_CMD>(-1);  // DMX channel per command, -1 none
    int nRemoteDev{0};              // 0 Any, 1 another instance, 2 X32, 3 X32 Compact, 4 LightFactory
    int nNetworkProtocol{0};
    int nNetworkRole{1};            // server
    int nNetworkMsgFormat{0};       // 0 ASCII, 1 OSC
    std::array<int, JIX_MAX_X32_CMD> aX32Btn{};  // X32 button per cue command, 0 none
};

struct tyProd {
    bool operator==(const tyProd&) const = default;  // field by field
    // Identity, device map, master level
    int nProdRef{-1}; // run-time number of the production
    std::string sTitle{}; // title
    std::string sProdId{}; // production id (seconds since 2005-01-01 as hex)
    std::string sDevMapFile{}; // path of the device-map file
    std::string sDevMapName{}; // selected device map
    int nDevMapPtr{-1}; // selected map; control map (setDevMapPtrs)
    int nDevMapCPtr{-1};
    float fMasterLevel{1.0f}; // master fader level (linear)
    std::string sMasterDBVolume{"0.0"}; // master level as dB text (reader does not raise it to -75)
    int nNodeKey{}; // key of the production node in the editor tree

    // General settings, defaults and run-time settings
    int nCueLabelIncrement{1}; // 1, 2, 3, 4, 5, 10, 20, 50, 100, 1000
    bool bLabelsUCase{true}; // labels upper case; labels frozen
    bool bLabelsFrozen{false};
    bool bEnableMidiCue{false}; // show the MIDI/DMX cue field
    int nDefFadeInTime{-2}; // defaults for new F, I, loops, S
    int nDefFadeOutTime{-2};
    int nDefFadeInTimeI{-2};
    int nDefFadeOutTimeI{-2};
    int nDefLoopXFadeTime{-2};
    int nDefSFRTimeOverride{-2};
    int nDefDMXFadeTime{-2}; // default DMX fade time
    int nDefSFRAction{0}; // older files only
    int nDefOutputScreen{2}; // 2 to 9
    int nRunMode{0}; // 0 Linear ... 4 Both_All
    int nVisualWarning{-2}; // -2 none, ms, -3 count down, -4 count up
    int nVisualWarningFormat{0}; // 0 seconds, 1 time, 2 hh:mm:ss
    bool bPreLoadNextManualOnly{false}; // run-time options
    bool bNoPreLoadVideoHotkeys{false};
    bool bStopAllInclHib{false};
    int nFocusPoint{0}; // 0 NextManual, 1 Playing
    int nGridClickAction{0}; // 0 GoToCue, 1 GoBtnOnly, 2 Ignore
    int nMaxDBLevel{0}; // 0 or 12 (other values act as 0)
    int nMVIncrements{30}; // master-fader key increments; derived step 75/increments dB
    float fMVIncrementDB{2.5f};
    int nResetTOD{-1}; // seconds after midnight of the daily reset, -1 never
    bool bProdTimerSaveHist{false}; // production-timer history options
    bool bProdTimerTimeStampHist{false};
    std::string sTestDBLevel{"-6.0"}; // test-tone level
    float fTestToneLevel{};
    std::string sVidAudTestDBLevel{"-6.0"}; // older files only
    float fVidAudTestLevel{};
    std::string sVidAudTestFile{};
    std::string sOutputDevForLiveTest{}; // output for the live-input test
    std::string sPreviewDevice{}; // device for editor previews
    float fPreviewLevel{1.0f}; // preview level (written with 3 decimals; -1 "(no change)")
    int nGUISpeedLimiter{}; // display-refresh limit while videos play (negative: none); older files
    int nCurrHotkeyBank{0}; // current hotkey bank (not saved; reset to 0 on read)
    bool bPreOpenNonLinearCues{}; // derived: run mode 2 or 4
    bool bAnyMidiCue{}; // derived: a cue has a MIDI/DMX cue number
    std::array<int, 16> nLastInGrpDev{}; // derived: last named member per input group, -1 none

    // Time profiles
    std::array<std::string, 4> sTimeProfile = jixFilled<std::string, 4>(""); // profile names (blank = free)
    std::string sDefaultTimeProfile{}; // profile current when opened
    std::array<std::string, 7> sDefaultTimeProfileForDay = jixFilled<std::string, 7>(""); // per weekday, 0 Sunday

    // logical devices per device group
    std::array<tyAudioLogicalDev, JIX_MAX_AUDIO_LOGICAL_DEV> aAudioLogicalDevs{};
    std::array<tyVidAudLogicalDev, JIX_MAX_VIDAUD_LOGICAL_DEV> aVidAudLogicalDevs{};
    std::array<tyVidCapLogicalDev, JIX_MAX_VIDCAP_LOGICAL_DEV> aVidCapLogicalDevs{};
    std::array<tyLiveInputLogicalDev, JIX_MAX_LIVE_INPUT_LOGICAL_DEV> aLiveInputLogicalDevs{};
    std::array<tyInGrp, JIX_MAX_IN_GRP> aInGrps{};
    std::array<tyLightingLogicalDev, JIX_MAX_LIGHTING_LOGICAL_DEV> aLightingLogicalDevs{};
    std::array<tyCtrlSendLogicalDev, JIX_MAX_CTRL_SEND_LOGICAL_DEV> aCtrlSendLogicalDevs{};
    std::array<tyCueCtrlLogicalDev, JIX_MAX_CUE_CTRL_LOGICAL_DEV> aCueCtrlLogicalDevs{};
};

// ---------------------------------------------------------------- device maps

struct tyDevMap {
    bool operator==(const tyDevMap&) const = default;  // field by field
    // Device-map record (gaDevMap)
    std::string sDevMapName{}; // map name ("*DevMapC*" for an unnamed control map)
    int nDevMapId{}; // identity for this run
    bool bDevMapC{}; // control map (lighting, control send, cue control)
    int nAudioDriver{0}; // 1 BASS_DS, 2 BASS_WASAPI, 3 BASS_ASIO, 4 SMS_ASIO; 0 not set
    int nOrigAudioDriver{}; // editor copy: driver as loaded or last applied
    int nFirstDevIndex{-1}; // heads of the device and input-group chains
    int nFirstLiveGrpIndex{-1};
    int nLastDevIndex{-1}; // last device of the map's chain
    bool bNewDevMap{}; // created this run and not applied; to be removed
    bool bMarkedForDelete{};
};

struct tyInputEQBand {
    bool operator==(const tyInputEQBand&) const = default;  // field by field
    bool bEQBandSelected{};
    std::string sEQGainDB{"0.0"};
    int nEQFreq{};                  // band 1 150 Hz, band 2 600 Hz (set by the default record)
    float fEQQ{4.0f};
};

struct tyDev {
    bool operator==(const tyDev&) const = default;  // field by field
    // Device record (gaDev), by block
    int nDevGrp{0}; // device group 1 to 8 (0 none)
    int nDevType{-1}; // device type 0 to 13
    bool bExists{}; // entry in use
    int nDevMapId{-1}; // owning map
    int nNextDevIndex{-1}; // chain of the map
    int nPrevDevIndex{-1};
    std::string sLogicalDev{}; // production's logical device
    std::string sPhysicalDev{}; // physical device name
    std::string sOrigPhysicalDev{}; // editor copy: as loaded or last applied
    std::string sStoodInFor{}; // output on a stand-in this run: the device its map names, and
    std::string sStandIn{};    // the stand-in's name while it holds the output
    int nDevId{-1}; // id of the production's logical device
    int nPhysDevPtr{-1}; // bound physical device in its type's table, -1 not found
    int nDevState{0}; // 0 not checked, 1 usable, 2 failed
    bool bPhysDevFound{}; // found at mixer creation; open serial port when the map completes; repeats a name; added in the editor
    bool bRS232InitReqd{};
    bool bDuplicateDev{};
    bool bNewDev{};
    bool bDummy{}; // bound to a dummy port
    bool bIgnoreDevThisRun{}; // ignore this missing device this run; given the no-sound device with 2 outputs
    bool bSpeakersAssumed{};
    std::string sOutputs{}; // output range ("3", "1-2", "L", "R", "L-R"; video audio "L-R")
    int nFirst1BasedOutputChan{0}; // derived from sOutputs (video audio: 2 channels)
    int nNrOfOutputChans{0};
    int nFirst0BasedOutputChan{0};
    int nSMSFirstOutputChan{}; // outputs on the audio server
    std::string sSMSOutputChans{};
    int nDelayTime{0}; // output delay ms
    std::string sDevDBLevel{"0.0"}; // output gain
    float fDevOutputGain{1.0f};
    bool bFaderOrigSaved{}; // faders-window state
    std::string sFaderOrigDBLevel{};
    float fFaderOrigGain{};
    int nFaderState{};
    bool bFaderSoloMute{};
    bool bASIODev{}; // copies from the bound physical device
    int nBassDevice{-1};
    int nBassASIODevice{-1};
    int nBassDecodeDevice{-1};
    bool bCreativeCard{};
    int nBassSpeakerFlags{0}; // speaker flags for the output pair
    bool bDevLost{}; // lost-device mark; test-tone channel
    int nTestChan{0};
    int nFirstASIOChan{0}; // ASIO channel range
    int nLastASIOChan{0};
    int nMixerStreamPtr{-1}; // mixer stream; device whose ASIO output it shares
    int nMergedIntoDevPtr{-1};
    std::string sMergedPhysDev{}; // physical device of the device merged into
    bool bWASAPIDev{}; // bound to a WASAPI device
    bool bNoSoundDev{}; // bound to the no-sound device
    int nVUChanCount{0}; // meter channel list
    std::array<int, JIX_MAX_VU_CHAN> aVUChan{};
    std::array<int, JIX_MAX_VU_CHAN> aVUChanSel{};
    std::string sInputs{}; // input range and derived channels
    int nFirst1BasedInputChan{0};
    int nNrOfInputChans{0};
    int nFirst0BasedInputChan{0};
    int nSMSFirstInputChan{}; // inputs on the audio server
    std::string sSMSInputChans{};
    int nInputDelayTime{0}; // input delay ms
    std::string sInputDBLevel{"0.0"}; // input gain
    float fInputGain{1.0f};
    bool bFaderInOrigSaved{}; // faders-window state for the input
    std::string sFaderInOrigDBLevel{};
    float fFaderInOrigGain{};
    int nFaderInState{};
    bool bFaderInSoloMute{};
    bool bInputEQOn{}; // low cut or a band selected
    bool bInputLowCutSelected{}; // low cut on; frequency Hz
    int nInputLowCutFreq{100};
    std::array<tyInputEQBand, 2> aInputEQBand{}; // EQ bands 1 and 2
    int nMidiPortNo{-1}; // MIDI-in port of the bound port
    int nNetworkControlPtr{-1}; // its network control entry
    std::string sMidiConnectName{}; // MIDI-out connection name
    int nMidiChannel{0}; // MIDI cue-control settings
    int nMidiCtrlMethod{0};
    int nMidiDevId{0};
    int nMscCommandFormat{0};
    int nMidiGoMacro{0};
    std::array<tyMidiCommand, JIX_MAX_CUE_CTRL_CMD> aMidiCommand{}; // per command type
    int nDataBits{0}; // serial settings (full maps only)
    float fStopBits{0.0f};
    int nParity{0};
    int nBaudRate{0};
    int nHandshaking{0};
    int nRTSEnable{0};
    int nDTREnable{0};
    int nDMXNumSerial{0}; // numeric serial of the interface
    std::string sDMXSerial{}; // serial text
    int nDMXDevType{0}; // interface type; port (universe); blacked out after a change
    int nDMXPort{1};
    bool bDMXPortBlackedOut{};
    int nDMXPref{0}; // DMX-in notation, rule (read without the element: 2 "Any"), value
    int nDMXTrgCtrl{0};
    int nDMXTrgValue{255};
    std::array<int, JIX_MAX_DMX_CTRL_CMD> aDMXCommandChannel = jixFilled<int, JIX_MAX_DMX_CTRL_CMD>(-1); // channel per DMX-in command
    std::string sRemoteHost{}; // network addresses (-2 not set)
    int nRemotePort{-2};
    int nLocalPort{-2};
    int nNetworkRole{0}; // client, server, dummy
    std::array<tyMsgResponse, JIX_MAX_MSG_RESPONSE> aMsgResponse{}; // network responses
    int nMaxMsgResponse{-1};
    int nNetworkSendAddCR{1}; // add CR/LF to sent messages
    int nNetworkSendAddLF{0};
    std::string sHTTPStart{}; // request URL start
};

// Input group of a device map.
struct tyDevGrp {
    bool operator==(const tyDevGrp&) const = default;  // field by field
    std::string sGrpName{};
    bool bExists{};
    int nDevGrp{0};
    int nDevType{-1};
    int nDevMapId{-1};
    int nNextGrpIndex{-1};
    int nPrevGrpIndex{-1};
    int nGrpCompCount{0};
    std::array<std::string, JIX_MAX_GRP_COMP> asGrpComp{};
    int nGrpRTIndex1{-1};
    int nGrpRTIndex2{-1};
};
