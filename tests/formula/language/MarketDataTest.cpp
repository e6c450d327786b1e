// Formulas that read the quote service, other instruments and periods, and stored data.

#include "FormulaTesting.h"
#include "base/Bytes.h"
#include "formula/api/Catalogue.h"
#include "formula/api/DataFiles.h"
#include "formula/api/Indicators.h"
#include "formula/language/engine/ExtDataSeries.h"
#include "frameworkapi/framework/Plugin.h"
#include "quotes/hub/api/ClassMembership.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::formula::test {
namespace {

using namespace quotes;
using testing::ElementsAre;

// The index has two more days before the stock's first, and lacks 4 January.
std::vector<analysisdata> BarsOf(std::string_view code, int period)
{
    // Weekly bars are the same for every instrument and carry the date of the last day each week
    // holds, so closes 7, 5 and 4 tell the three weeks apart.
    if (period == Period::Week)
        return {{.date = 20231229, .high = 9, .close = 7},
                {.date = 20240105, .high = 9, .close = 5},
                {.date = 20240109, .high = 9, .close = 4}};
    if (code == "000001")
        return SixBars().bars;
    std::vector<analysisdata> bars;
    // The close gives the bar's place in the list, as size() is read before the push: 10 to 70 for
    // 999999 and 100 to 700 for any other code. An expected value thus names both the instrument
    // and the day, so 30 is the index on 2 January.
    for (const int date : {20231228, 20231229, 20240102, 20240103, 20240105, 20240108, 20240109})
        bars.push_back(
            {.date = date, .close = (code == "999999" ? 10.0 : 100.0) * static_cast<double>(bars.size() + 1)});
    return bars;
}

// Stands in for the quote service with fixed answers. The handler table maps each command to its
// answer, and ResourceData only looks the command up there.
class Service : public CVQResource {
public:
    CommandValue ResourceData(const ResourceCommand& command) override { return ServeCommand(m_handlers, command); }

private:
    static StockPosition Quote(Code code, MarketText market, stock_hq* quote)
    {
        // The quote keeps a pointer to these figures, so they are static and outlive the call.
        static const BaseData_HZ summary = [] {
            BaseData_HZ figures;
            figures.item(Field::CirculatingShares) = 1000;
            figures.item(Field::IssuePrice) = 6;
            return figures;
        }();
        // 404404 is the instrument nobody knows; the history search refuses it as well, so tests
        // use it for the failing path.
        if (code == "404404")
            return kNoPosition;
        *quote = {.type = SecurityType::AShare, .code = code, .name = "样本", .market = market, .finance = &summary};
        (*quote)[Field::Last] = 4.5;
        (*quote)[AskPriceField(3)] = 4.8;
        return 2;
    }

    static std::vector<BaseData_BB> Reports(Code, MarketText, int)
    {
        std::vector<BaseData_BB> reports{{20221231}, {20230930}, {20240105}};
        // The reports get 1, 2 and 3 shares in date order, which lets a result show the report it
        // came from.
        for (double shares = 1; BaseData_BB & report : reports)
            report.items[ReportItem::TotalShares] = shares++;
        return reports;
    }

    static std::vector<BaseData_FP> Dividends(Code, MarketText, int)
    {
        // Only the second plan counts as a split in the expected lines; the other three are worded
        // differently and must leave their days at 0.
        return {{.date = 20240102, .plan = "10配3派1(4.5)"},
                {.date = 20240104, .plan = "10派2.5送1转增4配3股(5.80元)"},
                {.date = 20240105, .plan = "10配3股(配股价5.80元)"},
                {.date = 20240108, .plan = "5派1"}};
    }

    const std::map<std::uint32_t, CommandHandler> m_handlers = {
        FillQuoteByCode.Serve(Quote),
        ReadBaseReports.Serve(Reports),
        ReadDividends.Serve(Dividends),
        SearchHistoryCode.Serve([](Code code, MarketText) {
            return code == "404404"
                       ? std::nullopt
                       : std::optional(VQStockCode_Packet{.code = code, .name = "样本", .type = SecurityType::AShare});
        }),
        ReadKData.Serve([](KDataRead, Mb1900KDataPacket& packet) {
            // The bars are copied straight into the packet, which must have room for the seven
            // that BarsOf can give; count tells the reader how many are valid.
            const auto bars = BarsOf(packet.quote->code, packet.period.period);
            std::ranges::copy(bars, packet.bars.begin());
            return packet.count = static_cast<int>(bars.size());
        }),
        ReadKDataExtras.Serve([](SideTable, int, const SideTableRequest& request) {
            std::ranges::fill(request.capital,
                              analysisdata_gb{.turnoverBase = 1.5, .circulatingShares = 20, .totalShares = 30});
            std::ranges::fill(request.reports, analysisdata_bb{.netProfit = 6, .netAssets = 60});
        }),
        GetExchangeTimeByCode.Serve([](Code, MarketText) {
            // Two sessions in minutes after midnight, the opening times first and then the closing
            // times: 570 to 690 and 780 to 900.
            return exchange_time{2, 0, {570, 780}, {690, 900}};
        }),
        GetBelongingClasses.Serve([](auto) {
            // The middle class must not show up in BLKNAME, which is expected to give just the
            // first and the last.
            return std::vector<BelongingClass>{{{}, "银行"}, {{}, "回访"}, {{}, "深圳"}};
        }),
    };
};

// Answers four of today's minutes, each with an added-up int32 and a replacing float.
class TodayStatistics : public CVQResource {
public:
    CommandValue ResourceData(const ResourceCommand& command) override
    {
        const struct {
            std::int32_t time, count;
            float price;
        } minutes[] = {{33900, 1, 1}, {36060, 2, 2}, {37800, 4, 3}, {37860, 8, 4}};
        auto& query = *command.lParam.As<MFRTSTAT_QUERY*>();
        query.date = 20240109;
        query.fieldCount = 2;
        query.fieldTypes = {0x00, 0x88};
        query.recordCount = std::size(minutes);
        query.recordSize = sizeof minutes[0];
        // The rows are a local array, so they leave in a heap copy. Each row is its time followed
        // by the two fields, and fieldCount leaves the time out.
        return static_cast<std::uint8_t*>(std::memcpy(new std::uint8_t[sizeof minutes], minutes, sizeof minutes));
    }
};

class MarketData : public testing::Test {
protected:
    MarketData()
    {
        RegistVQExtResource({100, "ROZUVUver", "", RuntimeClassOf<Service>()});
        RegistVQExtResource({1002, "VQPLXIndex", "", RuntimeClassOf<Service>()});
    }
    // Dropping the resources after each test also removes the statistics resource that one test
    // registers for itself.
    ~MarketData() override { ReleaseResources(); }
};

TEST_F(MarketData, OtherInstrumentsAndPeriodsAreAligned)
{
    // On 4 January, which the index lacks, its value of the day before is repeated: 40, 40.
    // MA(INDEXC,3) is worked out over the index's own bars before it is aligned: the first value
    // is (10+20+30)/3 = 20, using two days the stock does not have. A weekly line starts at bar 3,
    // 5 January, the first date that a weekly bar carries.
    ExpectLines({
        {"INDEXC", {30, 40, 40, 50, 60, 70}},
        {"2*INDEXCLOSE-C", {57, 79, 78, 95, 116, 136}},
        {"MAX(INDEXCLOSE,C*10)", {30, 40, 40, 50, 60, 70}},
        {"A:=MA(INDEXC,3); A", {20, 30, 30, 40, 50, 60}},
        {"A:=INDEXC; INDEXCODE('SZ399001'); INDEXC-A", {270, 360, 360, 450, 540, 630}},
        {"IF INDEXC>40 THEN A:H ELSE A:L", {1.5, 0.5, 0.5, 6, 6, 5}},
        {"DATA3.READ('SH600000'); DATA3.CLOSE", {300, 400, 400, 500, 600, 700}},
        {"DATA2.READ(K_WEEK,1); DATA2.CLOSE", {5, 5, 4}, 3},
        {"DATA2.CLOSE", {}},
        {"\"SZ000001$CLOSE#WEEK\"", {5, 5, 4}, 3},
        {"\"sz000001$c#day\"", {3, 1, 2, 5, 4, 4}},
        {"\"SH404404$CLOSE\"", {}},
        {"BETA(4,'SZ000001')", {1, 1}, 4},
    });

    originalData weeks = SixBars();
    weeks.period = Period::Week;
    weeks.bars = BarsOf("000001", Period::Week);
    // Going from days to weeks, a week shows the first of its days: 28 December gives 10, 2
    // January 30 and 8 January 60.
    ExpectLines({{"\"SH999999$CLOSE#DAY\"", {10, 30, 60}}}, weeks);

    originalData minutes = SixBars();
    minutes.period = Period::Minute5;
    // Within the day nothing is carried over a gap, so 4 January gives 0 here and not the 40 of
    // the daily chart.
    ExpectLines({{"INDEXC", {30, 40, 0, 50, 60, 70}}}, minutes);
}

TEST_F(MarketData, BarsAreReadWhenTheBlockHasNone)
{
    originalData block = SixBars();
    block.bars.clear();
    const originalData result = Computed("MA(C,5)", block);
    // The bars come from the service for this run only: (3+1+2+5+4)/5 = 3, then 16/5 = 3.2. The
    // block itself stays without bars.
    EXPECT_THAT(ValuesOf(result.series[0]), ElementsAre(3, 3.2));
    EXPECT_TRUE(result.bars.empty());

    block.code = "404404";
    EXPECT_EQ(Computed("DATE; C", block).message, "SZ404404没有K线数据!");
}

TEST_F(MarketData, SystemIndicatorsCanBeReferenced)
{
    originalData kdj = SixBars();
    kdj.key = get_KChartLineSysID("KDJ");
    kdj.parameters = get_KChartLineSysProperty(kdj.key)->parameters;
    // This 3 must match the 3 passed to CALCEXP and to kdj.d below, or the lines compared would
    // differ.
    kdj.parameters[0].value.SysTableCellInt(3);
    kdj.PrepareLines(8);
    calc_analysis_Line_System(kdj);
    ASSERT_FALSE(ValuesOf(kdj.series[1]).empty());

    const originalData block = Computed("CALCEXP('KDJ',A:='K',B:'D',3); K1:A; D1:\"kdj.d\"(3); W:\"KDJ.K#WEEK\"(2);");
    ASSERT_EQ(block.outputLineCount, 4);
    // A:= only assigns, so the first output is B, the D line, which the indicator itself puts
    // second.
    EXPECT_EQ(ValuesOf(block.series[0]), ValuesOf(kdj.series[1]));
    EXPECT_EQ(ValuesOf(block.series[1]), ValuesOf(kdj.series[0]));
    EXPECT_EQ(ValuesOf(block.series[2]), ValuesOf(kdj.series[1]));
    EXPECT_EQ(std::pair(block.series[3].begin, block.series[3].end), std::pair(3, 5));

    // An unknown formula stops the whole run, so even the plain C after it has no values.
    const originalData stopped = Computed("CALCEXP('XYZ',A:='K'); C");
    EXPECT_EQ(stopped.message, "没有发现引用的公式“XYZ”!");
    EXPECT_THAT(ValuesOf(stopped.series[0]), testing::IsEmpty());
}

TEST_F(MarketData, QuotesReportsAndCapitalChanges)
{
    originalData block = SixBars();
    block.bars.Change([](auto& bars) { bars[5].valuationPrice = 4; });
    // CAPITAL turns the 20 circulating shares into 2000. SYL is the price over profit per share,
    // 4/(6/30) = 20, and SJL the price over assets per share, 4/(60/30) = 2.
    ExpectLatest({{"DYNAINFO(7)", 4.5},
                  {"DYNAINFO(49)", 4.8},
                  {"DYNAINFO(42)", 4500},
                  {"DYNAINFO(53)", 0},
                  {"DYNDATA(17)", 4.5},
                  {"DYNDATA(508)", 6},
                  {"FINANCE(0)", 20240105},
                  {"FINANCE(1)", 3},
                  {"FINANCE(51)", 6},
                  {"CAPITAL", 2000},
                  {"SYL", 20},
                  {"SJL", 2}},
                 block);
    // HSL adds up five bars of 1.5, whatever the volumes. The weighted SPLITDATA sum checks four
    // parts of one plan at once: 2.5*1000 + 1*100 + 4*10 + 5.8 = 2645.8. SPLITBARS counts the
    // split's own bar as 1.
    ExpectLines({
        {"HSL(5)", {7.5, 7.5}, 4},
        {"FINTAB(0,0,17)", {2, 2, 2, 3, 3, 3}},
        {"FINTAB(0,2,17)", {1, 1, 1, 1, 1, 1}},
        {"FINTAB(4,2,17)", {}},
        {"SPLITDATA(0)", {0, 0, 1, 0, 0, 0}},
        {"SPLITDATA(4)*1000+SPLITDATA(1)*100+SPLITDATA(7)*10+SPLITDATA(3)", {0, 0, 2645.8, 0, 0, 0}},
        {"SPLITBARS(0)", {0, 0, 1, 2, 3, 4}},
    });
    EXPECT_EQ(Computed("DRAWTEXTABS(0,0,STKNAME+BLKNAME+STKNAMEEX('600000'))").absoluteTexts.at(0).text,
              "样本银行;深圳;样本");
}

TEST_F(MarketData, ReadGivesBackWhatWriteStored)
{
    originalData later = SixBars();
    // The writing chart lacks the first two days, so values must be matched by date and not by
    // position: the reader gets 0 there, then 2*2+7 = 11 on the third bar. Z has no stored column
    // and keeps its volume.
    later.bars.Change([](auto& bars) { bars.erase(bars.begin(), bars.begin() + 2); });
    Computed("A:=C*2; WRITE('测试',A,7);", later);
    ExpectLines(
        {{"READ('测试',X,Y); X+Y", {0, 0, 11, 17, 15, 15}}, {"Z:=V; READ('测试',X,Y,Z); Z", {60, 60, 60, 10, 0, 20}}});
    EXPECT_EQ(Computed("WRITE('..\\x',C)").message, "无法保存自定义数据“..\\x”!");
}

TEST_F(MarketData, TodaysMinutesFallOnTheBarBeforeThem)
{
    RegistVQExtResource({7, std::string(kTodayStatisticsResource), "", RuntimeClassOf<TodayStatistics>()});
    originalData block = SixBars();
    block.period = Period::Minute15;
    block.bars = {{.date = 20240109, .time = 36000}, {.date = 20240109, .time = 37800}};
    // The minutes at 33900 and 36060 go to the first bar and the other two to the second, since a
    // minute equal to a bar's time belongs to that bar. Counts add up, 1+2 = 3 and 4+8 = 12, while
    // prices keep the last, 2 and 4.
    ExpectLines({{"ALLASKVOL", {3, 12}}, {"ALLBIDVOL", {2, 4}}, {"AVASKPRICE", {}}}, block);
    block.period = Period::Tick;
    ExpectLines({{"ALLASKVOL", {}}}, block);
}

TEST_F(MarketData, Level2RecordsAreGatheredOntoBars)
{
    const auto table = [](std::vector<std::uint8_t> descriptor, const std::vector<std::int32_t>& words) {
        return ExtData{{8 + 4 * descriptor.size(), ToBytes(BytesOfAll(words))}, descriptor};
    };
    // Each record is a date, a second header word and one word per descriptor byte, hence the size
    // of 8 + 4 * fields.
    ASSERT_TRUE(CVQPLXExtDataSave::SaveDay(
        {"L2ZJData", "000001", "SZ"}, table({0, 0x10}, {20240103, 0, 5, 250, 20240105, 0, 6, 50, 20240108, 0, 7, 0})));
    // The line runs from the first stored day to the last, with 0 on 4 January, which has no
    // record. The second field reads 250 as 2.5, and a field the table lacks gives 0 on all bars.
    ExpectLines({{"NEWORDER(1)", {5, 0, 6, 7}, 1},
                 {"NEWORDER(2)", {2.5, 0, 0.5, 0}, 1},
                 {"ORDERVOL(2,3)", {}},
                 {"NEWORDER(3)", {0, 0, 0, 0, 0, 0}}});

    originalData weeks = SixBars();
    weeks.period = Period::Week;
    weeks.bars = BarsOf("000001", Period::Week);
    // Days of one week are added: 5+6 = 11.
    ExpectLines({{"NEWORDER(1)", {11, 7}, 1}}, weeks);

    std::vector<std::int32_t> words(2 + 72);
    // Starting at -2 makes field n hold the value n after the two header words, so the expected 38
    // and 71 are the field numbers themselves, 71 being the last.
    std::iota(words.begin(), words.end(), -2);
    words[0] = 20240109;
    ASSERT_TRUE(
        CVQPLXExtDataSave::SaveDay({"L2RealData_New", "000001", "SZ"}, table(std::vector<std::uint8_t>(72), words)));
    ExpectLatest({{"REALVOL(4,2)", 38}, {"REALTUR(6,3)", 71}});
}

}  // namespace
}  // namespace tt::formula::test
