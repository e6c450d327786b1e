#include "trading/tickets/dual/Fills.h"

#include "base/Format.h"
#include "trading/core/api/TradeTexts.h"

#include <cmath>
#include <map>

namespace tt::trading::dual {
namespace {

/// A flag below '0' (none, or a small number) is written as a digit, so that the key stays text.
char KeyChar(char flag)
{
    return flag < '0' ? static_cast<char>(flag + '0') : flag;
}

std::string SummaryKey(std::string_view code, int market, char direction, char first, char second)
{
    return Format("%s%s%c%c%c", code, GetMarketText(market), KeyChar(direction), KeyChar(first), KeyChar(second));
}

template <std::size_t N>
void ClearUnlessShared(FixedText<N>& sum, const FixedText<N>& deal)
{
    if (sum.view() != deal.view())
        sum = {};
}

/// Stock and option deals name their quantities alike; `texts` are those that only a shared value may keep.
template <class Deal, class... Texts>
void MergeDeal(Deal& sum, const Deal& deal, Texts... texts)
{
    sum.nOrderQty += deal.nOrderQty;
    sum.nDealQty += deal.nDealQty;
    sum.nCancelQty += deal.nCancelQty;
    sum.nDealTime = -1;
    sum.szPositionStr = {};
    sum.szContractNo = {};
    sum.szDealNo = {};
    (ClearUnlessShared(sum.*texts, deal.*texts), ...);
}

}  // namespace

std::string FormatSummaryKey(const tagAns_Fun1027& deal)
{
    return SummaryKey(deal.szCode.view(), deal.cMarket, deal.cBsType, deal.cBsSubType, 0);
}

std::string FormatSummaryKey(const tagAns_Fun1342& deal)
{
    return SummaryKey(deal.szCode.view(), deal.cMarket, deal.cDirection, deal.cOpenClose, deal.cCovered);
}

void MergeFillRow(tagAns_Fun1027& sum, const tagAns_Fun1027& deal)
{
    MergeDeal(sum, deal, &tagAns_Fun1027::szExplain, &tagAns_Fun1027::szRemark);
}

void MergeFillRow(tagAns_Fun1342& sum, const tagAns_Fun1342& deal)
{
    MergeDeal(sum, deal, &tagAns_Fun1342::szStatus, &tagAns_Fun1342::szRemark);
}

template <class Deal>
std::vector<Deal> BuildFillsSummary(std::span<const Deal> deals)
{
    struct Group {
        Deal row;
        double amount = 0;  ///< price in ten-thousandths times quantity
    };
    std::map<std::string, Group> groups;
    for (const Deal& deal : deals) {
        const double amount = static_cast<double>(deal.nDealPrice) * deal.nDealQty;
        const auto [group, first] = groups.try_emplace(FormatSummaryKey(deal), Group{deal, amount});
        if (first)
            continue;
        MergeFillRow(group->second.row, deal);
        group->second.amount += amount;
    }
    std::vector<Deal> summary;
    summary.reserve(groups.size());
    for (auto& [key, group] : groups) {
        // Deals of no quantity keep the first deal's price.
        if (group.row.nDealQty != 0)
            group.row.nDealPrice = static_cast<std::int32_t>(std::trunc(group.amount / group.row.nDealQty));
        summary.push_back(group.row);
    }
    return summary;
}

template std::vector<tagAns_Fun1027> BuildFillsSummary(std::span<const tagAns_Fun1027>);
template std::vector<tagAns_Fun1342> BuildFillsSummary(std::span<const tagAns_Fun1342>);

}  // namespace tt::trading::dual
