#pragma once

// The numbers of the trading modules' views and resources, in one table: the framework, the trade channel and the
// stored documents know a module by its number, so each is given once and never changes.

#include <algorithm>
#include <array>
#include <string_view>

namespace tt::trading {

struct TradingModuleId {
    std::string_view module;
    int id;
};

inline constexpr TradingModuleId kTradingModuleIds[] = {
    {"StrategyDesk", 4601},  {"FundArbitrage", 4603}, {"RejectDesk", 4604},       {"OptionArbitrage", 4606},
    {"PairDesk", 4607},      {"StockTicket", 4608},   {"CreditTicket", 4609},     {"OptionTicket", 4610},
    {"EtfDesk", 4612},       {"FundBaskets", 4613},   {"LogModule", 4614},        {"DualTicket", 4615},
    {"FuturesTicket", 4616}, {"BasketStore", 4617},   {"BasketOrders", 4618},     {"IndexArbitrage", 4619},
    {"GroupAccounts", 4621}, {"FundGroups", 4622},    {"OptionTicketLite", 4508},
};

consteval bool EachIdOnce()
{
    for (std::size_t i = 0; i < std::size(kTradingModuleIds); ++i)
        for (std::size_t j = i + 1; j < std::size(kTradingModuleIds); ++j)
            if (kTradingModuleIds[i].id == kTradingModuleIds[j].id ||
                kTradingModuleIds[i].module == kTradingModuleIds[j].module)
                return false;
    return true;
}
static_assert(EachIdOnce(), "two trading modules share a number or a name");

/// The number of a module in the table; a module that is not in it does not compile.
consteval int TradingModuleIdOf(std::string_view module)
{
    const auto found = std::ranges::find(kTradingModuleIds, module, &TradingModuleId::module);
    if (found == std::end(kTradingModuleIds))
        throw "the module has no number in kTradingModuleIds";
    return found->id;
}

}  // namespace tt::trading
