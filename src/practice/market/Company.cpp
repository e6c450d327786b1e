#include "practice/market/Company.h"

#include "base/Calendar.h"
#include "base/Format.h"

namespace tt::practice {

std::vector<Report> Reports(const Market& market, int id)
{
    const Security& stock = market.Securities()[id];
    std::vector<Report> reports;
    if (!stock.IsStock())
        return reports;

    constexpr int QuarterEnds[] = {331, 630, 930, 1231};
    constexpr int DaysToPublish = 30;
    Dice dice = stock.dice.For("reports");
    const double value = stock.anchor * static_cast<double>(stock.shares);
    const double usualProfit = value / dice.Between(12, 70) / 4;
    const double margin = dice.Between(0.05, 0.25);
    const double leverage = dice.Between(1.3, 3);
    Report report{.shares = stock.shares, .equity = value / dice.Between(1.8, 6)};

    for (int year = YearOf(market.Dates()[stock.firstDay]) - 1;; ++year) {
        report.revenue = report.profit = 0;
        for (const int quarterEnd : QuarterEnds) {
            report.date = year * 10000 + quarterEnd;
            if (AddDays(report.date, DaysToPublish) > market.Date())
                return reports;
            const double profit = usualProfit * (1 + 0.45 * dice.Bell());
            report.profit += profit;
            report.revenue += usualProfit / margin * dice.Between(0.85, 1.15);
            report.equity += profit / 3;
            report.assets = report.equity * leverage;
            for (const Distribution& distribution : market.Distributions(id))
                if (distribution.date <= report.date)
                    report.shares = distribution.sharesAfter;
            reports.push_back(report);
        }
    }
}

std::vector<Headline> Headlines(const Market& market)
{
    constexpr int AnnouncementTime = 83000;
    constexpr int FollowedCompanies = 60;
    std::vector<Headline> headlines;
    for (int id = 0; const Security& stock : market.Securities()) {
        if (stock.IsAShare() && market.Today(id).Suspended()) {
            headlines.push_back({id, market.Date(), AnnouncementTime, stock.name + "：重大事项停牌公告",
                                 Format("%s(%s)正在筹划重大事项，公司股票今日停牌。", stock.name, stock.code)});
        } else if (stock.IsAShare() && stock.sizeRank < FollowedCompanies && !market.Distributions(id).empty()) {
            const Distribution& last = market.Distributions(id).back();
            headlines.push_back({id, last.date, AnnouncementTime, stock.name + "：权益分派实施公告",
                                 Format("%s(%s)每10股派现金%.2f元、送%.0f股，除权除息日为%d。", stock.name, stock.code,
                                        last.cashPerTen, last.bonusPerTen, last.date)});
        }
        ++id;
    }
    std::ranges::stable_sort(headlines, {}, &Headline::date);
    return headlines;
}

}  // namespace tt::practice
