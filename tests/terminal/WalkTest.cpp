// Every menu item, key and settings row of every screen and view, on four kinds of security and at two sizes, through
// the real plug-ins. Nothing may crash or hang; what nothing handles is listed.
//
// The walk is some 36,000 actions. It is cut into parts that ctest runs beside each other, each in a test program of
// its own with its own data root and practice market: a group of screens on one kind of security at one size, a share
// of the dock views, the views of the user's documents, or the frame's own menus. What an action offers can depend on
// what the actions before it left, so a part walks its screens in the order of a user going through them. The desks
// and tickets are walked after a trading day in the practice accounts, so that their lists have rows whose menus the
// walk opens.

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Text.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/View.h"
#include "info/portfolio/api/PortfolioCommands.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "support/main/Pace.h"
#include "support/terminal/AskBroker.h"
#include "support/terminal/HeldShares.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/ParityTable.h"
#include "support/terminal/UserBaskets.h"
#include "trading/arbitrage/indexarbitrage/api/MainView.h"
#include "trading/baskets/basketorders/api/BasketOrders.h"
#include "trading/baskets/basketstore/api/Baskets.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/OrderParams.h"
#include "trading/core/api/TradeMgr.h"
#include "trading/orderpricing/api/OrderPrice.h"
#include "trading/strategy/desk/api/StrategyDesk.h"

#include <iostream>
#include <memory>
#include <ranges>
#include <set>

namespace tt {
namespace {

enum class SecurityKind { Stock, Index, Future, Silent };

struct Security {
    std::string code;
    std::string market;

    bool operator==(const Security&) const = default;
};

struct Screen {
    std::string_view name;
    UINT command;
};
/// The screens, in the groups that the parts of the walk take. At the large size the quote list and the ranking are
/// full of rows whose menus are tried, and each takes about as long as all the other screens together.
struct ScreenGroup {
    std::string_view name;
    std::vector<Screen> screens;
};
const ScreenGroup kScreenGroups[] = {
    {"QuoteList", {{"报价列表", charts::Screen::QuoteList}}},
    {"Ranking", {{"排名", charts::Screen::Ranking}}},
    {"Others",
     {{"星空图", charts::Screen::StarChart},
      {"多列表", charts::Screen::MultiList},
      {"历史列表", charts::Screen::PastDayList},
      {"走势", charts::Screen::Intraday},
      {"K线", charts::Screen::KLine},
      {"公告", charts::Screen::Bulletins},
      {"新闻", charts::Screen::News},
      {"资料", charts::Screen::Profile},
      {"网格", charts::Screen::Grid}}},
};

constexpr CSize kTiny{360, 240};
constexpr CSize kLarge{2560, 1440};

/// What a walk found that nothing handles: where, and how the user reaches it.
struct Unhandled {
    std::string place;
    std::string how;
};

/// A trading day behind the practice accounts, so that the desks' lists of positions, orders and baskets have rows
/// whose menus the walk opens: shares held from before, a user's basket, and in each account that is logged in an
/// order filled and others resting on both sides.
class TradedDay {
public:
    /// Takes the members from the quotes, which the terminal gives only while it runs.
    explicit TradedDay(test::UiDriver& driver) : m_driver(driver), m_members(Members())
    {
        EXPECT_EQ(m_members.size(), kMembers);
        for (const std::string& code : m_members)
            EXPECT_TRUE(m_held->Add(code)) << code;
    }

    /// What the terminal must find when it starts: to be done while it is stopped.
    void HoldAndStoreBasket() const
    {
        for (const std::string_view account : {"88010001", "88040001"})
            m_held->DeliverTo(account, kHeld);
        StoreBasket();
    }

    /// Sends the orders, and waits until the broker has filled those at the far limit.
    void Trade()
    {
        ASSERT_TRUE(m_driver.WaitUntil([] { return HasTraded("600000", "SH"); }, 30000)) << "the market trades";
        for (const trading::ACCTINFO& account : trading::GetStartPageAccounts()) {
            if (account.nLoginState == trading::LOGIN_STATE_LOGGED_IN)
                SendOrders(account);
        }
        EXPECT_TRUE(m_driver.WaitUntil(
            [&] {
                return std::ranges::any_of(test::AskBroker<tagAns_Fun1024>(m_driver),
                                           [](const tagAns_Fun1024& order) { return order.llDealQty > 0; });
            },
            30000))
            << "an order at the far limit fills";
    }

    /// One unit of the user's basket, bought in the basket orders' view as a user does: its order is listed there.
    /// The terminal must have loaded that view's plug-in.
    void BuyBasket()
    {
        CVQView& view = *ActiveVQView(trading::basketorders::kViewId);
        ASSERT_TRUE(m_driver.WaitUntil([&] { return m_driver.Shows(view, kBasket); })) << "the user's basket is listed";
        m_driver.ClickText(view, kBasket);
        ASSERT_TRUE(m_driver.WaitUntil([&] { return m_driver.Shows(view, m_members.front()); }))
            << "its members are shown as legs";
        m_driver.AnswerModal([&](CWnd& window) {
            m_driver.ClickText(window, "确认买入");
            EXPECT_TRUE(m_driver.WaitUntil([&] { return m_driver.Shows(window, "执行完成"); }, 30000))
                << "the basket's legs fill: "
                << ToUtf8(m_driver.FindText(window, "执行").value_or(test::ShownText{}).text);
        });
        m_driver.ClickText(view, "买入组合");
    }

    /// A premium position of the ETF arbitrage, added with F7 as a user does: its basket and ETF pages list its legs.
    void OpenEtfArbitrage()
    {
        constexpr int kEtfArbitrageView = 4603;
        constexpr std::string_view kPosition = "1 溢价套利 [";
        const std::size_t boxesBefore = m_driver.Boxes().size();
        CVQView& view = *ActiveVQView(kEtfArbitrageView);
        const auto etfChosen = [&] { return m_driver.Shows(view, " 5100") || m_driver.Shows(view, " 1599"); };
        // The desk asks for the account's ETFs only while it shows.
        for (int tries = 0; tries < 3 && !etfChosen(); ++tries) {
            InFront(view);
            (void)m_driver.WaitUntil(etfChosen, 10000);
        }
        ASSERT_TRUE(etfChosen()) << "an ETF is chosen from the account's list";
        // The ETF's list may still be on its way from the server: the position waits for it.
        InFront(view);
        m_driver.Press(VK_F7);
        EXPECT_TRUE(m_driver.WaitUntil([&] { return m_driver.Shows(view, kPosition); }, 20000));
        // Nothing that the desk asked for by itself is refused: the basket store fetches its own lists meanwhile.
        for (const test::ShownBox& box : m_driver.Boxes() | std::views::drop(boxesBefore))
            EXPECT_NE(box.caption, "请求失败") << box.text;
    }

    /// A futures-spot position of the CSI 300 basket against one contract, opened from the desk as a user does: the
    /// desk lists it with its legs.
    void OpenIndexArbitrage()
    {
        CVQView& view = *ActiveVQView(trading::indexarbitrage::kViewId);
        ASSERT_TRUE(m_driver.WaitUntil([&] { return m_driver.Shows(view, "沪深300组合"); }, 30000));
        ASSERT_TRUE(m_driver.WaitUntil([&] { return m_driver.Shows(view, "IF2"); }, 20000));
        m_driver.ClickText(view, "沪深300组合");
        ASSERT_TRUE(m_driver.WaitUntil(
            [&] { return m_driver.Shows(view, "[现货]品种：") && !m_driver.Shows(view, "[现货]品种：0 "); }, 30000))
            << "the basket's stocks are sized against the contract";
        m_driver.AnswerModal([&](CWnd& dialog) {
            ASSERT_TRUE(m_driver.WaitUntil([&] { return m_driver.Shows(dialog, "确认开仓"); }));
            m_driver.ClickText(dialog, "确认开仓");
            // The status is the position's, which the desk's pass sets about once a second: a broker that fills every
            // leg between two passes takes it from "正在开仓" to "开仓OK" without a percentage, as it does under the
            // thread checker.
            EXPECT_TRUE(m_driver.WaitUntil(
                [&] { return m_driver.Shows(dialog, "正在开仓(") || m_driver.Shows(dialog, "开仓OK"); }, 20000))
                << "the wave goes out; the dialog reads: " << Read(dialog);
            m_driver.ClickText(dialog, "返回");
        });
        m_driver.ClickText(view, "开仓");
    }

    /// A position of the first pushed strategy, opened at 100 万元 from the strategy desk as a user does: the desk
    /// lists it with its orders.
    void OpenStrategy()
    {
        CVQView& view = *ActiveVQView(strategy::desk::kViewId);
        // 开仓 is greyed until the strategy's legs have come from the server, a moment after the desk's lists are
        // drawn: a click before that opens nothing.
        ASSERT_TRUE(m_driver.WaitUntil([&] { return ButtonEnabled(view, "开仓"); }, 30000))
            << "the strategy's legs come";
        // The desk shows the server's notice by itself when its text comes, in a dialog of its own; on a busy machine
        // that may be as 开仓 is clicked, and the click is lost under it: the user confirms the notice and clicks
        // again.
        bool opened = false;
        for (int click = 0; click < 2 && !opened; ++click) {
            m_driver.AnswerModal([&](CWnd& dialog) {
                if (dialog.GetWindowText() == "免责声明") {
                    m_driver.ClickText(dialog, "确定");
                    return;
                }
                opened = true;
                ASSERT_TRUE(m_driver.WaitUntil([&] { return m_driver.Shows(dialog, "确认开仓"); }));
                // The amount starts at nothing.
                const auto unit = m_driver.FindText(dialog, "万元");
                ASSERT_TRUE(unit);
                m_driver.Click(dialog, {unit->rect.left - 20, unit->rect.CenterPoint().y});
                m_driver.Press('A', Modifier::Ctrl);
                m_driver.Type("100");
                m_driver.ClickText(dialog, "确认开仓");
            });
            m_driver.ClickText(view, "开仓");
        }
        EXPECT_TRUE(m_driver.WaitUntil([&] { return m_driver.Shows(view, "合同号"); }, 20000))
            << "the position's orders are listed";
    }

    /// A parity position of the first strike's next month, opened by hand from the stock option arbitrage desk as a
    /// user does: the desk lists it among its opened positions, with its legs and its orders.
    void OpenOptionArbitrage()
    {
        constexpr int kOptionArbitrageView = 4606;
        CVQView& view = *ActiveVQView(kOptionArbitrageView);
        ASSERT_TRUE(m_driver.WaitUntil([&] { return !test::FirstStrike(m_driver, view).empty(); }, 60000))
            << "the desk values the chain";
        const auto cell = test::ParityCell(m_driver, view, test::FirstStrike(m_driver, view), 1);
        ASSERT_TRUE(cell);
        m_driver.ChooseMenu("正向套利(买标的)");
        m_driver.RightClick(view, *cell);
        ASSERT_TRUE(m_driver.WaitUntil([&] { return m_driver.Shows(view, "待开仓策略(平价套利)"); }));
        m_driver.AnswerModal([&](CWnd& dialog) { m_driver.ClickText(dialog, "确认开仓"); });
        m_driver.AnswerBox(IDOK);  // rounding the stock leg up to whole lots
        m_driver.ClickText(view, "开仓");
        // The desk is walked with the position opened, as a user finds it once its legs have filled. Legs that all
        // fill between two of the desk's passes take it to "开仓完成" without a share of "正在开仓(…)" between.
        EXPECT_TRUE(m_driver.WaitUntil(
            [&] { return m_driver.Shows(view, "正在开仓(") || m_driver.Shows(view, "开仓完成"); }, 20000))
            << "the position is opening";
        EXPECT_TRUE(m_driver.WaitUntil([&] { return m_driver.Shows(view, "开仓完成"); }, 30000))
            << "the position opens";
    }

private:
    static constexpr practice::Quantity kHeld = 1000;
    static constexpr std::size_t kMembers = 3;
    static constexpr std::string_view kBasket = "走查组合";

    /// What a window shows, for a failure.
    std::string Read(const CWnd& window) const
    {
        std::string shown;
        for (const test::ShownText& text : m_driver.Texts(window))
            shown += text.text + " | ";
        return shown;
    }

    /// Brings the view back in front where another came forward meanwhile, as a user clicks on it before typing: the
    /// reject desk does so when the broker refuses one of the day's orders.
    static void InFront(CVQView& view)
    {
        if (GetActiveVQView() != &view)
            ActiveVQView(view);
    }

    /// The first few shares of Shanghai: the basket's members, which the accounts also hold.
    static std::vector<std::string> Members()
    {
        std::vector<std::string> codes;
        for (const VQStockCode_Packet& record : quotes::GetDynCodes(Market::SH)) {
            if (record.code.view().starts_with("60") && codes.size() < kMembers)
                codes.emplace_back(record.code.view());
        }
        return codes;
    }

    /// Whether a button of the window, or of a window inside it, with this caption can be clicked.
    static bool ButtonEnabled(const CWnd& window, std::string_view caption)
    {
        return std::ranges::any_of(window.GetChildren(), [&](const CWnd* child) {
            const auto* button = dynamic_cast<const CButton*>(child);
            return (button && button->GetWindowText() == caption && button->IsWindowEnabled()) ||
                   ButtonEnabled(*child, caption);
        });
    }

    static bool HasTraded(std::string_view code, std::string_view market)
    {
        const auto quote = quotes::GetQuoteByCode(code, market);
        return quote && (*quote)[Field::Last] > 0;
    }

    static int Limit(const stock_hq& quote, char side, bool reaching)
    {
        const bool upper = (side == SIDE_BUY) == reaching;
        return orderpricing::PriceToInt(quote[upper ? Field::UpperLimit : Field::LowerLimit]);
    }

    /// A user's quantity basket of the held stocks.
    void StoreBasket() const
    {
        std::vector<baskets::VQCOMBDETAIL> members;
        for (const std::string& code : m_members) {
            baskets::VQCOMBDETAIL& member = members.emplace_back();
            member.code = code;
            member.market = "SH";
            member.quantity = 200;
        }
        test::StoreUserBasket(20260301093000, kBasket, members);
    }

    /// A buy at the far limit, which fills, and a buy and a sell at the near ones, which rest.
    void SendOrders(const trading::ACCTINFO& account)
    {
        const auto orders = trading::ITradeMgr::Init(nullptr, account);
        const auto each = [&](const stock_hq& quote, const auto& order) {
            for (const auto& [side, reaching] : {std::pair{SIDE_BUY, true}, {SIDE_BUY, false}, {SIDE_SELL, false}})
                order(side, Limit(quote, side, reaching));
        };
        switch (account.nAcctType) {
        case ACCT_TYPE_STOCK:
        case ACCT_TYPE_CREDIT:
            if (const auto quote = quotes::GetQuoteByCode("600000", "SH"))
                each(*quote, [&](char side, int price) {
                    orders->SendRequestEx(FUN_STOCK_ORDER, 0,
                                          trading::StockOrderParam{"600000", "SH", "", 100, price, side});
                });
            break;
        case ACCT_TYPE_FUTURES:
            if (const auto future = TradedFuture())
                each(*future, [&](char side, int price) {
                    orders->SendRequestEx(FUN_FUT_ORDER, 0,
                                          trading::FuturesOrderParam{.szCode = future->code.view(),
                                                                     .szMarket = "CF",
                                                                     .nQty = 1,
                                                                     .nPrice = price,
                                                                     .cDirection = side,
                                                                     .cOpenClose = OFFSET_OPEN,
                                                                     .cHedge = HEDGE_SPECULATION,
                                                                     .cPriceType = PRICE_TYPE_LIMIT});
                });
            break;
        case ACCT_TYPE_OPTION:
            if (const auto option = TradedOption())
                each(*option, [&](char side, int price) {
                    orders->SendRequestEx(
                        FUN_OPT_ORDER, 0,
                        trading::OptionOrderParam{.kind = {.cDirection = side,
                                                           .cOpenClose = OFFSET_OPEN,
                                                           .cHedge = HEDGE_SPECULATION,
                                                           .cCovered = COVERED_NO,
                                                           .cCallPut = option->contract->callOrPut,
                                                           .cPriceType = PRICE_TYPE_LIMIT},
                                                  .szCode = option->code.view(),
                                                  .szMarket = "SH",
                                                  .szUnderlying = option->contract->underlyingCode.view(),
                                                  .nPrice = price,
                                                  .nQty = 1});
                });
            break;
        default: break;
        }
        m_driver.Pump();
    }

    static std::optional<stock_hq> TradedFuture()
    {
        for (const VQStockCode_Packet& record : quotes::GetDynCodes(Market::CF)) {
            const auto quote = quotes::GetQuoteByCode(record.code.view(), "CF");
            if (quote && (*quote)[Field::AskVolume1] > 0)
                return quote;
        }
        return std::nullopt;
    }

    /// An option that is offered, on a fund of Shanghai.
    static std::optional<stock_hq> TradedOption()
    {
        for (const VQStockCode_Packet& record : quotes::GetDynCodes(TRADE_MARKET_SH)) {
            const auto quote = quotes::GetQuoteByCode(record.code.view(), "SH");
            if (quote && quote->contract && quote->contract->callOrPut != 0 && (*quote)[Field::AskVolume1] > 0)
                return quote;
        }
        return std::nullopt;
    }

    test::UiDriver& m_driver;
    std::vector<std::string> m_members;
    std::shared_ptr<test::HeldShares> m_held = std::make_shared<test::HeldShares>();
};

/// The plug-ins of the first modules. The dock views of the later ones are walked apart, with every plug-in loaded.
const std::vector<std::string> kFirstPlugins = {"QuoteHub",     "AnalysisCharts", "ChartKernel",
                                                "FormulaStore", "TradeChannel",   "PracticeBroker",
                                                "StockTicket",  "CreditTicket",   "RejectDesk"};

/// The practice market goes at the pace of the build. Its quotes come in real time, and each has the screen painted
/// again: a sanitized build, which paints many times as slowly, met as many more quotes at each step of the walk, and
/// each pump of the window thread then went on painting until they paused, one part past 75 minutes.
std::string PacedMarket()
{
    return Format("--stocks 200 --speed %g", 1.0 / test::kSlowdown);
}

class Walk : public test::UiTest {
protected:
    explicit Walk(std::vector<std::string> plugins = kFirstPlugins)
        : terminal{*this, {.plugins = std::move(plugins), .marketOptions = PacedMarket()}}
    {
    }

    /// A security of that kind. Which future and which silent security the market has depends on its seed.
    static std::optional<Security> Find(SecurityKind kind)
    {
        switch (kind) {
        case SecurityKind::Stock: return Security{"600000", "SH"};
        case SecurityKind::Index: return Security{"000001", "SH"};
        case SecurityKind::Future:
            if (const auto futures = quotes::GetDynCodes(Market::CF); !futures.empty())
                return Security{std::string(futures.front().code.str()), "CF"};
            break;
        case SecurityKind::Silent:
            for (const VQStockCode_Packet& code : quotes::GetDynCodes(Market::SZ)) {
                const auto quote = quotes::GetQuoteByCode(code.code.str(), "SZ");
                if (quote && (*quote)[Field::Volume] == 0)
                    return Security{std::string(code.code.str()), "SZ"};
            }
            break;
        }
        return std::nullopt;
    }

    void SetUp() override
    {
        // The parts start beside each other: under the thread checker the practice market's first quotes can take
        // most of a minute to come.
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }, 60000));
    }

    static CVQView& AnalysisView() { return *GetActiveVQDocumentView(charts::kChartDocuments); }

    /// The analysis view on that screen and security, in front. It is shown again when the walk moves on, or when an
    /// action changed the main window or the security. The security is the one that the view named once it was shown:
    /// a grid names that of its cell, which no action need undo.
    CWnd& Show(const Security& security, const Screen& screen)
    {
        CVQView& view = AnalysisView();
        if (GetActiveVQView() != &view)
            ActiveVQView(view);
        const bool moved = std::exchange(m_place, Place{&security, &screen}) != Place{&security, &screen};
        if (moved || !m_shown || m_shown.get() != view.GetMainVQWnd() || CurrentSecurity(view) != m_shownSecurity) {
            // A screen that comes up on the security of the one before, as a grid does, settles when shown again.
            ShowOnce(view, security, screen);
            if (CurrentSecurity(view) != security)
                ShowOnce(view, security, screen);
            m_shown = view.GetMainVQWnd();
            m_shownSecurity = CurrentSecurity(view);
        }
        return *view.GetMainVQWnd();
    }

    void ShowOnce(CVQView& view, const Security& security, const Screen& screen)
    {
        // From a handler, as the keyboard wizard does it, so that windows dropped meanwhile wait to be deleted.
        const auto taken = std::make_shared<bool>(false);
        view.Post([&view, security, command = screen.command, taken] {
            charts::ShowIntradayChart(security.code, security.market);
            *taken = view.OnVQProcessor(command, {});
        });
        Pump();
        ++shows;
        // A screen that this build lacks leaves the last one shown, which the walk then walks again.
        if (!*taken)
            found.push_back({std::string(screen.name), "画面 " + std::string(screen.name)});
    }

    /// The code and market of the view's security, or nothing.
    static std::optional<Security> CurrentSecurity(CVQView& view)
    {
        const auto* quote = view.GetVQData("当前品种").As<const stock_hq*>();
        return quote ? std::optional(Security{quote->code.str(), quote->market.str()}) : std::nullopt;
    }

    void Note(std::size_t unhandledBefore, std::string place, std::string how)
    {
        if (UnhandledCommands().size() > unhandledBefore)
            found.push_back({std::move(place), std::move(how)});
    }

    /// A menu item as the walk chooses it: by its command, or by its text when it runs an action of its own.
    struct Offered {
        UINT id = 0;
        std::string text;
        std::string path;

        bool operator==(const Offered& other) const { return id == other.id && text == other.text; }
        auto operator<=>(const Offered& other) const { return std::tie(id, text) <=> std::tie(other.id, other.text); }
    };

    /// Chooses each item of the window's right-button menu in turn, each time from a new menu: the one at its middle,
    /// or at that point. Where a click there opens none, the walk clicks beside it.
    void ChooseEach(const std::function<CWnd&()>& show, const std::string& place, std::optional<CPoint> at = {})
    {
        CPoint point = at.value_or(show().GetClientRect().CenterPoint());
        std::vector<Offered> items = MenuAt(show(), point);
        if (items.empty())
            items = MenuBeside(show, point);
        for (const Offered& item : items) {
            const std::size_t before = UnhandledCommands().size();
            Choose(item);
            std::vector<Offered> menu = MenuAt(show(), point);
            // An item that moved the panes may have left the point on a line between two of them.
            if (menu.empty() && !MenuBeside(show, point).empty()) {
                Choose(item);
                menu = MenuAt(show(), point);
            }
            // What an item did before may have changed the menu: an item is named as the menu offered it, if at all.
            const auto offered = PathOf(menu, item);
            StepTimers(10);
            if (offered) {
                Note(before, place, "菜单 " + *offered);
                ++fired.menuItems;
            }
            // A lock would hold the walk on this screen or security: it is undone at once.
            if (offered && ContainsText(*offered, "锁定")) {
                Choose(item);
                RightClick(show(), point);
                StepTimers(10);
            }
        }
    }

    /// Runs the item of the frame's menu under `caption` that lies at `path` ("新建(N) > 投资管理"), as a click on it
    /// does.
    void ChooseFromBar(const std::string& caption, std::string_view path)
    {
        CMenu menu = terminal.Frame().GetMenu(caption);
        for (bool found = true; found;) {
            found = false;
            for (const MenuItem& item : menu.items) {
                const std::string name = ReplaceAll(item.text, "&", "");
                if (item.isPopup && path.starts_with(name + " > ")) {
                    path.remove_prefix(name.size() + 3);
                    CMenu below = item.popup;
                    menu = std::move(below);
                    found = true;
                    break;
                }
                if (!item.isPopup && name == path && item.enabled && item.action) {
                    item.action();
                    Pump();
                    return;
                }
            }
        }
    }

    void Choose(const Offered& item)
    {
        if (item.id != 0)
            TryMenu(item.id);
        else
            TryMenu(item.text);
    }

    static std::optional<std::string> PathOf(const std::vector<Offered>& items, const Offered& wanted)
    {
        const auto item = std::ranges::find(items, wanted);
        return item == items.end() ? std::nullopt : std::optional(item->path);
    }

    static std::vector<Offered> Collect(const CMenu& menu)
    {
        std::vector<Offered> items;
        Collect(menu, "", items);
        return items;
    }

    static void Collect(const CMenu& menu, const std::string& path, std::vector<Offered>& items)
    {
        for (const MenuItem& item : menu.items) {
            const std::string name = path + ReplaceAll(item.text, "&", "");
            if (item.isPopup)
                Collect(item.popup, name + " > ", items);
            else if (item.enabled && (item.id != 0 || (item.action && !item.text.empty())))
                items.push_back({item.id, item.id != 0 ? std::string() : item.text, name});
        }
    }

    /// Presses each key that the window and its parents have registered.
    void PressEach(const std::function<CWnd&()>& show, const std::string& place)
    {
        show().SetFocus();
        const CWnd* focus = CWnd::GetFocus();
        const std::vector<KeyDescription> keys = (focus ? *focus : show()).GetKeyDescriptions();
        for (const KeyDescription& key : keys) {
            const std::size_t before = UnhandledCommands().size();
            show().SetFocus();
            if (key.isCharacter)
                Type(std::string(1, static_cast<char>(key.key)));
            else
                Press(key.key, key.modifiers);
            StepTimers(10);
            Note(before, place, "键 " + KeyName(key) + " " + key.text);
            ++fired.keys;
        }
    }

    /// Opens the window's settings and clicks each cell of each row on each page, as a user trying every setting would.
    void ClickEachRow(const std::function<CWnd&()>& show)
    {
        auto* channel = dynamic_cast<CVQWnd*>(&show());
        if (!channel)
            return;
        channel->ActivePropertyPage();
        Pump();
        for (int page = 0; GetPropertyWindowGrid() && page < std::ssize(GetPropertyWindowGrid()->GetPages().pages);
             ++page) {
            GetPropertyWindowGrid()->ShowPage(page);
            // A row is found by the text of its first cell, and its other cells lie beside that by their shares.
            struct Row {
                std::string label;
                std::vector<double> shares;
                std::vector<PropertyKind> kinds;
            };
            std::vector<Row> rows;
            for (const PropertyGroup& group : GetPropertyWindowGrid()->GetPages().pages[page].groups) {
                for (const PropertyRow& row : group.rows) {
                    if (row.cells.empty() || row.cells.front().label.empty())
                        continue;
                    rows.push_back({row.cells.front().label, row.shares, {}});
                    std::ranges::transform(row.cells, std::back_inserter(rows.back().kinds), &PropertyCell::kind);
                }
            }
            std::map<std::string, int> seen;
            for (const auto& [label, shares, kinds] : rows) {
                PropertyGrid* grid = GetPropertyWindowGrid();
                if (!grid || grid->GetPage() != page)
                    break;
                const CRect first = grid->RevealCell(label, seen[label]++);
                if (first.IsRectEmpty() || shares.empty())
                    continue;
                const double width = first.Width() / shares.front();
                double left = first.left;
                for (std::size_t cell = 0; cell < shares.size() && cell < kinds.size(); ++cell) {
                    // Editors and lists change nothing until the user types or picks; these act on a click.
                    if (GetPropertyWindowGrid() && IsActedOnByAClick(kinds[cell])) {
                        Click(*GetPropertyWindowGrid(),
                              {static_cast<int>(left + width * shares[cell] / 2), first.CenterPoint().y});
                        ++fired.rowCells;
                    }
                    left += width * shares[cell];
                }
                StepTimers(20);
            }
        }
        if (PropertyGrid* open = GetPropertyWindowGrid())
            open->GetParent()->SendMessage(WM_CLOSE);
        Pump();
    }

    static bool IsActedOnByAClick(PropertyKind kind)
    {
        return kind == PropertyKind::Check || kind == PropertyKind::Bit || kind == PropertyKind::Option ||
               kind == PropertyKind::Button;
    }

    void WalkAll(const std::function<CWnd&()>& show, const std::string& place)
    {
        ChooseEach(show, place);
        PressEach(show, place);
        ClickEachRow(show);
    }

    /// Shows the dock view and walks it. A view that shows the analysis screens, as the review views do, is walked on
    /// each that it takes, as a user trying each of its screens would: the one that a new terminal gives it offers only
    /// part of its menus and settings. On a screen that a command shows, an item that moved the view to another one is
    /// undone before the next, so that each item of its menu is tried where it was offered; elsewhere the screen that
    /// an item moved it to is walked too.
    void WalkDockView(const DockViewInfo& dock, bool inside = false)
    {
        const auto mainWindow = [&]() -> CWnd& {
            CVQView* view = ActiveVQView(dock.id);
            Pump();
            return view->GetMainVQWnd() ? static_cast<CWnd&>(*view->GetMainVQWnd()) : *view;
        };
        const auto showScreen = [&](UINT command) {
            CVQView& view = *ActiveVQView(dock.id);
            const auto taken = std::make_shared<bool>(false);
            view.Post([&view, command, taken] { *taken = view.OnVQProcessor(command, {}); });
            Pump();
            return *taken;
        };
        std::string walking;
        std::optional<UINT> shownBy;
        const auto show = [&]() -> CWnd& {
            if (shownBy && mainWindow().GetWindowText() != walking)
                showScreen(*shownBy);
            return mainWindow();
        };
        std::set<std::string> screensWalked;
        const auto walkEachNewScreen = [&](std::optional<UINT> command) {
            shownBy = command;
            while (screensWalked.insert(walking = mainWindow().GetWindowText()).second) {
                WalkAll(show, dock.title);
                shownBy.reset();
            }
            shownBy.reset();
        };
        walkEachNewScreen(std::nullopt);
        for (const Screen& screen : kScreenGroups | std::views::transform(&ScreenGroup::screens) | std::views::join) {
            if (showScreen(screen.command))
                walkEachNewScreen(screen.command);
        }
        if (inside) {
            const auto whole = [&]() -> CWnd& {
                CVQView* view = ActiveVQView(dock.id);
                Pump();
                return *view;
            };
            WalkInnerWindows(whole, show, dock.title);
        }
    }

    /// What a right click there offers, by command: nothing where it opens no menu, not the menu of an earlier click.
    std::vector<Offered> MenuAt(CWnd& window, CPoint point)
    {
        LastMenu() = {};
        RightClick(window, point);
        return Collect(LastMenu());
    }

    /// What a right click just beside the point offers, where a click at it opens no menu: it may lie on the line
    /// between two panes or columns of a chart, which a user's click finds as empty. The point moves to where a menu
    /// opened.
    std::vector<Offered> MenuBeside(const std::function<CWnd&()>& show, CPoint& point)
    {
        constexpr CPoint kBeside[] = {{0, -3}, {0, 3}, {-3, 0}, {3, 0}, {0, -8}, {0, 8}, {-8, 0}, {8, 0}};
        for (const CPoint step : kBeside) {
            const CPoint beside = point + step;
            if (!show().GetClientRect().PtInRect(beside))
                continue;
            if (std::vector<Offered> menu = MenuAt(show(), beside); !menu.empty()) {
                point = beside;
                return menu;
            }
        }
        return {};
    }

    /// Where a right click opens the window's menus: at its middle, and on the first line of a list that has lines,
    /// where the items of its rows are.
    static std::vector<CPoint> MenuPoints(CWnd& window)
    {
        std::vector<CPoint> points{window.GetClientRect().CenterPoint()};
        if (auto* list = dynamic_cast<CVQListCtrl*>(&window); list && list->GetLineCount() > 0) {
            list->CalcRect();
            if (const CRect first = list->GetItemRect(list->GetFirstLine()); !first.IsRectEmpty())
                points.push_back(
                    {first.left + std::min(first.Width(), list->GetListRect().Width()) / 2, first.CenterPoint().y});
        }
        return points;
    }

    static std::vector<std::pair<UINT, UINT>> KeysOf(const CWnd& window)
    {
        std::vector<std::pair<UINT, UINT>> keys;
        for (const KeyDescription& key : window.GetKeyDescriptions())
            keys.emplace_back(key.key, key.modifiers);
        return keys;
    }

    /// Walks the windows inside a view, each list, tab and panel of a desk or ticket with a menu or keys of its own. A
    /// menu or key list that one shares with another, as a panel does with the list that fills it or a child with the
    /// parent that registered the keys, is walked once. The view's main window, which is walked as a whole, is not.
    void WalkInnerWindows(const std::function<CWnd&()>& showView, const std::function<CWnd&()>& showMain,
                          const std::string& place)
    {
        std::vector<WndRef<CWnd>> inner;
        const CWnd* main = &showMain();
        const std::function<void(const CWnd&)> gather = [&](const CWnd& parent) {
            for (CWnd* child : parent.GetChildren()) {
                if (child->IsWindowVisible()) {
                    if (child != main)
                        inner.emplace_back(child);
                    gather(*child);
                }
            }
        };
        CWnd& view = showView();
        gather(view);
        std::set<std::vector<Offered>> menusWalked{MenuAt(view, view.GetClientRect().CenterPoint()),
                                                   MenuAt(showMain(), showMain().GetClientRect().CenterPoint())};
        std::set<std::vector<std::pair<UINT, UINT>>> keysWalked{KeysOf(view), KeysOf(showMain())};
        for (const WndRef<CWnd>& window : inner) {
            const auto show = [&]() -> CWnd& {
                CWnd& shown = showView();
                return window.get() ? *window.get() : shown;
            };
            show();
            if (!window.get() || !window->IsWindowVisible())
                continue;
            for (const CPoint point : MenuPoints(*window)) {
                if (!window.get())
                    break;
                if (const std::vector<Offered> menu = MenuAt(*window, point);
                    !menu.empty() && menusWalked.insert(menu).second)
                    ChooseEach(show, place, point);
            }
            if (window.get() && keysWalked.insert(KeysOf(*window)).second)
                PressEach(show, place);
        }
    }

    /// Restarts the terminal on a day of trading behind its accounts.
    TradedDay TradeADay()
    {
        TradedDay day(*this);
        terminal.Restart([&] { day.HoldAndStoreBasket(); });
        day.Trade();
        return day;
    }

    /// The list for whoever finishes the modules that these wait for.
    void ReportUnhandled() const
    {
        std::map<std::string, std::set<std::string>> placesOf;
        for (const auto& [place, how] : found)
            placesOf[how].insert(place);
        for (const auto& [how, places] : placesOf)
            std::cout << "unhandled: " << ToUtf8(how) << "  (" << ToUtf8(Join(places, ", ")) << ")\n";
        std::cout << "walked: " << fired.menuItems << " menu items, " << fired.keys << " keys, " << fired.rowCells
                  << " settings cells; " << placesOf.size() << " unhandled; screens shown " << shows << " times\n";
    }

    test::LiveTerminal terminal;
    std::vector<Unhandled> found;
    struct {
        int menuItems = 0, keys = 0, rowCells = 0;
    } fired;
    /// Where the walk is, and the main window that it showed there.
    using Place = std::pair<const Security*, const Screen*>;
    Place m_place;
    WndRef<CWnd> m_shown;
    std::optional<Security> m_shownSecurity;
    /// How often the walk showed a screen anew.
    int shows = 0;
};

/// A group of screens on one kind of security at one size.
class WalkScreens : public Walk,
                    public testing::WithParamInterface<std::tuple<CSize, SecurityKind, const ScreenGroup*>> {};

TEST_P(WalkScreens, EveryMenuItemKeyAndSettingsRow)
{
    const auto [size, kind, group] = GetParam();
    const std::optional<Security> security = Find(kind);
    ASSERT_TRUE(security);
    // The settings of a screen hardly depend on the security and the size, and are many: they are tried on a stock at
    // the tiny size only, after its menus, which add the indicators whose rows they hold.
    const bool withSettings = size == kTiny && kind == SecurityKind::Stock;
    terminal.Frame().MoveWindow(CRect::At({}, size));
    for (const Screen& screen : group->screens) {
        const auto show = [&]() -> CWnd& { return Show(*security, screen); };
        const int menuItemsBefore = fired.menuItems;
        ChooseEach(show, std::string(screen.name));
        // A right click at or just beside its middle finds its menu whatever the size: none would be a pane that
        // covers the screen.
        EXPECT_GT(fired.menuItems, menuItemsBefore) << ToUtf8(screen.name);
        PressEach(show, std::string(screen.name));
        if (withSettings)
            ClickEachRow(show);
    }
    // Even a security with no data offers the orders, the periods and the columns of its screens.
    EXPECT_GE(fired.menuItems, 50 * std::ssize(group->screens));
    EXPECT_GE(fired.keys, 20 * std::ssize(group->screens));
    EXPECT_EQ(fired.rowCells > 0, withSettings);
    ReportUnhandled();
}

std::string PartName(const testing::TestParamInfo<WalkScreens::ParamType>& part)
{
    constexpr std::string_view kKinds[] = {"Stock", "Index", "Future", "Silent"};
    const auto [size, kind, group] = part.param;
    return Format("%s%s%s", size == kTiny ? "Tiny" : "Large", kKinds[static_cast<int>(kind)], group->name);
}

// The large size first: its parts take longest.
INSTANTIATE_TEST_SUITE_P(, WalkScreens,
                         testing::Combine(testing::Values(kLarge, kTiny),
                                          testing::Values(SecurityKind::Stock, SecurityKind::Index,
                                                          SecurityKind::Future, SecurityKind::Silent),
                                          testing::Values(&kScreenGroups[0], &kScreenGroups[1], &kScreenGroups[2])),
                         PartName);

/// What a part must at least fire at one size.
struct Floor {
    int menuItems = 0, keys = 0, rowCells = 0;
};

/// The dock views that take longest, each the core of a part of its own, and what each fires alone: the two review
/// views and the playback view, which are walked on every analysis screen that they take. The other dock views are
/// dealt to these parts in turn. The playback view's boards read the whole day's ticks again as they follow it, and the
/// day grows while the walk goes on: a part that walked it after a review view ran past its limit of 75 minutes under
/// the thread checker, where the playback view alone takes about eight.
struct LongDockView {
    std::string_view part;
    std::string_view title;
    Floor floor;
};
const LongDockView kLongDockViews[] = {
    // The review views fire 1,127 menu items after the walk's trading day since the paper broker settles the day's
    // end as the exchanges do (options exercised, assigned or lapsed; futures marked).
    {"Review", "同步解盘", {.menuItems = 1100, .keys = 300, .rowCells = 1000}},
    {"SecondReview", "同步解盘(2)", {.menuItems = 1100, .keys = 300, .rowCells = 1000}},
    {"Playback", "走势回放", {.menuItems = 900, .keys = 250, .rowCells = 500}},
};

bool Titled(const DockViewInfo& dock, std::string_view title)
{
    return Trim(dock.title) == title;
}

bool IsLong(const DockViewInfo& dock)
{
    return std::ranges::any_of(kLongDockViews, [&](const LongDockView& view) { return Titled(dock, view.title); });
}

/// The dock views of a part, in the order of the list: its long view and its share of the others.
std::vector<DockViewInfo> DockViewsOf(const LongDockView& part)
{
    const auto share = static_cast<std::size_t>(&part - std::begin(kLongDockViews));
    std::vector<DockViewInfo> views;
    std::size_t others = 0;
    for (const DockViewInfo& dock : GetDockViews()) {
        if (Titled(dock, part.title) || (!IsLong(dock) && others++ % std::size(kLongDockViews) == share))
            views.push_back(dock);
    }
    return views;
}

/// Every other dock view, with its lists, tabs and panels, after a trading day that gives the tickets' lists rows. A
/// dock view floats over a frame of the tiny size that has no room for it: they are walked at the large size.
class WalkDockViews : public Walk, public testing::WithParamInterface<const LongDockView*> {};

TEST_P(WalkDockViews, EveryMenuItemKeyAndSettingsRow)
{
    const LongDockView& part = *GetParam();
    TradeADay();
    terminal.Frame().MoveWindow(CRect::At({}, kLarge));
    const std::vector<DockViewInfo> docks = DockViewsOf(part);
    ASSERT_TRUE(std::ranges::any_of(docks, [&](const DockViewInfo& dock) { return Titled(dock, part.title); }))
        << ToUtf8(part.title) << " is not offered";
    for (const DockViewInfo& dock : docks) {
        const auto before = fired;
        WalkDockView(dock, true);
        if (Titled(dock, part.title)) {
            EXPECT_GE(fired.menuItems - before.menuItems, part.floor.menuItems);
            EXPECT_GE(fired.keys - before.keys, part.floor.keys);
            EXPECT_GE(fired.rowCells - before.rowCells, part.floor.rowCells);
        }
    }
    ReportUnhandled();
}

std::vector<const LongDockView*> DockParts()
{
    std::vector<const LongDockView*> parts;
    for (const LongDockView& view : kLongDockViews)
        parts.push_back(&view);
    return parts;
}

INSTANTIATE_TEST_SUITE_P(, WalkDockViews, testing::ValuesIn(DockParts()),
                         [](const testing::TestParamInfo<const LongDockView*>& part) {
                             return std::string(part.param->part);
                         });

/// The dock views of the later modules, by their titles, in parts that take about as long as each other at the large
/// size, and what each part fires there. The multi-stock watch alone takes about as long as all the others together. A
/// part with a tiny floor is walked at the tiny size too, on its views that fit in a frame of that size.
struct LaterPart {
    std::string_view name;
    std::vector<std::string_view> views;
    Floor large;
    std::optional<Floor> tiny = {};
    /// Whether its desks are walked after a trading day, which fills their lists.
    bool traded = false;
};
const LaterPart kLaterParts[] = {
    {"WatchBoard", {"多股看盘"}, {.menuItems = 800, .keys = 150, .rowCells = 1200}},
    {"HongKong",
     {"碧汀澄岚盈穗市", "港股经纪跟踪", "港股经纪活跃排行", "港股PageText", "港股涡轮指南", "港股期权"},
     // Every item of the security page's chart, whose drawing tools stay as they were left when a notice comes up.
     {.menuItems = 144, .keys = 80, .rowCells = 150}},
    {"Information",
     {"新闻资讯", "基本分析", "十大股东搜索", "基金持股统计", "信息链接", "当日信息", "重要信息", "股海日志",
      "信息浏览", "香港联交所信息", "系统日志信息", "VQFC多语言编辑器"},
     {.menuItems = 30, .keys = 5, .rowCells = 4},
     Floor{.menuItems = 1}},
    {"Trading",
     {"ETF套利", "期现套利", "个股期权套利", "策略交易", "组合交易", "组合设置", "多账户交易", "ETF自助交易", "ETF清单",
      "ETF列表", "股指期货交易", "个股期权交易", "期权涡轮", "涡轮交易", "期现配对交易", "期权策略分析"},
     {.menuItems = 30, .keys = 50},
     std::nullopt,
     true},
};

/// The dock views of the modules after the first, with every plug-in of the terminal loaded. Their lists, panels and
/// tabs are walked as well as the view's own window.
class WalkLaterDockViews : public Walk, public testing::WithParamInterface<std::tuple<CSize, const LaterPart*>> {
public:
    WalkLaterDockViews() : Walk(test::ProgramPlugins()) {}
};

TEST_P(WalkLaterDockViews, EveryMenuItemKeyAndSettingsRow)
{
    const auto [size, part] = GetParam();
    const bool tiny = size == kTiny;
    if (part->traded) {
        TradedDay day = TradeADay();
        day.BuyBasket();
        day.OpenEtfArbitrage();
        day.OpenIndexArbitrage();
        day.OpenStrategy();
        day.OpenOptionArbitrage();
    }
    terminal.Frame().MoveWindow(CRect::At({}, size));
    const std::vector<DockViewInfo> docks = GetDockViews();
    for (const std::string_view title : part->views) {
        const auto dock = std::ranges::find(docks, title, [](const DockViewInfo& info) { return Trim(info.title); });
        ASSERT_NE(dock, docks.end()) << ToUtf8(title) << " is not offered";
        if (!tiny || (dock->size.cx <= size.cx && dock->size.cy <= size.cy))
            WalkDockView(*dock, true);
    }
    const Floor& floor = tiny ? *part->tiny : part->large;
    EXPECT_GE(fired.menuItems, floor.menuItems);
    EXPECT_GE(fired.keys, floor.keys);
    EXPECT_GE(fired.rowCells, floor.rowCells);
    ReportUnhandled();
}

std::vector<std::tuple<CSize, const LaterPart*>> LaterParts()
{
    std::vector<std::tuple<CSize, const LaterPart*>> parts;
    for (const LaterPart& part : kLaterParts)
        parts.emplace_back(kLarge, &part);
    for (const LaterPart& part : kLaterParts) {
        if (part.tiny)
            parts.emplace_back(kTiny, &part);
    }
    return parts;
}

std::string LaterPartName(const testing::TestParamInfo<WalkLaterDockViews::ParamType>& part)
{
    const auto [size, later] = part.param;
    return Format("%s%s", size == kTiny ? "Tiny" : "Large", later->name);
}

INSTANTIATE_TEST_SUITE_P(, WalkLaterDockViews, testing::ValuesIn(LaterParts()), LaterPartName);

/// The views of the user's documents that no dock view or analysis screen shows: the investment book and an alarm list,
/// made as a user makes them, through the frame's "新建" menu, which asks for a name and, for the alarms, for their
/// settings. Each fills the frame, so it is walked at both sizes.
struct DocumentView {
    std::string_view title;
    std::string_view extension;
    int questions;
    /// What the new document is given, so that its lists have rows whose menus the walk opens.
    void (*fill)() = nullptr;
};

/// A deposit from a broker's statement, handed to the book as the trading tickets do: its journal and its tree of
/// accounts then have rows.
void DepositIntoBook()
{
    portfolio::StatementHead head;
    head.account = "8800123";
    head.currency = 11;
    std::vector<portfolio::StatementRow> rows(1);
    rows[0] = {.subject = portfolio::Deposit, .date = Clock::Today(), .amount = 50000};
    const portfolio::StatementImport statement{&head, rows};
    portfolio::RunBookMenuCommand(portfolio::kFirstBookCommand, &statement);
}

const DocumentView kDocumentViews[] = {{"投资管理", ".INV", 1, DepositIntoBook}, {"动态报警", ".als", 2}};

class WalkDocuments : public Walk, public testing::WithParamInterface<CSize> {
public:
    WalkDocuments() : Walk(test::ProgramPlugins()) {}

protected:
    /// The view of the document of that type, made anew when an item closed it.
    CWnd& DocumentWindow(const DocumentView& document)
    {
        CVQView* view = GetActiveVQDocumentView(document.extension, false);
        if (!view) {
            for (int question = 0; question < document.questions; ++question)
                AnswerModal([&](CWnd& dialog) { ClickText(dialog, "确定"); });
            terminal.Choose({"文件", "新建(&N)", document.title});
            if (document.fill)
                document.fill();
            view = GetActiveVQDocumentView(document.extension, false);
        }
        if (!view) {
            ADD_FAILURE() << ToUtf8(document.title) << " makes no view";
            return terminal.Frame();
        }
        if (GetActiveVQView() != view)
            ActiveVQView(*view);
        Pump();
        return *view;
    }
};

TEST_P(WalkDocuments, EveryMenuItemKeyAndSettingsRow)
{
    terminal.Frame().MoveWindow(CRect::At({}, GetParam()));
    for (const DocumentView& document : kDocumentViews) {
        const auto view = [&]() -> CWnd& { return DocumentWindow(document); };
        const auto mainWindow = [&]() -> CWnd& {
            CWnd& shown = view();
            auto* documentView = dynamic_cast<CVQView*>(&shown);
            return documentView && documentView->GetMainVQWnd() ? *documentView->GetMainVQWnd() : shown;
        };
        const int menuItemsBefore = fired.menuItems;
        const std::string place(document.title);
        WalkAll(mainWindow, place);
        WalkInnerWindows(view, mainWindow, place);
        EXPECT_GT(fired.menuItems, menuItemsBefore) << ToUtf8(document.title) << " offers no menu";
    }
    ReportUnhandled();
}

/// The items of the frame's menus that the walk leaves: one ends the terminal, as the program's tests show, and one
/// opens the system's own print dialog, which no test answers.
constexpr std::string_view kFrameItemsLeft[] = {"退出", "打印"};

/// The frame's own menus, with every plug-in loaded: each item, found again in the menu as the bar would show it
/// then, over the analysis view that the frame opens with.
class WalkFrameMenus : public Walk, public testing::WithParamInterface<CSize> {
public:
    WalkFrameMenus() : Walk(test::ProgramPlugins()) {}
};

TEST_P(WalkFrameMenus, EveryMenuItem)
{
    terminal.Frame().MoveWindow(CRect::At({}, GetParam()));
    for (const std::string& caption : terminal.Frame().GetMenuCaptions()) {
        const int menuItemsBefore = fired.menuItems;
        for (const Offered& item : Collect(terminal.Frame().GetMenu(caption))) {
            if (std::ranges::any_of(kFrameItemsLeft,
                                    [&](std::string_view left) { return item.path.starts_with(left); }))
                continue;
            // What an item did before may have changed the menu: an item is chosen as the menu offers it now.
            const std::vector<Offered> now = Collect(terminal.Frame().GetMenu(caption));
            const auto offered = std::ranges::find(now, item.path, &Offered::path);
            if (offered == now.end())
                continue;
            const std::size_t before = UnhandledCommands().size();
            ChooseFromBar(caption, offered->path);
            StepTimers(10);
            Note(before, caption, "菜单 " + offered->path);
            ++fired.menuItems;
        }
        EXPECT_GT(fired.menuItems, menuItemsBefore) << ToUtf8(caption);
    }
    EXPECT_GT(fired.menuItems, 1000);
    ReportUnhandled();
}

INSTANTIATE_TEST_SUITE_P(, WalkFrameMenus, testing::Values(kLarge, kTiny),
                         [](const testing::TestParamInfo<CSize>& part) {
                             return std::string(part.param == kLarge ? "Large" : "Tiny");
                         });

INSTANTIATE_TEST_SUITE_P(, WalkDocuments, testing::Values(kLarge, kTiny),
                         [](const testing::TestParamInfo<CSize>& part) {
                             return std::string(part.param == kLarge ? "Large" : "Tiny");
                         });

}  // namespace
}  // namespace tt
