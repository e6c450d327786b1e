#include "charts/analysis/wizard/SelectStock.h"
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
    selector.FilterSource("n");
    const auto withN = OfferedCodes();
    selector.FilterSource("l");
    EXPECT_EQ(withN, OfferedCodes());
    EXPECT_FALSE(withN.empty());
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
    EXPECT_EQ(selector.GetSelectedStocks().size(), 4u - std::ranges::count(std::span(offered).first(2), "600000"));
}

}  // namespace
}  // namespace tt::charts
