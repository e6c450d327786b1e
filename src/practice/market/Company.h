#pragma once

#include "practice/market/Market.h"

namespace tt::practice {

/// A quarterly report; the flows are those of the year so far. Money in yuan.
struct Report {
    int date = 0;  ///< the end of the quarter, yyyymmdd
    std::int64_t shares = 0;
    double revenue = 0, profit = 0, equity = 0, assets = 0;
};

/// A piece of news about a company.
struct Headline {
    int id = 0;  ///< of the security
    int date = 0;
    int time = 0;  ///< hhmmss
    std::string title;
    std::string text;
};

/// The reports that a company has published by today, oldest first; none for other securities.
TT_API std::vector<Report> Reports(const Market& market, int id);

/// What companies announced before today's open: suspensions and the latest distributions.
TT_API std::vector<Headline> Headlines(const Market& market);

}  // namespace tt::practice
