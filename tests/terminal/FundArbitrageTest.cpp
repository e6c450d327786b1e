// ETF arbitrage through the real plug-ins: a premium run and a discount run of one unit against the paper broker, the
// second interrupted by the end of the terminal and finished after its restart.

#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/View.h"
#include "practice/broker/PaperBroker.h"
#include "support/terminal/LiveTerminal.h"
#include "support/ui/ShownCells.h"

#include <cstdlib>
#include <filesystem>

namespace tt::trading {
namespace {

constexpr int kArbitrageView = 4603;
constexpr int kStepTimeout = 60000;
constexpr std::string_view kStockAccount = "88010001";

class FundArbitrage : public test::UiTest {
protected:
    CVQView& View() { return *ActiveVQView(kArbitrageView); }

    /// The folder of the positions, as the terminal keeps them.
    static std::filesystem::path Positions()
    {
        return DataPath(GetVQKrvSystemInformation(SYSINFO_USER_DIR) + "\\FundArbitrageV1\\TLInfo");
    }

    bool WaitFor(std::string_view text, int milliseconds = kStepTimeout)
    {
        return WaitUntil([&] { return Shows(View(), text); }, milliseconds);
    }

    /// Waits until the ETF list has come and an ETF is chosen.
    void WaitForEtf()
    {
        ASSERT_TRUE(WaitUntil([&] { return Shows(View(), " 5100") || Shows(View(), " 1599"); }, 30000))
            << "an ETF is chosen from the account's list";
    }

    /// A basket step asks with the account's funds in its question, and only for a position whose account is logged
    /// in: a click before the funds are shown above, or while a position reads "账号未登录，禁用状态", asks nothing.
    void WaitUntilTradable()
    {
        ASSERT_TRUE(
            WaitUntil([&] { return Shows(View(), "可用资金: ") && !Shows(View(), "账号未登录，禁用状态"); }, 30000))
            << "the account logs in and its funds come";
    }

    /// A basket's purchase orders the legs that the position's pass has priced from their quotes, which on a loaded
    /// machine comes many seconds after the ETF's own figures: a click before that asks nothing and orders nothing.
    void WaitUntilPriced()
    {
        ASSERT_TRUE(WaitUntil([&] { return Priced(test::CellUnder(*this, View(), "委托价格", "1")); }, 30000))
            << "the basket's first leg is priced: " << test::CellUnder(*this, View(), "委托价格", "1");
    }

    static bool Priced(std::string_view shown)
    {
        return !shown.empty() && shown != "(not shown)" && std::strtod(std::string(shown).c_str(), nullptr) > 0;
    }

    /// F7 once: the position is there as soon as the ETF's list is, which may still be on its way from the server.
    void NewPosition(std::string_view title)
    {
        const std::size_t boxes = Boxes().size();
        Press(VK_F7);
        EXPECT_TRUE(WaitFor(title, 20000));
        EXPECT_EQ(Boxes().size(), boxes) << "nothing is refused while the list comes";
    }

    /// Chooses an ETF from the full list under the bar's drop-down, as a user does. The bar has a second "▼", that of
    /// the units, at the right of it; which of the two was drawn last depends on what the bar repainted.
    void ChooseEtf(std::string_view code)
    {
        std::optional<test::ShownText> drop;
        for (const test::ShownText& shown : Texts(View()))
            if (shown.text == "▼" && (!drop || shown.rect.left < drop->rect.left))
                drop = shown;
        ASSERT_TRUE(drop) << "the ETF's drop-down";
        ChooseMenu("更多ETF >>");
        ChooseMenu(Format(" %s ", code));
        Click(View(), drop->rect.CenterPoint());
    }

    /// Clicks the last of the texts shown: the share button "全部" stands after the filter of that name.
    void ClickLast(std::string_view text)
    {
        std::optional<test::ShownText> last;
        for (const test::ShownText& shown : Texts(View()))
            if (shown.text == text)
                last = shown;
        ASSERT_TRUE(last) << text;
        Click(View(), last->rect.CenterPoint());
    }

    /// "自动": the ETF's price follows the level of the book that covers the position, from the next refresh on.
    void FollowTheBook()
    {
        ClickText(View(), "自动");
        StepTimers(1500);
        (void)WaitUntil([] { return false; }, 2500);
    }

    /// What the position still lacks, as its ETF page shows it.
    std::string Gap()
    {
        constexpr std::string_view kLabel = "缺口数量：";
        for (const test::ShownText& shown : Texts(View()))
            if (shown.text.starts_with(kLabel))
                return shown.text.substr(kLabel.size());
        return "";
    }

    void Snapshot(std::string_view name)
    {
        if (const char* folder = std::getenv("TT_SHOTS"))
            SavePng(View(), std::filesystem::path(folder) / (std::string(name) + ".png"));
    }

    /// The ETF page's list: its own menu on an order row, and a column dropped on another changes places with it.
    void EtfListMenuAndColumns()
    {
        ClickText(View(), "全部");
        const auto header = [&](std::string_view title) {
            const auto shown = FindText(View(), title);
            EXPECT_TRUE(shown) << title;
            return shown ? shown->rect : CRect();
        };
        const CRect contract = header("合同号");
        ASSERT_LT(contract.left, header("委托时间").left);
        ASSERT_LT(header("委托时间").left, header("证券代码").left);
        Drag(View(), contract.CenterPoint(), header("证券代码").CenterPoint());
        EXPECT_LT(header("证券代码").left, header("委托时间").left) << "the two columns changed places";
        EXPECT_LT(header("委托时间").left, header("合同号").left) << "and the one between them stayed";
        Snapshot("etf-columns");

        ChooseMenu("复制到剪贴板");
        RightClick(View(), {header("证券代码").CenterPoint().x, contract.bottom + 12});
        std::vector<std::string> items;
        for (const MenuItem& item : LastMenu().items)
            items.push_back(item.IsSeparator() ? "-" : item.text);
        EXPECT_EQ(items, (std::vector<std::string>{"撤单", "-", "复制到剪贴板(&C)"}));
        EXPECT_TRUE(std::ranges::count(Notices(), "数据已复制到系统剪贴板中!") > 0);
    }

    static std::shared_ptr<practice::PaperBroker> PaperBroker()
    {
        std::shared_ptr<IBroker> broker;
        GetResourceData(kTradeBrokerResource, TRADEBROKER_GET_BROKER, {}, {}, &broker);
        return std::dynamic_pointer_cast<practice::PaperBroker>(broker);
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "StockTicket", "FundBaskets",
                                             "FundGroups", "FundArbitrage"},
                                 .marketOptions = "--stocks 200 --speed 0.001 --start 20261229103000"}};
};

TEST_F(FundArbitrage, ThePositionListShowsTheLongestEtfTitleWhole)
{
    WaitForEtf();
    ChooseEtf("159901");
    ASSERT_TRUE(WaitFor(" 159901", 20000));
    NewPosition("1 溢价套利 [");
    ASSERT_TRUE(WaitFor("159901 深100ETF", 20000)) << "the position's row";
    EXPECT_EQ(CutTexts(View()), std::vector<std::string>{});
}

TEST_F(FundArbitrage, AChaseAfterSomeLegsFilledBuysNothingASecondTime)
{
    WaitForEtf();
    ChooseEtf("510050");
    ASSERT_TRUE(WaitFor(" 510050", 20000));
    NewPosition("1 溢价套利 [");
    ASSERT_TRUE(WaitFor("IOPV:"));
    WaitUntilTradable();
    WaitUntilPriced();
    const auto paper = PaperBroker();
    ASSERT_TRUE(paper);
    paper->SetMatching(false);

    // The basket rests: every member's order is taken and none fills until the broker is told.
    AnswerBox(IDYES);
    ClickText(View(), "买入\r\n篮子");
    std::vector<struExchangeOrderInfo> basket;
    ASSERT_TRUE(WaitUntil([&] { return !(basket = paper->Reports(kStockAccount)).empty(); }, 30000))
        << "the basket's orders";
    // The orders go out in waves: the basket is whole once a second passes without another.
    for (std::size_t seen = 0; seen != basket.size(); basket = paper->Reports(kStockAccount)) {
        seen = basket.size();
        (void)WaitUntil([] { return false; }, 1000);
    }
    ASSERT_GE(basket.size(), 4u);
    const auto filledAtOnce = [&](const struExchangeOrderInfo& order) {
        return paper->Fill(order.szContractNo.view(), order.nOrderQty) == order.nOrderQty;
    };
    ASSERT_TRUE(filledAtOnce(basket[0]));
    ASSERT_TRUE(filledAtOnce(basket[1]));

    // A third member fills while the chase's price question is open, as a resting basket does.
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(filledAtOnce(basket[2]));
        (void)WaitUntil([] { return false; }, 3000);
        ClickText(dialog, "确定");
    });
    ClickText(View(), "追单补单");

    // The members still working are cancelled and ordered again; those filled are not bought a second time.
    const std::size_t chased = basket.size() - 3;
    ASSERT_TRUE(WaitUntil([&] { return paper->Reports(kStockAccount).size() >= basket.size() + chased; }, 30000))
        << "the working members are chased";
    (void)WaitUntil([] { return false; }, 2000);  // for any order that a chase would still place
    const std::vector<struExchangeOrderInfo> after = paper->Reports(kStockAccount);
    for (std::size_t filled = 0; filled < 3; ++filled) {
        const std::string_view code = basket[filled].szCode.view();
        EXPECT_EQ(std::ranges::count_if(after, [&](const auto& order) { return order.szCode.view() == code; }), 1)
            << code << " filled and was ordered again";
    }
    for (std::size_t working = 3; working < basket.size(); ++working) {
        const std::string_view code = basket[working].szCode.view();
        EXPECT_EQ(std::ranges::count_if(after, [&](const auto& order) { return order.szCode.view() == code; }), 2)
            << code << " is chased once";
    }
}

TEST_F(FundArbitrage, APremiumAndADiscountRunEndToEndAndTheSecondComesBackAfterAKill)
{
    WaitForEtf();
    Snapshot("start");
    // Another ETF is chosen once its list has come from the server, which may still be sending the first one's.
    const std::size_t boxes = Boxes().size();
    ChooseEtf("510180");
    EXPECT_TRUE(WaitFor(" 510180", 20000));
    ChooseEtf("510050");
    ASSERT_TRUE(WaitFor(" 510050", 20000));
    EXPECT_EQ(Boxes().size(), boxes) << "nothing is refused while a list comes";
    NewPosition("1 溢价套利 [");
    ASSERT_TRUE(Shows(View(), "1 溢价套利 [")) << "F7 adds a position, which becomes the current one";
    ASSERT_TRUE(WaitFor("IOPV:"));
    Snapshot("new");

    // Premium: buy the basket, create a unit, sell it.
    WaitUntilTradable();
    WaitUntilPriced();
    AnswerBox(IDYES);
    ClickText(View(), "买入\r\n篮子");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().caption, "确认买入篮子股票");
    EXPECT_NE(Boxes().back().text.find("自动替代数"), std::string::npos);
    ASSERT_TRUE(WaitFor("买入完成,准备申购")) << "every basket leg fills";
    Snapshot("bought");

    AnswerBox(IDYES);
    AnswerBox(IDOK);
    const std::size_t asked = Boxes().size();
    ClickText(View(), "申购\r\nETF");
    // Told once the broker has answered.
    EXPECT_TRUE(WaitUntil([&] { return Boxes().size() > asked + 1; })) << "the question and then its outcome";
    EXPECT_EQ(Boxes().back().caption, "成功") << Boxes().back().text;
    ASSERT_TRUE(WaitFor("申购完成,准备卖出")) << "the unit is created";
    EXPECT_TRUE(WaitFor("| 未完成:0只 |")) << "the basket's count line still counts the basket's legs";

    Press(VK_F2);
    // The created shares are no sale: before it goes out, nothing is sold and the whole unit is still to sell.
    EXPECT_TRUE(WaitFor("卖出成交总计:0"));
    EXPECT_TRUE(Shows(View(), "缺口数量：900000")) << Gap();
    ClickLast("全部");
    FollowTheBook();
    // The book of the day may not take the whole unit at once: what rests is cancelled and sold again at the level
    // that the book then shows, as a user chases it.
    for (int round = 0; round < 6 && !Shows(View(), "套利完成"); ++round) {
        AnswerBox(IDYES);
        ClickText(View(), "卖出\r\nETF");
        EXPECT_EQ(Boxes().back().caption, "确认卖出ETF");
        if (WaitFor("套利完成", 10000))
            break;
        Snapshot("selling");
        ClickText(View(), "全撤");
        (void)WaitUntil([&] { return Shows(View(), "可卖数量：" + Gap()); }, 10000);
        FollowTheBook();
    }
    ASSERT_TRUE(WaitFor("套利完成")) << "the created unit is sold";
    Snapshot("premium");
    EtfListMenuAndColumns();

    // Discount: buy a unit of the ETF and redeem it; then the terminal ends before the basket is sold.
    // A new position starts with the choices of the bar; turning it to a discount one makes it again.
    NewPosition("2 溢价套利 [");
    ASSERT_TRUE(WaitFor("2 溢价套利 [", 5000));
    ClickText(View(), "折价");
    ASSERT_TRUE(WaitFor("2 折价套利 [", 10000));
    Snapshot("discount-new");
    Press(VK_F1);
    ClickLast("全部");
    FollowTheBook();
    AnswerBox(IDYES);
    ClickText(View(), "买入\r\nETF");
    ASSERT_TRUE(WaitFor("买入完成,准备赎回")) << "the ETF is bought";
    AnswerBox(IDYES);
    ClickText(View(), "赎回\r\n股票");
    ASSERT_TRUE(WaitFor("赎回完成,准备卖出")) << "the unit is redeemed";

    // What a kill leaves is what the workers wrote while the terminal ran; an orderly end writes nothing more.
    const std::filesystem::path aside = Positions().parent_path() / "aside";
    std::filesystem::remove_all(aside);
    // A file that the writer puts in its place meanwhile may go from under the copy: what stands is copied.
    std::error_code gone;
    for (auto entry = std::filesystem::recursive_directory_iterator(Positions(), gone);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(gone)) {
        const std::filesystem::path target = aside / std::filesystem::relative(entry->path(), Positions());
        if (entry->is_directory(gone))
            std::filesystem::create_directories(target, gone);
        else
            std::filesystem::copy_file(entry->path(), target, gone);
    }
    std::filesystem::create_directories(aside, gone);
    terminal.Restart([&] {
        std::filesystem::remove_all(Positions());
        std::filesystem::rename(aside, Positions());
    });

    ASSERT_TRUE(WaitFor("赎回完成,准备卖出", 30000)) << "the running position comes back from its files";
    EXPECT_TRUE(Shows(View(), "套利完成")) << "and the finished one with it";
    WaitUntilTradable();
    Press(VK_F2);
    // Before the sale its re-order is greyed, and its key does what the button would: it asks nothing and sells
    // nothing, where the re-order would have sold the basket without the step's question.
    const auto paper = PaperBroker();
    ASSERT_TRUE(paper);
    const std::size_t ordered = paper->Reports(kStockAccount).size();
    bool reorderAsked = false;
    AnswerModal([&](CWnd& dialog) {
        reorderAsked = true;
        ClickText(dialog, "确定");
    });
    // The keys go to the page of the member that the user clicked.
    const auto codes = FindText(View(), " 代码");
    ASSERT_TRUE(codes) << "the members' list";
    Click(View(), {codes->rect.CenterPoint().x, codes->rect.bottom + 10});
    Press('Z', Modifier::Ctrl);
    (void)WaitUntil([] { return false; }, 3000);
    EXPECT_FALSE(reorderAsked);
    EXPECT_EQ(paper->Reports(kStockAccount).size(), ordered);
    // Read back, the position orders its basket once the account has told what its legs filled: until then the step
    // says so.
    ASSERT_TRUE(WaitUntil([&] {
        AnswerBox(IDYES);
        ClickText(View(), "卖出\r\n篮子");
        return Boxes().back().caption == "确认卖出篮子股票";
    })) << Boxes().back().text;
    ASSERT_TRUE(WaitFor("第3步：卖出篮子股票(已结束)")) << "the redeemed basket is sold";
    Snapshot("discount");
}

}  // namespace
}  // namespace tt::trading
