// The entry dialog as a user fills it: what it shows for each kind of entry, and the entry that it gives.

#include "info/portfolio/EntryDialog.h"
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
    std::optional<SecurityQuote> Quote(std::string_view, std::string_view code) override
    {
        if (code != "600000")
            return std::nullopt;
        return SecurityQuote{
            .name = "屹宇商贸", .market = "SH", .latest = 12.25, .previousClose = 12.22, .marketSlot = 1};
    }
    std::vector<DayPrice> DayBars(std::string_view, std::string_view) override { return {}; }
};

class EntryDialog : public test::UiTest {
protected:
    EntryDialog()
    {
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
        AnswerModal([&](CWnd& shown) {
            fill(shown);
            ClickText(shown, "确认");
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        return dialog.Entry();
    }

    BookData m_book;
    const FeeTable m_fees = DefaultFeeTable();
    OneSecurity m_prices;
};

TEST_F(EntryDialog, ADividendAndItsTaxAreTheAmountTypedWithoutSharesOrPrice)
{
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
        EXPECT_EQ(entry.quantity, 0);
    }

    // A buy still has its shares and its price; the security's name and price show once the code is left.
    const INVEST_DETAIL buy = Enter(Buy, [&](CWnd& dialog) {
        TypeFromField(dialog, "品种代码:", {"600000"});
        Press(VK_TAB);
        EXPECT_TRUE(Shows(dialog, "屹宇商贸"));
        EXPECT_TRUE(Shows(dialog, "现价:12.2500"));
        TypeFromField(dialog, "买入数量:", {"1000"});
        TypeFromField(dialog, "买入价格:", {"12.00"});
    });
    EXPECT_EQ(buy.quantity, 1000);
    EXPECT_EQ(buy.price, 120000);

    // A quantity longer than any holding stays a buy of the most shares an entry holds, not a sale's sign.
    const INVEST_DETAIL tooMany = Enter(Buy, [&](CWnd& dialog) {
        TypeFromField(dialog, "品种代码:", {"600000"});
        TypeFromField(dialog, "买入数量:", {"99999999999"});
        TypeFromField(dialog, "买入价格:", {"12.00"});
    });
    EXPECT_EQ(tooMany.quantity, INT32_MAX);
    EXPECT_LT(tooMany.amount, 0);
}

TEST_F(EntryDialog, TheBooksDialogsShowTheirTextsInTheInterfaceLanguage)
{
    // Translations are kept under the book's own groups, by their names.
    for (const auto& [text, translated] :
         {std::pair{"输入数据", "录入明细"}, {"科目:", "业务类别:"}, {"印花税率:", "印花税:"}})
        ASSERT_TRUE(IniFile::Update(DataPath("language\\936.ini"), "投资管理/对话框", text, translated));
    SetVFCLanguageCode(kSimplifiedChinese);
    RegisterBookTexts();
    const auto groups = GetLanguageManager().GetGroups();
    for (const auto& [key, vocabulary] : {std::pair{TextGroup::Dialogs, "对话框"}, {TextGroup::Windows, "菜单窗口"}}) {
        const auto group = std::ranges::find(groups, key, &VQFCLanguageGroup::key);
        ASSERT_NE(group, groups.end()) << key;
        EXPECT_EQ(group->className, "投资管理");
        EXPECT_EQ(group->groupName, vocabulary);
    }

    CDialog_Detail entry(m_book, m_fees, {.subject = 0, .date = 20260710}, EntryMode::Add, m_prices);
    AnswerModal([&](CWnd& shown) {
        EXPECT_EQ(shown.GetWindowText(), "录入明细");
        EXPECT_TRUE(Shows(shown, "业务类别:"));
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

}  // namespace
}  // namespace tt::portfolio
