#pragma once
// The main window's file work: the recent and favourite files, the run-time
// cue settings kept for saving into the production, the file commands with
// the reasons why saving is enabled, and the update-status and about windows.
#include <array>
#include <functional>
#include <string>

struct tyGuiEvent;
struct tyAud;

// ---- Recent and favourite files (RecentFiles.cpp). The lists themselves are
// gaRecentFiles (entries 1 to gnRecentFileCount, most recent first) and
// gaFavFiles (slots 1 to 20), read at start-up with the preferences.

// Puts a production file at the top of the recent-files list ("" the current
// production), stores the list and refreshes the menus.
void updateRFL(const std::string& sFileName);
// Removes a file from the list and stores the list; the caller refreshes the menus.
void deleteFromRFL(const std::string& sFileName);
// Rebuilds the open pop-up menu, the menu bar when it is shown, and the
// editor's open menu when the editor is open.
void setMenuRFL();
// From now on every production loaded or saved goes to the top of the list.
void keepRecentFiles();
// Enables the favourite-files item of the main window's menu bar.
void setMenuFavFiles();
// Writes the twenty favourite slots into their group of the preferences.
void savePreferencesForFavFiles();

// ---- Run-time cue settings kept for saving (SaveSettings.cpp).
constexpr int JIX_MAX_SAVE_SETTINGS = 20;
// The cues whose run-time levels or pans differ from the stored ones, in the
// order first added: entries 0 to gnSaveSettingsCount - 1.
extern std::array<int, JIX_MAX_SAVE_SETTINGS> gaSaveSettings;
extern int gnSaveSettingsCount;

// Lists the cue unless listed; a full list drops its oldest entry.
void addToSaveSettings(int pCuePtr);
// The cue a trim of the item's device d is offered for: the level change
// that set the item's levels when it takes that device (-1 when its levels
// are relative: a change, not a level, to keep), else the item's own cue
// (-1 for a playlist's file, which a save of its cue leaves alone).
int cueToSaveTrimOf(const tyAud& rAud, int d);
// Takes every occurrence of the cue off the list, keeping the others' order.
void removeFromSaveSettings(int pCuePtr);
// Takes the cue off the list when none of its items carries a changed mark any more.
void removeFromSaveSettingsIfReqd(int pCuePtr);
// Empties the list.
void clearSaveSettings();
// Each entry follows its cue to the place an edit gave it (one whose cue has
// gone leaves the list); true when an entry moved or went, or when the menus
// name a listed cue by a label it no longer has.
bool followSaveSettingsToCues();
// True when the cue is listed.
bool inSaveSettings(int pCuePtr);
// Rebuilds the save-settings menus and refreshes the save commands.
void setSaveSettings();
// Rebuilds the save-settings pop-up menu and the menu bar (not while editing is locked).
void buildSaveSettingsMenu();
// Copies the run-time levels and pans of list entry nIndex (-1 every entry)
// into the production and saves the production file.
void WMN_doSaveSettings(int nIndex);
// Menu item 66 + n: saves list entry n.
void WMN_mnuSaveSettingsCue_Click(int n);
// Menu item 65: saves every listed cue (never the master fader).
void WMN_mnuSaveSettingsAllCues_Click();
// Menu item 26: the master fader's position becomes the production's master level.
void WMN_mnuMastVolSave_Click();

// ---- File commands and the reasons for saving (FileCommands.cpp).
// Refreshes every control that shows whether the production needs saving;
// off the main thread without bMenuOnly it only asks the main thread to.
void setFileSave(bool bMenuOnly);
// How many of the ten reasons for saving hold.
int countReasonsForSave();
// The reasons that hold, one paragraph each (the header first unless bNoHeader).
std::string listReasonsForSave(bool bNoHeader);
// Shows the reasons in an information box.
void displayReasonsForSave();
// Menu item 13 and the toolbar's new button: closes the production and starts a new one.
void WMN_processFileNew();
// Menu item 14: opens a production chosen in the file dialog.
void WMN_FileOpen_Click();
// Menu items 60 and 61: saves the production, or saves it under another name.
void WMN_mnuSave_Click();
// Gives the production file writer the system's save dialog, through which
// a save of a production never saved asks for its name, from the editor as
// from this window.
void installSaveFileDialog();
void WMN_mnuSaveAs_Click();
// The open-file dialog of the open command: title, start folder ("" the
// system's choice) and filter in, the chosen path out ("" cancelled). A seam,
// so that a test can answer it.
extern std::function<std::string(const std::string& sTitle, const std::string& sStartFolder,
                                 const std::string& sFilter)>
    gfnOpenFileDialog;
// Menu item 7: shows the current production, device map, drivers and mode.
void WMN_mnuCurrInfo_Click();
// Menu item 21: lets every "Don't tell me this again" warning appear again.
void WMN_mnuHelpClearDTMAInds_Click();

// ---- The update-status window (UpdateCheck.cpp) and the about window
// (AboutWindow.cpp).
constexpr int WAB = 1;   // about window
constexpr int WUP = 50;  // update-status window
// The built-in address of the program's web server, which holds the version
// file, the download page and the web site.
extern std::string gsUpdateServer;
// The server in force: the preference "UpdateServer" of group
// "GeneralOptions" when it is set, else the built-in address.
std::string updateServerAddress();
// The version file's address, and how long the check waits for it at most
// (also each time limit of its fetch).
std::string updateVersionFileURL();
constexpr int JIX_UPDATE_CHECK_TIMEOUT_MS = 4200;
// The gadgets of the update-status window (0 while it is not built).
struct tyWUP {
  int lblUpdateStatus = 0;
  int cntUpdateInfo = 0;
  int lblCurVersionHdg = 0, lblCurVersion = 0;
  int lblUpdVersionHdg = 0, lblUpdVersion = 0;
  int cntDownloadInfo = 0;
  int lblDownloadMsg = 0;
  int lblDownloadLink = 0;
  int btnClose = 0;
};
extern tyWUP gWUP;
// The gadgets of the about window (0 while it is not built).
struct tyWAB {
  int imgAboutLogo = 0;
  int lblCopyright = 0;
  int lblVersion = 0;
  int lblBuild = 0;
  int lnLine1 = 0, lnLine2 = 0, lnLine3 = 0;
  int lblInfo = 0;
  int lblURL = 0;
  int cmdOK = 0;
};
extern tyWAB gWAB;
// The latest release's version text from the server, or "*1" (no network)
// or "*2" (nothing arrived within the waits, or the file could not be read).
// Waits at least 1000 ms and at most about 4200 ms: never on the main thread.
std::string WUP_GetCurrentReleaseVersion();
// What the check makes of the text of the version file the server sent: the
// version it shows (the text without the blanks and line ends around it),
// and whether that version is newer than this program's.
std::string updateVersionOfReply(const std::string& sReply);
bool updateVersionIsNewer(const std::string& sLatest);
// Starts the check on a thread of its own and returns at once; when it has
// ended, the update-status window shows the result modal to nParentWindow.
// While a check is under way a further call does nothing.
void WUP_Form_Show(int nParentWindow);
// True from WUP_Form_Show until the main thread has taken the result.
bool updateCheckRunning();
// Ends the window's modal state and closes it.
void WUP_Form_Unload();
// The update-status window's events (window 50).
void WUP_EventHandler(const tyGuiEvent& ev);
// Builds the about window when it does not exist and fills its texts.
void WAB_Form_Load();
// Shows the about window modal to nParentWindow.
void WAB_Form_Show(int nParentWindow);
// Ends the window's modal state and closes it.
void WAB_Form_Unload();
// The about window's events (window 1).
void WAB_EventHandler(const tyGuiEvent& ev);
