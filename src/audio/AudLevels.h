#pragma once
// Level and pan arithmetic, item levels and slides, item fades and stepped
// level changes. Levels are linear gains (1.0 = 0 dB); a level of -1.0 keeps
// the current level and a pan of -101.0 the current pan wherever a level is
// set. Curve types: 1 standard (straight on the fader), 2 linear, 3 log,
// 4 linear SE, 5 log SE, 6 exponential (audio server only).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/audio/JixAudio.h"

// The "keep it" sentinels of every level interface.
constexpr float JIX_LEVEL_UNCHANGED = -1.0f;
constexpr float JIX_PAN_UNCHANGED = -101.0f;

constexpr int JIX_FADE_STD = 1;
constexpr int JIX_FADE_LIN = 2;
constexpr int JIX_FADE_LOG = 3;
constexpr int JIX_FADE_LIN_SE = 4;
constexpr int JIX_FADE_LOG_SE = 5;
constexpr int JIX_FADE_EXP = 6;

// ---- Level and pan arithmetic.
// The production's maximum level (1.0, or the gain of +12 dB): the same value
// as the production range's gfMaxLevel, under the name the level code uses.
extern float& gfMaxBVLevel;
// The shortest change that is stepped, and the slide time of each step (ms).
extern int gnMinFadeTime;
// Set by calcLevel when the elapsed time reached the total; read straight
// after the call on the same thread.
extern bool gbFadeEndReached;

// The level at a point of a change by curve type; sets gbFadeEndReached.
float calcLevel(int nFadeType, int nTotalTime, int nElapsedTime, float fStartLevel, float fTargetLevel,
                float fTrimFactor);
// The pan at a point of a linear pan change.
float calcPan(int nTotalTime, int nElapsedTime, float fStartPan, float fTargetPan);
// The level a playlist or picture/video item must have now on one device.
float calcPLLevel(int pAudPtr, int nDevNo);
// The level-change sub-cue now changing the level of playlist or
// picture/video sub-cue pSubPtr, else 0.
int levelChangeActingOn(int pSubPtr);
// Sample procedures on an item's device channels (float stereo buffers).
void Stereo2MonoLeftDSP(HDSP nHandle, DWORD nChannel, void* pBuffer, DWORD nLength, void* pUser);
void Stereo2MonoRightDSP(HDSP nHandle, DWORD nChannel, void* pBuffer, DWORD nLength, void* pUser);
void dspPan(HDSP nHandle, DWORD nChannel, void* pBuffer, DWORD nLength, void* pUser);

// ---- Item levels and slides.
// The one road by which a level or pan reaches a device of an item.
void setLevelsAny(int pAudPtr, int nDevNo, float fLevel, float fPan, int nInputNo, int nFadeTime);
// A live input that plays (or is paused) takes its output rows' stored
// levels at once, as after a change in its editor's level field; one that
// fades in or out is left to its fade.
void retakeLevelsOfInput(int pAudPtr);
// One device of an audio file through the audio library.
void setLevelsBASS(int pAudPtr, int nDevNo, float fLevel, float fPan);
// Sets a device's volume and pan (or matrix) at once.
void setAudChannelAttributes(int pAudPtr, int nDevNo, float fLevel, float fPan);
// Slides a device's volume and pan over nTime ms; nCallerId names the caller in logs.
void slideChannelAttributes(int pAudPtr, int nDevNo, float fLevel, float fPan, int nTime, int nCallerId);
// Moves a device's pan to fPan: a sample-pan device through dspPan, a device
// sharing a larger one's mixer through its matrix cells (at once), any other
// by sliding its channels' pan over nTime ms.
void slideAudChannelPan(int pAudPtr, int nDevNo, float fPan, int nTime);
// Reads the channels back into the item's current-value fields.
void getChannelAttributes(int pAudPtr);
// A gapless item plays through its sequence's channels, which carry the
// level of the item the sequence plays now. A level or pan set for another
// item of the sequence waits for that item's join (the end sync gives it
// then, PlayEndSyncProcGapless, or its start in the stream does,
// applyGaplessJoinLevels); the item's levels at its opening wait so too.
void keepGaplessJoinLevels(int pAudPtr);
void applyGaplessJoinLevels(int pAudPtr);
// The gain a device's channel of the item carries for its output: the
// device-map gain, or 1.0 with mixers (where the mixer applies it).
float audDevGain(int pAudPtr, int nDevNo);
// The level shortcuts: every playing cue (or the last one) up or down a step.
void adjustLevelOfPlayingCues(int nDirection, bool bLastCueOnly);
// Copies a playlist's or picture/video sub-cue's levels into its items.
void setAudLevelsForSubAorP(int pSubPtr);

// ---- Item fades and stepped level changes.
// One step of the stepped level change (control thread, when it is due).
void applyAudFade(int pAudPtr);
// Starts the item's fade-in from its position.
void fadeInOneAud(int pAudPtr);
// Starts the item's fade-out; nLCSubPtr is the stop/fade or level-change
// sub-cue that asks for it, -1 none.
void fadeOutOneAud(int pAudPtr, int nLCSubPtr);

// Field nField (from 1) of the audio server's "|"-separated gain texts.
std::string smsGainText(const std::string& sGains, int nField);
// The " chan" parts of a gain text held for an item's next start ("set"
// may lead it) for the crosspoints bKeep keeps, without the others.
std::string gainPartsKept(const std::string& sHeld, const std::function<bool(const std::string&)>& bKeep);
// One device's phrase of a server gain command: with a pan the left and the
// right crosspoint get their own gains, centred both take the left one.
std::string smsChanPart(const std::string& sLeft, const std::string& sRight, float fPan, const std::string& s1,
                        const std::string& s2);
