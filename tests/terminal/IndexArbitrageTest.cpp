// Futures-spot arbitrage through the real plug-ins: the seven panes; a position of the CSI 300 basket against one IF
// contract opened at the paper broker, its suspended members replaced, the position closed on the same day out of
// shares held from before and found after a restart; and the view's end with the last futures account.

#include "base/Paths.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/HeldShares.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/UserBaskets.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/EtfLists.h"
#include "trading/orderpricing/api/OrderPrice.h"

#include <cctype>
#include <filesystem>

namespace tt::trading {
namespace {

constexpr int kArbitrageView = 4619;
constexpr int kStepTimeout = 60000;
/// The practice day of these tests, on which two members of the CSI 300 basket are suspended and none of the others
/// stands at a limit in the hour after 10:30, so that the basket is bought and sold whole.
constexpr std::string_view kPracticeDay = "20261029103000";
const std::vector<std::string> kSuspendedMembers = {"600280", "600397"};
constexpr std::string_view kStockAccount = "88010001";
/// More of each member than one contract's basket holds.
constexpr practice::Quantity kHeldShares = 10000;

/// The members of the CSI 300 ETF's list.
std::shared_ptr<test::HeldShares> Csi300Members()
{
    auto held = std::make_shared<test::HeldShares>();
    if (const auto list = GetEtfDefinition("510300", "SH", false))
        for (const quotes::VQETFComponent& component : list->components)
            held->Add(component.code.view());
    return held;
}

class IndexArbitrage : public test::UiTest {
protected:
    CVQView& View() { return *ActiveVQView(kArbitrageView); }

    static std::filesystem::path Positions()
    {
        return DataPath(GetVQKrvSystemInformation(SYSINFO_USER_DIR) + "\\IndexArbitrage\\FutStockArbInfo");
    }

    static int PositionFiles()
    {
        int files = 0;
        if (std::filesystem::exists(Positions()))
            for (const auto& entry : std::filesystem::directory_iterator(Positions()))
                files += entry.path().extension() == ".arbsys";
        return files;
    }

    bool WaitFor(std::string_view text, int milliseconds = kStepTimeout)
    {
        return WaitUntil([&] { return Shows(View(), text); }, milliseconds);
    }

    /// The basket's line in the list of baskets, right of the basket chooser, which may show the same name.
    std::optional<test::ShownText> BasketLine(std::string_view name)
    {
        const auto title = FindText(View(), "现货组合");
        if (!title)
            return std::nullopt;
        for (const test::ShownText& shown : Texts(View()))
            if (shown.text == name && shown.rect.left >= title->rect.left)
                return shown;
        return std::nullopt;
    }

    /// The text that the basket's line shows under a column of the list of baskets; nothing while the cell is blank.
    std::optional<std::string> BasketCell(std::string_view name, std::string_view column)
    {
        const auto line = BasketLine(name), head = FindText(View(), column);
        if (!line || !head)
            return std::nullopt;
        for (const test::ShownText& shown : Texts(View())) {
            const CPoint center = shown.rect.CenterPoint();
            if (center.y > line->rect.top && center.y < line->rect.bottom && center.x > head->rect.left &&
                center.x < head->rect.right && !shown.text.empty())
                return shown.text;
        }
        return std::nullopt;
    }

    /// The spot amount in 10,000 yuan, or the copies of a quantity basket, that the edit right of its label shows; 0
    /// when it shows none.
    double SpotAmount(std::string_view caption = "现货金额:")
    {
        const auto label = FindText(View(), caption);
        if (!label)
            return 0;
        for (const test::ShownText& shown : Texts(View())) {
            const int y = shown.rect.CenterPoint().y;
            if (shown.rect.left >= label->rect.right && shown.rect.left < label->rect.right + 40 &&
                y > label->rect.top && y < label->rect.bottom && !shown.text.empty() && std::isdigit(shown.text[0]))
                return std::stod(shown.text);
        }
        return 0;
    }

    /// A text of the positions' head lines, which lie between the heads' title and the details' title.
    std::optional<test::ShownText> HeadLine(std::string_view text)
    {
        const auto heads = FindText(View(), "已开仓套利单"), details = FindText(View(), "套利单明细");
        if (!heads || !details)
            return std::nullopt;
        for (const test::ShownText& shown : Texts(View()))
            if (shown.text == text && shown.rect.top > heads->rect.bottom && shown.rect.bottom < details->rect.top)
                return shown;
        return std::nullopt;
    }

    void Snapshot(const CWnd& window, std::string_view name)
    {
        if (const char* folder = std::getenv("TT_SHOTS"))
            SavePng(window, std::filesystem::path(folder) / (std::string(name) + ".png"));
    }

    test::LiveTerminal terminal{
        *this,
        {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "StockTicket", "CreditTicket", "FuturesTicket",
                     "FundBaskets", "BasketStore", "IndexArbitrage"},
         .marketOptions = "--stocks 1000 --speed 0.001 --start " + std::string(kPracticeDay)}};
};

TEST_F(IndexArbitrage, ThePanesShowTheFamiliesTheBasketsAndTheAccounts)
{
    ASSERT_TRUE(ActiveVQView(kArbitrageView));
    ASSERT_TRUE(WaitFor("IF报价", 20000));
    for (const std::string_view pane :
         {"新建套利单", "现货组合", "已开仓套利单", "套利单明细", " 可撤单 ", "期货持仓：", "分时图", "基差图", "平仓"})
        EXPECT_TRUE(Shows(View(), pane)) << pane;
    EXPECT_TRUE(WaitFor("沪深300", 20000)) << "the index row of the IF tab";
    EXPECT_TRUE(WaitFor("88020001", 20000)) << "the futures account";
    EXPECT_TRUE(WaitFor("IF2", 20000)) << "the listed IF contracts";
    EXPECT_TRUE(WaitFor("沪深300组合", 20000)) << "the system baskets";
    Snapshot(View(), "index-start");

    // "设置..." opens the order settings of the legs, which 取消 leaves as they were.
    AnswerModal([&](CWnd& settings) {
        EXPECT_TRUE(Shows(settings, " 正向开仓 "));
        EXPECT_TRUE(Shows(settings, "跌停不买"));
        Snapshot(settings, "index-settings");
        ClickText(settings, " 平仓方式 ");
        EXPECT_TRUE(Shows(settings, "涨停不卖"));
        Snapshot(settings, "index-settings-close");
        ClickText(settings, "取消");
    });
    ClickText(View(), "设置...");
}

TEST_F(IndexArbitrage, TheNewOrderPaneShowsEveryTextWholeAndApartInALowView)
{
    CVQView& view = View();
    ASSERT_TRUE(WaitFor("IF报价", 20000));
    ASSERT_TRUE(WaitFor("权益:1000.00万", 20000)) << "the futures account's funds";
    ASSERT_TRUE(WaitFor("总资产:1000.00万", 20000)) << "the stock account's funds";
    // As the view floats on a screen of 1280 x 720, as it lies docked under the home page there, and as it floats on
    // one of 1920 x 1080.
    for (const CSize size : {CSize{1280, 625}, CSize{1280, 480}, CSize{1920, 985}}) {
        view.MoveWindow(CRect::At(view.GetRectInParent().TopLeft(), size));
        Pump();
        const auto positions = FindText(view, "已开仓套利单");
        ASSERT_TRUE(positions && Shows(view, "现货组合"));
        // The pane and the accounts above it, left of the baskets.
        const CRect area{0, 0, FindText(view, "现货组合")->rect.left, positions->rect.top};
        EXPECT_EQ(Overlaps(view, area), std::vector<std::string>{}) << size.cx;
        for (const std::string_view text : {"期现敞口：", "指数基差：", "盘口基差：", "自动匹配", "期货数量:", "开仓"})
            EXPECT_TRUE(Shows(view, text)) << text << " in " << size.cx;
        // The figures lie under the accounts, whose strip is drawn over what lies beneath it.
        const auto exposure = FindText(view, "期现敞口："), futures = FindText(view, "期货");
        ASSERT_TRUE(exposure && futures);
        EXPECT_GE(exposure->rect.top, futures->rect.bottom) << size.cx << " x " << size.cy;
    }
}

TEST_F(IndexArbitrage, TheMatchedSpotAmountFollowsTheFuturesLots)
{
    std::optional<test::ShownText> basket;
    ASSERT_TRUE(WaitUntil([&] { return (basket = BasketLine("沪深300组合")).has_value(); }, 30000));
    ASSERT_TRUE(WaitFor("IF2", 20000));
    Click(View(), basket->rect.CenterPoint());
    // The weight basket is matched to the contract at once: its amount is about one contract's value.
    double one = 0, two = 0;
    ASSERT_TRUE(WaitUntil([&] { return (one = SpotAmount()) > 10; }, 30000)) << "the amount matched to one contract";
    TypeFromField(View(), "期货数量:", {"2"});
    EXPECT_TRUE(WaitUntil([&] { return (two = SpotAmount()) > one * 1.5; }, 10000)) << one << " then " << two;
}

// The copies of a quantity basket: a negative count becomes one, and none stays none.
TEST_F(IndexArbitrage, TheCopiesOfAQuantityBasketAreNeverNegative)
{
    constexpr std::string_view kBasket = "两只股票";
    std::vector<baskets::VQCOMBDETAIL> members(2);
    for (int index = 0; index < 2; ++index) {
        members[index].code = index == 0 ? "600000" : "600036";
        members[index].market = "SH";
        members[index].quantity = 100;
    }
    test::StoreUserBasket(20261029100000, kBasket, members);
    terminal.Restart();
    std::optional<test::ShownText> basket;
    ASSERT_TRUE(WaitUntil([&] { return (basket = BasketLine(kBasket)).has_value(); }, 30000));
    Click(View(), basket->rect.CenterPoint());
    ASSERT_TRUE(WaitFor("现货数量:"));
    const auto typeCopies = [&](std::string_view copies) {
        const auto label = FindText(View(), "现货数量:");
        DoubleClick(View(), {label->rect.right + 20, label->rect.CenterPoint().y});
        Press('A', Modifier::Ctrl);
        Type(copies);
        Press(VK_RETURN);
        Pump();
        return SpotAmount("现货数量:");
    };
    EXPECT_EQ(typeCopies("3"), 3);
    EXPECT_EQ(typeCopies("-2"), 1);
    EXPECT_EQ(typeCopies("0"), 0);
}

TEST_F(IndexArbitrage, TheAccountsTotalShowsApartFromTheFundsAndTheFuturesLinkDotAtEveryWidth)
{
    CVQView& view = View();
    ASSERT_TRUE(WaitFor("权益:1000.00万", 20000)) << "the futures account's funds";
    ASSERT_TRUE(WaitFor("总资产:1000.00万", 20000)) << "the stock account's funds";
    bool oneRow = false, twoRows = false;
    for (int width = 1280; width <= 1920; width += 8) {
        view.MoveWindow(CRect::At(view.GetRectInParent().TopLeft(), {width, 625}));
        Pump();
        const auto futures = FindText(view, "期货");
        ASSERT_TRUE(futures && futures->text == "期货") << width;
        const auto total = FindText(view, "#期现合计:"), funds = FindText(view, "总资产:1000.00万");
        const auto futuresFunds = FindText(view, "权益:1000.00万");
        ASSERT_TRUE(total && funds && futuresFunds) << width;
        EXPECT_EQ(total->text, "#期现合计:2000.00万") << "whole, at " << width;
        EXPECT_EQ(CutTexts(view), std::vector<std::string>{}) << "the desk's texts, at " << width;
        EXPECT_GE(total->rect.left - funds->rect.right, 8) << width;
        // Where the futures side does not fit beside the total, it stands under the stock side, clear of it.
        if (futures->rect.top > total->rect.bottom) {
            twoRows = true;
            EXPECT_GE(futuresFunds->rect.top, funds->rect.bottom) << width;
            EXPECT_EQ(futuresFunds->rect.left, funds->rect.left) << "in the same column, at " << width;
            continue;
        }
        oneRow = true;
        // The dot is the first pixel after the total that differs from the strip's ground.
        const int y = futures->rect.CenterPoint().y, ground = total->rect.right + 1;
        int dot = ground;
        while (dot < futures->rect.left && Pixel(view, {dot, y}) == Pixel(view, {ground, y}))
            ++dot;
        ASSERT_LT(dot, futures->rect.left) << "the dot is drawn at " << width;
        EXPECT_GE(dot - total->rect.right, 4) << width;
    }
    // A screen of 1280 pixels has the sides one above the other, one of 1920 beside each other.
    EXPECT_TRUE(oneRow && twoRows);
}

TEST_F(IndexArbitrage, APositionOfTheCsi300BasketOpensReplacesASuspendedMemberClosesAndComesBackAfterARestart)
{
    ASSERT_TRUE(WaitFor("沪深300组合", 30000));
    // The account holds the basket's shares from before the day, so that the position can close on the day it
    // opens: shares bought today can be sold from the next trading day on.
    std::shared_ptr<test::HeldShares> held;
    ASSERT_TRUE(WaitUntil([&] { return !(held = Csi300Members())->empty(); }, 20000)) << "the ETF's list is read";
    terminal.Restart([&] { held->DeliverTo(kStockAccount, kHeldShares); });
    std::optional<test::ShownText> basket;
    ASSERT_TRUE(WaitUntil([&] { return (basket = BasketLine("沪深300组合")).has_value(); }, 30000));
    ASSERT_TRUE(WaitFor("IF2", 20000));
    Click(View(), basket->rect.CenterPoint());
    ASSERT_TRUE(WaitUntil([&] { return WaitFor("[现货]品种：", 1) && !Shows(View(), "[现货]品种：0 "); }, 30000))
        << "the basket's stocks are sized against the contract";
    // Its line in the list of baskets takes the value that the sizing gives it, as the summary under the legs does.
    std::optional<std::string> value;
    EXPECT_TRUE(WaitUntil([&] { return (value = BasketCell("沪深300组合", "市值(万)")).has_value(); }, 10000))
        << "the basket's market value in its line";
    EXPECT_GT(value ? std::stod(*value) : 0.0, 0) << value.value_or("");
    Snapshot(View(), "index-basket");
    // Its figures under the list read whole on a screen of 1280 pixels too, where they pass under "开仓".
    const CRect kept = View().GetRectInParent();
    View().MoveWindow(CRect::At(kept.TopLeft(), {1280, 625}));
    Pump();
    const auto summary = FindText(View(), "[现货]品种：");
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->text.find("停牌：") != std::string::npos) << summary->text;
    EXPECT_FALSE(summary->text.ends_with("…")) << summary->text;
    View().MoveWindow(kept);
    Pump();

    // "开仓": a member that cannot be bought now is replaced by the basket's others, then the wave goes out from
    // "期现委托", which stays open to follow it.
    AnswerModal([&](CWnd& dialog) {
        ASSERT_TRUE(WaitUntil([&] { return Shows(dialog, "确认开仓"); }, 10000));
        Snapshot(dialog, "index-open");
        AnswerModal([&](CWnd& replace) {
            ASSERT_TRUE(WaitUntil([&] { return Shows(replace, "被替代股票"); }, 10000));
            // The suspended members are candidates at once, shown halted by their quotes, as soon as the list is
            // drawn: its title may be shown before its lines.
            std::vector<test::ShownText> candidates;
            const auto shownCandidates = [&] {
                candidates.clear();
                for (const test::ShownText& shown : Texts(replace))
                    if (shown.rect.left < 360 && shown.rect.top > 100 && shown.text.size() == 6 &&
                        std::ranges::all_of(shown.text, [](char c) { return c >= '0' && c <= '9'; }))
                        candidates.push_back(shown);
                return candidates.size() >= kSuspendedMembers.size();
            };
            EXPECT_TRUE(WaitUntil(shownCandidates, 10000));
            Snapshot(replace, "index-replace-candidates");
            std::vector<std::string> codes;
            for (const test::ShownText& candidate : candidates)
                codes.push_back(candidate.text);
            std::ranges::sort(codes);
            EXPECT_EQ(codes, kSuspendedMembers);
            // Each candidate's check box stands before its code, in the list on the left.
            for (const test::ShownText& candidate : candidates)
                Click(replace, {candidate.rect.left - 9, candidate.rect.CenterPoint().y});
            EXPECT_TRUE(WaitUntil([&] { return Shows(replace, "被替代：2只"); }, 5000));
            // The value goes to the basket's other stocks.
            ClickText(replace, "自设替代品种");
            Press(VK_DOWN);
            Press(VK_RETURN);
            Snapshot(replace, "index-replace");
            ClickText(replace, "确认");
        });
        ClickText(dialog, "替代停牌");
        Snapshot(dialog, "index-replaced");
        ClickText(dialog, "确认开仓");
        EXPECT_TRUE(WaitUntil([&] { return Shows(dialog, "正在开仓("); }, 20000))
            << "the status line follows the fills";
        Snapshot(dialog, "index-opening");
        // "追单补单" offers the price modes of both sides with the counts of their checked lines.
        AnswerModal([&](CWnd& chase) {
            EXPECT_TRUE(Shows(chase, "先撤单后再重新下单，无可撤单则直接补单！"));
            EXPECT_TRUE(Shows(chase, "1笔")) << "the futures line";
            Snapshot(chase, "index-chase");
            ClickText(chase, "取消");
        });
        ClickText(dialog, "追单补单");
        // A running wave shows "未完成品种": the legs still short of their targets as they stand now, no more than
        // the status counts.
        const auto unfinished = [&] {
            constexpr std::string_view kCount = "未完成：";
            const auto status = FindText(dialog, kCount);
            return status ? std::atoi(status->text.c_str() + status->text.find(kCount) + kCount.size()) : -1;
        };
        const auto shownOpening = [&] {
            return std::ranges::count(Texts(dialog), std::string("正在开仓"), &test::ShownText::text);
        };
        EXPECT_TRUE(WaitUntil(
            [&] {
                const int left = unfinished();
                return left >= 0 && left < 10 && shownOpening() <= left;
            },
            20000))
            << unfinished() << " unfinished, " << shownOpening() << " shown opening";
        const auto status = FindText(dialog, "未完成：");
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->text.find("已完成：") != std::string::npos && !status->text.ends_with("…")) << status->text;
        ClickText(dialog, "返回");
    });
    // The suspended members are shown halted once their quotes have come and the market is past 09:00, before which
    // no security is known to be halted; only then can they be replaced.
    ASSERT_TRUE(WaitUntil(
        [] {
            return std::ranges::all_of(kSuspendedMembers, [](const std::string& code) {
                return orderpricing::GetLimitState(code, code.starts_with('6') ? "SH" : "SZ") ==
                       orderpricing::LIMIT_STATE_HALTED;
            });
        },
        60000));
    ClickText(View(), "开仓");
    // A member that the book has left behind is ordered again in a further wave.
    if (!WaitFor("：开仓OK", 20000)) {
        ClickText(View(), "套利单明细");
        AnswerModal([&](CWnd& dialog) {
            ASSERT_TRUE(WaitUntil([&] { return Shows(dialog, "确认补单"); }, 10000));
            Snapshot(dialog, "index-resend");
            ClickText(dialog, "确认补单");
            ClickText(dialog, "返回");
        });
        ClickText(View(), "补单");
    }
    const bool opened = WaitFor("：开仓OK");
    Snapshot(View(), "index-opened");
    ASSERT_TRUE(opened) << "the paper broker fills every leg that was left";
    ASSERT_TRUE(WaitUntil([] { return PositionFiles() == 1; }, 10000)) << "the position has its file";
    Snapshot(View(), "index-opened");

    // "平仓" sells the basket out of what the account held and buys the contract back.
    AnswerModal([&](CWnd& dialog) {
        ASSERT_TRUE(WaitUntil([&] { return Shows(dialog, "确认平仓"); }, 10000));
        Snapshot(dialog, "index-close");
        ClickText(dialog, "确认平仓");
        EXPECT_TRUE(WaitUntil([&] { return Shows(dialog, "正在平仓(") || Shows(dialog, "平仓OK"); }, 20000));
        ClickText(dialog, "返回");
    });
    ClickText(View(), "平仓");
    ASSERT_TRUE(WaitFor("：平仓OK")) << "the paper broker fills the close";
    Snapshot(View(), "index-closed");

    terminal.Restart();
    // The position's head line, not only its legs in the details below.
    std::optional<test::ShownText> head;
    const bool back = WaitUntil([&] { return (head = HeadLine("平仓OK")).has_value(); }, 30000);
    Snapshot(View(), "index-history");
    for (const test::ShownBox& box : Boxes())
        std::printf("box: %s | %s\n", box.caption.c_str(), box.text.c_str());
    ASSERT_TRUE(back) << "the position comes back from its file";
    EXPECT_EQ(PositionFiles(), 1);
    EXPECT_TRUE(WaitFor("沪深300组合", 10000));

    // "删除头寸" asks, then takes the position and its file away. The list is drawn again as the legs' quotes come.
    ASSERT_TRUE(WaitUntil([&] { return (head = HeadLine("平仓OK")).has_value(); }, 10000));
    ChooseMenu("删除头寸");
    AnswerBox(IDYES);
    RightClick(View(), head->rect.CenterPoint());
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "确实要删除该头寸？");
    EXPECT_TRUE(WaitUntil([] { return PositionFiles() == 0; }, 10000)) << "the file is deleted";
    EXPECT_TRUE(WaitUntil([&] { return !Shows(View(), "平仓OK"); }, 10000));
    Snapshot(View(), "index-deleted");
}

TEST_F(IndexArbitrage, TheViewClosesWithTheLastFuturesAccount)
{
    const WndRef<CVQView> view = ActiveVQView(kArbitrageView);
    ASSERT_TRUE(view);
    ASSERT_TRUE(WaitFor("88020001", 20000));
    // Stock accounts stay logged in: the screen needs both sides all the same.
    for (const ACCTINFO& account : GetStartPageAccounts()) {
        if (account.nAcctType != ACCT_TYPE_FUTURES || account.nLinkId < 0)
            continue;
        CVQView& home = *ActiveVQView(kStudioViewId);
        Pump();
        ClickText(home, account.szAcctNo.view());
        ClickText(home, "注销");
        Pump();
    }
    EXPECT_TRUE(WaitUntil([&] { return !view || !view->IsWindowVisible(); }));
}

}  // namespace
}  // namespace tt::trading
