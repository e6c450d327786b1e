// Keeping an investment book in the terminal, as a user does: the book, a buy with its fees, a sell, the year's
// reports, and all of it again after a restart.

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/portfolio/api/PortfolioCommands.h"
#include "platform/ui/UserScript.h"
#include "practice/market/TradingTime.h"
#include "support/terminal/LiveTerminal.h"

#include <cstdlib>
#include <cstring>
#include <gmock/gmock.h>
#include <set>

namespace tt {
namespace {

/// "从剪贴板中导入数据" of the journal's menu.
constexpr UINT kClipImportCommand = 17460;

/// The book's dates follow the practice market's calendar, that of the index that the book's market value is charted
/// against. The older book's deposit is of a day that the index did not trade, a weekend or a holiday: the last before
/// today with a trading day after it before today. That trading day, which the chart starts at, is the broker
/// statement's; the trades are today's. As 1 January never trades, both deposits lie in one year: on the year's first
/// trading day, the year before.
int ChartStart()
{
    using practice::Calendar;
    int day = practice::LatestTradingDate(AddDays(Clock::Today(), -1), Calendar::Mainland);
    while (practice::IsTradingDate(AddDays(day, -1), Calendar::Mainland))
        day = AddDays(day, -1);
    return day;
}
int FirstEntry()
{
    return AddDays(ChartStart(), -1);
}

/// "2026-12-29", as a line of text gives a date.
std::string Dashed(int date)
{
    return Format("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
}

/// "2026.12.28至2026.12.29", as the titles name a period.
std::string FullPeriod(int first, int last)
{
    const auto dotted = [](int date) { return Format("%d.%02d.%02d", date / 10000, date / 100 % 100, date % 100); };
    return dotted(first) + "至" + dotted(last);
}

/// "26.12.28至26.12.29", as the period tree names a period of the user's own.
std::string Period(int first, int last)
{
    const auto dotted = [](int date) {
        return Format("%02d.%02d.%02d", date / 10000 % 100, date / 100 % 100, date % 100);
    };
    return dotted(first) + "至" + dotted(last);
}

/// What the market value chart shows in its strip for the day under the mouse.
struct Strip {
    int date = 0;
    std::vector<std::string> values;  ///< beside the date
};

class Portfolio : public test::UiTest {
protected:
    Portfolio() : Portfolio(test::LiveTerminal::Options{}.marketOptions) {}
    explicit Portfolio(std::string marketOptions)
        : terminal{*this,
                   {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "Portfolio"},
                    .marketOptions = std::move(marketOptions)}}
    {
    }

    /// A book file of the older program: one account with one deposit, password "abc".
    static bool WriteOlderBook(const Path& file)
    {
        constexpr std::size_t kHead = 436, kAccount = 40, kEntry = 112;
        Bytes bytes(kHead + kAccount + kEntry, 0);
        const std::string banner = "澄岚“启衡”用户投资管理系统数据文件，澄岚信息技术有限公司。";
        std::memcpy(bytes.data(), banner.data(), banner.size());
        const std::uint32_t signature[] = {0x0007A5DD, 0x2929DC83, 0x000AAEDB, 0x000EF87C};
        std::memcpy(bytes.data() + 128, signature, sizeof signature);
        std::memcpy(bytes.data() + 216, "abc", 3);
        const auto put = [&](std::size_t at, std::int32_t value) { std::memcpy(bytes.data() + at, &value, 4); };
        put(236, 1);  // accounts
        put(248, 1);  // journal entries
        put(252, static_cast<std::int32_t>(kHead));
        const std::string name = "老帐号";
        std::memcpy(bytes.data() + kHead, name.data(), name.size());
        put(kHead + 36, 7);
        const std::size_t entry = kHead + kAccount;
        bytes[entry] = 0xFF;   // no market
        bytes[entry + 1] = 8;  // a deposit
        put(entry + 4, 7);
        put(entry + 8, -1);
        put(entry + 12, FirstEntry());
        const double amount = 2000;
        std::memcpy(bytes.data() + entry + 32, &amount, sizeof amount);
        const std::string remark = "老档案存款";
        std::memcpy(bytes.data() + entry + 76, remark.data(), remark.size());
        return static_cast<bool>(ReplaceFile(file, bytes));
    }

    /// The window of this kind among the frame's that has this title.
    template <typename Kind>
    static const Kind* FindWindow(const CWnd& window, std::string_view title)
    {
        for (const CWnd* child : window.GetChildren()) {
            if (const auto* found = dynamic_cast<const Kind*>(child); found && found->GetWindowText() == title)
                return found;
            if (const Kind* found = FindWindow<Kind>(*child, title))
                return found;
        }
        return nullptr;
    }
    static const CVQListCtrl* FindList(const CWnd& window, std::string_view title)
    {
        return FindWindow<CVQListCtrl>(window, title);
    }

    /// Types into the field at the right of a label of the dialog, in place of what it holds.
    void TypeAfter(CWnd& dialog, std::string_view label, std::string_view typed)
    {
        const auto shown = FindText(dialog, label);
        ASSERT_TRUE(shown) << label;
        Click(dialog, {shown->rect.right + 40, shown->rect.CenterPoint().y});
        Press('A', Modifier::Ctrl);
        Type(typed);
    }

    /// Fills the entry dialog with a trade of 600000 and its fees; checks the amount that it shows.
    void EnterTrade(std::string_view quantity, std::string_view price, std::string_view commission,
                    std::string_view stamp, std::string_view transfer, std::string_view amount)
    {
        AnswerModal([=, this](CWnd& dialog) {
            TypeAfter(dialog, "品种代码:", "600000");
            TypeAfter(dialog, "数量:", quantity);
            // The quote's price of whole cents, to four places.
            const auto now = FindText(dialog, "现价:");
            EXPECT_TRUE(now && now->text.ends_with("00")) << (now ? now->text : "no price shown");
            TypeAfter(dialog, "价格:", price);
            TypeAfter(dialog, "手续费率:", commission);
            TypeAfter(dialog, "最低佣金:", "5");
            TypeAfter(dialog, "印花税率:", stamp);
            TypeAfter(dialog, "过户费率:", transfer);
            Press(VK_TAB);
            EXPECT_TRUE(Shows(dialog, amount)) << amount;
            ClickText(dialog, "确认");
        });
    }

    /// The year of the book, from its first entry on, inside the whole time of the period tree: its journal, and the
    /// report of its funds with both deposits.
    void ShowYearsFunds()
    {
        const std::string year = Format("%d年度", YearOf(FirstEntry()));
        ClickText(terminal.Frame(), "系统时间(");
        Press(VK_RIGHT);
        ClickText(terminal.Frame(), year);
        ASSERT_TRUE(terminal.Sees("账单明细（" + year + "）"));
        ClickText(terminal.Frame(), "资金变动表");
        EXPECT_TRUE(terminal.Sees("投资报表（" + year + "）"));
        EXPECT_TRUE(terminal.Sees("52000.00")) << "both deposits of the year";
    }

    /// The market value chart's strip with the mouse at `at`, a point of the plot above its legend.
    Strip StripAt(CPoint at, const test::ShownText& legend)
    {
        MoveMouse(terminal.Frame(), at);
        const std::vector<test::ShownText> texts = Texts(terminal.Frame());
        const auto date = std::ranges::find_if(texts, [&](const test::ShownText& shown) {
            return shown.text.size() == 8 && shown.text.starts_with("20") && shown.rect.top < legend.rect.top;
        });
        Strip shown;
        if (date == texts.end())
            return shown;
        shown.date = std::atoi(date->text.c_str());
        for (const test::ShownText& value : texts)
            if (value.rect.top == date->rect.top && &value != &*date)
                shown.values.push_back(value.text);
        return shown;
    }

    test::LiveTerminal terminal;
};

TEST_F(Portfolio, ABookKeepsItsTradesAndHoldingsOverARestart)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    AnswerModal([&](CWnd& name) { ClickText(name, "确定"); });
    terminal.Choose({"文件", "新建(&N)", "投资管理"});
    ASSERT_TRUE(terminal.Sees("账单明细（全部）"));
    ASSERT_TRUE(terminal.Sees("持股合计"));

    // Into the journal, below its header.
    const auto header = FindText(terminal.Frame(), "本次余额");
    ASSERT_TRUE(header);
    Click(terminal.Frame(), {header->rect.left, header->rect.bottom + 80});
    EnterTrade("1000", "10.00", "3", "1", "1", "-10041.00(元)");
    Press(VK_INSERT);
    ASSERT_TRUE(terminal.Sees("10.041"));
    EXPECT_TRUE(Shows(terminal.Frame(), "上海证券股东"));

    // A sale of half, from a line of text: 13 columns, the fees as amounts.
    CopyTextToSysClipboard(Dashed(Clock::Today()) +
                           ",卖出,6000.00,600000,屹宇商贸,500,12.00,上海证券股东,卖一半,0,0,0,0");
    AnswerModal([&](CWnd& dialog) {
        EXPECT_EQ(dialog.GetWindowText(), "从剪贴板中导入数据");
        ClickText(dialog, "去掉','");
        ClickText(dialog, "识别','");
        ClickText(dialog, "确定");
    });
    AnswerModal([&](CWnd& accounts) { ClickText(accounts, "确定"); });
    ChooseMenu(kClipImportCommand);
    RightClick(terminal.Frame(), {header->rect.left, header->rect.bottom + 80});
    ASSERT_TRUE(terminal.Sees("6000.00")) << "the sale's amount";
    EXPECT_TRUE(terminal.Sees("5020.50")) << "the cost of the half held";

    // Another plug-in's menu of the books, and a broker statement of an earlier day handed to the book through it.
    CMenu books;
    portfolio::FillBookMenu(&books);
    ASSERT_EQ(books.items.size(), 3U);
    EXPECT_EQ(books.items.front().id, portfolio::kFirstBookCommand);
    EXPECT_EQ(books.items.front().text, "投资管理");
    EXPECT_EQ(books.items.back().id, portfolio::kNewBookCommand);
    EXPECT_EQ(books.items.back().text, "新建投资管理");
    portfolio::StatementHead head;
    head.account = "8800123";
    head.currency = 11;
    std::vector<portfolio::StatementRow> rows(1);
    rows[0] = {.subject = portfolio::Deposit, .date = ChartStart(), .amount = 50000};
    rows[0].remark = "银证转帐";
    const portfolio::StatementImport statement{&head, rows};
    portfolio::RunBookMenuCommand(portfolio::kFirstBookCommand, &statement);
    ASSERT_TRUE(terminal.Sees("50000.00")) << "the statement's deposit";
    EXPECT_TRUE(terminal.Sees("8800123"));

    // The totals band's profits on the capital paid in, longer than their column is wide, are shown whole.
    const CVQListCtrl* holdings = FindList(terminal.Frame(), "投资汇总");
    ASSERT_TRUE(holdings);
    const auto profits = FindText(terminal.Frame(), "979.50[");
    ASSERT_TRUE(profits);
    EXPECT_TRUE(profits->text.ends_with("%)]")) << profits->text;
    EXPECT_GE(profits->rect.Width(), holdings->m_listFont.digits.Font().TextWidth(profits->text)) << profits->text;

    // An older program's book file, with its password, brings its account and its entry.
    const Path older = DataRoot() / "older.inv";
    ASSERT_TRUE(WriteOlderBook(older));
    AnswerModal([&](CWnd&) {
        Press('A', Modifier::Ctrl);
        Type(PathText(older));
        Press(VK_RETURN);
    });
    AnswerModal([&](CWnd& password) {
        EXPECT_TRUE(Shows(password, "\"启衡\"投资组名: older"));
        Type("abc");
        ClickText(password, "确定");
    });
    ClickText(terminal.Frame(), "从\"启衡\"导入");
    ASSERT_TRUE(terminal.Sees("2000.00")) << "the older book's deposit";
    EXPECT_TRUE(terminal.Sees("老帐号"));

    // The holdings' menu narrows the journal to the security under its cursor, and widens it again.
    ChooseMenu("显示当前品种明细");
    RightClick(terminal.Frame(), FindText(terminal.Frame(), "5020.50")->rect.CenterPoint());
    EXPECT_TRUE(WaitUntil([&] { return !Shows(terminal.Frame(), "50000.00"); })) << "the deposit is not 600000's";
    EXPECT_TRUE(Shows(terminal.Frame(), "6000.00"));
    ChooseMenu("显示当前帐号资料");
    RightClick(terminal.Frame(), FindText(terminal.Frame(), "5020.50")->rect.CenterPoint());
    EXPECT_TRUE(terminal.Sees("50000.00"));

    // The holdings as text, under the book's title line.
    ChooseMenu("将数据复制到剪贴板");
    RightClick(terminal.Frame(), FindText(terminal.Frame(), "5020.50")->rect.CenterPoint());
    const std::string copied = GetTextFromSysClipboard();
    EXPECT_TRUE(copied.starts_with("我的投资持仓(全部)\r\n证券代码\t")) << copied;
    EXPECT_NE(copied.find("600000\t"), std::string::npos) << copied;

    // A period of the user's own, from the book's first record to its last, in the period tree's menu.
    AnswerModal([&](CWnd& dates) {
        EXPECT_EQ(dates.GetWindowText(), "增加时间段");
        ClickText(dates, "确定");
    });
    ChooseMenu("增加自设时间段");
    RightClick(terminal.Frame(), FindText(terminal.Frame(), "本星期")->rect.CenterPoint());
    const std::string period = Period(FirstEntry(), Clock::Today());
    ASSERT_TRUE(terminal.Sees(period));
    EXPECT_TRUE(terminal.Sees("账单明细（" + FullPeriod(FirstEntry(), Clock::Today()) + "）"))
        << "the period applies at once";

    // The tool bar's "属性": the trees', the chart's and the reports' settings.
    ClickText(terminal.Frame(), "属性");
    ASSERT_TRUE(WaitUntil([] { return GetPropertyWindowGrid() != nullptr; }));
    EXPECT_TRUE(WaitUntil([this] { return Shows(*GetPropertyWindowGrid(), "帐号行距:"); }));
    EXPECT_TRUE(Shows(*GetPropertyWindowGrid(), "显示证券市值"));
    EXPECT_TRUE(Shows(*GetPropertyWindowGrid(), "报表显示"));

    // The reports of the tabs under the lists, and the market value against the index.
    ClickText(terminal.Frame(), "交易盈亏表");
    ASSERT_TRUE(terminal.Sees("期末成本价")) << "the report's heads";
    EXPECT_TRUE(terminal.Sees("投资报表（" + FullPeriod(FirstEntry(), Clock::Today()) + "）"));
    EXPECT_TRUE(terminal.Sees("600000")) << "the security bought and half sold is listed";
    EXPECT_TRUE(terminal.Sees("979.50")) << "with its realized profit";
    ClickText(terminal.Frame(), "资金变动表");
    EXPECT_TRUE(terminal.Sees("存入资金"));
    EXPECT_TRUE(terminal.Sees("52000.00")) << "the statement's deposit and the older book's";
    ClickText(terminal.Frame(), "资产状况表");
    EXPECT_TRUE(terminal.Sees("总资产"));
    ClickText(terminal.Frame(), "市值变化");
    EXPECT_TRUE(terminal.Sees("总市值"));
    EXPECT_TRUE(terminal.Sees("证券市值"));
    EXPECT_TRUE(terminal.Sees("上证指数"));
    // It reaches back to the index day after the book's first entry, though only today's bars were stored: the strip
    // shows that day under the mouse at the plot's left, beside the values of the day, with both deposits as its cash.
    const auto legend = FindText(terminal.Frame(), "图例:");
    ASSERT_TRUE(legend);
    const CPoint plotStart{legend->rect.left - 60 + 86, legend->rect.top - 40};
    const auto strip = [&] { return StripAt(plotStart, *legend); };
    EXPECT_TRUE(WaitUntil([&] { return strip().date == ChartStart(); })) << strip().date << ", not " << ChartStart();
    EXPECT_THAT(strip().values, testing::Contains("52000.00")) << "the first day's total";
    ClickText(terminal.Frame(), "持股状况");
    EXPECT_TRUE(terminal.Sees("持股合计"));

    ShowYearsFunds();

    terminal.Restart();
    Pump();
    ASSERT_TRUE(terminal.Sees("账单明细（全部）"));
    EXPECT_TRUE(terminal.Sees("-10041.00"));
    EXPECT_TRUE(terminal.Sees("6000.00"));
    EXPECT_TRUE(terminal.Sees("5020.50"));
    EXPECT_TRUE(terminal.Sees("50000.00"));
    EXPECT_TRUE(terminal.Sees("2000.00"));
    EXPECT_TRUE(terminal.Sees(period)) << "the custom period is kept with the book";
    ShowYearsFunds();
}

TEST_F(Portfolio, TheTreesMenusFollowWhatTheyChoose)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    AnswerModal([&](CWnd& name) { ClickText(name, "确定"); });
    terminal.Choose({"文件", "新建(&N)", "投资管理"});
    ASSERT_TRUE(terminal.Sees("账单明细（全部）"));
    const auto inPeriods = [&] { return FindText(terminal.Frame(), "本星期")->rect.CenterPoint(); };
    const auto account = [&] { return FindText(terminal.Frame(), "我的资金帐号")->rect.CenterPoint(); };

    // A period of the user's own is titled with its years in full, as every other period is.
    AnswerModal([&](CWnd& dates) { ClickText(dates, "确定"); });
    ChooseMenu("增加自设时间段");
    RightClick(terminal.Frame(), inPeriods());
    const std::string today = FullPeriod(Clock::Today(), Clock::Today());
    ASSERT_TRUE(terminal.Sees(Period(Clock::Today(), Clock::Today())));
    EXPECT_TRUE(terminal.Sees("账单明细（" + today + "）"));

    // The period tree's menu opens the settings, as the account tree's does.
    ChooseMenu("属性(&R)");
    RightClick(terminal.Frame(), inPeriods());
    ASSERT_TRUE(WaitUntil([] { return GetPropertyWindowGrid() != nullptr; }));
    EXPECT_TRUE(WaitUntil([this] { return Shows(*GetPropertyWindowGrid(), "时段行距:"); }));

    // Deleting the period in force leaves no title or figures of it behind: the whole span takes its place.
    ChooseMenu("删除时间段");
    RightClick(terminal.Frame(),
               FindText(terminal.Frame(), Period(Clock::Today(), Clock::Today()))->rect.CenterPoint());
    EXPECT_TRUE(WaitUntil([&] { return !Shows(terminal.Frame(), Period(Clock::Today(), Clock::Today())); }));
    EXPECT_TRUE(terminal.Sees("持仓表（" + today + "）")) << "the whole span, from today";
    const auto* periods = FindWindow<CTreeCtrl>(terminal.Frame(), "投资时间");
    ASSERT_TRUE(periods);
    EXPECT_TRUE(periods->GetItemText(periods->GetSelectedItem()).starts_with("系统时间("))
        << "the whole span is the period in force";

    // A closed account keeps its shareholder codes out of the tree; a double click opens it and brings them back.
    ASSERT_TRUE(terminal.Sees("上海证券股东"));
    ChooseMenu("关闭[我的资金帐号]");
    RightClick(terminal.Frame(), account());
    EXPECT_TRUE(WaitUntil([&] { return !Shows(terminal.Frame(), "上海证券股东"); }));
    DoubleClick(terminal.Frame(), account());
    EXPECT_TRUE(terminal.Sees("上海证券股东"));

    // A new account is chosen at once, ready for its entries.
    AnswerModal([&](CWnd& dialog) {
        Type("第二帐号");
        ClickText(dialog, "确定");
    });
    ChooseMenu("新建资金帐号");
    RightClick(terminal.Frame(), account());
    ASSERT_TRUE(terminal.Sees("第二帐号"));
    const auto* accounts = FindWindow<CTreeCtrl>(terminal.Frame(), "投资帐号");
    ASSERT_TRUE(accounts);
    EXPECT_EQ(accounts->GetItemText(accounts->GetSelectedItem()), "第二帐号");

    // "/" opens the same menu from the keyboard, for the account chosen.
    ChooseMenu("关闭[第二帐号]");
    Click(terminal.Frame(), FindText(terminal.Frame(), "第二帐号")->rect.CenterPoint());
    Type("/");
    EXPECT_TRUE(terminal.Sees("第二帐号(关闭)"));

    // A renamed shareholder code fills its record, 35 bytes, and no more.
    constexpr std::string_view kLongCode = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd",
                               kStoredCode = kLongCode.substr(0, 35);
    AnswerModal([&](CWnd& name) {
        Press('A', Modifier::Ctrl);
        Type(kLongCode);
        ClickText(name, "确定");
    });
    ChooseMenu("重命名[上海证券股东]");
    RightClick(terminal.Frame(), FindText(terminal.Frame(), "上海证券股东")->rect.CenterPoint());
    ASSERT_TRUE(terminal.Sees(kStoredCode));
    EXPECT_FALSE(Shows(terminal.Frame(), kLongCode.substr(0, 36)));

    terminal.Restart();
    Pump();
    EXPECT_TRUE(terminal.Sees("第二帐号")) << "the new account is kept";
    EXPECT_TRUE(terminal.Sees(kStoredCode)) << "the account opened again is kept open, with its code renamed";
    EXPECT_FALSE(Shows(terminal.Frame(), Period(Clock::Today(), Clock::Today()))) << "the deleted period stays deleted";
}

TEST_F(Portfolio, TwoOpenBooksAreToldApartByTheirTabs)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    for (const std::string_view name : {"家庭账本", "退休账本"}) {
        AnswerModal([&](CWnd& dialog) {
            Press('A', Modifier::Ctrl);
            Type(name);
            ClickText(dialog, "确定");
        });
        terminal.Choose({"文件", "新建(&N)", "投资管理"});
        EXPECT_TRUE(terminal.Sees(Format("%s - 账单明细（全部）", name))) << "the tab names its book";
    }
    EXPECT_TRUE(terminal.Sees("家庭账本 - 账单明细（全部）")) << "the first book's tab keeps its name";
}

TEST_F(Portfolio, ACopyOfTheJournalImportsBackAsItWent)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    AnswerModal([&](CWnd& name) { ClickText(name, "确定"); });
    terminal.Choose({"文件", "新建(&N)", "投资管理"});
    ASSERT_TRUE(terminal.Sees("账单明细（全部）"));
    const auto header = FindText(terminal.Frame(), "本次余额");
    ASSERT_TRUE(header);
    const CPoint inJournal{header->rect.left, header->rect.bottom + 80};
    Click(terminal.Frame(), inJournal);
    EnterTrade("1000", "10.00", "3", "1", "1", "-10041.00(元)");
    Press(VK_INSERT);
    ASSERT_TRUE(terminal.Sees("10.041"));

    // The copy goes back in with the dialog's first settings: its line of heads places the columns.
    const auto shown = [&](std::string_view text) {
        return std::ranges::count(Texts(terminal.Frame()), text, &test::ShownText::text);
    };
    const auto amounts = shown("-10041.00");
    ChooseMenu("将数据复制到剪贴板");
    RightClick(terminal.Frame(), inJournal);
    EXPECT_TRUE(GetTextFromSysClipboard().starts_with("序号\t发生日期\t")) << GetTextFromSysClipboard();
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "屹宇商贸"));
        ClickText(dialog, "确定");
    });
    AnswerModal([&](CWnd& accounts) { ClickText(accounts, "确定"); });
    ChooseMenu(kClipImportCommand);
    RightClick(terminal.Frame(), inJournal);
    ASSERT_TRUE(terminal.Sees("2000")) << "the shares after the copied buy";
    EXPECT_TRUE(terminal.Sees("-20082.00")) << "the balance after both buys, fees included";
    EXPECT_EQ(shown("-10041.00"), amounts + 1) << "the copied buy's amount";
    EXPECT_EQ(shown(DateText(Clock::Today())), 2) << "on the buy's date";
    EXPECT_EQ(shown("30.00"), 2) << "the commission, as an amount";

    terminal.Restart();
    Pump();
    ASSERT_TRUE(terminal.Sees("-20082.00"));
    EXPECT_EQ(shown("-10041.00"), amounts + 1);
}

/// 5 October 2026: the mainland is shut for its National Day week, which began after the 30th of September; Hong Kong
/// trades, and the practice market's day is Hong Kong's.
class PortfolioOnAMainlandHoliday : public Portfolio {
protected:
    PortfolioOnAMainlandHoliday() : Portfolio("--stocks 200 --start 20261005100000") {}
};

TEST_F(PortfolioOnAMainlandHoliday, TheIndexChartEndsOnTheMainlandsLastTradingDay)
{
    ASSERT_TRUE(terminal.Sees("000002"));
    AnswerModal([&](CWnd& name) { ClickText(name, "确定"); });
    terminal.Choose({"文件", "新建(&N)", "投资管理"});
    ASSERT_TRUE(terminal.Sees("账单明细（全部）"));
    portfolio::StatementHead head;
    head.account = "8800123";
    head.currency = 11;
    std::vector<portfolio::StatementRow> rows(1);
    rows[0] = {.subject = portfolio::Deposit, .date = 20260921, .amount = 50000};
    const portfolio::StatementImport statement{&head, rows};
    portfolio::RunBookMenuCommand(portfolio::kFirstBookCommand, &statement);
    ASSERT_TRUE(terminal.Sees("50000.00"));

    ClickText(terminal.Frame(), "市值变化");
    ASSERT_TRUE(terminal.Sees("图例:"));
    const auto legend = FindText(terminal.Frame(), "图例:");
    // The days under the mouse as it crosses the plot from its left.
    const auto days = [&] {
        std::set<int> dates;
        for (int x = legend->rect.left - 60 + 86; x < legend->rect.left + 600; x += 10)
            if (const int date = StripAt({x, legend->rect.top - 40}, *legend).date)
                dates.insert(date);
        return dates;
    };
    EXPECT_TRUE(WaitUntil([&] {
        const std::set<int> shown = days();
        return !shown.empty() && *shown.begin() == 20260921 && *shown.rbegin() == 20260930;
    })) << testing::PrintToString(days());
}

}  // namespace
}  // namespace tt
