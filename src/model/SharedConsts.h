#pragma once
// Codes shared by every subsystem: states, activation methods, relative start
// modes, device types and groups, audio drivers, thread and mutex ids.

// States of cues, sub-cues and items. 7 to 18 count as active, 21 and above as ended.
constexpr int JIX_CUE_STATE_NOT_LOADED = 0;
constexpr int JIX_CUE_STATE_BUFFERING = 1;
constexpr int JIX_CUE_STATE_READY = 2;
constexpr int JIX_CUE_STATE_COUNTDOWN_TO_START = 3;      // cue counting down
constexpr int JIX_CUE_STATE_SUB_COUNTDOWN_TO_START = 4;  // sub-cue counting down
constexpr int JIX_CUE_STATE_AUD_COUNTDOWN_TO_START = 5;  // item waiting (transition)
constexpr int JIX_CUE_STATE_WAITING_FOR_CONFIRM = 6;
constexpr int JIX_CUE_STATE_FADING_IN = 7;
constexpr int JIX_CUE_STATE_TRANS_FADING_IN = 8;
constexpr int JIX_CUE_STATE_PLAYING = 9;
constexpr int JIX_CUE_STATE_CHANGING_LEVEL = 11;
constexpr int JIX_CUE_STATE_RELEASING = 12;
constexpr int JIX_CUE_STATE_STOPPING = 13;
constexpr int JIX_CUE_STATE_PAUSED = 14;
constexpr int JIX_CUE_STATE_HIBERNATING = 15;
constexpr int JIX_CUE_STATE_TRANS_MIXING_OUT = 16;
constexpr int JIX_CUE_STATE_TRANS_FADING_OUT = 17;
constexpr int JIX_CUE_STATE_FADING_OUT = 18;
constexpr int JIX_CUE_STATE_PL_READY = 19;               // READY of items after the first in play order
constexpr int JIX_CUE_STATE_STANDBY = 20;
constexpr int JIX_CUE_STATE_COMPLETED = 21;
constexpr int JIX_CUE_STATE_ERROR = 22;
constexpr int JIX_CUE_STATE_IGNORED = 23;
constexpr int JIX_CUE_STATE_NOT_SET = 24;
constexpr int JIX_CUE_STATE_LIVE = 64;
constexpr int JIX_CUE_STATE_FIRST_ACTIVE = JIX_CUE_STATE_FADING_IN;
constexpr int JIX_CUE_STATE_LAST_ACTIVE = JIX_CUE_STATE_FADING_OUT;
constexpr int JIX_CUE_STATE_FIRST_ENDED = JIX_CUE_STATE_COMPLETED;
// A cue, sub-cue or item that is playing in any way (fading in to fading
// out, hibernating and paused included).
constexpr bool isActiveState(int nState) {
  return nState >= JIX_CUE_STATE_FIRST_ACTIVE && nState <= JIX_CUE_STATE_LAST_ACTIVE;
}

// Activation methods (production-file keyword in the comment).
constexpr int JIX_ACT_CONFIRM_BIT = 0x1000;   // waits for confirmation
constexpr int JIX_ACT_HOTKEY_BIT = 0x2000;    // hotkey family
constexpr int JIX_ACT_EXT_BIT = 0x10000;      // external family
constexpr int JIX_ACT_MAN = 0;                // "man"
constexpr int JIX_ACT_MAN_PLUS_CONF = 4096;   // "m+c"
constexpr int JIX_ACT_AUTO = 1;               // "auto"
constexpr int JIX_ACT_AUTO_PLUS_CONF = 4097;  // "a+c"
constexpr int JIX_ACT_CALL_CUE = 4;           // "callq"
constexpr int JIX_ACT_HK_TRIGGER = 8194;      // "hot"
constexpr int JIX_ACT_HK_TOGGLE = 8195;       // "hktg"
constexpr int JIX_ACT_HK_NOTE = 8196;         // "hknt"
constexpr int JIX_ACT_TIME = 16389;           // "time"
constexpr int JIX_ACT_EXT_TRIGGER = 65538;    // "ext"
constexpr int JIX_ACT_EXT_TOGGLE = 65539;     // "extg"
constexpr int JIX_ACT_EXT_NOTE = 65540;       // "exnt"
constexpr int JIX_ACT_MTC = 65552;            // "mtc"

// Relative start modes of a sub-cue; 0 not set.
constexpr int JIX_RELSTART_NOT_SET = 0;
constexpr int JIX_RELSTART_AS_CUE = 1;        // "as_cue"
constexpr int JIX_RELSTART_AS_PREV_SUB = 2;   // "as_prev_sub"
constexpr int JIX_RELSTART_AE_PREV_SUB = 3;   // "ae_prev_sub": after the end of the previous sub-cue
constexpr int JIX_RELSTART_MANUAL = 4;        // "manual"

// Time values with a meaning of their own.
constexpr int JIX_TIME_END = -1;
constexpr int JIX_TIME_NOT_SET = -2;
constexpr int JIX_TIME_START = -3;

// An item's fade given by its position in the file ("pos"); any other entry
// type is a fade time.
constexpr int JIX_FADE_ENTRY_POS = 1;

// Device types; -1 for a free entry.
constexpr int JIX_DEVTYPE_NONE = -1;
constexpr int JIX_DEVTYPE_AUDIO_OUT = 0;
constexpr int JIX_DEVTYPE_MIDI_PLAYBACK = 1;
constexpr int JIX_DEVTYPE_VIDEO_AUDIO = 2;
constexpr int JIX_DEVTYPE_VIDEO_CAPTURE = 3;
constexpr int JIX_DEVTYPE_DMX_OUT = 4;
constexpr int JIX_DEVTYPE_MIDI_OUT = 5;
constexpr int JIX_DEVTYPE_RS232_OUT = 6;
constexpr int JIX_DEVTYPE_NETWORK_OUT = 7;
constexpr int JIX_DEVTYPE_HTTP_REQUEST = 8;
constexpr int JIX_DEVTYPE_MIDI_IN = 9;
constexpr int JIX_DEVTYPE_RS232_IN = 10;
constexpr int JIX_DEVTYPE_NETWORK_IN = 11;
constexpr int JIX_DEVTYPE_DMX_IN = 12;
constexpr int JIX_DEVTYPE_LIVE_INPUT = 13;

// Device groups; 0 none.
constexpr int JIX_DEVGRP_NONE = 0;
constexpr int JIX_DEVGRP_AUDIO_OUTPUT = 1;
constexpr int JIX_DEVGRP_VIDEO_AUDIO = 2;
constexpr int JIX_DEVGRP_VIDEO_CAPTURE = 3;
constexpr int JIX_DEVGRP_LIGHTING = 4;
constexpr int JIX_DEVGRP_CTRL_SEND = 5;
constexpr int JIX_DEVGRP_LIVE_INPUT = 6;
constexpr int JIX_DEVGRP_CUE_CTRL = 7;
constexpr int JIX_DEVGRP_IN_GRP = 8;

// Audio drivers (0 not set) and video playback libraries.
constexpr int JIX_DRV_BASS_DS = 1;
constexpr int JIX_DRV_BASS_WASAPI = 2;
constexpr int JIX_DRV_BASS_ASIO = 3;
constexpr int JIX_DRV_SMS_ASIO = 4;           // the outside audio server
constexpr int JIX_VPL_XVIDEO = 2;
constexpr int JIX_VPL_DSHOW = 3;
constexpr int JIX_VPL_TVG = 4;

// Thread ids and thread states.
constexpr int JIX_THREAD_MAIN = 1;
constexpr int JIX_THREAD_CONTROL = 2;
constexpr int JIX_THREAD_BLENDER = 3;
constexpr int JIX_THREAD_RS232_RECEIVE = 4;
constexpr int JIX_THREAD_FILE_LOADER = 5;
constexpr int JIX_THREAD_NETWORK = 6;
constexpr int JIX_THREAD_MTC_CUES = 7;
constexpr int JIX_THREAD_CTRL_SEND = 8;
constexpr int JIX_THREAD_DMX_SEND = 9;
constexpr int JIX_THREAD_COLLECT_FILES = 10;
constexpr int JIX_THREAD_MUTEX_MONITOR = 11;
constexpr int JIX_THREAD_LAST = JIX_THREAD_MUTEX_MONITOR;
constexpr int JIX_THREAD_STATE_NOT_CREATED = 0;
constexpr int JIX_THREAD_STATE_ACTIVE = 1;
constexpr int JIX_THREAD_STATE_SUSPEND_REQUESTED = 2;
constexpr int JIX_THREAD_STATE_SUSPENDED = 3;
constexpr int JIX_THREAD_STATE_STOP_REQUESTED = 4;
constexpr int JIX_THREAD_STATE_STOPPED = 5;

// Mutex ids.
constexpr int JIX_MUTEX_CUE_LIST = 1;
constexpr int JIX_MUTEX_IMAGE = 2;
constexpr int JIX_MUTEX_SAMPLES_ARRAY = 3;
constexpr int JIX_MUTEX_DEBUG = 4;
constexpr int JIX_MUTEX_MTC_SEND = 5;
constexpr int JIX_MUTEX_DMX_SEND = 6;
constexpr int JIX_MUTEX_SMS_NETWORK = 7;
constexpr int JIX_MUTEX_LAST = JIX_MUTEX_SMS_NETWORK;
