/*
 * Declares the rows for chart types, candlestick patterns and the overlays drawn on the price.
 * `Group` sets the category and placement for the rows added after it, and each chained call
 * refines the row, parameter or line just before it. The order of the `Parameter` and `Line` calls
 * matters, because parameters and lines refer to each other by position as well as by name.
 */
#include "formula/catalogue/TableBuilder.h"

namespace tt::formula::catalogue {
namespace {

// Leaves out repos, warrants and the other class. Forex passes as well, since `InstrumentBit`
// gives it the index bit.
constexpr std::uint32_t kExchangeTraded = instrument_bit::Indexes | instrument_bit::Stocks | instrument_bit::Funds |
                                          instrument_bit::Bonds | instrument_bit::Futures;
constexpr std::uint8_t kSpareOption = 0x80;
constexpr std::uint8_t kFollowsUnderlying = option_bit::RelatedSecurity | kSpareOption;

void AddPattern(TableBuilder& table, int key, Text title, Text name, Text pinyin)
{
    // The first three parts are the same for every pattern; the fourth carries the pattern's own
    // title.
    table.Add(key, title, name, "", pinyin, Spare1).Parts({"阳线", "阴线", "十字线", title});
}

}  // namespace

// The rows are data: one line for each parameter or line.
// clang-format off

void AddChartTypes(TableBuilder& table)
{
    table.Group(Category::ChartType, Placement::ChartType);
    // `LineCount` follows `Parts` because it states more lines than the four that are named here.
    table.Add(K::MinuteMap, "分时图", "MinuteMap", ".600", "fst", Spare1)
        .Parts({"上涨线", "下跌线", "持平线", "均价线"})
        .LineCount(16);
    table.Add(K::KLine, "Ｋ线图", "KLine", ".600", "kx", Spare1)
        .Parts({"阳线实体", "阳线引线", "阴线实体", "阴线引线", "十字横线", "十字引线"});
    table.Add(K::Tower, "宝塔线", "Town", ".603", "btx", Spare1)
        .Parts({"阳线", "阴线"});
    table.Add(K::PostLine, "柱线图(Post)", "Post", ".605", "zxt", Spare1)
        .Parts({"引线", "阳横线", "阴横线"});
    table.Add(K::CloseLine, "收盘线", "Close Line", ".604", "spx", ChoosePrice | NotLookedUp | Spare1 | Spare2)
        .Periods("N", 5)
        .Line("收盘线", "=")
        .NumberedLines("移动平均线", "MA(%d)=", 5, "N");
    table.Add(K::PointAndFigure, "ＯＸ图(OX)", "OX", ".601", "oxt")
        .Parameter("N1", "ＯＸ反转格数", 10).Range(0, 0).PriceDecimals()
        .Parameter("N2", "ＯＸ格值", 10).Range(0, 0).PriceDecimals()
        .Line("Ｏ图", "=").Linked(true)
        .Line("Ｘ图", "=").Linked(true);
    table.Add(K::PriceVolume, "量价图(PrcVol)", "PrcVol", ".602", "jlt", NotLookedUp)
        .Parameter("N", "价量线参数", 10).Range(0, 0).PriceDecimals()
        .Parts({"价量线参数", "转阳", "买进", "加买", "观望", "警戒", "卖出", "再卖"});

    // From here on the rows are patterns; a chart type added below this call would land in the
    // wrong group.
    table.Group(Category::Pattern, Placement::Pattern);
    AddPattern(table, K::Doji, "十字星", "KStar1", "szx");
    AddPattern(table, K::MorningStar, "早晨之星", "KStar2", "zczx");
    AddPattern(table, K::EveningStar, "黄昏之星", "KStar3", "hhzx");
    AddPattern(table, K::LongDoji, "长十字", "KStar4", "czx");
    AddPattern(table, K::ThreeWhiteSoldiers, "三个白武士", "KStar5", "sgbws");
    AddPattern(table, K::ThreeBlackCrows, "三只黑乌鸦", "KStar6", "szhwy");
}

void AddOverlays(TableBuilder& table)
{
    table.Group(Category::Overlay, Placement::Overlay);
    // Eight averages exist but three are shown at first. The signals look at crossings of the
    // shown ones, so showing another line can change them.
    table.Add(K::MA, "移动平均线(MA)", "MA", ".ma", "ydpjx", ChoosePrice | NotLookedUp | Spare2)
        .Options(option_bit::NoTitle)
        .Periods("M", 8).NoStep(4).OnLinesFrom(0)
        .NumberedLines("移动平均线", "MA(%d)=", 8, "M").Shown(3)
        .Signal("S1", "在指定时间内发生下交叉:", 3, 1, 30)
        .Signal("S2", "在指定时间内发生上交叉:", 3, 1, 30);
    // All four periods carry the name "N1", so a search by name finds only position 0; the others
    // must be reached by position. They have no line of their own because the single line is the
    // mean of their averages.
    table.Add(K::BBI, "多空指标(BBI)", "BBI", ".bbi", "dkzb", ChoosePrice | NotLookedUp)
        .Parameter("N1", "多空指标参数①", 5).Range(2, 9999).OnLine(kNoLine)
        .Parameter("N1", "多空指标参数②", 10).Range(2, 9999).OnLine(kNoLine)
        .Parameter("N1", "多空指标参数③", 20).Range(2, 9999).OnLine(kNoLine)
        .Parameter("N1", "多空指标参数④", 30).Range(2, 9999).OnLine(kNoLine)
        .Line("多空指标线", "=");
    table.Add(K::SAR, "抛物线转向(SAR)", "SAR", ".sar", "pwxzx", ChoosePrice | NotLookedUp | Spare1)
        .Parameter("N", "SAR加速因子", 20).Range(10, 300).OnLine(kNoLine)
        .Parameter("M", "SAR最大加速因子", 200).Range(20, 2000).OnLine(kNoLine)
        .Line("SAR线", "=");
    // Labels are format strings, so "%%W=" prints "%W=", while the plain title keeps a single
    // percent sign. The last two lines hold the width and the price's place in the bands, not
    // prices, and so are hidden and not drawn.
    table.Add(K::Bollinger, "布林格带(Bollinger)", "Bollinger Bands", ".bollinger", "blgd", ChoosePrice | NotLookedUp | Spare1 | Spare2)
        .Parameter("N1", "布林格带周期", 20).Range(10, 300).OnLine(0)
        .Parameter("N2", "布林格带宽％", 200).Range(20, 9999).OnLine(0)
        .Line("布林格带中线", "MA=")
        .Line("布林格带上线", "High=")
        .Line("布林格带下线", "Low=")
        .Line("%W", "%%W=").Hidden().Style(DrawStyle::NoDraw)
        .Line("%B", "%%B=").Hidden().Style(DrawStyle::NoDraw);
    table.Add(K::PriceLine, "价格线", "Price Line", ".604", "jgx", ChoosePrice | NotLookedUp | Spare1 | Spare2)
        .Periods("N", 5)
        .Line("价格线", "=")
        .NumberedLines("移动平均线", "MA(%d)=", 5, "N");
    // The ranges keep the upper percentage above 100 and the lower below it, so the lines cannot
    // swap sides of the average: at an average of 10.00 the defaults give 11.00 and 9.00.
    // `OnLine(2)` is the third line, the lower one.
    table.Add(K::PriceChannel, "股票通道", "Price Channel ", ".channel", "gptd", ChoosePrice | NotLookedUp | Spare1 | Spare2)
        .Parameter("N", "价格通道均线", 10).Range(3, 999).OnLine(0)
        .Parameter("U", "通道上线％", 110).Range(101, 9999)
        .Parameter("L", "通道下线％", 90).Range(1, 99).OnLine(2)
        .Line("价格通道均线", "MA(%d)=", "N")
        .Line("通道上线％", "High(%d)=", "U")
        .Line("通道下线％", "Low(%d)=", "L");
    // The security comes first, so M1 to M4 are parameters 1 to 4. M1 and M2 are in percent but M3
    // and M4 in per mille: 2.0 means 0.002. M4 needs its three decimals, as 0.16 would show as 0.2
    // with one. The last line is a yield rather than a price, so it appears as text only.
    table.Add(K::NoArbitrageBand, "无套利区间", "", "", "", ChoosePrice | NotLookedUp | Spare2)
        .OnlyFor(instrument_bit::Futures)
        .Security("标的指数代码", "SH000300")
        .Number("M1", "期望年收益率(%)", 8.0, 999, 1)
        .Number("M2", "总保证金比例(%)", 30.0, 999, 1)
        .Number("M3", "现货总交易费率(‰)", 2.0, 999, 1)
        .Number("M4", "期指总交易费率(‰)", 0.16, 999, 3)
        .Line("标的指数", "标的=")
        .Line("正向套利下限", "正向=")
        .Line("反向套利上限", "反向=")
        .Line("实际收益率", "收益率=%4.2f%%").TextOnly();
    // The label is given and has no place for a number, so linking to M1 sets the indexes but
    // leaves the text alone.
    table.Add(K::FuturesPressure, "期指压力线", "", "", "", ChoosePrice | NotLookedUp | Spare2)
        .OnlyFor(kExchangeTraded).IntradayOnly().Options(kFollowsUnderlying)
        .Number("M1", "市场强度", 3.0, 9, 1)
        .Line("期指压力线", "压力点=", "M1").Linked(false);
    table.Add(K::FuturesSupport, "期指支撑线", "", "", "", ChoosePrice | NotLookedUp | Spare2)
        .OnlyFor(kExchangeTraded).IntradayOnly().Options(kFollowsUnderlying)
        .Number("M1", "市场强度", 3.0, 9, 1)
        .Line("期指支撑线", "支撑点=", "M1").Linked(false);
    table.Add(K::PAV, "成交堆积(PAV)", "PAV", ".shadow", "cjdj")
        .Parameter("N", "堆积衰减周期", 0).Range(0, 0).NoStep().OnLine(0)
        .Parameter("L", "堆积长度(0-100)", 0).Range(0, 0).NoStep().OnLine(0)
        .Parts({"成交堆积全段", "光标前段", "光标后段"})
        .ParameterCount(0);
    table.Add(K::Zigzag, "折线(Zigzag)", "Zigzag", ".zigzag", "zx", NotLookedUp | Spare1 | Spare2)
        .Parameter("N", "幅度", 9).Range(3, 999).PriceDecimals().OnLine(0)
        .Line("幅度", "(%d)=", "N");
    table.Add(K::AveragePrice, "成交均价线", "AMA", ".ama", "pjcjj", NotLookedUp | Spare2)
        .Periods("N", 8)
        .NumberedLines("成交均价平均线", "MA(%d)=", 8, "N").Shown(3);
    table.Add(K::EMA, "指数移动平均线(EMA)", "EMA", ".ema", "zsydpjx", ChoosePrice | NotLookedUp | Spare2)
        .Options(option_bit::NoTitle)
        .Periods("N", 8)
        .NumberedLines("指数移动平均线", "EMA(%d)=", 8, "N").Shown(3);
    table.Add(K::WMA, "加权移动平均线(WMA)", "WMA", ".wma", "jqydpjx", ChoosePrice | NotLookedUp | Spare2)
        .Options(option_bit::NoTitle)
        .Periods("N", 8)
        .NumberedLines("加权移动平均线", "WMA(%d)=", 8, "N").Shown(3);
    table.Add(K::VMA, "量加权移动平均线(VMA)", "VMA", ".vma", "ljqydpjx", ChoosePrice | NotLookedUp | Spare2)
        .Options(option_bit::NoTitle)
        .Periods("N", 8)
        .NumberedLines("量加权移动平均线", "VMA(%d)=", 8, "N").Shown(3);
    // The hidden lines still take positions 0 and 1, which puts the sell level at 2 and the buy
    // level at 3.
    table.Add(K::RTS, "逆势操作(RTS)", "RTS", ".lscz", "lscz")
        .Line("最高", "High=").Hidden().NoThickness()
        .Line("最低", "Low=").Hidden().NoThickness()
        .Line("卖点", "Sale=")
        .Line("买点", "Buy=")
        .ParameterCount(4);
    table.Add(K::MCP, "平均成本线(MCP)", "MCP", ".pjcbx", "pjcbx")
        .Numbered("N", "近期成本线", {5, 5, 5, 5, 5})
        .Line("平均成本线", "MCP=")
        .NumberedLines("近期成本线", "LMCP(%d)=", 5, "N");
    table.Add(K::COST, "成本分布(COST)", "COST", ".pjcbx", "cbfb")
        .Decimals(3)
        .Numbered("M", "分布线", {5, 10, 20, 30})
        .Line("集中度", "集中度=%5.3f")
        .Line("平均成本", "平均成本=%5.3f")
        .Line("获利比例", "获利比例=%5.3f")
        .Line("差值幅度", "差值幅度=%5.3f")
        .Line("分布线①", "分布1(%d)=%5.3f", "M1")
        .Line("分布线②", "分布2(%d)=%5.3f", "M2")
        .Line("分布线③", "分布3(%d)=%5.3f", "M3")
        .Line("分布线④", "分布4(%d)=%5.3f", "M4");
    table.Add(K::FundValue, "基金净值", "FNV", ".jjjz", "fnv")
        .Decimals(4).OnlyFor(instrument_bit::Funds)
        .Numbered("N", "净值均线", {5, 10, 20, 30, 60}).OnLinesFrom(1)
        .Line("基金净值", "=%6.4f")
        .NumberedLines("净值均线", "MA(%d)=%6.4f", 5, "N");
}

// clang-format on

}  // namespace tt::formula::catalogue
