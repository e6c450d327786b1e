/*
 * Shows the order book as a list centred on the last trade. Ticks come either from the caller or
 * from m_stream; both ways lead through SetListData to Build, which updates m_book, and on to
 * Show, which takes the finished rows and places the cursor. OnGetRecordItemInfo then writes the
 * cells and colours them by the row's level. Timer and stream notices start the same path again,
 * but the timer does nothing while the caller supplies the ticks.
 */
#include "charts/analysis/api/BookLists.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/quoteengine/Security.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {
namespace {

enum ColumnId { kLevel = 1, kPrice, kVolume, kBar };

const std::vector<ListColumn<AskBidRow>>& AskBidColumns()
{
    static const std::vector<ListColumn<AskBidRow>> columns{
        {"序号", 26, &AskBidRow::level, {.id = kLevel}},
        {"价格", 54, &AskBidRow::price, {.id = kPrice}},
        {"数量", 54, &AskBidRow::volume, {.id = kVolume}},
        {"图示", 36, [](const AskBidRow&) { return std::string(); }, {.id = kBar}},
    };
    return columns;
}

std::string BookPriceText(std::int32_t price, int decimals)
{
    // Decimals that a quote does not have write a share's two; four decimals take a wider cell.
    const int shown = decimals == 0 || decimals == 3 || decimals == 4 ? decimals : 2;
    return Format("%*s", shown == 4 ? 6 : 4, RoundedPriceText(price, shown));
}

std::string BookVolumeText(std::int64_t volume, const stock_hq& quote)
{
    // The whole-number division comes before the conversion, so part lots are dropped: 1250 at a
    // lot size of 100 shows 12. A lot size of 0 counts as 1 to avoid dividing by zero.
    if (quote.market != "HK")
        return Format("%1.0f", static_cast<double>(volume / std::max(quote.lotSize, 1)));
    if (volume == 0)
        return {};
    // Thousands are cut and not rounded, so 2500 shows 2K.
    return volume >= 1000 ? Format("%dK", volume / 1000) : Format("%d", volume);
}

}  // namespace

void CVQWndAskBidList::SetListSet(const Colors* colors)
{
    m_colors = colors ? colors : &m_ownColors;
    Invalidate();
}

int CVQWndAskBidList::OnCreate()
{
    SetLockCols(0);
    // A copy is translated, so the shared static table keeps the source titles for the next
    // window.
    auto columns = AskBidColumns();
    for (auto& column : columns)
        column.title = Tr(column.title, TextGroup::DetailColumns);
    SetHeadDef(columns);
    SetListStyle(0x10);
    SetScroll(ScrollMode::Auto, ScrollMode::Never);
    return 0;
}

void CVQWndAskBidList::OnDestroy()
{
    CVQSelectList::OnDestroy();
    m_stream.Close();
}

void CVQWndAskBidList::SetListData(stock_hq* quote, std::span<const VQTickData_Packet> ticks)
{
    m_quote = quote;
    if (!m_quote)
        return;
    if (m_callerTicks) {
        // The caller passes its whole set of ticks at each call, so the book starts afresh instead
        // of adding them twice.
        Build(ticks, true);
        return;
    }
    if (m_quote->position == kNoPosition)
        return;
    if (const TickStream::Reading added = m_stream.Follow(GetSafeHwnd(), *m_quote, TickStream::Kind::Ticks);
        !added.Empty())
        Build(added.ticks, added.whole);
}

void CVQWndAskBidList::Build(std::span<const VQTickData_Packet> ticks, bool reset)
{
    m_levels = quotes::GetMarketKind(m_quote->position >> 16);
    // A value of zero or below means five levels. OnGetRecordItemInfo applies the same rule and
    // must stay in step, or rows would take the colours of the wrong depth.
    m_book.Update(*m_quote, ticks, reset, m_levels > 0 ? m_levels : 5);
    Show();
}

void CVQWndAskBidList::Show()
{
    m_rows = m_book.Rows(*m_quote);
    // Starts at 1 because the bar column divides by it.
    m_largestVolume = 1;
    for (const AskBidRow& row : m_rows.rows)
        m_largestVolume = std::max(m_largestVolume, row.volume);
    SetListDataPointer(m_rows.rows);
    if (!m_rows.rows.empty()) {
        SetFirstLine(std::max(m_rows.middle - GetLinesPerPage() / 2, 0));
        SetCursorLine(m_rows.middle, false);
    }
}

void CVQWndAskBidList::TimerReflash()
{
    if (!m_callerTicks)
        SetListData(m_quote);
}

bool CVQWndAskBidList::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == 0)
        return true;
    if (m_stream.OnNotice(command, quotes::AnswerNotice::From(argument))) {
        TimerReflash();
        return true;
    }
    return CVQSelectList::OnVQProcessor(command, argument);
}

void CVQWndAskBidList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const AskBidRow* row = GetRecordData<AskBidRow>(record);
    if (!row || !m_quote)
        return;
    switch (head.id) {
    case kPrice: cell.text = BookPriceText(row->price, m_quote->decimals); break;
    case kVolume: cell.text = BookVolumeText(row->volume, *m_quote); break;
    // The bar is a percentage of the largest volume shown, so 500 beside a largest of 2000 gives
    // 25.
    case kBar: cell.bar = 100.0 * static_cast<double>(row->volume) / static_cast<double>(m_largestVolume); break;
    default: break;
    }
    const int depth = m_levels > 0 ? m_levels : 5;
    // The order of the tests matters: the cursor wins over everything, and the outer levels are
    // tested before the plain sides. At a depth of 5, level 6 is an outer ask, 3 an ask and -6 an
    // outer bid.
    const TextColors& colors = cell.isCursor         ? m_colors->cursor
                               : row->level == 0     ? m_colors->last
                               : row->level > depth  ? m_colors->outerAsk
                               : row->level > 0      ? m_colors->ask
                               : row->level < -depth ? m_colors->outerBid
                                                     : m_colors->bid;
    cell.textColor = colors.text;
    cell.SetBack(colors.back1);
}

}  // namespace tt::charts
