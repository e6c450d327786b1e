#pragma once

// A list that is given new rows keeps the ticks of its lines on the rows of the same keys.

#include "trading/tickets/common/api/WndBase.h"

#include <set>
#include <string>
#include <vector>

namespace tt::trading::groupaccounts {

/// The keys of the ticked lines.
template <class Row, class Key>
std::set<std::string> TickedKeys(const CVQList_Base& list, const Key& key)
{
    std::set<std::string> keys;
    for (const Row& row : list.Rows<Row>(list.GetCheckedRecords()))
        keys.insert(key(row));
    return keys;
}

/// Shows `rows`, each ticked when its key is among `ticked`.
template <class Row, class Key>
void SetRowsKeepingTicks(CVQList_Base& list, std::vector<Row> rows, const std::set<std::string>& ticked, const Key& key)
{
    std::vector<bool> ticks;
    for (const Row& row : rows)
        ticks.push_back(ticked.contains(key(row)));
    list.SetListData(std::move(rows));
    for (int record = 0; record < std::ssize(ticks); ++record)
        list.SetCheck(record, ticks[record]);
}

}  // namespace tt::trading::groupaccounts
