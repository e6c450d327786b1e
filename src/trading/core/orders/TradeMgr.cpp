/*
 * Turns an account's orders into request records, sends them in batches and hands the answers to
 * the windows that asked. Orders enter the slot of their function through Keep; SendPrepared then
 * builds the records and queues one requester for each batch that goes out. An answer takes the
 * oldest requester, is read during its message and waits in a notice queue for delivery. The send
 * lock covers the slots, while the notices are handled without it.
 */
#include "trading/core/api/TradeMgr.h"

#include "frameworkapi/tradechannel/TradeChannel.h"
#include "trading/core/orders/OrderSpecs.h"

#include <algorithm>

namespace tt::trading {
namespace {

// 120 records go out as three requests of 50, 50 and 20, each with its own entry among the
// requesters.
constexpr int kRecordsPerRequest = 50;

/// Keeps the orders that the function sends; the place of the first of them among those given.
std::size_t Keep(std::vector<TRADEPARAM>& prepared, const OrderSpec& spec, std::span<const TRADEPARAM> orders)
{
    std::size_t first = 0;
    if (spec.single && orders.size() > 1) {
        // Of three direct returns the last is kept, at place 2; the other single functions keep
        // the first, at place 0.
        first = spec.function == FUN_CREDIT_DIRECT_RETURN ? orders.size() - 1 : 0;
        orders = orders.subspan(first, 1);
    }
    prepared.assign(orders.begin(), orders.end());
    return first;
}

}  // namespace

std::string_view UnsentText(UnsentReason reason)
{
    switch (reason) {
    case UnsentReason::UnknownCode: return "证券代码非法";
    case UnsentReason::NoHolder: return "无该市场股东账户";
    case UnsentReason::NoQuantity: return "委托数量错误";
    case UnsentReason::NoPrice: return "没有委托价格";
    case UnsentReason::WrongKind: return "委托类型错误";
    case UnsentReason::NoLink: return "账户未连接";
    }
    return {};
}

// Gives one line per unsent order: the code, a space and the reason, with no line break at the
// end. An order type without szCode, or an index beyond the orders given, leaves the code empty.
// The span must be the one that was sent, as the indices count into it.
std::string UnsentLines(std::span<const TRADEPARAM> orders, const SendResult& result)
{
    const auto codeOf = [](const auto& order) -> std::string_view {
        if constexpr (requires { order.szCode; })
            return order.szCode.view();
        return {};
    };
    std::string lines;
    for (const UnsentOrder& unsent : result.unsent) {
        const std::string_view code = unsent.index < orders.size() ? std::visit(codeOf, orders[unsent.index]) : "";
        lines.append(lines.empty() ? "" : "\n").append(code).append(" ").append(UnsentText(unsent.reason));
    }
    return lines;
}

std::optional<UnsentReason> SendResult::ReasonOf(std::size_t index) const
{
    const auto found = std::ranges::find(unsent, index, &UnsentOrder::index);
    return found == unsent.end() ? std::nullopt : std::optional(found->reason);
}

bool SendResult::LinkGone() const
{
    // all_of holds for an empty list, so without the emptiness test a call with no orders would
    // pass for a lost link.
    return sent == 0 && !unsent.empty() &&
           std::ranges::all_of(unsent, [](const UnsentOrder& order) { return order.reason == UnsentReason::NoLink; });
}

ITradeMgr::ITradeMgr(const ACCTINFO& account) : CLinkWnd(account)
{
    // Find adds no slots, so one that it returns has its spec set here. The table behind
    // OrderSpecs must outlive the manager, which keeps pointers into it.
    for (const OrderSpec& spec : OrderSpecs())
        m_functions[spec.function].spec = &spec;
}

std::shared_ptr<ITradeMgr> ITradeMgr::Init(CWnd* parent, const ACCTINFO& account)
{
    std::shared_ptr<ITradeMgr> manager(new ITradeMgr(account));
    manager->Open(parent, {});
    return manager;
}

ITradeMgr::ITradeInterface* ITradeMgr::Find(unsigned fun)
{
    const auto found = m_functions.find(fun);
    return found == m_functions.end() ? nullptr : &found->second;
}

void ITradeMgr::SetParameter(unsigned fun, std::span<const TRADEPARAM> orders)
{
    const std::scoped_lock lock(SendLock());
    if (ITradeInterface* function = Find(fun))
        Keep(function->prepared, *function->spec, orders);
}

// Sends what SetParameter left in the slot; gives 1 if a batch went out, else 0. Called again, it
// finds nothing for most functions, whose orders were cleared, but repeats the order of a single
// one.
int ITradeMgr::SendRequest(unsigned fun, HWND replyTo)
{
    const std::scoped_lock lock(SendLock());
    ITradeInterface* function = Find(fun);
    return function ? SendPrepared(*function, replyTo).sent : 0;
}

bool ITradeMgr::LinkedNow() const
{
    return IsLinkUsable(tradechannel::GetLinkStatus(GetBindAcctInfo().nLinkId));
}

int ITradeMgr::SendRequestEx(unsigned fun, HWND replyTo, std::span<const TRADEPARAM> orders)
{
    return SendOrders(fun, replyTo, orders).sent;
}

SendResult ITradeMgr::SendOrders(unsigned fun, HWND replyTo, std::span<const TRADEPARAM> orders)
{
    SendResult result;
    {
        // Held from Keep through the last Send, so that another thread cannot replace the prepared
        // orders in between.
        const std::scoped_lock lock(SendLock());
        ITradeInterface* function = Find(fun);
        if (!function || orders.empty())
            return result;
        const std::size_t first = Keep(function->prepared, *function->spec, orders);
        result = SendPrepared(*function, replyTo);
        // SendPrepared counts from the kept orders: when the last of three direct returns is
        // refused, it reports index 0, and adding 2 gives the caller's own index.
        for (UnsentOrder& order : result.unsent)
            order.index += first;
    }
    return result;
}

SendResult ITradeMgr::SendPrepared(ITradeInterface& function, HWND replyTo)
{
    SendResult result;
    // tellsSender needs at least one order, so this test must come before it.
    if (function.prepared.empty())
        return result;
    const OrderSpec& spec = *function.spec;
    const HWND requester = spec.tellsSender(function.prepared) ? replyTo : 0;
    // Checked as the orders go, not only before their question: the account may have logged out while it was open.
    const bool linked = LinkedNow();
    ByteWriter records;
    for (std::size_t i = 0; i < function.prepared.size(); ++i) {
        if (!linked)
            result.unsent.push_back({i, UnsentReason::NoLink});
        else if (const auto why = spec.append(SendingAccount(), function.prepared[i], records))
            result.unsent.push_back({i, *why});
    }
    if (!spec.single)
        function.prepared.clear();

    // Batches are cut by dividing the bytes left by requestSize, so append must write exactly that
    // many for an order it accepts and none for one it refuses.
    for (ByteReader unsent(records.View()); !unsent.AtEnd();) {
        const int count = std::min(kRecordsPerRequest, static_cast<int>(unsent.Remaining() / spec.requestSize));
        if (Send({spec.function}, unsent.ReadBytes(count * spec.requestSize).data(), spec.requestSize, count)) {
            // A requester of 0 is queued too: answers take entries from the front, and a missing
            // one would send later answers to the wrong windows.
            function.requesters.push_back(requester);
            result.sent = 1;
        }
    }
    return result;
}

HWND ITradeMgr::TakeRequester(ITradeInterface& function)
{
    // The lock also makes an answer wait for a worker that has sent the request but not yet noted its requester.
    const std::scoped_lock lock(SendLock());
    if (function.requesters.empty())
        return 0;
    const HWND requester = function.requesters.front();
    function.requesters.pop_front();
    return requester;
}

void ITradeMgr::OnMsgUserDataRespone(QueryId answer)
{
    ITradeInterface* function = Find(answer.function);
    const HWND requester = function ? TakeRequester(*function) : 0;
    if (requester == 0)
        return;
    // Read now: the channel has the answer only during its message.
    m_notices.push_back({requester, answer.function, function->spec->read(GetBindAcctInfo().nLinkId, answer.function)});
    DeliverNotices();
}

void ITradeMgr::DeliverNotices()
{
    // A requester shows its answer in a message box, and further answers arrive while that is open.
    if (std::exchange(m_delivering, true))
        return;
    // A notice leaves the queue after its message, because the window is given a pointer to the
    // answer inside it. Notices added meanwhile are delivered by this same loop.
    for (; !m_notices.empty(); m_notices.pop_front()) {
        const Notice& notice = m_notices.front();
        tt::SendMessage(notice.requester, WM_TRADE_NOTIFY, notice.function, reinterpret_cast<LPARAM>(&notice.answer));
    }
    m_delivering = false;
}

}  // namespace tt::trading
