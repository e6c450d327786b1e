/*
 * Shows the market's rankings as two lists side by side under a row of tabs, or a window of linked
 * securities in their place while ShowsLinks() holds. Arrange is the hub: drawing, the timer and a
 * tab change run it, and it places the children and passes each list its side, kind and share type
 * through SetStatKind. A list reads its ranking from the quotes hub, fills its rows and then opens
 * a request channel, whose notices come back to OnVQProcessor and cause another read. On the
 * industries tab the left list drives the right one, which makes no requests and shows the stocks
 * of the chosen industry.
 */
#include "charts/analysis/api/MarketDynStat.h"
#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/detail/ListMenus.h"
#include "charts/analysis/detail/ListWidth.h"
#include "charts/analysis/detail/SelfCodeMenu.h"
#include "frameworkapi/framework/MiniDockCtrl.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Rankings.h"

namespace tt::charts {
namespace {

using Row = MarketStatRow;

// The order here is the order of the tabs. Each tab carries its kind as its id, so reordering
// entries does not change what a tab selects.
constexpr std::pair<RankingKind, std::string_view> kTabs[] = {
    {RankingKind::Orders, "委托排名"},
    {RankingKind::Cancels, "撤单排名"},
    {RankingKind::TotalCancels, "累计撤单排名"},
    {RankingKind::Industries, "行业统计"},
};
constexpr std::uint32_t kBShares = SecurityType::BShare;

// Handed to RankedRows and RankedIndustries as their name lookup. An unknown code gives an empty
// name, which later keeps the row from being opened, dragged or added to a self-selected list.
std::string NameInShanghai(std::string_view code)
{
    const auto quote = quotes::GetQuoteByCode(code, "SH");
    return quote ? quote->name.str() : std::string();
}

// Rank, code and name come first for every kind; GetLeastSize counts on these three leading
// columns when it works out the width.
std::vector<ListColumn<Row>> RowColumns(RankingKind kind, bool topFive)
{
    std::vector<ListColumn<Row>> columns{
        {"名次", 30, &Row::rank},
        {"代码", 42, &Row::code},
        {"名称", 54, &Row::name},
    };
    // Tested before the kind, because a top-five list carries the Industries kind in its head and
    // would otherwise fall into the default case below.
    if (topFive) {
        columns.push_back({"成交金额", 84, &Row::tradedAmount});
        return columns;
    }
    switch (kind) {
    case RankingKind::Orders:
        columns.insert(columns.end(), {{"委托数量", 72, &Row::quantity},
                                       {"已成交量", 78, &Row::tradedVolume},
                                       {"已成交金额", 90, &Row::tradedAmount},
                                       {"成交价", 54, &Row::lastPrice, {.decimals = 3}}});
        break;
    case RankingKind::Cancels:
        columns.insert(columns.end(), {{"委托时间", 54, &Row::time, {.format = ListFormat::Seconds}},
                                       {"委托价格", 54, &Row::price, {.decimals = 3}},
                                       {"委托数量", 54, &Row::quantity},
                                       {"成交价", 54, &Row::lastPrice, {.decimals = 3}}});
        break;
    // In practice the total cancels: SetStatHead takes IndustryColumns for the industries
    // themselves.
    default: columns.push_back({"累计撤单数量", 84, &Row::quantity}); break;
    }
    return columns;
}

const std::vector<ListColumn<IndustryRow>>& IndustryColumns()
{
    static const std::vector<ListColumn<IndustryRow>> columns{
        {"代码", 42, &IndustryRow::code},
        {"名称", 78, &IndustryRow::name},
        {"行业成交金额", 96, &IndustryRow::amount},
    };
    return columns;
}

}  // namespace

void CVQWndLevel2MarketDynStat_List::SetStatKind(char side, RankingKind kind, std::uint32_t type,
                                                 CVQWndLevel2MarketDynStat_List* partner)
{
    // A-share rankings unless B shares are asked for.
    const std::uint8_t shares = (type & 0xFF) == kBShares ? SecurityType::BShare : SecurityType::AShare;
    // A list that has served as top-five partner counts as changed, so that its columns and rows
    // are built anew for its own ranking.
    const bool changed = m_head.side != side || m_head.kind != kind || m_head.type != shares || m_topFive;
    m_topFive = false;
    m_head.side = side;
    m_head.kind = kind;
    m_head.type = shares;
    // Also cleared when no partner is given. Otherwise a selection made after leaving the
    // industries tab could still overwrite the other list.
    m_partner = partner;
    if (partner) {
        // The stocks of an industry come with the industries.
        partner->CloseStatChannel();
        // The flag has to be set before SetStatHead, which picks the columns by it. The copied
        // head alone would make the partner look like a second list of industries.
        partner->m_topFive = true;
        partner->m_head = m_head;
        partner->SetStatHead();
    }
    // Arrange calls this on each draw and timer tick, so an unchanged list is left alone. The
    // empty heads cover the first call, when the wanted ranking may equal the initial m_head.
    if (changed || GetHeads().empty()) {
        SetStatHead();
        ReadStatData();
    }
}

void CVQWndLevel2MarketDynStat_List::SetStatHead()
{
    EnableSort(false);
    SetListStyle(0x3);
    // The partner has the Industries kind too; only m_topFive tells the two lists apart.
    const bool industries = m_head.kind == RankingKind::Industries && !m_topFive;
    // Industry rows have a rank but no column for it, so the list's own numbering column is turned
    // on for them, 24 wide.
    SetListItemOrder(industries, 24);
    if (industries)
        SetHeadDef(IndustryColumns());
    else
        SetHeadDef(RowColumns(m_head.kind, m_topFive));
}

void CVQWndLevel2MarketDynStat_List::ReadStatData()
{
    // The rows of a top-five list are pushed in by its partner through ShowTopFiveOfIndustry.
    // Returning here lets the timer call this on both lists without regard to their roles.
    if (m_topFive)
        return;
    const Level2Ranking ranking = quotes::GetLevel2Ranking(m_head);
    m_title = RankingTitle(m_head.kind, m_head.side, ranking.time);
    SetListTitle(m_title);
    if (m_head.kind == RankingKind::Industries) {
        m_industries = RankedIndustries(ranking, NameInShanghai);
        SetListDataPointer(m_industries);
        if (m_partner) {
            const IndustryRow* selected = GetSelectedData<IndustryRow>();
            // With nothing selected the first industry stands in, and with no industries at all
            // the null empties the partner.
            m_partner->ShowTopFiveOfIndustry(selected ? selected : m_industries.empty() ? nullptr : &m_industries[0]);
        }
    } else {
        m_rows = RankedRows(ranking, NameInShanghai);
        SetListDataPointer(m_rows);
    }
    // Reached after every read, including those caused by the channel's own notices;
    // OpenStatChannel drops the repeats.
    OpenStatChannel();
}

// Null clears both the rows and the title. The stocks are copied into m_rows, so the industry list
// may replace its own rows at the next read without touching these.
void CVQWndLevel2MarketDynStat_List::ShowTopFiveOfIndustry(const IndustryRow* industry)
{
    m_rows = industry ? industry->stocks : std::vector<Row>{};
    m_title = industry ? Format(Tr("“%s”成交金额前五位的个股", TextGroup::DetailWords), industry->name) : "";
    SetListTitle(m_title);
    SetListDataPointer(m_rows);
}

void CVQWndLevel2MarketDynStat_List::OpenStatChannel()
{
    // A channel number of 0 or more is an open one. A new request goes out only if there is none
    // or the head differs from the one last asked for, which keeps the timer from asking again
    // each tick.
    if (m_channel >= 0 && m_requested == m_head)
        return;
    m_requested = m_head;
    // The previous channel number goes along with the request and is replaced by the one returned.
    m_channel = quotes::RequestLevel2Ranking(GetSafeHwnd(), m_channel, m_head);
}

void CVQWndLevel2MarketDynStat_List::OnDestroy()
{
    CVQSelectList::OnDestroy();
    CloseStatChannel();
}

void CVQWndLevel2MarketDynStat_List::OnShowWindow(bool shown)
{
    CVQSelectList::OnShowWindow(shown);
    if (!shown)
        CloseStatChannel();
    else if (!m_topFive && !GetHeads().empty())
        OpenStatChannel();
}

void CVQWndLevel2MarketDynStat_List::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    // The partner follows the selection at once, from the industries already read, without a new
    // request.
    if (m_partner && m_head.kind == RankingKind::Industries)
        m_partner->ShowTopFiveOfIndustry(GetItemData<IndustryRow>(line));
}

// Null while the list holds industries: its records are then IndustryRow, and reading them as
// MarketStatRow would be wrong. The double click, the drag and the menu all go through this check.
const MarketStatRow* CVQWndLevel2MarketDynStat_List::SelectedRow() const
{
    return m_head.kind == RankingKind::Industries && !m_topFive ? nullptr : GetSelectedData<MarketStatRow>();
}

void CVQWndLevel2MarketDynStat_List::OnLButtonDblClkOnListRecord(int)
{
    if (const MarketStatRow* row = SelectedRow(); row && !row->name.empty())
        ChangeChartTo(row->code, "SH", 0);
}

// Gives nothing for a row without a name, that is, one whose code had no Shanghai quote when the
// ranking was read.
std::optional<quotes::VQLPARAM_STOCKCODE> CVQWndLevel2MarketDynStat_List::SelectedCode() const
{
    const MarketStatRow* row = SelectedRow();
    if (!row || row->name.empty())
        return std::nullopt;
    quotes::VQLPARAM_STOCKCODE code;
    code.market = "SH";
    code.code = row->code.view();
    code.name = row->name;
    return code;
}

void CVQWndLevel2MarketDynStat_List::OnDrag(CPoint)
{
    if (const auto code = SelectedCode())
        DragDropEnter(ViewCmd::ShowStock, Format("%s %s", code->code, code->name), *code);
}

void CVQWndLevel2MarketDynStat_List::OnRButtonUp(UINT flags, CPoint point)
{
    auto* window = FindAncestor<CVQWndLevel2MarketDynStat>();
    // The menu shows the lock states kept by the enclosing window, so without that window, as on
    // the list head, the base class handles the click.
    if (IsOnListHead(*this, point) || !window) {
        CVQSelectList::OnRButtonUp(flags, point);
        return;
    }
    using W = CVQWndLevel2MarketDynStat;
    const VQMarketDynStatSet& set = window->StatSet();
    CMenu menu;
    // Left out for industries and unnamed rows, which have no stock code to add.
    if (const auto code = SelectedCode())
        AddSelfCodePopup(menu, code->name.view());
    menu.Add(W::kCopy, "复制(&C)").Image(StockIcon::Copy);
    menu.AddSeparator();
    menu.Add(W::kLockHeight, "锁定高度").Check(set.lockHeight);
    menu.Add(W::kLockWidth, "锁定宽度").Check(set.lockWidth);
    menu.AddSeparator();
    menu.Add(W::kProperties, "属性(&R)").Image(StockIcon::Properties);
    TrackListMenu(menu, *this, point);
}

void CVQWndLevel2MarketDynStat_List::OnGetListRectPos(CDC& dc, CRect& rect)
{
    // The frame is drawn first and the list then gets what lies inside it: a rect of (0, 0, 100,
    // 50) is framed at (0, 1, 99, 49) and leaves (1, 2, 98, 48).
    const CRect frame{rect.left, rect.top + 1, rect.right - 1, rect.bottom - 1};
    dc.FrameRect(frame, m_listColor.headBorder);
    rect = frame.Deflated(1, 1);
}

bool CVQWndLevel2MarketDynStat_List::OnVQProcessor(UINT command, CommandValue argument)
{
    // These commands form a range rather than single values, so they are tested ahead of the
    // switch. They count as handled even if no stock is selected.
    if (IsSelfCodeItem(command)) {
        if (const auto code = SelectedCode())
            AddToSelfCode(command, std::span(&*code, 1));
        return true;
    }
    switch (command) {
    case quotes::FEED_NOTICE_PARTIAL:
    case quotes::FEED_NOTICE_DONE: ReadStatData(); return true;
    case quotes::DATA_NOTIFY_RELOAD: OpenStatChannel(); return true;
    case quotes::FEED_NOTICE_CLOSED: CloseStatChannel(); return true;
    case CVQWndLevel2MarketDynStat::kCopy: CopyDataToClipboard(0, GetRecordCount()); return true;
    case CVQWndLevel2MarketDynStat::kLockWidth:
    case CVQWndLevel2MarketDynStat::kLockHeight:
    case CVQWndLevel2MarketDynStat::kProperties:
        // The locks and the settings belong to both lists together, so the enclosing window
        // carries them out.
        if (auto* window = FindAncestor<CVQWndLevel2MarketDynStat>())
            return window->OnVQProcessor(command, argument);
        return false;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

CVQWndLevel2MarketDynStat::CVQWndLevel2MarketDynStat() = default;
CVQWndLevel2MarketDynStat::~CVQWndLevel2MarketDynStat() = default;

int CVQWndLevel2MarketDynStat::OnCreate()
{
    for (const auto& [kind, text] : kTabs)
        m_tabs.AddTabItem({.text = Tr(text, TextGroup::DetailWords), .id = static_cast<int>(kind)});
    // The index is turned into the tab's id and the id into the kind.
    m_tabs.onSelect = [this](int index) { SelectTab(static_cast<RankingKind>(m_tabs.GetTabItemID(index))); };
    m_ask.Create("Ask", this, 1);
    m_bid.Create("Ask", this, 2);
    // The numbers identify the saved blocks, so each field needs its own and should keep it. All
    // fields must be registered before ReadRegistSaveDataFromFrame fills them.
    RegisterSaveData(20, m_currentTab);
    RegisterSaveData(10, m_linksFont);
    RegisterSaveData(11, m_linksColor);
    RegisterSaveData(12, m_linksSet);
    RegisterSaveData(21, m_linksTab);
    constexpr int kFirstWidthsBlock = 50;
    // One block per entry of m_linksWidths, from 50 upwards: entry 2 is saved as block 52. A new
    // block must stay clear of that run.
    for (std::size_t kind = 0; kind < m_linksWidths.size(); ++kind)
        RegisterSaveData(kFirstWidthsBlock + static_cast<int>(kind), m_linksWidths[kind]);
    ReadRegistSaveDataFromFrame();
    // The saved tab comes from outside and is later cast to RankingKind, so it is forced into
    // range first. A kind valued above Industries would need this bound raised.
    m_currentTab = std::clamp(m_currentTab, 0, static_cast<int>(RankingKind::Industries));
    m_tabs.SetCurSelTo(m_currentTab);
    return 0;
}

void CVQWndLevel2MarketDynStat::OnDestroy()
{
    m_ask.CloseStatChannel();
    m_bid.CloseStatChannel();
}

void CVQWndLevel2MarketDynStat::SetListSet(const VQLISTSET_FONT* font, const VQLISTSET_COLOR* color,
                                           const VQLISTSET_SET* set, VQMarketDynStatSet* statSet)
{
    // Font, colours and settings are applied together or not at all.
    if (font && color && set) {
        m_ask.SetListSet(*font, *color, *set);
        m_bid.SetListSet(*font, *color, *set);
    }
    // Falling back to m_ownSet keeps m_statSet pointing at a record, which the docking and lock
    // code dereferences without a check.
    m_statSet = statSet ? statSet : &m_ownSet;
}

void CVQWndLevel2MarketDynStat::SelectTab(RankingKind kind)
{
    m_currentTab = static_cast<int>(kind);
    m_tabs.SetCurSelTo(m_currentTab);
    Invalidate();
    // Hands the new kind to the lists at once instead of waiting for the next draw.
    Arrange();
}

// Keeps the bare pointers, so what they point to must outlive this window. If the linked window
// does not exist yet, CreateHKLinksWnd passes them on when it is made.
void CVQWndLevel2MarketDynStat::SetLinksInfoSet(winInformation* list, FieldColors* colors,
                                                const VQPRICE_PANCOLOR* boardColors)
{
    m_linksList = list;
    m_linksColors = colors;
    m_linksBoardColors = boardColors;
    if (m_links)
        m_links->SetLinksSetInfo(list, colors, boardColors);
}

// Makes the window the first time it is needed; later calls return at once, so Arrange can call
// this freely.
void CVQWndLevel2MarketDynStat::CreateHKLinksWnd()
{
    if (m_links)
        return;
    m_links = MakeWnd<CVQWndLinkedSecurity>();
    m_links->SetColumnWidths(&m_linksWidths);
    m_links->Create("Links", this);
    m_links->SetLinksSetInfo(m_linksList, m_linksColors, m_linksBoardColors);
    // A row spacing of kNeverSaved means no list settings were ever stored; applying them would
    // replace the list's defaults with unset values.
    if (m_linksSet.rowSpacing != kNeverSaved)
        m_links->List().SetListSet(m_linksFont, m_linksColor, m_linksSet);
    if (m_linksBoardColors)
        m_links->List().SetVQScrollColorSet(m_linksBoardColors->scroll);
    const auto tab = static_cast<LinkTab>(std::clamp(m_linksTab, 0, static_cast<int>(LinkTab::Others)));
    if (tab != m_links->CurrentTab())
        m_links->SelectTab(tab);
}

void CVQWndLevel2MarketDynStat::OnBeforeSaveRegistSaveData()
{
    // If the linked window was never opened, the registered fields still hold what was read at
    // creation, and saving them again keeps the user's settings.
    if (!m_links)
        return;
    m_links->KeepColumnWidths();
    const CVQWndPriceList& list = m_links->List();
    m_linksFont = list.m_listFont;
    m_linksColor = list.m_listColor;
    m_linksSet = list.m_listSet;
    m_linksTab = static_cast<std::int32_t>(m_links->CurrentTab());
}

// Can be run over and over: windows are moved only when their rect differs, and the lists ignore
// an unchanged kind.
void CVQWndLevel2MarketDynStat::Arrange()
{
    CRect rest = GetClientRect();
    if (ShowsLinks()) {
        CreateHKLinksWnd();
        m_ask.ShowWindow(false);
        m_bid.ShowWindow(false);
        m_links->SetUnderlyingHQ(m_quote);
        if (m_links->GetRectInParent() != rest)
            m_links->MoveWindow(rest);
        m_links->ShowWindow();
        m_links->TimerReflash();
        return;
    }
    if (m_links)
        m_links->ShowWindow(false);
    m_tabs.SetTabPos(rest.CutTop(m_tabs.GetTabHeight()));
    // CutTop and CutLeft take their part off rest, so what remains is the right half. A width of
    // 301 gives 150 to the left list and 151 to the right.
    const CRect left = rest.CutLeft(rest.Width() / 2);
    for (const auto& [list, area] : {std::pair{&m_ask, left}, std::pair{&m_bid, rest}}) {
        if (list->GetRectInParent() != area)
            list->MoveWindow(area);
        list->ShowWindow();
    }
    const auto kind = static_cast<RankingKind>(m_currentTab);
    const std::uint32_t type = m_quote ? m_quote->type : SecurityType::AShare;
    if (kind == RankingKind::Industries) {
        // Only the left list is set; it sets up m_bid itself as its partner. Side 0 is neither
        // selling nor buying, since industries are not split by side.
        m_ask.SetStatKind(0, kind, type, &m_bid);
    } else {
        // 'A' is the selling side and 'B' the buying side, as RankingTitle words them.
        m_ask.SetStatKind('A', kind, type);
        m_bid.SetStatKind('B', kind, type);
    }
}

void CVQWndLevel2MarketDynStat::OnDraw(CDC& dc)
{
    Arrange();
    if (!ShowsLinks())
        m_tabs.OnDraw(dc);
}

void CVQWndLevel2MarketDynStat::OnLButtonDown(UINT, CPoint point)
{
    if (!ShowsLinks())
        m_tabs.OnLButtonDown(point);
}

void CVQWndLevel2MarketDynStat::OnShowWindow(bool shown)
{
    CVQWnd::OnShowWindow(shown);
    // Only hiding is passed on: when the window is shown again, Arrange decides whether the links
    // or the lists appear.
    if (!shown && m_links)
        m_links->ShowWindow(false);
}

void CVQWndLevel2MarketDynStat::TimerReflash()
{
    // The exchange stores the new type and yields the old one, so the window is redrawn once for
    // each change of type.
    if (m_quote && std::exchange(m_shownType, m_quote->type) != m_quote->type)
        Invalidate();
    Arrange();
    if (!ShowsLinks()) {
        m_ask.ReadStatData();
        m_bid.ReadStatData();
    }
    // A title that has come with the figures may need more room than the docking gave.
    ReportLeastWidth(*this, m_leastWidth);
}

CSize CVQWndLevel2MarketDynStat::GetLeastSize()
{
    // The rank, the code and the name.
    constexpr std::size_t kNamingColumns = 3;
    constexpr int kTitleMargins = 8;
    if (ShowsLinks())
        return m_links ? m_links->GetLeastSize() : CSize{};
    int half = 0;
    // Both halves get the larger need of the two lists. If that is 158 and the tabs take 260, the
    // least width is 2 * 158 = 316. The height of 0 sets no demand.
    for (CVQWndLevel2MarketDynStat_List* list : {&m_ask, &m_bid})
        half = std::max({half, WidthOfColumns(*list, kNamingColumns),
                         list->m_listFont.title.Font().TextWidth(list->GetListTitle()) + kTitleMargins});
    return {std::max(m_tabs.GetTabsWidth(), 2 * half), 0};
}

void CVQWndLevel2MarketDynStat::OnSetVQWndDockSize()
{
    // -1 stands for a dimension that is not locked. A lock without a positive stored size counts
    // as not locked.
    SetDockSize(m_statSet->lockWidth && m_statSet->width > 0 ? m_statSet->width : -1,
                m_statSet->lockHeight && m_statSet->height > 0 ? m_statSet->height : -1);
}

bool CVQWndLevel2MarketDynStat::OnVQProcessor(UINT command, CommandValue)
{
    const auto relayout = [this] {
        if (CVQMiniDockCtrl* dock = GetMiniDockCtrl())
            dock->Reflash();
    };
    switch (command) {
    case kLockHeight:
        m_statSet->lockHeight = !m_statSet->lockHeight;
        // The present height is stored before the dock is refreshed, because OnSetVQWndDockSize
        // hands it over while the lock is on.
        m_statSet->height = GetClientRect().Height();
        relayout();
        return true;
    case kLockWidth:
        m_statSet->lockWidth = !m_statSet->lockWidth;
        m_statSet->width = GetClientRect().Width();
        relayout();
        return true;
    case kProperties: ShowSettings(); return true;
    default: return false;
    }
}

void CVQWndLevel2MarketDynStat::ShowSettings()
{
    // The lists' records are the view's: they are set on its chart's pages, beside the other assist windows.
    ShowViewSettings(*this, "辅助窗口", "市场排名统计");
}

}  // namespace tt::charts
