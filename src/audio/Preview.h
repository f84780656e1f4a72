#pragma once
// The open-file dialog's preview of an audio file: one stream of its own
// (or server playbacks) on the production's preview device at the preview
// level, apart from every cue; one preview at a time. Main thread.
#include <atomic>
#include <cstdint>
#include <string>

struct tyPreview {
  // The control thread reads the stream and its length to follow the
  // preview's progress.
  std::atomic<uint32_t> nPreviewStream{0};  // 0 when none
  std::atomic<int64_t> qPreviewLength{0};   // bytes
  int nPreviewMixerStreamPtr = -1;  // the preview device's mixer (with mixers)
  int nPreviewBassDevice = -1;      // the preview device (without mixers)
  int nPreviewTrackLength = 0;      // ms, as the audio server reports it
  std::string sPreviewPChan;        // "p" + playback number; empty when the server plays nothing
  std::string sPreviewPChans;       // the server playback channels
  std::string sPreviewPXChans;      // their crosspoints to the preview device's outputs
};
extern tyPreview grPreview;
// The end sync of the preview: a library sync, or the server sync point.
extern int gnPreviewEndSync;

// Forgets any preview (the start of the media layer).
void clearFilePreviewChannel();
// Plays the file on the preview device, in place of the preview before it.
// Nothing plays when the production has no preview device, the file cannot
// be opened or the server has no playbacks; a missing mixer is reported.
void playPreview(const std::string& sFileName);
// Stops and frees the preview; the dialog is told that it ended.
void stopPreview();
