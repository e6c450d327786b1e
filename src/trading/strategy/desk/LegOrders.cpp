#include "trading/strategy/desk/LegOrders.h"

#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/FundsToCheck.h"
#include "trading/core/api/OrderParams.h"
#include "trading/core/api/RefusedOrdersBox.h"
#include "trading/core/api/TradeValues.h"
#include "trading/orderpricing/api/OrderPrice.h"
#include "trading/orderpricing/api/PriceModes.h"
#include "trading/strategy/engine/api/Helpers.h"
#include "trading/strategy/engine/api/StrategyAccounts.h"

#include <chrono>
#include <cmath>
#include <map>

namespace tt::strategy::desk {
namespace {

using namespace orderpricing;
using trading::kNothing;

constexpr int kRepricePeriod = 2000;
constexpr int kListWidth = 448, kLendableWidth = 64, kTickWidth = 24;
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x008000, kWarning = 0x0000FF;
/// The opening asks what can be lent of so many legs at once; "查可融券" asks it of all.
constexpr std::size_t kFirstLendable = 10;
/// An answer that has not come by then is taken as a refusal, so that the user can ask again.
constexpr auto kLendableWait = std::chrono::seconds(10);

/// What can be lent of a side's legs, asked in one request a leg; answers that do not come are given up.
class LendableQuery {
public:
    explicit LendableQuery(const DeskServices& desk) : m_desk(desk) {}

    /// Asks it of the first `count` legs; false when not one request went out.
    bool Ask(std::vector<StrategyLegOrder>& legs, std::size_t count, HWND replyTo)
    {
        m_pending.clear();
        m_since = std::chrono::steady_clock::now();
        for (std::size_t index = 0; index < legs.size() && index < count; ++index) {
            const StrategyLegOrder& leg = legs[index];
            m_next = m_next % 0xFFFF + 1;  // the answer's key has 16 bits for the number
            if (m_desk.accounts.AskLendable(leg.code, leg.market, leg.orderPrice, m_next, replyTo))
                m_pending[m_next] = index;
        }
        return !m_pending.empty();
    }

    bool UnderWay() const { return !m_pending.empty(); }

    /// Takes an answer of this query into its leg.
    void Take(std::vector<StrategyLegOrder>& legs, LPARAM key)
    {
        const auto number = static_cast<int>(key & 0xFFFF);
        const auto found = m_pending.find(number);
        if ((key >> 16) != FUN_CREDIT_MAX_QTY || found == m_pending.end())
            return;
        const auto account = m_desk.accounts.GetCurAcctInfo();
        const auto lendable = account ? StrategyAccounts::ReadLendable(account->nLinkId, number) : std::nullopt;
        if (found->second < legs.size())
            legs[found->second].lendable = lendable.value_or(StrategyLegOrder::kLendableFailed);
        m_pending.erase(found);
    }

    /// Answers that did not come in time count as refusals.
    void Expire(std::vector<StrategyLegOrder>& legs)
    {
        if (m_pending.empty() || std::chrono::steady_clock::now() - m_since < kLendableWait)
            return;
        for (const auto& [number, index] : m_pending)
            if (index < legs.size())
                legs[index].lendable = StrategyLegOrder::kLendableFailed;
        m_pending.clear();
    }

private:
    DeskServices m_desk;
    std::map<int, std::size_t> m_pending;
    std::chrono::steady_clock::time_point m_since;
    int m_next = 0;
};

std::string LendableText(const StrategyLegOrder& leg)
{
    if (leg.lendable == StrategyLegOrder::kLendableFailed)
        return "0";
    return leg.lendable >= 0 ? Format("%lld", static_cast<long long>(leg.lendable)) : "";
}

std::vector<ListColumn<StrategyLegOrder>> Columns(const SideOrders& side)
{
    const auto colored = [](const StrategyLegOrder& leg, ListCell& cell) {
        cell.textColor = leg.limitState == LIMIT_STATE_UP ? kRed : leg.limitState == LIMIT_STATE_DOWN ? kGreen : 0;
    };
    // A purchase reads red and a sale green, as everywhere in the terminal.
    const auto bySide = [&side](const StrategyLegOrder&, ListCell& cell) {
        const auto kind = GetTradeKindByText(side.kindText);
        cell.textColor = !kind ? 0 : kind->side == SIDE_BUY ? kRed : kGreen;
    };
    const auto byLastClose = [](const StrategyLegOrder& leg, ListCell& cell) {
        if (!cell.isCursor)
            cell.textColor = PriceColor(leg.last, leg.lastClose);
    };
    std::vector<ListColumn<StrategyLegOrder>> columns = {
        {"序", 24, &StrategyLegOrder::line},
        {"证券代码", 52, &StrategyLegOrder::code},
        {"证券名称", 72, &StrategyLegOrder::name, {}, colored},
        {"委托数量", 60, &StrategyLegOrder::orderQty},
        {"委托方式", 60, [&side](const StrategyLegOrder&) { return side.kindText; }, {}, bySide},
        {"取价方式", 60,
         [&side](const StrategyLegOrder&) {
             return std::string(GetPriceModeText(side.mode, PRICE_TABLE_PLAIN).szText);
         }},
        {"委托价格", 60, &StrategyLegOrder::orderPrice, {.decimals = 3, .divisor = 10000}},
        {"现价", 56, &StrategyLegOrder::last, {.decimals = 3}, byLastClose},
    };
    if (side.SellsLent())
        columns.emplace_back("可融券数", 60, LendableText, ListColumnOptions{.align = ListAlign::Right});
    return columns;
}

/// `format` of a count of legs, red while there is any.
void CountLabel(FormRow& row, std::string_view format, const std::function<int()>& count)
{
    const auto text = [format = std::string(format), count] { return Format(format, count()); };
    row.Label(text).TextColor(kRed).VisibleIf([count] { return count() > 0; });
    row.Label(text).VisibleIf([count] { return count() <= 0; });
}

/// "盈亏：… 持多：…万元 持空：…万元" of a position, "-.--" for each once it is gone.
void ShowHeldFigures(FormRow& row, const std::function<std::optional<HeldFigures>()>& held)
{
    const auto figure = [held](double HeldFigures::*field, double divisor) {
        return [held, field, divisor] {
            const auto figures = held();
            return figures ? Format("%0.2f", (*figures).*field / divisor) : std::string("-.--");
        };
    };
    row.Label("盈亏：").Label(figure(&HeldFigures::profit, 1)).TextColor(kRed);
    row.Label("持多：").Label(figure(&HeldFigures::longValue, 10000)).TextColor(kRed).Label("万元");
    row.Label("持空：").Label(figure(&HeldFigures::shortValue, 10000)).TextColor(kGreen).Label("万元");
}

}  // namespace

int TickingList::OnCreate()
{
    SetTimer(kTickTimer, m_period);
    return CVQSelectList::OnCreate();
}

void TickingList::OnTimer(UINT id)
{
    if (id == kTickTimer)
        onTick();
}

LRESULT TickingList::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TRADE_DATA_RESPONSE)
        return CVQSelectList::OnMessage(message, wParam, lParam);
    onAnswer(lParam);
    return 1;
}

int SampleQuantity(double amount, double weight, double price)
{
    const double money = amount * 10000;
    if (price <= kNothing || money <= kNothing)
        return 0;
    const int quantity = trading::RoundDownToLot(static_cast<int>(money * weight / price));
    return std::max(quantity, 0);
}

double ReferencePrice(const trading::DeskQuotes& quotes, std::string_view code, std::string_view market)
{
    const auto quote = quotes.Quote(code, market);
    if (!quote)
        return 0;
    const double last = (*quote)[Field::Last];
    return last >= kNothing ? last : quote->lastClose;
}

double ChangePercent(double last, double lastClose)
{
    if (last <= kNothing || lastClose <= kNothing)
        return 0;
    return (last - lastClose) / lastClose * 100;
}

std::string ChangeText(double percent)
{
    // What rounds to nothing shows as no change, without a sign.
    if (std::abs(percent) < 0.005)
        return "0.00%";
    return Format(percent > 0 ? "+%0.2f%%" : "%0.2f%%", percent);
}

COLORREF PriceColor(double price, double lastClose)
{
    if (price <= kNothing || lastClose <= kNothing || price == lastClose)
        return 0;
    return price > lastClose ? kRed : kGreen;
}

void TakeSavedChoice(LegOrderChoice& choice, const SavedChoice& saved)
{
    const auto take = [](std::int32_t index, std::size_t count, std::int32_t& into) {
        if (index >= 0 && std::cmp_less(index, count))
            into = index;
    };
    const std::size_t modes = GetPriceModeList(PRICE_TABLE_PLAIN).size();
    const std::size_t offsets = GetPriceOffsetList(OFFSET_TABLE_FLOAT).size();
    std::size_t first = 0;
    for (SideOrders* side : {&choice.longSide, &choice.shortSide}) {
        take(saved[first], side->kindChoices.size(), side->kind);
        if (std::cmp_less(side->kind, side->kindChoices.size()))
            side->kindText = side->kindChoices[static_cast<std::size_t>(side->kind)];
        take(saved[first + 1], modes, side->mode);
        take(saved[first + 2], offsets, side->offset);
        first += 3;
    }
}

SavedChoice SavedChoiceOf(const LegOrderChoice& choice)
{
    const SideOrders &buy = choice.longSide, &sell = choice.shortSide;
    return {buy.kind, buy.mode, buy.offset, sell.kind, sell.mode, sell.offset};
}

int SideOrders::PriceModeCode() const
{
    return GetPriceModeText(mode, PRICE_TABLE_PLAIN).nCode;
}

int SideOrders::OffsetSteps() const
{
    return GetPriceOffsetText(offset, OFFSET_TABLE_FLOAT).nCode;
}

void SideOrders::Price(const trading::DeskQuotes& quotes, bool allowUpper, bool allowLower)
{
    const auto kind = GetTradeKindByText(kindText).value_or(TradeKind{});
    for (StrategyLegOrder& leg : legs) {
        leg.last = ReferencePrice(quotes, leg.code, leg.market);
        const auto quote = quotes.Quote(leg.code, leg.market);
        leg.lastClose = quote ? quote->lastClose : 0;
        leg.limitState = quote ? GetLimitState(*quote) : LIMIT_STATE_NONE;
        // The price is worked out with the same credit kind that the order is sent with.
        leg.orderPrice = quotes.ModePrice(leg.code, leg.market,
                                          {.side = kind.side,
                                           .mode = PriceModeCode(),
                                           .offsetSteps = OffsetSteps(),
                                           .quantity = leg.quantity,
                                           .creditFlag = kind.creditKind});
        // Before the day's first trade the book may be empty: the previous close is then the price. A halted
        // security has none.
        const bool traded = quote && (*quote)[Field::Last] >= kNothing;
        if (leg.orderPrice <= 0 && !traded && leg.lastClose >= kNothing && leg.limitState != LIMIT_STATE_HALTED)
            leg.orderPrice = trading::PriceToInt(leg.lastClose);
        const bool held = leg.limitState == LIMIT_STATE_HALTED || (leg.limitState == LIMIT_STATE_UP && !allowUpper) ||
                          (leg.limitState == LIMIT_STATE_DOWN && !allowLower);
        leg.orderQty = held || !leg.ticked ? 0 : leg.quantity;
    }
}

std::string SideOrders::TotalText() const
{
    const auto kind = GetTradeKindByText(kindText);
    const bool buys = kind && kind->side == SIDE_BUY;
    return Format(buys ? "买入委托金额：%0.2f万" : "卖出委托金额：%0.2f万", Total() / 10000);
}

double SideOrders::Total() const
{
    double total = 0;
    for (const StrategyLegOrder& leg : legs)
        total += double(leg.orderQty) * leg.orderPrice / kPriceScale;
    return total;
}

int SideOrders::TickedCount() const
{
    return static_cast<int>(std::ranges::count(legs, true, &StrategyLegOrder::ticked));
}

std::string SideOrders::ShortLegs() const
{
    std::string codes;
    for (const StrategyLegOrder& leg : legs)
        if (leg.IsShort())
            codes += leg.code + " ";
    return codes;
}

std::string FundsWarning(const SideOrders& longSide, std::span<const tagAns_Fun1023_0> funds,
                         std::span<const tagAns_Fun1056> assets)
{
    // The rows are packed, so no reference may bind to their figures: the one wanted is copied out.
    double available = 0;
    if (longSide.kindText == "直接买入" && !funds.empty())
        available = funds.front().dAvailable;
    else if (longSide.kindText == "融资买入" && !assets.empty())
        available = assets.front().dAvailMargin;
    else
        return "";
    return longSide.Total() > available ? "警告：可用资金可能不足！" : "";
}

std::string LendingWarning(const SideOrders& shortSide, bool queryFailed)
{
    if (queryFailed)
        return "错误：可融券查询失败！";
    const std::string codes = shortSide.ShortLegs();
    return codes.empty() ? "" : "警告：可融券数不足，开仓可能不完整！" + codes;
}

std::vector<std::string> OpeningShortfalls(const LegOrderChoice& choice, std::span<const tagAns_Fun1023_0> funds,
                                           std::span<const tagAns_Fun1056> assets)
{
    double cash = 0, margin = 0;
    (choice.longSide.kindText == "融资买入" ? margin : cash) += choice.longSide.Total();
    if (choice.shortSide.SellsLent())
        margin += choice.shortSide.Total();
    // The rows are packed, so no reference may bind to their figures: the ones wanted are copied out.
    std::vector<std::string> lines;
    if (cash > 0 && !funds.empty())
        if (auto line = trading::FundsShortfall(cash, funds.front().dAvailable))
            lines.push_back(std::move(*line));
    if (margin > 0 && !assets.empty())
        if (auto line = trading::FundsShortfall(margin, assets.front().dAvailMargin, "可用保证金"))
            lines.push_back(std::move(*line));
    return lines;
}

namespace {

/// Why the exchange or the account would refuse a leg's order, by the trading core's one check. An opening's sale is
/// lent and sold, no more than the broker said it would lend, or in lots of what is held; of a close or a re-order
/// only the price is checked here: what its sales may sell today is the close's own question.
std::optional<std::string> LegRefusalOf(const StrategyLegOrder& leg, const SideOrders& side, bool opening,
                                        const trading::ACCTINFO* account)
{
    const TradeKind kind = GetTradeKindByText(side.kindText).value_or(TradeKind{});
    const bool sells = kind.side == SIDE_SELL;
    const bool lent = sells && kind.creditKind == CREDIT_LENDING_SELL;
    return trading::ListedLegRefusal(
        {.code = leg.code,
         .market = leg.market,
         .account = account,
         .price = trading::PriceFromInt(leg.orderPrice),
         .quantity = leg.orderQty,
         .sells = sells,
         .lendingSale = lent,
         .available = opening ? std::nullopt : std::optional<std::int64_t>(leg.orderQty),
         .lendable = opening && lent && leg.lendable >= 0 ? std::optional(leg.lendable) : std::nullopt});
}

}  // namespace

bool LegOrderDialog::RefusedLegsAgreed(CWnd& owner, const LegOrderChoice& choice, const trading::ACCTINFO* account,
                                       std::vector<std::string>& leftOut) const
{
    std::vector<trading::RefusedOrder> refused;
    bool eachSideGoes = true;
    for (const SideOrders* side : {&choice.longSide, &choice.shortSide}) {
        bool ordered = false, goes = false;
        for (const StrategyLegOrder& leg : side->legs) {
            if (leg.orderQty <= 0)
                continue;
            ordered = true;
            // The trading core would leave an order without a price out; it is named here, with the others.
            auto why = leg.orderPrice > 0
                           ? LegRefusalOf(leg, *side, opening, account)
                           : std::optional<std::string>(trading::UnsentText(trading::UnsentReason::NoPrice));
            if (why) {
                refused.push_back({Format("%s %s", leg.code, leg.name), std::move(*why)});
                leftOut.push_back(leg.code);
            } else {
                goes = true;
            }
        }
        eachSideGoes = eachSideGoes && (goes || !ordered);
    }
    // An opening is a hedge: a leg that would be refused stops it before anything goes. Of a close or a re-order the
    // others may go, but not a side alone: it would leave the other unhedged.
    return trading::MaySendWithoutRefused(&owner, refused, eachSideGoes && !opening);
}

void LegOrderDialog::OrderNothingOf(LegOrderChoice& choice, std::span<const std::string> leftOut)
{
    for (SideOrders* side : {&choice.longSide, &choice.shortSide})
        for (StrategyLegOrder& leg : side->legs)
            if (std::ranges::find(leftOut, leg.code) != leftOut.end())
                leg.orderQty = 0;
}

int LegOrderChoice::Count(int limitState) const
{
    const auto count = [limitState](const SideOrders& side) {
        return std::ranges::count(side.legs, limitState, &StrategyLegOrder::limitState);
    };
    return static_cast<int>(count(longSide) + count(shortSide));
}

namespace {

/// Whether the cash or the margin that an opening needs has yet to come, as on an account just logged in again; what
/// is missing is asked for.
bool FundsPending(const LegOrderChoice& choice, trading::IDataMgr* queries)
{
    if (!queries)
        return false;
    const bool onMargin = choice.longSide.kindText == "融资买入", buys = choice.longSide.Total() > 0;
    const bool lends = choice.shortSide.SellsLent() && choice.shortSide.Total() > 0;
    const bool cashPending = !onMargin && buys && !trading::AvailableCash(queries);
    const bool marginPending = ((onMargin && buys) || lends) && !trading::AvailableMargin(queries);
    return cashPending || marginPending;
}

}  // namespace

bool LegOrderDialog::FundsKnown(CWnd& owner, const LegOrderChoice& choice, const StrategyAccounts& accounts) const
{
    if (!FundsPending(choice, accounts.CurQueries().get()))
        return true;
    VQMessageBox(&owner, trading::kFundsPending, openingName, MB_ICONINFORMATION);
    return false;
}

bool LegOrderDialog::CarriedWhole(CWnd& owner, const LegOrderChoice& choice, const StrategyAccounts& accounts) const
{
    const auto shortfalls =
        OpeningShortfalls(choice, accounts.Rows<tagAns_Fun1023_0>(), accounts.Rows<tagAns_Fun1056>());
    if (shortfalls.empty())
        return true;
    std::string text;
    for (const std::string& line : shortfalls)
        text += line + "\n";
    VQMessageBox(&owner, Format("%s\n%s不能完整成交，委托未发送！", text, openingName), openingName, MB_ICONWARNING);
    return false;
}

bool LegOrderDialog::GoOnDespite(CWnd& owner, std::span<const std::string> warnings) const
{
    // An opening names the strategy, tells each warning and asks; the other orders tell them under their button.
    std::string question = opening ? Format("%s：%s\n", openingName, title) : title + "\n";
    for (const std::string& line : warnings)
        question += line + "\n";
    if (opening)
        question += Format("请确认，是否继续%s？", openingName);
    return VQMessageBox(&owner, question, opening ? openingName : confirmText, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

bool LegOrderDialog::Run(const DeskServices& desk, LegOrderChoice& choice)
{
    std::string amountText = amount ? Format("%0.2f", *amount) : std::string();
    std::string refusal;
    std::array<TickingList, 2> lists{TickingList(kRepricePeriod), TickingList(kRepricePeriod)};
    std::array<SideOrders*, 2> sides = {&choice.longSide, &choice.shortSide};
    std::array<std::vector<ListColumn<StrategyLegOrder>>, 2> columns = {Columns(choice.longSide),
                                                                        Columns(choice.shortSide)};

    // An opening asks for the account's funds and, for a side lent and sold, what can be lent of its legs: of the
    // account as it is logged in now.
    desk.accounts.RenewedCurrent();
    const StrategyAccounts& accounts = desk.accounts;
    // The account as the question opened: once it has logged out, its copy names the link that has gone.
    const std::vector<trading::ACCTINFO> listed = accounts.GetAccounts();
    const auto named =
        std::ranges::find(listed, account, [](const trading::ACCTINFO& each) { return each.szAcctNo.str(); });
    const std::optional<trading::ACCTINFO> asOpened = named == listed.end() ? std::nullopt : std::optional(*named);
    if (opening) {
        accounts.Ask(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS);
        accounts.Ask(FUN_CREDIT_ASSET_DEBT);
    }
    LendableQuery lending(desk);
    bool lendingAsked = false, lendingFailed = false;
    std::string fundsWarning, lendingWarning;
    const auto readWarnings = [&] {
        if (!opening)
            return;
        fundsWarning =
            FundsWarning(choice.longSide, accounts.Rows<tagAns_Fun1023_0>(), accounts.Rows<tagAns_Fun1056>());
        lendingWarning = LendingWarning(choice.shortSide, lendingFailed);
    };
    const auto askLendable = [&](std::size_t count) {
        // A strategy without short legs has nothing to lend: no request going out is then no failure.
        if (choice.shortSide.legs.empty())
            return;
        if (lending.UnderWay()) {
            VQMessageBox(&lists[1], "可融券卖查询正在进行中，请稍后再查询。", "提示", MB_ICONINFORMATION);
            return;
        }
        lendingAsked = true;
        lendingFailed = !lending.Ask(choice.shortSide.legs, count, lists[1].GetSafeHwnd());
        readWarnings();
    };

    const auto reprice = [&] {
        if (amount) {
            const double typed = ToDouble(amountText);
            for (SideOrders* side : sides)
                for (StrategyLegOrder& leg : side->legs)
                    leg.quantity = SampleQuantity(typed, leg.weight, ReferencePrice(desk.quotes, leg.code, leg.market));
        }
        if (requantify)
            requantify(choice);
        for (std::size_t index = 0; index < sides.size(); ++index) {
            std::vector<StrategyLegOrder>& legs = sides[index]->legs;
            if (ticks && lists[index].GetRecordCount() == std::ssize(legs))
                for (int record = 0; record < std::ssize(legs); ++record)
                    legs[record].ticked = lists[index].GetCheck(record);
            sides[index]->Price(desk.quotes, choice.allowUpper != 0, choice.allowLower != 0);
            for (int record = 0; record < std::ssize(legs); ++record)
                legs[record].line = record + 1;
            lists[index].SetListData(legs);
            for (int record = 0; ticks && record < std::ssize(legs); ++record)
                lists[index].SetCheck(record, legs[record].ticked);
        }
        lending.Expire(choice.shortSide.legs);
        // The first pricing of a shown dialog asks what can be lent of the first legs.
        if (opening && !lendingAsked && choice.shortSide.SellsLent() && lists[1].GetSafeHwnd())
            askLendable(kFirstLendable);
        readWarnings();
    };
    for (std::size_t index = 0; index < lists.size(); ++index) {
        lists[index].SetHeadDef(columns[index]);
        lists[index].EnableSort(false);
        lists[index].EnableCheck(ticks);
    }
    reprice();

    const auto warnings = [&] {
        std::vector<std::string> lines;
        for (const std::string& warning : {fundsWarning, lendingWarning})
            if (warning.starts_with("警"))
                lines.push_back(warning);
        // What the cash or margin lacks, in figures: the hint shows it before the confirmation refuses the opening.
        if (opening)
            std::ranges::move(
                OpeningShortfalls(choice, accounts.Rows<tagAns_Fun1023_0>(), accounts.Rows<tagAns_Fun1056>()),
                std::back_inserter(lines));
        if (choice.Count(LIMIT_STATE_UP) + choice.Count(LIMIT_STATE_DOWN) + choice.Count(LIMIT_STATE_HALTED) > 0)
            lines.emplace_back("警告：有停牌或者涨跌停的品种。");
        return lines;
    };
    CVQDialog dialog(caption, [&](Form& form) {
        FormRow& top = form.Row();
        if (held) {
            top.Label([&] { return held() ? title : std::string("--"); });
            ShowHeldFigures(top, held);
        } else {
            top.Label(title);
        }
        if (amount) {
            top.Label("开仓规模").Edit(&amountText).Width(60).OnChange(reprice).Label("万元");
            top.Label([&] {
                return Format("委托金额:%0.2f万", (choice.longSide.Total() + choice.shortSide.Total()) / 10000);
            });
        }
        top.Stretch();
        top.Check("涨停", &choice.allowUpper).OnChange(reprice);
        CountLabel(top, "(%d)", [&] { return choice.Count(LIMIT_STATE_UP); });
        top.Check("跌停", &choice.allowLower).OnChange(reprice);
        CountLabel(top, "(%d)", [&] { return choice.Count(LIMIT_STATE_DOWN); });
        CountLabel(top, "停牌(%d)", [&] { return choice.Count(LIMIT_STATE_HALTED); });
        FormRow& modes = form.Row();
        for (std::size_t index = 0; index < sides.size(); ++index) {
            SideOrders& side = *sides[index];
            // A re-buy counts the legs that it sends.
            modes.Label([&side, index, counted = ticks] {
                const auto count = counted ? side.TickedCount() : static_cast<int>(side.legs.size());
                return Format(index == 0 ? "多头品种(%d)" : "空头品种(%d)", count);
            });
            modes.Combo(side.kindChoices, &side.kind).OnChange([&side, reprice] {
                side.kindText = side.kindChoices.at(side.kind);
                reprice();
            });
            modes.Combo(GetPriceModeList(PRICE_TABLE_PLAIN), &side.mode).OnChange(reprice);
            modes.Combo(GetPriceOffsetList(OFFSET_TABLE_FLOAT), &side.offset).OnChange(reprice);
            if (opening && side.SellsLent())
                modes.Button("查可融券", [&] { askLendable(side.legs.size()); }).TextColor(kWarning).EnabledIf([&side] {
                    return !side.legs.empty();
                });
        }
        // Each side's list is as wide as its columns, with the lendable column of an opening and a re-buy's ticks.
        const int width = kListWidth + (opening ? kLendableWidth : 0) + (ticks ? kTickWidth : 0);
        FormRow& tables = form.Row();
        for (TickingList& list : lists)
            tables.Window(list, {width, 220});
        FormRow& totals = form.Row();
        for (const SideOrders* side : sides)
            totals.Label([side] { return side->TotalText(); }).Width(width);
        form.Row().Label([&warnings, hint = Format("提示：在点击%s后，以上委托单将直接发送出去！", hintAction)] {
            return warnings().empty() ? hint : warnings().front();
        });
        form.Row().Label([&] { return lendingWarning; }).TextColor(kWarning);
        form.Row().Label([&] { return refusal; }).TextColor(kWarning);
    });
    // The ticks and the lending answers change what the labels tell (totals, warnings) outside the form's handlers.
    for (TickingList& list : lists)
        list.onTick = [&] {
            reprice();
            dialog.UpdateData();
        };
    lists[1].onAnswer = [&](LPARAM key) {
        lending.Take(choice.shortSide.legs, key);
        reprice();
        dialog.UpdateData();
    };
    dialog.SetButtons(confirmText, "取消");
    dialog.onValidate = [&] {
        // The account as it is logged in now: each leg's orders go from it, and its funds weigh them.
        const auto account =
            asOpened ? std::optional(desk.accounts.Renewed(*asOpened)) : desk.accounts.RenewedCurrent();
        if (opening && !CarriedWhole(dialog, choice, accounts))
            return false;
        std::vector<std::string> leftOut;
        if (!RefusedLegsAgreed(dialog, choice, account ? &*account : nullptr, leftOut) ||
            (opening && !FundsKnown(dialog, choice, accounts)) || (mayConfirm && !mayConfirm(dialog)))
            return false;
        if (const auto lines = warnings(); !lines.empty() && !GoOnDespite(dialog, lines))
            return false;
        if (amount && ToDouble(amountText) <= 0) {
            VQMessageBox(&dialog, "开仓金额不能够小于等于0，请输入开仓金额！", "开仓失败", MB_ICONERROR);
            return false;
        }
        reprice();
        OrderNothingOf(choice, leftOut);
        refusal = confirm(choice, amount ? ToDouble(amountText) : 0);
        dialog.UpdateData();
        return refusal.empty();
    };
    return dialog.DoModal() == IDOK;
}

}  // namespace tt::strategy::desk
