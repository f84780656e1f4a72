// Importing devices and device maps from another production through the
// editor's menu, offscreen on a running production: the other production's
// maps and outputs are listed with the assignments of the map shown (a
// picture and its values), the ticked ones land in the production editor's
// pending device changes and Apply makes them live; the guards of each
// device group hold; files that cannot be read say why and change nothing.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EditorShow.h"
#include "common/Codecs.h"
#include "devmap/DevMapHandler.h"
#include "dialogs/fmCollectFiles.h"
#include "dialogs/fmExport.h"
#include "dialogs/fmFavFiles.h"
#include "dialogs/fmImport.h"
#include "dialogs/fmImportCSV.h"
#include "dialogs/fmImportDevs.h"
#include "platform/audio/JixAudio.h"
#include "prodfile/CueFileHandler.h"
#include "startup/Defaults.h"

using namespace editortest;
namespace fs = std::filesystem;

namespace {

class EditorImportDevs : public EditorShow {
 protected:
  // The other production plays R1 on Rear (channels 3-4) beside Front.
  // This production has Front only.
  void SetUp() override {
    EditorShow::SetUp();
    addOutput("Rear", "3-4");
    const int r1 = addCue("R1");
    showtest::tyItemSpec it{indexTone("R1.wav", showtest::framesOf(100))};
    it.sOutput = "Rear";
    addAudioSub(r1, it);
    load();
    sOther_ = folder_ + "Other.jix11";
    fs::copy_file(sShowFile_, sOther_);
    sMap_ = grProd.sDevMapName;
    ASSERT_FALSE(sMap_.empty());
    // The other production's maps: its own (selected) and Hall, where Front
    // and Rear have each other's channels.
    std::string sMapText = jixtest::readFile(grProd.sDevMapFile);
    const std::string sOpen = "<DevMap DevMapName=\"" + sMap_ + "\">";
    const size_t a = sMapText.find(sOpen), b = sMapText.find("</DevMap>", a);
    ASSERT_TRUE(a != std::string::npos && b != std::string::npos) << sMapText;
    std::string sHall = sMapText.substr(a, b + 9 - a);
    sHall.replace(0, sOpen.size(), "<DevMap DevMapName=\"Hall\">");
    for (const auto& [sFrom, sTo] : std::vector<std::pair<std::string, std::string>>{
             {">1-2<", ">#<"}, {">3-4<", ">1-2<"}, {">#<", ">3-4<"}})
      for (size_t p = 0; (p = sHall.find(sFrom, p)) != std::string::npos;) sHall.replace(p, sFrom.size(), sTo);
    sMapText.insert(b + 9, sHall);
    jixtest::writeFile(gsDevMapsPath + devMapFileNameForProd(sOther_, grProd.sProdId, ".jixd"), sMapText);
    for (auto& d : grProd.aAudioLogicalDevs)
      if (d.sLogicalDev == "Rear") d = tyAudioLogicalDev{};
    outputs_.pop_back();
    gnLastCue = gnLastSub = gnLastAud = 0;
    cueOf("Q1", 100);
    openEditorOnCue(1);
  }
  void TearDown() override {
    WID_Form_Unload();
    EditorShow::TearDown();
  }
  // The window opened from the menu and the file chosen with Browse; the
  // boxes shown after the file requester are kept in sBoxes_.
  // The production chosen among the favourites, as the selector offers it.
  void openFavourite(const std::string& sFile) {
    if (!guiIsWindow(WID)) chooseMenu(WET, WET_mnuImportDevs);
    ASSERT_TRUE(guiIsWindow(WID));
    for (auto& f : gaFavFiles) f.clear();
    gaFavFiles[1] = sFile;
    takeBoxes();
    guiInjectClick(gWID.cmdFavorites, 4, 4);
    settle();
    ASSERT_TRUE(guiIsWindow(WFS));
    guiSetGadgetState(gWFS.grdFavFiles, 0);
    guiInjectClick(gWFS.grdFavFiles, 4, 4);
    settle();
    ASSERT_TRUE(getEnabled(gWFS.cmdOpen));
    guiInjectClick(gWFS.cmdOpen, 4, 4);
    settleAfter(100);
    for (auto& f : gaFavFiles) f.clear();
    sBoxes_ = takeBoxes();
  }
  void openImportWith(const std::string& sFile) {
    if (!guiIsWindow(WID)) chooseMenu(WET, WET_mnuImportDevs);
    ASSERT_TRUE(guiIsWindow(WID));
    takeBoxes();
    guiQueueRequesterAnswer(sFile);
    guiInjectClick(gWID.cmdBrowse, 4, 4);
    settle();
    sBoxes_ = takeBoxes();
    ASSERT_EQ(sBoxes_.rfind("Open JIX Cue File\t", 0), 0u) << sBoxes_;
    sBoxes_.erase(0, sBoxes_.find('\n') + 1);
  }
  static std::string text(int r) { return MyGrid_GetText(gWID.grdDevs, r, r >= 1 && isHeading(r) ? 1 : 2); }
  static bool isHeading(int r) { return gaWIDRowInfo[static_cast<size_t>(r)].nRowType == WID_ROW_HEADING; }
  static std::vector<std::string> rows() {
    std::vector<std::string> a;
    for (int r = 1; r <= gnWIDMaxRow; ++r) a.push_back(text(r));
    return a;
  }
  // A click on the row's tick box, as the operator's mouse gives it.
  static void clickTick(int r) {
    tyMyGrid* g = MyGrid_Record(gWID.grdDevs);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->mVisRow.count(r) && g->mVisCol.count(1)) << "row " << r << " is shown";
    const tyMyGridVisible& y = g->aVisRow[static_cast<size_t>(g->mVisRow.at(r))];
    const tyMyGridVisible& x = g->aVisCol[static_cast<size_t>(g->mVisCol.at(1))];
    guiInjectMouse(gWID.grdDevs, GUI_INJECT_PRESS, x.nPos + x.nSize / 2, y.nPos + y.nSize / 2, GUI_BUTTON_LEFT);
    guiInjectMouse(gWID.grdDevs, GUI_INJECT_RELEASE, x.nPos + x.nSize / 2, y.nPos + y.nSize / 2, GUI_BUTTON_LEFT);
    settle();
  }
  // Every row of the other production imported while the production
  // properties show their Devices tab.
  void importAllWithDevicesShown() {
    clickNode(grProd.nNodeKey);
    guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
    settleAfter(40);
    ASSERT_TRUE(gbProdPropertiesLoaded);
    openImportWith(sOther_);
    guiInjectClick(gWID.cmdImportDevs, 4, 4);
    settle();
  }
  // Everything imported, Hall among the new maps, and the changes applied.
  void importAllAndApply() {
    ASSERT_NO_FATAL_FAILURE(importAllWithDevicesShown());
    ASSERT_NE(takeBoxes().find("Imported device map Hall"), std::string::npos);
    guiQueueRequesterAnswer(std::to_string(IDNO));
    guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
    settleAfter(60);
    takeBoxes();
  }
  static int slotOf(const tyProd& p, const std::string& sName) {
    for (size_t i = 0; i < p.aAudioLogicalDevs.size(); ++i)
      if (p.aAudioLogicalDevs[i].sLogicalDev == sName) return static_cast<int>(i);
    return -1;
  }
  std::string sOther_, sMap_, sBoxes_;
};

TEST_F(EditorImportDevs, TheOtherProductionsMapsAndOutputsAreListedWithTheShownMapsAssignments) {
  openImportWith(sOther_);
  ASSERT_EQ(sBoxes_, "");
  EXPECT_EQ(guiGetGadgetText(gWID.txtCueFile), "Other.jix11");
  const int nFront = slotOf(gr2ndProd, "Front"), nRear = slotOf(gr2ndProd, "Rear");
  ASSERT_GE(nFront, 0);
  ASSERT_GE(nRear, 0);
  const int m = getDevMapForImportPtr(sMap_);
  ASSERT_GE(m, 0);
  ASSERT_GE(getDevMapForImportPtr("Hall"), 0);
  const std::string sDriver = decodeAudioDriverL(gaDevMapForImport[static_cast<size_t>(m)].nAudioDriver);
  const std::string sFrontDev = gaDevForImport[static_cast<size_t>(getDevMapDevPtrForImportLogicalDev(1, "Front", m))].sPhysicalDev;
  ASSERT_FALSE(sFrontDev.empty());
  const int dVid = getDevMapDevPtrForImportLogicalDev(2, "Default", m);
  ASSERT_GE(dVid, 0) << "the production's video sound";
  const std::string sVidDev = gaDevForImport[static_cast<size_t>(dVid)].sPhysicalDev;
  const auto heading = [](const std::string& sGrp, const std::string& sShown) {
    return sGrp + " Devices" + (sShown.empty() ? "" : " (showing \"" + sShown + "\" assignments)");
  };
  EXPECT_EQ(rows(), (std::vector<std::string>{"Device Maps", sMap_ + " (selected) [" + sDriver + "]", "Hall [" + sDriver + "]",
                                              heading("Audio Output", sMap_), "Front (stereo): " + sFrontDev + ": 1-2",
                                              "Rear (stereo): " + sFrontDev + ": 3-4", heading("Video Audio", sMap_),
                                              "Default: " + sVidDev + ": L-R"}));
  for (int r : {2, 3, 5, 6, 8}) EXPECT_EQ(MyGrid_GetText(gWID.grdDevs, r, 1), "1") << "row " << r << " starts ticked";
  EXPECT_FALSE(getEnabled(gWID.cmdSelectAll)) << "every row is ticked";
  EXPECT_TRUE(getEnabled(gWID.cmdClearAll));
  EXPECT_TRUE(getEnabled(gWID.cmdImportDevs));
  EXPECT_TRUE(guiSaveWindowPNG(WID, jixtest::artefactDir() + "/import-devices.png"));

  clickTick(2);  // the next map ticked is shown
  EXPECT_EQ(MyGrid_GetText(gWID.grdDevs, 2, 1), "0");
  EXPECT_EQ(rows()[3], heading("Audio Output", "Hall"));
  EXPECT_EQ(rows()[4], "Front (stereo): " + sFrontDev + ": 3-4");
  EXPECT_EQ(rows()[6], heading("Video Audio", "Hall"));
  EXPECT_TRUE(guiSaveWindowPNG(WID, jixtest::artefactDir() + "/import-devices-hall.png"));
  clickTick(3);  // no map is shown
  EXPECT_EQ(rows()[3], heading("Audio Output", ""));
  EXPECT_EQ(rows()[4], "Front (stereo)");
  EXPECT_EQ(rows()[7], "Default");
  EXPECT_TRUE(getEnabled(gWID.cmdSelectAll));
  guiInjectClick(gWID.cmdClearAll, 4, 4);
  settle();
  EXPECT_FALSE(getEnabled(gWID.cmdImportDevs));
  EXPECT_FALSE(getEnabled(gWID.cmdClearAll));
  const tyProd before = grProdForDevChgs;
  tyGuiEvent ev;
  ev.kind = GUI_EVENT_MENU;
  ev.window = WID;
  ev.menu = 1;   // Enter
  guiPostEvent(ev);
  settle();
  EXPECT_TRUE(guiIsWindow(WID)) << "Enter does nothing with nothing ticked";
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_TRUE(grProdForDevChgs == before);
}

TEST_F(EditorImportDevs, TickedDevicesAndMapsArePendingUntilApplyMakesThemLive) {
  const int nFront = slotOf(grProd, "Front");
  ASSERT_GE(nFront, 0);
  ASSERT_LT(slotOf(grProd, "Rear"), 0);
  const int nFrontId = grProd.aAudioLogicalDevs[static_cast<size_t>(nFront)].nDevId;
  clickNode(grProd.nNodeKey);
  guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
  settleAfter(40);
  ASSERT_TRUE(gbProdPropertiesLoaded);
  EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 0);
  openImportWith(sOther_);
  guiInjectClick(gWID.cmdImportDevs, 4, 4);
  settle();
  EXPECT_EQ(takeBoxes(),
            "Import Completed\tUpdated device map " + sMap_ +
                "\rImported device map Hall\rUpdated Audio Output device Front\rImported Audio Output device Rear\r"
                "Updated Video Audio device Default\n");
  EXPECT_FALSE(guiIsWindow(WID)) << "the window closes after an import";
  // Pending: the working copies hold Rear and the map Hall, the live production not.
  const int nRear = slotOf(grProdForDevChgs, "Rear");
  ASSERT_GE(nRear, 0);
  EXPECT_EQ(grProdForDevChgs.aAudioLogicalDevs[static_cast<size_t>(nFront)].nDevId, nFrontId) << "an updated device keeps its id";
  EXPECT_LT(slotOf(grProd, "Rear"), 0);
  const int nHall = getDevMapForDevChgsPtr("Hall");
  ASSERT_GE(nHall, 0);
  EXPECT_LT(getDevMapPtr("Hall"), 0);
  for (const auto& [nMap, sOutputs] : std::vector<std::pair<int, std::string>>{{grProdForDevChgs.nDevMapPtr, "3-4"}, {nHall, "1-2"}}) {
    const int d = getDevMapDevPtrForDevChgsLogicalDev(1, "Rear", nMap);
    ASSERT_GE(d, 0) << gaDevMapForDevChgs[static_cast<size_t>(nMap)].sDevMapName;
    EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(d)].sOutputs, sOutputs);
    EXPECT_FALSE(gaDevForDevChgs[static_cast<size_t>(d)].sPhysicalDev.empty());
    EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(d)].nDevId, grProdForDevChgs.aAudioLogicalDevs[static_cast<size_t>(nRear)].nDevId)
        << "the map's device is the production's Rear";
  }
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtAudLogicalDev[static_cast<size_t>(nRear)]), "Rear") << "the Devices tab shows it";
  EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 1);
  EXPECT_TRUE(guiSaveWindowPNG(WET, jixtest::artefactDir() + "/import-devices-pending.png"));

  guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include asked for
  guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
  settleAfter(60);
  ASSERT_EQ(slotOf(grProd, "Rear"), nRear) << "Apply makes it live: " << takeBoxes();
  EXPECT_GE(getDevMapPtr("Hall"), 0);
  EXPECT_GE(getDevMapDevPtrForLogicalDev(1, "Rear"), 0);
  EXPECT_EQ(getEnabled(gWEPDev.cmdApplyDevChgs), 0);

  chooseMenu(WET, WET_mnuImportDevs);
  ASSERT_TRUE(guiIsWindow(WID));
  EXPECT_EQ(gnWIDMaxRow, 0) << "a window opened again shows no production until one is chosen";
  EXPECT_EQ(guiGetGadgetText(gWID.txtCueFile), "");
}

// A device updated by an import and renamed before Apply: the cues know it
// by its name at the last Apply, and they follow the rename as they do
// without the import.
TEST_F(EditorImportDevs, AnImportedUpdateRenamedBeforeApplyIsFollowedByTheCues) {
  const int q1 = getCuePtr("Q1");
  ASSERT_GT(q1, 0);
  const int k1 = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
  ASSERT_GT(k1, 0);
  ASSERT_EQ(aAud[k1].sLogicalDev[0], "Front");
  const int nFront = slotOf(grProd, "Front");
  ASSERT_GE(nFront, 0);
  ASSERT_NO_FATAL_FAILURE(importAllWithDevicesShown());
  ASSERT_NE(takeBoxes().find("Updated Audio Output device Front"), std::string::npos);
  const auto& d = grProdForDevChgs.aAudioLogicalDevs[static_cast<size_t>(nFront)];
  EXPECT_EQ(d.sOrigLogicalDev, "Front") << "the name the cues know is kept";
  typeInto(gWEPDev.txtAudLogicalDev[static_cast<size_t>(nFront)], "Stage");
  ASSERT_EQ(d.sLogicalDev, "Stage");
  grProdForDevChgs.aAudioLogicalDevs[static_cast<size_t>(nFront)].bAutoInclude = true;  // no question at Apply
  guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
  settleAfter(60);
  ASSERT_EQ(grProd.aAudioLogicalDevs[static_cast<size_t>(nFront)].sLogicalDev, "Stage") << takeBoxes();
  EXPECT_EQ(aAud[k1].sLogicalDev[0], "Stage") << "Q1 plays on the renamed output";
}

// Devices and maps brought in by an import and applied are saved with the
// production and its device maps: opened again, every map holds the same
// devices on the same outputs, each tied to the production's device of its
// name, and the cue plays on the same output.
TEST_F(EditorImportDevs, ImportedDevicesAndMapsAreTheSameAfterSaveAndReopen) {
  ASSERT_NO_FATAL_FAILURE(importAllAndApply());
  ASSERT_GE(getDevMapPtr("Hall"), 0);
  // Each map's devices as "map|group|name|physical|outputs|tied", with
  // "tied" saying whether the device carries the id of the production's
  // device of its name; then the production's outputs and the cue's.
  const auto prodId = [](int nGrp, const std::string& sName) {
    if (nGrp == 1)
      for (const auto& d : grProd.aAudioLogicalDevs)
        if (d.sLogicalDev == sName) return d.nDevId;
    if (nGrp == 2)
      for (const auto& d : grProd.aVidAudLogicalDevs)
        if (d.sLogicalDev == sName) return d.nDevId;
    return -2;
  };
  const auto snapshot = [&] {
    std::vector<std::string> a;
    for (int m = 0; m <= gnLastDevMap; ++m) {
      const tyDevMap& rMap = gaDevMap[static_cast<size_t>(m)];
      if (rMap.sDevMapName.empty()) continue;
      int nSteps = 0;
      for (int d = rMap.nFirstDevIndex; d >= 0 && nSteps++ < static_cast<int>(gaDev.size());
           d = gaDev[static_cast<size_t>(d)].nNextDevIndex) {
        const tyDev& r = gaDev[static_cast<size_t>(d)];
        // The empty cue-control placeholders a map is read with are not
        // devices of the production.
        if (r.sLogicalDev.empty() || (r.nDevGrp == JIX_DEVGRP_CUE_CTRL && r.nDevType == JIX_DEVTYPE_NONE)) continue;
        const bool bTied = r.nDevId >= 0 && r.nDevId == prodId(r.nDevGrp, r.sLogicalDev);
        a.push_back(rMap.sDevMapName + "|" + std::to_string(r.nDevGrp) + "|" + r.sLogicalDev + "|" +
                    r.sPhysicalDev + "|" + r.sOutputs + "|" + (bTied ? "tied" : "loose"));
      }
    }
    std::sort(a.begin(), a.end());
    a.push_back("current " + grProd.sDevMapName);
    for (const auto& d : grProd.aAudioLogicalDevs)
      if (!d.sLogicalDev.empty()) a.push_back("output " + d.sLogicalDev);
    const int q1 = getCuePtr("Q1");
    if (q1 > 0) {
      const int k = aSub[aCue[q1].nFirstSubIndex].nFirstAudIndex;
      if (k > 0) a.push_back("Q1 on " + aAud[k].sLogicalDev[0]);
    }
    return a;
  };
  const std::vector<std::string> aBefore = snapshot();
  ASSERT_TRUE(std::any_of(aBefore.begin(), aBefore.end(), [](const std::string& x) {
    return x.rfind("Hall|1|Rear|", 0) == 0 && x.ends_with("|1-2|tied");
  })) << ::testing::PrintToString(aBefore);
  saveCloseAndReopen();
  EXPECT_EQ(snapshot(), aBefore);
}

// A map brought in whole keeps its input groups: after Apply, a save and a
// reopen the map still has them, with their member names.
TEST_F(EditorImportDevs, AnImportedMapKeepsItsInputGroupsAfterSaveAndReopen) {
  const std::string sFile = gsDevMapsPath + devMapFileNameForProd(sOther_, grProd.sProdId, ".jixd");
  std::string sMapText = jixtest::readFile(sFile);
  const size_t a = sMapText.find("<DevMap DevMapName=\"Hall\">");
  const size_t b = sMapText.find("</DevMap>", a);
  ASSERT_TRUE(a != std::string::npos && b != std::string::npos) << sMapText;
  sMapText.insert(b, "<Group GrpName=\"Band\"><GrpDevType>LiveInput</GrpDevType>"
                     "<CompName>Mic1</CompName><CompName>Mic2</CompName></Group>");
  jixtest::writeFile(sFile, sMapText);
  ASSERT_NO_FATAL_FAILURE(importAllAndApply());
  const auto groupsOf = [](const std::string& sMap) {
    std::vector<std::string> v;
    const int m = getDevMapPtr(sMap);
    if (m < 0) return v;
    int nSteps = 0;
    for (int g = gaDevMap[static_cast<size_t>(m)].nFirstLiveGrpIndex;
         g >= 0 && g < static_cast<int>(gaLiveGrp.size()) && nSteps++ < static_cast<int>(gaLiveGrp.size());
         g = gaLiveGrp[static_cast<size_t>(g)].nNextGrpIndex) {
      const tyDevGrp& r = gaLiveGrp[static_cast<size_t>(g)];
      std::string s = r.sGrpName + ":";
      for (int c = 0; c < r.nGrpCompCount; ++c) s += " " + r.asGrpComp[static_cast<size_t>(c)];
      v.push_back(s);
    }
    return v;
  };
  const std::vector<std::string> aWant{"Band: Mic1 Mic2"};
  EXPECT_EQ(groupsOf("Hall"), aWant);
  EXPECT_TRUE(groupsOf(sMap_).empty());
  saveCloseAndReopen();
  EXPECT_EQ(groupsOf("Hall"), aWant);
  EXPECT_TRUE(groupsOf(sMap_).empty());
}

// A production chosen from the favourite files is read and listed when the
// selector closes.
TEST_F(EditorImportDevs, AFavouriteProductionIsListedWhenTheSelectorCloses) {
  openFavourite(sOther_);
  EXPECT_FALSE(guiIsWindow(WFS));
  EXPECT_EQ(guiGetGadgetText(gWID.txtCueFile), "Other.jix11");
  ASSERT_GT(gnWIDMaxRow, 4);
  EXPECT_EQ(text(2), sMap_ + " (selected) [" + decodeAudioDriverL(gaDevMapForImport[static_cast<size_t>(getDevMapForImportPtr(sMap_))].nAudioDriver) + "]");
  EXPECT_TRUE(getEnabled(gWID.cmdImportDevs));
}

// Each device group's guard, on another production given record by record
// (as the favourite-files route shows one): the ticked device updates a
// device of the same name, takes a free slot, or is left alone.
TEST_F(EditorImportDevs, EachGroupsGuardDecidesWhetherADeviceIsImportedUpdatedOrLeft) {
  const tyProd here = grProd;
  auto liveInput = [](const std::string& sName, int nChans, int nId) {
    tyLiveInputLogicalDev d;
    d.sLogicalDev = sName;
    d.nDevType = JIX_DEVTYPE_LIVE_INPUT;
    d.nNumInputChans = nChans;
    d.nDevId = nId;
    return d;
  };
  auto ctrlSend = [](const std::string& sName, int nType, int nId) {
    tyCtrlSendLogicalDev d;
    d.sLogicalDev = sName;
    d.nDevType = nType;
    d.nDevId = nId;
    return d;
  };
  auto cueCtrl = [](const std::string& sName, int nType, int nId) {
    tyCueCtrlLogicalDev d;
    d.sLogicalDev = sName;
    d.nDevType = nType;
    d.nDevId = nId;
    return d;
  };
  struct tyCase {
    const char* sWhat;
    std::function<void(tyProd& rHere, tyProd& rThere)> fnSetUp;
    std::string sReport;   // "" when nothing is reported (the window stays open)
    std::function<void(const tyProd& rAfter)> fnCheck;
  };
  const std::vector<tyCase> cases = {
      {"an output spelled in another case goes into a free slot with its own id",
       [](tyProd&, tyProd& t) {
         t.aAudioLogicalDevs[0].sLogicalDev = "front";
         t.aAudioLogicalDevs[0].nDevType = JIX_DEVTYPE_AUDIO_OUT;
         t.aAudioLogicalDevs[0].nNumChans = 6;
         t.aAudioLogicalDevs[0].nDevId = 9001;
       },
       "Imported Audio Output device front",
       [](const tyProd& a) {
         const auto& d = a.aAudioLogicalDevs[1];
         EXPECT_EQ(d.sLogicalDev, "front");
         EXPECT_EQ(d.nDevId, 9001);
         EXPECT_EQ(a.aAudioLogicalDevs[0].sLogicalDev, "Front");
       }},
      {"a live input of the same name with other channels is left",
       [&](tyProd& h, tyProd& t) {
         h.aLiveInputLogicalDevs[0] = liveInput("Mic", 2, 501);
         t.aLiveInputLogicalDevs[0] = liveInput("Mic", 8, 9002);
       },
       "", [](const tyProd& a) { EXPECT_EQ(a.aLiveInputLogicalDevs[0].nNumInputChans, 2); }},
      {"a live input of the same name and channels is updated and keeps its id",
       [&](tyProd& h, tyProd& t) {
         h.aLiveInputLogicalDevs[0] = liveInput("Mic", 2, 501);
         t.aLiveInputLogicalDevs[0] = liveInput("Mic", 2, 9002);
         t.aLiveInputLogicalDevs[0].sDfltInputDevDBLevel = "-6";
       },
       "Updated Live Input device Mic",
       [](const tyProd& a) {
         EXPECT_EQ(a.aLiveInputLogicalDevs[0].nDevId, 501);
         EXPECT_EQ(a.aLiveInputLogicalDevs[0].sDfltInputDevDBLevel, "-6");
       }},
      {"a named cue-control slot without a device is taken over whole",
       [&](tyProd& h, tyProd& t) {
         h.aCueCtrlLogicalDevs[1] = cueCtrl("C2", JIX_DEVTYPE_NONE, 601);
         t.aCueCtrlLogicalDevs[1] = cueCtrl("C2", JIX_DEVTYPE_MIDI_IN, 9003);
       },
       "Imported Cue Control device C2",
       [](const tyProd& a) {
         EXPECT_EQ(a.aCueCtrlLogicalDevs[1].nDevType, JIX_DEVTYPE_MIDI_IN);
         EXPECT_EQ(a.aCueCtrlLogicalDevs[1].nDevId, 9003);
       }},
      {"a cue-control device lands in the slot of its name, not in an earlier slot without a device",
       [&](tyProd& h, tyProd& t) {
         h.aCueCtrlLogicalDevs[1].nDevId = 602;
         t.aCueCtrlLogicalDevs[2] = cueCtrl("C3", JIX_DEVTYPE_RS232_IN, 9007);
       },
       "Imported Cue Control device C3",
       [](const tyProd& a) {
         EXPECT_EQ(a.aCueCtrlLogicalDevs[0].sLogicalDev, "C1");
         EXPECT_EQ(a.aCueCtrlLogicalDevs[0].nDevType, JIX_DEVTYPE_NONE);
         EXPECT_EQ(a.aCueCtrlLogicalDevs[1].sLogicalDev, "C2");
         EXPECT_EQ(a.aCueCtrlLogicalDevs[1].nDevId, 602);
         EXPECT_EQ(a.aCueCtrlLogicalDevs[2].nDevType, JIX_DEVTYPE_RS232_IN);
         EXPECT_EQ(a.aCueCtrlLogicalDevs[2].nDevId, 9007);
       }},
      {"a control-send device of another type is left",
       [&](tyProd& h, tyProd& t) {
         h.aCtrlSendLogicalDevs[0] = ctrlSend("Desk", JIX_DEVTYPE_MIDI_OUT, 701);
         t.aCtrlSendLogicalDevs[0] = ctrlSend("Desk", JIX_DEVTYPE_NETWORK_OUT, 9004);
       },
       "", [](const tyProd& a) { EXPECT_EQ(a.aCtrlSendLogicalDevs[0].nDevType, JIX_DEVTYPE_MIDI_OUT); }},
      {"a new control-send device with every slot in use is neither imported nor reported",
       [&](tyProd& h, tyProd& t) {
         for (int i = 0; i < JIX_MAX_CTRL_SEND_LOGICAL_DEV; ++i)
           h.aCtrlSendLogicalDevs[static_cast<size_t>(i)] = ctrlSend("S" + std::to_string(i), JIX_DEVTYPE_MIDI_OUT, 800 + i);
         t.aCtrlSendLogicalDevs[0] = ctrlSend("Extra", JIX_DEVTYPE_MIDI_OUT, 9005);
       },
       "",
       [](const tyProd& a) {
         for (const auto& d : a.aCtrlSendLogicalDevs) EXPECT_NE(d.sLogicalDev, "Extra");
       }},
      {"an input group of the same name is updated and keeps its id",
       [](tyProd& h, tyProd& t) {
         h.aInGrps[0].sInGrpName = "Band";
         h.aInGrps[0].nInGrpId = 41;
         t.aInGrps[0].sInGrpName = "Band";
         t.aInGrps[0].nInGrpId = 9006;
         t.aInGrps[0].nLastMemberNo = 0;
         t.aInGrps[0].aInGrpDev[0].sLogicalDev = "Mic";
       },
       "Updated Input Group device Band",
       [](const tyProd& a) {
         EXPECT_EQ(a.aInGrps[0].nInGrpId, 41);
         EXPECT_EQ(a.aInGrps[0].aInGrpDev[0].sLogicalDev, "Mic");
       }},
  };
  for (const tyCase& c : cases) {
    SCOPED_TRACE(c.sWhat);
    grProdForDevChgs = here;
    loadDevMapsForDevChgs(false);
    tyProd there = grProdDef;
    there.aVidAudLogicalDevs[0] = tyVidAudLogicalDev{};   // the default video sound is not offered
    c.fnSetUp(grProdForDevChgs, there);
    const tyProd before = grProdForDevChgs;
    chooseMenu(WET, WET_mnuImportDevs);
    ASSERT_TRUE(guiIsWindow(WID));
    takeBoxes();
    gs2ndCueFile = sOther_;
    gr2ndProd = there;
    WID_clearDevMapsForImport();
    WID_displayOtherProdInfo();
    ASSERT_TRUE(getEnabled(gWID.cmdImportDevs)) << "the one device row is ticked";
    for (int r = 1; r <= gnWIDMaxRow; ++r) {
      const tyWIDRowInfo& i = gaWIDRowInfo[static_cast<size_t>(r)];
      if (i.nRowType != WID_ROW_DEV || (i.nDevGrp != 5 && i.nDevGrp != 7)) continue;
      const int nType = i.nDevGrp == 5 ? there.aCtrlSendLogicalDevs[static_cast<size_t>(i.nDevNo)].nDevType
                                       : there.aCueCtrlLogicalDevs[static_cast<size_t>(i.nDevNo)].nDevType;
      EXPECT_EQ(text(r), i.sLogicalDev + ": " + decodeDevTypeL(nType)) << "a control device's row names its type";
    }
    guiInjectClick(gWID.cmdImportDevs, 4, 4);
    settle();
    const std::string sBoxes = takeBoxes();
    if (c.sReport.empty()) {
      EXPECT_EQ(sBoxes, "");
      EXPECT_TRUE(guiIsWindow(WID)) << "with nothing imported the window stays open";
      WID_Form_Unload();
    } else {
      EXPECT_EQ(sBoxes, "Import Completed\t" + c.sReport + "\n");
      EXPECT_FALSE(guiIsWindow(WID));
    }
    c.fnCheck(grProdForDevChgs);
    EXPECT_TRUE(grProd == here) << "the live production is not touched";
    if (c.sReport.empty()) {
      EXPECT_TRUE(grProdForDevChgs == before);
    }
  }
}

// A map imported over this production's map of the same name that puts an
// output on another card is a change of that map like one made by hand: the
// edited map still knows the card it was loaded with, which Apply compares
// to offer keeping the edits as a new map.
TEST_F(EditorImportDevs, AnImportedMapMovingAnOutputToAnotherCardKeepsTheCardAsLoaded) {
  const int nLive = getDevMapDevPtrForLogicalDev(1, "Front");
  ASSERT_GE(nLive, 0);
  const std::string sCard = gaDev[static_cast<size_t>(nLive)].sPhysicalDev;
  ASSERT_FALSE(sCard.empty());
  // The other production's own map has Front on Studio Card.
  const std::string sOtherMaps = gsDevMapsPath + devMapFileNameForProd(sOther_, grProd.sProdId, ".jixd");
  std::string sText = jixtest::readFile(sOtherMaps);
  const size_t nName = sText.find("<DevName>Front</DevName>");  // the first map is its own
  const size_t a = sText.find("<PhysDev>", nName), b = sText.find("</PhysDev>", a);
  ASSERT_TRUE(nName != std::string::npos && b != std::string::npos) << sText;
  sText.replace(a + 9, b - a - 9, "Studio Card");
  jixtest::writeFile(sOtherMaps, sText);
  ASSERT_NO_FATAL_FAILURE(importAllWithDevicesShown());
  ASSERT_NE(takeBoxes().find("Updated device map " + sMap_), std::string::npos);
  const int d = getDevMapDevPtrForDevChgsLogicalDev(1, "Front", grProdForDevChgs.nDevMapPtr);
  ASSERT_GE(d, 0);
  EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(d)].sPhysicalDev, "Studio Card");
  EXPECT_EQ(gaDevForDevChgs[static_cast<size_t>(d)].sOrigPhysicalDev, sCard);
}

// A production that cannot be read, truncated or of an older format, browsed
// or chosen among the favourites, says why, lists nothing of what was read
// before and changes nothing.
TEST_F(EditorImportDevs, AFileThatCannotBeReadSaysWhyAndChangesNothing) {
  fs::create_directories(folder_ + "bad");
  const std::string sText = jixtest::readFile(sOther_);
  const std::string sTruncated = folder_ + "bad/Truncated.jix11", sOld = folder_ + "bad/Old.jix";
  jixtest::writeFile(sTruncated, sText.substr(0, sText.size() / 2));
  jixtest::writeFile(sOld, "JIX cue file 8\r\nX1\r\n");
  const tyProd here = grProd, pending = grProdForDevChgs;
  const int nMapsPending = gnLastDevMapForDevChgs, nDevsPending = gnLastDevForDevChgs;
  struct tyCase {
    std::string sFile, sBox;
  };
  for (const tyCase& c : std::vector<tyCase>{
           {sTruncated, "Truncated.jix11 ends before its last element is closed, so its devices cannot all be known. Nothing was imported."},
           {sOld, "Old.jix is not a cue file that devices can be imported from (it is not an XML cue file). Nothing was imported."}}) {
    for (const bool bFavourite : {false, true}) {
      SCOPED_TRACE(c.sFile + (bFavourite ? " among the favourites" : " browsed"));
      openImportWith(sOther_);
      ASSERT_GT(gnWIDMaxRow, 3) << "the good production is listed first";
      if (bFavourite) openFavourite(c.sFile);
      else openImportWith(c.sFile);
      EXPECT_NE(sBoxes_.find(c.sBox), std::string::npos) << sBoxes_;
      EXPECT_EQ(rows(), (std::vector<std::string>{"Device Maps", "Audio Output Devices"})) << "nothing of it is listed";
      EXPECT_FALSE(getEnabled(gWID.cmdImportDevs));
      EXPECT_TRUE(grProd == here);
      EXPECT_TRUE(grProdForDevChgs == pending);
      EXPECT_EQ(gnLastDevMapForDevChgs, nMapsPending);
      EXPECT_EQ(gnLastDevForDevChgs, nDevsPending);
      WID_Form_Unload();
    }
  }
}

// The favourite-file selector cancelled leaves the window as it stood: a
// map row the operator unticked stays unticked, and a window opened again
// after an import shows no production until one is chosen.
TEST_F(EditorImportDevs, TheFavouritesCancelledLeaveTheWindowAsItStood) {
  const auto cancelFavourites = [this] {
    guiInjectClick(gWID.cmdFavorites, 4, 4);
    settle();
    ASSERT_TRUE(guiIsWindow(WFS));
    guiInjectClick(gWFS.cmdCancel, 4, 4);
    settleAfter(100);
    ASSERT_FALSE(guiIsWindow(WFS));
  };
  openImportWith(sOther_);
  ASSERT_GT(gnWIDMaxRow, 4);
  clickTick(2);
  ASSERT_EQ(MyGrid_GetText(gWID.grdDevs, 2, 1), "0");
  const std::vector<std::string> aShown = rows();
  ASSERT_NO_FATAL_FAILURE(cancelFavourites());
  EXPECT_EQ(MyGrid_GetText(gWID.grdDevs, 2, 1), "0") << "the unticked map stays unticked";
  EXPECT_EQ(rows(), aShown) << "the rows still show the next map's assignments";

  guiInjectClick(gWID.cmdImportDevs, 4, 4);
  settle();
  takeBoxes();
  ASSERT_FALSE(guiIsWindow(WID)) << "imported";
  chooseMenu(WET, WET_mnuImportDevs);
  ASSERT_TRUE(guiIsWindow(WID));
  ASSERT_NO_FATAL_FAILURE(cancelFavourites());
  EXPECT_EQ(gnWIDMaxRow, 0) << "no production was chosen in this opening";
  EXPECT_EQ(guiGetGadgetText(gWID.txtCueFile), "");
  EXPECT_FALSE(getEnabled(gWID.cmdImportDevs));
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

// A row named and cleared again in the Devices tab is free once more: an
// output imported next takes that row, not the one after it.
TEST_F(EditorImportDevs, AnOutputImportedAfterARowWasClearedTakesThatRow) {
  ASSERT_EQ(slotOf(grProd, "Front"), 0);
  clickNode(grProd.nNodeKey);
  guiSetGadgetState(gWEP.pnlProd, indexForComboBoxData(gWEP.pnlProd, JIX_WEP_TAB_DEVICES, -1));
  settleAfter(40);
  ASSERT_TRUE(gbProdPropertiesLoaded);
  const auto apply = [this] {
    guiQueueRequesterAnswer(std::to_string(IDNO));  // no auto-include asked for
    guiInjectClick(gWEPDev.cmdApplyDevChgs, 4, 4);
    settleAfter(60);
    takeBoxes();
  };
  typeInto(gWEPDev.txtAudLogicalDev[1], "Spare");
  apply();
  ASSERT_EQ(slotOf(grProd, "Spare"), 1);
  clearField(gWEPDev.txtAudLogicalDev[1]);
  apply();
  ASSERT_LT(slotOf(grProd, "Spare"), 0);
  ASSERT_LT(slotOf(grProdForDevChgs, "Spare"), 0);
  openImportWith(sOther_);
  guiInjectClick(gWID.cmdImportDevs, 4, 4);
  settle();
  EXPECT_NE(takeBoxes().find("Imported Audio Output device Rear"), std::string::npos);
  EXPECT_EQ(slotOf(grProdForDevChgs, "Rear"), 1);
  EXPECT_EQ(guiGetGadgetText(gWEPDev.txtAudLogicalDev[1]), "Rear");
}
