/*
 * Shows the orders queued at the first price levels of a security, asks in one half and bids in
 * the other, and marks what changed since the last refresh. TimerReflash drives it: it reads both
 * sides through ReadQueues, lets the shown levels compare the fresh queues with those they hold,
 * and asks for a repaint, so OnDraw works from the stored levels alone. A Hong Kong security takes
 * another path, where a child window covers the client area and gets the quote instead. Menu
 * commands write straight into the settings that SetAB50Set handed in.
 */
#include "charts/analysis/api/OrderQueueWnd.h"

#include "base/Calendar.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/boards/BoardPainting.h"
#include "charts/analysis/detail/ListWidth.h"
#include "frameworkapi/framework/MiniDockCtrl.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Quotes.h"

#include <numeric>

namespace tt::charts {
namespace {

// These ids tie the menu built in OnRButtonUp to the switch in OnVQProcessor, so a new entry needs
// a place in both.
enum Command : UINT {
    kStacked = 32660,
    kSideBySide,
    kInColumns,
    kInRows,
    kLockHeight,
    kLockWidth,
    kProperties = 32669
};

constexpr MenuRow kLayoutItems[] = {
    {kStacked, "卖盘在上、买盘在下"},
    {kSideBySide, "卖盘在左、买盘在右"},
    {},
    {kInColumns, "纵列数据"},
    {kInRows, "横列数据"},
    {},
};

/// One piece of a level's title, which wraps between pieces and never inside one.
struct TitlePiece {
    std::string text;
    COLORREF color = 0;
    const CFont* font = nullptr;  ///< else the data font
    int lead = 0;                 ///< room before the text, for the price's arrow
    std::string_view gap;         ///< before the piece, unless it starts a line
};

// Counted in calls of Take that bring neither a new price nor new volumes, not in seconds: the
// fourth such call in a row clears the marks.
constexpr int kMarkedRefreshes = 4;
// Limits the levels kept by TimerReflash. DrawLevelTitle indexes its circled numbers by level
// without a check and depends on that limit.
constexpr int kLevels = 5;

std::vector<MarkedOrder> Unmarked(std::span<const std::int32_t> volumes)
{
    std::vector<MarkedOrder> orders;
    for (const std::int32_t volume : volumes)
        orders.push_back({volume});
    return orders;
}

// Decimals appear only for uneven amounts below ten lots. With a lot of 100, 250 shares give 2.50,
// 300 give 3 and 1250 give 12, as the integer division drops the rest. The lot must not be zero.
std::string LotsText(std::int64_t shares, int lot)
{
    return shares % lot != 0 && shares < 10 * lot ? Format("%4.2f", static_cast<double>(shares) / lot)
                                                  : Format("%d", shares / lot);
}

/// The fixed size of a locked side, or -1. A lock without a size takes the present one.
int LockedSize(bool locked, std::int32_t& stored, int present)
{
    // A stored size up to this counts as none. Locked with 0 stored and 180 present, the call
    // writes 180 through the reference into the settings but still returns -1; the next call
    // returns 180.
    constexpr int kSmallest = 4;
    if (locked && stored > kSmallest)
        return stored;
    if (locked)
        stored = present;
    return -1;
}

}  // namespace

// Compares two states of the queue at one price, front order first. The result begins with the
// filled orders, which `fresh` no longer holds, so it can be longer than `fresh`. From {5, 3, 2}
// to {3, 2, 7}, taking one order away makes the rest match: 5 is Filled, 3 and 2 carry no mark and
// 7 is New.
std::vector<MarkedOrder> CalcABQueueChangeType(std::span<const std::int32_t> before,
                                               std::span<const std::int32_t> fresh)
{
    // Orders are filled from the front and join at the back: find the fewest fills that explain the new queue.
    for (std::size_t filled = 0; filled < before.size() && !fresh.empty(); ++filled) {
        const auto waiting = before.subspan(filled);
        // The size test has to come first, as it keeps the subspan of `fresh` within bounds. The
        // front order may have shrunk, but those behind it must be unchanged.
        if (waiting.size() > fresh.size() || fresh[0] > waiting[0] ||
            !std::ranges::equal(waiting.subspan(1), fresh.subspan(1, waiting.size() - 1)))
            continue;
        // A single smaller order at the end of a longer queue says nothing about those before it.
        if (filled > 0 && waiting.size() == 1 && fresh[0] != waiting[0])
            break;
        std::vector<MarkedOrder> orders;
        for (const std::int32_t volume : before.first(filled))
            orders.push_back({volume, OrderMark::Filled});
        for (std::size_t index = 0; index < fresh.size(); ++index)
            orders.push_back({fresh[index], index < waiting.size() ? OrderMark::None : OrderMark::New});
        // The first fresh order sits right behind the filled ones, hence the index. From {5, 3} to
        // {4, 3} nothing was filled, so entry 0, the 4, is PartlyFilled.
        if (fresh[0] < waiting[0])
            orders[filled].mark = OrderMark::PartlyFilled;
        return orders;
    }
    // Reached when no number of fills explains the change or a list is empty, and also from {5, 3}
    // to {2}, where one smaller order is all there is to match.
    return Unmarked(fresh);
}

CVQWndAB50::~CVQWndAB50() = default;

// TimerReflash calls this on each refresh of a Hong Kong security, so a window that exists is
// kept.
void CVQWndAB50::CreateHKBrokerQueueWnd()
{
    if (m_brokers)
        return;
    m_brokers = MakeWnd<CVQWndHKSecDetailQueue>();
    m_brokers->Create("HKBrokers", this, -1, GetClientRect());
    // What the user chose was read as the window was created: only a window that has never been saved takes the
    // defaults of its kind.
    if (!m_brokers->hostFlag)
        m_brokers->InitilizeSet();
}

void CVQWndAB50::ShownLevel::Take(QueueLevel fresh)
{
    if (fresh.price != level.price) {
        // A level that had no price yet counts as unmoved, so the first data of a security draws
        // no arrow.
        priceMove = level.price == 0 ? 0 : fresh.price > level.price ? 1 : -1;
        orders = Unmarked(fresh.volumes);
        idleRefreshes = 0;
    } else if (fresh.volumes != level.volumes) {
        // New volumes at the same price end the price mark at once, without waiting for the idle
        // count.
        priceMove = 0;
        orders = CalcABQueueChangeType(level.volumes, fresh.volumes);
        // The counter stops at its limit, so the marks are cleared once and later quiet refreshes
        // leave the orders alone.
        idleRefreshes = 0;
    } else if (idleRefreshes < kMarkedRefreshes && ++idleRefreshes == kMarkedRefreshes) {
        priceMove = 0;
        orders = Unmarked(fresh.volumes);
    }
    // Must stay last: the tests above need the former level, and `fresh` is used up by the move.
    level = std::move(fresh);
}

// Keeps pointers, not copies, so both objects must live until they are replaced. The book may be
// null, as ReadQueues then looks elsewhere. Each call with a quote is also a refresh and counts
// towards clearing the marks.
void CVQWndAB50::SetStockHQ(stock_hq* quote, const KrvDynamicData_AB200data* book)
{
    m_quote = quote;
    m_book = book;
    TimerReflash();
}

// Drawing tests only the set for null, so a set must come together with its font and both colour
// tables. All four stay with the caller and must outlive their use here.
void CVQWndAB50::SetAB50Set(VQAB50_Set* set, const VQAB50_Font* font, const VQAB50_Color* color,
                            const FieldColors* fieldColors)
{
    m_set = set;
    m_font = font;
    m_color = color;
    m_fieldColors = fieldColors;
    Invalidate();
}

std::vector<QueueLevel> CVQWndAB50::ReadQueues(bool ask) const
{
    // A book handed in wins over the queues in the quote, and the depth data of the hub comes
    // last. Without a book m_quote must not be null, which TimerReflash ensures.
    if (m_book)
        return QueueLevels(ask ? m_book->ask : m_book->bid);
    if (m_quote->queues) {
        // This source has one level a side, and a zero ends its volumes: {300, 200, 0, 0} yields
        // two orders.
        const OrderQueue& queue = ask ? m_quote->queues->ask : m_quote->queues->bid;
        return {
            {queue.time, queue.price, queue.orderCount, {queue.volumes.begin(), std::ranges::find(queue.volumes, 0)}}};
    }
    const auto book = quotes::GetDepth200(m_quote->code, m_quote->market);
    return book ? QueueLevels(ask ? book->ask : book->bid) : std::vector<QueueLevel>{};
}

void CVQWndAB50::TimerReflash()
{
    if (!m_quote)
        return;
    if (m_quote->market == "HK") {
        CreateHKBrokerQueueWnd();
        if (m_brokers->GetRectInParent() != GetClientRect())
            m_brokers->MoveWindow(GetClientRect());
        m_brokers->ShowWindow();
        m_brokers->SetStockHQ(m_quote);
        ReportLeastWidth(*this, m_leastWidth);
        return;
    }
    // After a change from a Hong Kong security to another, the child would otherwise go on
    // covering the queues.
    if (m_brokers && m_brokers->IsWindowVisible())
        m_brokers->ShowWindow(false);
    ReportLeastWidth(*this, m_leastWidth);
    // Levels of the former security must go first, or Take would compare two unrelated queues and
    // mark their differences as fills and new orders.
    if (std::exchange(m_shownPosition, m_quote->position) != m_quote->position)
        m_asks = m_bids = {};
    for (const bool ask : {true, false}) {
        auto fresh = ReadQueues(ask);
        auto& shown = ask ? m_asks : m_bids;
        // Levels that remain keep their marks and idle count, vanished ones lose them and added
        // ones start blank. The limit also keeps the index into `fresh` valid.
        shown.resize(std::min<std::size_t>(fresh.size(), kLevels));
        for (std::size_t level = 0; level < shown.size(); ++level)
            shown[level].Take(std::move(fresh[level]));
    }
    Invalidate();
}

void CVQWndAB50::OnDraw(CDC& dc)
{
    if (!m_set || (m_quote && m_quote->market == "HK"))
        return;
    CRect rest = GetClientRect();
    // The asks cut their half out of `rest` and the bids get what remains, odd pixel included: of
    // a width of 101 they take 50 and 51.
    DrawSide(dc, true, IsSideBySide() ? rest.CutLeft(rest.Width() / 2) : rest.CutTop(rest.Height() / 2));
    DrawSide(dc, false, rest);
}

void CVQWndAB50::DrawSide(CDC& target, bool ask, const CRect& half) const
{
    const QueueSideColors& colors = ask ? m_color->sell : m_color->buy;
    const CPen separator{ask ? m_color->sellSeparator : m_color->buySeparator, 1, PS_DOT};
    target.FillSolidRect(half, colors.back.front());
    target.FrameRect(half, colors.border);

    CRect rest = half.Deflated(1, 1);
    CDC dc = target.Clipped(rest);
    const auto& levels = ask ? m_asks : m_bids;
    for (int level = 0; m_quote && level < std::ssize(levels) && !rest.IsRectEmpty(); ++level) {
        // A level without orders takes no room, though later levels keep their numbers. The test
        // also keeps a zero count out of the average that DrawLevelTitle divides.
        if (levels[level].level.orderCount <= 0)
            continue;
        if (level > 0)
            dc.Line(rest.TopLeft(), {rest.right, rest.top}, separator);
        rest.top += DrawLevelTitle(dc, ask, level, rest);
        dc.Line(rest.TopLeft(), {rest.right, rest.top}, separator);
        // With orders in columns DrawABQueue returns the bottom of its area. That empties `rest`
        // and ends the loop, so only the first level that has orders is drawn.
        rest.top = DrawABQueue(dc, levels[level], colors, rest.Deflated(0, 2, 0, 0));
    }
}

int CVQWndAB50::DrawLevelTitle(CDC& dc, bool ask, int level, const CRect& area) const
{
    constexpr std::string_view kCircled[kLevels] = {"①", "②", "③", "④", "⑤"};
    const QueueSideColors& colors = ask ? m_color->sell : m_color->buy;
    const auto& [queue, orders, priceMove, idle] = (ask ? m_asks : m_bids)[level];
    const CFont& titleFont = m_font->title.Font();
    const CFont& dataFont = m_font->data.Font();
    // Reserved even while no arrow is drawn, so the price does not jump sideways when the arrow
    // comes and goes.
    const int arrowWidth = dataFont.Height() / 2 + 2;
    const auto colorOf = [&](int fieldId) { return m_fieldColors->Of(fieldId).Text(ColorClass::Rise); };

    const int lot = LotSizeOf(*m_quote);
    // The volumes may list only part of the queue. With 120 orders and 50 volumes their sum would
    // be too small, so the level's volume in the quote's book is used. The 64-bit start value
    // makes the sum run in 64 bits.
    const bool allListed = queue.orderCount <= std::ssize(queue.volumes);
    const std::int64_t total = allListed ? std::accumulate(queue.volumes.begin(), queue.volumes.end(), std::int64_t{0})
                                         : (ask ? m_quote->book.ask : m_quote->book.bid).volumes[level];
    const TitlePiece pieces[] = {
        {.text = Format(Tr(ask ? "卖%s:" : "买%s:", TextGroup::QuoteBoard), kCircled[level]),
         .color = priceMove ? colors.movedTitle : colors.title,
         .font = &titleFont},
        {.text = QuotedPrice(*m_quote, queue.price),
         .color = m_fieldColors->OfChange(queue.price - ScaledPrice((*m_quote)[Field::PreviousClose])),
         .lead = arrowWidth},
        {.text = LotsText(total, lot), .color = colorOf(Field::BidVolume1), .gap = "  "},
        {.text = Format("%d笔", queue.orderCount), .color = colorOf(Field::BidOrders1), .gap = "  "},
        {.text = Format("%4.2f手/笔", static_cast<double>(total) / lot / queue.orderCount),
         .color = colorOf(Field::VolumePerTrade),
         .gap = "  "},
        {.text = SecondsText(queue.time), .color = colorOf(Field::Time), .gap = " "},
    };

    // Laid out first, since a moved price colours the background of every line.
    const int lineHeight = std::max(titleFont.Height(), dataFont.Height()) + 4;
    const int left = area.left + 1, right = area.right - 1;
    std::vector<CPoint> places;
    CPoint at{left, area.top};
    for (const TitlePiece& piece : pieces) {
        const CFont& font = piece.font ? *piece.font : dataFont;
        const int width = piece.lead + font.TextWidth(piece.text);
        // A piece that starts a line is never moved, so one wider than the area does not leave a
        // blank line. With right at 100 and at.x at 80, a gap of 6 and a width of 20 reach 106, so
        // the piece starts the next line without its gap.
        if (at.x > left && at.x + font.TextWidth(piece.gap) + width > right)
            at = {left, at.y + lineHeight};
        else if (at.x > left)
            at.x += font.TextWidth(piece.gap);
        places.push_back(at);
        at.x += width;
    }
    const CRect title{area.left, area.top, area.right, at.y + lineHeight};
    if (priceMove)
        dc.FillSolidRect(title, colors.movedBack);

    for (std::size_t index = 0; index < std::size(pieces); ++index) {
        const TitlePiece& piece = pieces[index];
        dc.SelectObject(piece.font ? *piece.font : dataFont);
        const CRect line{places[index].x, places[index].y, right, places[index].y + lineHeight};
        if (piece.lead > 0 && priceMove)
            DrawTrendArrow(dc, priceMove > 0, line.left, line, dataFont.Height(), m_fieldColors->OfChange(priceMove));
        dc.DrawText(piece.text, {line.left + piece.lead, line.top, line.right, line.bottom}, DT_CELL_LEFT, piece.color);
    }
    return title.Height();
}

/// Returns where the next level may start.
int CVQWndAB50::DrawABQueue(CDC& dc, const ShownLevel& shown, const QueueSideColors& colors, const CRect& area) const
{
    dc.SelectObject(m_font->data.Font());
    const CSize size{dc.TextWidth("88888") + 6, dc.TextHeight()};
    const bool inRows = m_set->ordersInRows;
    // At least one cell a line, or the std::div below would divide by zero in a very small area.
    const int perLine = std::max(inRows ? area.Width() / size.cx : area.Height() / size.cy, 1);

    int index = 0;
    int bottom = area.top;
    const auto drawCell = [&](std::string_view text, OrderMark mark) {
        const auto [line, place] = std::div(index++, perLine);
        const CPoint offset{(inRows ? place : line) * size.cx, (inRows ? line : place) * size.cy};
        const CRect cell = CRect::At(area.TopLeft() + offset, size);
        // The mark's value is the index into both colour tables, so they must follow the order of
        // OrderMark.
        dc.FillSolidRect(cell.Deflated(1, 0), colors.back[static_cast<std::size_t>(mark)]);
        DrawRightAligned(dc, text, cell, cell.right - 2, colors.text[static_cast<std::size_t>(mark)]);
        bottom = cell.bottom + 2;
    };
    for (const MarkedOrder& order : shown.orders)
        drawCell(LotsText(order.volume, LotSizeOf(*m_quote)), order.mark);
    // Compared with the listed volumes, not the drawn orders, since those may include filled ones
    // that are no longer in the queue.
    if (shown.level.orderCount > std::ssize(shown.level.volumes))
        drawCell("...", OrderMark::None);
    return inRows ? bottom : area.bottom;
}

CSize CVQWndAB50::GetLeastSize()
{
    if (m_quote && m_quote->market == "HK")
        return m_brokers ? m_brokers->GetLeastSize() : CSize{};
    if (!m_font)
        return {};
    // The widest pieces of a title: the volume per order, the time, and a queued order.
    constexpr int kFrameAndMargins = 4;
    const CFont& data = m_font->data.Font();
    const int title = m_font->title.Font().TextWidth(Tr("卖①:", TextGroup::QuoteBoard));
    const int side =
        std::max({title, data.TextWidth("8888.88手/笔"), data.TextWidth("88:88:88"), data.TextWidth("88888") + 6}) +
        kFrameAndMargins;
    // Titles wrap between pieces, so the widest piece sets the width rather than the whole title,
    // and two halves side by side need it twice.
    return {IsSideBySide() ? 2 * side : side, 0};
}

void CVQWndAB50::OnSetVQWndDockSize()
{
    if (m_set) {
        SetDockSize(LockedSize(m_set->lockWidth, m_set->lockedWidth, GetClientRect().Width()),
                    LockedSize(m_set->lockHeight, m_set->lockedHeight, GetClientRect().Height()));
    }
}

void CVQWndAB50::OnRButtonUp(UINT, CPoint point)
{
    if (!m_set)
        return;
    CMenu menu;
    menu.Add(kLayoutItems);
    menu.CheckMenuRadioItem(IsSideBySide() ? kSideBySide : kStacked);
    menu.CheckMenuRadioItem(m_set->ordersInRows ? kInRows : kInColumns);
    if (!m_embedded) {
        menu.Add(kLockHeight, "锁定高度").Check(m_set->lockHeight);
        menu.Add(kLockWidth, "锁定宽度").Check(m_set->lockWidth);
        menu.AddSeparator();
    }
    if (Host())
        menu.Add(kProperties, "属性(&R)").Image(StockIcon::Properties);
    // Translates the rows already in the menu, so it has to follow the last Add.
    menu.MapTexts([](std::string_view text) { return Tr(text, TextGroup::QuoteBoard); });
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

bool CVQWndAB50::OnVQProcessor(UINT command, CommandValue)
{
    if (!m_set)
        return false;
    switch (command) {
    case kStacked:
    case kSideBySide:
        // An embedded window stores its arrangement in a field of its own, so a choice there
        // leaves that of the free-standing window alone.
        if (m_embedded)
            m_set->embeddedSideBySide = command == kSideBySide;
        else
            m_set->sideBySide = command == kSideBySide;
        break;
    case kInColumns:
    case kInRows: m_set->ordersInRows = command == kInRows; break;
    case kLockHeight:
        // The present height is stored whether the lock goes on or off, so locking fixes the size
        // seen now and not an older one.
        m_set->lockHeight = !m_set->lockHeight;
        m_set->lockedHeight = GetClientRect().Height();
        break;
    case kLockWidth:
        m_set->lockWidth = !m_set->lockWidth;
        m_set->lockedWidth = GetClientRect().Width();
        break;
    // Changes no setting here, so it returns before the dock is laid out again.
    case kProperties:
        if (BoardHost* host = Host())
            host->ShowBoardProperties("委托队列");
        return true;
    default: return false;
    }
    if (CVQMiniDockCtrl* dock = GetMiniDockCtrl())
        dock->Reflash();
    Invalidate();
    return true;
}

}  // namespace tt::charts
