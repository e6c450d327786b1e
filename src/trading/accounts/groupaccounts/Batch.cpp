// A group order's real orders and what they add up to, and a batch's progress over its group orders.

#include "base/Clock.h"
#include "base/Format.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/accounts/groupaccounts/TaskManager.h"
#include "trading/core/api/TradeValues.h"

#include <algorithm>
#include <atomic>
#include <random>

namespace tt::trading::groupaccounts {
namespace {

/// Pieces of a large order differ from each other, so that the broker does not see one order repeated.
std::int64_t NextPieceVolume()
{
    // The count is shared by all callers, hence atomic. It is raised before it serves as a
    // divisor, so the first call divides by 1 and seeds with the plain seconds.
    static std::atomic<unsigned> pieces{0};
    const unsigned counter = ++pieces;
    const auto seconds = static_cast<unsigned>(Clock::Now().Stamp());
    std::minstd_rand random(seconds + seconds % counter);
    // The remainder runs from 0 to 998, so a piece is a multiple of 100 between 900,000 and
    // 999,800.
    return 900'000 + 100 * static_cast<std::int64_t>(random() % 999);
}

// Makes one piece of a group order: security, side, price and account come from the group, while
// everything that tells of sending and filling starts afresh. The caller still has to set nSN and
// pParent, as SplitOrders() does.
std::unique_ptr<COrderItem> NewRealOrder(const CGroupOrder& group, std::int64_t volume)
{
    // The cast copies the COrderItem part alone, so a piece never carries the group's own list of
    // pieces.
    auto order = std::make_unique<COrderItem>(static_cast<const COrderItem&>(group));
    order->orderVolume = volume;
    order->chOrderNumber.clear();
    order->chStatus = ORDER_NEW;
    order->filledVolume = 0;
    order->filledAmount = 0;
    order->avgFillPrice = 0;
    order->chRemark.clear();
    // The deal numbers go too, or the new piece would start out with deals that belong to the
    // order it was copied from.
    order->setSavedDealNo.clear();
    order->setNewDealNo.clear();
    order->nOrderSourceFlag = SOURCE_FIRST_SEND;
    return order;
}

/// Of a group order and of its batch while an order that went out before the start is not found at the broker.
constexpr std::string_view kUnconfirmedRemark = "重启前已发出，券商委托中未找到";
constexpr std::string_view kUnconfirmedStatus = "状态未知";

/// The whole percent of `whole` that `part` has reached, as the batch's texts show it.
double Percent(std::int64_t part, std::int64_t whole)
{
    // For example, 300 of 1,000 gives 30 before ShownPercent() makes it presentable. The test on
    // `whole` keeps an order without volume from dividing by zero.
    return whole > 0 ? ShownPercent(100.0 * static_cast<double>(part) / static_cast<double>(whole), 0) : 0;
}

}  // namespace

// Final means that no more fills are expected. A cancelled piece is final even when partly filled,
// and a piece of 1,000 with 400 filled and no cancel or failure is not.
bool COrderItem::IsFinal() const
{
    return chStatus == ORDER_CANCELLED || chStatus == ORDER_FAILED || filledVolume == orderVolume;
}

CGroupOrder::CGroupOrder(const CGroupOrder& other) : COrderItem(other)
{
    *this = other;
}

// A deep copy: each group order owns its pieces through unique_ptr, so the other's pieces are
// cloned, not shared. The copy constructor relies on this too.
CGroupOrder& CGroupOrder::operator=(const CGroupOrder& other)
{
    if (this == &other)
        return *this;
    // The clones are made aside first. Should an allocation throw, this order still has its old
    // fields and pieces.
    std::vector<std::unique_ptr<COrderItem>> copies;
    copies.reserve(other.orders.size());
    for (const auto& order : other.orders) {
        copies.push_back(std::make_unique<COrderItem>(*order));
        // Without this a clone would keep the parent of the piece it came from, and would point
        // into the other group order.
        copies.back()->pParent = this;
    }
    CopyFields(other);
    orders = std::move(copies);
    return *this;
}

bool CGroupOrder::IsUnconfirmed() const
{
    return std::ranges::any_of(orders, [](const auto& order) { return order->bUnconfirmed; });
}

// Tells UpdateProgress() whether this group order can still change the batch. The status decides
// first, since a group order that was left out or failed to send may have no pieces to ask.
bool CGroupOrder::IsSettled() const
{
    if (chStatus == GROUP_FILLED || chStatus == ORDER_CANCELLED || chStatus == GROUP_SEND_FAILED ||
        chStatus == GROUP_LEFT_OUT)
        return true;
    // A chase cancel orders the rest again once its cancels are confirmed.
    if (orders.empty() || chStatus == ORDER_CHASE_CANCEL)
        return false;
    return std::ranges::all_of(orders, [](const auto& order) { return order->IsFinal(); });
}

// Takes over the account's identity and names as they are now; a later change in the account does
// not reach these copies. The broker's number is kept as text.
void CGroupOrder::SetAccount(CAccount& account)
{
    pAccount = &account;
    chAccountID = account.GetAccountID();
    chBrokerID = std::to_string(account.GetBrokerID());
    szAcctName = account.GetAccountName();
    brokerName = account.GetBrokerName();
}

// Inside a batch that has a manager, the account is looked up among the manager's accounts on each
// call, and the stored pointer is not used. The pointer serves group orders that stand outside
// such a batch.
CAccount* CGroupOrder::Account()
{
    const CTask* batch = Task();
    return batch && batch->pManager ? AccountOf(*this, batch->pManager->Accounts()) : pAccount;
}

// Sets the market text and the number derived from it together; assigning chMarket alone would
// leave chMarketType at the previous market.
void COrderItem::SetMarket(std::string_view market)
{
    chMarket = market;
    chMarketType = static_cast<char>(GetMarketNumber(market));
}

// A copy of the group's own fields with an empty piece list, for a caller that has no need of
// cloned pieces.
CGroupOrder CGroupOrder::WithoutOrders() const
{
    CGroupOrder copy;
    copy.CopyFields(*this);
    return copy;
}

// A field added to CGroupOrder must be added here as well, since both the assignment and
// WithoutOrders() copy through this method; a forgotten one would keep its old value without a
// compile error.
void CGroupOrder::CopyFields(const CGroupOrder& other)
{
    // The fields one by one would be a long list to keep; the real orders are the one member that needs more than
    // a plain copy.
    COrderItem::operator=(other);
    szAcctName = other.szAcctName;
    brokerName = other.brokerName;
    availableVolume = other.availableVolume;
    heldVolume = other.heldVolume;
    dAvailFund = other.dAvailFund;
    dTotalAssets = other.dTotalAssets;
    dHoldRatio = other.dHoldRatio;
    dLastPrice = other.dLastPrice;
    nMultiplier = other.nMultiplier;
    sendTime = other.sendTime;
    szTxtStatus = other.szTxtStatus;
    dIncome = other.dIncome;
    dTotalOrderAmount = other.dTotalOrderAmount;
    nErrorOrderCount = other.nErrorOrderCount;
    nCanCancelOrderCount = other.nCanCancelOrderCount;
    savedVolume = other.savedVolume;
    bAccountOk = other.bAccountOk;
    bAtLimitUp = other.bAtLimitUp;
    bAtLimitDown = other.bAtLimitDown;
    nPriceMode = other.nPriceMode;
    nPriceUnits = other.nPriceUnits;
    szPriceModeText = other.szPriceModeText;
    lotSize = other.lotSize;
    iTargetVolume = other.iTargetVolume;
    setErrOrderNo = other.setErrOrderNo;
}

// The enable_shared_from_this base starts empty on purpose: the copy has no owner yet, and
// shared_from_this() works on it only once a shared_ptr holds it.
CTask::CTask(const CTask& other)
    : CTaskData(other), std::enable_shared_from_this<CTask>(), groupOrders(other.groupOrders)
{
    std::scoped_lock guard(other.lock);
    processedOrderKeys = other.processedOrderKeys;
    processedDealKeys = other.processedDealKeys;
    processedReportKeys = other.processedReportKeys;
    progressLine = other.progressLine;
    chaseSettings = other.chaseSettings;
    pStore = other.pStore;
    // The copied group orders must name this batch as their parent, not the one they were copied
    // from.
    for (CGroupOrder& order : groupOrders)
        order.pParent = this;
}

// Gives positions in groupOrders, not pointers. The span looks into the index, so it must not be
// kept across an addition of group orders, after which the next call rebuilds the index. The
// market is not part of the key: equal codes of two markets come back together.
std::span<const std::size_t> CTask::GroupOrdersOf(std::string_view accountId, std::string_view code)
{
    // Group orders are only ever added, before the answers come: a count that differs means a new index.
    if (m_indexed != groupOrders.size()) {
        // Positions are collected in ascending order. Changing the account or code of an existing
        // group order would go unnoticed, because the count stays the same.
        m_orderIndex.clear();
        for (std::size_t i = 0; i < groupOrders.size(); ++i)
            m_orderIndex[groupOrders[i].chAccountID.str() + '|' + groupOrders[i].chCode.str()].push_back(i);
        m_indexed = groupOrders.size();
    }
    const auto found = m_orderIndex.find(std::string(accountId) + '|' + std::string(code));
    return found == m_orderIndex.end() ? std::span<const std::size_t>() : found->second;
}

// One common side becomes the batch's side, a mixture becomes SIDE_MIXED, and a batch without
// group orders has side 0.
void CTask::UpdateSide()
{
    if (groupOrders.empty()) {
        chSide = 0;
        return;
    }
    const char side = groupOrders.front().chSide;
    const bool same =
        std::ranges::all_of(groupOrders, [side](const CGroupOrder& order) { return order.chSide == side; });
    chSide = same ? side : SIDE_MIXED;
}

double OrderAmount(const CGroupOrder& order)
{
    // A multiplier below 1 counts as 1, so 200 at 10.50 with multiplier 0 comes to 2,100 rather
    // than nothing.
    return static_cast<double>(order.orderVolume) * order.dOrderPrice * std::max(order.nMultiplier, 1);
}

// Sums the selected orders of a batch that has not started. After the start the call does nothing,
// because orderVolume then holds what UpdateProgress() found to be ordered.
void CTask::RecalcOrderTotals()
{
    if (nTaskStatus != TASK_NEW)
        return;
    orderVolume = 0;
    dOrderAmount = 0;
    for (const CGroupOrder& order : groupOrders)
        if (order.bIsSelected) {
            orderVolume += order.orderVolume;
            dOrderAmount += OrderAmount(order);
        }
}

// True when all group orders share one code and market. An empty batch also gives true but leaves
// `code` and `market` untouched, so the caller must give them a value beforehand. On false they
// are untouched as well.
bool CTask::GetSingleSecurity(const DeskQuotes& quotes, std::string& code, std::string& market)
{
    if (groupOrders.empty())
        return true;
    const CGroupOrder& first = groupOrders.front();
    const bool single = std::ranges::all_of(groupOrders, [&first](const CGroupOrder& order) {
        return order.chCode.view() == first.chCode.view() && order.chMarket.view() == first.chMarket.view();
    });
    if (!single)
        return false;
    code = first.chCode.str();
    market = first.chMarket.str();
    const auto quote = QuoteOf(quotes, code, market);
    // Without a quote, prices are shown with 4 decimals.
    nDec = quote ? quote->decimals : 4;
    return true;
}

// Sets each order to a part of its available volume. Half of 1,050 is 525, which is then rounded
// with the quote's lot size; without a usable lot size the unit is 1.
void CTask::SetVolumeFraction(const DeskQuotes& quotes, double fraction)
{
    for (CGroupOrder& order : groupOrders) {
        // The whole is taken as it stands, so an odd remainder such as the 50 of 1,050 is included
        // instead of being rounded away.
        if (fraction == 1) {
            order.orderVolume = order.availableVolume;
            continue;
        }
        const auto quote = QuoteOf(quotes, order.chCode, order.chMarket);
        const std::int64_t unit = quote && quote->lotSize > 0 ? quote->lotSize : 1;
        const auto share = static_cast<std::int64_t>(fraction * static_cast<double>(order.availableVolume));
        order.orderVolume = RoundDownToUnit(share, unit);
    }
}

// Each market and code pair appears once, in the order in which the group orders first name it.
std::vector<std::pair<std::string, std::string>> CTask::GetSecurities() const
{
    std::vector<std::pair<std::string, std::string>> securities;
    for (const CGroupOrder& order : groupOrders) {
        std::pair security{order.chMarket.str(), order.chCode.str()};
        if (std::ranges::find(securities, security) == securities.end())
            securities.push_back(std::move(security));
    }
    return securities;
}

// Replaces the pieces by new ones in status ORDER_NEW; nothing is sent here. Existing pieces are
// dropped with their fills, so this belongs before sending.
void CGroupOrder::SplitOrders()
{
    chRemark.clear();
    orders.clear();
    // Nothing to order counts as done, so such a group order does not hold up its batch.
    if (orderVolume <= 0) {
        chStatus = GROUP_FILLED;
        return;
    }
    if (dOrderPrice <= 0) {
        chRemark = "委托价为零！";
        chStatus = GROUP_ZERO_PRICE;
        return;
    }
    std::int64_t rest = orderVolume;
    // Above the largest real order a group order goes out in pieces.
    while (rest > kLargestStockOrder) {
        // The volume of each piece is subtracted and the last piece takes what remains, so the
        // pieces add up to orderVolume exactly: 950,000 off 1,500,000 leaves 550,000.
        const std::int64_t piece = NextPieceVolume();
        orders.push_back(NewRealOrder(*this, piece));
        rest -= piece;
    }
    orders.push_back(NewRealOrder(*this, rest));
    for (std::size_t i = 0; i < orders.size(); ++i) {
        orders[i]->nSN = static_cast<int>(i);
        orders[i]->pParent = this;
    }
    nCanCancelOrderCount = static_cast<int>(orders.size());
}

// Remark and error count change only when the account's state flips, with bAccountOk as the
// memory. Repeated calls in the same state therefore do not count the error again.
bool CGroupOrder::CheckAccount()
{
    const CAccount* account = Account();
    if (!account)
        return false;
    const bool loggedIn = account->GetLoginState() == kLoggedIn;
    if (loggedIn && account->IsLinkUsable()) {
        if (!bAccountOk) {
            chRemark.clear();
            --nErrorOrderCount;
            bAccountOk = true;
        }
        return true;
    }
    if (bAccountOk) {
        chRemark = loggedIn ? "账户连接中断" : "账户未登录";
        ++nErrorOrderCount;
        bAccountOk = false;
    }
    return false;
}

// Adds up fills over all pieces and notes what still stands in the way of a chase or of an end. It
// also writes: pieces of an earlier day are cancelled here, and the group takes over the last
// piece's remark.
CGroupOrder::PieceSums CGroupOrder::SumPieces(int today)
{
    PieceSums sums;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        COrderItem& order = *orders[i];
        const bool last = i + 1 == orders.size();
        if (order.chStatus == ORDER_FAILED) {
            chRemark = order.chRemark;
            sums.errors += last ? 1 : 0;
        }
        // A piece without an order number that is still new has not gone out; Refresh() holds a
        // chase back while there is one.
        if (order.chOrderNumber.empty() && order.chStatus == ORDER_NEW)
            sums.anyUnsent = true;
        sums.anyUnconfirmed = sums.anyUnconfirmed || order.bUnconfirmed;
        if (!order.IsFinal() && !order.chOrderNumber.empty()) {
            // An order of an earlier trading day is no longer at the broker.
            if (order.nOrderDate >= 1 && order.nOrderDate < today) {
                // Done before the IsFinal() test below, so that an expired piece already counts as
                // final in this same pass. A date of 0 means no known date and expires nothing.
                order.chStatus = ORDER_CANCELLED;
                order.chRemark = "日期变更，自动设置为已撤!";
            } else {
                sums.anyLive = true;
                // The last piece alone decides, so a group order reports 0 or 1 here however many
                // pieces are working.
                sums.cancellable = last ? 1 : sums.cancellable;
            }
        }
        if (!order.IsFinal())
            sums.allFinal = false;
        sums.made += order.filledVolume;
        sums.amount += order.filledAmount;
        if (last)
            chRemark = order.chRemark;
    }
    return sums;
}

// Brings the group order up to date from its pieces: first the sums, then the status, then the
// text, and last a chase if one is due. Each step reads what the one before it has set.
void CGroupOrder::Refresh(const DeskQuotes& quotes, int today)
{
    CancelLateReports();
    PieceSums sums = SumPieces(today);
    const std::int64_t made = sums.made;
    // Runs after SumPieces(), which overwrites the remark, and before the error count is stored
    // below, which replaces the count that CheckAccount() adjusted itself.
    if (!CheckAccount())
        ++sums.errors;
    if (chStatus == GROUP_SEND_FAILED)
        ++sums.errors;
    filledAmount = sums.amount;
    filledVolume = made;
    avgFillPrice = made > 0 ? sums.amount / static_cast<double>(made) : 0;
    nCanCancelOrderCount = sums.cancellable;
    nErrorOrderCount = sums.errors;
    // Gain of the filled part against the last price. With 1,000 filled for 10,000 and a last
    // price of 10.50, a buy shows 500 and a sell -500, before the multiplier. Without a last price
    // the former income stays.
    if (dLastPrice > 0)
        dIncome = (chSide == SIDE_SELL ? -1 : 1) * (dLastPrice * static_cast<double>(made) - sums.amount) * nMultiplier;

    // Every piece, not only the current one, must be settled before the rest is ordered again.
    const bool chaseDue = !sums.anyUnsent && !sums.anyLive && chStatus == ORDER_CHASE_CANCEL && made < orderVolume;
    // Pieces that are all final but not all filled make the group cancelled only if a cancel was
    // sent or the last piece was cancelled. If the last piece failed instead, the status stays as
    // it was.
    if (!chaseDue && sums.allFinal && !orders.empty()) {
        if (made >= orderVolume)
            chStatus = GROUP_FILLED;
        // A chase that found no price says so until the user chases again.
        else if (chStatus != GROUP_NO_CHASE_PRICE &&
                 (chStatus == ORDER_CANCEL_SENT || orders.back()->chStatus == ORDER_CANCELLED))
            chStatus = ORDER_CANCELLED;
    }
    ShowStatusText();
    // Not "下单": nothing says that the order is working, nor that it is not.
    if (sums.anyUnconfirmed) {
        // Must follow ShowStatusText() and the remarks set above, as it replaces both.
        szTxtStatus = kUnconfirmedStatus;
        chRemark = kUnconfirmedRemark;
    }

    if (chaseDue) {
        // The repeated Refresh() cannot chase again, since chaseDue requires the very status that
        // has just been left.
        Chase(quotes);
        // Once the chase has gone out, or could not, the new orders count like the first ones.
        if (chStatus != ORDER_CHASE_CANCEL)
            Refresh(quotes, today);
    }
}

// The first matching case wins, so a cancelled order with 300 of 1,000 filled reads as cancelled
// at 30%, not as partly filled. When no case applies, the former text stays.
void CGroupOrder::ShowStatusText()
{
    const double percent = Percent(filledVolume, orderVolume);
    if (chStatus == GROUP_LEFT_OUT)
        szTxtStatus = "未下单";
    else if (orderVolume == 0)
        szTxtStatus = "已成(100%)";
    else if (chStatus == ORDER_CANCELLED)
        szTxtStatus = Format("已撤(%0.0f%%)", percent);
    else if (chStatus == ORDER_FAILED)
        szTxtStatus = "错误";
    else if (chStatus == ORDER_CANCEL_SENT)
        szTxtStatus = "撤单";
    else if (chStatus == GROUP_NO_CHASE_PRICE)
        szTxtStatus = "未追单";
    else if (chStatus == GROUP_CHASED)
        szTxtStatus = "追单";
    else if (filledVolume > 0)
        szTxtStatus = Format("部成(%0.0f%%)", percent);
    if (chStatus == GROUP_FILLED)
        szTxtStatus = Format("已成(%0.0f%%)", percent);
}

// Sums the group orders into the batch, moves the batch's state on, then writes its texts from
// that state. Without `refreshGroups` the group orders are added up as they last stood. The
// batch's lock is held throughout.
void CTaskManager::UpdateProgress(const DeskQuotes& quotes, CTask& task, bool refreshGroups)
{
    std::scoped_lock guard(task.lock);
    std::int64_t ordered = 0, made = 0;
    double amount = 0, income = 0;
    int errors = 0, cancellable = 0, complete = 0, withCancellable = 0, unconfirmed = 0, leftOut = 0;
    bool allCancelled = true, allComplete = true, allSettled = true, anyCancelled = false;
    std::vector<const CAccount*> accounts;
    for (CGroupOrder& order : task.groupOrders) {
        if (refreshGroups)
            order.Refresh(quotes, TradingDate(quotes, order.chCode, order.chMarket));
        const bool done = order.chStatus == GROUP_FILLED;
        complete += done ? 1 : 0;
        leftOut += order.chStatus == GROUP_LEFT_OUT ? 1 : 0;
        unconfirmed += order.IsUnconfirmed() ? 1 : 0;
        withCancellable += order.nCanCancelOrderCount > 0 ? 1 : 0;
        errors += order.nErrorOrderCount;
        // Accounts are told apart by pointer, and a group order whose account is not found adds
        // none.
        if (const CAccount* account = order.Account();
            account && std::ranges::find(accounts, account) == accounts.end())
            accounts.push_back(account);
        // Filled group orders do not stand against a cancelled batch, as there was nothing left in
        // them to cancel.
        allCancelled = allCancelled && (done || order.chStatus == ORDER_CANCELLED);
        allComplete = allComplete && done;
        allSettled = allSettled && order.IsSettled();
        anyCancelled = anyCancelled || order.chStatus == ORDER_CANCELLED;
        cancellable += order.nCanCancelOrderCount;
        // Only group orders with pieces count as ordered. One that was left out does not lower the
        // percentage: 500 made of 1,000 sent is 50%, whatever stayed out.
        if (!order.orders.empty())
            ordered += order.orderVolume;
        made += order.filledVolume;
        amount += order.filledAmount;
        income += order.dIncome;
    }
    task.filledAmount = amount;
    task.nAccountCount = static_cast<int>(accounts.size());
    task.nErrorOrderCount = errors;
    task.nCanCancelOrderCount = cancellable;
    task.orderVolume = ordered;
    task.filledVolume = made;
    task.avgFillPrice = made > 0 ? amount / static_cast<double>(made) : 0;
    task.dIncome = income;
    if (allCancelled && task.chStatus == ORDER_CANCEL_SENT) {
        task.chStatus = ORDER_CANCELLED;
        task.nTaskStatus = TASK_CANCELLED;
    }
    // Comes after the cancel test on purpose. If everything was filled before a cancel took
    // effect, both tests hold, and the batch ends as finished.
    if (allComplete && task.nTaskStatus != TASK_NEW) {
        task.chStatus = GROUP_FILLED;
        task.nTaskStatus = TASK_FINISHED;
    }
    // Cancelled elsewhere, or refused: once nothing works any more the batch is over, not executing.
    const bool running = task.nTaskStatus == TASK_EXECUTING || task.nTaskStatus == TASK_CHASING;
    if (running && allSettled && !allComplete)
        task.nTaskStatus = TASK_CANCELLED;
    // The store keeps the batch's state and its orders, not its own cancel mark: a batch that is over with orders
    // cancelled reads as cancelled, also after a restart.
    if (task.nTaskStatus == TASK_CANCELLED && anyCancelled && task.chStatus != ORDER_CANCEL_SENT)
        task.chStatus = ORDER_CANCELLED;

    const double percent = Percent(made, ordered);
    // The batch's own cancel marks come before its task state, and an unconfirmed order shows only
    // while the batch is not over.
    if (ordered > 0) {
        if (task.chStatus == ORDER_CANCELLED)
            task.szTxtStatus = Format("已撤单(%0.0f%%)", percent);
        else if (task.chStatus == ORDER_CANCEL_SENT)
            task.szTxtStatus = Format("撤单已发(%0.0f%%)", percent);
        else if (task.nTaskStatus == TASK_CANCELLED)
            task.szTxtStatus = Format("已结束(%0.0f%%)", percent);
        else if (unconfirmed > 0)
            task.szTxtStatus = Format("%s(%0.0f%%)", kUnconfirmedStatus, percent);
        else
            task.szTxtStatus = Format("正在执行(%0.0f%%)", percent);
    } else if (task.nTaskStatus != TASK_NEW) {
        // Nothing was ordered: done, unless what was to be ordered stayed out.
        task.nTaskStatus = leftOut > 0 ? TASK_CANCELLED : TASK_FINISHED;
        if (leftOut > 0)
            task.szTxtStatus = "已结束";
    }
    // A batch that ordered nothing counts as 100%, so one that finishes without orders reads as
    // complete.
    const int whole = ordered > 0 ? static_cast<int>(percent) : 100;
    if (task.nTaskStatus == TASK_FINISHED) {
        task.szTxtStatus = Format("已完成(%d%%)", whole);
        task.progressLine = task.szTxtStatus.str();
    } else if (task.nTaskStatus == TASK_CANCELLED) {
        const int count = static_cast<int>(task.groupOrders.size());
        task.progressLine =
            Format("%s,未完成:%d,可撤单:%d 已完成:%d", task.szTxtStatus, count - complete, withCancellable, complete);
    } else if (unconfirmed > 0) {
        task.progressLine = Format("%s(%d%%),券商未找到:%d,可撤单:%d 已完成:%d", kUnconfirmedStatus, whole, unconfirmed,
                                   withCancellable, complete);
    } else {
        const int count = static_cast<int>(task.groupOrders.size());
        task.progressLine =
            Format("正在执行(%d%%),未完成:%d,可撤单:%d 已完成:%d", whole, count - complete, withCancellable, complete);
    }
    // Appended after whichever line was chosen, so that orders left out are mentioned even for a
    // finished batch.
    if (leftOut > 0)
        task.progressLine = Format("%s 未下单:%d", task.progressLine, leftOut);
}

}  // namespace tt::trading::groupaccounts
