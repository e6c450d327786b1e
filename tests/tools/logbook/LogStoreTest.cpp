#include "tools/logbook/LogStore.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "support/ui/UiTest.h"
#include "trading/core/api/DeskResource.h"

#include <gmock/gmock.h>
#include <thread>

namespace tt::logbook {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

LOGMODULE_ITEM Entry(std::string_view text, std::uint32_t flags = 0, std::uint32_t source = 3)
{
    return {.date = 20240315, .time = 93005, .flags = flags, .level = 1, .source = source, .text = text, .id = "003"};
}

/// The resource of a desk whose lines the log does not name itself, as its plug-in makes it.
class GroupAccountsDesk : public trading::DeskResource {
public:
    GroupAccountsDesk()
        : DeskResource(trading::FloatingView<CVQView>(4621, "多账户交易", {1400, 700}), "多账户交易",
                       {.logSource = trading::LOG_FROM_GROUP_ACCOUNTS, .logName = "多账户交易"})
    {
    }
};

std::vector<std::string> FileLines(const Path& file)
{
    std::vector<std::string> lines;
    const auto text = ReadFile(file);
    if (!text)
        return lines;
    const std::string gbk = FromUtf8(std::string(text->begin(), text->end()));
    for (const std::string_view line : Split(gbk, "\n"))
        if (!line.empty())
            lines.emplace_back(line);
    return lines;
}

std::vector<std::string> Texts(const std::vector<LOGMODULE_ROW>& rows)
{
    std::vector<std::string> texts;
    for (const LOGMODULE_ROW& row : rows)
        texts.emplace_back(row.text.view());
    return texts;
}

void WriteEach(CLog& log, int count, std::string_view prefix = "line")
{
    for (int i = 0; i < count; ++i) {
        const LOGMODULE_ITEM entry = Entry(Format("%s %d", prefix, i));
        log.Write({&entry, 1});
    }
}

TEST(LogStore, WritesThePendingRowsInBatchesOfFiveHundredInTheSendersFormat)
{
    CLog log;
    WriteEach(log, 499);
    EXPECT_TRUE(FileLines(log.File()).empty());
    EXPECT_EQ(log.Rows().size(), 499u);
    WriteEach(log, 1, "last");
    EXPECT_EQ(log.PendingCount(), 0u);
    EXPECT_EQ(log.HistoryCount(), 500u);
    const auto lines = FileLines(log.File());
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines.front(), "info  沪深证券交易 [20240315-93005] [003] line 0");
    EXPECT_EQ(lines.back(), "info  沪深证券交易 [20240315-93005] [003] last 0");
    EXPECT_EQ(log.File().parent_path(), DataPath("log\\TradeLog"));
}

TEST(LogStore, ABatchLongerThanThePendingBufferKeepsItsOrder)
{
    CLog log;
    std::vector<LOGMODULE_ITEM> entries;
    for (int i = 0; i < 1203; ++i)
        entries.push_back(Entry(Format("%d", i)));
    log.Write(entries);
    EXPECT_EQ(FileLines(log.File()).size(), 1000u);
    log.Flush(true);
    const auto lines = FileLines(log.File());
    ASSERT_EQ(lines.size(), 1203u);
    EXPECT_TRUE(lines[999].ends_with("] 999"));
    EXPECT_TRUE(lines[1202].ends_with("] 1202"));
    EXPECT_EQ(Texts(log.Rows()).back(), "1202");
}

TEST(LogStore, AFullHistoryDropsAsManyOfItsOldestRowsAsAFlushAdds)
{
    CLog log;
    for (int batch = 0; batch < 6; ++batch) {
        WriteEach(log, 300, Format("b%d", batch));
        log.Flush(true);
    }
    EXPECT_EQ(log.HistoryCount(), 1800u);
    WriteEach(log, 300, "new");
    log.Flush(true);
    const auto rows = Texts(log.Rows());
    ASSERT_EQ(rows.size(), 1800u);
    EXPECT_EQ(rows.front(), "b1 0");
    EXPECT_EQ(rows[1500], "new 0");
    WriteEach(log, 10, "more");
    EXPECT_EQ(log.Rows().size(), 1810u) << "pending rows are listed after the history";
    log.Flush(true);
    EXPECT_EQ(log.HistoryCount(), 1810u);
    EXPECT_EQ(FileLines(log.File()).size(), 2110u);
}

TEST(LogStore, RowsCarryTheSourceNameThatTheLogOrTheSenderGaveAndTheWholeText)
{
    // A desk's resource names its lines as its plug-in loads; the log names the other senders itself.
    const GroupAccountsDesk desk;
    CLog log;
    std::vector<LOGMODULE_ITEM> entries{Entry("a", 0, 1), Entry("b", 0, 16), Entry("c", 0, 99), Entry("d", 0, 14)};
    entries[0].text = std::string(600, 'x');
    log.Write(entries);
    const auto rows = log.Rows();
    EXPECT_EQ(rows[0].source, "首页");
    EXPECT_EQ(rows[0].text.view().size(), 500u) << "a full field has no terminator";
    EXPECT_EQ(rows[1].source, "多账户交易");
    EXPECT_EQ(rows[2].source, "") << "a number that nobody named";
    EXPECT_EQ(rows[3].source, "组合管理设置");
    log.Flush(true);
    EXPECT_EQ(FileLines(log.File()).at(2), "info  - [20240315-93005] [003] c");
}

TEST(LogStore, PendingRowsReachTheFileWhenTheStoreEnds)
{
    Path file;
    {
        CLog log;
        WriteEach(log, 10);
        file = log.File();
        EXPECT_TRUE(FileLines(file).empty());
    }
    EXPECT_EQ(FileLines(file).size(), 10u);
}

TEST(LogForward, CarriesTheTextOrTheAccountFields)
{
    struct Case {
        std::uint32_t flags;
        std::string_view text;
        std::string_view name;
        std::string_view value;
    };
    const Case cases[] = {
        {LOG_FORWARD | LOG_ACCOUNT, "Account=A1;Broker=B2;Online=1;", "Account", "A1,Broker=B2,Online=1"},
        {LOG_FORWARD | LOG_ACCOUNT, "Account=A1;Online=1", "Account", "A1,Broker=,Online=1"},
        {LOG_FORWARD | LOG_ACCOUNT, "", "Account", ",Broker=,Online="},
        {LOG_FORWARD | LOG_ACCOUNT, "Online", "Account", ",Broker=,Online="},
        {LOG_FORWARD, "Account=A1;Broker=B2;Online=1;", "Info", "Account=A1;Broker=B2;Online=1;"},
    };
    for (const Case& c : cases) {
        LOGMODULE_ITEM entry = Entry(c.text, c.flags);
        entry.id = "922600600005";
        const LOGMODULE_FORWARD forward = MakeForward(entry);
        EXPECT_EQ(forward.id, "922600600005");
        EXPECT_EQ(forward.tag, "Q7");
        EXPECT_THAT(forward.fields, ElementsAre(Pair(c.name, c.value))) << c.text;
    }
}

/// The loader's window: it keeps what is forwarded to it.
class ForwardWindow : public CWnd {
public:
    std::vector<std::string> received;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_LOGMODULE_FORWARD)
            return CWnd::OnMessage(message, wParam, lParam);
        const auto* forward = reinterpret_cast<const LOGMODULE_FORWARD*>(wParam);
        received.push_back(forward->fields.at(0).second);
        return 1;
    }
};

class LogForwarding : public test::UiTest {
protected:
    LogForwarding()
    {
        window.Create(&Host());
        log.SetForwardWindow(window.GetSafeHwnd());
    }

    CLog log;
    ForwardWindow window;
};

TEST_F(LogForwarding, OnlyFlaggedEntriesGoAndOnlyWhileAWindowIsSet)
{
    const LOGMODULE_ITEM entries[] = {Entry("kept"), Entry("sent", LOG_FORWARD), Entry("shown", LOG_SHOW)};
    log.Write(entries);
    EXPECT_THAT(window.received, ElementsAre("sent"));
    log.SetForwardWindow(0);
    log.Write(entries);
    EXPECT_EQ(window.received.size(), 1u);
}

TEST_F(LogForwarding, AWorkerDoesNotWaitForTheWindowThreadWhileItHoldsTheStore)
{
    constexpr int kCount = 300;
    std::atomic<bool> done = false;
    std::jthread worker([&] {
        for (int i = 0; i < kCount; ++i) {
            const LOGMODULE_ITEM entry = Entry(Format("worker %d", i), LOG_FORWARD);
            log.Write({&entry, 1});
        }
        done = true;
    });
    // Meanwhile the window thread logs too, as a ticket does.
    while (!done) {
        const LOGMODULE_ITEM entry = Entry("window", LOG_FORWARD);
        log.Write({&entry, 1});
        std::this_thread::yield();
    }
    worker.join();
    ASSERT_TRUE(WaitUntil([&] { return std::ranges::count(window.received, "worker 299") == 1; }));
    std::vector<std::string> fromWorker;
    std::ranges::copy_if(window.received, std::back_inserter(fromWorker),
                         [](const std::string& text) { return text.starts_with("worker"); });
    ASSERT_EQ(fromWorker.size(), std::size_t{kCount});
    EXPECT_EQ(fromWorker[150], "worker 150");
}

TEST_F(LogForwarding, ReadersSeeWholeRowsWhileWorkersWrite)
{
    std::vector<std::jthread> workers;
    for (int w = 0; w < 3; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < 700; ++i) {
                LOGMODULE_ITEM entry = Entry(std::string(100, static_cast<char>('a' + w)));
                entry.id = std::string(10, static_cast<char>('a' + w));
                log.Write({&entry, 1});
            }
        });
    int torn = 0;
    for (int look = 0; look < 200; ++look) {
        for (const LOGMODULE_ROW& row : log.Rows())
            torn += row.text.view() != std::string(100, row.id.view().at(0));
    }
    workers.clear();
    EXPECT_EQ(torn, 0);
    // Four flushes: the fourth would reach 2,000 and drops the oldest 500; 100 rows still wait.
    EXPECT_EQ(log.Rows().size(), 1600u);
}

}  // namespace
}  // namespace tt::logbook
