#pragma once

#include "net/strategyfetch/api/StrategyMessages.h"
#include "practice/market/Market.h"

namespace tt::practice {

/// One published strategy, message or notification, with its document.
struct Publication {
    strategyfetch::Rqt_sps_stra_baseinfo info;
    Bytes content;  ///< the `tradeinfo` document
};

/// A weighting of one security in a strategy.
struct Leg {
    const Security* security = nullptr;
    double proportion = 0;
};

/// The practice's publications: a few strategies over the largest practice shares, market messages and a
/// notification, as of a trading day.
std::vector<Publication> PublishFor(const Market& market, int date, int time);
/// A market message of the day, told at its hhmmss time; the text follows the "hh:mm " that it starts with.
Publication MessageAt(int date, int time, int number, std::string_view text);
/// A turn of the stock market's day (its open, lunch, resumption and close) and what a message tells of it.
struct MarketTurn {
    int seconds;  ///< after midnight
    std::string_view text;
};
/// The turns after `from` and up to `to`, in seconds after midnight, the earliest first.
TT_API std::vector<MarketTurn> MarketTurnsPassed(int from, int to);

/// The document of a strategy.
TT_API Bytes StrategyDocument(std::string_view description, std::span<const Leg> longLegs,
                              std::span<const Leg> shortLegs);
TT_API Bytes NotificationDocument(std::string_view text);

}  // namespace tt::practice
