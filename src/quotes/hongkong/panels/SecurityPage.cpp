/*
 * Builds, lays out and feeds a page that shows one security through painted boards and child
 * windows. The view owns the quote the page works on; SetStockHQ takes its pointer, TimerReflash
 * refills it, and both go through FollowSecurity, which hands it to the painters, the child lists,
 * the trades and the chart. Geometry is worked out during painting: OnDraw stores it in m_areas,
 * which the mouse handlers read and which a posted message later applies to the children. OnCreate
 * must have run before settings or a quote are given, because the painters exist only from then
 * on.
 */
#include "quotes/hongkong/panels/SecurityPage.h"

#include "base/Format.h"
#include "base/Text.h"
#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/api/FieldCatalogue.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hongkong/MainView.h"
#include "quotes/hongkong/lists/BoardFields.h"
#include "quotes/hongkong/panels/BoardDefinitions.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::quotes::hongkong {

namespace {

const DeskWindowRows kTemplates{{HKWnd::SingleSecurity, "盈穗市", RuntimeClassOf<CVQWndHKHLS>()}};

// SelectedTab() returns the strip's current selection, and it is compared with Tab values
// throughout, so the rows must stand in the order of the enum: position and id have to agree.
struct TabRow {
    CVQWndHKHLS::Tab tab;
    const char* caption;
};
constexpr std::array<TabRow, 5> kTabs{{
    {CVQWndHKHLS::IntradayTab, "分时图"},
    {CVQWndHKHLS::TickChartTab, "Tick图"},
    {CVQWndHKHLS::IndicatorTab, "技术指标"},
    {CVQWndHKHLS::HistoryTab, "历史数据"},
    {CVQWndHKHLS::NewsTab, "个股新闻"},
}};

/// The user's setting that holds the information provider's stock page.
constexpr std::string_view kNewsSetting = "HKNewsPageBase";
constexpr int kBoardColumns = 2, kIndicatorColumns = 3;
// COLORREF keeps blue in its high byte, so 0xFF0000 is blue, not red.
constexpr COLORREF kNewsLinkColor = 0xFF0000, kUnsetNewsColor = 0x808080;
/// Posted to itself: the children move after the paint that placed them.
constexpr UINT kPlaceChildren = 1000;
/// The page's saved blocks. It keeps its children's settings itself, read after their defaults were given.
namespace Block {
// These numbers identify the saved settings. Changing one cuts the page off from what was stored
// under the old number, and two settings must not share one.
inline constexpr int HistorySet = 15, HistoryFont = 16, HistoryColors = 17;
inline constexpr int QueueShowMode = 21, QueueArrangement = 22, QueueFlow = 23, QueueWidths = 24;
inline constexpr int QueueFont = 25, QueueSellColors = 26, QueueSet = 27, QueueBuyColors = 28;
inline constexpr int OverlayFont = 29;
inline constexpr int RelatedFont = 51, RelatedColors = 52, RelatedSet = 53;
}  // namespace Block

/// The blocks that the queue and the related list register for themselves, as dock windows of their own; on the page
/// they are the page's.
constexpr std::array<int, 8> kQueueOwnBlocks{1, 2, 3, 4, 10, 11, 12, 20};
constexpr std::array<int, 3> kRelatedListOwnBlocks{10, 11, 12};

/// The boards by security class, and the module's field set that the related board takes of each.
struct BoardKind {
    int slot;
    // Writes the related board's fields over the start of a page board's cells.
    int (*relatedFields)(BoardCells cells);
};
constexpr std::array<BoardKind, 3> kBoardKinds{{
    {BoardSlot::Stock, FillStockBoardFields},
    {BoardSlot::Warrant, FillWarrantBoardFields},
    {BoardSlot::BullBear, FillCbbcBoardFields},
}};

}  // namespace

// The volume of a tick is the running total of the day, so a trade's own size is the difference
// from the last line written. Totals of 1000, 1000 and 1500 give two lines: 1 with 1000 and 2 with
// 500.
std::string TickExportText(std::span<const VQTickData_Packet> ticks)
{
    std::string text = "Order\tTime\tPrice\tVolume\tFlag\t\r\n";
    // Starting from zero drops leading ticks that come before the first trade, and gives the first
    // line its whole total as its size.
    double before = 0;
    int line = 0;
    for (const VQTickData_Packet& tick : ticks) {
        // A tick that moved only the book is not a trade.
        if (tick.volume == before)
            continue;
        // The masked part of the word counts seconds from midnight: 34215 gives 34215 / 3600 = 9,
        // 34215 / 60 % 60 = 30 and 34215 % 60 = 15, written as " 9:30:15".
        const int seconds = static_cast<int>(tick.timeWord & TimeWord::Seconds);
        // A kind of zero is written as a space, so no NUL character gets into the text and the
        // column keeps its place.
        const std::string flag = tick.kind != 0 ? std::string(1, tick.kind) : std::string(" ");
        text += Format("%d\t%2d:%02d:%02d\t%6.4f\t%1.0f\t%s\t\r\n", ++line, seconds / 3600, seconds / 60 % 60,
                       seconds % 60, tick.price / static_cast<double>(kPriceScale), tick.volume - before, flag);
        before = tick.volume;
    }
    return text;
}

std::string TickExportFileName(const stock_hq& quote)
{
    return Format("%s%s_Tick.csv", quote.market, quote.code);
}

// The code loses its leading zeros on the way through ToInt: "00700" is appended as "?scode=700".
std::string NewsAddress(std::string_view base, std::string_view code)
{
    if (base.empty())
        return {};
    return Format("%s?scode=%d", base, ToInt(code));
}

// Gives m_kept a usable security from the start. If the first quote handed to SetStockHQ belongs
// to other windows, this is what gets written into it.
CVQWndHKHLS::CVQWndHKHLS()
{
    m_kept.code = "00001";
    m_kept.market = "HK";
}

CVQWndHKHLS::~CVQWndHKHLS() = default;

// The order matters: painters and children are made first with their defaults, then their settings
// are registered, read and applied, and only then does the chart get its pointers. A failure of
// the base class ends it before anything is built.
int CVQWndHKHLS::OnCreate()
{
    if (CVQWnd::OnCreate() < 0)
        return -1;
    m_board.emplace(*this);
    m_book.emplace(*this);
    m_ticks.emplace(*this, charts::CVQDrawPriceTick::Style::Plain);
    m_relatedBoard.emplace(*this);
    m_indicators.emplace(*this);
    // One vector of cells serves two boards. The page's board must take it first, because the next
    // step overwrites its beginning with the related board's fields.
    for (const BoardKind& kind : kBoardKinds) {
        std::vector cells = PageBoard(kind.slot);
        m_board->SetPanDef(cells, kind.slot, kBoardColumns);
        kind.relatedFields(BoardCells(cells.data(), kBoardCells));
        // Only the first kBoardCells cells were refilled; the rest still belong to the page's own
        // board and are left out.
        m_relatedBoard->SetPanDef(std::span(cells).first(kBoardCells), kind.slot, kBoardColumns);
    }
    m_book->SetToMMPPan(5);
    m_indicators->SetPanDef(IndicatorBoard(), BoardSlot::Stock, kIndicatorColumns);

    const FontSetting chartFont{.size = 12, .face = Desk().dialogFace.empty() ? "宋体" : Desk().dialogFace};
    m_chartFonts = {chartFont, chartFont, chartFont, chartFont, chartFont, chartFont, chartFont};
    m_overlayFont = chartFont;
    // The chart is optional: if its window can't be created it is dropped, and the page works on
    // without it. That is why each use of m_chart tests it first, and why Chart() may return null.
    m_chart = MakeWnd<charts::CVQWndRealChart>();
    if (!m_chart->CVQWnd::Create(DeskText("走势"), this, 2))
        m_chart.reset();
    m_history.Create(DeskText("历史数据"), this, 5);
    CreateQueue();
    m_relatedList.Create(DeskText("关联品种"), this, 4);
    m_relatedList.InitilizeSet();
    // The related board above the list shows the chosen security.
    m_relatedList.ShowBoardsAndChart(false, false);
    // Other columns change the list's LineWidth(), from which PlaceAreas takes its width, so a
    // repaint is needed to lay the page out again.
    m_relatedList.onColumnsChanged = [this] { Invalidate(); };
    RegisterPageBlocks();
    ReadRegistSaveDataFromFrame();
    ApplySavedSettings();
    if (m_chart) {
        // The chart is given the addresses of the page's members, not values of its own, so they
        // have to stay in place as long as the chart lives.
        m_chart->SetToRChartPan(&m_chartFonts, &m_chartColors, &m_chartSet);
        m_chart->m_pComparisonFont = &m_overlayFont;
        m_chart->ShowWindow();
    }

    for (const TabRow& row : kTabs)
        m_tabs.AddTabItem({.text = DeskText(row.caption), .id = row.tab});
    // onSelect is still empty here, so this first choice can't run SelectTab. The tab's content is
    // brought up by ApplyTab once the page is shown or its children are placed.
    m_tabs.SetCurSel(IntradayTab);
    m_tabs.onSelect = [this](int index) { SelectTab(m_tabs.GetTabItemID(index)); };
    return 0;
}

// Wires both sides of the queue to the same action: a line that is activated opens broker tracking
// on its broker.
void CVQWndHKHLS::CreateQueue()
{
    m_queue.Create(DeskText("经纪队列"), this, 3);
    m_queue.InitilizeSet();
    m_queue.SetRMenuFlag(false);
    for (charts::CVQWndHKSecDetailQueueList* side : {&m_queue.SellList(), &m_queue.BuyList()}) {
        // The line is checked against the items held at that moment, and the desk's pointers are
        // tested because they stay unset until TakeDeskSettings supplies them.
        side->onActivate = [this, side](int line) {
            const auto items = side->Items();
            if (line < 0 || line >= static_cast<int>(items.size()) || !m_desk.view || !m_desk.brokerText)
                return;
            *m_desk.brokerText = items[line].code.view();
            // Posted, so the new window opens after this handler has returned. The broker's code
            // must already be in the view's text by then, which is why it is written first.
            m_desk.view->PostMessage(WM_VQPROCESSOR, kOpenDeskWindow, HKWnd::BrokerTracking);
        };
    }
}

// Moves the children's settings under the page's numbers. The page registers the children's
// members themselves, so the read that follows in OnCreate fills them directly.
void CVQWndHKHLS::RegisterPageBlocks()
{
    for (const int id : kQueueOwnBlocks)
        m_queue.UnregisterSaveData(id);
    for (const int id : kRelatedListOwnBlocks)
        m_relatedList.UnregisterSaveData(id);
    RegisterSaveData(Block::HistorySet, m_history.m_listSet, SaveClass::Setting);
    RegisterSaveData(Block::HistoryFont, m_history.m_listFont, SaveClass::Font);
    RegisterSaveData(Block::HistoryColors, m_history.m_listColor, SaveClass::Color);
    RegisterSaveData(Block::QueueShowMode, m_queue.showMode, SaveClass::Setting);
    RegisterSaveData(Block::QueueArrangement, m_queue.sideBySide, SaveClass::Setting);
    RegisterSaveData(Block::QueueFlow, m_queue.listFlow, SaveClass::Setting);
    RegisterSaveData(Block::QueueWidths, m_queue.widths, SaveClass::Setting);
    // The font and the list setting are saved from the sell list alone, while the colours are
    // saved for each side.
    RegisterSaveData(Block::QueueFont, m_queue.SellList().m_listFont, SaveClass::Font);
    RegisterSaveData(Block::QueueSellColors, m_queue.SellList().m_listColor, SaveClass::Color);
    RegisterSaveData(Block::QueueSet, m_queue.SellList().m_listSet, SaveClass::Setting);
    RegisterSaveData(Block::QueueBuyColors, m_queue.BuyList().m_listColor, SaveClass::Color);
    RegisterSaveData(Block::OverlayFont, m_overlayFont, SaveClass::Font);
    RegisterSaveData(Block::RelatedFont, m_relatedList.m_listFont, SaveClass::Font);
    RegisterSaveData(Block::RelatedColors, m_relatedList.m_listColor, SaveClass::Color);
    RegisterSaveData(Block::RelatedSet, m_relatedList.m_listSet, SaveClass::Setting);
}

// Reading the saved blocks changes members behind the children's backs; this makes them act on the
// new values. It must run after the read and before the chart is given the overlay font.
void CVQWndHKHLS::ApplySavedSettings()
{
    charts::CheckPanFont(m_overlayFont);
    // A stored mode beyond CodesAndNames is brought back to it, so the list isn't asked for a mode
    // outside that bound.
    m_queue.showMode = std::min<std::uint8_t>(m_queue.showMode, charts::CVQWndHKSecDetailQueue::CodesAndNames);
    m_queue.SetHKSDQListSet();
    m_queue.SetListHeads();
    m_queue.SetListPos();
    m_history.InitResoruce();
    m_relatedList.InitResoruce();
}

// The trades are followed in the name of this window's handle, so they are closed while it still
// exists. The chart goes next, before the base class tears down its parent.
void CVQWndHKHLS::OnDestroy()
{
    m_trades.Close();
    if (m_chart)
        m_chart->DestroyWindow();
    m_chart.reset();
    CVQWnd::OnDestroy();
}

// Each of the three parts falls back by itself: a desk that gives only fonts still gets the page's
// own colours and settings. The result holds pointers, so it is good only while the desk's and the
// page's objects live. The field colours are always the page's copy.
charts::BoardLook CVQWndHKHLS::Look()
{
    return {m_desk.boardFonts ? m_desk.boardFonts : &m_ownFonts, m_desk.boardColors ? m_desk.boardColors : &m_ownColors,
            m_desk.boardSet ? m_desk.boardSet : &m_ownSet, &m_fieldColors};
}

// m_desk is stored first because Look() reads it, and the quote comes last so that the painters
// already have their new look when the security is followed.
void CVQWndHKHLS::TakeDeskSettings(const DeskSettings& settings)
{
    m_desk = settings;
    // Without field colours from the desk, the page keeps the ones it has.
    if (settings.fieldColors)
        m_fieldColors = *settings.fieldColors;
    const charts::BoardLook look = Look();
    for (charts::CVQDrawPricePan* board : {&*m_board, &*m_book, &*m_relatedBoard, &*m_indicators})
        board->SetSetInfo(look);
    m_ticks->SetSetInfo(look);
    if (m_chart)
        m_chart->SetSetInfo(&m_fieldColors, look.color, look.set);
    m_relatedList.SetSetInfo(look);
    // The queue names its brokers as the view's option says.
    const int showMode =
        settings.brokerNames ? charts::CVQWndHKSecDetailQueue::NamesOnly : charts::CVQWndHKSecDetailQueue::CodesOnly;
    // The command is found by adding the mode to CodesOnly, so the commands must lie in the same
    // order as the modes. It is skipped when the queue already shows what is wanted.
    if (m_queue.showMode != showMode)
        m_queue.OnVQProcessor(charts::HongKongListCmd::CodesOnly + showMode, 0);
    SetStockHQ(settings.quote);
}

// The settings passed in are ignored: the page still holds the view's quote pointer and just reads
// its data again.
bool CVQWndHKHLS::RefreshFromDesk(const DeskSettings&)
{
    TimerReflash();
    return true;
}

// The page keeps the pointer and writes through it, so the quote must outlive its use here. With
// null the page paints only its background.
void CVQWndHKHLS::SetStockHQ(stock_hq* quote)
{
    m_quote = quote;
    if (!quote)
        return;
    // The replacement goes into the caller's object, so the view changes with the page: if 00001
    // was shown last and an index arrives, the view's quote becomes 00001 too.
    if (ShownByOtherWindows(*quote))
        *quote = m_kept;
    else
        m_kept = *quote;
    FollowSecurity();
    Invalidate();
}

// Runs on every refresh as well as on a change of security, so the steps that need doing only for
// a new security depend on moved.
void CVQWndHKHLS::FollowSecurity()
{
    if (!m_quote)
        return;
    // Compared by position, which starts as kNoPosition, so the first security with a real
    // position counts as a change.
    const bool moved = m_quote->position != m_shownPosition;
    m_shownPosition = m_quote->position;
    // A hidden page follows no trades; OnShowWindow closes them on hiding and comes back here on
    // showing.
    if (GetSafeHwnd() && IsWindowVisible())
        m_trades.Follow(GetSafeHwnd(), *m_quote);
    // Must come after Follow, since the span has to show the trades of the security now followed,
    // not the one before.
    m_ticks->SetStockHQ(m_quote, m_trades.Trades());
    for (charts::CVQDrawPricePan* board : {&*m_board, &*m_book, &*m_indicators})
        board->SetStockHQ(m_quote);
    m_queue.SetStockHQ(m_quote);
    m_relatedList.SetStockHQ(m_quote);
    if (m_chart && moved)
        m_chart->SetStockHQ(m_quote);
    // The history and the news address belong to a security and have to be fetched again when it
    // changes.
    if (moved && (SelectedTab() == NewsTab || SelectedTab() == HistoryTab))
        ApplyTab();
}

// Reads the quote anew by its own code and market, then passes it on. Unlike SetStockHQ, it
// doesn't put the kept security into a quote that belongs to other windows; it merely leaves
// m_kept alone.
void CVQWndHKHLS::TimerReflash()
{
    if (!m_quote)
        return;
    FillQuoteByCode(m_quote->code.view(), m_quote->market.view(), m_quote);
    if (!ShownByOtherWindows(*m_quote))
        m_kept = *m_quote;
    FollowSecurity();
    if (!m_related.code.empty())
        FillQuoteByCode(m_related.code.view(), m_related.market.view(), &m_related);
    Invalidate();
}

// Nothing is moved here: the repaint works out the new areas, and the children follow from that.
void CVQWndHKHLS::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    Invalidate();
}

void CVQWndHKHLS::OnShowWindow(bool shown)
{
    if (shown) {
        FollowSecurity();
        ApplyTab();
        return;
    }
    m_trades.Close();
    if (m_chart)
        m_chart->ShowWindow(false);
    m_relatedList.ShowWindow(false);
    m_history.ShowWindow(false);
}

// Works from left to right. Take a client of 1200 x 700 at the origin, a board placed at 0 to 200,
// and a queue 300 wide. The book spans 202 to 402 and the queue starts at 407. The related board
// takes 1000 to 1200, so the queue stretches to 998. With a list width of 108, the tabs run from
// 405 to 1089 and the list from 1092 to 1200.
CVQWndHKHLS::Areas CVQWndHKHLS::PlaceAreas(const CRect& client)
{
    Areas areas;
    const CSize boardSize = m_board->CalcPanSize();
    const BoardPlace board = FitBoard(boardSize, client.TopLeft(), client.Height());
    areas.board = board.rect;
    areas.boardScrolls = board.scrolls;
    // On a low page this can have no height, or less than none; DrawFreeText then leaves it out.
    areas.freeText = {areas.board.left, areas.board.bottom, areas.board.right, client.bottom - 2};
    const CSize bookSize = m_book->CalcPanSize();
    areas.book = CRect::At({areas.board.right + 2, client.top}, {boardSize.cx, bookSize.cy});
    areas.ticks = {areas.book.left, areas.book.bottom, areas.book.right, client.bottom};

    // The queue and the related board share a band; its height shows all of both.
    CSize queueSize = m_queue.CalcSDQSize();
    // The extra pixel keeps the band one taller than the related board, even when that board is
    // the higher of the two.
    queueSize.cy = std::max(queueSize.cy, m_relatedBoard->CalcPanSize().cy + 1);
    const int queueLeft = areas.book.right + 3 + 2;
    // The related board keeps the top right corner, unless the queue needs its room.
    int relatedLeft = std::max(client.right - boardSize.cx, queueLeft + queueSize.cx);
    areas.related = {relatedLeft, client.top, relatedLeft + boardSize.cx, client.top + queueSize.cy};
    areas.queue = {queueLeft, client.top, std::max(relatedLeft - 2, queueLeft + queueSize.cx),
                   client.top + queueSize.cy};

    // The tabs' right edge lies between the queue's end and the client's edge. The lower bound is
    // itself cut to the client's edge, because std::clamp needs its bounds in order.
    const int tabsTop = areas.queue.bottom + 3;
    // The related list is wide enough for a whole line of what it is set to show, codes, names or both.
    const int listWidth = std::max(kRelatedListWidth, m_relatedList.LineWidth());
    // On a page narrower than the boards beside each other, the queue ends beyond it, and the tabs at its edge.
    const int tabsRight =
        std::clamp(client.right - listWidth - kListGap, std::min(areas.queue.right, client.right), client.right);
    areas.tabs = {areas.book.right + 3, tabsTop, tabsRight, tabsTop + kTabHeight};
    areas.tabPage = {areas.tabs.left, areas.tabs.bottom, areas.tabs.right, client.bottom};
    // The list gives way to the queue. With the queue ending at 707 on a client 700 wide, it
    // starts at 707 and ends at 700: its width is negative, and the kPlaceChildren step hides it.
    const int listLeft = std::max(client.right - listWidth, areas.queue.right);
    areas.relatedList = {listLeft, areas.related.bottom, client.right, client.bottom};
    return areas;
}

// Lays the page out on each paint, so a change in a board's size or the list's width takes effect
// without a separate layout call. The boards are painted here; the queue, the lists and the chart
// are windows that draw themselves.
void CVQWndHKHLS::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    const charts::BoardLook look = Look();
    dc.FillSolidRect(client, look.color->captionBack1);
    // Returning here leaves m_areas and the children as they were.
    if (!m_quote || !IsWindowVisible())
        return;
    m_areas = PlaceAreas(client);
    m_board->SetPricePanStyle({.scrolls = m_areas.boardScrolls});
    m_board->SetDrawRect(m_areas.board);
    m_board->OnDraw(dc);
    // The frame reaches down to the client's bottom, so it encloses the free text as well as the
    // board.
    dc.FrameRect({m_areas.board.left, m_areas.board.top, m_areas.board.right, client.bottom}, look.color->border);
    DrawFreeText(dc, m_areas.freeText);
    m_book->SetDrawRect(m_areas.book);
    m_book->OnDraw(dc);
    // The span is taken again because trades may have arrived since the security was last
    // followed.
    m_ticks->SetStockHQ(m_quote, m_trades.Trades());
    m_ticks->SetDrawRect(m_areas.ticks);
    m_ticks->OnDraw(dc);
    DrawRelatedBoard(dc, m_areas.related);

    m_tabs.SetTabPos(m_areas.tabs);
    m_tabs.OnDraw(dc);
    if (SelectedTab() == IndicatorTab) {
        m_indicators->SetDrawRect(m_areas.tabPage);
        m_indicators->OnDraw(dc);
    } else if (SelectedTab() == NewsTab) {
        dc.FillSolidRect(m_areas.tabPage, look.color->captionBack1);
        DrawNewsLink(dc, m_areas.tabPage);
    }
    DrawSeparators(dc, client, m_areas);
    // Child windows don't paint into this page's device context, so on paper they have to be drawn
    // explicitly at their places.
    if (IsVQPrinting()) {
        m_queue.Print(dc, m_areas.queue.TopLeft());
        m_relatedList.Print(dc, m_areas.relatedList.TopLeft());
        if (m_chart)
            m_chart->Print(dc, m_areas.tabPage.TopLeft());
    }
    PlaceChildren();
}

// Two lines under the board: the English name and the security's state.
void CVQWndHKHLS::DrawFreeText(CDC& dc, const CRect& area)
{
    if (area.Height() <= 2)
        return;
    const charts::BoardLook look = Look();
    dc.FillSolidRect(area, look.color->captionBack1);
    // Clipping keeps a long name from running into the book beside it.
    CDC text = dc.Clipped(area);
    text.SelectObject(look.font->caption.Font());
    const int lineHeight = text.TextHeight();
    const CRect band{area.left + 1, area.top + 1, area.right - 1, area.top + 2 * lineHeight + 4};
    text.FillSolidRect(band, look.color->valueBack1);
    text.TextOut(band.left + 2, band.top + 1, m_quote->secondName.view(), look.color->noteText);
    text.TextOut(band.left + 2, band.top + lineHeight + 2, m_quote->statusText.view(), look.color->noteText);
}

// Draws nothing until a related security has been chosen in the list.
void CVQWndHKHLS::DrawRelatedBoard(CDC& dc, const CRect& area)
{
    if (m_related.code.empty() || area.Width() <= 0)
        return;
    // The related board takes the related list's look for the time of its drawing.
    charts::VQPRICE_PANCOLOR colors = *Look().color;
    const VQLISTSET_COLOR& listColors = m_relatedList.m_listColor;
    colors.titleText = listColors.title.text;
    colors.titleBack1 = listColors.title.back1;
    colors.titleBack2 = listColors.title.back2;
    charts::VQPRICE_PANFONT fonts = *Look().font;
    fonts.title = m_relatedList.m_listFont.head;
    charts::BoardLook look = Look();
    look.color = &colors;
    look.font = &fonts;
    m_relatedBoard->SetSetInfo(look);
    m_relatedBoard->SetStockHQ(&m_related);
    m_relatedBoard->SetDrawRect(area);
    m_relatedBoard->OnDraw(dc);
    // The look set above points at local colours and fonts. The board must be given the lasting
    // ones back before this method returns, or it would keep pointers to objects that are gone.
    m_relatedBoard->SetSetInfo(Look());
}

void CVQWndHKHLS::DrawNewsLink(CDC& dc, const CRect& area) const
{
    if (SelectedTab() != NewsTab)
        return;
    const std::string text = m_newsShown.empty() ? DeskText("未设置个股新闻的地址") : m_newsShown;
    dc.DrawText(text, area.Deflated(8, 8), DT_LEFT | DT_TOP | DT_WORDBREAK,
                m_newsShown.empty() ? kUnsetNewsColor : kNewsLinkColor);
}

// Fills the gaps that PlaceAreas leaves between the parts. The widths of 2 and 3 are repeated
// here, so a gap changed there has to be changed here too.
void CVQWndHKHLS::DrawSeparators(CDC& dc, const CRect& client, const Areas& areas) const
{
    const FrameColors frame = GetFrameColor();
    // On a narrow page a gap can turn out empty or reversed; such a band is skipped.
    const auto band = [&](const CRect& rect) {
        if (rect.Width() > 0 && rect.Height() > 0)
            CVQDraw::draw_GradientFillWE(dc, rect, frame.gradientTop, frame.face);
    };
    band({areas.board.right, client.top, areas.board.right + 2, client.bottom});
    band({areas.book.right, client.top, areas.book.right + 3, client.bottom});
    if (areas.related.left > areas.book.right + 3)
        band({areas.related.left - 2, client.top, areas.related.left, areas.tabs.top});
    if (areas.relatedList.left > areas.tabs.right)
        band({areas.relatedList.left - 2, areas.tabs.top, areas.relatedList.left, client.bottom});
    band({areas.book.right + 3, areas.tabs.top - 3, client.right, areas.tabs.top});
}

// Children are moved after the paint, never during it.
void CVQWndHKHLS::PlaceChildren()
{
    // A chart that was not created counts as not moved.
    const auto moved = [](const CWnd* window, const CRect& rect) {
        return window && window->GetRectInParent() != rect;
    };
    const bool any = moved(&m_queue, m_areas.queue) || moved(&m_relatedList, m_areas.relatedList) ||
                     moved(m_chart.get(), m_areas.tabPage) || moved(&m_history, m_areas.tabPage);
    // m_placing lets one message wait at a time, however many paints come before it is handled.
    // The exchange is reached only when something has to move, so the flag isn't set without a
    // message being posted.
    if (any && !std::exchange(m_placing, true))
        PostMessage(WM_VQPROCESSOR, kPlaceChildren);
}

// The selection is set first because ApplyTab reads it back from the strip. Clearing the address
// makes ApplyTab see a difference and take it over again.
void CVQWndHKHLS::SelectTab(int tab)
{
    m_tabs.SetCurSelTo(tab);
    // A click on the news tab shows the page anew.
    m_newsShown.clear();
    ApplyTab();
    if (m_chart && (tab == IntradayTab || tab == TickChartTab))
        m_chart->Invalidate();
    Invalidate();
}

// Brings the child windows and the news address in line with the selected tab. It may be called
// repeatedly: on showing, on a tab change, after the children were placed and on a new security.
void CVQWndHKHLS::ApplyTab()
{
    const int tab = SelectedTab();
    if (m_chart) {
        const bool chart = tab == IntradayTab || tab == TickChartTab;
        if (chart)
            m_chart->SetMode(tab == TickChartTab ? charts::IntradayMode::Ticks : charts::IntradayMode::Minutes);
        // Before the first paint m_areas is empty, so the chart stays hidden until it has a place;
        // the kPlaceChildren step calls here again.
        m_chart->ShowWindow(chart && m_areas.tabPage.Width() > 0 && m_areas.tabPage.Height() >= 0);
    }
    m_history.ShowWindow(tab == HistoryTab && m_areas.tabPage.Width() > 0);
    if (tab == HistoryTab)
        m_history.LoadBars(m_quote);
    if (tab == NewsTab && m_quote) {
        const std::string address = NewsAddress(GetPrivateProfileString_UserDef(kNewsSetting), m_quote->code.view());
        // An address that hasn't changed causes no repaint.
        if (address != m_newsShown) {
            m_newsShown = address;
            Invalidate();
        }
    }
}

bool CVQWndHKHLS::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case kPlaceChildren:
        // Cleared before the moves, so a paint that finds new places from here on can post again.
        m_placing = false;
        m_queue.MoveWindow(m_areas.queue);
        m_queue.ShowWindow();
        m_relatedList.MoveWindow(m_areas.relatedList);
        m_relatedList.ShowWindow(m_areas.relatedList.Width() > 0 && m_areas.relatedList.Height() > 0);
        if (m_chart)
            m_chart->MoveWindow(m_areas.tabPage);
        m_history.MoveWindow(m_areas.tabPage);
        ApplyTab();
        return true;
    case charts::CVQWndHKLinkSecurity::kSelectionChanged:
        if (const auto* quote = argument.As<const stock_hq*>()) {
            // Copied, so the related board doesn't depend on the list's row; TimerReflash
            // refreshes the copy from then on.
            m_related = *quote;
            Invalidate();
        }
        return true;
    case FEED_NOTICE_TODAY_STREAMS:
        if (m_chart)
            m_chart->OnVQProcessor(command, argument);
        // The chart has had the notice already. The page itself refreshes only if the trades
        // report that the notice concerned them.
        if (m_trades.OnNotice(command))
            TimerReflash();
        return true;
    case FEED_NOTICE_PARTIAL:
    case FEED_NOTICE_DONE:
    case FEED_NOTICE_CLOSED:
    case DATA_NOTIFY_RELOAD:
        // For these notices the answer of the trades doesn't matter: the quote is read again in
        // any case.
        m_trades.OnNotice(command);
        if (m_chart)
            m_chart->OnVQProcessor(command, argument);
        TimerReflash();
        return true;
    // Whatever the page doesn't know goes to the chart; without one it counts as not handled.
    default: return m_chart && m_chart->OnVQProcessor(command, argument);
    }
}

// A click on the strip ends here. On the news tab the whole tab page acts as the link, not just
// the text, and does nothing while no address is set.
void CVQWndHKHLS::OnLButtonDown(UINT flags, CPoint point)
{
    if (!m_tabs.OnLButtonDown(point)) {
        if (SelectedTab() == NewsTab && m_areas.tabPage.PtInRect(point) && !m_newsShown.empty())
            RunIE(m_newsShown);
        CVQWnd::OnLButtonDown(flags, point);
    }
}

void CVQWndHKHLS::OnLButtonDblClk(UINT, CPoint point)
{
    if (m_areas.ticks.PtInRect(point)) {
        if (m_desk.view)
            m_desk.view->PostMessage(WM_VQPROCESSOR, kOpenDeskWindow, HKWnd::TickList);
        return;
    }
    // The related security becomes the page's.
    if (m_areas.related.PtInRect(point) && !m_related.code.empty() && m_quote) {
        *m_quote = m_related;
        // The choice goes through the usual test, so a related security that belongs to other
        // windows is replaced by the one last kept.
        SetStockHQ(m_quote);
    }
}

void CVQWndHKHLS::OnMouseMove(UINT flags, CPoint point)
{
    m_tabs.OnMouseMove(flags, point);
}

bool CVQWndHKHLS::OnMouseWheel(UINT, int delta, CPoint point)
{
    // The board under the pointer gets the first chance to scroll, in whole notches: a delta of
    // -240 is -2, and anything short of 120 is 0. What it leaves goes to the trades when the
    // pointer is over them, otherwise to the board as a command.
    if (m_board->OnWheel(delta / WHEEL_DELTA, point))
        return true;
    const UINT command = delta > 0 ? chartkernel::ChartCmd::WheelUp : chartkernel::ChartCmd::WheelDown;
    if (m_areas.ticks.PtInRect(point))
        return m_ticks->OnVQProcessor(command);
    return m_board->OnVQProcessor(command);
}

// Without a quote or any trades there is no export at all, rather than a file with just the
// heading.
std::optional<DeskExport> CVQWndHKHLS::ExportRows(const DeskSettings&)
{
    if (!m_quote || m_trades.Trades().empty())
        return std::nullopt;
    return DeskExport{TickExportFileName(*m_quote), TickExportText(m_trades.Trades())};
}

// The pages edit the objects in use, not copies; OnChangePropertyItemInfo then makes the windows
// take up the change. Pages for the chart appear only when there is one.
bool CVQWndHKHLS::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = DeskText("盈穗市");
    // The boards are the main view's: its page edits them.
    if (auto* view = dynamic_cast<CHKChartView*>(m_desk.view)) {
        view->AddBoardPage(pages, "盈穗市");
        // The field colours are the view's too; the desk's windows hold copies of them.
        view->AddQuoteColorGroup(pages.pages.back(), [view] {
            // The lambda holds the view and not this page, since it is the view that passes the
            // colours on to the desk's windows.
            view->OnDynVQWndCreateAfter();
            view->SetDocumentModify();
        });
    }
    m_queue.SetHKSDQListProperty(pages.AddPage("经纪队列").AddGroup());
    pages.AddPage("相关品种")
        .AddGroup()
        .ListRows(&m_relatedList.m_listFont, &m_relatedList.m_listColor, &m_relatedList.m_listSet);
    if (m_chart) {
        m_chart->SetRChartProp_General(pages.AddPage("走势图选项").AddGroup());
        m_chart->OnSetRDataPropertyInfo(pages.AddPage("走势图").AddGroup());
        m_chart->SetRChartProp_RChartList(pages.AddPage("Tick图").AddGroup(), false);
        PropertyGroup& comparison = pages.AddPage("指数对比").AddGroup();
        comparison.FontHeading();
        comparison.FontRow("叠加字体", &m_overlayFont);
    }
    return true;
}

// Doesn't look at which item changed: all settings are applied again and everything is redrawn.
// The settings come before the repaints, so the windows draw with the new values.
void CVQWndHKHLS::OnChangePropertyItemInfo(const PropertyChange&)
{
    m_queue.SetHKSDQListSet();
    m_relatedList.InitResoruce();
    m_queue.Invalidate();
    m_relatedList.Invalidate();
    if (m_chart) {
        // The font may just have been edited, so it is checked before the chart, which holds its
        // address, draws with it.
        charts::CheckPanFont(m_overlayFont);
        m_chart->Invalidate();
    }
    Invalidate();
    SetDocumentModify();
}

}  // namespace tt::quotes::hongkong
