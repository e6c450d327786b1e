/*
 * Adds the rows for trading figures, market breadth, comparisons and the macro indicator to the
 * catalogue. Each function opens with Group, so it does not depend on the pattern that an earlier
 * one left behind; the order of the calls decides only the order of the rows. Several figures have
 * no length of their own, and their averages are then the only parameters. The comparison rows
 * start with a Security parameter for the instrument to compare with, and are split over two
 * groups that differ in placement and so in precision.
 */
#include "formula/catalogue/TableBuilder.h"

namespace tt::formula::catalogue {

// The rows are data: one line for each parameter or line.
// clang-format off

void AddTradingStatistics(TableBuilder& table)
{
    table.Group(Category::BasicData, Placement::OwnPane);
    // Style has to come before Averages. It acts on the newest lines, so after Averages it would
    // turn the averages into volume bars and leave the volume line without them.
    table.Add(K::Volume, "成交量", "Volume", ".633", "cjl", FromZero | Spare1)
        .Decimals(0)
        .Line("成交量", "=%1.0f").Style(DrawStyle::VolumeBar)
        .Averages("成交量均线", "MA(%d)=%1.0f");
    table.Add(K::Amount, "成交金额", "Amount", ".632", "cjje", FromZero | Spare1)
        .Decimals(0)
        .Line("成交金额", "=%1.0f").Style(DrawStyle::VolumeBar)
        .Averages("成交金额均线", "MA(%d)=%1.0f");
    table.Add(K::OpenInterest, "持仓量", "Open Interest", ".632", "ccl", Spare1)
        .Decimals(0)
        .Line("持仓量", "=%1.0f").Style(DrawStyle::VolumeBar)
        .Averages("持仓量均线", "MA(%d)=%1.0f");
    // The precision of 3 and the two decimals in the label are separate settings; changing one
    // leaves the other as it is.
    table.Add(K::Markup, "涨幅", "Markup", ".645", "zf", FromZero | Spare1)
        .Decimals(3).ShortName("change%")
        .Parameter("N", "涨幅周期", 30)
        .Line("涨幅", "=%4.2f", "N")
        .Averages("涨幅均线", "MA(%d)=%4.2f");
    // The underscore keeps this pinyin apart from the "zf" of the row above, whose title has the
    // same initials.
    table.Add(K::Swing, "振幅", "Swing", ".645", "zf_", FromZero | Spare1)
        .ShortName("range%")
        .Parameter("N", "振幅周期", 30)
        .Line("振幅", "=%4.2f", "N")
        .Averages("振幅均线", "MA(%d)=%4.2f");
    // ShortName fills its own field, so "VolRate" stays the name next to the short "RVOL".
    table.Add(K::RVOL, "量比(RVOL)", "VolRate", ".646", "lb", FromZero | Spare1)
        .AuxCode(3).ShortName("RVOL")
        .Parameter("N", "量比周期", 30)
        .Line("量比线", "=%4.2f", "N")
        .Averages("量比均线", "MA(%d)=%4.2f");
    table.Add(K::Turnover, "换手率(ROE)", "Rate of Exchange", ".641", "hsl", FromZero | Spare1)
        .AuxCode(3).ShortName("ROE")
        .Parameter("N", "换手率周期", 30)
        .Line("换手率", "=%4.2f", "N")
        .Averages("换手率均线", "MA(%d)=%4.2f");
    // There is no period to set, so the first parameter of this row is the average M1 = 5.
    table.Add(K::PER, "市盈率(PER)", "PER", ".640", "syl", Spare1)
        .AuxCode(3)
        .Line("市盈率", "=%4.2f")
        .Averages("市盈率均线", "MA(%d)=%4.2f");
    table.Add(K::YieldToMaturity, "到期收益率", "YOM", ".yom", "dqsyl", Spare1)
        .AuxCode(3)
        .Line("到期收益率", "=%4.3f", "N")
        .Averages("到期收益率均线", "MA(%d)=%4.3f");
    table.Add(K::TotalYield, "到期总收益率", "YOM", ".yom", "dqzsyl", Spare1)
        .AuxCode(3)
        .Line("到期总收益率线", "=%4.3f", "N")
        .Averages("到期总收益率均线", "MA(%d)=%4.3f");
    // With a single line and no averages, the row adds no parameters.
    table.Add(K::EarningsPerShare, "每股收益", "Income/Share", "", "mgsy", Spare1)
        .AuxCode(3)
        .Line("每股收益", "=%4.3f");
    table.Add(K::TradeCount, "成交笔数", "Transactions", ".641", "cjbs", FromZero | Spare1)
        .Line("成交笔数", "=%4.2f").Style(DrawStyle::VolumeBar)
        .Averages("成交笔数均线", "MA(%d)=%4.2f");
    table.Add(K::VolumePerTrade, "每笔成交", "Vol/Trans", ".642", "mbcj", FromZero | Spare1)
        .AuxCode(3)
        .Line("每笔成交", "=%4.3f", "N")
        .Averages("每笔成交均线", "MA(%d)=%4.3f");
    table.Add(K::BuyShare, "买卖比", "Buy/Vol", ".643", "mmb", Spare1)
        .AuxCode(3)
        .Line("买卖比", "=%4.2f")
        .Averages("买卖比均线", "MA(%d)=%4.2f");
    table.Add(K::OrderImbalance, "委比", "", "", "wb", Spare1)
        .AuxCode(3).FixedAxis(1, 0)
        .Line("委比", "=%4.3f");
    table.Add(K::CirculatingShares, "流通量", "circulation", "", "ltl", FromZero | Spare1)
        .Line("流通量", "=%1.0f");
    table.Add(K::IssuedShares, "发行量", "Issused Volume", "", "fxl", FromZero | Spare1)
        .Line("发行量", "=%1.0f");
}

void AddMarketBreadth(TableBuilder& table)
{
    // The instrument mask is part of the pattern, so it holds for the rows of this group; a row
    // added after another Group call takes that call's mask.
    table.Group(Category::Breadth, Placement::OwnPane, instrument_bit::Indexes);
    table.Add(K::MarketAveragePrice, "平均价格", "", "", "pjjg", Spare1)
        .Decimals(3).AuxCode(3)
        .Line("平均价格", "=%4.3f")
        .Averages("平均价格均线", "MA(%d)=%4.3f");
    table.Add(K::MemberAveragePrice, "平均成交价格", "", "", "pjcjjg", Spare1)
        .Decimals(3).AuxCode(3)
        .Line("平均成交价格", "=%4.3f")
        .Averages("平均成交均线", "MA(%d)=%4.3f");
    table.Add(K::ADL, "升跌线(ADL)", "ADL", ".adl", "sdx", Spare1)
        .AuxCode(2)
        .Line("升跌线", "=%4.2f", "N")
        .Averages("ADL均线", "MA(%d)=%4.2f");
    table.Add(K::ADR, "升跌比率(ADR)", "ADR", ".adr", "sdbl", Spare1)
        .Decimals(3).AuxCode(3)
        .Parameter("N", "升跌比率周期", 30)
        .Line("升跌比率", "=%4.2f", "N")
        .Averages("ADR均线", "MA(%d)=%4.2f");
    // Each of the four lines is shown, because Line marks every line it adds; NumberedLines would
    // leave that flag alone.
    table.Add(K::AdvanceDeclineCounts, "涨跌数", "", "", "zds", Spare1)
        .Decimals(0)
        .Line("总家数", "总=%1.0f")
        .Line("涨家数", "涨=%4.2f")
        .Line("跌家数", "跌=%4.2f")
        .Line("平家数", "平=%4.2f");
    table.Add(K::OBOS, "超买超卖(OBOS)", "OBOS", ".obos", "cmcm", Spare1)
        .AuxCode(2)
        .Parameter("N", "OBOS周期", 30)
        .Line("超买超卖", "=%4.2f", "N")
        .Averages("OBOS均线", "MA(%d)=%4.2f");
    table.Add(K::STIX, "STIX指标", "STIX", ".stix", "", Spare1)
        .AuxCode(2)
        .Parameter("N", "STIX周期", 30)
        .Line("STIX指标", "=%4.2f", "N")
        .Averages("STIX均线", "MA(%d)=%4.2f");
    table.Add(K::TRIN, "TRIN指标", "TRIN", ".trin", "", Spare1)
        .Decimals(3).AuxCode(3)
        .Parameter("N", "TRIN周期", 30)
        .Line("TRIN指标", "=%4.2f", "N")
        .Averages("TRIN均线", "MA(%d)=%4.2f");
    // The parameters are N1 = 19, N2 = 39 and then M1 to M3 with 5, 10 and 20.
    table.Add(K::MCO, "麦克莱恩振荡指标(MCO)", "MCO", ".mco", "mklnzdzb", Spare1)
        .AuxCode(2)
        .Numbered("N", "MCO周期", {19, 39})
        .Line("MCO线", "=%4.2f")
        .Averages("MCO均线", "MA(%d)=%4.2f", 3);
    table.Add(K::MSI, "麦克莱恩累计指数(MSI)", "MSI", ".msi", "mklnljzs", Spare1)
        .AuxCode(2)
        .Numbered("N", "MSI周期", {19, 39})
        .Line("MSI线", "=%4.2f", "N")
        .Averages("MSI均线", "MA(%d)=%4.2f", 3);
    table.Add(K::ABI, "绝对广度指数(ABI)", "ABI", ".abi", "jdgdzs", Spare1)
        .AuxCode(2)
        .Parameter("N", "ABI周期", 30)
        .Line("ABI线", "=%4.2f", "N")
        .Averages("ABI均线", "MA(%d)=%4.2f");
}

void AddComparisons(TableBuilder& table)
{
    // Group gives the Comparison category a scale top of 100 even without a pane of its own, while
    // the precision stays at price decimals.
    table.Group(Category::Comparison, Placement::ChartType);
    // PriceDecimals appears twice because each call reaches only the parameters added last: first
    // the code, then the six averages. NoStep likewise sets a step of 0 for the code alone.
    // Averages would make the sixth length 90, whereas M5 and M6 both start at 60 here and share
    // line index 5.
    table.Add(K::PriceComparison, "价格对比", "Price Balance", ".635", "jgdb", Spare1)
        .Options(option_bit::NoTitle).AuxCode(-1).Alias("dbfx")
        .Security("对比品种代码").PriceDecimals().NoStep()
        .Numbered("M", "移动平均线", {5, 10, 20, 30, 60, 60}).PriceDecimals().OnLines({1, 2, 3, 4, 5, 5})
        .Line("对比品种", "=")
        .NumberedLines("移动平均线", "MA(%d)=", 6, "M");
    // The parameters and lines repeat those of the price comparison but are a separate copy, so a
    // change there has to be made here as well.
    table.Add(K::VolumeComparison, "成交量对比", "Vol Balance", "", "", Spare1)
        .Options(option_bit::NoTitle).AuxCode(-1)
        .Security("对比品种代码").PriceDecimals().NoStep()
        .Numbered("M", "移动平均线", {5, 10, 20, 30, 60, 60}).PriceDecimals().OnLines({1, 2, 3, 4, 5, 5})
        .Line("对比品种", "=")
        .NumberedLines("移动平均线", "MA(%d)=", 6, "M");

    // OwnPane lowers the precision to 2. The price difference keeps that, while the alpha, beta
    // and ratio rows raise it to 3.
    table.Group(Category::Comparison, Placement::OwnPane);
    // The label has room for both N and the figure: N = 9 and a value of 1.25 give Alpha(9)=1.250.
    table.Add(K::Alpha, "α线", "Alpha", ".636", "alphax", Spare1)
        .Decimals(3).AuxCode(3)
        .Security("对比品种代码")
        .Parameter("N", "α线", 9)
        .Line("α线", "Alpha(%d)=%4.3f", "N")
        .Averages("α移动平均线", "MA(%d)=%4.3f");
    table.Add(K::Beta, "β线", "Beta", ".637", "detax", Spare1)
        .Decimals(3).AuxCode(3)
        .Security("对比品种代码")
        .Parameter("N", "β线", 9)
        .Line("β线", "Beta(%d)=%4.3f", "N")
        .Averages("β移动平均线", "MA(%d)=%4.3f");
    // The base date is one whole number, with the year first, then month and day. Date sets no
    // limits, since the usual 2 to 999 would exclude such a value.
    table.Add(K::PriceRatio, "比价线", "PRL", ".638", "bjx", Spare1)
        .Decimals(3).AuxCode(3)
        .Security("对比品种代码")
        .Date("D", "对比基准日期", 20010801)
        .Line("比价线", "=%4.3f")
        .Averages("比价平均线", "MA(%d)=%4.3f", 4);
    table.Add(K::PriceDifference, "差价线", "PDL", ".639", "cjx", Spare1)
        .AuxCode(3)
        .Security("对比品种代码")
        .Line("差价线", "=%4.2f")
        .Averages("差价平均线", "MA(%d)=%4.2f", 4);
    table.Add(K::VolumeRatioLine, "比量线(VRL)", "VRL", ".644", "blx", Spare1)
        .Decimals(3).AuxCode(3)
        .Security("对比品种代码")
        .Date("D", "对比基准日期", 20010801)
        .Line("比量线", "=%4.3f")
        .Averages("比量平均线", "MA(%d)=%4.3f", 4);

    // Without this call the macro row would be filed under Comparison.
    table.Group(Category::Macro, Placement::OwnPane);
    table.Add(K::Macro, "宏指标(Macro)", "Macro", ".617", "hzb", Spare1)
        .AuxCode(2).FixedAxis(100, 0)
        .Parameter("N1", "宏指标ＨＦ线", 21)
        .Parameter("N2", "宏指标ＨＳ线", 3)
        .Line("宏指标ＨＦ线", "HF=%4.2f", "N1")
        .Line("宏指标ＨＳ线", "HS=%4.2f", "N2");
}

// clang-format on

}  // namespace tt::formula::catalogue
