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
        // Hong Kong's codes come last; the filters offer its warrants.
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("10001", "HK").has_value(); }, 20000));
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

// A code that the program puts into the box while it has the keys, as a desk puts the ETF it shows, is replaced by the
// one that the user types next, as on the box's focus; where it was, the typed code was added to it.
TEST_F(CodeBox, ACodePutInWhileTheBoxHasTheKeysIsReplacedByTheOneTyped)
{
    box->SetCode({"SH", "510050"});
    Pump();
    Type("600000");
    EXPECT_EQ(box->GetWindowText(), "600000");
}

/// Counts the code box's notices, and the Enter keys that the box leaves to it.
class CodeBoxOwner : public CVQWnd {
public:
    bool actsOnCodes = true;
    int taken = 0;
    int enters = 0;

private:
    bool OnVQProcessor(UINT command, CommandValue argument) override
    {
        if (command != CODE_EDIT_TAKEN)
            return CVQWnd::OnVQProcessor(command, argument);
        ++taken;
        return actsOnCodes;
    }
    bool PreTranslateMessage(MSG& message) override
    {
        enters += message.IsKeyDown(VK_RETURN) ? 1 : 0;
        return false;
    }
};

TEST_F(CodeBox, EnterTakesAPastedCodeWithoutTheList)
{
    CodeBoxOwner owner;
    ASSERT_TRUE(owner.Create("", &Host()));
    owner.MoveWindow({0, 40, 200, 80});
    OwnedWnd<CVQEditStockCode> inner = MakeWnd<CVQEditStockCode>();
    ASSERT_TRUE(inner->Create(&owner, {0, 0, 120, 24}, 1004));
    inner->SetFocus();
    Pump();

    Paste("600000");
    ASSERT_FALSE(inner->DropDown().IsWindowVisible());
    Press(VK_RETURN);
    EXPECT_EQ(owner.taken, 1);
    EXPECT_EQ(owner.enters, 0) << "the owner took the code: Enter was used";
    ASSERT_TRUE(inner->GetCurrentStockCode());
    EXPECT_EQ(inner->GetCurrentStockCode()->code, "600000");

    // An owner that does nothing with codes, such as a dialog, still gets Enter for its default button.
    owner.actsOnCodes = false;
    Press(VK_RETURN);
    EXPECT_EQ(owner.taken, 2);
    EXPECT_EQ(owner.enters, 1);
}

TEST_F(CodeBox, TheListGoesWithItsBox)
{
    // The ways a ticket goes while the list of its code box is open. The list is a window of its own, over all others.
    const std::pair<std::string_view, std::function<void(CWnd&)>> goings[] = {
        {"the ticket is hidden", [](CWnd& ticket) { ticket.ShowWindow(false); }},
        {"the ticket is closed", [](CWnd& ticket) { ticket.DestroyWindow(); }},
        {"the box is hidden", [](CWnd& ticket) { ticket.GetChildren().front()->ShowWindow(false); }},
        {"another program is made active", [this](CWnd&) { SetOtherProgramActive(true); }},
    };
    for (const auto& [name, go] : goings) {
        SCOPED_TRACE(name);
        CodeBoxOwner ticket;
        ASSERT_TRUE(ticket.Create("", &Host()));
        ticket.MoveWindow({0, 40, 200, 80});
        ticket.ShowWindow();
        OwnedWnd<CVQEditStockCode> inner = MakeWnd<CVQEditStockCode>();
        ASSERT_TRUE(inner->Create(&ticket, {0, 0, 120, 24}));
        inner->SetFocus();
        Type("6");
        ASSERT_TRUE(inner->DropDown().IsWindowVisible());
        StepTimers(500);
        ASSERT_TRUE(inner->DropDown().IsWindowVisible()) << "while the ticket is in use";
        go(ticket);
        StepTimers(200);
        EXPECT_FALSE(inner->DropDown().GetStyle() & WS_VISIBLE);
        SetOtherProgramActive(false);
    }
}

/// A security that a search must offer: its code begins so, and it is of that type.
struct Offered {
    std::string_view code;
    std::uint32_t type;
};

struct FilterCase {
    std::string_view name;
    std::function<void(StockCodeEdit&)> set;
    std::string_view typed;
    /// What every offered security must be.
    std::function<bool(std::string_view code, std::uint32_t type)> allowed;
    /// What must be among them; none where nothing may be offered.
    std::vector<Offered> wanted;
};

bool IsAnyOf(std::uint32_t type, std::initializer_list<std::uint32_t> types)
{
    return std::ranges::count(types, TypeOf(type)) > 0;
}

TEST_F(CodeBox, EachFilterOffersItsSecuritiesAndNoOthers)
{
    const auto any = [](std::string_view, std::uint32_t) { return true; };
    const FilterCase cases[] = {
        {"no filter", [](StockCodeEdit&) {}, "100", any, {{"100", SecurityType::StockCall}}},
        {"index futures by type and prefix",
         [](StockCodeEdit& box) {
             box.SetIncludeTypes(SecurityType::IndexFuture);
             box.SetCodePrefixes("IF|IH|IC|if");
         },
         "I",
         [](std::string_view code, std::uint32_t type) {
             return TypeOf(type) == SecurityType::IndexFuture &&
                    (code.starts_with("IF") || code.starts_with("IH") || code.starts_with("IC"));
         },
         {{"IF", SecurityType::IndexFuture}, {"IH", SecurityType::IndexFuture}, {"IC", SecurityType::IndexFuture}}},
        {"one prefix",
         [](StockCodeEdit& box) { box.SetCodePrefixes("IH"); },
         "I",
         [](std::string_view code, std::uint32_t) { return code.starts_with("IH"); },
         {{"IH", SecurityType::IndexFuture}}},
        {"a prefix list that begins with a bar lets all pass",
         [](StockCodeEdit& box) { box.SetCodePrefixes("|IH"); },
         "I",
         any,
         {{"IF", SecurityType::IndexFuture}, {"IH", SecurityType::IndexFuture}}},
        {"options of the option window, 37009",
         [](StockCodeEdit& box) { box.SetIncludeTypes(37009); },
         "100",
         [](std::string_view, std::uint32_t type) {
             return IsAnyOf(type, {SecurityType::StockCall, SecurityType::StockPut});
         },
         {{"100", SecurityType::StockCall}, {"100", SecurityType::StockPut}}},
        {"options and shares of the two-ticket panel",
         [](StockCodeEdit& box) { box.SetIncludeTypes(0x109091); },
         "100",
         [](std::string_view, std::uint32_t type) {
             return IsAnyOf(type, {SecurityType::StockCall, SecurityType::StockPut, SecurityType::AShare});
         },
         {{"100", SecurityType::StockCall}, {"100", SecurityType::StockPut}}},
        {"shares of the two-ticket panel",
         [](StockCodeEdit& box) { box.SetIncludeTypes(0x109091); },
         "600",
         [](std::string_view, std::uint32_t type) {
             return IsAnyOf(type, {SecurityType::StockCall, SecurityType::StockPut, SecurityType::AShare});
         },
         {{"600000", SecurityType::AShare}}},
        {"no futures or options, by digits",
         [](StockCodeEdit& box) { box.SetExcludeTypes(0x7090); },
         "100",
         [](std::string_view, std::uint32_t type) {
             return ClassOf(type) != SecurityClass::Future && ClassOf(type) != SecurityClass::Option;
         },
         {{"10001", SecurityType::CallWarrant}}},
        {"no futures or options, by letters, as a message from a peer",
         [](StockCodeEdit& box) { box.SendMessage(WM_VQPROCESSOR, StockCodeEdit::ExcludeTypes, 0x7090); },
         "IF",
         any,
         {}},
    };
    for (const FilterCase& test : cases) {
        SCOPED_TRACE(test.name);
        auto edit = MakeWnd<CVQEditStockCode>();
        edit->Create(&Host(), {}, 1003);
        edit->MoveWindow({0, 30, 120, 54});
        test.set(*edit);
        edit->SetFocus();
        Type(test.typed);
        const auto matches = edit->DropDown().Matches();
        EXPECT_EQ(edit->DropDown().IsWindowVisible(), !test.wanted.empty());
        for (const KeyMatchLine& match : matches)
            EXPECT_TRUE(test.allowed(match.key.view(), match.type)) << match.key.view();
        for (const Offered& wanted : test.wanted) {
            EXPECT_TRUE(std::ranges::any_of(matches, [&](const KeyMatchLine& match) {
                return match.key.view().starts_with(wanted.code) && TypeOf(match.type) == wanted.type;
            })) << wanted.code;
        }
        EXPECT_EQ(matches.empty(), test.wanted.empty());
    }
}

}  // namespace
}  // namespace tt::charts
