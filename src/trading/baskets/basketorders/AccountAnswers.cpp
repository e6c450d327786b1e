/*
 * Copies one account's answer tables into vectors and finds rows by binary search over sorted
 * keys. Read fills the tables, then BuildIndex sorts one key per row; a lookup returns row
 * numbers, which the caller applies to the matching table. The keys only view text inside the
 * rows, so the tables must stay unchanged once the index is built.
 */
#include "trading/baskets/basketorders/AccountAnswers.h"

#include "trading/core/api/DataMgr.h"

#include <algorithm>

namespace tt::trading::basketorders {

AccountAnswers AccountAnswers::Read(const IDataMgr& queries, bool withPositions)
{
    AccountAnswers answers;
    answers.reports = queries.Rows<struExchangeOrderInfo>();
    answers.deals = queries.Rows<tagAns_Fun1027>();
    answers.cancellable = queries.Rows<tagAns_Fun1025>();
    answers.orders = queries.Rows<tagAns_Fun1024>();
    // Otherwise the table stays empty and PositionOf returns null for every code.
    if (withPositions)
        answers.positions = queries.Rows<tagAns_Fun1023_1>();
    // Comes last because the keys point into the filled rows; returning by value keeps them valid,
    // as a moved vector keeps its buffer.
    answers.BuildIndex();
    return answers;
}

template <class Row, class Text, class Date>
void AccountAnswers::Index::Build(const std::vector<Row>& table, Text text, Date date)
{
    keys.clear();
    keys.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        keys.push_back({text(table[i]), date(table[i]), static_cast<int>(i)});
    // Stable, so that the rows of one key keep the order in which the account gave them.
    std::ranges::stable_sort(keys, std::less<>());
    rows.resize(keys.size());
    std::ranges::transform(keys, rows.begin(), &Key::row);
}

std::span<const int> AccountAnswers::Index::Find(std::string_view text, int date) const
{
    // Comparison ignores `row`, so every row of the key matches. With sorted keys A, A, B from
    // rows 0, 2, 1, looking for A gives offset 0 and length 2: rows 0 and 2. An unknown key gives
    // an empty span.
    const auto [first, last] = std::ranges::equal_range(keys, Key{text, date, 0}, std::less<>());
    return std::span(rows).subspan(static_cast<std::size_t>(first - keys.begin()),
                                   static_cast<std::size_t>(last - first));
}

void AccountAnswers::BuildIndex()
{
    const auto group = [](const struExchangeOrderInfo& row) {
        return row.szOrderGroup.view().substr(0, kGroupCodeLength);
    };
    // Reports are keyed by group alone; the constant date 0 must match the one ReportsOfGroup
    // passes.
    m_reportsByGroup.Build(reports, group, [](const auto&) { return 0; });
    const auto contract = [](const auto& row) { return row.szContractNo.view(); };
    const auto orderDate = [](const auto& row) { return row.nOrderDate; };
    m_deals.Build(deals, contract, orderDate);
    m_cancellable.Build(cancellable, contract, orderDate);
    m_orders.Build(orders, contract, orderDate);
    m_positions.Build(
        positions, [](const tagAns_Fun1023_1& row) { return row.szCode.view(); }, [](const auto&) { return 0; });
}

std::span<const int> AccountAnswers::ReportsOfGroup(std::string_view groupCode) const
{
    // Cut as the keys were, so a full batch code finds its group too.
    return m_reportsByGroup.Find(groupCode.substr(0, kGroupCodeLength), 0);
}

std::span<const int> AccountAnswers::DealsOf(std::string_view contract, int orderDate) const
{
    return m_deals.Find(contract, orderDate);
}

std::span<const int> AccountAnswers::CancellableOf(std::string_view contract, int orderDate) const
{
    return m_cancellable.Find(contract, orderDate);
}

std::span<const int> AccountAnswers::OrdersOf(std::string_view contract, int orderDate) const
{
    return m_orders.Find(contract, orderDate);
}

const tagAns_Fun1023_1* AccountAnswers::PositionOf(std::string_view code) const
{
    // Of several rows with one code, the first that the account gave wins.
    const auto found = m_positions.Find(code, 0);
    return found.empty() ? nullptr : &positions[static_cast<std::size_t>(found.front())];
}

}  // namespace tt::trading::basketorders
