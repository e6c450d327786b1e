// Confirming, chasing and cancelling the waves of the order progress windows.

#include "trading/arbitrage/indexarbitrage/api/Waves.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/ReplaceStopStock.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/arbitrage/indexarbitrage/api/TradeTypes.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/FundsToCheck.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/RefusedOrdersBox.h"

#include <ranges>

namespace tt::trading::indexarbitrage {
namespace {

/// The funds margin of a futures order and the costs of a stock order, against the available funds.
constexpr double kFuturesMargin = 0.15, kStockCosts = 1.003;

/// What each side has available, as its account's latest funds answer says; nothing before that answer.
struct Funds {
    std::optional<double> futures;
    std::optional<double> stock;
};

Funds AvailableFunds(IDataMgr* futures, IDataMgr* stock)
{
    return {AvailableCash(futures), AvailableCash(stock)};
}

void Tell(const WaveWindow& window, std::string_view text, UINT icon)
{
    if (window.ask)
        window.ask(text, "提示", ASK_OK | icon);
}

/// Asks before a wave whose amounts the funds may not cover; false when the user does not go on. Funds that a side
/// needs and whose answer has not come (as on an account just logged in again) hold the wave back with a word: they
/// have been asked for, and the wave is confirmed again once they have come.
bool FundsAgreed(const WaveWindow& window, const Funds& funds, bool testFutures)
{
    const bool futuresNeeded = testFutures && window.futuresAmount > 0, stockNeeded = window.stockAmount > 0;
    if ((futuresNeeded && !funds.futures) || (stockNeeded && !funds.stock)) {
        Tell(window, kFundsPending, ASK_EXCLAMATION);
        return false;
    }
    const bool futuresShort = futuresNeeded && window.futuresAmount * kFuturesMargin > *funds.futures;
    const bool stockShort = stockNeeded && window.stockAmount * kStockCosts > *funds.stock;
    if (!futuresShort && !stockShort)
        return true;
    const std::string text =
        (futuresShort ? Format("期货账户资金可能不足！ %.2f万元\r\n", *funds.futures / 10000) : std::string("\r\n")) +
        (stockShort ? Format("现货账户可用资金不足！ %.2f万元\r\n", *funds.stock / 10000) : std::string("\r\n")) +
        "是否确定继续下单？";
    return window.ask && window.ask(text, "警告", ASK_OK_CANCEL | ASK_EXCLAMATION) == kAnswerOk;
}

struct LineCounts {
    int futures = 0, stocks = 0;
};
LineCounts CountLines(std::span<const ARBLEG> legs)
{
    LineCounts counts;
    for (const ARBLEG& leg : legs)
        ++(leg.accountType == LEG_FUTURES ? counts.futures : counts.stocks);
    return counts;
}

/// The fund accounts that a wave goes from, kept by their numbers across its questions, and named in its line of the
/// log.
struct WaveAccountNumbers {
    std::string futures, stock;
    int stockType = LEG_STOCK;
};
WaveAccountNumbers NumbersOf(const CurrentPosition& position)
{
    return {position.head.futuresAccount.szAcctNo.str(), position.head.stockAccount.szAcctNo.str(),
            position.order->StockAccountType()};
}

/// The line of the log that tells what a wave did, on the accounts that it went from.
void LogWave(const WaveAccountNumbers& accounts, std::string_view format, const WaveWindow& window,
             std::span<const ARBLEG> legs, std::string_view batch, bool sent)
{
    const LineCounts counts = CountLines(legs);
    logbook::LOGENTRY line =
        LogLine(logbook::LOG_LEVEL_USAGE,
                FormatList(format, std::initializer_list<FormatArgument>{window.title, accounts.futures, counts.futures,
                                                                         window.futuresAmount / 10000, accounts.stock,
                                                                         counts.stocks, window.stockAmount / 10000,
                                                                         sent ? "成功" : "失败"}),
                batch);
    WriteLog(std::span(&line, 1));
}

/// Stops the legs that cannot trade now, with the reason in their remark; marks the others sent.
void BlockOrMark(const DeskQuotes& quotes, const CArbBuildInfo& build, std::vector<ARBLEG>& legs, bool closing,
                 bool sent, bool markEmpty)
{
    const TRADESETBLOCK units = build.GetTradeUnits();
    const TRADESETUNIT& stockUnit = units.units[closing ? SLOT_STOCK_CLOSE : SLOT_STOCK_OPEN];
    for (ARBLEG& leg : legs) {
        if (leg.sendFlag != 1)
            continue;
        const int state = quotes.LimitState(leg.code, leg.market);
        const bool stockLeg = leg.accountType != LEG_FUTURES;
        const bool limitBlocked =
            stockLeg && stockUnit.limitSwitch > 0 && state == (closing ? LIMIT_STATE_UP : LIMIT_STATE_DOWN);
        if (state == LIMIT_STATE_HALTED || limitBlocked) {
            leg.orderQty = 0;
            leg.remark = state == LIMIT_STATE_HALTED ? "停牌" : closing ? "涨停不卖" : "跌停不买";
        } else if ((leg.orderQty > 0 || markEmpty) && sent) {
            leg.orderStep = STEP_SENT;
            leg.sentQty = Abs(leg.orderQty);
            SetLegState(leg, closing ? LEG_CLOSING : LEG_OPENING);
        }
    }
}

/// Asks before a close whose stock legs cannot all sell today (shares bought today are sold from the next trading day
/// on): the futures would close and leave the stocks unhedged. True when nothing falls short or the user goes on.
bool ShortCloseAgreed(std::span<const ARBLEG> legs, const WaveWindow& window)
{
    std::vector<ShortClose> shorts;
    for (const ARBLEG& leg : legs) {
        // A short is bought back whatever the day.
        const bool sells = leg.accountType != LEG_FUTURES && leg.side == SIDE_SELL;
        if (leg.sendFlag == 1 && sells && leg.orderQty > leg.availQty)
            shorts.push_back({leg.code.view(), leg.name.view(), leg.orderQty, leg.availQty,
                              leg.orderPrice > 0 ? PriceFromInt(leg.orderPrice) : leg.referencePrice});
    }
    if (shorts.empty())
        return true;
    return window.ask &&
           window.ask(OneSidedCloseQuestion(shorts), "平仓确认", ASK_OK_CANCEL | ASK_EXCLAMATION) == kAnswerOk;
}

/// The accounts that a wave's legs go from, as the trading core's check takes them.
struct WaveAccounts {
    const ACCTINFO* futures = nullptr;
    const ACCTINFO* stock = nullptr;
};

/// A new position's: those that the window names, else the current ones.
WaveAccountNumbers OpeningNumbers(CFut2StockUserInfoMgr& accounts, const WaveWindow& window)
{
    if (!window.futuresAccount.empty() || !window.stockAccount.empty())
        return {window.futuresAccount, window.stockAccount, window.stockAccountType};
    const auto number = [&](int type) {
        const ACCTINFO* current = accounts.GetCurAcctInfoByType(type);
        return current ? current->szAcctNo.str() : std::string();
    };
    return {number(LEG_FUTURES), number(accounts.StockAccountType()), accounts.StockAccountType()};
}

/// Those accounts as they are logged in now; one logged out that the registry still lists is given as listed, so
/// that the check before the orders names it. Valid until an account comes or goes.
WaveAccounts AccountsOf(CFut2StockUserInfoMgr& accounts, const WaveAccountNumbers& numbers)
{
    const auto renewed = [&](int type, const std::string& number) {
        return number.empty() ? nullptr : accounts.Renewed(type, number);
    };
    return {renewed(LEG_FUTURES, numbers.futures), renewed(numbers.stockType, numbers.stock)};
}

/// Which sides of a wave order anything.
struct WaveSides {
    bool futures = false, stocks = false;
};
WaveSides SidesOf(std::span<const ARBLEG> legs)
{
    WaveSides sides;
    for (const ARBLEG& leg : legs)
        if (leg.sendFlag == 1 && leg.orderQty != 0)
            (leg.accountType == LEG_FUTURES ? sides.futures : sides.stocks) = true;
    return sides;
}

/// Why the accounts of a wave's sides, kept by their numbers, cannot send now, naming the one that cannot
/// ("账号88020001 未登录"); nothing when they can. An account may log out while a question is open, and another be
/// current by then.
std::optional<std::string> AccountGone(CFut2StockUserInfoMgr& accounts, const WaveAccountNumbers& numbers,
                                       WaveSides sides)
{
    for (const auto& [used, type, number] : {std::tuple{sides.futures, int{LEG_FUTURES}, &numbers.futures},
                                             {sides.stocks, numbers.stockType, &numbers.stock}}) {
        if (!used || number->empty())
            continue;
        if (const auto now = accounts.LoggedInNow(type, *number); !now)
            return now.Reason();
    }
    return std::nullopt;
}

/// Whether they can; else the window names the one that cannot, and no leg of either side goes.
bool AccountsStillIn(CFut2StockUserInfoMgr& accounts, const WaveAccountNumbers& numbers, WaveSides sides,
                     const WaveWindow& window)
{
    const auto gone = AccountGone(accounts, numbers, sides);
    if (gone)
        Tell(window, NothingSent(*gone), ASK_STOP);
    return !gone;
}

/// A position's own, as they are logged in now (`CArbSystemMgr::RenewCurPosition`), by their numbers: whichever
/// accounts the desk shows, it sends through their links. One that the registry no longer lists is checked as the
/// position keeps it, so that the check names it.
WaveAccounts PositionAccounts(CFut2StockUserInfoMgr& accounts, const CurrentPosition& position)
{
    const ARBHEAD& head = position.head;
    const auto renewed = [&](int type, const ACCTINFO& kept) {
        const ACCTINFO* now = accounts.Renewed(type, kept.szAcctNo.view());
        return now ? now : &kept;
    };
    return {renewed(LEG_FUTURES, head.futuresAccount), renewed(position.order->StockAccountType(), head.stockAccount)};
}

/// Why the exchange or the account would refuse a leg of a wave, by the trading core's one check: its account, its
/// price within the day's limits, its lots, and of a stock sale the shares that it may sell. Of a close only the
/// account and the price are checked here: what its sales may sell today is the close question's, and the "不超可用"
/// setting's.
std::optional<std::string> WaveLegRefusal(const ARBLEG& leg, bool closing, const WaveAccounts& accounts)
{
    if (leg.sendFlag != 1 || leg.orderQty == 0)
        return std::nullopt;
    const ACCTINFO* account = leg.accountType == LEG_FUTURES ? accounts.futures : accounts.stock;
    if (account)
        if (auto refusal = AccountRefusal(*account, leg.code.view(), leg.market.view()))
            return refusal;
    // A leg at the market's price has none to check; the broker prices it.
    if (leg.orderPrice <= 0)
        return std::nullopt;
    const bool sells = leg.accountType != LEG_FUTURES && leg.side == SIDE_SELL;
    const int quantity = Abs(leg.orderQty);
    return ListedLegRefusal({.code = leg.code.view(),
                             .market = leg.market.view(),
                             .price = PriceFromInt(leg.orderPrice),
                             .quantity = quantity,
                             .sells = sells,
                             .lendingSale = sells && leg.kind == CREDIT_LENDING_SELL,
                             .available = closing ? quantity : leg.availQty});
}

/// The window's questions, as `MaySendWithoutRefused` asks them.
auto AskIn(const WaveWindow& window)
{
    return [&window](const CWnd*, std::string_view text, std::string_view caption, UINT flags) {
        return window.ask ? window.ask(text, caption, flags) : 0;
    };
}

/// Names the legs of a wave that would be refused, before the wave's questions. A refused futures leg holds the wave
/// back, as do refused stock legs that leave none going: either side alone would go unhedged. Other refused stock legs,
/// once the user agrees, go with nothing ordered and the reason in their remark, as the halted ones do. False when the
/// wave does not go.
bool RefusedLegsLeftOut(std::vector<ARBLEG>& legs, const WaveWindow& window, bool closing, const WaveAccounts& accounts)
{
    std::vector<RefusedOrder> refused;
    std::vector<ARBLEG*> refusedLegs;
    bool futuresRefused = false, stocksGo = false;
    for (ARBLEG& leg : legs) {
        auto refusal = WaveLegRefusal(leg, closing, accounts);
        if (!refusal) {
            stocksGo = stocksGo || (leg.accountType != LEG_FUTURES && leg.sendFlag == 1 && leg.orderQty != 0);
            continue;
        }
        futuresRefused = futuresRefused || leg.accountType == LEG_FUTURES;
        refused.push_back({Format("%s %s", leg.code.view(), leg.name.view()), std::move(*refusal)});
        refusedLegs.push_back(&leg);
    }
    if (!MaySendWithoutRefused(window.owner, refused, stocksGo && !futuresRefused, AskIn(window)))
        return false;
    for (std::size_t i = 0; i < refusedLegs.size(); ++i) {
        refusedLegs[i]->orderQty = 0;
        refusedLegs[i]->remark = refused[i].reason;
    }
    return true;
}

/// Names the ticked legs of a chase whose account cannot trade them now (logged out, or without a shareholder account
/// of the leg's market) before its question, and takes them out of `ticked`: what the question counts is what the chase
/// may order. A refused futures leg, or refused stock legs that leave none, hold the chase back, as they hold a wave
/// back. False when the chase does not go.
bool ChaseLeavesOutRefused(std::vector<ARBLEG>& ticked, const WaveWindow& window, const WaveAccounts& accounts)
{
    std::vector<RefusedOrder> refused;
    bool futuresRefused = false;
    std::erase_if(ticked, [&](const ARBLEG& leg) {
        const ACCTINFO* account = leg.accountType == LEG_FUTURES ? accounts.futures : accounts.stock;
        auto refusal = account ? AccountRefusal(*account, leg.code.view(), leg.market.view()) : std::nullopt;
        if (!refusal)
            return false;
        futuresRefused = futuresRefused || leg.accountType == LEG_FUTURES;
        refused.push_back({Format("%s %s", leg.code.view(), leg.name.view()), std::move(*refusal)});
        return true;
    });
    return MaySendWithoutRefused(window.owner, refused, !ticked.empty() && !futuresRefused, AskIn(window));
}

/// A stock leg of a close orders no more than the account can sell today, as its question said: "不超可用" cuts every
/// stock leg in its own words; without it, a sale cut as the question said tells why the rest stays. True when it
/// holds part of the leg back.
bool HoldToClosable(ARBLEG& leg, bool notAboveAvailable)
{
    if (leg.accountType == LEG_FUTURES || leg.availQty >= leg.orderQty ||
        !(notAboveAvailable || (leg.sendFlag == 1 && leg.side == SIDE_SELL)))
        return false;
    leg.orderQty = static_cast<std::int32_t>(ClosableToday(leg.orderQty, leg.availQty));
    if (notAboveAvailable)
        leg.remark = leg.availQty < 1 ? kNoneAvailableText : kNotAboveAvailableText;
    else
        leg.remark = kClosableNextDay;
    return true;
}

/// Whether a position knows what its legs filled: one read back from its file knows it once its accounts have told
/// their deals and orders of the day. Until then a wave would order again what may have filled: it is refused.
bool FillsKnown(const CArbitragyInfo& order, const WaveWindow& window)
{
    if (!order.OrdersUnread())
        return true;
    Tell(window, kFillsUnknown, ASK_EXCLAMATION);
    return false;
}

DateTime Now()
{
    return Clock::Now();
}

/// What a wave's log line needs of its window, kept for when the wave has gone.
WaveWindow Shown(const WaveWindow& window)
{
    return {.owner = nullptr,
            .title = window.title,
            .futuresAmount = window.futuresAmount,
            .stockAmount = window.stockAmount,
            .plannedExposure = window.plannedExposure,
            .filledExposure = window.filledExposure,
            .ask = {},
            .nameFigures = {}};
}

/// Gives the legs the wave's batch number; a leg that a position already held covers is opening at once.
void StampWave(std::vector<ARBLEG>& legs, const std::string& wave)
{
    for (ARBLEG& leg : legs) {
        leg.batchNo = wave;
        if (leg.prefilledQty >= Abs(leg.targetQty))
            SetLegState(leg, LEG_OPENING);
    }
}

/// The order being built takes the legs that a wave sent, and its position rows are made again from them.
void BuildFromSent(const DeskServices& desk, std::span<const ARBLEG> legs, int date, int time, bool atOpen)
{
    CArbBuildInfo& build = desk.Build();
    build.SetLegs(legs);
    build.KeepSentWave();
    build.BuildDetails(date, time, atOpen);
}

/// The same for a further wave of the selected position, after its questions (`PositionAfterQuestion`); nothing when
/// one cannot send, which the window names, or another position is selected by then.
std::optional<CurrentPosition> PositionStillIn(const DeskServices& desk, const ARBHEAD& asked,
                                               std::span<const ARBLEG> legs, const WaveWindow& window)
{
    const WaveSides sides = SidesOf(legs);
    auto position = PositionAfterQuestion(desk, asked, sides.futures, sides.stocks);
    if (!position && !position.Reason().empty())
        Tell(window, NothingSent(position.Reason()), ASK_STOP);
    return position ? std::optional(*position) : std::nullopt;
}

}  // namespace

bool ConfirmOpen(const DeskServices& desk, std::vector<ARBLEG>& legs, const WaveWindow& window, WaveSent sent)
{
    CFut2StockUserInfoMgr& accounts = desk.accounts;
    CTradeSetMgr& settings = desk.settings;
    const auto block = settings.GetTradeSet(settings.GetCurDirection());
    const bool opensFutures = block && block->units[SLOT_FUTURES_OPEN].kind == OFFSET_OPEN;
    // The position is made on the accounts that the window names, kept by their numbers: one may log out while a
    // question is open, and another be current by then. A position keeps both.
    const WaveAccountNumbers numbers = OpeningNumbers(accounts, window);
    const WaveSides both{true, true};
    // A leg whose account is listed but cannot send is named with the others that would be refused; one that the
    // desk no longer lists, having heard its logout, is named on its own.
    if (!RefusedLegsLeftOut(legs, window, false, AccountsOf(accounts, numbers)) ||
        !AccountsStillIn(accounts, numbers, both, window))
        return false;
    // The funds of the accounts' links as they are now: an account logged in again has new ones.
    const WaveAccounts asked = AccountsOf(accounts, numbers);
    const auto dataOf = [&](int type, const ACCTINFO* account) {
        return account ? accounts.GetDataMgr(type, account->nLinkId) : nullptr;
    };
    const auto futData = dataOf(LEG_FUTURES, asked.futures);
    const auto stockData = dataOf(numbers.stockType, asked.stock);
    if (!FundsAgreed(window, AvailableFunds(futData.get(), stockData.get()), opensFutures) ||
        !AccountsStillIn(accounts, numbers, both, window))
        return false;
    const WaveAccounts now = AccountsOf(accounts, numbers);
    if (!now.futures || !now.stock)
        return false;
    if (window.nameFigures)
        window.nameFigures("开仓敞口：", "开仓基差：");
    CArbSystemMgr& manager = desk.positions;
    const std::string wave = manager.MakeBatchNo(manager.MakeBatchNo());
    if (legs.empty())
        return false;
    StampWave(legs, wave);
    for (ARBLEG& leg : legs) {
        leg.plannedExposure = window.plannedExposure;
        leg.filledExposure = window.filledExposure;
    }
    const DateTime at = Now();
    // The window's copy of what it shows; the wave goes out once the position's file is on disk.
    manager.CreateArb(
        at.date, at.time, legs, *now.futures, *now.stock,
        [desk, legs, shown = Shown(window), wave, at, numbers, sent = std::move(sent)](bool created) mutable {
            LogWave(numbers, "开仓 %s 账号：%s 卖出：%d只 %.2f万 账号：%s 买入：%d只 %.2f万 【下单%s】", shown, legs,
                    wave, created);
            BlockOrMark(desk.quotes, desk.Build(), legs, false, created, false);
            BuildFromSent(desk, legs, at.date, at.time, true);
            sent(created, std::move(legs));
        });
    return true;
}

bool ConfirmReorder(const DeskServices& desk, std::vector<ARBLEG>& legs, const WaveWindow& window, WaveSent sent)
{
    CArbSystemMgr& manager = desk.positions;
    const auto position = manager.RenewCurPosition();
    if (!position)
        return false;
    const ARBHEAD& head = position->head;
    CArbitragyInfo* order = position->order;
    if (!FillsKnown(*order, window))
        return false;
    CArbBuildInfo& build = desk.Build();
    build.SetDataMgrs(order->GetFutDataMgr(), order->GetStockDataMgr());
    const WaveAccountNumbers numbers = NumbersOf(*position);
    if (!RefusedLegsLeftOut(legs, window, false, PositionAccounts(desk.accounts, *position)) ||
        !FundsAgreed(window, AvailableFunds(order->GetFutDataMgr().get(), order->GetStockDataMgr().get()), true) ||
        !PositionStillIn(desk, head, legs, window))
        return false;
    if (window.nameFigures)
        window.nameFigures("开仓敞口：", "开仓价差：");
    const std::string wave = manager.MakeBatchNo(head.batchNo);
    if (legs.empty())
        return false;
    StampWave(legs, wave);
    order->SendOrders(
        legs, WAVE_REORDER,
        [desk, legs, shown = Shown(window), wave, head, numbers, sent = std::move(sent)](bool went) mutable {
            desk.positions.SaveAllBehind();
            LogWave(numbers, "补单 %s 账号：%s 卖出：%d只 %.2f万 账号:%s 买入：%d只 %.2f万 【下单%s】", shown, legs,
                    wave, went);
            BlockOrMark(desk.quotes, desk.Build(), legs, false, went, true);
            BuildFromSent(desk, legs, head.openDate, head.openTime, true);
            CReplaceStopStockMgr& replacement = desk.replacement;
            if (replacement.GetReplaceState() == CReplaceStopStockMgr::REPLACE_RUNNING) {
                replacement.SetArbId(wave);
                replacement.EndReplace();
            }
            sent(went, std::move(legs));
        });
    return true;
}

bool ConfirmClose(const DeskServices& desk, std::vector<ARBLEG>& legs, const WaveWindow& window, WaveSent sent)
{
    CArbSystemMgr& manager = desk.positions;
    const auto position = manager.RenewCurPosition();
    if (!position)
        return false;
    if (!FillsKnown(*position->order, window))
        return false;
    const std::string wave = manager.MakeBatchNo(position->head.batchNo);
    const WaveAccountNumbers numbers = NumbersOf(*position);
    if (legs.empty() || !RefusedLegsLeftOut(legs, window, true, PositionAccounts(desk.accounts, *position)) ||
        !ShortCloseAgreed(legs, window) || !PositionStillIn(desk, position->head, legs, window))
        return false;
    const TRADESETUNIT closeUnit = desk.Build().GetTradeUnits().units[SLOT_STOCK_CLOSE];
    std::vector<std::string> heldBack;
    for (ARBLEG& leg : legs) {
        if (HoldToClosable(leg, closeUnit.holdSwitch == 1))
            heldBack.push_back(leg.code.str());
        leg.batchNo = wave;
    }
    // The position closes as the wave is confirmed, as the close window set it, whatever the send then does; and so
    // its file says before the orders go.
    const DateTime now = Now();
    // The close index is the index as the contracts are bought back: a wave that sends none of them, as one after them
    // for the shares that could not be sold that day, keeps the figures of the wave that did.
    ARBCLOSEPRICES prices{.state = LEG_CLOSING,
                          .closeBasis = position->head.closeBasis,
                          .closeIndex = position->head.closeIndex,
                          .closeDate = now.date,
                          .closeTime = now.time};
    if (legs[0].accountType == LEG_FUTURES && legs[0].sendFlag == 1)
        if (const auto index = desk.quotes.Facts(position->head.indexRow.code, position->head.indexRow.marketText)) {
            prices.closeIndex = index->lastPrice < 5e-6 ? index->lastClose : index->lastPrice;
            if (const auto contract = desk.quotes.Facts(legs[0].code, legs[0].market))
                prices.closeBasis = contract->lastPrice - prices.closeIndex;
        }
    manager.SetCurHeadPrices(prices);
    position->order->HoldOver(heldBack);
    position->order->SendOrders(legs, WAVE_CLOSE,
                                [desk, order = position->order, legs, shown = Shown(window), wave, now, numbers,
                                 sent = std::move(sent)](bool went) mutable {
                                    LogWave(numbers,
                                            "平仓 %s 账号：%s 买入：%d只 %.2f万 账号：%s 卖出：%d只 %.2f万 【下单%s】",
                                            shown, legs, wave, went);
                                    order->SetLegsBatchAndState(now.date, now.time, wave, WAVE_CLOSE);
                                    desk.positions.SaveAllBehind();
                                    BlockOrMark(desk.quotes, desk.Build(), legs, true, went, false);
                                    BuildFromSent(desk, legs, now.date, now.time, false);
                                    sent(went, std::move(legs));
                                });
    return true;
}

namespace {

/// The index of a running position's leg of that code; the number of its legs when it has none.
std::size_t LegIndex(const ArbSnapshot& running, const ARBLEG& leg)
{
    return FindCode(running.legs, leg.code) - running.legs.begin();
}

/// The order items of a running position's leg of that code.
std::span<const ARBORDERITEM> ItemsOfLeg(const ArbSnapshot& running, const ARBLEG& leg)
{
    const std::size_t index = LegIndex(running, leg);
    return index < running.items.size() ? std::span(running.items[index]) : std::span<const ARBORDERITEM>();
}

/// Whether an order item went with the wave of a window's leg: its batch number, which the wave's chases carry too.
bool OfWave(const ARBORDERITEM& item, const ARBLEG& leg)
{
    return SameBatch(item.report.szOrderGroup, leg.batchNo, kWaveBatchLength);
}

/// A working order of the wave of a window's leg, with the item that its report made.
template <class Row>
struct WaveOrder {
    const Row* row = nullptr;
    const ARBORDERITEM* item = nullptr;
};

/// The working orders of the wave of a window's leg, the latest first: the position's orders of the leg, known by the
/// contract numbers of its items, that went with the wave's batch number. Another wave's, another position's and an
/// order placed by hand in another ticket are no part of it, whatever their code.
template <class Row>
std::vector<WaveOrder<Row>> WaveWorkingOrders(std::span<const Row> rows, const ArbSnapshot& running, const ARBLEG& leg)
{
    std::vector<WaveOrder<Row>> orders;
    for (const ARBORDERITEM& item : ItemsOfLeg(running, leg) | std::views::reverse) {
        if (!OfWave(item, leg) || item.report.szContractNo.empty() ||
            std::ranges::any_of(orders, [&](const WaveOrder<Row>& known) {
                return known.item->report.szContractNo == item.report.szContractNo;
            }))
            continue;
        const auto row = std::ranges::find_if(rows, [&](const Row& each) {
            return each.szContractNo == item.report.szContractNo.view() && each.szCode == leg.code.view();
        });
        if (row != rows.end())
            orders.push_back({&*row, &item});
    }
    return orders;
}

/// What of a working order is not filled.
template <class Row>
int Unfilled(const Row& row)
{
    return std::max(row.nOrderQty - row.nDealQty, 0);
}

/// The cancel-service entry of a leg's rest, laid out as a cancellable order of its side. `followed` is the wave's
/// order that the chase takes up: the service cancels it while it works and orders its rest anew, or orders anew once
/// it ended; without one the rest is ordered anew.
KCDINFO ChaseEntry(const ARBLEG& leg, int quantity, int price, int accountType, int link, int modeCode, int steps,
                   const ARBORDERITEM* followed)
{
    KCDINFO entry;
    if (leg.accountType == LEG_FUTURES) {
        tagAns_Fun1120 row;
        WriteFuturesOrder(row, leg, leg.side, leg.kind, quantity, price);
        entry.szOrderRow = row;
    } else {
        tagAns_Fun1025 row;
        row.szCode = leg.code.view();
        row.szName = leg.name.view();
        row.szOrderGroup = leg.batchNo;
        row.cMarket = MarketCodeOf(leg.market);
        row.cBsType = leg.side;
        row.cBsSubType = leg.kind;
        row.nOrderQty = quantity;
        row.nOrderPrice = price;
        entry.szOrderRow = row;
    }
    entry.nAcctType = accountType;
    entry.nLinkId = link;
    entry.nPriceMode = modeCode;
    entry.nPriceOffset = steps;
    if (followed)
        entry.pReports = std::span(&followed->report, 1);
    return entry;
}

/// The prices of a chase, as the dialog leaves them, kept as the build's units; nothing when the user cancels.
std::optional<ChaseChoice> ChoosePrices(CArbBuildInfo& build, bool closing, int stockType, LineCounts checked,
                                        const ChaseDialog& dialog)
{
    TRADESETBLOCK units = build.GetBuildUnits();
    const int base = closing ? kCloseSlots : 0;
    const int stockSlot = base + (stockType == LEG_CREDIT ? SLOT_CREDIT_OPEN : SLOT_STOCK_OPEN);
    TRADESETUNIT& stockUnit = units.units[stockSlot];
    TRADESETUNIT& futUnit = units.units[base + SLOT_FUTURES_OPEN];
    const ChaseChoice shown{stockUnit.priceMode, stockUnit.priceOffset, futUnit.priceMode, futUnit.priceOffset};
    const auto choice = dialog ? dialog(shown, checked.stocks, checked.futures) : std::optional(shown);
    if (!choice)
        return std::nullopt;
    stockUnit.priceMode = choice->stockMode;
    stockUnit.priceOffset = choice->stockOffset;
    futUnit.priceMode = choice->futMode;
    futUnit.priceOffset = choice->futOffset;
    build.SetBuildUnits(units);
    build.SaveBuildUnits();
    return choice;
}

/// What a chase does with a ticked leg: nothing where it is done, halted, at a limit that the settings keep it from,
/// or has nothing left that it may trade; wait, counted, where the broker has not yet told what is left; else it
/// orders `quantity`.
struct ChaseRest {
    bool counts = false;
    int quantity = 0;
    const ARBORDERITEM* followed = nullptr;  ///< the wave's order that the chase takes up
};

ChaseRest RestToChase(const DeskQuotes& quotes, ARBLEG& leg, bool closing, const TRADESETBLOCK& inUse,
                      const ArbSnapshot& running)
{
    const int state = quotes.LimitState(leg.code, leg.market);
    const bool futures = leg.accountType == LEG_FUTURES;
    if (state == LIMIT_STATE_HALTED)
        leg.remark = "停牌";
    bool blocked = false;
    if (!futures && !closing && state == LIMIT_STATE_DOWN && inUse.units[SLOT_STOCK_OPEN].limitSwitch >= 1) {
        leg.remark = "跌停不买";
        blocked = true;
    } else if (!futures && closing && state == LIMIT_STATE_UP && inUse.units[SLOT_STOCK_CLOSE].limitSwitch >= 1) {
        leg.remark = "涨停不卖";
        blocked = true;
    }
    const int rest = Abs(leg.orderQty) - Abs(leg.filledQty);
    if (rest < 1 || blocked || state == LIMIT_STATE_HALTED)
        return {};
    // Its report has not come: nothing is known yet of what is left.
    if (leg.orderStep == STEP_SENT)
        return {.counts = true};
    // The wave's own orders: what a chase cancels and orders again is never another wave's.
    const std::span<const ARBORDERITEM> items = ItemsOfLeg(running, leg);
    const auto last =
        std::ranges::find_if(items | std::views::reverse, [&](const auto& item) { return OfWave(item, leg); });
    const ARBORDERITEM* lastOfWave = last != items.rend() ? &*last : nullptr;
    if (futures)
        return {.counts = true, .quantity = rest, .followed = lastOfWave};
    const auto working = WaveWorkingOrders(std::span(running.stockCancelRows), running, leg);
    if (closing) {
        // The shares that the chase frees are those of the wave's own order, which it cancels: an earlier wave's
        // that still works keeps its own.
        int own = 0;
        for (const WaveOrder<tagAns_Fun1025>& order : working)
            own += Unfilled(*order.row);
        const int can = leg.availQty + own;
        if (can < 1)
            return {};
        const bool sellsHeld = leg.side == SIDE_SELL && leg.kind != CREDIT_LENDING_SELL;
        const int quantity = sellsHeld ? SaleOfRest(rest, can) : std::min(RoundUpToLot(rest), can);
        return {.counts = true, .quantity = quantity, .followed = lastOfWave};
    }
    if (leg.orderStep == STEP_REPORTED) {
        // What the wave's latest working order has left, which the chase cancels and orders again.
        if (working.empty() || Unfilled(*working.front().row) < 1)
            return {};
        return {.counts = true, .quantity = Unfilled(*working.front().row), .followed = working.front().item};
    }
    return {.counts = true, .quantity = RoundUpToLot(rest), .followed = lastOfWave};
}

/// What the orders of a wave filled of a running position's leg: those that went with the wave's batch number, its
/// chases among them.
int FilledInWave(const ArbSnapshot& running, const ARBLEG& leg)
{
    const std::size_t index = LegIndex(running, leg);
    if (index >= running.items.size() || index >= running.filled.size())
        return 0;
    const std::vector<ARBORDERITEM>& items = running.items[index];
    int filled = 0;
    for (std::size_t item = 0; item < items.size() && item < running.filled[index].size(); ++item)
        if (OfWave(items[item], leg))
            filled += running.filled[index][item];
    return filled;
}

/// A checked leg with what the position has of it now: whether its orders are out, what they sent and filled. The
/// window's leg is that of its wave, and keeps it: the side, kind and batch number its orders go with (a close goes the
/// other way than the position's leg, which opened), and the holding that a close may sell. An opening's rest is the
/// position's, of all it ordered to open; a close's that of the close's own wave, which sells only a part where the
/// position closes in several: what its own orders filled, not what every close did.
void TakeProgress(ARBLEG& leg, const ARBLEG& own, bool closing, const ArbSnapshot& running)
{
    leg.orderStep = own.orderStep;
    leg.sentQty = own.sentQty;
    leg.filledQty = closing ? FilledInWave(running, leg) : own.filledQty;
    leg.avgFillPrice = own.avgFillPrice;
    if (!closing)
        leg.orderQty = own.orderQty;
    if (!own.remark.view().empty())
        leg.remark = own.remark.view();
}

}  // namespace

bool ChaseOrders(const DeskServices& desk, std::vector<ARBLEG>& legs, int buildMode, const WaveWindow& window,
                 const ChaseDialog& dialog)
{
    CArbSystemMgr& manager = desk.positions;
    const auto position = manager.RenewCurPosition();
    if (!position || legs.empty())
        return false;
    std::vector<ARBLEG> ticked;
    std::ranges::copy_if(legs, std::back_inserter(ticked), [](const ARBLEG& leg) { return leg.sendFlag == 1; });
    if (ticked.empty()) {
        Tell(window, "没有选中项！", ASK_INFO);
        return false;
    }
    if (!FillsKnown(*position->order, window) ||
        !ChaseLeavesOutRefused(ticked, window, PositionAccounts(desk.accounts, *position)))
        return true;
    const LineCounts checked = CountLines(ticked);
    const bool closing = buildMode == CArbBuildInfo::BUILD_CLOSE;
    const int stockType = position->order->StockAccountType();
    CArbBuildInfo& build = desk.Build();
    const auto choice = ChoosePrices(build, closing, stockType, checked, dialog);
    if (!choice)
        return true;
    // The orders go on the position's accounts as they are after the dialog: one may have logged out, or out and in
    // again on another link, while it was open.
    const auto now = PositionStillIn(desk, position->head, ticked, window);
    if (!now)
        return true;
    // An account taken up on a new link meanwhile has not told its working orders there: what the chase would cancel
    // and what is left of it are not known yet.
    if (LinksMoved(position->head, now->head)) {
        Tell(window, kRowsPending, ASK_EXCLAMATION);
        return true;
    }
    const PRICEMODEITEM stockMode = GetPriceModeText(choice->stockMode, PRICE_TABLE_PLAIN);
    const int stockSteps = GetPriceOffsetText(choice->stockOffset, OFFSET_TABLE_FLOAT).nCode;
    const PRICEMODEITEM futMode = GetPriceModeText(choice->futMode, PRICE_TABLE_PLAIN);
    const int futSteps = GetPriceOffsetText(choice->futOffset, OFFSET_TABLE_FLOAT).nCode;

    const TRADESETBLOCK inUse = position->order->GetTradeUnits();
    const ArbSnapshot running = position->order->Snapshot();
    std::vector<KCDINFO> futEntries, stockEntries;
    int counted = 0;
    for (ARBLEG& leg : legs) {
        if (leg.sendFlag != 1 || FindCode(ticked, leg.code.view()) == ticked.end())
            continue;
        // The legs went on filling while the question was open: what is ordered now is the position's own state.
        if (const auto own = FindCode(running.legs, leg.code); own != running.legs.end())
            TakeProgress(leg, *own, closing, running);
        const ChaseRest rest = RestToChase(desk.quotes, leg, closing, inUse, running);
        counted += rest.counts ? 1 : 0;
        if (rest.quantity < 1)
            continue;
        const bool futures = leg.accountType == LEG_FUTURES;
        const PRICEMODEITEM& mode = futures ? futMode : stockMode;
        const int steps = futures ? futSteps : stockSteps;
        const PriceChoice price{.side = leg.side, .mode = mode.nCode, .offsetSteps = steps, .quantity = rest.quantity};
        leg.orderPrice = desk.quotes.ModePrice(leg.code, leg.market, price);
        const int link = futures ? now->head.futuresAccount.nLinkId : now->head.stockAccount.nLinkId;
        (futures ? futEntries : stockEntries)
            .push_back(ChaseEntry(leg, rest.quantity, leg.orderPrice, futures ? LEG_FUTURES : stockType, link,
                                  mode.nCode, steps, rest.followed));
    }
    const int entries = static_cast<int>(futEntries.size() + stockEntries.size());
    if (entries == 0) {
        Tell(window, counted > 0 ? kRowsPending : "没有需要追单补单的项！", ASK_EXCLAMATION);
        return true;
    }
    CKCDMgr* service = manager.KCDMgr();
    const int sendMode = closing ? WAVE_CLOSE : WAVE_REORDER;
    const auto followUp = [&](int accountType) {
        for (const CDZDINFO& step : service->GetCDZDInfo(accountType)) {
            build.MarkLegSent(step.szCode.view(), STEP_SENT, sendMode, step.nQty);
            position->order->MarkLegSent(step.szCode.view(), STEP_SENT, sendMode, step.nQty);
        }
        for (const ARBLEG& leg : legs) {
            build.SetLegPrice(leg.code, leg.orderPrice);
            position->order->SetLegPrice(leg.code, leg.orderPrice);
        }
        for (const CDZDINFO& step : service->GetBDInfo(accountType)) {
            build.MarkLegSent(step.szCode.view(), STEP_SENT, sendMode, step.nQty);
            position->order->MarkLegSent(step.szCode.view(), STEP_SENT, sendMode, step.nQty);
        }
    };
    std::vector<RefusedOrder> keptBack;
    const auto hand = [&](std::vector<KCDINFO>& batch, int accountType, std::string_view failure) {
        if (batch.empty())
            return;
        if (service && service->KCDOprate(batch, KCD_MODE_REORDER)) {
            followUp(accountType);
            std::ranges::copy(service->GetKeptBack(accountType), std::back_inserter(keptBack));
        } else {
            Tell(window, failure, ASK_STOP);
        }
    };
    if (!futEntries.empty()) {
        hand(futEntries, LEG_FUTURES, "期货追单补单失败！");
        hand(stockEntries, stockType, "现货追单补单失败！");
    } else {
        hand(stockEntries, stockType, "追单补单失败！");
    }
    // What was refused for a reason that still holds stayed back: it is named with its reason.
    if (!keptBack.empty())
        Tell(window, Format("%s\r\n\r\n%s", kRefusedOrders, RefusedOrderLines(keptBack)), ASK_EXCLAMATION);
    if (entries < counted)
        Tell(window, Format("已追单%d笔，部分委托信息尚未返回，请稍后再试！", entries), ASK_EXCLAMATION);
    return true;
}

bool CancelOrders(const DeskServices& desk, std::span<const ARBLEG> legs, const WaveWindow& window)
{
    if (legs.empty()) {
        Tell(window, "没有可撤单记录！", ASK_INFO);
        return false;
    }
    CArbSystemMgr& manager = desk.positions;
    const auto position = manager.RenewCurPosition();
    if (!position)
        return false;
    const ArbSnapshot running = position->order->Snapshot();
    if (running.futCancelRows.empty() && running.stockCancelRows.empty()) {
        Tell(window, "无可撤单！", ASK_INFO);
        return false;
    }
    // A click that cancels nothing says why, as the chase beside it does.
    if (std::ranges::none_of(legs, [](const ARBLEG& leg) { return leg.sendFlag == 1; })) {
        Tell(window, "没有选中项！", ASK_INFO);
        return false;
    }
    // The window's legs are those of its wave: it cancels that wave's orders, and another wave's go on working.
    std::vector<KCDINFO> futures, stocks;
    for (const ARBLEG& leg : legs) {
        if (leg.sendFlag != 1)
            continue;
        for (const auto& order : WaveWorkingOrders(std::span(running.futCancelRows), running, leg))
            futures.push_back({.szOrderRow = *order.row,
                               .nAcctType = LEG_FUTURES,
                               .nLinkId = position->head.futuresAccount.nLinkId,
                               .nPriceMode = 0});
        for (const auto& order : WaveWorkingOrders(std::span(running.stockCancelRows), running, leg))
            stocks.push_back({.szOrderRow = *order.row,
                              .nAcctType = position->order->StockAccountType(),
                              .nLinkId = position->head.stockAccount.nLinkId,
                              .nPriceMode = 0});
    }
    CKCDMgr* service = manager.KCDMgr();
    if (!futures.empty() && !(service && service->KCDOprate(futures, KCD_MODE_CANCEL)))
        Tell(window, "期货撤单失败！", ASK_STOP);
    if (!stocks.empty() && !(service && service->KCDOprate(stocks, KCD_MODE_CANCEL)))
        Tell(window, "现货撤单失败！", ASK_STOP);
    return true;
}

bool LinksMoved(const ARBHEAD& asked, const ARBHEAD& now)
{
    return asked.futuresAccount.nLinkId != now.futuresAccount.nLinkId ||
           asked.stockAccount.nLinkId != now.stockAccount.nLinkId;
}

Result<CurrentPosition> PositionAfterQuestion(const DeskServices& desk, const ARBHEAD& asked, bool futures, bool stocks)
{
    const auto selected = desk.positions.GetCurPosition();
    if (!selected || selected->head.id != asked.id)
        return Failure{};
    if (const auto gone = AccountGone(desk.accounts, NumbersOf(*selected), {futures, stocks}))
        return Failure{*gone};
    auto position = desk.positions.RenewCurPosition();
    if (!position || position->head.id != asked.id)
        return Failure{};
    return *position;
}

std::string NothingSent(std::string_view why)
{
    return Format("%s，委托未发送！", why);
}

bool OnReplaceNotice(const DeskServices& desk, WPARAM notice, int buildMode)
{
    CReplaceStopStockMgr& replacement = desk.replacement;
    if (notice == NOTICE_REP_BEGIN && replacement.GetReplaceState() == CReplaceStopStockMgr::REPLACE_RUNNING &&
        buildMode != CArbBuildInfo::BUILD_CLOSE) {
        CArbBuildInfo& build = desk.Build();
        if (!replacement.GetStopStocks().empty())
            build.RemoveLegQuantities(replacement.GetStopStocks());
        if (!replacement.GetRepStocks().empty())
            build.AddLegQuantities(replacement.GetRepStocks());
        return true;
    }
    if (notice == NOTICE_REP_END && replacement.GetReplaceState() == CReplaceStopStockMgr::REPLACE_DONE &&
        buildMode == CArbBuildInfo::BUILD_REORDER) {
        if (CArbitragyInfo* order = desk.positions.GetCurArbInfo()) {
            order->RemoveQuantities(replacement.GetStopStocks());
            order->AddQuantities(replacement.GetRepStocks(), replacement.GetArbId());
        }
    }
    return false;
}

}  // namespace tt::trading::indexarbitrage
