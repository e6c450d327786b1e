/*
 * Drives the stock selector against a running quote plugin, so the tests must hold for whatever
 * securities it delivers. The fixture waits until quotes and a class of members have arrived; only
 * then can a test type a filter, tick rows or set a choice. Offers are read back from the rows of
 * the source list and compared with rules worked out here from the whole quotes.
 */
#include "charts/analysis/wizard/SelectStock.h"
#include "base/Text.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

class SelectStock : public test::UiTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }));
        selector.Create("选择品种", &Host(), 1003, {0, 0, 520, 360});
        selector.Show();
        // The class is asked for again on each poll, because its members may still be arriving.
        // The tests need a list long enough for a filter to narrow.
        ASSERT_TRUE(WaitUntil([this] {
            selector.ShowClass({SystemClassId(1), SystemClassPosition(2), 3, 3, 0});
            return selector.Offered().size() > 100;
        }));
    }

    std::vector<std::string> OfferedCodes()
    {
        std::vector<std::string> codes;
        for (const auto& row : selector.GetSourceList().Rows<SelectedStockRow>())
            codes.push_back(row.code.str());
        return codes;
    }

    // Declared before the selector, so it is constructed first and destroyed last; the window
    // never outlives the terminal it uses.
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}}};
    CVQWndSelectStock selector;
};

TEST_F(SelectStock, TypingNarrowsTheOfferByCodeAndInitials)
{
    selector.FilterSource("6000");
    const auto codes = OfferedCodes();
    ASSERT_FALSE(codes.empty());
    for (const auto& code : codes)
        EXPECT_TRUE(code.starts_with("6000")) << code;
    // N and L count as the same letter, so both must give one offer. The last check keeps two
    // empty offers from passing as equal.
    selector.FilterSource("n");
    const auto withN = OfferedCodes();
    selector.FilterSource("l");
    EXPECT_EQ(withN, OfferedCodes());
    EXPECT_FALSE(withN.empty());
}

TEST_F(SelectStock, TheOfferNarrowsAsTheWholeQuotesOfItsMembersWouldNarrowIt)
{
    // Every security, so that there are initials of letters and digits ("上证50"), and codes with letters.
    selector.ShowClass({SystemClassId(1), SystemClassPosition(1), 3, 3, 0});
    // A copy, so that the filtering below cannot change the list from which the expected offers
    // are worked out.
    const std::vector<SelectedStockRow> members(selector.Offered().begin(), selector.Offered().end());
    ASSERT_GT(members.size(), 100u);
    // The offer of a typed text, by the codes and initials of each member's whole quote.
    const auto byWholeQuotes = [&](std::string text) {
        text = ToLower(text);
        std::ranges::replace(text, 'n', 'l');
        std::vector<std::string> codes;
        for (const SelectedStockRow& member : members) {
            const auto quote = quotes::GetQuoteByIndex(member.position);
            if (!quote)
                continue;
            EXPECT_EQ(quote->name.view(), member.name.view());
            std::string initials = ToLower(quote->initials.view());
            std::ranges::replace(initials, 'n', 'l');
            const std::string code = ToLower(member.code.view());
            // A code matches from its start, initials match anywhere. From two characters on, a
            // code also matches after its second or third character: "0001" finds "600001", whose
            // tail from the third character is "0001". The test for more than three characters
            // keeps substr within the code.
            if (code.starts_with(text) || initials.find(text) != std::string::npos ||
                (text.size() >= 2 && code.size() > 3 &&
                 (code.substr(2).starts_with(text) || code.substr(3).starts_with(text))))
                codes.push_back(member.code.str());
        }
        return codes;
    };
    std::vector<std::string> typed{"6000", "n", "Ln", "0001"};
    for (const SelectedStockRow& member : members) {
        const std::string initials = quotes::GetQuoteByIndex(member.position)->initials.str();
        // Takes at most four texts beyond the fixed ones. The second half of the initials is
        // typed, "50" for "SZ50", so the match has to be found inside them.
        if (std::ranges::any_of(initials, ::isdigit) && std::ranges::any_of(initials, ::isalpha) && typed.size() < 8)
            typed.push_back(initials.substr(initials.size() / 2));
    }
    ASSERT_GT(typed.size(), 4u) << "no initials of letters and digits";
    for (const std::string& text : typed) {
        selector.FilterSource(text);
        auto offered = OfferedCodes();
        auto expected = byWholeQuotes(text);
        EXPECT_FALSE(offered.empty()) << text;
        // An index found by its short code comes first; the others keep the class's order.
        std::ranges::sort(offered);
        std::ranges::sort(expected);
        EXPECT_EQ(offered, expected) << text;
    }
}

TEST_F(SelectStock, ChosenSecuritiesComeBack)
{
    const std::vector<SecurityKey> wanted{{.market = "SH", .code = "600000"}, {.market = "SZ", .code = "000001"}};
    selector.SetSelectedStocks(wanted);
    auto chosen = selector.GetSelectedStocks();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1].code.view(), "000001");

    // A security that is chosen already is not chosen twice.
    selector.FilterSource("6000");
    const auto offered = OfferedCodes();
    ASSERT_GE(offered.size(), 2u);
    selector.GetSourceList().SetCheck(0, true);
    selector.GetSourceList().SetCheck(1, true);
    selector.AddSelected();
    // Two were chosen and two are ticked, so four at most; if 600000 is one of the ticked rows it
    // is already there and three remain.
    EXPECT_EQ(selector.GetSelectedStocks().size(), 4u - std::ranges::count(std::span(offered).first(2), "600000"));
}

}  // namespace
}  // namespace tt::charts
