#pragma once

#include "practice/market/Market.h"

#include <span>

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
/// The report that closed the last full year, whose flows are a whole year's; the newest one while no year has closed.
/// `reports` is not empty.
TT_API const Report& YearReport(std::span<const Report> reports);
/// What a share earned over the year of `YearReport`, on today's shares; 0 without a report.
TT_API double AnnualEarnings(const Market& market, int id);
/// The cash that a share was paid in the year up to today, in yuan.
TT_API double YearDividend(const Market& market, int id);

/// One of the largest holders of a company at a report date.
struct Holding {
    int date = 0;
    int rank = 0;  ///< 1 the largest
    std::string name;
    std::int64_t shares = 0;
    std::int64_t frozenShares = 0;
    std::string shareKind;       ///< such as "流通A股"
    bool ofCirculating = false;  ///< in the list of the circulating shares' holders
};

/// The ten largest holders at each of the last four report dates, oldest date first, largest holder first. The same
/// holders come back from date to date with other holdings, so their ranks move, and now and then one is new.
TT_API std::vector<Holding> Holders(const Market& market, int id);
/// The same dates' ten largest holders of the circulating shares.
TT_API std::vector<Holding> CirculatingHolders(const Market& market, int id);

/// One fund's holding of a company at one of its holders' report dates.
struct FundHolding {
    int date = 0;
    std::string fundCode, fundName;
    std::int64_t shares = 0;
    double fundValue = 0;  ///< the fund's net value, yuan
};

/// The funds' holdings at the holders' report dates, oldest date first: the funds among the largest holders and a few
/// smaller ones below them, which hold the company from report to report with other holdings.
TT_API std::vector<FundHolding> FundHoldings(const Market& market, int id);

/// What the funds together held of a company at one of its holders' report dates.
struct FundStake {
    int date = 0;
    int funds = 0;  ///< how many funds held it
    std::int64_t shares = 0;
    Price price = 0;  ///< the close of the report date
};

/// The funds' holdings of a company added up by report date, oldest first.
TT_API std::vector<FundStake> FundStakes(const Market& market, int id);

/// The company's text of its profile sections, each headed "【name】", as its F10 text file holds it.
TT_API std::string ProfileText(const Market& market, int id);
/// The notes of a company's research: one section headed "【name】" for each of its latest reports, newest first, with
/// its figures beside those of the same quarter a year before.
TT_API std::string ResearchText(const Market& market, int id);

/// The company's documents, one section headed "【name】" each: its articles and its rules of the meetings and of
/// disclosure.
TT_API std::string DocumentsText(const Market& market, int id);

/// What companies announced before today's open: suspensions and the latest distributions.
TT_API std::vector<Headline> Headlines(const Market& market);

}  // namespace tt::practice
