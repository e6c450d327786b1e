/*
 * Produces the rows of a quote list in their order and steps from one security to the next along
 * them. ReadPriceTable sorts locally and remembers in m_localFor what that result was for;
 * TakeServerPage reuses it while that description still holds. Both end in PlaceServerPage, which
 * puts the server's sorted page among the local rows or, until there is one, shows the local rows
 * and sets m_awaitsServer. SetStockTable and RefreshClassTable change the class table that these
 * reads start from.
 */
#include "charts/analysis/api/ChartWinLink.h"

#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Quotes.h"

#include <unordered_set>

namespace tt::charts {
namespace {

StockPosition PositionOf(const stock_hq& quote, bool pastDay)
{
    // A quote of market "MI" is looked up by a code made from its class and place in it. If the
    // lookup fails, the position in the quote itself is used.
    const std::string code =
        quote.market == "MI" ? quotes::OwnIndexCode({quote.classId, quote.classPosition}) : quote.code.str();
    const auto record = (pastDay ? quotes::SearchHistoryCode : quotes::SearchCode)(code, quote.market);
    return record ? record->position : quote.position;
}

/// The server names only the page that was asked for; the other securities stand around it in the local order.
std::vector<sort_Table> FillAroundPage(std::vector<sort_Table> rows, std::span<const sort_Table> local)
{
    // With rows [-, -, C, A] and the local order A, B, C, D, the page is {C, A}; the gaps take B
    // and D, which gives B, D, C, A.
    std::unordered_set<StockPosition> page;
    for (const sort_Table& row : rows)
        if (row.position != kNoPosition)
            page.insert(row.position);
    auto next = local.begin();
    for (sort_Table& row : rows) {
        if (row.position != kNoPosition)
            continue;
        // The search goes on from the last hit, so a local row fills at most one gap.
        next = std::find_if(next, local.end(), [&](const sort_Table& each) {
            return each.position != kNoPosition && !page.contains(each.position);
        });
        if (next != local.end())
            row = *next++;
    }
    // Gaps remain when the local order has too few securities to fill them.
    std::erase_if(rows, [](const sort_Table& row) { return row.position == kNoPosition; });
    return rows;
}

}  // namespace

const std::vector<sort_Table>& CChartWinLink::ReadPriceTable(quotes::RequestId request)
{
    m_local = m_list ? quotes::GetPriceTable(*m_list) : std::vector<sort_Table>();
    // Stored together with m_local; without a list it is empty and equals no description, so
    // TakeServerPage reads anew.
    m_localFor = m_list ? std::optional(DescribeRead()) : std::nullopt;
    return PlaceServerPage(request);
}

const std::vector<sort_Table>& CChartWinLink::TakeServerPage(quotes::RequestId request)
{
    if (!m_list || m_localFor != DescribeRead())
        return ReadPriceTable(request);
    return PlaceServerPage(request);
}

CChartWinLink::ReadFor CChartWinLink::DescribeRead() const
{
    const ListOrder& order = m_list->order();
    // Holds what the local rows depend on. The version of the own table is needed because
    // SetStockTable swaps in a fresh class table, whose changeCount alone need not differ.
    return {.classType = m_list->classType,
            .classVersion = m_list->classTable.changeCount,
            .listKind = m_list->listKind,
            .order = {order.mode, order.direction, order.dayPeriod, order.subIndex},
            .orderField = order.field,
            .orderFieldId = order.fieldId,
            .tradedOnly = m_list->tradedOnly,
            .minutePeriod = m_list->minutePeriod,
            .ownTableVersion = m_ownTableVersion};
}

const std::vector<sort_Table>& CChartWinLink::PlaceServerPage(quotes::RequestId request)
{
    m_awaitsServer = false;
    // The server's order is used just for today's lists with a request, and not for report items
    // or the order of the user's own class.
    if (!m_list || m_list->listKind != ListKind::Today || request == quotes::kNoRequest ||
        m_list->order().field >= kFirstReportItem || m_list->order().ByOwnClass())
        return m_rows = m_local;

    VQTradeData_RecordTable& table = m_list->classTable;
    if (table.sendFlag == 0) {
        // The answer is kept in the table, so a table is subscribed once; an answer of 0 is tried
        // again at the next read.
        table.sendFlag = static_cast<std::int32_t>(
            quotes::SubscribeClass(m_list->classType, request, m_ownTable ? &table : nullptr));
    }
    if (auto sorted = quotes::GetPriceTableRows(*m_list, request); sorted && !sorted->empty())
        return m_rows = FillAroundPage(std::move(*sorted), m_local);
    m_awaitsServer = true;
    return m_rows = m_local;
}

bool CChartWinLink::RefreshClassTable()
{
    constexpr int kMarketsChanged = 2;
    if (m_ownTable || !m_list)
        return m_ownTable.has_value();

    // A reference, so that changeCount below is the one after GetClassCodes has filled the table.
    const VQTradeData_RecordTable& table = m_list->classTable;
    const int answer = quotes::GetClassCodes(m_list->classType, m_list->classTable);
    // With an answer of 0 the stored version stays untouched; otherwise it takes the new count and
    // is compared by its old value.
    if (answer == 0 || std::exchange(m_classVersion, table.changeCount) == table.changeCount)
        return false;
    m_list->classType.markets = table.classType.markets;
    if (answer == kMarketsChanged)
        m_list->classType.selectedMarkets = table.classType.markets;
    return true;
}

void CChartWinLink::SetStockTable(std::span<const quotes::VQLPARAM_STOCKCODE> stocks)
{
    // The id is made once and kept, so later tables count as new contents of the same class.
    if (!m_ownTable)
        m_ownTable = UuidCreate();
    ++m_ownTableVersion;
    if (!m_list)
        return;

    VQTradeData_RecordTable table;
    std::uint32_t markets = 0;
    for (const quotes::VQLPARAM_STOCKCODE& stock : stocks) {
        // Securities without a position are left out and add no market to the mask.
        const StockPosition position = quotes::FillQuoteByCode(stock.code, stock.market, nullptr);
        if (position != kNoPosition) {
            table.members[ListKind::Today].push_back(position);
            markets |= MarketBit(MarketOf(position));
        }
    }
    table.classType = {*m_ownTable, VQTradeData_StockClassType::kWholeDocument, markets, markets};
    table.documentKind = quotes::kOwnTableKind;
    // Must come before the next line, which moves the table away.
    m_list->classType = table.classType;
    m_list->classTable = std::move(table);
}

int CChartWinLink::StepStock(stock_hq& quote, bool forward, quotes::RequestId request)
{
    // The order by a server's field is too dear to ask for at every step.
    if (!m_list || m_rows.empty() || m_list->order().field != kFirstServerField)
        ReadPriceTable(request);
    if (m_rows.empty())
        return -1;

    const bool pastDay = m_list->listKind != ListKind::Today;
    const int count = static_cast<int>(m_rows.size());
    const auto present = std::ranges::find(m_rows, PositionOf(quote, pastDay), &sort_Table::position) - m_rows.begin();
    // With 5 rows, a step back from row 0 gives (0 + 4) % 5 = 4 and a step forward from row 4
    // gives 5 % 5 = 0. A security that is not in the rows leads to row 0 in both directions.
    const int row = present == count ? 0 : static_cast<int>(present + (forward ? 1 : count - 1)) % count;
    if (pastDay)
        quotes::FillHistoryQuote(nullptr, quote, m_rows[row].position);
    else
        quotes::FillQuoteByIndex(m_rows[row].position, nullptr, quote, false);
    return row;
}

}  // namespace tt::charts
