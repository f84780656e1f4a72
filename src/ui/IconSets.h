#pragma once
// The program's built-in icon sets. Every picture is drawn here in code, in
// the program's own simple style, on first use, under numbers from
// gnLastImageNo; each loader may be called any number of times and keeps the
// numbers of pictures that are still valid.
#include <array>
#include <string>
#include <vector>

// The pictures that stand for cue and sub-cue types, in one order for every
// size.
enum tyTypePicture {
  PIC_PRODUCTION, PIC_CUE,
  PIC_VIDEO, PIC_CAMERA,   // A: a video camera (has a video), a photo camera (still images only)
  PIC_MEMO,                // E
  PIC_AUDIO_FILE,          // F
  PIC_GOTO_CUE,            // G
  PIC_LIVE_INPUT, PIC_LIVE_INPUT_OFF,   // I, and I with every input switched off
  PIC_ENABLE_CUES,         // J
  PIC_LIGHTING,            // K
  PIC_LEVEL_CHANGE,        // L
  PIC_CONTROL_SEND,        // M
  PIC_NOTE,                // N
  PIC_PLAYLIST,            // P
  PIC_CALL_CUE,            // Q
  PIC_RUN_PROGRAM,         // R
  PIC_STOP,                // S
  PIC_SET_POSITION,        // T
  PIC_MTC,                 // U
  PIC_TYPE_COUNT
};

// 24 x 24: the Go button and the display panels (production and cue unused).
extern std::array<int, PIC_TYPE_COUNT> gaCueTypeImage;
// 16 x 16: the editor's production tree and menus.
extern std::array<int, PIC_TYPE_COUNT> gaEditorCueListImage;
// 16 x 16, with the editor cue-list set: the tree's other node pictures.
enum tyTreePicture { PIC_TREE_DISABLED, PIC_TREE_FOLDER_OPEN, PIC_TREE_FOLDER_CLOSED, PIC_TREE_COUNT };
extern std::array<int, PIC_TREE_COUNT> gaEditorTreeImage;
// The editor tool bar's add-cue ("Q") and add-sub-cue ("S") bases, 27 x 24,
// [0] enabled and [1] disabled.
extern std::array<int, 2> gaEditorAddCueBaseImage;
extern std::array<int, 2> gaEditorAddSubBaseImage;

// The editor tool bar's icons, 24 x 24, [0] enabled and [1] disabled (0 for
// the icons that have no disabled form).
enum tyEditorToolBarPicture { ETB_SAVE, ETB_OTHER_ACTIONS, ETB_UNDO, ETB_REDO, ETB_PRODUCTION, ETB_CUES,
                              ETB_SUBCUES, ETB_HELP, ETB_COUNT };
extern std::array<std::array<int, 2>, ETB_COUNT> gaEditorToolBarImage;
// An icon of the set by its name ("save", "save_disabled", ...); 0 for none.
int getEditorToolBarImage(const std::string& sName);
// The composed add image of a favourite's type ("QA" ... a cue, "SA" ... a
// sub-cue); 0 when it was not made.
int getEditorAddImage(const std::string& sAddType, bool bEnabled);

// Miscellaneous set.
extern int gnRotateL90Image, gnRotateR90Image, gnRotate180Image, gnFlipHImage, gnFlipVImage;
// Own check box: [0] on, [1] off, [2] undetermined, [3..5] the same disabled.
extern std::array<int, 6> gaCheckBoxImage;
// Own option box: [0] on, [1] off, [2..3] the same disabled.
extern std::array<int, 4> gaOptionBoxImage;
// Fader knobs 15 x 34: [0] blue, [1] silver, [2] red.
extern std::array<int, 3> gaFaderKnobImage;
// Drop-down arrows 9 x 6: [0] blue (enabled), [1] grey (disabled), [2] white (category titles).
extern std::array<int, 3> gaDropDownArrowImage;

// One flag per image number: already scaled to the DPI factors.
extern std::vector<bool> gaImageResizedForDPI;

void catchCueTypeImages();
void catchEditorCueListImages();
void catchTransportControlImages();
void catchSideBarImages();
void catchMiscellaneousImages();
// The editor tool-bar set: the add bases, the icons below and the composed
// add images of every cue and sub-cue type that can be a favourite. Needs
// the editor cue-list set loaded first (the add images show its icons).
void catchEditorToolBarImages();
void drawDropDownArrows();

// The main window's tool-bar icons, 24 x 24, [0] enabled and [1] disabled
// (the meters icon has no disabled form: 31 pictures).
enum tyMainToolBarPicture { MTB_GO, MTB_PAUSE_ALL, MTB_RESUME_ALL, MTB_STOP_ALL, MTB_NAVIGATE, MTB_STANDBY_GO,
                            MTB_TIME_PROFILE, MTB_NEW, MTB_OPEN, MTB_SAVE, MTB_PRINT, MTB_OPTIONS, MTB_EDITOR,
                            MTB_SAVE_SETTINGS, MTB_HELP, MTB_METERS, MTB_COUNT };
extern std::array<std::array<int, 2>, MTB_COUNT> gaMainToolBarImage;
// The About window's logo, 330 x 144.
extern int gnAboutLogoImage;
// The pictures of the supported control surfaces, 343 x 303: [0] controller
// type 1 (motor faders), [1] type 2 (encoders only).
extern std::array<int, 2> gaControlSurfaceImage;
// The open-file dialog's preview buttons, 16 x 16 without alpha.
enum tyPreviewPicture { PVW_PLAY, PVW_PLAY_DISABLED, PVW_STOP, PVW_STOP_DISABLED, PVW_COUNT };
extern std::array<int, PVW_COUNT> gaPreviewControlImage;

// The splash window's picture, 637 x 170, scaled to the DPI at once (the
// splash shows before the other sets are loaded).
extern int gnSplashImage;
void catchSplashScreenImages();
// The program's own cursors, by number for guiSetGadgetCursor: an open hand
// over what can be dragged, a closed hand while dragging (32 x 32, hot spot
// (8, 8)). 0 until loadCursors made them.
constexpr int JIX_CURSOR_OPEN_HAND = 8001, JIX_CURSOR_CLOSED_HAND = 8002;
extern int gnOpenHandCursor, gnClosedHandCursor;
void loadCursors();

void catchMainToolBarImages();
void catchAboutScreenImages();
void catchControlSurfaceImages();
void catchPreviewControlImages();

void resizeImageForDPI(int nImageNo);
void resizeImagesForDPI();
// A 27 x 24 add picture: the "Q" or "S" base with a 16 x 16 type icon at (11, 4).
int makeCueOrSubToolBarImage(int nTypeImage, const char* sCueOrSub, bool bEnabled);

bool checkForUseCameraIcon(int nSub);
bool checkForUseLiveInputOffIcon(int pSubPtr);
// The 24 x 24 picture of a sub-cue's type; 0 for no sub-cue or no type.
int getCueTypeImage(int nSub);
