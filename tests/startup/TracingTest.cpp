/*
 * Runs the program's trace, statement, key-event and handle logs and checks what they record. The
 * file logs are opened, written, closed and then read back as text from a temporary documents
 * folder, with start times fixed so that names and stamps can be predicted. The key-event ring and
 * handle log live in memory and are checked through their lookup calls or the arrays themselves.
 * All of them work on program-wide globals, so the tests set or clear that state first, or use
 * values no earlier pass has used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "TempHome.h"
#include "platform/sys/Sys.h"
#include "common/StringUtils.h"
#include "startup/Globals.h"
#include "startup/Tracing.h"
#include "prodfile/SideDatabase.h"

namespace {

class Tracing : public ::testing::Test {
protected:
    jixtest::TempHome home;

    void SetUp() override
    {
        gsMyDocumentsPath = home.documents() + "/";
        gsMyDocumentsFolder = "Documents/";
        std::filesystem::create_directories(gsMyDocumentsPath);
        gsStartDateTime = "2026/12/16 10:20:30";
        gsStartStamp = "2026-12-16_102030";
        // Log times are counted from here in milliseconds: a send time of 2000 is written as
        // 1.000.
        gqStartTime = 1000;
        gsDecimalMarker = ".";
        // The tests compare absolute line counts, so a count left by an earlier test would break
        // them.
        gnTraceLines = 0;
        // Gives the "#1" the expected lines carry. Set for each test, since the key-event test
        // changes it to 2.
        setThreadNo(1);
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so no log is still open when the
        // temporary home goes.
        closeTraceLogs();
        gbDoSQLLog = false;
    }
};

// The run's event ring and handle log as a fresh run has them: earlier tests
// of this program logged into both.
void emptyRunLogs()
{
    gaKeyEvents.clear();
    // The pointer is the index of the newest entry, so an empty log has -1, not 0. It must be
    // reset together with its array.
    gnKeyEventPtr = -1;
    gqKeyEventCount = 0;
    gaHandleLog.clear();
    gnHandleLogPtr = -1;
}

int countOf(const std::string& text, const std::string& what)
{
    int n = 0;
    // Searching on from p + 1 counts overlapping hits too: "aa" is found twice in "aaa".
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(Tracing, ClosedLogsWriteNothingAndMakeNoFolder)
{
    writeSQLLog("proc", "statement", gsThreadNo);
    writeSMSLogLine("proc", "play", tySMSCommand{});
    EXPECT_FALSE(sysFolderExists(gsMyDocumentsPath + "JIX Logs/"));
    EXPECT_EQ(gnTraceLines, 0);
}

TEST_F(Tracing, TraceLogHasTheHeaderAndServerLinesWithTheThread)
{
    openTraceLog();
    ASSERT_TRUE(traceLogOpen());
    EXPECT_EQ(gsTraceFile, gsMyDocumentsPath + "JIX Logs/jix11_2026-12-16_102030_log.log");
    EXPECT_EQ(gsTraceFolderDisplay, "Documents/JIX Logs/");
    EXPECT_EQ(gnTraceLines, 12);

    tySMSCommand noReply;
    noReply.qSendTime = 1000 + 123456;
    writeSMSLogLine("proc", "get version", noReply);
    tySMSCommand reply;
    reply.qSendTime = 2000;
    reply.qReplyTime = 2500;
    reply.nReplyLines = 3;
    reply.aReply = {"a", "b", "c"};
    writeSMSLogLine("proc", "play", reply);
    // The header's 12 lines, one for the command without a reply, then four for the command with
    // its three reply lines: 17, the same number as the line ends counted in the file below.
    EXPECT_EQ(gnTraceLines, 12 + 1 + 4);
    closeTraceLogs();

    const std::string text = jixtest::readFile(gsTraceFile);
    EXPECT_EQ(text.rfind("JIX trace started at 2026/12/16 10:20:30\r\n", 0), 0u);
    // The leading line end in each text ties it to the start of a line.
    for (const char* line : {"\r\nJIX Version: 11.5.3 (x86)  Build ", "\r\nOS Version: ", "\r\nCompiler Version: 543\r\n",
                             "\r\nCPU name: ", "\r\nVendor: ", "\r\nAvailable cores: ", "\r\nTotal System Memory: ",
                             "\r\nAvailable System Memory: ", "\r\nUser name: ", "\r\nBASS Version: $2041100, BASS Mixer Version: $2040C00, BASS ASIO Version: $1040000, BASS Encoder Version: $2041100\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_NE(text.find("123.456 ~S #1  C: get version\r\n"), std::string::npos);
    EXPECT_NE(text.find("1.000 ~S #1  C: play\r\n"), std::string::npos);
    // Reply lines carry the reply time, not the send time: 2500 - 1000 gives 1.500.
    EXPECT_NE(text.find("1.500 ~S #1  R: c\r\n"), std::string::npos);
    EXPECT_EQ(countOf(text, " R: "), 3);
    EXPECT_EQ(countOf(text, "\r\n"), 17);
}

TEST_F(Tracing, StatementLogGrowsAcrossRunsAndHoldsTheDatabaseChanges)
{
    gbDoSQLLog = true;
    openSQLLog();
    writeSQLLog("doDatabaseUpdate", "(P) sSQLRequest=DELETE; successful", gsThreadNo);
    // The database routine's own statements reach the log.
    const int nDb = openDatabaseNo(home.path() + "/statements.db");
    ASSERT_NE(nDb, 0);
    doDatabaseUpdate(nDb, "CREATE TABLE T(A INT)");
    doDatabaseUpdate(nDb, "INSERT INTO T VALUES (1)");
    // No such table exists, so this statement fails. It must be logged all the same, with its
    // failure.
    doDatabaseUpdate(nDb, "INSERT INTO Missing VALUES (1)");
    closeDatabaseNo(nDb);
    closeTraceLogs();
    openSQLLog();
    closeTraceLogs();
    const std::string text = jixtest::readFile(gsMyDocumentsPath + "JIX Logs/jix11_sql.log");
    // Two headers show that the second opening appended to the file: its name holds no start
    // stamp, so runs share it.
    EXPECT_EQ(countOf(text, "JIX SQL Log started at 2026/12/16 10:20:30, JIX Version: 11.5.3  Build "), 2);
    EXPECT_NE(text.find(" #1 doDatabaseUpdate: (P) sSQLRequest=DELETE; successful\r\n"), std::string::npos);
    EXPECT_NE(text.find(" #1 doDatabaseUpdate:  [1 changes] sSQLRequest=INSERT INTO T VALUES (1); successful\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" #1 doDatabaseUpdate: sSQLRequest=INSERT INTO Missing VALUES (1); failed: "), std::string::npos)
        << text;
}

// Statements are logged from whichever thread changes a database, with no
// lock of the log's own: each line must still stand whole, its end with it.
TEST_F(Tracing, StatementLinesOfTwoThreadsStayWhole)
{
    gbDoSQLLog = true;
    openSQLLog();
    ASSERT_TRUE(sqlLogOpen());
    constexpr int kLines = 20000;
    const auto writeMany = [](const std::string& sThreadNo) {
        for (int i = 0; i < kLines; ++i) writeSQLLog("doDatabaseUpdate", "(T) sSQLRequest=UPDATE; successful", sThreadNo);
    };
    std::thread other(writeMany, " #2 ");
    writeMany(" #1 ");
    other.join();
    closeTraceLogs();

    const std::string text = jixtest::readFile(gsMyDocumentsPath + "JIX Logs/jix11_sql.log");
    // The time field may be empty: the clock can hold more digits than it has.
    const std::regex whole("[0-9.]* #[12] doDatabaseUpdate: \\(T\\) sSQLRequest=UPDATE; successful");
    int nWhole = 0, nBroken = 0;
    std::size_t nStart = text.find("\r\n") + 2;  // past the header
    for (std::size_t nEnd; (nEnd = text.find("\r\n", nStart)) != std::string::npos; nStart = nEnd + 2)
        ++(std::regex_match(text.substr(nStart, nEnd - nStart), whole) ? nWhole : nBroken);
    EXPECT_EQ(nBroken, 0);
    // A line lost altogether would leave nothing broken to find, so the total is checked as well.
    EXPECT_EQ(nWhole, 2 * kLines);
}

TEST(KeyEvents, TheRingKeepsTheLast5001EventsInOrder)
{
    emptyRunLogs();
    setThreadNo(2);
    for (int i = 1; i <= 3; ++i) logKeyEvent("proc", "event " + std::to_string(i));
    std::vector<tyKeyEvent> held = recentKeyEvents();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0].sText, " #2 proc: event 1");
    EXPECT_GT(held[0].rTime.year, 2000);
    // Enough to go round the ring twice and stop part-way: 12003 = 2 * 5001 + 2001. The oldest
    // event still held is 12003 - 5001 + 1 = 7003.
    for (int i = 4; i <= 12003; ++i) logKeyEvent("proc", "event " + std::to_string(i));
    held = recentKeyEvents();
    ASSERT_EQ(held.size(), 5001u);
    EXPECT_EQ(held.front().sText, " #2 proc: event 7003");
    EXPECT_EQ(held.back().sText, " #2 proc: event 12003");
    for (size_t i = 1; i < held.size(); ++i)
        ASSERT_EQ(held[i].sText, " #2 proc: event " + std::to_string(7003 + i));
}

TEST(HandleLog, NamesRunPerKindAndAreNeverReused)
{
    emptyRunLogs();
    logNewHandle(3, 11, "p");
    logNewHandle(3, 12, "p");
    logNewHandle(1, 13, "p");
    logFreeHandle(12, "p");
    logNewHandle(3, 14, "p");
    logNewHandle(3, 12, "p");  // the library reuses a freed value
    logNewHandle(3, 0, "p");   // ignored
    logNewHandle(99, 15, "p");
    EXPECT_EQ(handleLogName(11), "mixer#1");
    EXPECT_EQ(handleLogName(13), "source#1");
    EXPECT_EQ(handleLogName(14), "mixer#3");
    // Handle 12 was mixer#2 until it was freed. Its second life takes the next number after
    // mixer#3, so an old name in a log never points to a new handle.
    EXPECT_EQ(handleLogName(12), "mixer#4");
    // Kind 99 has no word of its own, so only the number is left.
    EXPECT_EQ(handleLogName(15), "#1");
    logFreeHandle(12, "p");
    EXPECT_EQ(handleLogName(12), "12");
    // Six handles were added, at indexes 0 to 5. The zero handle took no entry, and freeing does
    // not move the pointer back.
    EXPECT_EQ(gnHandleLogPtr, 5);
}

// A sync and a stream can hold one number (the library counts them apart),
// and a sync's removal is never logged: freeing the number frees the stream's
// entry, whether the sync came before or after it.
TEST(HandleLog, FreeingAStreamLeavesASyncOfItsNumberAlone)
{
    for (const bool bSyncFirst : {true, false}) {
        // A different number for each pass: the log is not emptied between them, and the sync left
        // by the first would be counted in the second.
        const int h = bSyncFirst ? 65580 : 65590;
        if (bSyncFirst) logNewHandle(9, h, "p");
        logNewHandle(1, h, "p");
        if (!bSyncFirst) logNewHandle(9, h, "p");
        logFreeHandle(h, "p");
        int nStreams = 0, nSyncs = 0;
        for (int i = 0; i <= gnHandleLogPtr; ++i) {
            if (gaHandleLog[i].nHandle != h) continue;
            nStreams += gaHandleLog[i].nHandleType == 1;
            nSyncs += gaHandleLog[i].nHandleType == 9;
        }
        EXPECT_EQ(nStreams, 0) << "sync first: " << bSyncFirst;
        EXPECT_EQ(nSyncs, 1) << "sync first: " << bSyncFirst;
    }
}
