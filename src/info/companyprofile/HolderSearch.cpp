/*
 * Finds the holdings of a named holder in the largest-holder records of many securities.
 * SearchHolders takes the securities one by one, reads their records through the source's
 * callbacks and lets HoldingsIn pick the matching ones, which get their ratios from the capital
 * report in force at the record's date. Matches is the one test of name and date, shared by a full
 * search and by Narrow, so both agree on what a hit is. Bounded prepares a query beforehand:
 * Matches trims the holder's name but not the query's.
 */
#include "info/companyprofile/HolderSearch.h"

#include "base/Text.h"

#include <algorithm>
#include <ranges>

namespace tt::profile {

namespace {

constexpr double kSharesPerCapitalUnit = 10000;  // reports give capital in ten thousand shares
constexpr int kYearsWithoutName = 2;

/// The newest report of the date or before; null when there is none.
const BaseData_BB* ReportAt(std::span<const BaseData_BB> reports, int date)
{
    // This needs the reports sorted oldest first. With reports of 20230630 and 20231231, the date
    // 20240331 gets the second, 20231231 itself also the second, and 20230101 none.
    const auto after = std::ranges::upper_bound(reports, date, {}, &BaseData_BB::date);
    return after == reports.begin() ? nullptr : &*(after - 1);
}

float PerCent(double part, double whole)
{
    return whole > 0 ? static_cast<float>(part / whole * 100) : 0.0f;
}

/// The holding's parts of the capital in force at its date.
void AddRatios(Shareholding& holding, const BaseData_BB* report)
{
    if (!report)
        return;
    // With 10000 units of capital the total is 100,000,000 shares, so a holding of 5,000,000 gives
    // 5 per cent.
    const double total = report->items[ReportItem::TotalShares] * kSharesPerCapitalUnit;
    const double circulating = report->items[ReportItem::CirculatingShares] * kSharesPerCapitalUnit;
    const auto shares = static_cast<double>(holding.shares);
    holding.ratio = PerCent(shares, total);
    // A report holds the circulating shares of its own class; the holding's remark says which class that is.
    float& ofClass = ContainsText(holding.remark, "H")   ? holding.circulatingH
                     : ContainsText(holding.remark, "B") ? holding.circulatingB
                                                         : holding.circulatingA;
    ofClass = PerCent(shares, circulating);
}

}  // namespace

bool Matches(const HolderQuery& query, std::string_view holder, int date)
{
    if (date < query.start || date > query.end)
        return false;
    if (query.name.empty())
        return true;
    const std::string_view name = Trim(holder);
    return !name.empty() && (query.exact ? name == query.name : ContainsText(name, query.name));
}

std::vector<Shareholding> HoldingsIn(const SearchedSecurity& security, std::span<const BaseData_10Holder> holders,
                                     const std::function<std::vector<BaseData_BB>()>& reports, const HolderQuery& query)
{
    std::vector<Shareholding> found;
    std::vector<BaseData_BB> read;
    for (const BaseData_10Holder& record : holders) {
        // Rank 0 is the server's total of a date, no holder.
        if (record.rank == 0 || !Matches(query, record.name.view(), record.date))
            continue;
        // An empty result marks the first hit, so the reports are read at most once per security
        // and not at all without a hit.
        if (found.empty() && reports) {
            read = reports();
            std::ranges::sort(read, {}, &BaseData_BB::date);
        }
        Shareholding& holding = found.emplace_back(Shareholding{
            .date = record.date,
            .rank = record.rank,
            .holderKind = record.kind,
            .holder = std::string(Trim(record.name.view())),
            .shares = static_cast<std::int64_t>(record.shares),
            .frozenShares = static_cast<std::int64_t>(record.frozenShares),
            .remark = record.shareKind.str(),
            .market = security.market,
            .code = security.code,
            .name = security.name,
        });
        AddRatios(holding, ReportAt(read, record.date));
    }
    return found;
}

std::vector<Shareholding> SearchHolders(std::span<const SearchedSecurity> securities, const HolderQuery& query,
                                        const HolderSource& source, std::stop_token stop,
                                        const SearchProgress& progress)
{
    std::vector<Shareholding> results;
    // A stop takes effect between securities; one already being read is finished and reported.
    for (std::size_t done = 0; done < securities.size() && !stop.stop_requested(); ++done) {
        const SearchedSecurity& security = securities[done];
        const std::vector<BaseData_10Holder> holders = source.holders(security);
        const std::size_t before = results.size();
        std::ranges::move(HoldingsIn(
                              security, holders, [&] { return source.reports(security); }, query),
                          std::back_inserter(results));
        // The span points into `results`, which may move when it grows: a receiver that keeps the
        // holdings must copy them during the call.
        if (progress)
            progress(done + 1, security, std::span(results).subspan(before));
    }
    return results;
}

std::vector<Shareholding> Narrow(std::span<const Shareholding> results, const HolderQuery& query)
{
    std::vector<Shareholding> kept;
    std::ranges::copy_if(results, std::back_inserter(kept),
                         [&](const Shareholding& holding) { return Matches(query, holding.holder, holding.date); });
    return kept;
}

HolderQuery Bounded(HolderQuery query)
{
    query.name = std::string(Trim(query.name));
    // An end of 20240630 gives 20220630 as the earliest start; a later start already in the query
    // is kept.
    if (query.name.empty())
        query.start = std::max(query.start, query.end - kYearsWithoutName * 10000);
    return query;
}

}  // namespace tt::profile
