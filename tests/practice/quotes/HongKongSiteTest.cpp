/*
 * Asks a Hong Kong company site, built from a practice market, for pages by their web address and
 * searches the returned text. One market, generated on first use and only read afterwards, serves
 * all three tests, with the first Hong Kong stock in it as their subject. What a page says is
 * compared with that market's own quotes, reports and day plans. An address that fits no page must
 * yield an empty optional and not some default page.
 */
#include "practice/quotes/HongKongSite.h"

#include "base/Format.h"
#include "practice/market/Company.h"

#include <gtest/gtest.h>

namespace tt::practice {
namespace {

const Market& SmallMarket()
{
    // Generated on the first call and kept for the whole run; the tests hold const references to
    // it, so none can disturb another.
    static const Market market(MarketSettings{.seed = 7, .stockCount = 400}, 20261228);
    return market;
}

int FirstHongKongCompany(const Market& market)
{
    for (int id = 0; id < std::ssize(market.Securities()); ++id)
        if (market.Securities()[id].exchange == Exchange::HongKong && market.Securities()[id].IsStock())
            return id;
    // The first test asserts on this value before it indexes with the id.
    return -1;
}

TEST(HongKongSite, EveryPageOfACompanyIsThereInEachLanguage)
{
    const Market& market = SmallMarket();
    const int id = FirstHongKongCompany(market);
    ASSERT_GE(id, 0);
    const Security& company = market.Securities()[id];
    const std::string code = company.code;
    const std::string pages[] = {
        "/product/sum%s/su%s.php", "/product/lr%s/lr%s.php", "/product/md%s/ma%s.php",
        "/product/cd%s/cp%s.php",  "/product/cd%s/sh%s.php", "/product/cd%s/pla%s.php",
        "/product/cd%s/bal%s.php", "/product/cd%s/fr%s.php", "/product/cf%s/cf%s.php",
    };
    // A pattern takes the language folder and then the code: for 00001 the first gives
    // /product/sum/chi/su00001.php. Simplified and traditional share the folder /chi and differ
    // only in the site's prefix, so the prefix decides the characters.
    for (const std::string& page : pages) {
        const auto simplified = HongKongSitePage(market, "/quorvanexasim" + Format(page, "/chi", code));
        const auto english = HongKongSitePage(market, "/quorvanexa" + Format(page, "/eng", code));
        const auto traditional = HongKongSitePage(market, "/quorvanexa" + Format(page, "/chi", code));
        ASSERT_TRUE(simplified && english && traditional) << page;
        EXPECT_NE(simplified->find(company.name), std::string::npos) << page;
        EXPECT_NE(english->find(company.englishName), std::string::npos) << page;
        EXPECT_NE(*simplified, *english);
    }
    const auto distributions = HongKongSitePage(market, "/quorvanexa/product/dh/dh.php?language=E&stockcode=" + code);
    ASSERT_TRUE(distributions);
    EXPECT_NE(distributions->find("Ex-date"), std::string::npos);
    const auto ipo = HongKongSitePage(
        market, "/quorvanexasim/product/ipo/pre/getreport.php?language=C&report=ipo&report1=ipos&stockcode=" + code);
    ASSERT_TRUE(ipo);
    EXPECT_NE(ipo->find("上市日期"), std::string::npos);
    // The traditional pages are written in traditional characters.
    const auto result = HongKongSitePage(market, "/quorvanexa/product/lr/chi/lr" + code + ".php");
    // Dereferenced without a check because the loop above has already asserted this very address,
    // as the traditional page of the second pattern.
    EXPECT_NE(result->find("每股盈利"), std::string::npos);
    EXPECT_NE(result->find("營業額"), std::string::npos);
}

TEST(HongKongSite, ThePagesGiveTheFiguresOfTheQuotesAndReports)
{
    const Market& market = SmallMarket();
    const int id = FirstHongKongCompany(market);
    const Security& company = market.Securities()[id];
    const auto summary = HongKongSitePage(market, "/quorvanexasim/product/sum/chi/su" + company.code + ".php");
    ASSERT_TRUE(summary);
    // Prices are whole numbers of which Yuan make one unit, so the division gives the decimal
    // price that the page prints to three places.
    EXPECT_NE(summary->find(Format("%.3f", static_cast<double>(market.Today(id).previousClose) / Yuan)),
              std::string::npos);
    const std::vector<Report> reports = Reports(market, id);
    ASSERT_FALSE(reports.empty());
    const auto profit = HongKongSitePage(market, "/quorvanexasim/product/cd/chi/pla" + company.code + ".php");
    ASSERT_TRUE(profit);
    EXPECT_NE(profit->find(Format("%d", reports.back().date)), std::string::npos);
    EXPECT_NE(profit->find(Format("%.2f", reports.back().profit / 1e6)), std::string::npos);

    // The market data end with the day before: today's close is not known before the close.
    const auto days = HongKongSitePage(market, "/quorvanexasim/product/md/chi/ma" + company.code + ".php");
    ASSERT_TRUE(days);
    EXPECT_EQ(days->find(Format("<td>%d</td>", market.Date())), std::string::npos);
    const std::vector<DayPlan> plans = market.Plans(id);
    // Looks from the newest plan backwards for the first day before the market's date. An
    // unsuccessful reverse search ends at rend, whose base is begin; a hit on the very first plan
    // has the base begin + 1, so the assertion tells them apart.
    const auto before = std::ranges::find_if(
        plans | std::views::reverse, [&](const DayPlan& plan) { return market.Dates()[plan.day] < market.Date(); });
    ASSERT_NE(before.base(), plans.begin());
    EXPECT_NE(days->find(Format("<td>%d</td>", market.Dates()[before->day])), std::string::npos);
}

TEST(HongKongSite, AnAddressThatNamesNoPageOfAHongKongCompanyHasNone)
{
    const Market& market = SmallMarket();
    const Security& company = market.Securities()[FirstHongKongCompany(market)];
    const std::string mainland = [&] {
        for (const Security& security : market.Securities())
            if (security.IsAShare())
                return security.code;
        return std::string();
    }();
    // Each address spoils one thing: the exchange, the code, the prefix, the language, the page or
    // the report's parameters. The bare literals are wrapped in std::string because a braced list
    // needs one element type.
    for (const std::string& address : {
             "/quorvanexasim/product/sum/chi/su" + mainland + ".php",
             std::string("/quorvanexasim/product/sum/chi/su99999.php"),
             "/elsewhere/product/sum/chi/su" + company.code + ".php",
             "/quorvanexasim/product/sum/fra/su" + company.code + ".php",
             "/quorvanexasim/product/xx/chi/su" + company.code + ".php",
             "/quorvanexa/product/ipo/pre/getreport.php?language=C&stockcode=" + company.code,
             std::string("/quorvanexasim/product/sum/chi/su../../etc.php"),
             std::string(),
         })
        EXPECT_FALSE(HongKongSitePage(market, address)) << address;
}

}  // namespace
}  // namespace tt::practice
