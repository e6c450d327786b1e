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
/// Something new for the day: a message of the market's time.
Publication MessageAt(int date, int time, int number);

/// The document of a strategy.
TT_API Bytes StrategyDocument(std::string_view description, std::span<const Leg> longLegs,
                              std::span<const Leg> shortLegs);
TT_API Bytes NotificationDocument(std::string_view text);

}  // namespace tt::practice
