// The menu "走势".

#include "charts/analysis/shell/menus/MenuCommands.h"
#include "charts/analysis/shell/menus/MenuParts.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

using namespace IntradayMenuCmd;

/// In menu order; a separator stands between two markets.
constexpr struct {
    // The numbers are part of the commands and do not follow the menu order, so rows can be moved
    // without changing what a command opens. Each must be unique, since IndexOfCommand stops at
    // the first match.
    UINT number;  ///< from `FirstIndex`
    std::string_view name;
    SecurityKey index;
} kIndexes[] = {
    {18, "沪深300", {"SZ", "399300"}},      {0, "深证综指", {"SZ", "399106"}},
    {1, "深证成指", {"SZ", "399001"}},      {2, "深证100", {"SZ", "399004"}},
    {3, "深证Ａ股", {"SZ", "399107"}},      {4, "深证Ｂ股", {"SZ", "399108"}},
    {5, "深证基金", {"SZ", "399305"}},      {19, "深证中小板", {"SZ", "399101"}},
    {6, "上证指数", {"SH", "999999"}},      {7, "上证５０", {"SH", "999987"}},
    {8, "上证180", {"SH", "999991"}},       {9, "上证Ａ股", {"SH", "999998"}},
    {10, "上证Ｂ股", {"SH", "999997"}},     {11, "上证基金", {"SH", "999990"}},
    {12, "深沪综指", {"HZ", "99999"}},      {13, "深沪Ａ股", {"HZ", "99998"}},
    {14, "深沪Ｂ股", {"HZ", "99997"}},      {15, "深沪基金", {"HZ", "99995"}},
    {21, "港股恒生指数", {"HK", "299001"}}, {22, "港股国企指数", {"HK", "299008"}},
    {23, "港股红筹指数", {"HK", "299009"}}, {24, "港股创业版指数", {"HK", "299080"}},
};

void AppendIndexChartMenu(CMenu& menu)
{
    const bool hasHongKong = quotes::GetDynHead(Market::HK) != nullptr;
    std::string_view market = kIndexes[0].index.market;
    for (const auto& row : kIndexes) {
        // Leaving the function, instead of skipping the row, is right only while the Hong Kong
        // rows stand last in the table. As the test comes before the separator, the menu does not
        // end in an empty section.
        if (row.index.market == "HK" && !hasHongKong)
            return;
        // The exchange hands back the market of the row before and remembers this one. It starts
        // with the first row's market, so no separator opens the menu. Number 0 gets an extra one,
        // which sets the CSI 300 above it apart although both rows are under "SZ".
        if (std::exchange(market, row.index.market) != row.index.market.view() || row.number == 0)
            menu.AddSeparator();
        // An index that this market does not list is greyed, rather than leave the chart on its security.
        const bool listed = quotes::GetQuoteByCode(row.index.code.view(), row.index.market.view()).has_value();
        menu.Add(FirstIndex + row.number, row.name).Enable(listed);
    }
}

// These rows are added without a condition on the screen, unlike most of the settings below.
void AppendAssistIndicatorMenu(CMenu& menu)
{
    AddRows(menu, {{AverageLine, "均价线"},
                   {MovingAverage, "移动平均线"},
                   {Leading, "领先指标"},
                   {NetValue, "动态净值线"},
                   {VolumeProfile, "叠加成交堆积"},
                   {},
                   {Volume, "成交量"},
                   {LotsPerTrade, "每笔手数"},
                   {VolumeRatio, "量比线"},
                   {BuyRatio, "买比线"},
                   {OrderRatio, "委比线"},
                   {},
                   {AdvanceDecline, "腾落线"},
                   {RiseRatio, "涨比线"}});
}

void CreateRealSettingMenu(CMenu& menu, const MenuContext& context)
{
    const bool shown = context.Shows({Screen::Intraday});
    // The number of days is the distance from `OneDay` plus one, so the tenth label has `OneDay` +
    // 9. The labels must stay in this order without gaps.
    AddRun(menu.AddPopup("走势图天数"), OneDay,
           {"当日走势\tCtrl+1", "近两日走势\tCtrl+2", "近三日走势\tCtrl+3", "近四日走势\tCtrl+4", "近五日走势\tCtrl+5",
            "近六日走势\tCtrl+6", "近七日走势\tCtrl+7", "近八日走势\tCtrl+8", "近九日走势\tCtrl+9",
            "近十日走势\tCtrl+0"},
           shown);
    menu.AddSeparator();

    CMenu& scale = menu.AddPopup("走势图坐标类型");
    AddRows(scale,
            {{ScaleAuto, "自动"}, {ScaleHighLow, "最高最低"}, {ScaleLimits, "停板"}, {}, {ScaleCustom, "自定义"}, {}},
            shown);
    // Added without `shown`, so the kind of axis does not depend on the intraday chart being on
    // screen. That is why the scale menu is filled in three calls instead of one.
    AddRows(scale, {{EvenAxis, "等差坐标"}, {PercentAxis, "百分比坐标"}, {}});
    AddRows(scale, {{ReverseScale, "坐标高低值反转"}, {}, {LeftScale, "左边坐标"}, {RightScale, "右边坐标"}}, shown);

    AddRows(menu,
            {{},
             {ShowTitle, "显示标题"},
             {ShowBuySell, "显示买卖指示器"},
             {ShowQuote, "显示报价"},
             {ShowLabels, "显示标签"},
             {},
             {OverlayDerived, "叠加衍生品种\tCTRL+Y"},
             {OverlayUnderlying, "叠加标的品种\tALT+Y"},
             {ShowOverlays, "显示叠加品种"},
             {ChooseOverlays, "设置叠加品种"},
             {}},
            shown);
    // `Grid2x2` is the intraday menu's own constant, and TranslateRealChartCommand counts the
    // sizes from it. AnalysisMenu.cpp passes the one of its own command set to the same helper.
    AppendGridMenu(menu.AddPopup("多股走势设置"), Grid2x2, context);
    menu.AddSeparator();
    AppendIntradayRollMenu(menu.AddPopup(kRollCaption), context);
    AddRows(menu, {{}, {Properties, "属性(&R)"}});
}

}  // namespace

// The reverse of AppendIndexChartMenu: `FirstIndex` + 6 gives 999999 of "SH". Whether the market
// lists the index is not asked here; the menu does that. A number without a row, such as 16, gives
// nothing, and TranslateRealChartCommand goes on to its other cases.
std::optional<SecurityKey> IndexOfCommand(UINT command)
{
    for (const auto& row : kIndexes) {
        if (FirstIndex + row.number == command)
            return row.index;
    }
    return std::nullopt;
}

// The counterpart of AppendKLineRollMenu, with the commands of `IntradayMenuCmd` and tied to the
// intraday screen alone.
void AppendIntradayRollMenu(CMenu& menu, const MenuContext& context)
{
    AppendRollMenu(menu, RollOff, RollCustom, context, context.Shows({Screen::Intraday}));
}

void CreateQuoteWndMenu(CMenu& menu, const MenuContext& context)
{
    // The chart kinds and `Grid` have cases of their own in TranslateRealChartCommand, and
    // `Playback` is taken earlier by DoAppStudioCommand. A new row that opens another view needs
    // its case there too; without one the command is passed on as a setting of the present chart.
    AddRows(menu, {{Minutes, WithKey("分时走势", "F4")},
                   {Ticks, "Tick走势"},
                   {},
                   {Trades, "成交明细"},
                   {BigTrades, "大笔成交"},
                   {PriceVolume, "价量表"},
                   {},
                   {Playback, "走势回放\tShift+F4"},
                   {Grid, "多股走势"},
                   {}});
    AppendIndexChartMenu(menu.AddPopup("常用指数走势"));
    AddRows(menu, {{}, {BookDetail, "盘口明细\tAlt+K"}, {Board, "报价板\tAlt+H"}, {OrderQueue, "挂单队列\tAlt+D"}, {}});
    AppendAssistIndicatorMenu(menu.AddPopup("辅助分析指标"));
    menu.AddSeparator();
    CreateRealSettingMenu(menu.AddPopup("走势设置"), context);
}

}  // namespace tt::charts
