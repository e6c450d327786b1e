#pragma once

// One account's answer rows of a refresh pass, read once for all of its combination orders, and the index through
// which each order finds its own rows.

#include "frameworkapi/tradechannel/LinkRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"

#include <span>
#include <string_view>
#include <vector>

namespace tt::trading {
class IDataMgr;
}

namespace tt::trading::basketorders {

/// The order group of a combination order: the first characters of every batch code that it sends.
inline constexpr std::size_t kGroupCodeLength = 7;

/// A position's shares held and shares that may be sold: the wide fields where the broker fills them.
inline std::int64_t HeldQuantity(const tagAns_Fun1023_1& position)
{
    return position.llHoldQty > 0 ? position.llHoldQty : position.nHoldQty;
}
inline std::int64_t AvailableQuantity(const tagAns_Fun1023_1& position)
{
    return position.llAvailQty > 0 ? position.llAvailQty : position.nAvailQty;
}

class AccountAnswers {
public:
    std::vector<struExchangeOrderInfo> reports;
    std::vector<tagAns_Fun1027> deals;
    std::vector<tagAns_Fun1025> cancellable;
    std::vector<tagAns_Fun1024> orders;
    std::vector<tagAns_Fun1023_1> positions;

    /// Copies each table of the account once; positions only when asked.
    static AccountAnswers Read(const IDataMgr& queries, bool withPositions);
    /// To be called once the tables are filled.
    void BuildIndex();

    /// The reports of one order group, in the order they came.
    std::span<const int> ReportsOfGroup(std::string_view groupCode) const;
    /// The rows of one sent order, known by its contract number and order date.
    std::span<const int> DealsOf(std::string_view contract, int orderDate) const;
    std::span<const int> CancellableOf(std::string_view contract, int orderDate) const;
    std::span<const int> OrdersOf(std::string_view contract, int orderDate) const;
    /// The position of a security, or null.
    const tagAns_Fun1023_1* PositionOf(std::string_view code) const;

private:
    struct Key {
        std::string_view text;
        int date = 0;
        int row = 0;
        auto operator<=>(const Key& other) const
        {
            if (const auto order = text <=> other.text; order != 0)
                return order;
            return date <=> other.date;
        }
        bool operator==(const Key& other) const { return text == other.text && date == other.date; }
    };
    struct Index {
        std::vector<Key> keys;
        std::vector<int> rows;  ///< in the order of the keys

        template <class Row, class Text, class Date>
        void Build(const std::vector<Row>& table, Text text, Date date);
        std::span<const int> Find(std::string_view text, int date) const;
    };

    Index m_reportsByGroup;
    Index m_deals;
    Index m_cancellable;
    Index m_orders;
    Index m_positions;
};

}  // namespace tt::trading::basketorders
