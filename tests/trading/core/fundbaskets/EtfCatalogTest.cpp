/*
 * Checks how ETF basket files are named, how their lists are judged and described, how ETFs are
 * picked for a broker, and how long the catalog keeps them. The first tests call free functions on
 * records built by the small helpers here. The login tests work on the one CFundBasketsMgr of the
 * process, whose content outlasts a single test, so they clear it through Forget or the closing of
 * the user's document.
 */
#include "trading/core/fundbaskets/EtfCatalog.h"
#include "frameworkapi/framework/Resource.h"
#include "support/trading/TradingTest.h"

#include <gtest/gtest.h>

// Declared by hand with C linkage, which has to match the definition for the linker to find it.
// The login test calls it before asking for the "FundBaskets" resource.
extern "C" std::uint32_t InitilizeResource_DLL();

namespace tt::trading::fundbaskets {
namespace {

using quotes::EtfSubstitution;
using quotes::VQETFCreationRedemptionList;

TEST(EtfKeys, OnlyPlainCodesAndMarketsNameAFile)
{
    // Code and market become parts of a path, so dots and separators are refused in either. The
    // rows also mark the lengths: a code of eight characters passes, one of nine or none does not;
    // markets of two and three letters pass, one and four do not, nor does a digit in them.
    const std::tuple<std::string_view, std::string_view, bool> cases[] = {
        {"510300", "SH", true},     {"159919", "SZ", true},    {"ABC12345", "SZT", true}, {"", "SH", false},
        {"123456789", "SH", false}, {"..\\x", "SH", false},    {"51/300", "SH", false},   {"510300", "S", false},
        {"510300", "SH\\", false},  {"510300", "SHSZ", false}, {"510300", "S1", false},
    };
    for (const auto& [code, market, safe] : cases)
        EXPECT_EQ(IsSafeEtfKey(code, market), safe) << code << " " << market;
    EXPECT_EQ(EtfListPath("510300", "SH"), "basedata\\SH510300.ETF");
}

TEST(EtfKeys, HistoryCopiesOfDifferentDaysHaveDifferentNames)
{
    EXPECT_EQ(EtfHistoryPath("510300", "SH", 20260111), "basedata\\HISETFDetail\\SH510300_20260111.etf");
    // The two days are chosen so that a name without leading zeros would clash: 11 January and 1
    // November would both read 2026111, and one copy would overwrite the other.
    EXPECT_NE(EtfHistoryPath("510300", "SH", 20260111), EtfHistoryPath("510300", "SH", 20261101));
}

// Only the day and the number of components vary, and the components are all alike. The texts
// expected further down are taken from these values, so a change here has to be repeated there.
VQETFCreationRedemptionList List(int tradingDay, int components)
{
    VQETFCreationRedemptionList list{.indexCode = "000300",
                                     .creationCode = "510301",
                                     .publishesIopv = true,
                                     .open = true,
                                     .tradingDay = tradingDay,
                                     .preTradingDay = 20260227,
                                     .unit = 900000,
                                     .nav = 3.85};
    for (int n = 0; n < components; ++n)
        list.components.push_back({.code = "600000",
                                   .name = "浦江银行",
                                   .quantity = 1500,
                                   .substitution = EtfSubstitution::Allowed,
                                   .premiumRatio = 0.1});
    return list;
}

TEST(EtfLists, AListOfAnotherDayOrWithoutComponentsIsFetchedAgain)
{
    EXPECT_EQ(CheckList(List(20260302, 2), 20260302), ListCheck::Good);
    EXPECT_EQ(CheckList(List(20260227, 2), 20260302), ListCheck::WrongDate);
    // The two dates agree, yet zero is no trading day and must not count as a match; otherwise a
    // list without a date would pass while the day itself is not known.
    EXPECT_EQ(CheckList(List(0, 2), 0), ListCheck::WrongDate);
    EXPECT_EQ(CheckList(List(20260302, 0), 20260302), ListCheck::Empty);
}

TEST(EtfLists, TheDescriptionHasItsHeadColumnsAndOneLinePerComponent)
{
    auto list = List(20260302, 2);
    // A substitution with no wording of its own is printed as its number, so the second line shows
    // 9 where the first has 允许, and the columns keep their widths.
    list.components[1].substitution = static_cast<EtfSubstitution>(9);
    const std::string text = DetailText(list);
    for (const std::string_view line :
         {"拟合指数代码=000300\r\n", "申购赎回代码=510301\r\n", "最小申购赎回份额=900000\r\n",
          "是否需要公布IOPV信息=发布\r\n", "基金当天申购赎回状态=允许\r\n", "成份股数量=2\r\n", "T日日期=20260302\r\n",
          "T-1日基金的单位净值=3.85\r\n", "股票代码  股票名称  样本数量  替代标志  保证金率  替代金额\r\n",
          "  600000  浦江银行      1500      允许      0.10      0.00\r\n",
          "  600000  浦江银行      1500         9      0.10      0.00\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

VQStockCode_Packet Etf(std::string_view code, std::string_view market, std::uint32_t type = 35)
{
    VQStockCode_Packet record;
    record.code = code;
    record.market = market;
    record.type = type;
    return record;
}

tagAns_Fun1262 Row(std::uint8_t market, std::string_view code)
{
    return {.cMarket = market, .szCode = code};
}

TEST(EtfLists, ShanghaiCreationCodesAndOtherTypesAreNoEtfs)
{
    // 510301 is the creation code that goes with 510300, not a second fund, and the record of type
    // 16 is a share. The three that remain keep the order in which they came.
    const VQStockCode_Packet records[] = {Etf("510300", "SH"), Etf("510301", "SH"), Etf("159919", "SZ"),
                                          Etf("600000", "SH", 16), Etf("159915", "SZ")};
    std::vector<std::string> codes;
    for (const auto& etf : PickEtfs(records))
        codes.push_back(etf.code.str());
    EXPECT_EQ(codes, (std::vector<std::string>{"510300", "159919", "159915"}));
}

TEST(EtfLists, ABrokerNamesShanghaiEtfsByFiveCharactersAndShenzhenOnesBySix)
{
    const VQStockCode_Packet etfs[] = {Etf("510300", "SH"), Etf("510050", "SH"), Etf("159919", "SZ")};
    // 510301 matches 510300 by its first five characters, 51030. In Shenzhen 159911 and 159919
    // share five as well, but there all six count, so that ETF drops out. 510050 is named twice
    // and listed once, and the result comes sorted by code, in neither the order of the ETFs nor
    // that of the rows.
    const tagAns_Fun1262 rows[] = {Row(TRADE_MARKET_SH, "510301"), Row(TRADE_MARKET_SZ, "159911"),
                                   Row(TRADE_MARKET_SH, "510050"), Row(TRADE_MARKET_SH, "510050")};
    std::vector<std::string> codes;
    for (const auto& etf : NarrowToBroker(etfs, rows))
        codes.push_back(etf.code.str());
    EXPECT_EQ(codes, (std::vector<std::string>{"510050", "510300"}));
    // A row that matches no ETF gives an empty result here. That every ETF is offered in such a
    // case is decided by the catalog, as the last test shows.
    EXPECT_TRUE(NarrowToBroker(etfs, std::span<const tagAns_Fun1262>{&rows[1], 1}).empty());
}

TEST(CrossMarketEtfs, ANewCodeGoesUnderTheFirstEmptyKey)
{
    // Code1 is present but empty, and that gap is the one to fill: appending would leave it, and
    // writing to Code2 would lose 159919.
    IniFile settings("[VQKSETF]\r\nCode0=510300\r\nCode1=\r\nCode2=159919\r\n[VQKJETF]\r\nCode0=513100\r\n");
    CKSKJEtfMgr kinds(settings);
    EXPECT_EQ(kinds.Classify("510300"), ETF_KIND_CROSS_MARKET);
    EXPECT_EQ(kinds.Classify("513100"), ETF_KIND_CROSS_BORDER);
    EXPECT_EQ(kinds.Classify("510050"), ETF_KIND_ORDINARY);

    const std::string shanghaiOnly[] = {"SH", "SH"}, both[] = {"SH", "SZ"};
    EXPECT_FALSE(kinds.LearnCrossMarket("510050", shanghaiOnly, settings));
    EXPECT_TRUE(kinds.LearnCrossMarket("510500", both, settings));
    EXPECT_EQ(settings.GetText("VQKSETF", "Code1"), "510500");
    EXPECT_EQ(settings.GetText("VQKSETF", "Code2"), "159919") << "the stored code is kept";
    EXPECT_EQ(kinds.Classify("510500"), ETF_KIND_CROSS_MARKET);
    // A second manager built from the same settings knows the code too, so it was stored and not
    // merely remembered by the first.
    EXPECT_EQ(CKSKJEtfMgr(settings).Classify("510500"), ETF_KIND_CROSS_MARKET);
}

class EtfCatalogLogins : public test::TradingTest {
protected:
    static std::vector<std::string> Codes(std::span<const VQStockCode_Packet> etfs)
    {
        std::vector<std::string> codes;
        for (const VQStockCode_Packet& etf : etfs)
            codes.emplace_back(etf.code.view());
        return codes;
    }
};

TEST_F(EtfCatalogLogins, ANewLoginListsTheEtfsOfItsOwnQuoteServiceAndForgetsTheLastUsersLinks)
{
    InitilizeResource_DLL();
    CVQResource* resource = GetResourceClass("FundBaskets");
    ASSERT_TRUE(resource);
    CFundBasketsMgr& catalog = CFundBasketsMgr::GetInstance();
    const int link = Account(ACCT_TYPE_STOCK).nLinkId;
    catalog.LoadAllETFs();
    catalog.LoadLinkETFs(link);
    EXPECT_EQ(Codes(catalog.GetAllETFs()), std::vector<std::string>{"510050"});

    // The next user's quote service has another ETF besides.
    resource->OnCloseUserDocument();
    // Added only after the first user's document is closed, so the second load must ask the quote
    // service again instead of reusing the old list.
    quotes.Add("SH", "510300", "沪深ETF", SecurityType::Etf, 3.9);
    catalog.LoadAllETFs();
    EXPECT_EQ(Codes(catalog.GetAllETFs()), (std::vector<std::string>{"510050", "510300"}));
    EXPECT_TRUE(catalog.GetLinkETFs(link).empty()) << "until the link logs in for the next user";

    // That user's session ends as each does, and takes its lists along: the catalog lives as long as the program.
    resource->OnCloseUserDocument();
    EXPECT_TRUE(catalog.GetAllETFs().empty());
}

TEST_F(EtfCatalogLogins, ALinkListsNoEtfUntilItsBrokerHasSaidWhichOnesItOffers)
{
    CFundBasketsMgr& catalog = CFundBasketsMgr::GetInstance();
    // An earlier test may have left lists in the shared catalog, so it is emptied before this one
    // starts and again at its end.
    catalog.Forget();
    quotes.Add("SZ", "159919", "深沪ETF", SecurityType::Etf, 3.9);
    LogInOrOut(registry, LINK_EVENT_LOGIN, "88010003");
    const int link = AccountNamed("88010003").nLinkId;
    catalog.LoadLinkETFs(link);
    EXPECT_TRUE(catalog.GetLinkETFs(link).empty())
        << "a desk that asks as the account logs in would keep a Shenzhen ETF for an account without that market";

    // 88010003 trades in Shanghai only, and its broker offers it the Shanghai ETFs.
    const std::shared_ptr<IDataMgr> queries = registry.GetDataMgr(ACCT_TYPE_STOCK, link);
    // The rows come from the account's own query, and the pump delivers the answer. The test
    // passes them to the catalog itself, which drops the Shenzhen ETF because no row names it.
    ASSERT_TRUE(queries && queries->SendRequest(FUN_ACCOUNT_ETF_LIST));
    Pump();
    catalog.OnLinkETFAnswer(link, queries->Rows<tagAns_Fun1262>());
    EXPECT_EQ(Codes(catalog.GetLinkETFs(link)), std::vector<std::string>{"510050"});

    // A broker whose answer names none of them offers every ETF.
    catalog.LoadLinkETFs(link);
    // The link is loaded anew first, so the earlier narrowing to one ETF does not carry over. With
    // no rows at all both ETFs are listed, which differs from the state before any answer, when
    // the list is empty.
    catalog.OnLinkETFAnswer(link, {});
    EXPECT_EQ(catalog.GetLinkETFs(link).size(), 2u);
    catalog.Forget();
}

}  // namespace
}  // namespace tt::trading::fundbaskets
