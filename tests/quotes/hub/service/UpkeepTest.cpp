#include "quotes/hub/api/Upkeep.h"
#include "ServiceTest.h"
#include "frameworkapi/quoteengine/Codecs.h"
#include "frameworkapi/quoteengine/TableFile.h"
#include "quotes/hub/api/EtfList.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/hub/service/DelayedQuotes.h"
#include "quotes/hub/service/MarketLevels.h"

namespace tt::quotes {
namespace {

using testing::ElementsAre;

TEST(MarketLevels, AreReadFromAList)
{
    const std::tuple<const char*, const char*, int> cases[] = {
        {"HZ", "SZ2,SH2,HZ1", 1}, {"SH", "SZ;SH;", 2}, {"HK", "SZ;HK;", 1},   {"SH", "XSH2;", -1},
        {"SZ", "SZ3;", 3},        {"SH", "SHF1;", -1}, {"SH", "SHF;SH0;", 0}, {"", "1;", -1},
    };
    for (const auto& [market, list, level] : cases)
        EXPECT_EQ(GetMarketLevelFromList(market, list), level) << market << " in " << list;
}

TEST_F(ServiceTest, OpensTheListedMarketsAndRewritesTheirLevels)
{
    EXPECT_EQ(GetLevelList(), "SZ2;SH1;HK1;CF1;");
    EXPECT_EQ(DataService().Setup().level1Markets,
              MarketBit(Market::SH) | MarketBit(Market::HK) | MarketBit(Market::CF));
    EXPECT_EQ(GetMarketName(Market::PT, MarketNameKind::Full), "");
    EXPECT_TRUE(LoadSpecialDynData("pt"));
    EXPECT_NE(GetMarketStatus(Market::PT), 0);

    // Level 0 must survive a restart: a bare "SH;" would read back as level 2.
    SetDynDataLevel("SH", 0);
    EXPECT_EQ(GetPrivateProfileString_UserDef("Markets"), "SZ2;SH0;HK1;CF1;");
    EXPECT_EQ(GetMarketLevelFromList("SH", GetPrivateProfileString_UserDef("Markets")), 0);
}

TEST_F(ServiceTest, KeepsCodesQuotesAndHistoryOverARestart)
{
    StoreDays("000002", {8, 9});
    Trade("000002", 10.5);
    DataService().OnCloseUserDocument();
    ASSERT_TRUE(Start());

    const auto quote = GetQuoteByCode("000002", "SZ");
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->name, "万科A");
    EXPECT_DOUBLE_EQ((*quote)[Field::Last], 10.5);
    EXPECT_THAT(Column(ReadDayBars("000002", "SZ", 10), &analysisdata::close), ElementsAre(8, 9, 10.5));
}

TEST_F(ServiceTest, TellsAListenerOfQuotesUntilItLeaves)
{
    std::vector<StockPosition> heard;
    SetFeedCallback([&](StockPosition position) { heard.push_back(position); });
    Trade("000002", 10.5);
    SetFeedCallback({});
    Trade("000001", 10.5);
    EXPECT_THAT(heard, ElementsAre(Position("000002")));
}

TEST_F(ServiceTest, AListOfNoMarketFallsBackAndAnUnreadableSettingsFileFailsTheStart)
{
    Set("UserDef", "Markets", "XX1;");
    EXPECT_TRUE(Start());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(DataService().Setup().marketList, "SZ1;SH1;HZ1;");
    EXPECT_TRUE(DataService().Setup().markets & MarketBit(Market::SZ));

    DataService().OnCloseUserDocument();
    ASSERT_TRUE(RemoveFile(DataPath("vqconfig\\VQKrvSet.set")));
    ASSERT_TRUE(CreateFolder(DataPath("vqconfig\\VQKrvSet.set")));
    AnswerBox(IDOK);
    EXPECT_FALSE(Start());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_THAT(Boxes()[0].text, testing::HasSubstr("VQKrvSet.set"));
}

TEST_F(ServiceTest, OnALocalNetworkNeitherAsksNorSaves)
{
    Trade("000001", 10.2);
    SaveDynData();
    WriteFile("vqconfig\\ipxflag.reg", {});
    ASSERT_TRUE(Start());
    EXPECT_TRUE(IsLanReceive());
    EXPECT_EQ(RequestTodayTicks(0, kNoRequest, SearchCode("000001", "SZ").value(), false), 0);

    Trade("000001", 10.9);
    DataService().OnCloseUserDocument();
    ASSERT_TRUE(Start());
    EXPECT_DOUBLE_EQ(GetQuoteByCode("000001", "SZ").value()[Field::Last], 10.2);
}

TEST_F(ServiceTest, ReloadsOnlyAFileThatIsAhead)
{
    ASSERT_TRUE(WriteAllMarkets());
    List(Market::SZ, {{"000001", "平安银行"}}, 20240314);
    List(Market::SH, {{"600000", "浦发银行"}}, 20240318);
    CheckDynDataUpdate();
    EXPECT_EQ(GetMarketDate("SZ"), kToday);
    EXPECT_EQ(GetCodeCount(Market::SZ), 3);
    EXPECT_EQ(GetMarketDate("SH"), 20240318);
}

TEST_F(ServiceTest, RecoversADumpAndRefusesDamagedOnes)
{
    Trade("000002", 10.7);
    const Bytes table = CompressLevel2CodeTable(Engine().MakeCodeTable(Market::SZ));
    const Bytes stream = Engine().CompressLevel2ServerData(Position("000002"));
    const auto recover = [&](std::uint32_t market, std::size_t tableSize, std::size_t cut) {
        ByteWriter out;
        out.Write(std::array<std::uint32_t, 7>{28, 0, 0, 0, market, std::uint32_t(table.size() + stream.size()),
                                               std::uint32_t(tableSize)});
        out.WriteBytes(table);
        out.WriteBytes(stream);
        WriteFile("dump", out.View().first(out.Size() - cut));
        return RecoverLevel2DynData(DataPath("dump"));
    };
    ClearDynData("SZ");
    EXPECT_EQ(GetDynHead(Market::SZ)->tableStamp, -1);
    EXPECT_FALSE(RecoverLevel2DynData(DataPath("none")));
    EXPECT_FALSE(recover(Market::SZ, table.size(), 1));
    EXPECT_FALSE(recover(Market::SZ, UINT32_MAX, 0));
    EXPECT_FALSE(recover(99, table.size(), 0));
    EXPECT_EQ(GetQuoteByCode("000002", "SZ").value()[Field::Last], 0);

    EXPECT_TRUE(recover(Market::SZ, table.size(), 0));
    EXPECT_DOUBLE_EQ(GetQuoteByCode("000002", "SZ").value()[Field::Last], 10.7);
}

TEST_F(ServiceTest, DelaysHongKongOnlyDuringItsHours)
{
    List(Market::HK, {{"00700", "腾讯控股"}});
    const DelayedQuotes& delayed = *DataService().FindPart<DelayedQuotes>();
    EXPECT_FALSE(delayed.GetDelayDynHqData(Market::HK));
    ReadDelayData();
    Clock::Advance(std::chrono::minutes(16));
    ReadDelayData();
    EXPECT_TRUE(delayed.GetDelayDynHqData(Market::HK));
    EXPECT_FALSE(delayed.GetDelayDynHqData(Market::SZ));
    for (const int time : {92959, 163000}) {
        Clock::Freeze({kToday, time});
        EXPECT_FALSE(delayed.GetDelayDynHqData(Market::HK)) << time;
    }
}

TEST_F(ServiceTest, ExportsToTheNamedDatabaseOnceAtATime)
{
    std::string report;
    EXPECT_EQ(SaveDynDataToSql(true, false, report), SqlExport::NoStore);
    Set("KRVDATASQL", "DBDataResource", "Store");
    Fake("Store")[100] = [](const ResourceCommand& command) {
        std::string inner;
        EXPECT_EQ(command.buffer.As<CVQTradeData*>(), &Engine());
        EXPECT_EQ(SaveDynDataToSql(false, true, inner), SqlExport::Busy);
        return -1;
    };
    AnswerBox(IDNO);
    EXPECT_EQ(SaveDynDataToSql(false, true, report), SqlExport::Declined);
    EXPECT_EQ(SaveDynDataToSql(false, false, report), SqlExport::NoConnection);
    EXPECT_EQ(report, "连接数据库失败，导入失败!");
}

TEST_F(ServiceTest, FindsOutdatedCompanyFiles)
{
    const TableField fields[] = {{"COMCODE", 'C', 12}, {"LEN_HC2", 'N', 8}, {"DATE_HC2", 'N', 8}, {"TIME_HC2", 'N', 6}};
    const std::vector<std::string> rows[] = {{"SZ3", "2", "20240301", "1"},
                                             {"SZ1", "2", "20240301", "1"},
                                             {"SZ2", "2", "20240302", "1"},
                                             {"SZ4", "0", "20240301", "1"},
                                             {"#NOTE", "2", "20240301", "1"},
                                             // A code from the server names a file: it must not lead elsewhere.
                                             {"..\\SZ5", "2", "20240301", "1"},
                                             {"SZ/6", "2", "20240301", "1"}};
    WriteFile(UpdateLists::FileName(CompanyLibrary::HongKong), MakeTableFile(fields, rows));
    for (const char* company : {"SZ1", "SZ2"})
        ASSERT_TRUE(Engine().SaveVQCompanyData(company, 1, 20240301, 1, Bytes{1, 2}));

    UpdateLists& lists = DataService().GetUpdateLists();
    lists.ReadHCUpdateList(0, 1000005);
    EXPECT_EQ(lists.GetState(CompanyLibrary::HongKong), UpdateLists::State::Read);
    EXPECT_THAT(Column(lists.ListOutdatedCompanyFiles(CompanyLibrary::HongKong, 1), &OutdatedCompanyFile::companyCode),
                ElementsAre("SZ2", "SZ3"));
    EXPECT_TRUE(lists.ListOutdatedCompanyFiles(CompanyLibrary::Mainland, 1).empty());
}

TEST_F(ServiceTest, EncodesBaseDataRows)
{
    const TableField fields[] = {
        {"STKCODE", 'C', 6}, {"NAME", 'C', 12}, {"DAY", 'D', 8}, {"KIND", 'N', 2}, {"EPS", 'N', 6, 2}};
    const std::vector<std::string> rows[] = {{"000002", "ABC", "19700102", "77", "0.29"}};
    WriteFile("basedata\\stk_SZ.hzb", MakeTableFile(fields, rows));
    BaseTables& tables = DataService().GetBaseTables();
    tables.ReadHDBDataToMemory();
    EXPECT_THAT(tables.CompressHBDListData(Market::SZ, 3, "000002"),
                ElementsAre(3, 0, 0xE0, 18, 0, '0', '0', '0', '0', '0', '2', 3, 'A', 'B', 'C', 1, 77, 29));
    EXPECT_TRUE(tables.CompressHBDListData(Market::SZ, 2, "000001").empty());
}

TEST_F(ServiceTest, ReadsEtfLists)
{
    const std::string_view text =
        "[ETF]\r\nFundid1=510051\r\nEstimateCashComponent=12.5\r\nCASHCOMPONENT=-3\r\nNAVperCU=900\r\nNAV=1.8\r\nRecordnum=2\r\nTAGTAG\r\n"
        "600000|浦发银行| 1,200|1|0.1| |\r\n600009|上海机场|300|2|0|1234.5|\r\nENDENDEND\r\n";
    WriteFile("basedata\\SH510050.ETF", BytesOfAll(text));
    const auto list = ReadEtfList("510050", "SH");
    EXPECT_TRUE(list.complete);
    EXPECT_EQ(list.creationCode, "510051");
    EXPECT_THAT((std::array{list.estimateCashComponent, list.cashComponent, list.navPerUnit, list.nav}),
                ElementsAre(12.5, -3, 900, 1.8));
    EXPECT_THAT(Column(list.components, &VQETFComponent::quantity), ElementsAre(1200, 300));
    EXPECT_THAT(Column(list.components, &VQETFComponent::substitutionAmount), ElementsAre(0, 1234.5));

    WriteFile("basedata\\SH510050.ETF", BytesOfAll(text.substr(0, text.find("34.5"))));
    EXPECT_FALSE(ReadEtfList("510050", "SH").complete);
    EXPECT_TRUE(ReadEtfList("/../basedata/SH510050", "SH").components.empty());

    // Most ETFs have no list; one that a download brings after a look found none is read.
    EXPECT_TRUE(ReadEtfList("510300", "SH").components.empty());
    WriteFile("basedata\\sh510300.etf", BytesOfAll(text));
    EXPECT_EQ(ReadEtfList("510300", "SH").components.size(), 2u);
}

}  // namespace
}  // namespace tt::quotes
