// The two procedures: premium arbitrage buys the basket, creates units and sells the ETF; discount arbitrage buys the
// ETF, redeems the units and sells the basket. Steps run on the window thread; the estimates on the worker.

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Messages.h"
#include "trading/arbitrage/fundarbitrage/Position.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/EtfLists.h"
#include "trading/core/api/FiledSending.h"
#include "trading/core/api/FundsToCheck.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/RefusedOrdersBox.h"
#include "trading/core/api/TradeValues.h"
#include "trading/tickets/common/api/HotEtfs.h"

#include <algorithm>

namespace tt::trading::fundarbitrage {
namespace {

constexpr std::string_view kSettingsPending = "更改的设置参数还未更新完成，请稍后";

const StockFeeRates& RatesOf(const FEERATEALLDATA& fees, const TLLEG& leg)
{
    return leg.market.view() == "SH" ? fees.shanghai : fees.shenzhen;
}

/// What the account can sell of a row's security, as its holdings say; unknown without them or before their answer.
std::optional<std::int64_t> AvailableOf(const TLLEG& row, const std::optional<StockAccountRows>& account)
{
    if (!account || !account->holdingsAnswered)
        return std::nullopt;
    for (const tagAns_Fun1023_1& holding : account->holdings)
        if (holding.szCode == row.code.view())
            return std::max<std::int64_t>(+holding.nAvailQty, 0);
    return 0;
}

/// Why the exchange or the account would refuse a row's order as it stands. A basket's sale sells what the redemption
/// gave the position, which the holdings may not show yet: of it only the price is checked. An ETF's order goes in
/// pieces, and its sale sells no more than the holdings have available (`account`; unknown: not checked).
std::optional<std::string> RowRefusal(const TLLEG& row, bool sells, bool ofBasket,
                                      const std::optional<StockAccountRows>& account, std::optional<double> funds)
{
    const auto available = ofBasket ? std::optional<std::int64_t>(row.target)
                           : sells  ? AvailableOf(row, account)
                                    : std::nullopt;
    return ListedLegRefusal({.code = row.code.view(),
                             .market = row.market.view(),
                             .price = PriceFromInt(row.orderPrice),
                             .quantity = row.target,
                             .sells = sells,
                             .available = available,
                             .funds = funds,
                             .inPieces = !ofBasket});
}

/// The rows of a step split by the trading core's check: those that may go, and those it would refuse, named by code.
struct CheckedRows {
    std::vector<TLLEG> going;
    std::vector<RefusedOrder> refused;
};
/// Why the account cannot trade a row's security now, by the sources' check; nothing without one.
using AccountCheck = std::function<std::optional<std::string>(const TLLEG& row)>;

CheckedRows CheckRows(std::span<const TLLEG> rows, const AccountCheck& accountCheck, bool sells, bool ofBasket,
                      const std::optional<StockAccountRows>& account = std::nullopt,
                      std::optional<double> funds = std::nullopt)
{
    CheckedRows checked;
    for (const TLLEG& row : rows) {
        std::optional<std::string> refusal;
        // A row without a price is the trading core's to leave out, and say why; its account is checked all the same.
        if (row.target > 0)
            refusal = accountCheck(row);
        if (!refusal && row.target > 0 && row.orderPrice > 0)
            refusal = RowRefusal(row, sells, ofBasket, account, funds);
        if (refusal)
            checked.refused.push_back({Format("%s %s", row.code.view(), row.name.view()), std::move(*refusal)});
        else
            checked.going.push_back(row);
    }
    return checked;
}

/// The stock orders of the rows that have a quantity and a price.
std::vector<TRADEPARAM> StockOrders(std::span<const TLLEG> rows, double& amount)
{
    std::vector<TRADEPARAM> orders;
    amount = 0;
    for (const TLLEG& row : rows) {
        if (row.target <= 0 || row.orderPrice <= 0)
            continue;
        orders.push_back(StockOrderParam{row.code.view(), row.market.view(), row.orderTag.view(), row.target,
                                         row.orderPrice, row.side});
        amount += PriceFromInt(row.orderPrice) * row.target;
    }
    return orders;
}

/// Walks a side of the book for a quantity; what it cannot price stays unpriced.
double BookCost(const BookSide& side, double need, int fallback)
{
    double cost = 0;
    const BookWalkEnd end = WalkBook(side, need, fallback, [&](double shares, int price) { cost += shares * price; });
    if (end.sideEnded)
        cost += end.rest * end.lastPrice;
    return cost / kPriceScale;
}

/// The price at which a leg's holdings are valued.
double ValuePrice(const TLLEG& leg)
{
    return PriceFromInt(leg.last > 0 ? leg.last : leg.previousClose);
}

}  // namespace

std::function<std::optional<std::string>(const TLLEG& row)> EtfPosition::AccountCheckOf(const ACCTINFO& account) const
{
    return [this, &account](const TLLEG& row) {
        return m_sources.accountRefusal ? m_sources.accountRefusal(account, row.code.view(), row.market.view())
                                        : std::nullopt;
    };
}

bool EtfPosition::Linked(CWnd* owner, const ACCTINFO& account, std::string_view caption) const
{
    if (m_sources.tradable(account))
        return true;
    m_sources.ask(owner, Format("账号%s未连接，委托未发送！", account.szAcctNo), caption, MB_OK | MB_ICONWARNING);
    return false;
}

bool EtfPosition::EtfTradable(CWnd* owner, const ACCTINFO& account, std::string_view caption) const
{
    const std::vector<Leg> legs = GetLegs();
    const auto etf = std::ranges::find_if(legs, [](const Leg& leg) { return leg.record.IsEtf(); });
    if (etf == legs.end())
        return true;
    const auto refusal = AccountCheckOf(account)(etf->record);
    if (!refusal)
        return true;
    m_sources.ask(owner,
                  Format("%s %s：%s\r\n\r\n账号%s不能申购和卖出该ETF，篮子委托未发送！", etf->record.code,
                         etf->record.name, *refusal, account.szAcctNo),
                  caption, MB_OK | MB_ICONWARNING);
    return false;
}

bool EtfPosition::Confirm(CWnd* owner, bool noConfirm, std::string_view text, std::string_view caption) const
{
    return noConfirm || m_sources.ask(owner, text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

Leg* EtfPosition::FindSentLeg(const Sent& order)
{
    const auto found = std::ranges::find_if(m_legs, [&](const Leg& leg) {
        const TLLEG& record = leg.record;
        const bool same =
            record.code.view() == order.code ||
            (!record.creationCode.empty() && record.creationCode.view().substr(0, 7) == order.code.substr(0, 7));
        return same && record.market.view() == order.market;
    });
    return found == m_legs.end() ? nullptr : &*found;
}

void EtfPosition::MarkSent(std::span<const Sent> orders, int step, bool clearEntries)
{
    const DateTime now = m_sources.now();
    const std::scoped_lock lock(m_mutex);
    for (const Sent& order : orders) {
        Leg* leg = FindSentLeg(order);
        if (!leg)
            continue;
        TLLEG& record = leg->record;
        // A step starts the leg's entries afresh; sent again, it keeps those of its first sending, whose reports
        // would otherwise come back as new orders.
        const bool startsStep = clearEntries && record.lastStep != step;
        record.sendDate = now.date;
        record.sendTime = now.time;
        record.lastStep = step;
        record.status = LEG_ORDERING;
        record.side = order.side;
        if (startsStep) {
            leg->entries.clear();
            record.entryCount = 0;
            record.remaining = order.quantity;
            record.filled = 0;
        }
    }
}

bool EtfPosition::EarlierStepFiling(CWnd* owner) const
{
    if (!m_filing.Waiting())
        return false;
    m_sources.ask(owner, kEarlierStepFiling, "信息", MB_OK | MB_ICONINFORMATION);
    return true;
}

bool EtfPosition::SendStep(CWnd* owner, const StepMarks& marks, std::function<std::vector<bool>()> send)
{
    // One wave at a time: a second press while the first one's files are written would send its legs twice.
    if (marks.orders.empty() || EarlierStepFiling(owner))
        return false;
    Before before;
    {
        const std::scoped_lock lock(m_mutex);
        for (const Sent& order : marks.orders)
            if (const Leg* leg = FindSentLeg(order))
                before.legs.push_back(*leg);
        before.head = m_head;
    }
    MarkSent(marks.orders, marks.step, marks.clearEntries);
    if (marks.awaitsReports)
        for (const Sent& order : marks.orders)
            AddPendingQty(order.code, order.quantity);
    EditHead([&](ETFTLHEAD& live) {
        live.state = marks.stateAfter;
        live.stepStatus[marks.step] = STEP_SENT;
    });
    // A program ended in the next moment must find the step sent and its legs waiting for their orders, which the
    // account's orders of the day then give back: the orders go once that is on disk. Handed over as they are made,
    // so that no detail of the worker made after them lands before them.
    const std::scoped_lock saving(m_savingMutex);
    m_filing.Send(
        SentStepFiles(),
        [this, marks, before, send = std::move(send)] {
            const std::vector<bool> went = send();
            if (PutBack(marks, before, went))
                WriteStepFilesBehind();
            if (std::ranges::find(went, true) == went.end())
                TellWhyNoneWent(marks);
        },
        [this, marks, before](const std::string& reason) {
            PutBack(marks, before, {});
            WriteStepFilesBehind();
            const std::string notice = UnfiledNotice(reason);
            WriteLog(LogKind::Failure, notice, Head().orderTag.view());
            m_sources.ask(nullptr, notice, "委托未发出", MB_OK | MB_ICONWARNING);
        });
    return true;
}

void EtfPosition::TellWhyNoneWent(const StepMarks& marks) const
{
    // The account was checked before the question; it may have logged out while the question was open.
    const Sent& first = marks.orders.front();
    const auto refusal =
        m_sources.accountRefusal ? m_sources.accountRefusal(Head().account, first.code, first.market) : std::nullopt;
    if (refusal)
        m_sources.ask(nullptr, Format("%s，委托未发送！", *refusal), "委托未发出", MB_OK | MB_ICONWARNING);
}

bool EtfPosition::PutBack(const StepMarks& marks, const Before& before, const std::vector<bool>& went)
{
    const bool any = std::ranges::find(went, true) != went.end();
    bool putBack = !any;
    const std::scoped_lock lock(m_mutex);
    for (std::size_t i = 0; i < marks.orders.size(); ++i) {
        if (i < went.size() && went[i])
            continue;
        Leg* leg = FindSentLeg(marks.orders[i]);
        const auto kept = std::ranges::find_if(before.legs, [&](const Leg& old) {
            return leg && old.record.code.view() == leg->record.code.view() &&
                   old.record.market.view() == leg->record.market.view();
        });
        if (!leg || kept == before.legs.end())
            continue;
        // What the marks changed, and nothing that a pass may have found since.
        TLLEG& record = leg->record;
        const TLLEG& old = kept->record;
        record.sendDate = old.sendDate;
        record.sendTime = old.sendTime;
        record.lastStep = old.lastStep;
        record.status = old.status;
        record.side = old.side;
        record.reportState = old.reportState;
        record.pendingQty = old.pendingQty;
        record.pendingSince = old.pendingSince;
        leg->sentBeforeRead = kept->sentBeforeRead;
        if (marks.clearEntries) {
            leg->entries = kept->entries;
            record.entryCount = old.entryCount;
            record.remaining = old.remaining;
            record.filled = old.filled;
        }
        putBack = true;
    }
    if (!any) {
        m_head.state = before.head.state;
        m_head.stepStatus[marks.step] = before.head.stepStatus[marks.step];
    }
    return putBack;
}

void EtfPosition::MarkUnsent(std::string_view code, UnsentReason reason)
{
    const std::scoped_lock lock(m_mutex);
    for (Leg& leg : m_legs)
        if (leg.record.code.view() == code)
            leg.record.orderInfo = UnsentText(reason);
}

int EtfPosition::SendLargeEtfOrder(const TLLEG& row, char side)
{
    const ACCTINFO account = Head().account;
    if (!m_sources.tradable(account))
        return 0;
    int sent = 0;
    for (const int piece : OrderPieces(row.target)) {
        const TRADEPARAM order =
            StockOrderParam{row.code.view(), row.market.view(), row.orderTag.view(), piece, row.orderPrice, side};
        // A piece that fails ends the order: what went out is reported, never more.
        if (m_sources.send(account, FUN_STOCK_ORDER, 0, std::span(&order, 1)).sent <= 0)
            break;
        sent += piece;
    }
    if (sent > 0)
        WriteLog(LogKind::Info,
                 Format("ETF买卖委托(代码：%s, 价格：%s, 数量：%d),请求已发送!", row.code,
                        OrderPriceText(row.orderPrice, row.code.view(), row.market.view()), sent),
                 row.orderTag.view());
    return sent;
}

namespace {

/// The texts and numbers of the step that trades the basket.
struct BasketStepKind {
    int step;
    PositionState stateAfter;
    bool clearsEntries;
    std::string_view question, caption, logFormat;
};
/// A purchase of the basket of which no member can go.
constexpr const char* kUnpricedMembers = "%d只成份股%s，没有委托发出。";
constexpr std::string_view kNoBasketQuantity = "买入数量为0，没有委托发出。";
constexpr BasketStepKind kBuyBasket{
    0,
    STATE_STEP1,
    false,
    "资金账号:%s \n买入股票数:%d \n买入金额:%0.2f \n可用资金:%0.2f \n自动替代数:%d \n\n\n是否买入?",
    "确认买入篮子股票",
    "买入篮子股票委托(代码：%s 委托价格：%s, 委托数量：%d)请求已发送"};
constexpr BasketStepKind kSellBasket{
    2,
    STATE_STEP3,
    true,
    "资金账号:%s\n卖出股票数:%d\n卖出金额:%0.2f\n可用资金:%0.2f\n自动替代数:%d\n\n\n是否卖出?",
    "确认卖出篮子股票",
    "卖出篮子股票委托(代码：%s 委托价格：%s, 委托数量：%d)请求已发送"};

/// The texts and numbers of the ETF's own order.
struct EtfStepKind {
    int step;
    PositionState stateAfter;
    std::string_view question, caption, logFormat;
};
constexpr std::string_view kNoSaleQuantity = "卖出数量为0，没有委托发出。请输入卖出数量。";
constexpr std::string_view kNoPurchaseQuantity = "买入数量为0，没有委托发出。请输入买入数量。";
constexpr EtfStepKind kSellEtf{2, STATE_STEP3, "ETF代码:%s\nETF品种:%s\n卖出数量:%d\n卖出价格:%0.3f\n\n\n是否卖出？",
                               "确认卖出ETF", "卖出ETF委托(代码：%s 委托价格：%s, 委托数量：%d)请求已发送"};
constexpr EtfStepKind kBuyEtf{0, STATE_STEP1, "ETF代码:%s\nETF品种:%s\n买入数量:%d\n买入价格:%0.3f\n\n\n是否买入?",
                              "确认买入ETF", "买入ETF委托(代码：%s 委托价格：%s, 委托数量：%d)请求已发送"};

}  // namespace

bool EtfPosition::SettingsPending(CWnd* owner) const
{
    if (!FillsKnown()) {
        m_sources.ask(owner, kFillsUnknown, "信息", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    if (!IsTradeSetPending())
        return false;
    m_sources.ask(owner, kSettingsPending, "信息", MB_OK | MB_ICONINFORMATION);
    return true;
}

void EtfPosition::RunBasketStep(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm)
{
    const ETFTLHEAD head = Head();
    const BasketStepKind& kind = head.IsPremium() ? kBuyBasket : kSellBasket;
    // A basket bought for an ETF that the account cannot create and sell would be held unhedged.
    if (head.IsPremium() && !EtfTradable(owner, head.account, kind.caption))
        return;
    // The legs that would be refused are named first and, once the user agrees, left out of the step.
    const CheckedRows checked = CheckRows(rows, AccountCheckOf(head.account), !head.IsPremium(), true);
    double amount = 0;
    const std::vector<TRADEPARAM> orders = StockOrders(checked.going, amount);
    if (!MaySendWithoutRefused(owner, checked.refused, !orders.empty(), m_sources.ask))
        return;
    // A sale without orders still asks, so that the user sees why nothing goes; a purchase says so.
    if (rows.empty() || !Linked(owner, head.account, kind.caption))
        return;
    if (head.IsPremium() && orders.empty()) {
        const int unpriced =
            static_cast<int>(std::ranges::count_if(checked.going, [](const TLLEG& row) { return row.target > 0; }));
        m_sources.ask(owner,
                      unpriced > 0 ? Format(kUnpricedMembers, unpriced, UnsentText(UnsentReason::NoPrice))
                                   : std::string(kNoBasketQuantity),
                      "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    // The question shows the cash: before its answer (as on an account just logged in again) it is asked for, and the
    // step waits for the user to go again once it has come.
    const auto funds = m_sources.funds(head.account);
    if (!funds) {
        m_sources.ask(owner, kFundsPending, kind.caption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::string question =
        Format(kind.question, head.account.szAcctNo, orders.size(), amount, *funds, head.substitutedLegs);
    // A basket that the cash cannot carry whole says so first; that is asked also where the step goes unasked.
    if (const auto shortfall = head.IsPremium() ? FundsShortfall(amount, *funds) : std::nullopt) {
        question = Format("%s，部分委托将被拒绝！\n\n%s", *shortfall, question);
        if (m_sources.ask(owner, question, kind.caption, MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
    } else if (!Confirm(owner, noConfirm, question, kind.caption)) {
        return;
    }
    if (head.IsPremium()) {
        const DateTime now = m_sources.now();
        EditHead([&](ETFTLHEAD& live) {
            live.startDate = now.date;
            live.startTime = now.time;
        });
    }
    StepMarks marks{
        .step = kind.step, .clearEntries = kind.clearsEntries, .awaitsReports = true, .stateAfter = kind.stateAfter};
    for (const TRADEPARAM& param : orders) {
        const auto& order = std::get<StockOrderParam>(param);
        marks.orders.push_back(
            {std::string(order.szCode.view()), std::string(order.szMarket.view()), order.nQty, order.cDirection});
    }
    SendStep(owner, marks, [this, head, orders, logFormat = kind.logFormat] {
        const SendResult result = m_sources.send(head.account, FUN_STOCK_ORDER, 0, orders);
        std::vector<bool> went;
        std::vector<LogLine> log;
        int sentOrders = 0;
        for (std::size_t i = 0; i < orders.size(); ++i) {
            const auto& order = std::get<StockOrderParam>(orders[i]);
            const auto reason = result.ReasonOf(i);
            went.push_back(result.sent > 0 && !reason);
            if (reason) {
                MarkUnsent(order.szCode.view(), *reason);
                log.push_back({LogKind::Failure,
                               Format("证券[代码:%s, 错误:%s]委托失败", order.szCode, UnsentText(*reason)),
                               std::string(order.szOrderGroup.view())});
                continue;
            }
            if (result.sent <= 0)
                continue;
            ++sentOrders;
            log.push_back({LogKind::Info,
                           Format(logFormat, order.szCode,
                                  OrderPriceText(order.nPrice, order.szCode.view(), order.szMarket.view()), order.nQty),
                           std::string(order.szOrderGroup.view())});
        }
        if (sentOrders > 0) {
            log.push_back({LogKind::Info, Format("总共(%d)笔委托已发送", sentOrders), log.front().tag});
            RecordHotETF(head.etfCode.view());
        }
        WriteLog(log);
        return went;
    });
}

void EtfPosition::RunCreationStep(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm)
{
    const ETFTLHEAD head = Head();
    if (rows.empty() || head.id == 0)
        return;
    const bool creates = head.IsPremium();
    const char side = creates ? SIDE_ETF_CREATE : SIDE_ETF_REDEEM;
    const int quantity = static_cast<int>(head.unitSize * head.units);
    std::vector<TRADEPARAM> orders;
    for (const TLLEG& row : rows)
        orders.push_back(EtfOrderParam{row.orderTag.view(), head.creationCode.view(), row.market.view(), quantity,
                                       row.orderPrice, side, GetEtfOrderKind(static_cast<EtfCodeKind>(head.etfClass))});
    if (!Linked(owner, head.account, creates ? "确认申购ETF" : "确认赎回ETF"))
        return;
    if (const auto refusal = m_sources.accountRefusal ? m_sources.accountRefusal(head.account, head.etfCode.view(),
                                                                                 rows.front().market.view())
                                                      : std::nullopt) {
        m_sources.ask(owner, *refusal, creates ? "确认申购ETF" : "确认赎回ETF", MB_OK | MB_ICONWARNING);
        return;
    }
    // The broker redeems no more than the account's redeemable shares, as the position's last pass read them into
    // its ETF leg: a question over more could lead nowhere.
    const std::vector<Leg> legs = GetLegs();
    if (const int redeemable = legs.empty() ? 0 : static_cast<int>(legs.back().record.available);
        !creates && redeemable < quantity) {
        m_sources.ask(owner, Format("可赎回数不足：赎回份额%d，可赎回数%d，赎回委托未发送！", quantity, redeemable),
                      "确认赎回ETF", MB_OK | MB_ICONWARNING);
        return;
    }
    const std::string question =
        creates ? Format("申购代码:%s\n申购品种:%s\n申购份额:%0.0f\n现金替代比例:%s(%d)\n申购所需资金:%0.2f\n\n\n"
                         "申购委托不能撤单",
                         head.etfCode, head.etfName, head.units, SubstitutionRatioText(head), head.substitutedLegs,
                         head.creationFunds)
                : Format("赎回代码:%s\n赎回品种:%s\n赎回份额:%0.0f\n可赎回数:%d\n\n\n赎回委托不能撤单", head.etfCode,
                         head.etfName, head.units, head.etfAvailable);
    if (!Confirm(owner, noConfirm, question, creates ? "确认申购ETF" : "确认赎回ETF"))
        return;
    StepMarks marks{.step = 1, .clearEntries = true, .stateAfter = STATE_STEP2};
    for (const TRADEPARAM& param : orders) {
        const auto& order = std::get<EtfOrderParam>(param);
        marks.orders.push_back(
            {std::string(order.szCode.view()), std::string(order.szMarket.view()), order.nQty, side});
    }
    // The answer of a creation goes to the window that asked, so that it can tell the user.
    const HWND replyTo = owner ? owner->GetSafeHwnd() : 0;
    SendStep(owner, marks, [this, head, orders, creates, replyTo] {
        const bool went = m_sources.send(head.account, FUN_ETF_CREATE_REDEEM, replyTo, orders).sent > 0;
        if (went) {
            std::vector<LogLine> log;
            for (const TRADEPARAM& param : orders) {
                const auto& order = std::get<EtfOrderParam>(param);
                log.push_back(
                    {LogKind::Info,
                     Format(creates ? "申购ETF(代码：%s, 数量：%d)请求已发送" : "赎回ETF(代码：%s, 数量：%d)请求已发送",
                            order.szCode, order.nQty),
                     std::string(order.szOrderGroup.view())});
            }
            if (!creates)
                log.resize(1);
            WriteLog(log);
        }
        return std::vector<bool>(orders.size(), went);
    });
    RecordHotETF(head.etfCode.view());
}

void EtfPosition::RunEtfStep(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm)
{
    const ETFTLHEAD head = Head();
    if (rows.empty() || GetLegs().empty() || head.id == 0)
        return;
    const bool premium = head.IsPremium();
    const EtfStepKind& kind = premium ? kSellEtf : kBuyEtf;
    const TLLEG& first = rows.front();
    // An order of no shares would go out and put a finished position back to this step.
    if (std::ranges::any_of(rows, [](const TLLEG& row) { return row.target <= 0; })) {
        m_sources.ask(owner, premium ? kNoSaleQuantity : kNoPurchaseQuantity, "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    const auto holdings = premium ? m_sources.account(head.account, false) : std::nullopt;
    // The ETF bought is paid from the cash: an order beyond it is refused before the question, and none goes before
    // the cash is known.
    const auto funds = premium ? std::nullopt : m_sources.funds(head.account);
    if (!premium && !funds) {
        m_sources.ask(owner, kFundsPending, kind.caption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!MaySendWithoutRefused(owner,
                               CheckRows(rows, AccountCheckOf(head.account), premium, false, holdings, funds).refused,
                               false, m_sources.ask))
        return;
    if (!Confirm(owner, noConfirm,
                 Format(kind.question, head.etfCode, head.etfName, first.target, PriceFromInt(first.orderPrice)),
                 kind.caption))
        return;
    if (!premium)
        for (const TLLEG& row : rows)
            if (row.Needed() < row.target + row.filled &&
                !Confirm(owner, false, "ETF委托数量超过套利最大买卖数量是否进行下单？", "确认下单"))
                return;
    if (!Linked(owner, head.account, kind.caption))
        return;
    if (!premium) {
        const DateTime now = m_sources.now();
        EditHead([&](ETFTLHEAD& live) {
            live.startDate = now.date;
            live.startTime = now.time;
        });
    }
    StepMarks marks{.step = kind.step, .clearEntries = premium, .stateAfter = kind.stateAfter};
    for (const TLLEG& row : rows)
        marks.orders.push_back(
            {std::string(row.code.view()), std::string(row.market.view()), row.target, premium ? SIDE_SELL : row.side});
    SendStep(owner, marks,
             [this, head, premium, rows = std::vector<TLLEG>(rows.begin(), rows.end()), logFormat = kind.logFormat] {
                 std::vector<bool> went(rows.size());
                 std::vector<TRADEPARAM> orders;
                 for (std::size_t i = 0; i < rows.size(); ++i) {
                     const TLLEG& row = rows[i];
                     const char side = premium ? SIDE_SELL : row.side;
                     if (row.target <= kLargestStockOrder)
                         orders.push_back(StockOrderParam{row.code.view(), row.market.view(), row.orderTag.view(),
                                                          row.target, row.orderPrice, side});
                     else
                         went[i] = SendLargeEtfOrder(row, side) > 0;
                 }
                 const bool small =
                     !orders.empty() && m_sources.send(head.account, FUN_STOCK_ORDER, 0, orders).sent > 0;
                 for (std::size_t i = 0; i < rows.size(); ++i)
                     if (rows[i].target <= kLargestStockOrder)
                         went[i] = small;
                 if (std::ranges::find(went, true) == went.end())
                     return went;
                 std::vector<LogLine> log;
                 for (const TLLEG& row : rows)
                     if (row.target <= kLargestStockOrder)
                         log.push_back(
                             {LogKind::Info,
                              Format(logFormat, row.code,
                                     OrderPriceText(row.orderPrice, row.code.view(), row.market.view()), row.target),
                              std::string(row.orderTag.view())});
                 WriteLog(log);
                 RecordHotETF(head.etfCode.view());
                 return went;
             });
}

void EtfPosition::DoStep1(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm)
{
    RenewAccount();
    if (!SettingsPending(owner) && !EarlierStepFiling(owner))
        (this->*Procedure()[0])(owner, rows, noConfirm);
}

void EtfPosition::DoStep2(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm)
{
    RenewAccount();
    if (!FillsKnown())
        SettingsPending(owner);
    else if (!EarlierStepFiling(owner))
        (this->*Procedure()[1])(owner, rows, noConfirm);
}

void EtfPosition::DoStep3(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm)
{
    RenewAccount();
    if (!FillsKnown())
        SettingsPending(owner);
    else if (!EarlierStepFiling(owner))
        (this->*Procedure()[2])(owner, rows, noConfirm);
}

// Estimates.

namespace {

/// What the book asks for the rest of a leg on the side its orders take; a leg with nothing left is valued at what
/// it filled at, or at its previous close while it is halted.
double RestOnBook(const TLLEG& leg, const KrvDynamicData_Packet& record, const BookSide& side)
{
    const double need = leg.target - leg.filled;
    if (need > 0)
        return BookCost(side, need, record.last > 0 ? record.last : record.previousClose);
    return leg.marketStatus == LIMIT_STATE_HALTED ? static_cast<double>(leg.target) * record.previousClose / kPriceScale
                                                  : leg.target * leg.averagePrice;
}

/// The fee of a component leg's orders, and of the ETF leg's order with its creation or redemption.
double StockLegFees(const TLLEG& leg, const StockFeeRates& rates, bool buys)
{
    // Shares times a price in 1/10000 yuan pass the range of an int on an order of some hundred thousand yuan.
    const double amount = leg.filled < leg.target
                              ? (leg.target - leg.filled) * static_cast<double>(leg.orderPrice) / kPriceScale
                              : leg.filledAmount;
    const double commission =
        std::max(amount * (buys ? rates.buyRate : rates.sellRate) / 10000, double{rates.minimumFee});
    return commission + amount * (buys ? rates.buyExtraRate : rates.sellExtraRate) / 10000;
}

double EtfLegFees(const TLLEG& leg, const StockFeeRates& rates, const ETFTLHEAD& head)
{
    const bool premium = head.IsPremium();
    const int price = leg.previousClose > 0 ? leg.previousClose : leg.last;
    const double commission = std::max(static_cast<double>(leg.target) * price / kPriceScale *
                                           (premium ? rates.fundSellRate : rates.fundBuyRate) / 10000,
                                       double{rates.minimumFee});
    const double rate = premium ? rates.creationRate : rates.redemptionRate;
    double fee = head.unitValue * head.units * rate / 10000;
    // A creation costs at least a yuan wherever it costs anything.
    if (premium && head.units * rate > 0 && fee < 1)
        fee = 1;
    return commission + fee;
}

}  // namespace

template <Direction D>
double DirectedTLInterface<D>::LegSubstCost(const TLLEG& leg, bool atMarket) const
{
    if constexpr (kPremium) {
        const int units = static_cast<int>(m_head.units);
        double cost = leg.IsMustSubstitute() ? leg.mustAmount * units : leg.substAmount > 0 ? leg.substAmount : 0;
        const double need = leg.target - leg.filled;
        if (leg.filled < leg.target && leg.available < need) {
            const double price = atMarket ? PriceFromInt(leg.last > 0 ? leg.last : leg.previousClose) : leg.substPrice;
            cost += (need - leg.available) * price;
        }
        return cost;
    } else {
        const double units = m_head.units;
        if (leg.IsEtf())
            return units * m_head.cashComponent;
        return leg.mustAmount > 0 ? leg.mustAmount * units : 0;
    }
}

template <Direction D>
double DirectedTLInterface<D>::LegBookCost(const TLLEG& leg, const KrvDynamicData_Packet& record) const
{
    // The premium buys on the asks and adds what it holds, the discount sells on the bids and adds what it reserved.
    double cost = 0;
    if constexpr (kPremium) {
        cost = leg.IsMustSubstitute() ? 0 : RestOnBook(leg, record, record.book.ask) + leg.substAmount;
        cost += leg.inventoryShares * ValuePrice(leg);
    } else {
        cost = leg.IsMustSubstitute() ? 0 : RestOnBook(leg, record, record.book.bid) + leg.reservedValue;
    }
    if (leg.mustAmount > 0)
        cost += leg.mustAmount * m_head.units;
    return std::max(0.0, cost);
}

template <Direction D>
double DirectedTLInterface<D>::LegSubstPremium(const TLLEG& leg) const
{
    const int price = leg.marketStatus == LIMIT_STATE_HALTED ? leg.previousClose : leg.last;
    if constexpr (kPremium) {
        if (leg.substituted <= 0 || leg.substPrice <= 0 || price <= 0)
            return 0;
        return leg.substituted * (leg.substPrice * kPriceScale - price) / kPriceScale;
    } else {
        if (leg.reservedShares <= 0 || leg.bookPrice <= 0 || price <= 0)
            return 0;
        return leg.reservedShares * static_cast<double>(leg.bookPrice - price) / kPriceScale;
    }
}

template <Direction D>
double DirectedTLInterface<D>::LegFees(const TLLEG& leg, const FEERATEALLDATA& fees) const
{
    const StockFeeRates& rates = RatesOf(fees, leg);
    // The premium buys the basket, the discount sells it.
    return leg.IsEtf() ? EtfLegFees(leg, rates, m_head) : StockLegFees(leg, rates, kPremium);
}

template class DirectedTLInterface<DIRECTION_PREMIUM>;
template class DirectedTLInterface<DIRECTION_DISCOUNT>;

}  // namespace tt::trading::fundarbitrage
