/*
 * Mirrors the main window of one review view in the others. After a key or a command a view reads
 * its stock, list state and K-line position into a head with two records, and sends the sections
 * that changed to every other registered review view. A receiver completes the packet from the one
 * before, stores it in `m_packet`, and either applies it at once or first runs the command that
 * shows the right kind of window. `m_applying` is set meanwhile, so that a packet being shown is
 * not sent back.
 */
#include "charts/analysis/view/review/SynchChartView.h"

#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/ViewDefaults.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "charts/analysis/list/MultiList.h"
#include "charts/analysis/star/StarChart.h"
#include "quotes/hub/api/Quotes.h"

#include <cstring>

namespace tt::charts {
namespace {

// Compares all bytes, so a difference in a reserved field counts as a change too.
bool SameLayout(const VQSYNCH_KCHARTLAYOUT& a, const VQSYNCH_KCHARTLAYOUT& b)
{
    return std::memcmp(&a, &b, sizeof(VQSYNCH_KCHARTLAYOUT)) == 0;
}

/// The period and its multiples, which decide whether a chart must read its bars anew.
bool SamePeriod(const VQSYNCH_KCHARTLAYOUT& a, const VQSYNCH_KCHARTLAYOUT& b)
{
    // Going from `nMinutes` 5 to 10 with the rest equal calls for other bars; a change of panes or
    // scales alone does not, and the loaded bars stay in use.
    return a.period == b.period && a.reserved3 == b.reserved3 && a.intradayDays == b.intradayDays &&
           a.nMinutes == b.nMinutes && a.nDays == b.nDays;
}

// The result serves as the packet's kind and, in a receiver, as the command that opens such a
// window. A null window fails every cast and gives None.
std::uint32_t KindOf(CVQWnd* main)
{
    if (dynamic_cast<CVQWndPriceList*>(main))
        return SynchKind::QuoteList;
    if (dynamic_cast<CVQWndRealChart*>(main))
        return SynchKind::Intraday;
    if (dynamic_cast<CVQWndKChart*>(main))
        return SynchKind::KLine;
    if (dynamic_cast<CVQWndMultiChart*>(main))
        return SynchKind::MultiChart;
    if (dynamic_cast<CVQWndMultiList*>(main))
        return SynchKind::MultiList;
    if (dynamic_cast<CVQWndStarChart*>(main))
        return SynchKind::StarChart;
    return SynchKind::None;
}

/// The bar at an index that the chart's status names, if it is loaded.
const analysisdata* BarAt(std::span<const analysisdata> bars, int index)
{
    return index >= 0 && index < static_cast<int>(bars.size()) ? &bars[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

int CVQSynchChartView::OnCreate()
{
    // Set first, so that the kind is in place while the base class creates the view.
    m_nViewKind = ViewKind::Dark;
    return CVQPLXChartView::OnCreate();
}

void CVQSynchChartView::InitilizeSet()
{
    SetBoardDefaults(m_PanFont, m_PanColor, m_PanSet, true);
    SetListDefaults(&m_stepFont, &m_stepColor, &m_stepSet, true);
    charts::SetMChartDefaults(m_gridFont, m_gridColor, m_gridSet, true);
    // All three kinds of this board row start with the same cells.
    for (const int kind : {0, 1, 2})
        m_panDefs[BoardRow::Statistics][kind] = BoardStatisticsCells();
    m_fieldSet = ClassicFieldSet();
}

void CVQSynchChartView::InitilizeOperateMode()
{
    // The quote board starts open only if the view already has a document; the detail group starts
    // closed. Both belong to the intraday mode alone.
    const bool shown = GetVQDocument() != nullptr;
    VQVIEW_DOCKGROUP board{0, "组合报价板", 'H', shown, {{ViewWnd::Board, ViewWnd::QuoteList, DockSide::Right}}};
    VQVIEW_DOCKGROUP detail{1, "盘口明细", 'G', false, {{ViewWnd::TickDetail, ViewWnd::Intraday, DockSide::Bottom}}};
    AddViewMode({"行情报价列表", ViewWnd::QuoteList});
    AddViewMode({"星空图", ViewWnd::StarChart});
    AddViewMode({"分时走势", ViewWnd::Intraday, {std::move(board), std::move(detail)}});
    AddViewMode({"技术分析", ViewWnd::KLine});
    AddViewMode({"综合浏览", ViewWnd::Grid});
    AddViewMode({"综合排行列表", ViewWnd::MultiList});
}

bool CVQSynchChartView::OnVQProcessor(UINT command, CommandValue argument)
{
    // The commands are the analysis view's; a received packet's screen arrives as one of them.
    return CVQPLXChartView::OnVQProcessor(command, argument);
}

void CVQSynchChartView::OnKeyUp(UINT key)
{
    // Sends the state as it is before the base class handles the key; what the key changes goes
    // out with the send that PreTranslateMessage posts.
    SendSynchPacket();
    CVQPLXChartView::OnKeyUp(key);
}

bool CVQSynchChartView::PreTranslateMessage(MSG& message)
{
    // The keys of the main window move its cursor and its range: tell the others once the window has moved.
    if (message.message == WM_KEYUP)
        Post([this] { SendSynchPacket(); });
    return CVQPLXChartView::PreTranslateMessage(message);
}

void CVQSynchChartView::OnCommandHandled(UINT)
{
    SendSynchPacket();
}

LRESULT CVQSynchChartView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_SYNCH_REVIEW_PACKET)
        return CVQPLXChartView::OnMessage(message, wParam, lParam);
    // The message carries the address of the sender's buffer and its length. The bytes are the
    // sender's and are read only during this call; the result is 1 for a packet that was taken and
    // 0 otherwise.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(wParam);
    if (!bytes || lParam <= 0)
        return 0;
    return OnSynchPacket({bytes, static_cast<std::size_t>(lParam)}) ? 1 : 0;
}

// `list` is filled for every mirrored kind, but `layout` only for a K-line chart; for the others
// it stays as the caller passed it.
VQSYNCH_HEAD CVQSynchChartView::CurrentHead(VQSYNCH_LISTSTATE& list, VQSYNCH_KCHARTLAYOUT& layout)
{
    VQSYNCH_HEAD head;
    CVQWnd* main = GetMainVQWnd();
    head.kind = KindOf(main);
    if (head.kind == SynchKind::None)
        return head;
    if (auto* chart = dynamic_cast<CVQWndKChart*>(main)) {
        const chartkernel::VQPRICE_KCHARTSTATUS& status = chart->GetKChartStatus();
        const auto bars = chart->GetLoadedBars();
        // The indexes come from a saved status and may lie past the bars that were read since.
        const analysisdata* cursor = BarAt(bars, status.cursorItem);
        const analysisdata* first = BarAt(bars, status.firstItem);
        const analysisdata* last = BarAt(bars, status.endItem);
        if (!bars.empty()) {
            head.hasBars = 1;
            const analysisdata& end = bars.back();
            // An index without a bar falls back to an end of the range. With 200 bars and a saved
            // cursor of 250, BarAt gives null and the head names bar 199; a missing first bar
            // becomes bar 0.
            head.cursorDate = (cursor ? cursor : &end)->date;
            head.cursorTime = (cursor ? cursor : &end)->time;
            head.firstDate = (first ? first : &bars.front())->date;
            head.firstTime = (first ? first : &bars.front())->time;
            head.lastDate = (last ? last : &end)->date;
            head.lastTime = (last ? last : &end)->time;
        }
        head.showItems = status.showItems;
        head.rightBlank = status.rightBlank;
        head.cursorPane = status.cursorPane;
        head.cursorValue = status.cursorValue;
        head.cursorShown = status.cursorShown;
        // The date lock travels between the charts' `reserved2` fields; ApplyToKChart writes it
        // back there.
        head.dateLockSet = status.reserved2;
        layout = chart->GetKChartParamSet();
    }
    head.code = m_StockHQ.code.view();
    head.market = m_StockHQ.market.view();
    list = ListStateOf(m_WinInfo);
    return head;
}

void CVQSynchChartView::SendSynchPacket()
{
    // Without this test, showing a packet would send one in return, and two views could keep
    // answering each other.
    if (m_applying)
        return;
    VQSYNCH_LISTSTATE list;
    VQSYNCH_KCHARTLAYOUT layout;
    VQSYNCH_HEAD head = CurrentHead(list, layout);
    if (head.kind == SynchKind::None)
        return;
    // A section is announced by its length and left out when it equals the one last sent; the
    // receiver then keeps its earlier copy.
    if (!(list == m_sentList))
        head.listLength = sizeof(VQSYNCH_LISTSTATE);
    if (!SameLayout(layout, m_sentLayout))
        head.layoutLength = sizeof(VQSYNCH_KCHARTLAYOUT);
    if (head == m_sentHead)
        return;
    // Stored before the send, because SendMessage runs the receivers at once and a call that comes
    // back in here must compare with this packet.
    m_sentHead = head;
    m_sentList = list;
    m_sentLayout = layout;

    // The packet goes to the other review views, which apply it before the call returns.
    const std::vector<std::uint8_t> packet = EncodeSynchPacket(head, list, layout);
    // This must stay a sent message: a posted one would arrive after `packet` is destroyed, as it
    // carries only the address.
    for (CVQView* view : GetVQViewRegistList()) {
        if (view != this && dynamic_cast<CVQSynchChartView*>(view))
            view->SendMessage(WM_SYNCH_REVIEW_PACKET, reinterpret_cast<WPARAM>(packet.data()),
                              static_cast<LPARAM>(packet.size()));
    }
}

bool CVQSynchChartView::OnSynchPacket(std::span<const std::uint8_t> bytes)
{
    std::optional<SynchPacket> packet = DecodeSynchPacket(bytes);
    if (!packet)
        return false;
    // Counts only packets that could be decoded.
    ++m_received;
    const std::uint32_t previous = m_packet ? m_packet->head.kind : SynchKind::None;
    // Sections that a packet leaves out are as the one before had them.
    if (m_packet) {
        if (!packet->list)
            packet->list = m_packet->list;
        if (!packet->layout)
            packet->layout = m_packet->layout;
    }
    // The stored packet now holds the latest known state of both sections, so it can be applied
    // again when a new main window appears.
    m_packet = std::move(packet);
    m_applying = true;
    // Comes before the packet is applied, because ApplyToKChart compares the chart's stock with
    // `m_StockHQ` to see whether it must reload.
    quotes::FillQuoteByCode(m_packet->head.code.view(), m_packet->head.market.view(), &m_StockHQ);
    // Two packets of the same kind in a row only need the new state applied. For another kind the
    // number is run as a command, and OnDynVQWndCreateAfter applies the packet to the window that
    // this creates.
    if (m_packet->head.kind == previous) {
        ApplySynchPacket();
        ReflashView(1);
    } else {
        OnVQProcessor(m_packet->head.kind, {});
    }
    m_applying = false;
    return true;
}

void CVQSynchChartView::OnDynVQWndCreateAfter()
{
    ApplySynchPacket();
    CVQPLXChartView::OnDynVQWndCreateAfter();
    // A command changes the screen in a later step, after which the new main window is told.
    if (!m_applying)
        Post([this] { SendSynchPacket(); });
}

void CVQSynchChartView::ApplySynchPacket()
{
    CVQWnd* main = GetMainVQWnd();
    if (!m_packet || !main)
        return;
    if (m_packet->list)
        ApplyListState(*m_packet->list, m_WinInfo);
    if (auto* list = dynamic_cast<CVQWndPriceList*>(main)) {
        // The list state has just changed, so the table is fetched before the stock is looked up
        // in it.
        list->GetPriceListTable();
        list->SearchStock(m_packet->head.code.view(), m_packet->head.market.view());
        list->Invalidate();
    } else if (auto* chart = dynamic_cast<CVQWndKChart*>(main)) {
        ApplyToKChart(*chart);
    } else {
        main->Invalidate();
    }
}

void CVQSynchChartView::ApplyToKChart(CVQWndKChart& chart)
{
    const VQSYNCH_HEAD& head = m_packet->head;
    chartkernel::VQPRICE_KCHARTSTATUS& status = chart.GetKChartStatus();
    bool reload = status.code.view() != m_StockHQ.code.view() || status.market.view() != m_StockHQ.market.view();
    if (m_packet->layout) {
        chartkernel::VQPRICE_KCHARTPARAMSET& layout = chart.GetKChartParamSet();
        // Must be tested before the assignment below, which would make the two layouts equal.
        reload = reload || !SamePeriod(layout, *m_packet->layout);
        layout = *m_packet->layout;
    }
    const int period = m_packet->layout ? m_packet->layout->period : chart.GetKChartParamSet().period;
    const bool dateOnly = !(period < Period::Day || period == 9);
    // The packet names dates and not indexes, since the charts may have loaded different bars: bar
    // 120 of the sender can be bar 80 here. Without bars in the sender, the indexes here stay as
    // they are.
    if (head.hasBars) {
        const auto bars = chart.GetLoadedBars();
        status.lockedCursorDate = head.cursorDate;
        status.lockedCursorTime = head.cursorTime;
        status.firstItem = FindBarByDateTime(head.firstDate, head.firstTime, dateOnly, bars);
        status.endItem = FindBarByDateTime(head.lastDate, head.lastTime, dateOnly, bars);
        status.cursorItem = FindBarByDateTime(head.cursorDate, head.cursorTime, dateOnly, bars);
    }
    status.showItems = head.showItems;
    status.rightBlank = head.rightBlank;
    status.cursorPane = head.cursorPane;
    status.cursorValue = head.cursorValue;
    status.cursorShown = head.cursorShown;
    status.reserved2 = head.dateLockSet;
    chart.SetCursorMouseMoveWait(64);
    // Another stock or period needs other bars; otherwise the loaded ones are shown again with the
    // new status.
    if (reload)
        chart.TimerReflash();
    else
        chart.Reflash(-1);
}

void CVQSynchChartView::FillListSettings(VQLISTSET_FONT& fonts, VQLISTSET_COLOR& colors, VQLISTSET_SET& set)
{
    // Passes the same flag as InitilizeSet does for the step list, so that all lists of the view
    // match.
    SetListDefaults(&fonts, &colors, &set, true);
}

}  // namespace tt::charts
