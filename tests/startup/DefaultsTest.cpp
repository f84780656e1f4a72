#include <gtest/gtest.h>

#include <string>

#include "startup/Defaults.h"
#include "common/Levels.h"
#include "startup/Lang.h"
#include "startup/ProdLevel.h"

namespace {

struct Row {
    const char* field;
    std::string actual;
    std::string wanted;
};

std::string t(int v) { return std::to_string(v); }
std::string t(float v) { return std::to_string(v); }
std::string t(bool v) { return v ? "true" : "false"; }
std::string t(const std::string& v) { return "\"" + v + "\""; }
std::string t(const char* v) { return t(std::string(v)); }

#define ROW(expr, wanted) Row{#expr, t(expr), t(wanted)}

void check(const std::vector<Row>& rows)
{
    for (const auto& r : rows) EXPECT_EQ(r.actual, r.wanted) << r.field;
}

class Defaults : public ::testing::Test {
protected:
    void SetUp() override { setIndependantDefaults(); }
};

}  // namespace

TEST_F(Defaults, CueSubCueAndItemTemplatesHoldTheListedValues)
{
    const tyCue& c = grCueDef;
    const tySub& s = grSubIndepDef;
    const tyAud& a = grAudIndepDef;
    check({
        ROW(c.nActivationMethodReqd, c.nActivationMethod),
        ROW(c.bCueCurrentlyEnabled, c.bEnabled),
        ROW(c.nAutoActTime, -2),
        ROW(c.nGridTimeShown, 99999999),
        ROW(s.sPLDBTrim[15], "0"),
        ROW(s.fPLTrimFactor[15], 1.0f),
        ROW(s.sPLMastDBLevel[0], "-INF"),
        ROW(s.sLCReqdDBLevel[9], "-INF"),
        ROW(s.fLCInitBVLevel[3], 0.88f),
        ROW(s.sVideoLogicalAudioDev, Lang("Init", "DefVidAudDev")),
        ROW(s.nMemoDesignWidth, 561),
        ROW(s.nMemoPageColor, 10092542),
        ROW(s.aEDCueItem[4].sEDCueLast, ""),
        ROW(s.aCtrlSend[15].nMSParam2, -1),
        ROW(s.aDMXSendItem[0].nFadeTime, -2),
        ROW(a.sDBLevel[15], "-INF"),
        ROW(a.sInputDBLevel[15], "-INF"),
        ROW(a.fTrimFactor[7], 1.0f),
        ROW(a.fDevReqdLevel[7], -2.0f),
        ROW(a.nCurrFadeOutTime, a.nFadeOutTime),
        ROW(a.bAudNewFile, false),
        ROW(grAudDef.bAudNewFile, true),
        ROW(grLvlPtDef.aItem[15].bLvlPtItemInclude, true),
        ROW(grLvlPtDef.nLvlPtType, 5),
        ROW(grFileDataDef.nMaxInnerWidth, 40000),
        ROW(grLastMemo.nMemoPageColor, s.nMemoPageColor),
        ROW(grLastMemo.bMemoContinuous, true),
        ROW(grLastMemo.nMemoSubPtr, -1),
    });
}

TEST_F(Defaults, WorkingTemplatesStayApartFromTheIndependentRecords)
{
    // The templates start as copies...
    EXPECT_EQ(grSubDef.sPLDBTrim, grSubIndepDef.sPLDBTrim);
    EXPECT_EQ(grAudDef.sLogicalDev, grAudIndepDef.sLogicalDev);
    // ...and taking the production's devices leaves the independent ones alone.
    grSubDef.sPLLogicalDev[0] = "Front";
    grAudDef.sLogicalDev[0] = "Front";
    grAudDef.sDBTrim[0] = "-10";
    EXPECT_EQ(grSubIndepDef.sPLLogicalDev[0], "");
    EXPECT_EQ(grAudIndepDef.sLogicalDev[0], "");
    EXPECT_EQ(grAudIndepDef.sDBTrim[0], "0");
}

TEST_F(Defaults, ProductionAndDeviceDefaults)
{
    const tyProd& p = grProdDef;
    check({
        ROW(p.fMVIncrementDB, 2.5f),
        ROW(p.fMasterLevel, 1.0f),
        ROW(p.sTestDBLevel, "-6.0"),
        ROW(p.aAudioLogicalDevs[0].sDfltDBLevel, "-3.0"),
        ROW(p.aAudioLogicalDevs[511].nDevType, -1),
        ROW(p.aVidAudLogicalDevs[0].sLogicalDev, Lang("Init", "DefVidAudDev")),
        ROW(p.aVidAudLogicalDevs[0].nDevType, JIX_DEVTYPE_VIDEO_AUDIO),
        ROW(p.aVidAudLogicalDevs[0].nNumChans, 2),
        ROW(p.aVidAudLogicalDevs[0].bAutoInclude, true),
        ROW(p.aVidAudLogicalDevs[1].nDevType, -1),
        ROW(p.aVidAudLogicalDevs[15].sDfltDBLevel, "-3.0"),
        ROW(p.aLiveInputLogicalDevs[200].sDfltInputDevDBLevel, "-3.0"),
        ROW(p.aCtrlSendLogicalDevs[0].nBaudRate, 9600),
        ROW(p.aCtrlSendLogicalDevs[0].nDataBits, 8),
        ROW(p.aCtrlSendLogicalDevs[0].nParity, 0),
        ROW(p.aCtrlSendLogicalDevs[0].fStopBits, 1.0f),
        ROW(p.aCtrlSendLogicalDevs[0].nHandshaking, 3),
        ROW(p.aCueCtrlLogicalDevs[0].sLogicalDev, "C1"),
        ROW(p.aCueCtrlLogicalDevs[3].sLogicalDev, "C4"),
        ROW(p.aCueCtrlLogicalDevs[3].aMidiCommand[19].nMidiCC, -1),
        ROW(p.aCueCtrlLogicalDevs[2].aDMXCommand[8], -1),
        ROW(grRS232Def.nInBufferSize, 1024),
        ROW(grDevDef.aInputEQBand[0].nEQFreq, 150),
        ROW(grDevDef.aInputEQBand[1].nEQFreq, 600),
        ROW(grDevDef.fDevOutputGain, 1.0f),
        ROW(grDevDef.nNetworkSendAddCR, 1),
        ROW(grDevDef.nDMXPort, 1),
        ROW(grDevMapDef.nLastDevIndex, -1),
        ROW(grDevGrpDef.nGrpRTIndex2, -1),
    });
    // The video-audio device takes the next device id.
    EXPECT_EQ(p.aVidAudLogicalDevs[0].nDevId, gnLastDevId);
    EXPECT_GT(gnLastDevId, 0);
}
