// "经纪跟踪": one broker followed through the queues of the stock market.

#include "base/Clock.h"
#include "base/Format.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hongkong/lists/BrokerWindows.h"
#include "quotes/hongkong/lists/ListTexts.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/HongKongTables.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::quotes::hongkong {
namespace {

constexpr KeyRow kTrackingKeys[] = {
    {VK_ESCAPE, Modifier::None, BrokerCmd::Close, "关闭"},
    {VK_TAB, Modifier::None, BrokerCmd::NextList, "切换"},
    {VK_TAB, Modifier::Shift, BrokerCmd::PreviousList, "切换"},
};

// The edges between the lists, and how close to the window's ends the lower one may be dragged.
constexpr int kEdge = 3, kMinimumTableWidth = 80, kTopRoom = 64, kBottomRoom = 40;
// Answers are read at once; other calls look at the index every fourth time.
constexpr int kIndexDue = 3;
constexpr int kReloadPause = 1000;

QueueStock StockOfNumber(int number)
{
    // The number is the stock's code; an unknown code keeps an empty name.
    QueueStock stock{Format("%05d", number), {}};
    if (const auto record = SearchCode(stock.code, "HK"))
        stock.name = record->name.str();
    return stock;
}

}  // namespace

// The queue lists

int CVQWndHKBrokerDebugList::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    RegisterKeyTable(*this, kTrackingKeys, [](std::string_view text) { return DeskText(text); });
    SetListStyle(ListStyle::Head | ListStyle::Title);
    SetHeadDef<HKQueueRow>({
        {DeskText("档"), 20, [](const HKQueueRow& row) { return std::string(1, row.level); }},
        {DeskText("代码"), 42, [](const HKQueueRow& row) { return row.code.view(); }},
        {DeskText("名称"), 60, [](const HKQueueRow& row) { return row.name.view(); }, {.growsToText = true}},
        {DeskText("价格"),
         48,
         [](const HKQueueRow& row) { return QueuePriceText(row.price); },
         {.align = ListAlign::Right}},
        {DeskText("数量"), 36, &HKQueueRow::count},
    });
    BindHeadWidths(std::span(widths).first(6));
    return 0;
}

void CVQWndHKBrokerDebugList::ShowEntries(std::span<const VQHQHKBrokerDebug_Packet> entries)
{
    SetListData(QueueRowsOfSide(entries, m_side, StockOfNumber));
    Invalidate();
}

void CVQWndHKBrokerDebugList::SetTarget(int windowId, stock_hq* quote)
{
    m_targetId = windowId;
    m_targetQuote = quote;
}

std::optional<VQLPARAM_STOCKCODE> CVQWndHKBrokerDebugList::SelectedStock() const
{
    const HKQueueRow* row = GetSelectedData<HKQueueRow>();
    if (!row)
        return std::nullopt;
    VQLPARAM_STOCKCODE stock;
    stock.market = kHK;
    stock.marketNumber = kHKMarket;
    stock.code = row->code.view();
    stock.name = row->name.view();
    return stock;
}

void CVQWndHKBrokerDebugList::OnDrag(CPoint)
{
    if (const auto stock = SelectedStock())
        DragDropEnter(kDragStock, Format("%s %s", stock->code.str(), stock->name.str()), *stock);
}

void CVQWndHKBrokerDebugList::OnLButtonDblClkOnListRecord(int)
{
    const auto stock = SelectedStock();
    if (!stock)
        return;
    if (m_targetId <= 0) {
        charts::ChangeChartTo(stock->code.view(), kHK, 0);
        return;
    }
    if (m_targetQuote)
        FillQuoteByCode(stock->code.view(), kHK, m_targetQuote);
    if (CVQView* view = GetParentView())
        view->PostMessage(WM_VQPROCESSOR, BrokerCmd::OpenTarget, m_targetId);
}

bool CVQWndHKBrokerDebugList::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case BrokerCmd::Close: CloseBrokerWindow(*this); return true;
    case BrokerCmd::NextList:
    case BrokerCmd::PreviousList:
        if (auto* tracking = dynamic_cast<CVQWndHKBrokerDebug*>(GetParent()))
            return tracking->OnVQProcessor(command, this);
        return false;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

// The tracking window

CVQWndHKBrokerDebug::CVQWndHKBrokerDebug() = default;
CVQWndHKBrokerDebug::~CVQWndHKBrokerDebug() = default;

int CVQWndHKBrokerDebug::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    RegisterKeyTable(*this, kTrackingKeys, [](std::string_view text) { return DeskText(text); });
    SetListStyle(ListStyle::Head | ListStyle::Title);
    SetHeadDef<HKBrokerRow>({
        {DeskText("代码"), 42, [](const HKBrokerRow& row) { return row.code.view(); }},
        {DeskText("卖出"), 30, &HKBrokerRow::sellCount},
        {DeskText("买入"), 30, &HKBrokerRow::buyCount},
    });
    BindHeadWidths(std::span(m_trackedWidths).first(4));
    m_table.CVQWnd::Create(DeskText("经纪列表"), this, 1);
    m_sells.CVQWnd::Create(DeskText("卖出"), this, 2);
    m_buys.CVQWnd::Create(DeskText("买入"), this, 3);
    m_sells.SetListTitle(DeskText("卖出跟踪"));
    m_buys.SetListTitle(DeskText("买入跟踪"));
    SetListTitle(DeskText("经纪跟踪"));

    KeepListLook(*this, *this, 1);
    KeepListLook(*this, m_table, 11);
    KeepListLook(*this, m_sells, 21);
    KeepListLook(*this, m_buys, 31);
    RegisterSaveData(60, m_scrollColors, SaveClass::Color);
    RegisterSaveData(100, m_tableWidth, SaveClass::Setting);
    RegisterSaveData(101, m_trackedHeight, SaveClass::Setting);
    RegisterSaveData(4, m_trackedWidths, SaveClass::Setting);
    RegisterSaveData(44, m_table.widths, SaveClass::Setting);
    RegisterSaveData(24, m_sells.widths, SaveClass::Setting);
    RegisterSaveData(34, m_buys.widths, SaveClass::Setting);
    ReadRegistSaveData();
    m_tableWidth = std::max(m_tableWidth, kMinimumTableWidth);
    OnChangePropertyItemInfo({});
    RequestIndex();
    return 0;
}

void CVQWndHKBrokerDebug::OnDestroy()
{
    ReleaseRequests();
    for (CVQSelectList* list : std::initializer_list<CVQSelectList*>{&m_table, &m_sells, &m_buys})
        list->DestroyWindow();
    CVQSelectList::OnDestroy();
}

void CVQWndHKBrokerDebug::TakeDeskSettings(const DeskSettings& settings)
{
    m_deskBroker = settings.brokerText;
    if (m_deskBroker && !m_deskBroker->empty()) {
        TrackSeat(*m_deskBroker);
        m_deskBroker->clear();
    }
}

void CVQWndHKBrokerDebug::TrackSeat(std::string_view code)
{
    m_table.LoadTable();
    const auto seats = m_table.Seats();
    const auto found = FindSeatByPrefix(seats, code);
    if (!found)
        return;
    const int line = m_table.GetListRecord(static_cast<int>(*found));
    if (line == m_table.GetCursorLine())
        TrackBroker(seats, &seats[*found]);
    else
        m_table.SetCursorLine(line);
}

void CVQWndHKBrokerDebug::TrackBroker(std::span<const HKBrokerRow> table, const HKBrokerRow* picked)
{
    if (!picked) {
        RefreshDetail();
        return;
    }
    const HKBrokerRow seat = *picked;
    m_tracked = SeatsOfBroker(table, seat);
    int target = 0;
    if (seat.code.view() != m_lastTracked) {
        const auto found = std::ranges::find(m_tracked, seat.code, &HKBrokerRow::code);
        target = found == m_tracked.end() ? 0 : static_cast<int>(found - m_tracked.begin());
    } else {
        target = std::clamp(GetCursorLine(), 0, static_cast<int>(m_tracked.size()) - 1);
    }
    m_lastTracked = seat.code.str();
    SetListTitle(Trim(seat.name).empty() ? seat.code.str() : std::string(Trim(seat.name)));
    SetListDataPointer(m_tracked);
    const int line = GetListRecord(target);
    if (line == GetCursorLine())
        RefreshDetail();
    else
        SetCursorLine(line);
    Invalidate();
}

void CVQWndHKBrokerDebug::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    RefreshIndex();
    PostMessage(WM_VQPROCESSOR, FEED_NOTICE_DONE, 0);
}

void CVQWndHKBrokerDebug::RequestIndex()
{
    if (GetSafeHwnd())
        m_indexRequest = RequestHKBrokerIndex(GetSafeHwnd(), m_indexRequest, kBrokerMarket);
}

void CVQWndHKBrokerDebug::ReleaseRequests()
{
    // An id of 0 is as valid as any other.
    ReleaseRequest(m_detailRequest);
    ReleaseRequest(m_indexRequest);
    m_lastRequested.clear();
}

void CVQWndHKBrokerDebug::RefreshIndex()
{
    if (m_refreshes++ < kIndexDue)
        return;
    m_refreshes = 0;
    int stamp = 0;
    const auto activity = GetHKBrokerHot(&stamp);
    if (activity.empty() || m_stamp == stamp)
        return;
    m_stamp = stamp;
    m_table.SetBrokerActivity(BrokerOrder::ByCode, activity);
}

void CVQWndHKBrokerDebug::RefreshDetail()
{
    const HKBrokerRow* seat = GetSelectedData<HKBrokerRow>();
    if (!seat)
        return;
    const int broker = std::atoi(seat->code.str().c_str());
    if (seat->code.view() != m_lastRequested || m_detailRequest < 0) {
        const VQHQHKBrokerDebug_Index asked{.broker = static_cast<std::int16_t>(broker), .version = seat->version};
        m_detailRequest = RequestHKBrokerDetail(GetSafeHwnd(), m_detailRequest, std::span(&asked, 1));
        m_lastRequested = seat->code.str();
    }
    const auto entries = GetHKBrokerDetail(broker);
    m_buys.ShowEntries(entries);
    m_sells.ShowEntries(entries);
}

void CVQWndHKBrokerDebug::FocusNext(bool forward)
{
    // Tab runs tracked seats, buy queue, sell queue, broker table; Shift+Tab runs back.
    const std::array<CWnd*, 4> ring{this, &m_buys, &m_sells, &m_table};
    const auto at = std::ranges::find(ring, GetFocus());
    const std::size_t index = at == ring.end() ? 0 : static_cast<std::size_t>(at - ring.begin());
    ring[(index + (forward ? 1 : ring.size() - 1)) % ring.size()]->SetFocus();
}

bool CVQWndHKBrokerDebug::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case FEED_NOTICE_PARTIAL:
    case FEED_NOTICE_DONE:
        m_refreshes = kIndexDue;
        if (IsWindowVisible()) {
            RefreshIndex();
            RefreshDetail();
        }
        return true;
    case DATA_NOTIFY_RELOAD:
        if (IsWindowVisible() && (!m_lastReload || Clock::Ticks() - *m_lastReload >= kReloadPause)) {
            m_lastReload = Clock::Ticks();
            RequestIndex();
            RefreshDetail();
        }
        return true;
    case FEED_NOTICE_CLOSED: ReleaseRequests(); return true;
    case BrokerCmd::NextList: FocusNext(true); return true;
    case BrokerCmd::PreviousList: FocusNext(false); return true;
    case BrokerCmd::Close: CloseBrokerWindow(*this); return true;
    case BrokerCmd::Properties: ActivePropertyPage(1); return true;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

void CVQWndHKBrokerDebug::OnShowWindow(bool shown)
{
    CVQSelectList::OnShowWindow(shown);
    if (!shown) {
        ReleaseRequests();
        return;
    }
    PlaceLists();
    RequestIndex();
    RefreshDetail();
}

bool CVQWndHKBrokerDebug::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = DeskText("港股经纪跟踪");
    pages.AddPage(DeskText("经纪表"))
        .AddGroup()
        .ListRows(&m_table.m_listFont, &m_table.m_listColor, &m_table.m_listSet);
    pages.AddPage(DeskText("跟踪经纪列表")).AddGroup().ListRows(&m_listFont, &m_listColor, &m_listSet);
    pages.AddPage(DeskText("买入跟踪")).AddGroup().ListRows(&m_buys.m_listFont, &m_buys.m_listColor, &m_buys.m_listSet);
    pages.AddPage(DeskText("卖出跟踪"))
        .AddGroup()
        .ListRows(&m_sells.m_listFont, &m_sells.m_listColor, &m_sells.m_listSet);
    AddScrollRows(pages.AddPage(DeskText("滚动条")).AddGroup(), m_scrollColors);
    return true;
}

void CVQWndHKBrokerDebug::OnChangePropertyItemInfo(const PropertyChange&)
{
    for (CVQListCtrl* list : std::initializer_list<CVQListCtrl*>{this, &m_table, &m_buys, &m_sells}) {
        list->SetVQScrollColorSet(m_scrollColors);
        list->InitResoruce();
    }
    SetDocumentModify();
}

CVQWndHKBrokerDebug::Layout CVQWndHKBrokerDebug::Arrange() const
{
    CRect rest = GetClientRect();
    Layout layout;
    layout.table = rest.CutLeft(std::min(m_tableWidth, rest.Width()));
    layout.table.right -= kEdge;
    layout.tracked = rest.CutTop(std::min(m_trackedHeight, rest.Height()));
    rest.top += kEdge;
    layout.buys = rest.CutLeft(rest.Width() / 2 - 1);
    rest.left += 1;
    layout.sells = rest;
    return layout;
}

void CVQWndHKBrokerDebug::PlaceLists()
{
    const Layout layout = Arrange();
    const bool shown = IsShownItself(*this);
    for (auto [list, rect] :
         {std::pair<CWnd*, CRect>{&m_table, layout.table}, {&m_buys, layout.buys}, {&m_sells, layout.sells}}) {
        if (!list->GetSafeHwnd())
            continue;
        if (list->GetRectInParent() != rect)
            list->MoveWindow(rect);
        list->ShowWindow(shown);
    }
}

void CVQWndHKBrokerDebug::OnSize(CSize size)
{
    CVQSelectList::OnSize(size);
    PlaceLists();
}

void CVQWndHKBrokerDebug::OnGetListRectPos(CDC& dc, CRect& rect)
{
    const Layout layout = Arrange();
    const FrameColors frame = GetFrameColor();
    const CRect vertical{layout.table.right, rect.top, layout.table.right + kEdge, rect.bottom};
    const CRect horizontal{layout.tracked.left, layout.tracked.bottom, rect.right, layout.tracked.bottom + kEdge};
    CVQDraw::draw_GradientFillWE(dc, vertical, frame.gradientTop, frame.gradientBottom);
    CVQDraw::draw_GradientFillNS(dc, horizontal, frame.gradientTop, frame.gradientBottom);
    dc.FillSolidRect({layout.buys.right, layout.buys.top, layout.sells.left, layout.buys.bottom}, frame.face);
    rect = layout.tracked;
}

CVQWndHKBrokerDebug::Drag CVQWndHKBrokerDebug::EdgeAt(CPoint point) const
{
    const Layout layout = Arrange();
    if (point.x >= layout.table.right && point.x < layout.table.right + kEdge)
        return Drag::TableEdge;
    if (point.x >= layout.tracked.left && point.y >= layout.tracked.bottom && point.y < layout.tracked.bottom + kEdge)
        return Drag::ListEdge;
    return Drag::None;
}

void CVQWndHKBrokerDebug::OnLButtonDown(UINT flags, CPoint point)
{
    m_drag = EdgeAt(point);
    if (m_drag == Drag::None) {
        CVQSelectList::OnLButtonDown(flags, point);
        return;
    }
    SetCapture();
}

void CVQWndHKBrokerDebug::OnMouseMove(UINT flags, CPoint point)
{
    const Drag edge = m_drag != Drag::None ? m_drag : EdgeAt(point);
    if (edge != Drag::None)
        SetVQCursor(edge == Drag::TableEdge ? Cursor::SplitColumns : Cursor::SplitRows);
    if (m_drag == Drag::None) {
        CVQSelectList::OnMouseMove(flags, point);
        return;
    }
    const CRect client = GetClientRect();
    if (m_drag == Drag::TableEdge)
        m_tableWidth = std::max(point.x + kEdge, kMinimumTableWidth);
    else if (point.y > client.top + kTopRoom && point.y < client.bottom - kBottomRoom)
        m_trackedHeight = point.y;
    PlaceLists();
    Invalidate();
}

void CVQWndHKBrokerDebug::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_drag == Drag::None) {
        CVQSelectList::OnLButtonUp(flags, point);
        return;
    }
    m_drag = Drag::None;
    ReleaseCapture();
    SetDocumentModify();
}

}  // namespace tt::quotes::hongkong
