/*
 * Describes ten quote lists as constant tables of tabs and columns, and gives the windows the
 * behaviour in which they differ. A QuoteListKind ties the tables together;
 * CVQWndHKFamilyList::OnCreate turns them into tabs, widths and a column header, then selects the
 * first tab. Selecting a tab runs the virtual OnSelectClassTab, where some lists rebuild the
 * header with other columns hidden. The kept widths link these steps: a tab change saves them
 * before the rebuild, because InstallColumns starts from them. The investment list also answers
 * commands on its holdings, and the index list can lay a page over its rows.
 */
#include "quotes/hongkong/lists/QuoteLists.h"

#include "base/Format.h"
#include "frameworkapi/controls/HtmlView.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hongkong/lists/ListTexts.h"
#include "quotes/hub/api/ClassLists.h"
#include "quotes/hub/api/ClassMenus.h"

#include <algorithm>

namespace tt::quotes::hongkong {
namespace {

namespace F = ::tt::Field;
constexpr std::uint32_t kInfo = kInformationMarkets, kFutures = kFuturesMarkets;

// Tabs: caption, class number (or a user's list), whether it is an index class, markets.

constexpr TabRow kBoardTabs[] = {
    {"股票", 2},    {"主板", 3},        {"创业板", 4},      {"正股", 32},      {"认购证", 10},
    {"认沽证", 11}, {"蓝筹", 15, true}, {"红筹", 10, true}, {"H股", 11, true}, {"综合企业", 1, true},
};
// As the board list's, but the last tab lists the related instruments.
constexpr auto kHotTabs = [] {
    // Sized from kBoardTabs, so a tab added there appears here too. Only the last entry is
    // replaced: of ten tabs, index 9 changes from "综合企业" to "相关品种".
    std::array<TabRow, std::size(kBoardTabs)> tabs{};
    std::ranges::copy(kBoardTabs, tabs.begin());
    tabs.back() = {"相关品种", 0x3000000, true};
    return tabs;
}();
constexpr TabRow kStatisticTabs[] = {
    {"创250日新高", 64}, {"创250日新低", 65}, {"创历史新高", 23},
    {"创历史新低", 32},  {"近期强势", 50},    {"近期弱势", 51},
};
// The first row's class number has to equal kHongKongIndexes, by which OnSelectClassTab knows the
// home tab.
constexpr TabRow kIndexTabs[] = {{"香港指数", 9}, {"国际指数", 49, false, kInfo}};
constexpr TabRow kFuturesTabs[] = {
    {"指数期货", 16, false, kFutures},     {"股票期货", 17, false, kFutures}, {"拆借利率期货", 18, false, kFutures},
    {"交换基金期货", 19, false, kFutures}, {"黄金期货", 20, false, kFutures},
};
// The order counts: CVQWndHKForex::OnSelectClassTab takes index 2, the third row, for the bank
// notes.
constexpr TabRow kForexTabs[] = {
    {"美元汇率", 65, false, kInfo}, {"交叉汇率", 66, false, kInfo}, {"港元现钞", 96, false, kInfo}};
constexpr TabRow kMetalTabs[] = {{"贵金属", 67, false, kInfo}};
constexpr TabRow kBankRateTabs[] = {{"港币利率", 80, false, kInfo}};
// The order counts here as well: index 0 gets the columns for American stocks, any other index
// those for the Hong Kong shares.
constexpr TabRow kUSStockTabs[] = {{"美国股票", 128, false, kInfo}, {"美国预托证券港股", 144, false, kInfo}};

// Columns: field, default width, caption of its own.

constexpr QuoteListColumn kBoardColumns[] = {
    {0, 0},
    {F::Code, 54},
    {F::Name, 54},
    {F::Last, 54},
    {F::ChangePercent, 42},
    {F::Change, 42},
    {F::BidPrice1, 48},
    {F::AskPrice1, 48},
    {F::BidVolume1, 48},
    {F::AskVolume1, 48},
    {F::Volume, 54},
    {F::Amount, 54},
    {F::Open, 48},
    {F::Low, 48},
    {F::High, 48},
    {F::PreviousClose, 48},
};
constexpr QuoteListColumn kStatisticColumns[] = {
    {0, 0},
    {F::Code, 54},
    {F::Name, 54},
    {F::Last, 54},
    {F::ChangePercent, 42},
    {F::Change, 42},
    {F::Volume, 54},
    {F::Amount, 54},
    {F::BidPrice1, 48},
    {F::AskPrice1, 48},
    {F::BidVolume1, 48},
    {F::AskVolume1, 48},
    {F::Open, 48},
    {F::Low, 48},
    {F::High, 48},
    {F::PreviousClose, 48},
};
// Entry 0 is the ranking column, which RankingPlace::Fourth shows after entries 1 to 3. The order
// on screen is thus the row number (36 wide), code, name, ranking column (60 wide), last price.
constexpr QuoteListColumn kHotColumns[] = {
    {F::RowNumber, 60},     {F::RowNumber, 36},     {F::Code, 54},       {F::Name, 54},   {F::Last, 54},
    {F::ChangePercent, 42}, {F::Change, 42},        {F::Volume, 54},     {F::Amount, 54}, {F::BidPrice1, 48},
    {F::AskPrice1, 48},     {F::BidVolume1, 48},    {F::AskVolume1, 48}, {F::Open, 48},   {F::Low, 48},
    {F::High, 48},          {F::PreviousClose, 48},
};
constexpr QuoteListColumn kInvestColumns[] = {
    {0, 0},
    {F::Code, 54},
    {F::Name, 54},
    {F::Last, 54},
    {F::Change, 42},
    {F::ChangePercent, 48},
    {F::BuyPrice, 42},
    {F::Holding, 48},
    {F::StopLoss, 42},
    {F::TakeProfit, 48},
    {F::DayProfit, 54},
    {F::TotalProfit, 54},
    {F::ProfitRate, 54},
    {F::HoldingValue, 72},
    {F::ValueShare, 48},
    {F::CostShare, 48},
    {F::Fee, 54},
    {F::FeeRate, 48},
};
// The list is never ranked: the column that would show the ranking shows the change in points after the price,
// and the later column of the same field waits in the column menu.
constexpr QuoteListColumn kFuturesColumns[] = {
    {F::Change, 60, "涨跌"}, {F::Code, 54},          {F::Name, 102},
    {F::Last, 54},           {F::ChangePercent, 42}, {F::Change, 42, {}, true},
    {F::BidPrice1, 48},      {F::AskPrice1, 48},     {F::BidVolume1, 48},
    {F::AskVolume1, 48},     {F::Volume, 54},        {F::PreviousOpenInterest, 60},
    {F::Open, 48},           {F::Low, 48},           {F::High, 48},
};
// No blank entry leads this table or the two after it, so the code is entry 0 and, with
// RankingPlace::First, is shown first.
constexpr QuoteListColumn kMetalColumns[] = {
    {F::Code, 54},
    {F::Name, 102, "名称"},
    {F::Last, 66, "最新价"},
    {F::BidPrice1, 66, "买价"},
    {F::AskPrice1, 66, "卖价"},
};
constexpr QuoteListColumn kBankRateColumns[] = {
    {F::Code, 54},
    {F::Name, 102, "利率名称"},
    {F::BidPrice1, 78, "买入价(%)"},
    {F::AskPrice1, 78, "卖出价(%)"},
};
constexpr QuoteListColumn kForexColumns[] = {
    {F::Code, 54},
    {F::Name, 102, "货币名称"},
    {F::Unit, 60, "单位"},
    {F::BidPrice1, 60, "买入价"},
    {F::AskPrice1, 60, "卖出价"},
};
// Holds the columns of both tabs; the hidden lists below pick out those that a tab shows. The
// indexes have no code column.
constexpr QuoteListColumn kIndexColumns[] = {
    {0, 0},
    {F::Name, 102, "指数名称"},
    {F::Last, 72, "最新指数"},
    {F::Change, 48, "升跌(点)"},
    {F::ChangePercent, 54, "升跌(%)"},
    {F::Open, 66, "开盘"},
    {F::High, 66, "最高"},
    {F::HighChange, 66},
    {F::Low, 60, "最低"},
    {F::LowChange, 60},
    {F::Amount, 60, "成交金额"},
    {F::Date, 60},
    {F::Status, 60},
};
// High and Low carry the two closes in Hong Kong dollars here, as their captions say, and not the
// day's range.
constexpr QuoteListColumn kUSStockColumns[] = {
    {0, 0},
    {F::Code, 54, "代码"},
    {F::Name, 102, "股票名称"},
    {F::Last, 60, "美国收市价(美元)"},
    {F::Change, 42, "升跌(美元)"},
    {F::ChangePercent, 42, "升跌(%)"},
    {F::High, 48, "美国收市价(港元)"},
    {F::Low, 48, "香港收市价(港元)"},
    {F::PremiumRate, 48, "溢价率(%)"},
};

// What each tab of a list hides.
constexpr int kForexHiddenOnRates[] = {F::Unit};
// Hiding these leaves the day's prices and the amount for the Hong Kong indexes. Hiding the other
// set leaves name, last, the two changes, date and status.
constexpr int kIndexHiddenAtHome[] = {F::Date, F::Status};
constexpr int kIndexHiddenAbroad[] = {F::Open, F::High, F::HighChange, F::Low, F::LowChange, F::Amount};
// With these hidden the first tab shows name, last, change and change in percent. The second tab,
// hiding the two changes instead, shows code, name, last, both closes in Hong Kong dollars and the
// premium.
constexpr int kUSHiddenAtHome[] = {F::Code, F::High, F::Low, F::PremiumRate};
constexpr int kUSHiddenForShares[] = {F::Change, F::ChangePercent};

constexpr int kHongKongIndexes = 9;

// The tenth tab of the board and hot lists carries the desk's mark.
constexpr int kMarkedTab = 9;

// Each window keeps a reference to its kind, and a kind only spans its tables, so kinds and tables
// must outlive the windows. They are constants at namespace scope for that reason.
const QuoteListKind kBoardList{TabGroup::Board, kBoardTabs, kBoardColumns, RankingPlace::First, true, kMarkedTab};
const QuoteListKind kStatisticList{TabGroup::Statistic, kStatisticTabs, kStatisticColumns};
const QuoteListKind kHotList{TabGroup::Board, kHotTabs, kHotColumns, RankingPlace::Fourth, false, kMarkedTab};
const QuoteListKind kInvestList{TabGroup::Board, {}, kInvestColumns};
const QuoteListKind kIndexList{TabGroup::Board, kIndexTabs, kIndexColumns};
const QuoteListKind kFuturesList{TabGroup::Board, kFuturesTabs, kFuturesColumns, RankingPlace::Fourth};
const QuoteListKind kForexList{TabGroup::Board, kForexTabs, kForexColumns};
const QuoteListKind kMetalList{TabGroup::Board, kMetalTabs, kMetalColumns};
const QuoteListKind kBankRateList{TabGroup::Board, kBankRateTabs, kBankRateColumns};
const QuoteListKind kUSStockList{TabGroup::Board, kUSStockTabs, kUSStockColumns};

// The notice under the world's indexes.
constexpr std::string_view kDelayNotice[] = {
    "以上指数行情由外部资讯供应商提供，延时30至60分钟。",
    "本系统开发商及资讯供应商对因行情延误或错误造成的任何损失概不负责。",
};

constexpr int kInvestmentTabs = 3;
constexpr int kPageId = 100;

}  // namespace

// The order matters: the widths must be in place before InstallColumns reads them, and the columns
// before SelectClassTab, whose OnSelectClassTab may save the widths and install the columns again.
int CVQWndHKFamilyList::OnCreate()
{
    if (CVQWndHKQuoteList::OnCreate() < 0)
        return -1;
    // The investment list has no tabs in its kind; it sets its own after this method returns.
    if (!m_kind.tabs.empty())
        SetClassTabs(BuildClassTabs(m_kind.group, m_kind.tabs));
    MarkClassTab(m_kind.iconTab);
    SetTabListButton(m_kind.tabListButton);
    KeepWidths(DefaultWidths(m_kind.columns));
    InstallColumns();
    SelectClassTab(0);
    return 0;
}

// Builds the header anew from the table on each call, so columns hidden for the previous tab come
// back unless they are named again. A column that the table itself hides stays hidden, as the flag
// is only ever set here. Fields are matched by number, so every column of a named field is hidden.
void CVQWndHKFamilyList::InstallColumns(std::span<const int> hiddenFields)
{
    auto definition = BuildColumnDefine(m_kind.columns, Widths(), m_kind.ranking);
    for (auto& column : definition.Columns()) {
        if (std::ranges::find(hiddenFields, column.id) != hiddenFields.end())
            column.hidden = 1;
    }
    SetColumnDefine(definition);
}

// The widths are collected first, so that what goes to the frame includes the user's latest
// changes.
void CVQWndHKFamilyList::OnBeforeSaveRegistSaveData()
{
    SaveColumnWidths();
    SaveRegistSaveDataToFrame();
}

CVQWndHKAList::CVQWndHKAList() : CVQWndHKFamilyList(kBoardList) {}

void CVQWndHKAList::OnSelectClassTab(int index)
{
    // The list may stand outside a class box; then there is nobody to tell.
    if (auto* box = FindAncestor<DeskClassBox>())
        box->ShowClassInBox(ClassTabs()[index].classType);
}

// Returns false when the selection names no category, which leaves the list as it was. A class
// that no tab has is still shown, since SelectTabByClass gives it the last tab.
bool CVQWndHKAList::TakeSelection(const DeskSelection& selection)
{
    if (!selection.category)
        return false;
    HKQuoteTab tab;
    tab.name = selection.category->name;
    tab.classType = selection.category->classType;
    SelectTabByClass(tab);
    return true;
}

CVQWndHKStat::CVQWndHKStat() : CVQWndHKFamilyList(kStatisticList) {}

CVQWndHKStockHot::CVQWndHKStockHot() : CVQWndHKFamilyList(kHotList) {}

int CVQWndHKStockHot::OnCreate()
{
    if (CVQWndHKFamilyList::OnCreate() < 0)
        return -1;
    // Ranked by the change in percent, the biggest first; the first column counts the places.
    RankBy(F::ChangePercent, 1);
    return 0;
}

// Direction 1 puts the biggest first. The order takes effect with the reload, and the direction
// has to fit an int8_t.
void CVQWndHKStockHot::RankBy(int field, int direction)
{
    ListOrder order;
    order.mode = ListOrder::ByHeader;
    order.direction = static_cast<std::int8_t>(direction);
    order.field = field;
    List().SetRanking(order);
    List().Reload();
}

bool CVQWndHKStockHot::TakeSelection(const DeskSelection& selection)
{
    if (!selection.sortKind)
        return false;
    RankBy(selection.sortKind->field, selection.sortKind->direction);
    return true;
}

CVQWndHKInvest::CVQWndHKInvest() : CVQWndHKFamilyList(kInvestList) {}

int CVQWndHKInvest::OnCreate()
{
    if (CVQWndHKFamilyList::OnCreate() < 0)
        return -1;
    // The base has already installed the columns but had no tabs to show, so the first tab is
    // selected again once these exist. They are named "我的股票-1" to "我的股票-3".
    const std::string name = DeskText("我的股票");
    std::vector<HKQuoteTab> tabs;
    for (int number = 0; number < kInvestmentTabs; ++number)
        tabs.push_back(BuildClassTab(Format("%s-%d", name.c_str(), number + 1), TabGroup::Board,
                                     {.classNumber = kInvestmentList, .indexClass = true}));
    SetClassTabs(tabs);
    SelectClassTab(0);
    return 0;
}

// The tab's index, 0 to 2, serves as the number of the investment list. Without a selected tab
// there is no investment, and the commands then change nothing.
std::optional<VQTradeData_StockClassType> CVQWndHKInvest::CurrentInvestment()
{
    return CurrentTab() < 0 ? std::nullopt : GetMyFirstInvest({}, CurrentTab());
}

// Gives the row's member, which EditInvestment and RemoveInvestment take, and not the line of the
// cursor. A cursor before the first row or past the last gives nothing, so an empty list never
// yields a holding.
std::optional<int> CVQWndHKInvest::CursorHolding()
{
    const int line = List().GetCursorLine();
    const auto rows = List().Rows();
    if (line < 0 || line >= static_cast<int>(rows.size()))
        return std::nullopt;
    return rows[line].member;
}

bool CVQWndHKInvest::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case kAddHolding:
        if (const auto investment = CurrentInvestment(); investment && AddInvestment(*investment)) {
            List().Reload();
            List().SetCursorLine(List().GetLineCount() - 1);
        }
        List().SetFocus();
        return true;
    case kDeleteHolding:
    case kEditHolding: {
        const auto holding = CursorHolding();
        // The command counts as handled even when the cursor is on no holding; it must not pass on
        // to the base.
        if (!holding)
            return true;
        if (const auto investment = CurrentInvestment()) {
            if (command == kEditHolding)
                EditInvestment(*investment, *holding);
            else if (AskYesNo(this, DeskText("确信删除吗?(Y/N)"), DeskText("删除")))
                RemoveInvestment(*investment, *holding);
            // The rows are loaded again after an edit, a deletion or a "no" alike.
            List().ForgetGrownColumns();
            List().Reload();
        }
        List().SetFocus();
        return true;
    }
    default: return CVQWndHKFamilyList::OnVQProcessor(command, argument);
    }
}

CVQWndHKIndex::CVQWndHKIndex() : CVQWndHKFamilyList(kIndexList) {}
// Defined here because the header only declares CHtmlView, and destroying m_page needs the whole
// class.
CVQWndHKIndex::~CVQWndHKIndex() = default;

// The base's OnCreate already selects a tab, which reaches ShowWorldIndexPage while m_page is
// still empty. The call at the end repeats that choice once the page exists.
int CVQWndHKIndex::OnCreate()
{
    if (CVQWndHKFamilyList::OnCreate() < 0)
        return -1;
    m_page = MakeWnd<CHtmlView>();
    if (m_page->Create(this, {}, kPageId)) {
        m_page->ShowWindow(false);
        const std::string address = GetPrivateProfileString_UserDef(kWorldIndexSetting, kDefaultWorldIndexPage);
        // Pages are not fetched here: the page names the address, which opens in the desktop's browser.
        m_page->SetPage(Format("<p>%s</p><p><a href=\"%s\">%s</a></p>", DeskText("国际指数").c_str(), address.c_str(),
                               address.c_str()));
    }
    ShowWorldIndexPage(CurrentTab() > 0);
    return 0;
}

void CVQWndHKIndex::OnDestroy()
{
    // The page's window goes before its object is released, and both before the base takes down
    // the parent window.
    if (m_page)
        m_page->DestroyWindow();
    m_page.reset();
    CVQWndHKFamilyList::OnDestroy();
}

void CVQWndHKIndex::ShowWorldIndexPage(bool show)
{
    // Page mode is set first, so that a layout from here on already knows whether the list has to
    // stay where it is.
    SetPageMode(show);
    if (m_page) {
        if (show)
            m_page->MoveWindow(PageRect());
        m_page->ShowWindow(show);
    }
    // The list comes back only if this window is itself shown; a tab may be selected while it is
    // hidden.
    List().ShowWindow(!show && IsShownItself(*this));
    Invalidate();
}

void CVQWndHKIndex::OnSelectClassTab(int index)
{
    ShowWorldIndexPage(index != 0);
    // Must come before InstallColumns, which builds from the kept widths; otherwise widths that
    // the user has just dragged would be lost.
    SaveColumnWidths();
    // The index is tested before it is used as a subscript; with no tab selected the columns for
    // abroad are taken.
    const bool atHome = index >= 0 && ClassTabs()[index].ClassId() == SystemClassPosition(kHongKongIndexes);
    InstallColumns(atHome ? std::span<const int>(kIndexHiddenAtHome) : std::span<const int>(kIndexHiddenAbroad));
    if (atHome) {
        SetInfoText(0, std::nullopt);
    } else {
        SetInfoText(1, DeskText(kDelayNotice[1]));
        SetInfoText(0, DeskText(kDelayNotice[0]));
    }
}

CVQWndHKFuturesQuoteList::CVQWndHKFuturesQuoteList() : CVQWndHKFamilyList(kFuturesList) {}

CVQWndHKForex::CVQWndHKForex() : CVQWndHKFamilyList(kForexList) {}

void CVQWndHKForex::OnSelectClassTab(int index)
{
    constexpr int kBankNotes = 2;
    // Saved first for the same reason as in the index list: the header is rebuilt from the kept
    // widths.
    SaveColumnWidths();
    InstallColumns(index == kBankNotes ? std::span<const int>() : std::span<const int>(kForexHiddenOnRates));
}

CVQWndHKMetal::CVQWndHKMetal() : CVQWndHKFamilyList(kMetalList) {}

CVQWndHKBankRate::CVQWndHKBankRate() : CVQWndHKFamilyList(kBankRateList) {}

CVQWndHKUSStocks::CVQWndHKUSStocks() : CVQWndHKFamilyList(kUSStockList) {}

void CVQWndHKUSStocks::OnSelectClassTab(int index)
{
    SaveColumnWidths();
    InstallColumns(index == 0 ? std::span<const int>(kUSHiddenAtHome) : std::span<const int>(kUSHiddenForShares));
}

}  // namespace tt::quotes::hongkong

namespace tt::quotes::hongkong {
namespace {

// Ties a window number and a caption to the class behind them; a new list needs a row here besides
// its kind.
const DeskWindowRows kRows{
    {HKWnd::QuickList, "大盈穗市", RuntimeClassOf<CVQWndHKAList>()},
    {HKWnd::SpecialStats, "特别统计", RuntimeClassOf<CVQWndHKStat>()},
    {HKWnd::HotStocks, "活跃股票", RuntimeClassOf<CVQWndHKStockHot>()},
    {HKWnd::MyStocks, "我的股票", RuntimeClassOf<CVQWndHKInvest>()},
    {HKWnd::MarketIndex, "市场指数", RuntimeClassOf<CVQWndHKIndex>()},
    {HKWnd::FuturesQuotes, "期货报价快", RuntimeClassOf<CVQWndHKFuturesQuoteList>()},
    {HKWnd::Forex, "外汇", RuntimeClassOf<CVQWndHKForex>()},
    {HKWnd::Metals, "贵金属", RuntimeClassOf<CVQWndHKMetal>()},
    {HKWnd::BankRates, "银行利率", RuntimeClassOf<CVQWndHKBankRate>()},
    {HKWnd::USStocks, "美国股市", RuntimeClassOf<CVQWndHKUSStocks>()},
};

}  // namespace
}  // namespace tt::quotes::hongkong
