// The warrant screen's code boxes offer what its sides trade as it is typed, over the practice market's codes: the
// stock account's securities and the option account's options.

#include "frameworkapi/quoteengine/Security.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/PracticeCodes.h"
#include "trading/tickets/optionlite/Trade.h"
#include "trading/tickets/optionlite/api/OptionTicketLite.h"

#include <gtest/gtest.h>

namespace tt::trading::optionlite {
namespace {

class CodeSuggestions : public test::UiTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("510050", "SH").has_value(); }, 20000));
        call = test::FirstShanghaiCall();
        ASSERT_FALSE(call.empty()) << "the practice market lists no call on Shanghai";
        ticket.Create({}, &Host(), 1, {0, 0, 1200, 700});
        ticket.Show();
        Pump();
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts"}}};
    std::string call;
    CVQWnd_OptionTicketLite ticket;
};

TEST_F(CodeSuggestions, TheFirstDigitsOfAnOptionsCodeOfferItAndEnterTakesIt)
{
    CVQWnd_Trade* buy = test::FindChild<CVQWnd_Trade>(ticket);
    ASSERT_NE(buy, nullptr);
    // All but the last digit, which several contracts share; the first offered is the lowest code.
    std::string first;
    for (const VQStockCode_Packet& record : quotes::GetDynCodes(Market::SH))
        if (record.code.view().starts_with(call.substr(0, call.size() - 1)) && (first.empty() || record.code < first))
            first = record.code.str();
    TypeFromField(*buy, "代码", {call.substr(0, call.size() - 1)});
    const std::string name = quotes::GetQuoteByCode(first, "SH")->name.str();
    EXPECT_TRUE(WaitUntil([&] { return Shows(*buy, name); })) << first << " " << name;
    EXPECT_TRUE(Shows(*buy, first));
}

}  // namespace
}  // namespace tt::trading::optionlite
