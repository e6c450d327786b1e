#pragma once

// What a desk takes up of a position of an earlier day whose detail was lost: its orders ended with their day, and the
// account's deals of the days since, which carry the batch tag of the order dealt, tell what each leg filled then and
// at what price.

#include "base/Clock.h"
#include "frameworkapi/tradechannel/LinkRecords.h"
#include "frameworkapi/tradechannel/OptionRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/core/api/DataMgr.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/QueryParams.h"

#include <concepts>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tt::trading {

/// The deals of the account from `date` to today, a stock or credit account's (`tagAns_Fun1031`) or an option
/// account's (`tagAns_Fun1339`); nothing until the account has answered this question. The account keeps one answer
/// of the query, which may answer another asker's: one from an earlier date serves, filtered; one from a later date,
/// of other days or of a code is not this answer, and the question goes again.
template <class Deal>
std::optional<std::vector<Deal>> DealsSince(IDataMgr& queries, int date)
{
    using Asked = std::conditional_t<std::same_as<Deal, tagAns_Fun1339>, OptionHistoryParam, HistoryDealsParam>;
    const int today = Clock::Today();
    const auto serves = [&](const DATAPARAM& parameters) {
        const Asked* asked = std::get_if<Asked>(&parameters);
        // An option account's question may name a code, or ask for the page after a position.
        if constexpr (requires { asked->szPositionStr; })
            if (asked && (!asked->szCode.empty() || !asked->szPositionStr.empty()))
                return false;
        return asked && asked->cQueryKind == QUERY_KIND_ALL && asked->nBeginDate <= date && asked->nEndDate >= today;
    };
    auto deals = queries.RowsAnswering<Deal>(serves);
    if (!deals) {
        queries.SendRequestEx(Deal::kQuery.function, 0, Asked{.nBeginDate = date, .nEndDate = today});
        return std::nullopt;
    }
    std::erase_if(*deals, [&](const Deal& deal) { return deal.nDealDate < date; });
    return deals;
}

/// Whether a deal is a fill of an order under `tag` that ended with an earlier day than `today`: a cancellation
/// record fills nothing, and today's orders are the day's to tell.
template <class Deal>
bool IsPastDealUnder(const Deal& deal, std::string_view tag, int today)
{
    return deal.nDealDate < today && deal.cOrderCategory == CATEGORY_NORMAL && deal.szOrderGroup.view() == tag;
}

/// The report that the order of such a deal stands for, as a leg keeps an order that ended with its day; dated as the
/// order where the row tells its date, else as the deal, which a day order shares.
template <class Deal>
struExchangeOrderInfo ReportOfPastDeal(const Deal& deal, unsigned function)
{
    if constexpr (requires { deal.nOrderDate; }) {
        return ReportOfDayOrder(deal, function);
    } else {
        struExchangeOrderInfo report;
        report.nFunction = static_cast<std::int32_t>(function);
        report.nDate = deal.nDealDate;
        report.nTime = deal.nDealTime;
        report.szResult = TRADE_RESULT_OK;
        report.szCode = deal.szCode.view();
        report.cDirection = SideOfDayOrder(deal);
        report.nOrderQty = deal.nOrderQty > 0 ? deal.nOrderQty : deal.nDealQty;
        report.nOrderPrice = deal.nDealPrice;
        report.szOrderGroup = deal.szOrderGroup.view();
        report.szContractNo = deal.szContractNo.view();
        report.cMarket = deal.cMarket;
        return report;
    }
}

}  // namespace tt::trading
