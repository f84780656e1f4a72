#pragma once
// String, number and path utilities: small stateless routines used everywhere.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The decimal separator the readers of the chosen language write (a comma
// in the languages of continental Europe): numbers are shown with it and
// read with it or a point. Records, files and messages to other programs
// keep the point.
extern std::string gsDecimalMarker;
// A number text with a point as it is shown ("2.5" -> "2,5"), and one as a
// reader typed it as it is kept ("2,5" -> "2.5"); any other text unchanged.
std::string shownNumber(const std::string& sNumber);
// A text that takes a value ("$1 Devices", "$1-Geräte") with none: the "$1"
// and the blank or hyphen that joins it to the rest taken out.
std::string withoutValue(const std::string& sText);
std::string typedNumber(const std::string& sNumber);
extern bool gbBooleansAsText;

std::string formatNumberMask(int32_t nValue, const std::string& sMask);
std::string formatNumberMask64(int64_t qValue, const std::string& sMask);
std::string singleToString1(float fValue);
std::string singleToStringOrNoChange(float fValue);
std::string intToStrBWZ(int32_t nValue);
int32_t absInt(int32_t nValue);
int32_t passValue(int32_t nValue);
std::string boolToConstString(bool bFlag);
std::string booleanToString(bool bFlag);
bool stringToBoolean(const std::string& sText);
std::string stringNVL(const std::string& sText, const std::string& sFallback);
int InStr(const std::string& sText, const std::string& sSearched);
// The number of characters of a UTF-8 text (not its bytes).
int charCount(const std::string& sText);
// The first nCount characters of a UTF-8 text, never a part of one.
std::string leftChars(const std::string& sText, int nCount);
uint32_t lettersToBitMask(const std::string& sText);

bool checkValidChars(const std::string& sText, const std::string& sAllowed);
std::string removeInvalidChars(const std::string& sText, const std::string& sAllowed);
int findFirstCharNotIn(const std::string& sText, const std::string& sCharSet, int nStart, int nSetStart);
std::string removeLineFeeds(const std::string& sText);
std::string removeNonPrintingChars(const std::string& sText, bool bKeepCR);
std::string removeNoiseChars(const std::string& sText, const std::string& sNoise);
std::string trimAtNull(const std::string& sText);
// The fields of s between the separators (one field, empty or not, per gap).
std::vector<std::string> splitAt(const std::string& s, char sep);

// The most bytes one name in a folder may take.
constexpr size_t JIX_MOST_FILE_NAME_BYTES = 255;
// A name or id read from a file, made one safe name in a folder: each "/",
// NUL and control character becomes "_", a name of dots alone ("", ".",
// "..") becomes as many "_" (one at least), and a name longer than nMostBytes
// keeps its start, whole characters, with "~" and eight hexadecimal digits
// of a digest of the whole after it, so that long names stay apart. The same
// name gives the same result every time; a name that was safe already is
// itself.
std::string safeFileNamePart(const std::string& sName, size_t nMostBytes = JIX_MOST_FILE_NAME_BYTES);

bool FileExists(const std::string& sPath);
// While a scope lives (the read of a production and the stages after it),
// fileExistsDuringLoad answers each path as it was found the first time: the
// reader, both joinings of the file-information cache and the initial states
// ask for every item's file. A folder found missing keeps that answer too:
// a file first asked later in the scope, in a folder that was missing when
// first asked, is missing. Outside a scope, and on other threads, it is
// FileExists.
struct tyFileExistsScope {
  tyFileExistsScope();
  ~tyFileExistsScope();
  tyFileExistsScope(const tyFileExistsScope&) = delete;
  tyFileExistsScope& operator=(const tyFileExistsScope&) = delete;
};
bool fileExistsDuringLoad(const std::string& sPath);
bool FolderExists(const std::string& sPath);
std::string getFileNamePart(const std::string& sPath);
std::string ignoreExtension(const std::string& sPath);
// The same two as views into the text given, for callers that copy them
// into a field of their own.
std::string_view fileNamePartOf(std::string_view sPath);
std::string_view withoutExtension(std::string_view sName);
// The file name's extension without its dot, as written ("" when it has none).
std::string getExtensionPart(const std::string& sPath);
std::string getLastPathComponent(const std::string& sPath);
std::string getPathRoot(const std::string& sPath);
int getDriveTypeCached(const std::string& sRoot);
std::string getSpecialFolder(int nCSIDL);

// Shell folder identifiers that getSpecialFolder knows on Linux.
constexpr int CSIDL_PERSONAL = 0x05;
constexpr int CSIDL_APPDATA = 0x1A;
constexpr int CSIDL_COMMON_APPDATA = 0x23;
constexpr int CSIDL_PROFILE = 0x28;

// Text-field filters, run from a text field's change event.
void applyValidChars(int nGadgetNo, const std::string& sAllowed);
void applyUpperCase(int nGadgetNo);

void windowShortcutsHook(int nWindowNo);

// Helpers shared by the routines above and their callers.
std::string trimBlanks(const std::string& s);
// Every run of blanks made one, and none at either end.
std::string singleSpaced(const std::string& s);
std::string upperCaseText(const std::string& s);
std::string lowerCaseText(const std::string& s);
// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& s, char32_t c);
// The next character of UTF-8 text at i (advanced); U+FFFD for a bad sequence.
char32_t nextUtf8(const std::string& s, size_t& i);
void replaceAllText(std::string& s, const std::string& from, const std::string& to);
