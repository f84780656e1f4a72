/*
 * Turns a menu item number into the name of its constant, or into its plain digits when no name is
 * held for it. The numbers fall into runs with gaps between them, so each run has its own table of
 * names, and kRuns ties each table to the number of its first name. decodeMenuItem finds the run
 * that holds the number and uses the distance from the run's start as the subscript. A name's
 * place in its table is therefore its meaning: the tables have to follow the numbering, entry for
 * entry. All the data is constant and set before any code runs, so a lookup needs no preparation
 * and no lock.
 */
#include "common/MenuItems.h"

#include <cstddef>

namespace {

// The names of each run of consecutive numbers, from its first number.
struct tyMenuRun {
  // Number of the entry at subscript 0; the subscript of any other number is that number less
  // nFirst.
  int nFirst;
  // The run covers nFirst up to, but not including, nFirst + nCount: 25 with 70 names ends at 94.
  int nCount;
  // Borrowed, not owned: the table has to outlive the run, as the static tables here do.
  const char* const* sNames;
};

// A run's length is its table's, so a name added or left out cannot make the
// lookup read past the table.
template <std::size_t N>
constexpr tyMenuRun menuRun(int nFirst, const char* const (&sNames)[N]) {
  // N is deduced from the array itself, which is why the parameter is a reference to an array: a
  // plain pointer would not compile here. The count is held as int like the menu numbers it is
  // added to and compared with.
  return {nFirst, static_cast<int>(N), sNames};
}

// Numbers 1 to 23. There is room for one more name at the end, as 24 is free; a second would reach
// 25, where the next run starts.
const char* const kRun1[] = {
    "#JIX_mnuKeyboardReturn", "#JIX_mnuKeyboardEscape", "#WLE_mnuLock", "#WLE_mnuCancel",
    "#WMN_mnuASIOControl", "#WMN_mnuCueControl", "#WMN_mnuCurrInfo", "#WMN_mnuDiagFile",
    "#WMN_mnuEditor", "#WMN_mnuFavFiles", "#WMN_mnuFile", "#WMN_mnuFileExit", "#WMN_mnuFileNew",
    "#WMN_mnuFileOpen", "#WMN_mnuFilePrint", "#WMN_mnuGo", "#WMN_mnuHelp", "#WMN_mnuHelpAbout",
    "#WMN_mnuHelpCaptureForTest", "#WMN_mnuHelpCheckForUpdates", "#WMN_mnuHelpClearDTMAInds",
    "#WMN_mnuHelpContents", "#WMN_mnuHelpForums",
};
// Numbers 25 to 94. The numbered entries are consecutive too: "#WMN_mnuRecentFile_0" to "_9" are
// 50 to 59, and "#WMN_mnuSaveSettingsCue_00" to "_19" are 66 to 85.
const char* const kRun25[] = {
    "#WMN_mnuMastFaderReset", "#WMN_mnuMastFaderSave", "#WMN_mnuMtrs", "#WMN_mnuMtrsFaders",
    "#WMN_mnuMtrsPeakAuto", "#WMN_mnuMtrsPeakHdg", "#WMN_mnuMtrsPeakHold", "#WMN_mnuMtrsPeakOff",
    "#WMN_mnuMtrsPeakReset", "#WMN_mnuMtrsVUFFTBar", "#WMN_mnuMtrsVUFFTGraph", "#WMN_mnuMtrsVUHdg",
    "#WMN_mnuMtrsVULevels", "#WMN_mnuMtrsVUNone", "#WMN_mnuMtrsVUWave", "#WMN_mnuNavBack",
    "#WMN_mnuNavEnd", "#WMN_mnuNavFind", "#WMN_mnuNavigate", "#WMN_mnuNavNext", "#WMN_mnuNavTop",
    "#WMN_mnuOpen", "#WMN_mnuOpenFile", "#WMN_mnuOptions", "#WMN_mnuPauseAll",
    "#WMN_mnuRecentFile_0", "#WMN_mnuRecentFile_1", "#WMN_mnuRecentFile_2", "#WMN_mnuRecentFile_3",
    "#WMN_mnuRecentFile_4", "#WMN_mnuRecentFile_5", "#WMN_mnuRecentFile_6", "#WMN_mnuRecentFile_7",
    "#WMN_mnuRecentFile_8", "#WMN_mnuRecentFile_9", "#WMN_mnuSave", "#WMN_mnuSaveAs",
    "#WMN_mnuSaveFile", "#WMN_mnuSaveReason", "#WMN_mnuSaveSettings", "#WMN_mnuSaveSettingsAllCues",
    "#WMN_mnuSaveSettingsCue_00", "#WMN_mnuSaveSettingsCue_01", "#WMN_mnuSaveSettingsCue_02",
    "#WMN_mnuSaveSettingsCue_03", "#WMN_mnuSaveSettingsCue_04", "#WMN_mnuSaveSettingsCue_05",
    "#WMN_mnuSaveSettingsCue_06", "#WMN_mnuSaveSettingsCue_07", "#WMN_mnuSaveSettingsCue_08",
    "#WMN_mnuSaveSettingsCue_09", "#WMN_mnuSaveSettingsCue_10", "#WMN_mnuSaveSettingsCue_11",
    "#WMN_mnuSaveSettingsCue_12", "#WMN_mnuSaveSettingsCue_13", "#WMN_mnuSaveSettingsCue_14",
    "#WMN_mnuSaveSettingsCue_15", "#WMN_mnuSaveSettingsCue_16", "#WMN_mnuSaveSettingsCue_17",
    "#WMN_mnuSaveSettingsCue_18", "#WMN_mnuSaveSettingsCue_19", "#WMN_mnuStandbyGo",
    "#WMN_mnuStopAll", "#WMN_mnuTimeProfile", "#WMN_mnuTraceMsg", "#WMN_mnuTracing",
    "#WMN_mnuVUMedium", "#WMN_mnuVUNarrow", "#WMN_mnuVUWide", "#WMN_mnuWindowMenu",
};
// Numbers 109 to 129; 130 and 131 have no name and split these entries from those that go on at
// 132.
const char* const kRun109[] = {
    "#WET_mnuAddQA", "#WET_mnuAddQE", "#WET_mnuAddQF", "#WET_mnuAddQG", "#WET_mnuAddQI",
    "#WET_mnuAddQJ", "#WET_mnuAddQK", "#WET_mnuAddQL", "#WET_mnuAddQM", "#WET_mnuAddQN",
    "#WET_mnuAddQP", "#WET_mnuAddQQ", "#WET_mnuAddQR", "#WET_mnuAddQS", "#WET_mnuAddQT",
    "#WET_mnuAddQU", "#WET_mnuAddSA", "#WET_mnuAddSE", "#WET_mnuAddSF", "#WET_mnuAddSG",
    "#WET_mnuAddSI",
};
// Numbers 132 to 171.
const char* const kRun132[] = {
    "#WET_mnuAddSL", "#WET_mnuAddSM", "#WET_mnuAddSP", "#WET_mnuAddSQ", "#WET_mnuAddSR",
    "#WET_mnuAddSS", "#WET_mnuAddST", "#WET_mnuAddSU", "#WET_mnuBulkEditCues", "#WET_mnuCopy",
    "#WET_mnuCopyProps", "#WET_mnuCreateProdFolder", "#WET_mnuCueListPopupMenu", "#WET_mnuCuesMenu",
    "#WET_mnuCut", "#WET_mnuDelete", "#WET_mnuExportCues", "#WET_mnuFavFiles", "#WET_mnuFile",
    "#WET_mnuHelp", "#WET_mnuHelpContents", "#WET_mnuHelpEditor", "#WET_mnuImportCSV",
    "#WET_mnuImportCues", "#WET_mnuImportDevs", "#WET_mnuMultiCueCopyEtc", "#WET_mnuNew",
    "#WET_mnuOpen", "#WET_mnuOpenFile", "#WET_mnuOptions", "#WET_mnuOtherActions", "#WET_mnuPaste",
    "#WET_mnuPlaylist", "#WET_mnuPLRemove", "#WET_mnuPLRename", "#WET_mnuPrint", "#WET_mnuProdMenu",
    "#WET_mnuProdFolder", "#WET_mnuProdImportExport", "#WET_mnuProdProperties",
};
// Numbers 173 to 192, with the ten recent files at 173 to 182.
const char* const kRun173[] = {
    "#WET_mnuRecentFile_0", "#WET_mnuRecentFile_1", "#WET_mnuRecentFile_2", "#WET_mnuRecentFile_3",
    "#WET_mnuRecentFile_4", "#WET_mnuRecentFile_5", "#WET_mnuRecentFile_6", "#WET_mnuRecentFile_7",
    "#WET_mnuRecentFile_8", "#WET_mnuRecentFile_9", "#WET_mnuRenumberCues", "#WET_mnuSaveAs",
    "#WET_mnuSubsMenu", "#WET_mnuUndoRedoMenu", "#WET_mnuUndoRedoInfo", "#WET_mnuFavStart",
    "#WET_mnuFavAddQA", "#WET_mnuFavAddQF", "#WET_mnuFavAddQG", "#WET_mnuFavAddQI",
};
// Numbers 194 to 207. The order is that of the numbers, not of the alphabet ("QE" comes after
// "QN", "QQ" after "QT"): sorting the names would give wrong answers without any error.
const char* const kRun194[] = {
    "#WET_mnuFavAddQL", "#WET_mnuFavAddQM", "#WET_mnuFavAddQN", "#WET_mnuFavAddQE",
    "#WET_mnuFavAddQP", "#WET_mnuFavAddQR", "#WET_mnuFavAddQS", "#WET_mnuFavAddQT",
    "#WET_mnuFavAddQQ", "#WET_mnuFavAddQU", "#WET_mnuFavAddSA", "#WET_mnuFavAddSF",
    "#WET_mnuFavAddSG", "#WET_mnuFavAddSI",
};
// Numbers 209 to 244. One run may span several name prefixes, since only unbroken numbering
// matters.
const char* const kRun209[] = {
    "#WET_mnuFavAddSL", "#WET_mnuFavAddSM", "#WET_mnuFavAddSE", "#WET_mnuFavAddSP",
    "#WET_mnuFavAddSR", "#WET_mnuFavAddSS", "#WET_mnuFavAddST", "#WET_mnuFavAddSQ",
    "#WET_mnuFavAddSU", "#WET_mnuFavEnd", "#WET_mnuFavsInfo", "#WET_mnuFavsMenu", "#WPR_mnuColAC",
    "#WPR_mnuColCS", "#WPR_mnuColCT", "#WPR_mnuColCU", "#WPR_mnuColDE", "#WPR_mnuColDefaults",
    "#WPR_mnuColDU", "#WPR_mnuColFN", "#WPR_mnuColFT", "#WPR_mnuColMC", "#WPR_mnuColPG",
    "#WPR_mnuColRevert", "#WPR_mnuColSD", "#WPR_mnuColWR", "#WPR_mnuFileClose", "#WPR_mnuFilePrint",
    "#WPR_mnuWindowMenu", "#WQA_mnuRotate", "#WQA_mnuFlipH", "#WQA_mnuFlipV", "#WQA_mnuRotate180",
    "#WQA_mnuRotateL90", "#WQA_mnuRotateR90", "#WQA_mnuRotateReset",
};
// Numbers 246 to 249.
const char* const kRun246[] = {
    "#WQA_mnuOther", "#WQA_mnuOtherCopy", "#WQA_mnuOtherDefault", "#WQA_mnuOtherPaste",
};
// Numbers 255 to 271.
const char* const kRun255[] = {
    "#WQE_mnu_Font", "#WQE_mnu_Search", "#WQE_mnu_Cut", "#WQE_mnu_Copy", "#WQE_mnu_Paste",
    "#WQE_mnu_Undo", "#WQE_mnu_Redo", "#WQE_mnu_Bold", "#WQE_mnu_Italic", "#WQE_mnu_Underline",
    "#WQE_mnu_Left", "#WQE_mnu_Center", "#WQE_mnu_Right", "#WQE_mnu_SelectAll", "#WQE_mnu_Indent",
    "#WQE_mnu_Outdent", "#WQE_mnu_List",
};
// Numbers 274 to 285.
const char* const kRun274[] = {
    "#WQE_mnu_linespacing_1", "#WQE_mnu_linespacing_1_5", "#WQE_mnu_linespacing_2_0",
    "#WQE_mnu_pct_10", "#WQE_mnu_pct_25", "#WQE_mnu_pct_50", "#WQE_mnu_pct_75", "#WQE_mnu_pct_100",
    "#WQE_mnu_pct_125", "#WQE_mnu_pct_150", "#WQE_mnu_pct_200", "#WQE_mnu_pct_400",
};
// Numbers 288 to 303.
const char* const kRun288[] = {
    "#WQF_mnu_GraphContextMenu", "#WQF_mnu_AddFadeInLvlPt", "#WQF_mnu_AddFadeOutLvlPt",
    "#WQF_mnu_AddStdLvlPt", "#WQF_mnu_RemoveLvlPt", "#WQF_mnu_SameLvlAsPrev",
    "#WQF_mnu_SameLvlAsNext", "#WQF_mnu_SamePanAsPrev", "#WQF_mnu_SamePanAsNext",
    "#WQF_mnu_SameAsPrev", "#WQF_mnu_SameAsNext", "#WQF_mnu_ShowLvlCurvesSel",
    "#WQF_mnu_ShowPanCurvesSel", "#WQF_mnu_ShowLvlCurvesOther", "#WQF_mnu_ShowPanCurvesOther",
    "#WQF_mnu_SetPos",
};
// Numbers 308 to 423, the longest run. A name put in or taken out in the middle shifts all that
// follow. To check the alignment after a change: "#JIX_WMNF_FavFile1" is 329, "#JIX_WMNF_HK_A"
// 351, "#JIX_WMNF_HK_0" 377, "#JIX_WMNF_HK_F1" 387, "#JIX_WMNF_HB_00" 399 and "#JIX_WETF_Save"
// 412.
const char* const kRun308[] = {
    "#JIX_WMNF_Go", "#JIX_WMNF_GoConfirm", "#JIX_WMNF_PauseResumeAll", "#JIX_WMNF_StopAll",
    "#JIX_WMNF_MastFdrUp", "#JIX_WMNF_MastFdrDown", "#JIX_WMNF_MastFdrReset",
    "#JIX_WMNF_MastFdrMute", "#JIX_WMNF_DecPlayingCues", "#JIX_WMNF_IncPlayingCues",
    "#JIX_WMNF_DecLastPlayingCue", "#JIX_WMNF_IncLastPlayingCue", "#JIX_WMNF_SaveCueSettings",
    "#JIX_WMNF_CueListUpOneRow", "#JIX_WMNF_CueListDownOneRow", "#JIX_WMNF_CueListUpOnePage",
    "#JIX_WMNF_CueListDownOnePage", "#JIX_WMNF_CueListTop", "#JIX_WMNF_CueListEnd",
    "#JIX_WMNF_FindCue", "#JIX_WMNF_ExclCueOverride", "#JIX_WMNF_FavFile1", "#JIX_WMNF_FavFile2",
    "#JIX_WMNF_FavFile3", "#JIX_WMNF_FavFile4", "#JIX_WMNF_FavFile5", "#JIX_WMNF_FavFile6",
    "#JIX_WMNF_FavFile7", "#JIX_WMNF_FavFile8", "#JIX_WMNF_FavFile9", "#JIX_WMNF_FavFile10",
    "#JIX_WMNF_FavFile11", "#JIX_WMNF_FavFile12", "#JIX_WMNF_FavFile13", "#JIX_WMNF_FavFile14",
    "#JIX_WMNF_FavFile15", "#JIX_WMNF_FavFile16", "#JIX_WMNF_FavFile17", "#JIX_WMNF_FavFile18",
    "#JIX_WMNF_FavFile19", "#JIX_WMNF_FavFile20", "#JIX_WMNF_PrevImage", "#JIX_WMNF_NextImage",
    "#JIX_WMNF_HK_A", "#JIX_WMNF_HK_B", "#JIX_WMNF_HK_C", "#JIX_WMNF_HK_D", "#JIX_WMNF_HK_E",
    "#JIX_WMNF_HK_F", "#JIX_WMNF_HK_G", "#JIX_WMNF_HK_H", "#JIX_WMNF_HK_I", "#JIX_WMNF_HK_J",
    "#JIX_WMNF_HK_K", "#JIX_WMNF_HK_L", "#JIX_WMNF_HK_M", "#JIX_WMNF_HK_N", "#JIX_WMNF_HK_O",
    "#JIX_WMNF_HK_P", "#JIX_WMNF_HK_Q", "#JIX_WMNF_HK_R", "#JIX_WMNF_HK_S", "#JIX_WMNF_HK_T",
    "#JIX_WMNF_HK_U", "#JIX_WMNF_HK_V", "#JIX_WMNF_HK_W", "#JIX_WMNF_HK_X", "#JIX_WMNF_HK_Y",
    "#JIX_WMNF_HK_Z", "#JIX_WMNF_HK_0", "#JIX_WMNF_HK_1", "#JIX_WMNF_HK_2", "#JIX_WMNF_HK_3",
    "#JIX_WMNF_HK_4", "#JIX_WMNF_HK_5", "#JIX_WMNF_HK_6", "#JIX_WMNF_HK_7", "#JIX_WMNF_HK_8",
    "#JIX_WMNF_HK_9", "#JIX_WMNF_HK_F1", "#JIX_WMNF_HK_F2", "#JIX_WMNF_HK_F3", "#JIX_WMNF_HK_F4",
    "#JIX_WMNF_HK_F5", "#JIX_WMNF_HK_F6", "#JIX_WMNF_HK_F7", "#JIX_WMNF_HK_F8", "#JIX_WMNF_HK_F9",
    "#JIX_WMNF_HK_F10", "#JIX_WMNF_HK_F11", "#JIX_WMNF_HK_F12", "#JIX_WMNF_HB_00",
    "#JIX_WMNF_HB_01", "#JIX_WMNF_HB_02", "#JIX_WMNF_HB_03", "#JIX_WMNF_HB_04", "#JIX_WMNF_HB_05",
    "#JIX_WMNF_HB_06", "#JIX_WMNF_HB_07", "#JIX_WMNF_HB_08", "#JIX_WMNF_HB_09", "#JIX_WMNF_HB_10",
    "#JIX_WMNF_HB_11", "#JIX_WMNF_HB_12", "#JIX_WETF_Save", "#JIX_WETF_Undo", "#JIX_WETF_Redo",
    "#JIX_WETF_FindCue", "#JIX_WETF_Rewind", "#JIX_WETF_PlayPause", "#JIX_WETF_Stop",
    "#JIX_WETF_DecLevels", "#JIX_WETF_IncLevels", "#JIX_WETF_SelectAll", "#JIX_ALLF_BumpLeft",
    "#JIX_ALLF_BumpRight",
};

// A single number is a run of one.
const char* const kRun430[] = {"#JIX_mnuCloseOnEscape"};

// The first numbers are written by hand, and nothing checks them against the tables. The runs must
// not overlap: the lookup takes the first that fits, so a table grown past the start of the next
// run would hide that run's first names.
const tyMenuRun kRuns[] = {
    menuRun(1, kRun1),
    menuRun(25, kRun25),
    menuRun(109, kRun109),
    menuRun(132, kRun132),
    menuRun(173, kRun173),
    menuRun(194, kRun194),
    menuRun(209, kRun209),
    menuRun(246, kRun246),
    menuRun(255, kRun255),
    menuRun(274, kRun274),
    menuRun(288, kRun288),
    menuRun(308, kRun308),
    menuRun(430, kRun430),
};

}  // namespace

// Accepts any number, zero and negative ones included, and returns a text of its own that the
// caller may keep or change.
std::string decodeMenuItem(int nMenuItem) {
  // Example: 52 is past the run at 1, which ends at 23, and falls in the run at 25; 52 - 25 = 27
  // gives "#WMN_mnuRecentFile_2". Both bounds are tested before the table is read, so the
  // subscript is always within it.
  for (const auto& r : kRuns)
    if (nMenuItem >= r.nFirst && nMenuItem < r.nFirst + r.nCount) return r.sNames[nMenuItem - r.nFirst];
  // Numbers in a gap or outside all runs end here: 24 gives "24". The missing "#" tells such a
  // text from a name.
  return std::to_string(nMenuItem);
}
