#include "trading/baskets/basketorders/Sending.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/WriteBehind.h"
#include "trading/baskets/basketorders/Log.h"
#include "trading/core/api/TradeMgr.h"

#include <map>

namespace tt::trading::basketorders {
namespace {

/// Every leg is covered by the holding: nothing needed to go out.
bool AllLegsEmpty(std::span<const COMBLEG> legs)
{
    return std::ranges::all_of(legs, [](const COMBLEG& leg) { return leg.orderQty <= 0; });
}

/// Why a close has nothing to send: the legs hold nothing, or what they hold may not be sold today.
std::string NothingToClose(std::span<const COMBLEG> legs)
{
    const bool heldButLocked = std::ranges::any_of(legs, [](const COMBLEG& leg) {
        return leg.side == SIDE_SELL && leg.pendingCloseQty > 0 && leg.availableQty <= 0;
    });
    return std::string(kNothingToClose) + std::string(heldButLocked ? kNotSellableToday : "");
}

/// No order went out, and the holding does not cover the legs either.
bool NothingWentOut(const SendResult& result, char side, const COMBTRADERULE& rules, std::span<const COMBLEG> legs)
{
    return result.sent == 0 && !(side == SIDE_BUY && rules.useInventory && AllLegsEmpty(legs));
}

/// What the user is told of the legs that the trading core left out, a line for each reason; empty when none was.
std::string UnsentNotice(std::span<const COMBLEG> legs, const SendResult& result)
{
    constexpr int kCodesShown = 10;
    struct Left {
        int count = 0;
        std::string codes;
    };
    std::map<UnsentReason, Left> byReason;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const auto reason = UnsentReasonOf(result, legs, i);
        if (!reason)
            continue;
        Left& left = byReason[*reason];
        if (++left.count <= kCodesShown)
            left.codes.append(left.count > 1 ? "、" : "").append(legs[i].code.view());
        else if (left.count == kCodesShown + 1)
            left.codes.append("等");
    }
    std::string notice;
    for (const auto& [reason, left] : byReason)
        notice.append(notice.empty() ? "" : "\n")
            .append(Format(kUnsentLegs, left.count, UnsentText(reason), left.codes));
    return notice;
}

/// The refusal when nothing went out: the account by name where its link had gone since the window checked it, else
/// with the legs that the trading core left out.
std::string SendFailed(const ACCTINFO& account, std::span<const COMBLEG> legs, const SendResult& result)
{
    if (result.LinkGone())
        return Format("账号%s未连接，%s", account.szAcctNo, kNothingSent);
    const std::string unsent = UnsentNotice(legs, result);
    return unsent.empty() ? std::string(kSendFailed) : Format("%s\n%s", kSendFailed, unsent);
}

/// The record of a new order. Its side is the credit kind that the legs went out with, where they had one, so that the
/// order is named by what it did ("融券卖出").
COMBORDERINFO MakeRecord(const NewOrderRequest& request, const LegOrderBatch& batch, std::int64_t id,
                         std::string_view groupCode, const DateTime& now)
{
    COMBORDERINFO record;
    COMBORDERHEAD& head = record.head;
    head.name = request.name;
    head.orderGroup = groupCode;
    head.side = batch.creditKind ? batch.creditKind : request.side;
    head.orderId = id;
    head.openDate = now.date;
    head.openTime = now.time;
    head.units = request.units;
    head.scale = request.scale;
    head.accountOnline = 1;
    head.account = request.account;
    head.settings = request.settings;
    record.viewNumber = request.viewNumber;
    return record;
}

/// The order's own legs: what a leg is to reach, and room for its reports.
std::vector<CombLeg> OrderLegs(std::span<const COMBLEG> sent, const COMBORDERINFO& record, bool weightBasket)
{
    std::vector<CombLeg> legs;
    legs.reserve(sent.size());
    for (COMBLEG leg : sent) {
        leg.fundAcct = record.head.account.szAcctNo.view();
        leg.openDate = record.head.openDate;
        leg.openTime = record.head.openTime;
        leg.round = COMB_ROUND_OPEN;
        // A leg that the trading core left out stays refused.
        if (leg.state != COMB_STATE_REFUSED)
            leg.state = record.head.state;
        // What the basket asks of the leg, not what went out: the lots round a buy up and a sale may be held to
        // what is available, and the inventory used counts as filled.
        if (!weightBasket)
            leg.target = static_cast<std::int32_t>(SizedTarget(leg, record.head.units));
        legs.push_back({leg, {}});
    }
    return legs;
}

/// What the trading core does with the legs' orders, as far as it is known before the request goes: those that it
/// leaves out for their size.
SendResult ExpectedSending(const LegOrderBatch& batch)
{
    SendResult expected{.sent = 1, .unsent = {}};
    for (std::size_t i = 0; i < batch.orders.size(); ++i)
        if (const auto fault = OrderSizeFault(batch.orders[i]))
            expected.unsent.push_back({i, *fault});
    return expected;
}

/// Holds the manager's background pass off while a sending records, whatever its outcome.
class RefreshPause {
public:
    RefreshPause(CCombOrderDataMgr& orders, CCombOrderData* order) : m_orders(orders), m_order(order)
    {
        m_orders.SetRefreshSwitch(false);
        if (m_order)
            m_order->SetActive(false);
    }
    ~RefreshPause()
    {
        if (m_order)
            m_order->SetActive(true);
        m_orders.SetRefreshSwitch(true);
    }
    RefreshPause(const RefreshPause&) = delete;
    RefreshPause& operator=(const RefreshPause&) = delete;

private:
    CCombOrderDataMgr& m_orders;
    CCombOrderData* m_order;
};

}  // namespace

void SendNewOrder(CCombOrderDataMgr& orders, OrderGroupCounter& codes, std::shared_ptr<ITradeMgr> trade, HWND replyTo,
                  NewOrderRequest request, std::function<void(SendOutcome)> sent)
{
    const auto refused = [&](std::string_view message) {
        SendOutcome outcome;
        outcome.message = message;
        sent(std::move(outcome));
    };
    if (orders.CountAccountOrders(request.account.szAcctNo.view()) >= kMostOrdersPerAccount)
        return refused(kTooManyOrders);
    if (request.legs.empty() || request.legs.size() > kMostLegs)
        return refused(kNothingTicked);
    if (orders.Filing().Waiting())
        return refused(kStillFiling);
    const std::string groupCode =
        NextGroupCode(codes, [&](std::string_view group) { return orders.FindOrderOfGroup(group) != nullptr; });
    const std::string batchCode = NextBatchCode(codes, groupCode);
    for (COMBLEG& leg : request.legs)
        leg.side = request.side;
    LegOrderBatch batch = MakeLegOrders(request.legs, request.settings, batchCode, request.side, COMB_ROUND_OPEN);
    const DateTime now = Clock::Now();
    const std::int64_t id = orders.MakeOrderId();
    const COMBORDERINFO record = MakeRecord(request, batch, id, groupCode, now);
    const int legCount = static_cast<int>(request.legs.size());
    // On file before the request goes, with its legs marked as going out: a program ended right after the send finds
    // the order, takes its legs' orders up from the account's orders of the day and never sends them again.
    std::vector<COMBLEG> going = request.legs;
    MarkSent(going, ExpectedSending(batch), now);
    auto order = std::make_shared<CCombOrderData>(orders.FolderOf(id));
    // Not refreshed until the send has recorded what became of its legs.
    order->SetActive(false);
    if (!order->SetOrder(id, request.viewNumber, OrderLegs(going, record, request.weightBasket)) ||
        !orders.AddOrder(record, order, legCount, true))
        return refused(kSendFailed);
    // The legs first: a head is written only beside its legs, so that a program ended in between leaves no order that
    // is listed without them.
    std::vector<FileImage> files;
    for (auto file : {order->LegFile(), HeadFile(order->Folder(), record.head)})
        if (file)
            files.push_back(std::move(*file));
    orders.SendFiled(
        std::move(files),
        [&orders, trade, replyTo, batch = std::move(batch), request, record, order, id, now, sent]() mutable {
            const RefreshPause pause(orders, order.get());
            const SendResult result =
                SendLegOrders(*trade, replyTo, batch, request.legs, request.settings.acctType, request.side);
            if (NothingWentOut(result, request.side, request.settings.open, request.legs)) {
                // Put back: neither the order nor its files stay for a sending of which nothing went out.
                orders.DeleteOrder(id);
                SendOutcome outcome;
                outcome.message = SendFailed(request.account, request.legs, result);
                return sent(std::move(outcome));
            }
            // Written again with what the trading core did with each leg; no pass has taken a report meanwhile.
            MarkSent(request.legs, result, now);
            order->UpdateLegs(
                [&](std::vector<CombLeg>& legs) { legs = OrderLegs(request.legs, record, request.weightBasket); });
            if (auto file = order->LegFile())
                WriteBehind::Shared().Write(
                    file->path, std::move(file->content), Durability::Synced,
                    [](const Failure& failure) { LogWarning("组合单无法保存：%s", failure.reason); });
            SendOutcome outcome;
            outcome.orderId = id;
            outcome.message = UnsentNotice(request.legs, result);
            outcome.legs = std::move(request.legs);
            sent(std::move(outcome));
        },
        [&orders, id, groupCode, sent](const std::string& reason) {
            orders.DeleteOrder(id);
            const std::string notice = UnfiledNotice(reason);
            LogBasket(notice, groupCode, true);
            SendOutcome outcome;
            outcome.message = notice;
            sent(std::move(outcome));
        },
        // The user's document closed before the files were on disk: nothing went out, and the order is not kept.
        [&orders, id, groupCode, sent] {
            orders.DeleteOrder(id);
            LogBasket(kClosedBeforeSent, groupCode, true);
            SendOutcome outcome;
            outcome.message = kClosedBeforeSent;
            sent(std::move(outcome));
        });
}

namespace {

constexpr const char* kReorderLog =
    "组合补单(名称：%s, 条数:%d, 规模：%0.2f, 状态：%c, 方向：%c, 份数：%0.1f, 账号：%s;)";
constexpr const char* kCloseLog = "组合平仓(名称：%s,条数:%d, 规模：%0.2f, 状态：%c, 方向：%c, 份数：%0.1f, 账号：%s;)";

/// Logs a follow-up sending of an order and hands its legs back.
SendOutcome Recorded(const char* logFormat, const COMBORDERINFO& record, FollowUpRequest request,
                     const SendResult& sent)
{
    const COMBORDERHEAD& head = record.head;
    LogBasket(Format(logFormat, head.name.view(), static_cast<int>(request.legs.size()), head.scale, head.state,
                     request.side, head.units, head.account.szAcctNo.view()),
              head.orderGroup.view());
    SendOutcome outcome;
    outcome.orderId = request.orderId;
    outcome.message = UnsentNotice(request.legs, sent);
    outcome.legs = std::move(request.legs);
    return outcome;
}

/// The legs of a follow-up that the trading core left out show so in the order, which keeps what they had reached.
void ShowRefusals(CCombOrderData& order, std::span<const COMBLEG> sent)
{
    order.UpdateLegs([&](std::vector<CombLeg>& legs) {
        for (const COMBLEG& refused : sent) {
            if (refused.state != COMB_STATE_REFUSED)
                continue;
            const auto leg =
                std::ranges::find_if(legs, [&](const CombLeg& own) { return own.row.code == refused.code; });
            if (leg == legs.end())
                continue;
            leg->row.status = kLegError;
            leg->row.note = refused.note;
        }
    });
}

/// Sends the legs in a new batch of the order's group.
SendResult SendBatch(ITradeMgr& trade, HWND replyTo, OrderGroupCounter& codes, const COMBORDERINFO& record,
                     FollowUpRequest& request, char round)
{
    const std::string batchCode = NextBatchCode(codes, record.head.orderGroup.view());
    for (COMBLEG& leg : request.legs) {
        leg.side = request.side;
        leg.round = round;
        leg.fundAcct = record.head.account.szAcctNo.view();
    }
    const LegOrderBatch batch = MakeLegOrders(request.legs, request.settings, batchCode, request.side, round);
    return SendLegOrders(trade, replyTo, batch, request.legs, request.settings.acctType, request.side);
}

}  // namespace

SendOutcome SendReorder(CCombOrderDataMgr& orders, OrderGroupCounter& codes, ITradeMgr& trade, HWND replyTo,
                        FollowUpRequest request)
{
    SendOutcome outcome;
    const auto record = orders.FindOrderInfo(request.orderId);
    const auto order = orders.FindOrder(request.orderId);
    if (!record || !order || request.legs.empty()) {
        outcome.message = kNothingTicked;
        return outcome;
    }
    const RefreshPause pause(orders, nullptr);
    const SendResult sent = SendBatch(trade, replyTo, codes, *record, request, COMB_ROUND_OPEN);
    if (NothingWentOut(sent, request.side, request.settings.open, request.legs)) {
        outcome.message = SendFailed(record->head.account, request.legs, sent);
        return outcome;
    }
    const DateTime now = Clock::Now();
    orders.UpdateRecord(request.orderId, [&](COMBORDERINFO& changed) {
        changed.head.closeDate = now.date;
        changed.head.closeTime = now.time;
    });
    MarkSent(request.legs, sent, now);
    // The order's legs that went are awaited as the first sending's are: until its report comes, a chase leaves such
    // a leg alone rather than order it again.
    order->UpdateLegs([&](std::vector<CombLeg>& legs) {
        for (const COMBLEG& went : request.legs) {
            const auto leg = std::ranges::find_if(legs, [&](const CombLeg& own) { return own.row.code == went.code; });
            if (leg == legs.end() || went.outstandingQty <= 0)
                continue;
            COMBLEG& own = leg->row;
            own.outstandingQty += went.outstandingQty;
            own.tracking = LEG_TRACK_CHASED;
            own.sendStamp = went.sendStamp;
            leg->sentBeforeRead = false;
        }
    });
    ShowRefusals(*order, request.legs);
    return Recorded(kReorderLog, *record, std::move(request), sent);
}

std::vector<COMBLEG> MakeReorderLegs(std::span<const COMBLEG> legs, std::span<const tagAns_Fun1025> working,
                                     const COMBTRADERULE& rules)
{
    std::vector<COMBLEG> reorder;
    for (COMBLEG leg : legs) {
        if (leg.round != COMB_ROUND_OPEN || leg.state == COMB_STATE_OPENED)
            continue;
        std::int64_t lacking = leg.target - leg.filledQty;
        for (const tagAns_Fun1025& row : working)
            if (row.szCode.view() == leg.code.view())
                lacking -= row.nOrderQty - row.nDealQty;
        if (lacking <= 0)
            continue;
        leg.target = static_cast<std::int32_t>(lacking);
        leg.inventoryUsed = 0;
        ApplyQuantityRules(leg, rules, 1, LegMode::Reorder);
        if (leg.orderQty > 0)
            reorder.push_back(leg);
    }
    return reorder;
}

char SendingSide(char orderSide)
{
    return IsBuySide(orderSide) ? SIDE_BUY : SIDE_SELL;
}

std::vector<COMBLEG> MakeCloseLegs(std::span<const COMBLEG> legs, double fraction, const COMBTRADERULE& rules)
{
    std::vector<COMBLEG> closing;
    for (COMBLEG leg : legs) {
        if (leg.pendingCloseQty <= 0)
            continue;
        // A bought leg is sold, a sold one bought back; a leg closed in part already has its closing side.
        if (leg.round != COMB_ROUND_CLOSE)
            leg.side = leg.side == SIDE_BUY ? SIDE_SELL : SIDE_BUY;
        leg.creditDirection = 0;
        leg.target = static_cast<std::int32_t>(leg.pendingCloseQty);
        leg.inventoryUsed = 0;
        // The status and the note (its contract number, or why it was refused) are those of the leg's last order:
        // nothing of this close has gone yet.
        leg.status.clear();
        leg.note.clear();
        ApplyQuantityRules(leg, rules, fraction, LegMode::Close);
        leg.orderQty = std::min(+leg.orderQty, +leg.pendingCloseQty);
        closing.push_back(leg);
    }
    return closing;
}

std::optional<std::string_view> CloseRefusal(const CCombOrderData& order)
{
    if (!order.GetCancellable().empty())
        return kStillWorking;
    const std::vector<COMBLEG> legs = order.LegRows();
    if (std::ranges::none_of(legs, [](const COMBLEG& leg) { return leg.pendingCloseQty > 0; }))
        return kNothingToClose;
    return std::nullopt;
}

SendOutcome SendClose(CCombOrderDataMgr& orders, OrderGroupCounter& codes, ITradeMgr& trade, HWND replyTo,
                      FollowUpRequest request)
{
    SendOutcome outcome;
    const auto record = orders.FindOrderInfo(request.orderId);
    const auto order = orders.FindOrder(request.orderId);
    if (!record || !order) {
        outcome.message = kNothingTicked;
        return outcome;
    }
    if (!order->GetCancellable().empty()) {
        outcome.message = kStillWorking;
        return outcome;
    }
    if (request.legs.empty() || AllLegsEmpty(request.legs)) {
        outcome.message = NothingToClose(request.legs);
        return outcome;
    }
    const RefreshPause pause(orders, order.get());
    const SendResult result = SendBatch(trade, replyTo, codes, *record, request, COMB_ROUND_CLOSE);
    if (result.sent == 0) {
        outcome.message = SendFailed(record->head.account, request.legs, result);
        return outcome;
    }
    const DateTime now = Clock::Now();
    MarkSent(request.legs, result, now);
    orders.UpdateRecord(request.orderId, [&](COMBORDERINFO& changed) {
        changed.head.round = COMB_ROUND_CLOSE;
        changed.head.state = COMB_STATE_CLOSING;
        changed.head.closeDate = now.date;
        changed.head.closeTime = now.time;
        changed.head.settings.close = request.settings.close;
    });
    order->UpdateLegs([&](std::vector<CombLeg>& legs) {
        for (const COMBLEG& sent : request.legs) {
            const auto leg = std::ranges::find_if(legs, [&](const CombLeg& own) { return own.row.code == sent.code; });
            if (leg == legs.end() || sent.state == COMB_STATE_REFUSED)
                continue;
            COMBLEG& own = leg->row;
            // In the closing round a leg's order quantity is all that its closes ordered, which its closed quantity
            // is measured against.
            const bool closedBefore = own.round == COMB_ROUND_CLOSE;
            if (!closedBefore)
                own.outstandingQty = 0;
            own.orderQty = closedBefore ? own.orderQty + sent.orderQty : sent.orderQty;
            own.status = kLegSent;
            own.side = sent.side;
            own.round = COMB_ROUND_CLOSE;
            own.creditDirection = sent.creditDirection;
            own.closeDate = now.date;
            own.closeTime = now.time;
            own.state = COMB_STATE_CLOSING;
            own.tracking = LEG_TRACK_CHASED;
            own.outstandingQty += sent.outstandingQty;
            own.sendStamp = sent.sendStamp;
            leg->sentBeforeRead = false;
        }
    });
    ShowRefusals(*order, request.legs);
    return Recorded(kCloseLog, *record, std::move(request), result);
}

}  // namespace tt::trading::basketorders
