// The warrant screen's code boxes offer what its sides trade as it is typed, over the practice market's codes: the
// stock account's securities and the option account's options.

#include "frameworkapi/quoteengine/Security.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/PracticeCodes.h"
#include "trading/tickets/optionlite/Trade.h"
#include "trading/tickets/optionlite/api/OptionTicketLite.h"

#include "platform/ui/QtBridge.h"

#include <QLineEdit>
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

/// Whether a box shows the whole of its text: with the caret at the end, the text has not scrolled its start away.
bool ShowsWhole(QLineEdit& box)
{
    const auto caret = [&box](qsizetype position) {
        box.setCursorPosition(static_cast<int>(position));
        return box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    };
    const int start = caret(0).left();
    const QRect end = caret(box.text().size());
    return end.left() - start >= box.fontMetrics().horizontalAdvance(box.text()) && end.right() < box.width();
}

TEST_F(CodeSuggestions, LookUpOfAListedOptionsWholeCodeShowsItsNameAndEveryDigit)
{
    const stock_hq quote = *quotes::GetQuoteByCode(call, "SH");
    for (const CRect screen : {CRect{0, 0, 1200, 700}, CRect{0, 0, 900, 560}}) {
        ticket.MoveWindow(screen);
        Pump();
        // The buy side, then the sell side, which the buy side's parent also holds.
        CVQWnd_Trade* buy = test::FindChild<CVQWnd_Trade>(ticket);
        ASSERT_NE(buy, nullptr);
        for (CWnd* child : buy->GetParent()->GetChildren()) {
            auto* side = dynamic_cast<CVQWnd_Trade*>(child);
            if (!side)
                continue;
            const CRect code = FindText(*side, "代码")->rect;
            Click(*side, {code.right + 20, code.CenterPoint().y});
            Press('A', Modifier::Ctrl);
            Type(call);
            ClickText(*side, "查");
            EXPECT_TRUE(WaitUntil([&] { return Shows(*side, quote.name.str()); })) << call << " " << quote.name.str();
            auto* box = platform::WidgetOf(side)->findChild<QLineEdit*>();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text().toStdString(), call);
            EXPECT_TRUE(ShowsWhole(*box)) << "the code box cuts " << call;
        }
    }
}

}  // namespace
}  // namespace tt::trading::optionlite
