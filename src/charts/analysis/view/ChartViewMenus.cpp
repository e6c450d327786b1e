// The menus of an analysis view, and the commands of the main frame's menus that its windows carry out.

#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/MatchList.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "charts/analysis/news/NewsList.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/documents/ChartFrame.h"
#include "charts/analysis/shell/menus/MainMenus.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "charts/analysis/star/StarChart.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

/// Items of the main frame's menus that the view checks.
constexpr UINT kFlashChanges = 2097562, kOption118 = 2097567, kPastDayListItem = 32796;
/// The information module, which takes instruments from the clipboard.
constexpr std::string_view kInformationResource = "VQPLXMine";
/// Types from this one on are stocks, which can be bought.
constexpr std::uint32_t kFirstStockType = 16;

// Callers pass only the caption and append the tab and the key after translation, so the lookup
// text stays free of keys.
std::string MenuText(std::string_view text)
{
    return Tr(text, TextGroup::FunctionMenu);
}

std::string QuoteMenuText(std::string_view text)
{
    return Tr(text, TextGroup::QuoteMenu);
}

/// A screen of the "转到" menu: its command, its text with and without its key, and its mode.
struct ScreenItem {
    // Zero stands for a separator; the loop that builds the menu then ignores the other members of
    // the row.
    UINT command;
    std::string_view text;
    std::string_view key;
    // Passed to HasScreen to decide whether the item is enabled. It does not choose the screen:
    // that is left to the command.
    int mode;
};

// The rows appear in the menu in this order. Three commands share ViewMode::Grid, so a view
// without that screen greys all three together.
constexpr ScreenItem kScreenItems[] = {
    {MenuCmd::QuoteList, "动态行情", "\tF2", ViewMode::List},
    {ViewKey::RankingScreen, "行情排行", "\tF3", ViewMode::List},
    {MenuCmd::HotLists, "综合排行", "\tF12", ViewMode::Grid},
    {MenuCmd::MultiList, "超级排行", "\tAlt+F2", ViewMode::MultiList},
    {MenuCmd::StarChart, "星空图", "\tCtrl+F2", ViewMode::StarChart},
    {0, {}, {}, 0},
    {IntradayMenuCmd::Minutes, "分时走势图", "\tF4", ViewMode::Intraday},
    {IntradayMenuCmd::Grid, "多股走势", "", ViewMode::Grid},
    {0, {}, {}, 0},
    {KLineMenuCmd::Chart, "技术指标分析", "\tF6", ViewMode::KLine},
    {KLineMenuCmd::Grid, "多股K线", "", ViewMode::Grid},
};

/// The K-line chart's drawing tools come as menu ids of the main frame; the chart knows them by its own.
UINT KLineToolCommand(UINT command)
{
    if (command == KLineMenuCmd::DrawingToolBar)
        return chartkernel::ChartCmd::DrawingToolBar;
    if (command == KLineMenuCmd::ContinuousDrawing)
        return chartkernel::ChartCmd::RepeatDrawing;
    // The tools form one run of ids that is shifted by a constant: ContinuousDrawing + 1 becomes
    // ContinuousDrawing + 1 - ToolOffset. The lower bound is exclusive because ContinuousDrawing
    // itself has its own mapping above.
    if (command > KLineMenuCmd::ContinuousDrawing && command <= KLineMenuCmd::LastTool)
        return command - KLineMenuCmd::ToolOffset;
    // Ids outside the tools' run pass through unchanged, so SetAppCommand can send any command
    // through here while a K-line chart is the main window.
    return command;
}

}  // namespace

// Builds the context menu from the top down: buying, the screens to go to, the own lists, then
// what applies to a price list only. Each block tests its own conditions, so a view with no
// security and no list may still get the screens.
void CVQPLXChartView::CreatePLXChartMainRMenu(CMenu& menu)
{
    const auto& operated = ModuleState().selfCodeStocks;
    // Null when nothing is selected or the first entry has no code. The test for empty must come
    // first, as operated[0] does not exist in an empty container. Only this first security is
    // named in the captions; the others count just for the wording of the add item.
    const quotes::VQLPARAM_STOCKCODE* stock = operated.empty() || operated[0].code.empty() ? nullptr : &operated[0];
    if (stock && GetPrivateProfileInt_UserDef("Enable_VipMaeBS")) {
        const auto quote = quotes::GetQuoteByCode(stock->code, stock->market);
        // The type is read from a fresh lookup, which may find nothing. Type 15 gets no buying
        // items, type 16 does.
        if (quote && TypeOf(quote->type) >= kFirstStockType) {
            // The code stands in for a missing name, so that the brackets in the captions are not
            // left empty.
            const std::string name = quote->name.empty() ? std::string(quote->code) : std::string(quote->name);
            // Only the first two items depend on the trading module; buying for many accounts is
            // offered without it.
            if (GetResourceClass(quotes::kTradingResource)) {
                menu.Add(ViewKey::BuyOne, Format(MenuText("个股买入《%s》"), name));
                menu.Add(ViewKey::BuyCombination, MenuText("组合买入"));
            }
            menu.Add(ViewKey::BuyManyAccounts, Format(MenuText("多账号买入《%s》"), name));
            menu.AddSeparator();
        }
    }
    // With a single dock mode there is nowhere to go, so the whole submenu is left out.
    if (!m_bSimpleLayout && GetDockModeCount() > 1) {
        CMenu screens;
        for (const ScreenItem& item : kScreenItems) {
            if (!item.command) {
                screens.AddSeparator();
                continue;
            }
            // A screen that the view lacks, or any screen while the view is locked, is greyed and
            // not left out, so the items keep their places.
            screens.Add(item.command, MenuText(item.text) + std::string(item.key))
                .Enable(!m_bLockScreen && HasScreen(item.mode));
        }
        // Unlike the screens of the table, this one is left out altogether when the view does not
        // have it.
        if (HasScreen(ViewMode::Bulletins)) {
            screens.AddSeparator();
            screens.Add(Screen::Bulletins, MenuText("成交公告") + "\tF7").Enable(!m_bLockScreen);
        }
        screens.AddSeparator();
        // Stays enabled while the screen is locked, since it is also the way to unlock it from
        // this menu.
        screens.Add(ViewKey::LockScreen, MenuText("锁定功能画面(&L)")).Check(m_bLockScreen);
        if (stock || m_bLockStock) {
            // A held lock takes precedence and shows its code; otherwise the name of the selected
            // security is offered. `stock` may be dereferenced here because the enclosing test
            // lets a null one through only when m_bLockStock is set.
            const std::string_view name = m_bLockStock ? m_szLockCode.view() : stock->name.view();
            screens.Add(ViewKey::LockStock, Format("%s%s", MenuText("锁定为:"), name)).Check(m_bLockStock);
        } else {
            screens.Add(ViewKey::LockStock, MenuText("锁定为:")).Enable(false);
        }
        // The checks have to be set before the submenu is moved into its parent. A result of 0
        // means that there is no main window, and the submenu is then dropped.
        if (SetMainFunctionFrameMenuCheck(screens))
            menu.AddPopup(MenuText("转到(&G)"), std::move(screens));
    }
    const bool list = MainWindow<CVQWndPriceList>() != nullptr;
    if (stock) {
        CMenu self;
        quotes::BuildSelfMenu(self, quotes::SelfMenu::AddTo);
        // With several securities selected the caption names none of them, as the command concerns
        // more than the first.
        const std::string text =
            operated.size() > 1 ? MenuText("加入到自选(&A)") : Format(MenuText("将《%s》加入(&A)"), stock->name.view());
        menu.AddPopup(text, std::move(self));
        if (IsOwnListShown()) {
            // A class that is not found gives an empty name, so the item still appears, with
            // nothing between its quotation marks.
            const std::string name = quotes::FindClassName(m_WinInfo.classType).value_or("");
            menu.Add(ViewKey::DeleteSelfStocks, Format(MenuText("从“%s”中删除(&D)"), name)).Image(StockIcon::Delete);
        }
        if (list && TypeOf(m_StockHQ.type) < kFirstStockType)
            menu.Add(ViewKey::ShowIndexSamples, QuoteMenuText("查看样本股") + "\tCtrl+" + QuoteMenuText("回车"));
    }
    if (list) {
        menu.Add(ViewKey::CopyToClipboard, QuoteMenuText("复制到剪贴板(&C)"));
        // The information module reads what is pasted; without it there is nothing to take.
        if (m_WinInfo.classTable.documentKind == quotes::ClassKind::SelfSelected)
            menu.Add(ViewKey::PasteFromClipboard, QuoteMenuText("从剪贴板粘贴(&P)"))
                .Enable(GetResourceClass(kInformationResource) != nullptr);
    }
    if (stock || list)
        menu.AddSeparator();
    if (MainWindow<CVQWndPriceList>())
        AppendClassMenus(menu);
}

/// What a list's menu offers of the classes and markets that it may show.
void CVQPLXChartView::AppendClassMenus(CMenu& menu)
{
    const auto text = [](std::string_view item) { return Tr(item, TextGroup::QuoteMenu); };
    if (!m_bSimpleLayout)
        menu.Add(MenuCmd::DateLabels, text("历史行情") + "\tShift+F2").Check(m_bShowDateLabel != 0);
    menu.Add(PriceListCmd::TradedOnly, text("只显示有成交的品种")).Check(m_WinInfo.tradedOnly);
    menu.AddSeparator();
    const VQTradeData_StockClassType& current = m_WinInfo.classType;
    quotes::BuildClassMenu(menu.AddPopup(text("板块指数")), &current, quotes::ClassMenuGroup::BlockIndexes);
    menu.AddSeparator();
    AppendMarketMenu(menu.AddPopup(text("市场")), current);
    // Each group becomes a submenu that ends with the same item for more classes, so a class
    // beyond those listed can be reached from whichever one is open.
    constexpr std::pair<quotes::ClassMenuGroup, std::string_view> groups[] = {
        {quotes::ClassMenuGroup::Basic, "基本分类"},
        {quotes::ClassMenuGroup::Delivered, "板块"},
        {quotes::ClassMenuGroup::Own, "自设品种"}};
    for (const auto& [group, caption] : groups) {
        CMenu& classes = menu.AddPopup(text(caption));
        quotes::BuildClassMenu(classes, &current, group);
        classes.AddSeparator();
        classes.Add(MenuCmd::MoreClasses, text("更多的(&M)..."));
    }
    menu.AddSeparator();
}

/// The top classes of the exchanges' document, then the other basic classes. (No key of the keyboard wizard opens
/// these classes, so their items name none.)
void CVQPLXChartView::CreateStockClassTypeFrameMenu(CMenu& menu)
{
    // Without the class module the menu is left as it came, with not even the item for more
    // classes.
    if (!GetResourceClass(quotes::kClassResource))
        return;
    constexpr int kTopClasses = 10;
    const VQTradeData_StockClassType exchanges{SystemClassId(1), SystemClassPosition(1), 3, 3, 0};
    // Asks for positions 0 to 9. A position with no class, or whose class has no menu id, is
    // skipped, so fewer than ten items may appear. The radio mark goes to the class that equals
    // the list's current one.
    for (int item = 0; item < kTopClasses; ++item) {
        if (const auto found = quotes::FindClassByMenu(exchanges, item); found && found->menuId != 0)
            menu.Add(found->menuId, found->name).Radio(found->type == m_WinInfo.classType);
    }
    menu.AddSeparator();
    quotes::BuildClassMenu(menu, &m_WinInfo.classType, quotes::ClassMenuGroup::Basic);
    menu.AddSeparator();
    menu.Add(MenuCmd::MoreClasses, Tr("更多的(&M)...", TextGroup::QuoteMenu));
}

void CVQPLXChartView::CreateMarketFrameMenu(CMenu& menu)
{
    AppendMarketMenu(menu, m_WinInfo.classType);
}

void CVQPLXChartView::SetSynStockMenu(CMenu& menu)
{
    // The cast gives null for a missing parent as well as for another kind of frame; the lock
    // items below are added in either case.
    if (auto* frame = dynamic_cast<CVQKrvChartFrame*>(GetParentFrame()))
        frame->CreateSyncMenu(menu);
    menu.Add(ViewKey::LockScreen, Tr("锁定功能画面(&L)")).Check(m_bLockScreen);
    const std::string_view locked = m_bLockStock ? m_szLockCode.view() : m_StockHQ.code.view();
    menu.Add(ViewKey::LockStock, Tr("锁定为:") + std::string(locked) + std::string(m_StockHQ.name)).Check(m_bLockStock);
    menu.AddSeparator();
}

// Serves two menus whose ids differ for the same screen, so it looks up both ids and checks both.
// Returns 0 only when there is no main window; CreatePLXChartMainRMenu then leaves out its
// screens.
int CVQPLXChartView::SetMainFunctionFrameMenuCheck(CMenu& menu)
{
    // The screen shown, by its item of the main frame's menus and by that of the screens menu.
    UINT current = 0, item = 0;
    if (MainWindow<CVQWndPriceList>()) {
        current = m_WinInfo.listKind == ListKind::Today ? ViewKey::ListScreen : kPastDayListItem;
        item = m_WinInfo.order().mode == ListOrder::Ranked ? UINT{ViewKey::RankingScreen} : UINT{MenuCmd::QuoteList};
    } else if (MainWindow<CVQWndRealChart>()) {
        current = ViewKey::IntradayScreen;
        item = IntradayMenuCmd::Minutes;
    } else if (MainWindow<CVQWndKChart>()) {
        current = ViewKey::KLineScreen;
        item = KLineMenuCmd::Chart;
    } else if (MainWindow<CVQWndMultiChart>()) {
        constexpr UINT kGridItems[] = {MenuCmd::HotLists, IntradayMenuCmd::Grid, KLineMenuCmd::Grid};
        current = ViewKey::MultiListScreen;
        // The remainder keeps the index inside the three entries: mode 4 gives 4 % 3 = 1, the
        // intraday grid. The cast to an unsigned type comes first so that the remainder cannot be
        // negative.
        item = kGridItems[static_cast<std::size_t>(m_gridSet.mode) % std::size(kGridItems)];
    } else if (MainWindow<CVQWndMatchList>()) {
        current = item = Screen::Bulletins;
    } else if (MainWindow<CVQWndNewsList>()) {
        current = item = Screen::News;
    } else if (!GetMainVQWnd()) {
        return 0;
    }
    // Any other main window, as a derived view's own, still has the screens to go to, none of them its own.
    for (const UINT shown : {current, item}) {
        if (shown)
            menu.CheckMenuItem(shown, true);
    }
    return 1;
}

// Works in a fixed order: change the screen, hand the record to the window that is now the main
// one, run the command, refresh. The screen must change first, because MainWindow is asked
// afterwards and has to find the new window.
void CVQPLXChartView::SetAppCommand(const APPMENUCOMMAND_HQ& record, UINT command)
{
    // Several targets lead to one mode. A target that is not named in this chain leaves the screen
    // as it is.
    if (record.target == Screen::QuoteList || record.target == Screen::Ranking)
        ApplyMode(ViewMode::List);
    else if (record.target == Screen::Intraday || record.target == Screen::KLine)
        ApplyMode(record.target == Screen::KLine ? ViewMode::KLine : ViewMode::Intraday);
    else if (record.target == Screen::Grid || record.target == MenuCmd::HotLists ||
             record.target == IntradayMenuCmd::Grid || record.target == KLineMenuCmd::Grid)
        ApplyMode(ViewMode::Grid);
    // Stays false for an invalid record, for the star chart and for a main window without a branch
    // here, such as the K-line chart. A refresh then follows only if there is a command.
    bool acted = false;
    if (auto* list = MainWindow<CVQWndPriceList>(); list && record.valid)
        list->SetAppCommand(record), acted = true;
    else if (auto* intraday = MainWindow<CVQWndRealChart>(); intraday && record.valid)
        intraday->SetAppCommand(record), acted = true;
    else if (auto* grid = MainWindow<CVQWndMultiChart>(); grid && record.valid)
        grid->SetAppCommand(record), acted = true;
    else if (auto* star = MainWindow<CVQWndStarChart>(); star && record.valid)
        star->SetAppCommand();  // it needs no refresh
    // The ids are translated only while a K-line chart is the main window; other screens receive
    // the command as it came.
    if (command != 0)
        OnVQProcessor(MainWindow<CVQWndKChart>() ? KLineToolCommand(command) : command, {});
    if (acted || command != 0)
        ReflashView();
}

// The main window sets its own items first and the view's come after, so the greying of absent
// screens at the end has the last word.
void CVQPLXChartView::SetAppCommandMenuStatus(CMenu& menu)
{
    if (auto* list = MainWindow<CVQWndPriceList>())
        list->SetAppCommandMenuStatus(menu);
    else if (auto* intraday = MainWindow<CVQWndRealChart>())
        intraday->SetAppCommandMenuStatus(menu);
    else if (auto* kLine = MainWindow<CVQWndKChart>())
        kLine->SetAppCommandMenuStatus(menu);
    else if (auto* grid = MainWindow<CVQWndMultiChart>())
        grid->SetAppCommandMenuStatus(menu);
    else if (auto* star = MainWindow<CVQWndStarChart>())
        star->SetAppCommandMenuStatus(menu);
    if (GetMainVQWnd())
        menu.CheckMenuItem(MenuCmd::DateLabels, m_bShowDateLabel != 0);
    menu.CheckMenuItem(kFlashChanges, m_fieldColors.HighlightsChanges());
    menu.CheckMenuItem(kOption118, m_nOption118 != 0);
    // What needs a screen that this view does not have.
    const std::pair<UINT, int> screens[] = {
        {MenuCmd::StarChart, ViewMode::StarChart}, {MenuCmd::MultiList, ViewMode::MultiList},
        {IntradayMenuCmd::Grid, ViewMode::Grid},   {KLineMenuCmd::Grid, ViewMode::Grid},
        {MenuCmd::HotLists, ViewMode::Grid},
    };
    // This loop only greys: the item of a screen that exists keeps the state it already has.
    for (const auto& [item, mode] : screens) {
        if (!HasScreen(mode))
            menu.EnableMenuItem(item, false);
    }
}

/// Ctrl+Insert: the lists to add the security under the cursor to, beside it.
void CVQPLXChartView::OnAddStockCodeToSelfCode()
{
    CVQWnd* main = GetMainVQWnd();
    if (!main)
        return;
    // The place for a chart, in the main window's client coordinates; a list replaces it with a
    // point at the cursor's row.
    CPoint point{36, 36};
    if (auto* list = dynamic_cast<CVQWndPriceList*>(main)) {
        const stock_hq* quote = list->CursorQuote();
        if (!quote)
            return;
        // The security is recorded before the menu opens, because BuildSelfMenu is not told which
        // one the items are for.
        SetSelfCodeStockFromRecord(quote);
        const CRect row = list->GetItemRect(list->GetCursorLine());
        // A row with left 0 and bottom 120 puts the menu at (36, 118), just inside the row's lower
        // edge.
        point = {row.left + 36, row.bottom - 2};
    } else if (dynamic_cast<chartkernel::CVQWndPLXBaseChart*>(main)) {
        SetSelfCodeStockFromRecord(&m_StockHQ);
    } else {
        return;
    }
    CMenu menu;
    quotes::BuildSelfMenu(menu, quotes::SelfMenu::AddTo);
    // The point is relative to the main window, so that window converts it to the screen, while
    // the view is the one passed as the menu's owner.
    menu.TrackPopupMenu(main->ClientToScreen(point), *this);
}

void CVQPLXChartView::OnChar(UINT character)
{
    // The space bar opens the context menu through the main window; other characters are ignored
    // here.
    if (character == ' ')
        RelayToMainWindow(chartkernel::ChartCmd::ContextMenu, {});
}

}  // namespace tt::charts
