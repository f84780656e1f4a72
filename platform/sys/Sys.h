#pragma once
// The Linux system layer: folders, single instance, timer period, power
// status, clocks, MD5, raw memory blocks, run-time libraries, system facts,
// key state and the INI preference files. Plain functions; no Qt and
// nothing from the program.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// ---- Volumes. A volume is a mount point, found in the mount table.
struct tySysMount {
  std::string sDevice, sMountPoint, sFsType;
};
enum class SysVolumeKind { NoRoot, Fixed, Removable, Remote, Optical, RamDisk };
// The entries of a mount-table text (/proc/self/mounts), escapes undone.
std::vector<tySysMount> sysParseMounts(const std::string& text);
// The entry whose mount point is the longest folder holding realPath; -1 none.
int sysMountIndexOf(const std::string& realPath, const std::vector<tySysMount>& mounts);
// The kind of one entry, from its file system; isRemovable asks about its device.
SysVolumeKind sysVolumeKindOf(const tySysMount& m, const std::function<bool(const std::string&)>& isRemovable);
// The mount point, ending with '/', of the volume an absolute path lies on
// (links followed; a file not yet made counts on its folder's volume); "" when not absolute.
std::string sysVolumeRoot(const std::string& path);
// The kind of volume a folder lies on; NoRoot when there is no such folder.
SysVolumeKind sysVolumeKind(const std::string& root);

// ---- Folders. Every folder answer ends with '/'.
std::string sysHomeDir();       // $HOME, else the password database
std::string sysConfigHome();    // $XDG_CONFIG_HOME, else ~/.config (per-user roaming data)
std::string sysDataHome();      // $XDG_DATA_HOME, else ~/.local/share (all-users data)
std::string sysDocumentsDir();  // $XDG_DOCUMENTS_DIR, else user-dirs.dirs, else ~/Documents
std::string sysStateHome();     // $XDG_STATE_HOME, else ~/.local/state (what a restart takes up)
std::string sysCacheHome();     // $XDG_CACHE_HOME, else ~/.cache (what can be fetched again)
std::string sysTempDir();       // $TMPDIR, else /tmp: shared with other users
// $XDG_RUNTIME_DIR when it names a folder of this user's that no other user
// may write; "" otherwise (unset, or a folder another user could plant in).
std::string sysRuntimeDir();
std::string sysProgramDir();    // folder of the running program file
bool sysFolderExists(const std::string& path);
bool sysFileExists(const std::string& path);
// A file or a folder at path (one look-up where the two calls above take two).
bool sysFileOrFolderExists(const std::string& path);
bool sysPathExists(const std::string& path);  // anything at all there, links not followed
bool sysCreateFolder(const std::string& path);  // one level only; false when it fails
// Makes the folder, and any missing one above it, for this user alone (mode
// 0700). true when it is then a folder, not a link, of this user's that no
// other user may write: only then may a fixed name in it be opened.
bool sysMakePrivateFolder(const std::string& path);
// Creates path as a new file for writing with the mode given: never an
// existing file, never through a link. The descriptor, or -1 with errno set
// (EEXIST when anything has the name).
int sysCreateNewFile(const std::string& path, int mode);
// What a user calls the kind of thing that stands at a name, from its
// st_mode: "a folder", "a FIFO", "a character device"...; "" for a regular
// file.
std::string sysFileKindText(unsigned mode);
// Opens path for reading without ever waiting on it (a FIFO with no writer,
// a device) and gives the descriptor only when it is a regular file; else -1
// with errno set, and *kind (when given) says what stands there instead.
int sysOpenRegularFile(const std::string& path, std::string* kind = nullptr);
// The whole of a regular file of at most maxBytes (opened as above); false
// when it cannot be opened, is not a regular file (*kind says what it is) or
// is larger (errno EFBIG).
bool sysReadRegularFile(const std::string& path, int64_t maxBytes, std::string& text, std::string* kind = nullptr);
int64_t sysFileSize(const std::string& path);   // -1 when missing
bool sysDeleteFile(const std::string& path);
// ---- Moving and copying files. Each returns 0, else the system's error code
// (EEXIST when another file has the target's name: none is replaced).
// A move renames, else (another file system) copies and then removes the
// original, which stays until the copy is whole. A copy is written as an
// unnamed file in its target's folder (else under a temporary name beside
// the target) and takes the target's name only when complete, so a copy
// stopped or killed midway leaves nothing of itself; onProgress, when
// given, hears the bytes copied so far after each block and stops the copy
// (ECANCELED, nothing left behind) by returning false. A copy keeps the
// original's modification time.
int sysMoveFile(const std::string& from, const std::string& to);
int sysCopyFile(const std::string& from, const std::string& to, const std::function<bool(int64_t)>& onProgress);
// A file's modification time in whole seconds since the epoch; -1 when missing.
int64_t sysFileModifiedSeconds(const std::string& path);
// Whether copy is a copy of original as far as a copy can tell: both there,
// of one size and one modification time (which sysCopyFile keeps).
bool sysIsCopyOf(const std::string& copy, const std::string& original);
// The bytes an unprivileged user may still write on the file system of the
// folder; -1 when it cannot be asked.
int64_t sysFreeSpace(const std::string& folder);
// The system's text for an error code.
std::string sysErrorText(int nError);

// ---- Single instance. Locks a file named for name (characters other than
// letters, digits, ".", "-" and "_" become "_") + ".lock" in sysRuntimeDir()
// for the life of the process, and removes it when the process exits or the
// hold is released. A link or a FIFO at that name is removed first; a folder
// there (which may hold the user's files) is locked as it stands and kept; a
// file this user may not open (left by a run as another user) is removed and
// made again, unless a process holds a lock on it.
// true: this process holds it (or no lock file can be made: no runtime
// folder, so start-up goes on); false: another process holds it.
bool sysAcquireSingleInstance(const std::string& name);
void sysReleaseSingleInstance(const std::string& name);

// ---- Broken pipes. A write to a connection whose peer has gone (the display,
// a device server, a network peer) fails with an error its caller reports,
// instead of ending the process; launched programs get the default back.
void sysIgnoreBrokenPipes();

// ---- Timer period. Linux timers need no raised resolution: 1 ms always.
int sysTimerMinPeriodMs();
bool sysBeginTimePeriod(int ms);
bool sysEndTimePeriod(int ms);

// ---- Power. 1 online, 0 offline, 255 unknown. Offline only when a battery
// reports "Discharging"; no supply at all (or no power_supply folder) counts
// as mains, so Linux never answers 255.
int sysACLineStatus();
void sysSetPowerSupplyRoot(const std::string& path);  // tests: a fake power_supply tree

// ---- Keeping the computer awake, in the terms of a thread execution state.
constexpr uint32_t SYS_ES_SYSTEM_REQUIRED = 0x00000001;   // the system must not sleep
constexpr uint32_t SYS_ES_DISPLAY_REQUIRED = 0x00000002;  // nor the display blank
constexpr uint32_t SYS_ES_AWAYMODE_REQUIRED = 0x00000040; // no Linux form: only recorded
constexpr uint32_t SYS_ES_CONTINUOUS = 0x80000000;        // the state holds until changed
// Sets the execution state (continuous forms only; others change nothing)
// and returns the one before, SYS_ES_CONTINUOUS alone when nothing was held.
// The system is kept awake by the login manager's inhibitor lock ("sleep",
// with "idle" when the display is required too), the display by the
// desktop's screen-saver inhibit, both asked on D-Bus. Where the library,
// the bus or the service is missing, that part is silently not held.
// Main thread.
uint32_t sysSetExecutionState(uint32_t nFlags);
// What the system granted of the state in force: bit 1 the sleep lock, bit 2
// the screen-saver inhibit.
int sysExecutionStateHolds();

// ---- Clocks.
int64_t sysMilliseconds();  // monotonic
// Tests: makes sysMilliseconds follow another clock (such as the audio
// engine's virtual clock); nullptr goes back to the monotonic clock.
void sysSetMillisecondClock(int64_t (*pfnClock)());
struct tySysDateTime {
  int year, month, day, hour, minute, second, millisecond;
  int weekday;  // 0 = Sunday
};
tySysDateTime sysLocalDateTime();
int64_t sysDateTimeSeconds();  // seconds since the epoch on the local wall clock
int64_t sysDateTimeMilliseconds();  // the same clock in milliseconds
// Tests: makes the wall clock (sysLocalDateTime, sysDateTimeSeconds and
// sysDateTimeMilliseconds) follow
// another clock, which gives local time as milliseconds since 1970-01-01
// 00:00 (as sysDateTimeSeconds counts, so no time zone applies); nullptr
// goes back to the system's clock.
void sysSetWallClock(int64_t (*pfnLocalMs)());

// ---- Threads. The calling thread's kernel id, and whether it is the
// process's first thread.
int sysCurrentThreadId();
bool sysIsInitialThread();
// Names the calling thread for its job, as tools that list a process's
// threads show it (at most 15 bytes are kept); its name, "" when unreadable.
void sysNameThisThread(const std::string& sName);
std::string sysThisThreadName();
// Gives the thread with kernel id nTid a priority of the program's scale:
// 1 lowest, 2-15 below normal, 16 normal, 17-30 above normal, 31 highest,
// 32 time critical (real-time when allowed). false when the system refused
// (raising a priority needs a privilege most users lack).
bool sysSetThreadPriority(int nTid, int nScale);
// The nice value of the thread with kernel id nTid (0 when unreadable).
int sysThreadNice(int nTid);
// A wake descriptor: readable from its signal until it is cleared, so that a
// thread waiting on sockets or ports (poll) with it in its set is woken by
// another thread. Made once per waiting thread and kept; -1 when none could
// be made (the waits then end by their time-out only).
int sysMakeWakeDescriptor();
// Any thread; never blocks.
void sysSignalWakeDescriptor(int fd);
// Takes every signal given so far; never blocks.
void sysClearWakeDescriptor(int fd);

// ---- MD5, lower-case hexadecimal.
std::string sysMD5Text(const std::string& text);
std::string sysMD5File(const std::string& path);  // "" when unreadable

// ---- A key derived from a secret with PBKDF2-HMAC-SHA256 (RFC 8018) over
// the salt and the rounds given: nBytes raw bytes. Slow on purpose, so that
// a stored value cannot be tried against many guesses quickly.
std::string sysDeriveKeySHA256(const std::string& secret, const std::string& salt, unsigned nRounds,
                               size_t nBytes);

// ---- Raw memory blocks: zero-filled, with guard words on both sides that
// sysValidateMemoryBlocks checks in every block still allocated (false when
// any is damaged). Any thread; nullptr when no memory is left.
void* sysAllocateMemory(size_t bytes);
void sysFreeMemory(void* block);  // nullptr and unknown blocks are ignored
bool sysValidateMemoryBlocks();

// ---- Run-time libraries (nullptr on failure).
void* sysLoadLibrary(const std::string& nameOrPath);
void* sysLibrarySymbol(void* lib, const char* name);
void sysFreeLibrary(void* lib);

// ---- System facts.
std::string sysComputerName();  // "" when unreadable
std::string sysUserName();      // "" when unreadable
std::string sysCpuVendor();     // e.g. "GenuineIntel"; "" when unknown
std::string sysCpuBrand();      // "" when the processor gives none
uint64_t sysAffinityMask();     // processors 0..63 this process may run on; 0 when unreadable
struct tySysMemory {
  uint64_t totalPhys, availPhys;  // bytes
  int loadPercent;
};
tySysMemory sysMemoryStatus();
struct tySysOSVersion {
  int major, minor, build;  // kernel version
  std::string name;         // PRETTY_NAME of os-release
};
tySysOSVersion sysOSVersion();

// ---- Launching programs, never through a shell.
// A parameter text split into arguments at blanks and tabs; double quotes
// group blanks into one argument and are removed ("" is an empty argument).
std::vector<std::string> sysSplitArguments(const std::string& sParams);
// Starts sFile (a bare name is looked up on PATH) with the arguments, in
// sFolder unless empty, and does not wait for it. false when it could not be
// started (missing or not executable file, missing folder), with the
// system's reason in *psError.
bool sysRunProgram(const std::string& sFile, const std::vector<std::string>& aArgs, const std::string& sFolder,
                   std::string* psError);
// The same; when the program ends, onExit gets its exit code (-1 when a
// signal ended it), on a thread of its own.
bool sysRunProgram(const std::string& sFile, const std::vector<std::string>& aArgs, const std::string& sFolder,
                   std::string* psError, std::function<void(int)> onExit);

// ---- INI preference files: one open at a time, used from one thread at a
// time (the program's own open flag guards it). A missing file, group or key
// answers the default. Keys and values are trimmed of outer blanks (files
// written as "Key = Value" read the same); a line break in a key or value
// becomes a blank, so no text can add lines to the file. Opening or creating a
// file while another is open closes the other first (writing it back).
// The text form of the file. AsFound writes lines back as the file had them.
// Prefs is the preferences file's own form: UTF-8 with a byte-order mark (a
// file without the mark is read as ISO 8859-1), CR LF line ends, key lines
// written as "Key = Value" under the writer's spelling of the key, comments
// as "; text", no blank line before a new group, and any write (also of an
// unchanged value) makes closing write the file out.
enum class IniForm { AsFound, Prefs };
bool iniOpen(const std::string& path, IniForm form = IniForm::AsFound);
bool iniCreate(const std::string& path, IniForm form = IniForm::AsFound);
bool iniIsOpen();
void iniSelectGroup(const std::string& group);
std::string iniReadString(const std::string& key, const std::string& def);
int64_t iniReadLong(const std::string& key, int64_t def);  // not a whole number -> def
double iniReadDouble(const std::string& key, double def);  // '.' decimals; garbage -> def
void iniWriteString(const std::string& key, const std::string& value);
void iniWriteLong(const std::string& key, int64_t value);
void iniRemoveKey(const std::string& key);
// Removes the group's lines and its keys (in every section of that name).
void iniRemoveGroup(const std::string& group);
std::vector<std::pair<std::string, std::string>> iniListGroup();
bool iniClose();  // false when writing back failed; true with nothing open
