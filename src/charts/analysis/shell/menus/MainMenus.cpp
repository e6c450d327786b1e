/*
 * Fills a main-frame menu, picked from a table by its Chinese name. A request takes a snapshot of
 * the active view's state as a MenuContext and hands it to the fill function of the matching row.
 * Once the items exist, their texts are translated, the view sets the state of its commands, and
 * pictures are attached. The remaining functions are building blocks for the menu sources: plain
 * rows, runs of counted commands, grid sizes, page-turning times and market lists.
 */
#include "charts/analysis/shell/menus/MainMenus.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "charts/analysis/shell/menus/MenuParts.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {
namespace {

// The list's choices are the fallback for screens that are neither intraday nor K-line.
// AppendListRollMenu greys them itself when no list is showing.
void AppendActiveRollMenu(CMenu& menu, const MenuContext& context)
{
    if (context.Shows({Screen::Intraday}))
        AppendIntradayRollMenu(menu, context);
    else if (context.Shows({Screen::KLine, Screen::Grid}))
        AppendKLineRollMenu(menu, context);
    else
        AppendListRollMenu(menu, context);
}

void AppendViewClassTypes(CMenu& menu, const MenuContext& context)
{
    if (context.view)
        context.view->CreateStockClassTypeFrameMenu(menu);
}

void AppendViewMarkets(CMenu& menu, const MenuContext& context)
{
    if (context.view)
        context.view->CreateMarketFrameMenu(menu);
}

constexpr struct {
    std::string_view name;
    void (*fill)(CMenu&, const MenuContext&);
    // The group in which Tr looks up the texts of the whole menu, including those added by helpers
    // that the fill function calls.
    int textGroup;
} kMenus[] = {
    {"报价", CreateQuoteMenu, TextGroup::QuoteMenu},
    {"分类", CreateClassMenu, TextGroup::QuoteMenu},
    {"走势", CreateQuoteWndMenu, TextGroup::IntradayMenu},
    {"分析", CreateAnalysisMenu, TextGroup::AnalysisMenu},
    {"分析周期", CreatePeriodMenu, TextGroup::AnalysisMenu},
    {"指标个数", AppendPaneCountMenu, TextGroup::AnalysisMenu},
    {"分析指标", AppendIndicatorMenu, TextGroup::AnalysisMenu},
    {"测量工具", AppendMeasureMenu, TextGroup::ToolMenu},
    {"主图坐标", AppendAxisMenu, TextGroup::AnalysisMenu},
    {"除权处理", CreateRightsMenu, TextGroup::AnalysisMenu},
    {"行情自动翻屏", AppendListRollMenu, TextGroup::FunctionMenu},
    {"走势自动翻屏", AppendIntradayRollMenu, TextGroup::FunctionMenu},
    {"分析自动翻屏", AppendKLineRollMenu, TextGroup::FunctionMenu},
    {"自动翻屏", AppendActiveRollMenu, TextGroup::FunctionMenu},
    {"品种类型", AppendViewClassTypes, TextGroup::QuoteMenu},
    {"市场", AppendViewMarkets, TextGroup::QuoteMenu},
};

// The search in SetKrvImage takes the first match, so a second row for the same command would have
// no effect.
constexpr std::pair<UINT, StockIcon> kImages[] = {
    {MenuCmd::QuoteList, StockIcon::List},
    {MenuCmd::PastDayList, StockIcon::Clock},
    {MenuCmd::MultiList, StockIcon::Sort},
    {MenuCmd::StarChart, StockIcon::Star},
    {MenuCmd::HotLists, StockIcon::Grid},
    {MenuCmd::Reload, StockIcon::Refresh},
    {MenuCmd::ListProperties, StockIcon::Properties},
    {MenuCmd::BlockInformation, StockIcon::Information},
    {IntradayMenuCmd::Minutes, StockIcon::LineChart},
    {IntradayMenuCmd::Trades, StockIcon::List},
    {IntradayMenuCmd::Grid, StockIcon::Grid},
    {IntradayMenuCmd::Playback, StockIcon::Clock},
    {IntradayMenuCmd::Properties, StockIcon::Properties},
    {KLineMenuCmd::Chart, StockIcon::Candles},
    {KLineMenuCmd::Grid, StockIcon::Grid},
};

}  // namespace

MenuContext::MenuContext() : view(FindActiveChart())
{
    // Copies only the ScreenState part, so the context is a snapshot. Without an active view that
    // part stays as its own construction left it, and `view` is null.
    if (view)
        static_cast<ScreenState&>(*this) = view->GetScreenState();
}

CMenu& AddRows(CMenu& menu, std::initializer_list<MenuRow> rows, bool enabled)
{
    for (const MenuRow& row : rows) {
        // An empty row `{}` has id 0 and becomes a separator, so 0 cannot serve as a command here.
        if (row.id == 0)
            menu.AddSeparator();
        else
            menu.Add(row.id, row.text).Enable(enabled);
    }
    return menu;
}

void AddRun(CMenu& menu, UINT first, std::initializer_list<std::string_view> texts, bool enabled)
{
    for (const std::string_view text : texts)
        menu.Add(first++, text).Enable(enabled);
}

std::string WithKey(std::string_view text, std::string_view key)
{
    // The tab separates the item's text from the key shown at its right edge.
    return UsesCtHotKeys() ? std::string(text) : Format("%s\t%s", text, key);
}

void AppendGridMenu(CMenu& menu, UINT first, const MenuContext& context)
{
    AddRun(menu, first, {"2x2组合", "3x3组合", "4x4组合"}, context.Shows({Screen::Grid}));
}

void AppendRollMenu(CMenu& menu, UINT off, UINT custom, const MenuContext& context, bool enabled)
{
    constexpr int kShortest = 3, kLongest = 8;
    AddRun(menu, off, {"不翻屏", "3秒", "4秒", "5秒", "6秒", "7秒", "8秒"}, enabled);
    AddRows(menu, {{}, {custom, "自定义"}}, enabled);
    const int seconds = context.rollSeconds;
    const bool listed = seconds >= kShortest && seconds <= kLongest;
    // With 5 seconds the mark goes to off + 1 + 5 - 3 = off + 3, the item "5秒". Zero marks "不翻屏",
    // and a time outside 3 to 8, such as 10, marks "自定义".
    if (enabled)
        menu.CheckMenuRadioItem(seconds == 0 ? off : listed ? off + 1 + seconds - kShortest : custom);
}

void FillMainMenu(std::string_view name, CMenu& menu)
{
    const MenuContext context;
    for (const auto& known : kMenus) {
        // An unknown name matches no row and leaves the menu as it came.
        if (known.name != name)
            continue;
        known.fill(menu, context);
        menu.MapTexts([&](std::string_view text) { return Tr(text, known.textGroup); });
        if (context.view)
            context.view->SetAppCommandMenuStatus(menu);
        SetKrvImage(menu);
    }
}

void AppendMarketMenu(CMenu& menu, const VQTradeData_StockClassType& classType)
{
    for (int market = 0; market < kMarketCount; ++market) {
        const std::string name = quotes::GetMarketName(market, quotes::MarketNameKind::Full);
        // A market needs both its bit in the class and a name to be listed. The command counts
        // from the market number, so skipped markets leave gaps and do not shift the later ones.
        if (classType.markets & MarketBit(market) && !name.empty())
            menu.Add(MenuCmd::FirstMarket + market, name).Check(classType.selectedMarkets & MarketBit(market));
    }
}

void SetKrvImage(CMenu& menu)
{
    menu.SetImages([](UINT command) {
        const auto* image = std::ranges::find(kImages, command, &std::pair<UINT, StockIcon>::first);
        return image == std::end(kImages) ? CBitmap() : CBitmap(image->second);
    });
}

}  // namespace tt::charts
