// The brokers' answers applied to the batches: order reports give real orders their contract numbers, the order
// lists their final states, the deals their fills. An answer that comes again changes nothing.

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Text.h"
#include "trading/accounts/groupaccounts/Log.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/accounts/groupaccounts/TaskManager.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"

#include <ranges>
#include <set>
#include <thread>

namespace tt::trading::groupaccounts {

/// What one call changed: written to the store and refreshed once, after all records.
struct CTaskManager::Changes {
    std::vector<std::shared_ptr<CTask>> tasks;
    std::vector<CGroupOrder*> groupOrders;
    std::vector<COrderItem*> orders;

    /// Brings the changed group orders up to date, for the window thread to see them so in a pause of a long run.
    void RefreshGroupOrders(const DeskQuotes& quotes) const
    {
        for (CGroupOrder* order : groupOrders)
            order->Refresh(quotes, TradingDate(quotes, order->chCode, order->chMarket));
    }

    template <class T>
    static void Add(std::vector<T>& list, const T& item)
    {
        if (std::ranges::find(list, item) == list.end())
            list.push_back(item);
    }
};

namespace {

/// Long runs of answers leave the window thread some room: it takes the same locks.
class Breather {
public:
    explicit Breather(std::function<void()> beforePause = {}) : m_beforePause(std::move(beforePause)) {}

    void Check()
    {
        if (Clock::Ticks() - m_since <= 150)
            return;
        if (m_beforePause)
            m_beforePause();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        m_since = Clock::Ticks();
    }

private:
    std::function<void()> m_beforePause;
    std::int64_t m_since = Clock::Ticks();
};

/// The batch of each run of records, looked up once per run. Whether it is finished is for its lock to tell: the window
/// thread moves it on under that lock.
class BatchFinder {
public:
    explicit BatchFinder(const CTaskManager& manager) : m_manager(manager) {}

    CTask* Find(std::string_view group)
    {
        if (group != m_group) {
            m_group = std::string(group);
            m_task = m_manager.Find(group);
        }
        return m_task.get();
    }
    const std::shared_ptr<CTask>& Current() const { return m_task; }

private:
    const CTaskManager& m_manager;
    std::string m_group;
    std::shared_ptr<CTask> m_task;
};

bool IsOurGroup(std::string_view group)
{
    return group.starts_with(kBatchPrefix);
}

std::string BrokerText(const CAccount& account)
{
    return Format("%d", account.GetBrokerID());
}

/// Takes each answer row of one of this module's live batches with its batch locked. Rows that are not yet answered
/// (an empty `answered` field), of another module's order group or of a finished batch are passed over.
template <class Rows, class Row, class Answered, class Group, class Take>
void ForOurBatches(Rows&& rows, Answered Row::*answered, Group Row::*group, BatchFinder& finder, Breather& breather,
                   Take&& take)
{
    for (const Row& row : rows) {
        breather.Check();
        if ((row.*answered).empty() || !IsOurGroup(row.*group))
            continue;
        CTask* task = finder.Find(row.*group);
        if (!task)
            continue;
        std::scoped_lock guard(task->lock);
        if (!task->IsFinished())
            take(row, *task);
    }
}

/// The group orders of a batch that belong to the answering account, in one security.
template <class Visit>
bool ForAccountOrders(CTask& task, CAccount& account, std::string_view code, Visit&& visit)
{
    for (const std::size_t index : task.GroupOrdersOf(account.GetAccountID(), code)) {
        CGroupOrder& order = task.groupOrders[index];
        const bool ours = !order.pAccount || order.pAccount == &account || IsSameAccount(*order.pAccount, account);
        if (ours && visit(order))
            return true;
    }
    return false;
}

/// Gives a record to the first real order of the account's group orders in its security that `apply` takes, and
/// notes both as changed; `taken` then sees the group order. Whether one took it.
template <class Apply, class Taken>
bool ApplyToFirst(CTask& task, CAccount& account, std::string_view code, CTaskManager::Changes& changes, Apply&& apply,
                  Taken&& taken)
{
    return ForAccountOrders(task, account, code, [&](CGroupOrder& group) {
        for (auto& order : group.orders) {
            if (!apply(group, *order))
                continue;
            CTaskManager::Changes::Add(changes.orders, order.get());
            CTaskManager::Changes::Add(changes.groupOrders, &group);
            taken(group, *order);
            return true;
        }
        return false;
    });
}

/// A group order whose cancel is under way keeps that state: its late reports are cancelled as they come.
bool IsCancelling(const CGroupOrder& group)
{
    return group.chStatus == ORDER_CANCEL_SENT || group.chStatus == ORDER_CHASE_CANCEL;
}

/// One of the group order's real orders was refused. A cancel or a chase under way goes on for the others, which may
/// still work or be reported late: the group order keeps that state, and only says why.
void MarkRefused(CGroupOrder& group, std::string_view remark)
{
    if (!IsCancelling(group)) {
        group.chStatus = ORDER_FAILED;
        group.szTxtStatus = "错误";
    }
    group.chRemark = remark;
}

/// A cancel or chase kept before its cancels went out, or before their confirmations came (the program ended in
/// between), goes on as the account's list shows the group order's orders: those still working are cancelled, and once
/// all are settled the chase orders the rest. Whether the row is one of such a group order's orders.
bool GoesOnCancelling(CTask& task, CAccount& account, const COrderItem& row, CTaskManager::Changes& changes)
{
    return ForAccountOrders(task, account, row.chCode, [&](CGroupOrder& group) {
        if (!IsCancelling(group) || std::ranges::none_of(group.orders, [&](const auto& order) {
                return order->chOrderNumber == row.chOrderNumber;
            }))
            return false;
        CTaskManager::Changes::Add(changes.groupOrders, &group);
        return true;
    });
}

bool MatchOrderReport(const struExchangeOrderInfo& report, COrderItem& order)
{
    if (!order.chOrderNumber.empty() || order.chStatus != ORDER_NEW)
        return false;
    const int price = PriceToInt(order.dOrderPrice);
    if (report.cDirection != order.chSide || std::int64_t{report.nOrderQty} != order.orderVolume ||
        report.nOrderPrice != price || !EqualsNoCase(GetMarketCode(report.cMarket), order.chMarket.view()) ||
        report.szCode.view() != order.chCode.view())
        return false;
    order.chOrderNumber = report.szContractNo.view();
    order.nOrderDate = report.nDate;
    if (report.szResult.view() == "111") {
        order.chStatus = ORDER_FAILED;
        order.chRemark = report.szErrorText.view();
    } else {
        order.chStatus = ORDER_REPORTED;
    }
    return true;
}

bool MatchOrderRow(COrderItem& mine, const COrderItem& row)
{
    if (!mine.chOrderSource.empty() && row.chStatus == ORDER_REPORTED)
        return false;
    if (mine.nOrderDate != 0 && row.nOrderDate != 0 && mine.nOrderDate != row.nOrderDate)
        return false;
    if (!row.chOrderSource.empty()) {
        bool byNumber = false;
        if (mine.chOrderSource.empty() && !mine.chOrderNumber.empty() && mine.chOrderNumber == row.chOrderNumber &&
            mine.chCode == row.chCode) {
            mine.chOrderSource = row.chOrderSource;
            byNumber = true;
        }
        if (mine.chOrderSource == row.chOrderSource && row.chStatus == ORDER_CANCELLED)
            mine.chStatus = ORDER_CANCELLED;
        else if (!byNumber)
            return false;
    } else if (mine.chOrderNumber == row.chOrderNumber &&
               (row.chStatus == ORDER_CANCELLED || row.chStatus == ORDER_FAILED)) {
        mine.chStatus = row.chStatus;
    } else if (!mine.chOrderNumber.empty() && mine.chOrderNumber != row.chOrderNumber) {
        return false;
    } else {
        if (mine.chSide != row.chSide || mine.chOCFlag != row.chOCFlag || mine.chPriceFlag != row.chPriceFlag ||
            mine.chAdditionFlag != row.chAdditionFlag || mine.orderVolume != row.orderVolume ||
            mine.dOrderPrice != row.dOrderPrice || mine.chMarket != row.chMarket || mine.chCode != row.chCode)
            return false;
        mine.chOrderNumber = row.chOrderNumber;
    }
    if (row.IsFinal()) {
        mine.chStatus = row.chStatus;
        mine.filledVolume = row.filledVolume;
        mine.avgFillPrice = row.avgFillPrice;
        mine.filledAmount = row.filledAmount;
    }
    return true;
}

/// Whether a row of the broker's list is an order that went out unnumbered before the start: of the same batch (the
/// row's order group found it), security, side, size and price.
bool IsUnconfirmedOrder(const COrderItem& order, const COrderItem& row)
{
    return order.bUnconfirmed && order.chOrderNumber.empty() && order.chSide == row.chSide &&
           order.chOCFlag == row.chOCFlag && order.orderVolume == row.orderVolume &&
           PriceToInt(order.dOrderPrice) == PriceToInt(row.dOrderPrice) && order.chMarket == row.chMarket &&
           order.chCode == row.chCode;
}

/// Numbers the unconfirmed order that a row of the broker's list is, unless one of the account's orders has the
/// row's number already; the row's state then reaches it as any row's does. Whether one was taken up.
bool TakeUpUnconfirmed(CTask& task, CAccount& account, const COrderItem& row, CTaskManager::Changes& changes)
{
    CGroupOrder* group = nullptr;
    COrderItem* order = nullptr;
    bool numbered = false;
    ForAccountOrders(task, account, row.chCode, [&](CGroupOrder& candidate) {
        for (const auto& real : candidate.orders) {
            if (real->chOrderNumber == row.chOrderNumber) {
                numbered = true;
                return true;
            }
            if (!order && IsUnconfirmedOrder(*real, row)) {
                group = &candidate;
                order = real.get();
            }
        }
        return false;
    });
    if (!order || numbered)
        return false;
    order->bUnconfirmed = false;
    order->chOrderNumber = row.chOrderNumber;
    order->nOrderDate = row.nOrderDate;
    order->chRemark.clear();
    if (order->chStatus == ORDER_NEW)
        order->chStatus = ORDER_REPORTED;
    if (!IsCancelling(*group)) {
        group->chStatus = ORDER_REPORTED;
        group->szTxtStatus = "已报";
    }
    CTaskManager::Changes::Add(changes.orders, order);
    CTaskManager::Changes::Add(changes.groupOrders, group);
    return true;
}

bool ApplyDeal(COrderItem& order, const DealRow& deal)
{
    if (deal.nTradeDate > 0 && order.nOrderDate != deal.nTradeDate && order.nOrderDate != deal.nOrderDate)
        return false;
    if (order.chOrderNumber.empty() || order.chOrderNumber.view() != deal.chOrderNumber.view())
        return false;
    const bool same = order.chSide == deal.chSide && order.chMarket.view() == deal.chMarket.view() &&
                      order.chCode.view() == deal.chCode.view();
    if (!same && (order.chOrderSource.empty() || order.chOrderSource.view() != deal.chOrderSource.view()))
        return false;
    const std::string number = deal.chDealNumber.str();
    if (order.setSavedDealNo.contains(number) || order.setNewDealNo.contains(number))
        return false;
    // An order that the order list has closed carries all its fills already: a deal that comes after it is noted,
    // so that it is never counted, also after a restart.
    if (order.IsFinal()) {
        order.setNewDealNo.insert(number);
        return true;
    }
    switch (deal.chStatus) {
    case CATEGORY_NORMAL:
        order.chStatus = ORDER_REPORTED;
        order.filledVolume += deal.volume;
        order.filledAmount += static_cast<double>(deal.volume) * deal.dPrice;
        order.avgFillPrice = order.filledVolume > 0 ? order.filledAmount / static_cast<double>(order.filledVolume) : 0;
        break;
    case CATEGORY_CANCEL: order.chStatus = ORDER_CANCELLED; break;
    case CATEGORY_REJECTED: order.chStatus = ORDER_FAILED; break;
    default: break;
    }
    order.setNewDealNo.insert(number);
    return true;
}

}  // namespace

void CTaskManager::OnOrderReports(CAccount& account, std::span<const struExchangeOrderInfo> reports)
{
    Changes changes;
    BatchFinder finder(*this);
    Breather breather([this, &changes] { changes.RefreshGroupOrders(m_quotes); });
    const std::string accountId = account.GetAccountID(), broker = BrokerText(account);
    int withoutNumber = 0;
    std::vector<COrderItem> refused;
    const auto take = [&](const struExchangeOrderInfo& report, CTask& task) {
        const std::string key =
            report.szContractNo.empty()
                ? Format("Error_%d_%d_%d_%s_%s", report.nSerial, ++withoutNumber, report.nTime, accountId, broker)
                : Format("%d_%s_%d_%s_%s", report.nSerial, report.szContractNo, report.nTime, accountId, broker);
        if (task.processedReportKeys.contains(key))
            return;
        const bool applied = ApplyToFirst(
            task, account, report.szCode, changes,
            [&](CGroupOrder&, COrderItem& order) { return MatchOrderReport(report, order); },
            [&refused](CGroupOrder& group, const COrderItem& order) {
                if (order.chStatus == ORDER_FAILED) {
                    refused.push_back(order);
                    MarkRefused(group, order.chRemark.view());
                } else if (!order.chOrderNumber.empty() && !IsCancelling(group)) {
                    group.chStatus = ORDER_REPORTED;
                    group.szTxtStatus = "已报";
                }
            });
        if (applied) {
            Changes::Add(changes.tasks, finder.Current());
            task.processedReportKeys.insert(key);
        }
    };
    ForOurBatches(reports, &struExchangeOrderInfo::szResult, &struExchangeOrderInfo::szOrderGroup, finder, breather,
                  take);
    Commit(changes);
    // Told once no batch is locked: the log shows the broker's reason in red.
    for (const COrderItem& order : refused)
        LogRefusal(order);
}

bool CTaskManager::OnOrders(CAccount& account, std::span<const COrderItem> orders)
{
    {
        std::scoped_lock guard(m_mutex);
        for (const COrderItem& order : orders)
            if (order.chBatchNO.view().starts_with(kBatchPrefix))
                m_dayBatches.insert(order.chBatchNO.str());
    }
    // A batch taken up is then followed as any other, from these rows on: the deals that came before come again.
    const bool lostTakenUp = m_lostDate != 0 && TakeUpLostOrders(account, orders);
    Changes changes;
    BatchFinder finder(*this);
    Breather breather([this, &changes] { changes.RefreshGroupOrders(m_quotes); });
    const std::string accountId = account.GetAccountID(), broker = BrokerText(account);
    bool tookUp = false;
    std::vector<COrderItem> refused;
    const auto take = [&](const COrderItem& row, CTask& task) {
        // Also from a working row: an order that no report will number is otherwise never filled nor cancelled.
        if (TakeUpUnconfirmed(task, account, row, changes)) {
            tookUp = true;
            Changes::Add(changes.tasks, finder.Current());
        }
        if (GoesOnCancelling(task, account, row, changes))
            Changes::Add(changes.tasks, finder.Current());
        if (row.chStatus == ORDER_REPORTED && row.chOrderSource.empty())
            return;
        const bool final = row.IsFinal();
        const std::string key =
            Format("%s_%s_%s_%s_%s", row.chOrderNumber, row.chCode, row.chMarket, row.chAccountID, broker);
        if (final && task.processedOrderKeys.contains(key))
            return;
        bool refusedNow = false;
        const bool applied = ApplyToFirst(
            task, account, row.chCode, changes,
            [&](CGroupOrder&, COrderItem& order) {
                // A refusal that a report told before is not told again.
                const bool known = order.chStatus == ORDER_FAILED;
                const bool matched = MatchOrderRow(order, row);
                refusedNow = matched && !known && order.chStatus == ORDER_FAILED;
                return matched;
            },
            [&](CGroupOrder& group, const COrderItem& order) {
                if (refusedNow) {
                    refused.push_back(order);
                    refused.back().chRemark = row.chRemark;
                }
                if (row.chStatus == ORDER_FAILED) {
                    group.setErrOrderNo.insert(row.chOrderNumber.str());
                    MarkRefused(group, row.chRemark.view());
                }
            });
        if (!applied)
            return;
        Changes::Add(changes.tasks, finder.Current());
        if (final) {
            task.processedOrderKeys.insert(key);
            if (TradeStoreQueue* store = m_store.load())
                store->InsertProcessedOrder(task.chBatchNO, key);
        }
    };
    // The newest rows come last; they are taken first.
    ForOurBatches(orders | std::views::reverse, &COrderItem::chOrderNumber, &COrderItem::chBatchNO, finder, breather,
                  take);
    Commit(changes);
    Notify();
    for (const COrderItem& order : refused)
        LogRefusal(order);
    return tookUp || lostTakenUp;
}

void CTaskManager::OnDeals(CAccount& account, std::span<const DealRow> deals)
{
    Changes changes;
    BatchFinder finder(*this);
    Breather breather;
    const std::string broker = BrokerText(account);
    const auto take = [&](const DealRow& deal, CTask& task) {
        const std::string key =
            Format("%s_%s_%s_%s_%s", deal.chDealNumber, deal.chCode, deal.chMarket, deal.chAccountID, broker);
        if (task.processedDealKeys.contains(key))
            return;
        const bool applied = ApplyToFirst(
            task, account, deal.chCode, changes,
            [&](CGroupOrder& group, COrderItem& order) {
                return group.chStatus != GROUP_FILLED && ApplyDeal(order, deal);
            },
            [&](CGroupOrder& group, const COrderItem&) {
                if (deal.chStatus == CATEGORY_REJECTED)
                    group.setErrOrderNo.insert(deal.chOrderNumber.str());
            });
        if (applied) {
            Changes::Add(changes.tasks, finder.Current());
            task.processedDealKeys.insert(key);
        }
    };
    ForOurBatches(deals, &DealRow::chOrderNumber, &DealRow::chOrderGroup, finder, breather, take);
    Commit(changes);
    Notify();
}

void CTaskManager::Commit(Changes& changes)
{
    TradeStoreQueue* store = m_store.load();
    for (const auto& task : changes.tasks) {
        std::scoped_lock guard(task->lock);
        for (COrderItem* order : changes.orders) {
            const auto* group = static_cast<const CGroupOrder*>(order->pParent);
            if (group->pParent != task.get())
                continue;
            if (store)
                store->UpdateTrueOrder(*order, group->nSN);
            // The store now has them: the next write adds only newer ones.
            order->setSavedDealNo.merge(order->setNewDealNo);
            order->setNewDealNo.clear();
        }
        // Only the group orders that the answers touched can have changed: a large batch is not gone through
        // again for every account's answers.
        for (CGroupOrder* group : changes.groupOrders)
            if (group->pParent == task.get())
                group->Refresh(m_quotes, TradingDate(m_quotes, group->chCode, group->chMarket));
        UpdateProgress(m_quotes, *task, false);
        if (store) {
            for (CGroupOrder* group : changes.groupOrders)
                if (group->pParent == task.get())
                    store->UpdateGroupOrder(*group);
            store->UpdateTask(*task);
        }
    }
}

}  // namespace tt::trading::groupaccounts
