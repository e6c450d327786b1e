#pragma once

#include "frameworkapi/quoteengine/Quote.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Requests.h"

namespace tt::charts {

/// Ties a chart to the list that it was opened from, so that paging steps through that list.
class CChartWinLink {
public:
    /// The list's description, which stays its owner's; may be null.
    void SetChartWinInformation(winInformation* list)
    {
        m_list = list;
        m_localFor.reset();
    }
    /// Reads the list's rows, in the server's order once that has answered `request`; subscribes to its class.
    const std::vector<sort_Table>& ReadPriceTable(quotes::RequestId request = quotes::kNoRequest);
    /// The same rows with the server's newest page of `request` put in, for an answer that brings nothing else: the
    /// whole list is read again only when it is no longer the one that its rows were last read for.
    const std::vector<sort_Table>& TakeServerPage(quotes::RequestId request);
    /// Takes up the members of the list's class; true when they have changed.
    bool RefreshClassTable();
    /// Makes the list one of these securities.
    void SetStockTable(std::span<const quotes::VQLPARAM_STOCKCODE> stocks);
    /// Whether the list is one of securities given so, rather than a class's.
    bool HasOwnTable() const { return m_ownTable.has_value(); }
    /// Whether the rows last read stand in the list's own order while the server's is still to come.
    bool AwaitsServerOrder() const { return m_awaitsServer; }
    /// Replaces `quote` by that of the next or previous row, wrapping around, and returns the row; -1 without rows.
    /// A view that is locked to its security must not call it.
    int StepStock(stock_hq& quote, bool forward, quotes::RequestId request = quotes::kNoRequest);

private:
    /// What decides which securities a read lists, and in what order.
    struct ReadFor {
        VQTradeData_StockClassType classType;
        std::int32_t classVersion = 0;
        std::int8_t listKind = 0;
        std::array<std::int8_t, 4> order{};  ///< its mode, direction, N-day period and which value of its field
        std::int32_t orderField = 0;
        GUID orderFieldId;
        bool tradedOnly = false;
        std::int8_t minutePeriod = 0;
        int ownTableVersion = 0;

        bool operator==(const ReadFor&) const = default;
    };

    ReadFor DescribeRead() const;
    /// The rows of the last read, with the server's page of `request` in place of theirs where it has come.
    const std::vector<sort_Table>& PlaceServerPage(quotes::RequestId request);

    winInformation* m_list = nullptr;
    std::vector<sort_Table> m_local;  ///< the last whole read, in the list's own order
    std::optional<ReadFor> m_localFor;
    std::vector<sort_Table> m_rows;
    std::optional<GUID> m_ownTable;
    int m_classVersion = -1;
    int m_ownTableVersion = 0;
    bool m_awaitsServer = false;
};

}  // namespace tt::charts
