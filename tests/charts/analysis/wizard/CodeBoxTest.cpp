#include "charts/analysis/wizard/EditStockCode.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

class CodeBox : public test::UiTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }));
        box->Create(&Host(), {}, 1002);
        box->MoveWindow({0, 0, 120, 24});
        box->SetFocus();
        Pump();
    }

    /// Replaces the whole text, as the user does with Ctrl+A and Ctrl+V.
    void Paste(std::string_view text)
    {
        CopyTextToSysClipboard(text);
        Press('A', Modifier::Ctrl);
        Press('V', Modifier::Ctrl);
        Pump();
    }

    bool Open() const { return box->DropDown().IsWindowVisible(); }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}}};
    OwnedWnd<CVQEditStockCode> box = MakeWnd<CVQEditStockCode>();
};

TEST_F(CodeBox, TypingOpensTheListAndAPastedCodeIsOnlySearchedUnlessTheListIsToOpenAlways)
{
    Type("6");
    EXPECT_TRUE(Open());
    Press(VK_ESCAPE);
    ASSERT_FALSE(Open());

    Paste("600000");
    EXPECT_FALSE(Open());
    ASSERT_TRUE(box->GetCurrentStockCode());
    EXPECT_EQ(box->GetCurrentStockCode()->code, "600000");

    EXPECT_TRUE(box->OnVQProcessor(CVQEditStockCode::OpenAlways, LPARAM{1}));
    Paste("00000");
    EXPECT_TRUE(Open());
    // Today's securities only: the indexes of the same codes are not offered.
    ASSERT_FALSE(box->DropDown().Matches().empty());
    for (const auto& match : box->DropDown().Matches())
        EXPECT_FALSE(IsIndex(match.type)) << match.key.view();
}

}  // namespace
}  // namespace tt::charts
