// The entry dialog as a user fills it: what it shows for each kind of entry, and the entry that it gives.

#include "info/portfolio/EntryDialog.h"
#include "base/Format.h"
#include "info/portfolio/Book.h"
#include "info/portfolio/FeeDialog.h"
#include "info/portfolio/Fees.h"
#include "info/portfolio/Language.h"

#include "base/IniFile.h"
#include "base/Paths.h"
#include "support/ui/UiTest.h"

namespace tt::portfolio {
namespace {

/// One security, at a price of whole cents.
class OneSecurity : public PriceSource {
public:
    // The market is ignored and the code alone decides, so a test may type any other code, such as
    // 600001, to have a security without a quote.
    std::optional<SecurityQuote> Quote(std::string_view, std::string_view code) override
    {
        if (code != "600000")
            return std::nullopt;
        // The slot 1 agrees with the place that the fixture below gives to Shanghai; the two have
        // to change together.
        return SecurityQuote{
            .name = "屹宇商贸", .market = "SH", .latest = 12.25, .previousClose = 12.22, .marketSlot = 1};
    }
    std::vector<DayPrice> DayBars(std::string_view, std::string_view) override { return {}; }
    // This is the same day as the entries the dialogs start from, so they are entries of the
    // current trading day.
    std::int32_t TradingDate(std::string_view) override { return 20260710; }
};

// GoogleTest builds a new fixture for each test, so entries that one test adds to the book never
// reach another.
class EntryDialog : public test::UiTest {
protected:
    EntryDialog()
    {
        // The position in the array is the market's slot: Shenzhen takes 0 and Shanghai 1.
        // PrepareBook also leaves the book with an account, which the test of refusals takes from
        // the front of the list.
        MarketSlots markets;
        markets[0] = {true, "深圳证券交易所", "SZ"};
        markets[1] = {true, "上海证券交易所", "SH"};
        PrepareBook(m_book, markets);
    }

    /// The entry of that subject that the dialog gives once `fill` has filled it.
    INVEST_DETAIL Enter(int subject, const std::function<void(CWnd&)>& fill)
    {
        const INVEST_DETAIL blank{.subject = static_cast<std::uint8_t>(subject), .date = 20260710};
        CDialog_Detail dialog(m_book, m_fees, blank, EntryMode::Add, m_prices);
        // The answer has to be handed over before DoModal, which returns only once the dialog has
        // closed. The confirming click comes after `fill`, so checks made inside `fill` see the
        // dialog still open.
        AnswerModal([&](CWnd& shown) {
            fill(shown);
            ClickText(shown, "确认");
        });
        // This check does not stop the helper: when the dialog ends otherwise, the test is marked
        // as failed and the caller still gets an entry to compare.
        EXPECT_EQ(dialog.DoModal(), IDOK);
        return dialog.Entry();
    }

    BookData m_book;
    const FeeTable m_fees = DefaultFeeTable();
    OneSecurity m_prices;
};

TEST_F(EntryDialog, ADividendAndItsTaxAreTheAmountTypedWithoutSharesOrPrice)
{
    // `typed` goes into the field and `shown` is the text expected beside it. The sign comes from
    // the subject and not from the user: the tax is typed as 15.05 and booked as -15.05, while the
    // dividend stays 150.50.
    struct Case {
        int subject;
        std::string_view label, typed, shown;
        double amount;
    };
    for (const Case& test : {Case{CashDividend, "派现金额:", "150.50", "150.50(元)", 150.5},
                             Case{IncomeTax, "交所得税:", "15.05", "-15.05(元)", -15.05}}) {
        SCOPED_TRACE(test.label);
        const INVEST_DETAIL entry = Enter(test.subject, [&](CWnd& dialog) {
            TypeFromField(dialog, "品种代码:", {"600000"});
            TypeFromField(dialog, test.label, {test.typed});
            EXPECT_TRUE(Shows(dialog, test.shown));
        });
        EXPECT_DOUBLE_EQ(entry.amount, test.amount);
        EXPECT_EQ(entry.code.view(), "600000");
        // The plus gives the macro a plain value instead of a reference to the member of the
        // entry.
        EXPECT_EQ(+entry.quantity, 0);
    }

    // A buy still has its shares and its price; the security's name and price show once the code is left.
    const INVEST_DETAIL buy = Enter(Buy, [&](CWnd& dialog) {
        TypeFromField(dialog, "品种代码:", {"600000"});
        // Tab moves the focus off the code field, and that is what brings up the name and the
        // price. Without it the two checks that follow would look too early.
        Press(VK_TAB);
        EXPECT_TRUE(Shows(dialog, "屹宇商贸"));
        EXPECT_TRUE(Shows(dialog, "现价:12.2500"));
        TypeFromField(dialog, "买入数量:", {"1000"});
        TypeFromField(dialog, "买入价格:", {"12.00"});
    });
    EXPECT_EQ(+buy.quantity, 1000);
    // Prices are kept as whole ten-thousandths of a yuan: 12.00 x 10000 = 120000.
    EXPECT_EQ(+buy.price, 120000);

    // A quantity longer than any holding stays a buy of the most shares an entry holds, not a sale's sign.
    const INVEST_DETAIL tooMany = Enter(Buy, [&](CWnd& dialog) {
        TypeFromField(dialog, "品种代码:", {"600000"});
        TypeFromField(dialog, "买入数量:", {"99999999999"});
        TypeFromField(dialog, "买入价格:", {"12.00"});
    });
    // 99999999999 does not fit in 32 bits, so the quantity stops at 2147483647. The amount must
    // still be negative, since a buy takes money out.
    EXPECT_EQ(+tooMany.quantity, INT32_MAX);
    EXPECT_LT(+tooMany.amount, 0);
}

TEST_F(EntryDialog, EnterWalksOnFromTheCodeToTheSharesAndThroughTheFieldsToConfirm)
{
    CDialog_Detail dialog(m_book, m_fees, {.subject = Buy, .date = 20260710}, EntryMode::Add, m_prices);
    // The three texts go in one after the other from a single starting field, so the second and
    // third arrive in the right place only if Enter has moved the focus on.
    AnswerModal([&](CWnd& shown) {
        // Each Enter leaves its field for the next: the code for the shares, the shares for the price.
        TypeFromField(shown, "品种代码:", {"600000", "1000", "12.00"});
        EXPECT_TRUE(Shows(shown, "屹宇商贸")) << "the code is taken as Enter leaves it";
        // On through the fees and the remark to "确认", where Enter confirms.
        const auto focused = [] { return CWnd::GetFocus() ? CWnd::GetFocus()->GetWindowText() : std::string(); };
        // The limit of 12 presses ends the walk when the focus never reaches the button, so a
        // broken field order fails the check below instead of looping for ever.
        for (int presses = 0; presses < 12 && focused() != "确认"; ++presses)
            Press(VK_RETURN);
        // A failed ASSERT leaves only this lambda, before the last Enter is sent to whatever field
        // has the focus.
        ASSERT_EQ(focused(), "确认");
        Press(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(Boxes().empty()) << "no Enter on the way confirmed an entry that lacked its shares or price";
    EXPECT_EQ(dialog.Entry().code.view(), "600000");
    EXPECT_EQ(+dialog.Entry().quantity, 1000);
    EXPECT_EQ(+dialog.Entry().price, 120000);
}

TEST_F(EntryDialog, UpGoesBackFromThePriceToTheSharesAndToTheCodeWithTheirStartSelected)
{
    // The entry starts with a code that has no quote and with 1000 shares. Both are replaced on
    // the way back up, so the result shows which fields the Up key reached.
    const INVEST_DETAIL buy = Enter(Buy, [&](CWnd& dialog) {
        TypeFromField(dialog, "品种代码:", {"600001", "1000", "12.00"});
        const auto price = FindText(dialog, "买入价格:");
        ASSERT_TRUE(price);
        // The field has no text of its own to look for, so the click lands 20 to the right of its
        // label, at the label's middle height.
        Click(dialog, {price->rect.right + 20, price->rect.CenterPoint().y});
        // Up has to select what the field holds: typing 2000 then replaces 1000, where an
        // unselected text would keep its digits and give a longer number.
        Press(VK_UP);
        Type("2000");
        Press(VK_UP);
        Type("600000");
    });
    EXPECT_EQ(buy.code.view(), "600000");
    EXPECT_EQ(+buy.quantity, 2000);
    EXPECT_EQ(+buy.price, 120000);
}

TEST_F(EntryDialog, TheBooksDialogsShowTheirTextsInTheInterfaceLanguage)
{
    // Translations are kept under the book's own groups, by their names.
    for (const auto& [text, translated] :
         {std::pair{"输入数据", "录入明细"}, {"科目:", "业务类别:"}, {"印花税率:", "印花税:"}})
        ASSERT_TRUE(IniFile::Update(DataPath("language\\936.ini"), "投资管理/对话框", text, translated));
    // The translations are already in the file when the language is set and the texts are
    // registered, and the dialogs are built after that. They are Chinese words that differ from
    // the built-in ones, so a dialog that passed over the file would be noticed.
    SetVFCLanguageCode(kSimplifiedChinese);
    RegisterBookTexts();
    const auto groups = GetLanguageManager().GetGroups();
    for (const auto& [key, vocabulary] : {std::pair{TextGroup::Dialogs, "对话框"}, {TextGroup::Windows, "菜单窗口"}}) {
        const auto group = std::ranges::find(groups, key, &VQFCLanguageGroup::key);
        // The check has to stop the test here, because the lines below read through the iterator.
        ASSERT_NE(group, groups.end()) << key;
        EXPECT_EQ(group->className, "投资管理");
        EXPECT_EQ(group->groupName, vocabulary);
    }

    CDialog_Detail entry(m_book, m_fees, {.subject = 0, .date = 20260710}, EntryMode::Add, m_prices);
    AnswerModal([&](CWnd& shown) {
        EXPECT_EQ(shown.GetWindowText(), "录入明细");
        EXPECT_TRUE(Shows(shown, "业务类别:"));
        // The old label must be gone as well, or a dialog that showed both would pass.
        EXPECT_FALSE(Shows(shown, "科目:"));
        ClickText(shown, "取消");
    });
    entry.DoModal();
    MarketSlots markets;
    markets[0] = {true, "深圳证券交易所", "SZ"};
    CDialog_SetFee fees(m_fees, markets, "");
    AnswerModal([&](CWnd& shown) {
        EXPECT_TRUE(Shows(shown, "印花税:"));
        ClickText(shown, "取消");
    });
    fees.DoModal();
}

TEST_F(EntryDialog, RefusesAnEntryWithoutWhatItBooksAndASaleOfSharesNotHeld)
{
    const std::int32_t account = m_book.accounts.front().id;
    // The defaults suit most cases: the date is after the buy booked below, and an amount is given
    // only where the subject books money instead of shares. An entry without a code gets no market
    // either.
    const auto entry = [&](int subject, std::string_view code, std::int32_t quantity, std::int32_t price,
                           std::int32_t date = 20260710, double amount = 0) {
        INVEST_DETAIL made{.subject = static_cast<std::uint8_t>(subject), .date = date};
        made.accountId = account;
        made.market = code.empty() ? "" : "SH";
        made.code = code;
        made.quantity = quantity;
        made.price = price;
        made.amount = amount;
        return made;
    };
    // Every case is measured against this holding of 1000 shares from 1 July. It is entry 0 of the
    // journal, the index that one case names as the entry to be replaced.
    ASSERT_TRUE(m_book.AddEntry(entry(Buy, "600000", 1000, 120000, 20260701, -12000)));

    struct Case {
        INVEST_DETAIL entry;
        std::optional<std::string_view> refusal;
        // When set, this is the journal index of the entry being changed, and the shares it
        // brought no longer count as held.
        std::optional<std::size_t> replacing = std::nullopt;
    };
    // The limit is inclusive: selling 1000 of 1000 passes and moving out 1001 does not. The sale
    // dated 30 June finds 0 shares, as the buy is of 1 July. A rights issue may have a price of 0,
    // but a buy may not.
    const Case cases[] = {
        {entry(Buy, "", 0, 0), "请输入品种代码"},
        {entry(Buy, "600000", 0, 120000), "请输入买入数量"},
        {entry(Buy, "600000", 100, 0), "请输入买入价格"},
        {entry(Sell, "600000", 5000, 120000), "卖出数量5000超过持有数量1000，不能卖出"},
        {entry(Sell, "600000", 1000, 120000), std::nullopt},
        {entry(TransferOut, "600000", 1001, 0), "转出数量1001超过持有数量1000，不能转出"},
        // Shares bought later, or by the entry that a change replaces, are not there to sell.
        {entry(Sell, "600000", 100, 120000, 20260630), "卖出数量100超过持有数量0，不能卖出"},
        {entry(Sell, "600000", 100, 120000), "卖出数量100超过持有数量0，不能卖出", 0},
        {entry(RightsIssue, "600000", 300, 0), std::nullopt},
        {entry(CashDividend, "600000", 0, 0), "请输入派现金额"},
        {entry(Deposit, "", 0, 0), "请输入存款金额"},
        {entry(SundryFee, "", 0, 0), "请输入杂费"},
        {entry(Deposit, "", 0, 0, 20260710, 500), std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(Format("%s %s %d", SubjectName(test.entry.subject), test.entry.code.view(), test.entry.quantity));
        const auto refused = EntryRefusal(m_book, test.entry, test.replacing, m_prices);
        // The refusal is turned into a view so that it compares with the table's texts, and
        // `refused` lives long enough for that view to stay valid.
        EXPECT_EQ(refused ? std::optional<std::string_view>(*refused) : std::nullopt, test.refusal);
    }

    // 确认 says so and keeps the dialog open with what was typed.
    CDialog_Detail dialog(m_book, m_fees, {.subject = Sell, .date = 20260710}, EntryMode::Add, m_prices);
    // The fixture's book still holds the 1000 shares here, so 5000 must be refused through the
    // dialog with the same words as in the table above.
    AnswerModal([&](CWnd& shown) {
        TypeFromField(shown, "品种代码:", {"600000"});
        TypeFromField(shown, "卖出数量:", {"5000"});
        TypeFromField(shown, "卖出价格:", {"12.00"});
        ClickText(shown, "确认");
        EXPECT_TRUE(Shows(shown, "卖出数量:"));
    });
    // The refused click must not end the dialog with IDOK, and the message is then read from the
    // last box shown.
    EXPECT_NE(dialog.DoModal(), IDOK);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "卖出数量5000超过持有数量1000，不能卖出");
}

}  // namespace
}  // namespace tt::portfolio
