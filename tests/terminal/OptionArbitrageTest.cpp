// Stock option arbitrage through the real plug-ins: a parity position opened by hand from the parity table, its stock
// leg left working and chased, a second one opened by automatic opening, both closed on the same day out of ETF
// shares held from before, and both found again after a restart and in a view made again. And on a day when the 180
// ETF stands at its price limit, a position on its options whose ETF leg is held back. And a position closed on the
// day it opened without shares from before: the close asks first, and the position stays partly closed.

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/framework/View.h"
#include "practice/market/Market.h"
#include "support/terminal/HeldShares.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/ParityTable.h"
#include "trading/core/api/QuoteHelpers.h"

#include <filesystem>
#include <map>
#include <ranges>

namespace tt::trading {
namespace {

constexpr int kOptionArbitrageView = 4606;
constexpr int kStepTimeout = 60000;
constexpr std::string_view kStockAccount = "88010001";
/// Far more of each option underlying than the two positions buy.
constexpr practice::Quantity kHeldShares = 100000;

class OptionArbitrageDesk : public test::UiTest {
protected:
    explicit OptionArbitrageDesk(std::string marketOptions)
        : terminal{*this,
                   {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "StockTicket", "CreditTicket",
                                "OptionTicket", "OptionArbitrage"},
                    .marketOptions = std::move(marketOptions)}}
    {
    }

    CVQView& View() { return *ActiveVQView(kOptionArbitrageView); }

    bool WaitFor(std::string_view text, int milliseconds = kStepTimeout)
    {
        return WaitUntil([&] { return Shows(View(), text); }, milliseconds);
    }

    /// What the desk shows of its positions' opening, and the boxes shown since one was asked for, for a failure's
    /// message.
    std::string Opening(std::size_t boxesBefore)
    {
        std::string shown;
        for (const test::ShownText& text : Texts(View())) {
            if (text.text.find("开仓") != std::string::npos || text.text.find("监控") != std::string::npos)
                shown += text.text + " | ";
        }
        for (const test::ShownBox& box : Boxes() | std::views::drop(boxesBefore))
            shown += Format("[%s: %s] ", box.caption, box.text);
        return shown;
    }

    /// Whether every leg of a confirmation has its price: a leg's quote may come after the confirmation opens, and
    /// until then its order price is nought, which the confirmation refuses to send.
    bool Priced(const CWnd& confirmation)
    {
        const auto column = FindText(confirmation, "委托价格");
        if (!column)
            return false;
        int prices = 0;
        for (const test::ShownText& shown : Texts(confirmation)) {
            const bool below = shown.rect.top > column->rect.bottom && shown.rect.right > column->rect.left &&
                               shown.rect.left < column->rect.right;
            if (!below)
                continue;
            if (shown.text.starts_with("0.") && shown.text.find_first_not_of('0', 2) == std::string::npos)
                return false;
            ++prices;
        }
        return prices > 0;
    }

    int Count(std::string_view text)
    {
        const auto shown = Texts(View());
        return static_cast<int>(std::ranges::count(shown, text, &test::ShownText::text));
    }

    std::optional<CPoint> ParityCell(std::string_view strike, int month)
    {
        return test::ParityCell(*this, View(), strike, month);
    }

    /// The account bar's stock-side drop-down: the desk's first.
    static CComboBox* StockSideAccounts(const CWnd& window)
    {
        for (CWnd* child : window.GetChildren())
            if (auto* found = dynamic_cast<CComboBox*>(child); found || (found = StockSideAccounts(*child)))
                return found;
        return nullptr;
    }

    void Snapshot(std::string_view name)
    {
        if (const char* folder = std::getenv("TT_SHOTS"))
            SavePng(View(), std::filesystem::path(folder) / (std::string(name) + ".png"));
    }

    std::string FirstStrike() { return test::FirstStrike(*this, View()); }

    test::LiveTerminal terminal;
};

constexpr std::string_view kMarket = "--stocks 200 --speed 0.001";

/// A practice day of its own, whatever the date outside: on a later one the chains are struck elsewhere, and the
/// positions that the table offers first may hold legs that nobody bids for when they close.
constexpr std::string_view kPracticeDay = "20261229103000";

class OptionArbitrage : public OptionArbitrageDesk {
protected:
    OptionArbitrage() : OptionArbitrageDesk(Format("%s --start %s", kMarket, kPracticeDay)) {}
};

/// A day on which the 180 ETF stood at a price limit, a time of its afternoon when it did, and a strike of its nearest
/// month whose options stood away from theirs.
struct LimitDay {
    int date = 0;
    int time = 0;  // hhmmss
    bool upper = false;
    std::string strike;  // as the desk shows it
};

/// Whether the security stood at a price limit of today at its last tick by the time, or at its next.
bool AtLimitAround(const practice::Market& market, int id, int seconds)
{
    const practice::DayPlan& plan = market.Today(id);
    const auto atLimit = [&](const practice::Tick& tick) {
        return tick.price == plan.upperLimit || tick.price == plan.lowerLimit;
    };
    bool last = false;
    for (practice::Tape tape = market.OpenTape(id, plan); tape.HasTick();) {
        const practice::Tick& tick = tape.Next();
        if (tick.time > seconds)
            return last || atLimit(tick);
        last = atLimit(tick);
    }
    return last;
}

/// The strike nearest the price, of the 180 ETF's nearest month on the date, whose call and put both stood away from
/// their limits at the time: deep in the money, an option moves as far as the ETF. Empty when there is none.
std::string StrikeAwayFromLimits(int date, int seconds, practice::Price price)
{
    const practice::Market market(practice::MarketSettingsOf(kMarket), date);
    const int etf = market.Find(practice::Exchange::Shanghai, "510180");
    std::map<int, std::map<practice::Price, int>> awayByMonth;  // expiry, strike, options away from their limits
    for (int id = 0; id < std::ssize(market.Securities()); ++id) {
        const practice::Security& option = market.Securities()[id];
        if (option.kind == practice::Kind::Option && option.underlying == etf)
            awayByMonth[option.contract.expiry][option.contract.strike] += AtLimitAround(market, id, seconds) ? 0 : 1;
    }
    if (awayByMonth.empty())
        return {};
    std::optional<practice::Price> nearest;
    for (const auto& [strike, away] : awayByMonth.begin()->second)
        if (away == 2 && (!nearest || std::abs(strike - price) < std::abs(*nearest - price)))
            nearest = strike;
    return nearest ? Format("%.3f", static_cast<double>(*nearest) / practice::Yuan) : std::string();
}

/// The latest day before today on which the 180 ETF closed at a price limit. A rush reaches its limit at a pace of its
/// own and a seal breaks now and then, so the time is one nearest 14:30 at which it stood there since the tick before
/// and until the tick after.
LimitDay LatestLimitDayOf180Etf()
{
    constexpr int kAfternoon = TimeToSeconds(130000), kBeforeTheClose = TimeToSeconds(145000),
                  kWanted = TimeToSeconds(143000);
    const practice::Market market(practice::MarketSettingsOf(kMarket), Clock::Today());
    const int etf = market.Find(practice::Exchange::Shanghai, "510180");
    const std::vector<practice::DayPlan> plans = market.Plans(etf);
    for (auto plan = plans.rbegin() + 1; plan != plans.rend(); ++plan) {
        const practice::Price limit = plan->close;
        if (limit != plan->upperLimit && limit != plan->lowerLimit)
            continue;
        std::optional<int> best;
        std::array<practice::Tick, 3> last{};
        for (practice::Tape tape = market.OpenTape(etf, *plan); tape.HasTick();) {
            std::shift_left(last.begin(), last.end(), 1);
            last.back() = tape.Next();
            const int time = last[1].time;
            if (std::ranges::all_of(last, [&](const practice::Tick& tick) { return tick.price == limit; }) &&
                time >= kAfternoon && time <= kBeforeTheClose &&
                (!best || std::abs(time - kWanted) < std::abs(*best - kWanted)))
                best = time;
        }
        const int date = market.Dates()[plan->day];
        if (std::string strike = best ? StrikeAwayFromLimits(date, *best, limit) : std::string(); !strike.empty())
            return {date, SecondsToTime(*best), limit == plan->upperLimit, std::move(strike)};
    }
    return {};
}

/// The market of that day, in the afternoon, when the rush has taken the ETF to its limit.
class OptionArbitrageAtLimit : public OptionArbitrageDesk {
protected:
    OptionArbitrageAtLimit() : OptionArbitrageDesk(Format("%s --start %d%06d", kMarket, limitDay.date, limitDay.time))
    {
    }

    static inline const LimitDay limitDay = LatestLimitDayOf180Etf();
};

TEST_F(OptionArbitrage, APositionByHandIsChasedOneOpensByItselfBothCloseAndComeBackAfterARestart)
{
    ASSERT_TRUE(ActiveVQView(kOptionArbitrageView));
    ASSERT_TRUE(WaitFor("50ETF期权平价套利收益（元）")) << "the underlying list chooses the first underlying";
    // The account holds the option underlyings from before the day, so that the positions can close on the day
    // they open: shares bought today can be sold from the next trading day on.
    const auto held = std::make_shared<test::HeldShares>();
    for (const std::string_view etf : {"510050", "510180", "510300"})
        ASSERT_TRUE(held->Add(etf, practice::InstrumentKind::Fund)) << etf;
    terminal.Restart([&] { held->DeliverTo(kStockAccount, kHeldShares); });
    ASSERT_TRUE(ActiveVQView(kOptionArbitrageView));
    ASSERT_TRUE(WaitFor("50ETF期权平价套利收益（元）"));
    ASSERT_TRUE(WaitUntil([&] { return !FirstStrike().empty(); }, kStepTimeout)) << "the monitor values the chain";
    EXPECT_TRUE(Shows(View(), "可用:")) << "the account bar shows the funds";
    Snapshot("monitor");

    // By hand: a cell of the table becomes the strategy waiting to be opened, and "开仓" confirms its orders.
    const auto cell = ParityCell(FirstStrike(), 1);
    ASSERT_TRUE(cell);
    RightClick(View(), *cell);
    ChooseMenu("正向套利(买标的)");
    ASSERT_TRUE(WaitFor("待开仓策略(平价套利)", 10000));
    // The stock leg is bought at the lower limit, where nothing sells: it stays working until it is chased.
    std::vector<std::string> confirmation;
    AnswerModal([&](CWnd& dialog) {
        AnswerModal([&](CWnd& settings) {
            const auto mode = FindText(settings, "取价方式");
            ASSERT_TRUE(mode);
            Click(settings, {mode->rect.right + 60, mode->rect.CenterPoint().y});
            Press(VK_END);
            Press(VK_RETURN);
            ClickText(settings, "确定");
        });
        ClickText(dialog, "设置委托方式");
        ASSERT_TRUE(WaitUntil([&] { return Shows(dialog, "跌停价"); }, 5000)) << "the row takes the new price mode";
        ASSERT_TRUE(WaitUntil([&] { return Priced(dialog); }, kStepTimeout)) << "the options' quotes come";
        for (const test::ShownText& shown : Texts(dialog))
            confirmation.push_back(shown.text);
        ClickText(dialog, "确认开仓");
    });
    AnswerBox(IDOK);  // rounding the stock leg up to whole lots
    const std::size_t boxesBefore = Boxes().size();
    ClickText(View(), "开仓");
    EXPECT_NE(
        std::ranges::find_if(confirmation, [](const std::string& text) { return text.starts_with("买入品种："); }),
        confirmation.end());
    ASSERT_TRUE(WaitFor("正在开仓(66.67%)")) << "the options fill, the stock leg waits: " << Opening(boxesBefore);
    EXPECT_TRUE(Shows(View(), "策略交易明细"));
    ASSERT_TRUE(WaitFor("买单(1)", 10000)) << "its order can be cancelled";
    // Closing would leave the working order unfollowed: it waits until the order is cancelled.
    AnswerBox(IDOK);
    ClickText(View(), "平仓");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "当前策略的委托单未撤销，请先撤单后才能平仓!");
    Snapshot("working");
    ClickText(View(), "全选");
    ClickText(View(), "撤单追单");
    ASSERT_TRUE(WaitFor("开仓完成")) << "the chase buys the stock leg from the book";
    Snapshot("opened");

    // Automatically: any opportunity that earns something opens the second position, after its confirmation.
    const std::size_t automaticBoxes = Boxes().size();
    AnswerModal([&](CWnd& dialog) {
        for (const std::string_view caption : {"预估收益大于", "元，并且年化收益率大于"}) {
            const auto label = FindText(dialog, caption);
            ASSERT_TRUE(label) << caption;
            DoubleClick(dialog, {label->rect.right + 30, label->rect.CenterPoint().y});
            Press('A', Modifier::Ctrl);
            Type("0");
        }
        ClickText(dialog, "启动自动开仓");
    });
    AnswerModal([this](CWnd& dialog) {
        ASSERT_TRUE(WaitUntil([&] { return Priced(dialog); }, kStepTimeout));
        ClickText(dialog, "确认开仓");
    });
    AnswerBox(IDOK);
    ClickText(View(), "设置自动开仓");
    ASSERT_TRUE(WaitUntil([&] { return Count("平价套利") >= 2; }, kStepTimeout)) << "a second position is opened";
    EXPECT_TRUE(Shows(View(), "设置自动开仓")) << "the monitor stops after its match: " << Opening(automaticBoxes);
    ASSERT_TRUE(WaitUntil([&] { return Count("开仓完成") == 2; }, kStepTimeout)) << "and filled";
    Snapshot("automatic");

    // Both are closed: their orders go out reversed.
    for (const int row : {0, 1}) {
        const auto name = FindText(View(), "策略名称");
        ASSERT_TRUE(name);
        Click(View(), {name->rect.CenterPoint().x, name->rect.bottom + 9 + 17 * row});
        AnswerModal([this](CWnd& dialog) { ClickText(dialog, "确认平仓"); });
        ClickText(View(), "平仓");
    }
    const bool closed = WaitUntil([&] { return Count("平仓完成") == 2; }, kStepTimeout);
    Snapshot("closed");
    ASSERT_TRUE(closed) << "both positions close";

    terminal.Restart();
    ASSERT_TRUE(ActiveVQView(kOptionArbitrageView));
    ASSERT_TRUE(WaitUntil([&] { return Count("平价套利") >= 2; }, kStepTimeout)) << "both positions come back";
    // The list chooses a position at once: the status window beside it lists its closed legs too.
    const auto allClosed = [&] {
        const auto shown = Texts(View());
        return Count("平仓完成") >= 2 &&
               std::ranges::none_of(shown, [](const test::ShownText& text) { return text.text.starts_with("正在"); });
    };
    EXPECT_TRUE(WaitUntil(allClosed, 10000)) << "as closed";
    EXPECT_TRUE(WaitUntil(
        [&] {
            return std::ranges::any_of(Texts(View()),
                                       [](const test::ShownText& text) { return text.text.ends_with("：平仓完成"); });
        },
        10000))
        << "with one of them chosen, before any click";
    Snapshot("restarted");

    // A view made again finds the engine running: nothing is loaded twice.
    DestoryVQView(View());
    Pump();
    ASSERT_TRUE(ActiveVQView(kOptionArbitrageView));
    ASSERT_TRUE(WaitUntil([&] { return Count("平价套利") >= 2; }, kStepTimeout));
    (void)WaitUntil([] { return false; }, 3000);
    EXPECT_EQ(Count("平价套利"), 2);

    // The stock side's combo box lists the credit accounts after the stock accounts.
    // Into the closed list, as by a click that its drop-down does not cover; End steps to its last entry.
    CComboBox* accounts = StockSideAccounts(View());
    ASSERT_TRUE(accounts);
    accounts->SetFocus();
    Press(VK_END);
    EXPECT_TRUE(WaitFor("* 信用账号", 5000)) << "a credit account is the stock side now";
}

TEST_F(OptionArbitrage, ClosingOnTheDayOfTheOpeningAsksAboutTheEtfAndLeavesThePositionPartlyClosed)
{
    ASSERT_TRUE(ActiveVQView(kOptionArbitrageView));
    ASSERT_TRUE(WaitFor("50ETF期权平价套利收益（元）"));
    ASSERT_TRUE(WaitUntil([&] { return !FirstStrike().empty(); }, kStepTimeout)) << "the monitor values the chain";
    const auto cell = ParityCell(FirstStrike(), 1);
    ASSERT_TRUE(cell);
    RightClick(View(), *cell);
    ChooseMenu("正向套利(买标的)");
    ASSERT_TRUE(WaitFor("待开仓策略(平价套利)", 10000));
    AnswerModal([&](CWnd& dialog) {
        ASSERT_TRUE(WaitUntil([&] { return Priced(dialog); }, kStepTimeout)) << "the options' quotes come";
        ClickText(dialog, "确认开仓");
    });
    AnswerBox(IDOK);  // rounding the stock leg up to whole lots
    const std::size_t boxesBefore = Boxes().size();
    ClickText(View(), "开仓");
    ASSERT_TRUE(WaitFor("开仓完成")) << Opening(boxesBefore);

    // The ETF was bought today: it can be sold from the next trading day on, the options close at once.
    const auto name = FindText(View(), "策略名称");
    ASSERT_TRUE(name);
    Click(View(), {name->rect.CenterPoint().x, name->rect.bottom + 9});
    std::optional<test::ShownBox> question;
    AnswerModal([&](CWnd& dialog) {
        ASSERT_TRUE(WaitUntil([&] { return Priced(dialog); }, kStepTimeout));
        const std::size_t asked = Boxes().size();
        AnswerBox(IDOK);
        ClickText(dialog, "确认平仓");
        if (Boxes().size() > asked)
            question = Boxes()[asked];
    });
    ClickText(View(), "平仓");
    Snapshot("one-sided-close");
    ASSERT_TRUE(question) << "asked before anything is sent";
    EXPECT_EQ(question->caption, "平仓确认");
    EXPECT_NE(question->text.find("510050"), std::string::npos) << question->text;
    EXPECT_NE(question->text.find("可平0"), std::string::npos) << question->text;
    EXPECT_NE(question->text.find("将留作敞口"), std::string::npos) << question->text;

    // Told, the trader closed the options: the sale of the ETF is refused and the position reads partly closed.
    ASSERT_TRUE(WaitFor("正在平仓(66.67%)")) << "the options close, the ETF stays";
    (void)WaitUntil([] { return false; }, 3000);
    Snapshot("partly-closed");
    EXPECT_TRUE(Shows(View(), "正在平仓(66.67%)"));
    EXPECT_FALSE(Shows(View(), "平仓完成")) << "never as closed";
}

TEST_F(OptionArbitrageAtLimit, AnEtfLegAtItsLimitIsCountedAndCanBeHeldBackWhileTheOptionsOpen)
{
    ASSERT_NE(limitDay.date, 0) << "the 180 ETF reaches a limit now and then";
    ASSERT_TRUE(ActiveVQView(kOptionArbitrageView));
    // The underlying list may be filled again under the first click while the quotes arrive: click until it holds.
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (Shows(View(), "180ETF"))
                ClickText(View(), "180ETF");
            return WaitFor("180ETF期权平价套利收益（元）", 2000);
        },
        kStepTimeout));
    ASSERT_TRUE(WaitUntil([&] { return !FirstStrike().empty(); }, kStepTimeout)) << "the monitor values its chain";
    // The chain may be valued before the ETF's own quote at the limit has come.
    const LimitState atItsLimit = limitDay.upper ? LIMIT_STATE_UP : LIMIT_STATE_DOWN;
    EXPECT_TRUE(WaitUntil([&] { return GetLimitState("510180", "SH") == atItsLimit; }, kStepTimeout))
        << "the ETF stands at its limit: " << GetLimitState("510180", "SH");

    // Buying the ETF: at the lower limit it could be bought, at the upper one only queued for.
    const auto cell = ParityCell(limitDay.strike, 0);
    ASSERT_TRUE(cell);
    RightClick(View(), *cell);
    ChooseMenu("正向套利(买标的)");
    ASSERT_TRUE(WaitFor("待开仓策略(平价套利)", 10000));
    const std::string atLimit = limitDay.upper ? "涨停(1)" : "跌停(1)";
    bool counted = false, heldBack = false;
    AnswerModal([&](CWnd& dialog) {
        counted = WaitUntil([&] { return Shows(dialog, atLimit); }, 5000);
        ClickText(dialog, atLimit);
        heldBack = WaitUntil([&] { return !Shows(dialog, "10000"); }, 5000);
        EXPECT_TRUE(WaitUntil([&] { return Priced(dialog); }, kStepTimeout)) << "the options' quotes come";
        Snapshot("at-limit");
        ClickText(dialog, "确认开仓");
    });
    ClickText(View(), "开仓");
    EXPECT_TRUE(counted) << "the ETF leg is counted at its limit";
    EXPECT_TRUE(heldBack) << "unticked, it orders nothing";
    ASSERT_TRUE(WaitFor("正在开仓(66.67%)")) << "the options open, the ETF leg waits for a re-order";
    (void)WaitUntil([] { return false; }, 3000);
    EXPECT_TRUE(Shows(View(), "正在开仓(66.67%)")) << "nothing orders the ETF leg behind the user's back";
    Snapshot("options-opened");
}

}  // namespace
}  // namespace tt::trading
