// The batches of a day that a damaged store lost, taken up again from the accounts' lists of the day's orders: each
// order of the module names its batch, and an account's orders of one security, side and kind in a batch are one
// group order. Once taken up a batch is followed as any other: the lists give the orders' states, the deals their
// fills, and the new store keeps it.

#include "base/Format.h"
#include "trading/accounts/groupaccounts/Log.h"
#include "trading/accounts/groupaccounts/TaskManager.h"

#include <algorithm>
#include <map>
#include <set>

namespace tt::trading::groupaccounts {
namespace {

/// What the batch list shows as the way a batch taken up was allocated.
constexpr std::string_view kTakenUpAllocation = "按券商委托取回";

bool IsOfDay(const COrderItem& row, int date)
{
    return row.chBatchNO.view().starts_with(kBatchPrefix) && !row.chOrderNumber.empty() &&
           (row.nOrderDate == 0 || row.nOrderDate == date);
}

std::shared_ptr<CTask> TakenUpBatch(std::string_view number, int date, const COrderItem& first)
{
    auto task = std::make_shared<CTask>();
    task->chBatchNO = number;
    task->chCode = first.chCode;
    task->SetMarket(first.chMarket.view());
    task->chObjectName = first.chObjectName;
    task->nTaskStatus = TASK_EXECUTING;
    task->stOrderTime = {.date = date, .time = first.nOrderTime};
    task->nOrderTime = first.nOrderTime;
    task->nFirstOrderDate = date;
    task->chAllocName = kTakenUpAllocation;
    task->szCombinationName = Format("%s %s", first.chCode, first.chObjectName);
    return task;
}

/// The group order of the account that trades as the row does, made when the batch has none.
CGroupOrder& GroupOrderFor(CTask& task, CAccount& account, const COrderItem& row)
{
    for (const std::size_t index : task.GroupOrdersOf(account.GetAccountID(), row.chCode.view())) {
        CGroupOrder& group = task.groupOrders[index];
        if (group.chSide == row.chSide && group.chOCFlag == row.chOCFlag)
            return group;
    }
    CGroupOrder& group = task.groupOrders.emplace_back();
    group.SetAccount(account);
    group.chBatchNO = task.chBatchNO;
    group.nSN = static_cast<int>(task.groupOrders.size()) - 1;
    group.chCode = row.chCode;
    group.SetMarket(row.chMarket.view());
    group.chObjectName = row.chObjectName;
    group.chSide = row.chSide;
    group.chOCFlag = row.chOCFlag;
    group.chAdditionFlag = row.chAdditionFlag;
    group.chPriceFlag = row.chPriceFlag;
    group.dOrderPrice = row.dOrderPrice;
    group.nDec = row.nDec;
    // The broker gives the time to the second.
    group.sendTime = row.nOrderTime >= 0 ? row.nOrderTime * 1000 : -1;
    group.szPriceModeText = "定价";
    group.chStatus = ORDER_REPORTED;
    // The vector may have moved: the real orders find their group orders again.
    for (CGroupOrder& each : task.groupOrders) {
        each.pParent = &task;
        for (const auto& order : each.orders)
            order->pParent = &each;
    }
    return group;
}

/// Whether the batch has the row's order, or may have it unnumbered: one of this session's sends whose report has
/// not come yet.
bool MayHaveOrder(CTask& task, CAccount& account, const COrderItem& row)
{
    for (const std::size_t index : task.GroupOrdersOf(account.GetAccountID(), row.chCode.view()))
        for (const auto& order : task.groupOrders[index].orders)
            if (order->chOrderNumber.empty() || order->chOrderNumber == row.chOrderNumber)
                return true;
    return false;
}

/// The row as a real order of its group order, reported and with nothing filled yet: the row's own state and the
/// deals bring the rest, as they do for any order. An order after a cancelled one of the group order is its chase,
/// which orders what the first left; the others are pieces of the first, whose volume they add to. `chase` says
/// whether an earlier one was cancelled.
void TakeUpOrder(CGroupOrder& group, CAccount& account, const COrderItem& row, int date, bool chase)
{
    auto order = std::make_unique<COrderItem>(row);
    order->pParent = &group;
    order->pAccount = &account;
    order->chBrokerID = std::to_string(account.GetBrokerID());
    order->chBatchNO = group.chBatchNO;
    order->nSN = static_cast<int>(group.orders.size());
    order->nOrderDate = row.nOrderDate != 0 ? row.nOrderDate : date;
    order->nOrderSourceFlag = chase ? SOURCE_CHASE : SOURCE_FIRST_SEND;
    // The list's row fills it in by its number.
    order->chOrderSource.clear();
    order->chStatus = ORDER_REPORTED;
    order->filledVolume = 0;
    order->filledAmount = 0;
    order->avgFillPrice = 0;
    if (!chase)
        group.orderVolume += row.orderVolume;
    group.orders.push_back(std::move(order));
}

}  // namespace

void CTaskManager::TakeUpLostBatches(int date)
{
    m_lostDate = date;
}

bool CTaskManager::TakeUpLostOrders(CAccount& account, std::span<const COrderItem> rows)
{
    const int date = m_lostDate;
    std::map<std::string, std::vector<const COrderItem*>> byBatch;
    for (const COrderItem& row : rows)
        if (IsOfDay(row, date))
            byBatch[row.chBatchNO.str()].push_back(&row);
    bool added = false;
    for (auto& [number, orders] : byBatch) {
        std::ranges::stable_sort(orders, {}, [](const COrderItem* row) { return row->nOrderTime; });
        std::shared_ptr<CTask> task = Find(number);
        {
            // A batch of this session, or one that the store still had, is not taken up.
            std::scoped_lock guard(m_mutex);
            if (task && !m_takenUp.contains(number))
                continue;
        }
        const bool known = task != nullptr;
        if (!known)
            task = TakenUpBatch(number, date, *orders.front());
        std::unique_lock guard(task->lock);
        std::map<int, std::size_t> grown;  // the first new real order of each group order that has new ones
        std::set<int> cancelled;           // the group orders with a cancelled order among the rows
        for (const COrderItem* row : orders) {
            if (MayHaveOrder(*task, account, *row))
                continue;
            CGroupOrder& group = GroupOrderFor(*task, account, *row);
            grown.try_emplace(group.nSN, group.orders.size());
            const bool chase =
                cancelled.contains(group.nSN) ||
                std::ranges::any_of(group.orders, [](const auto& order) { return order->IsCancelled(); });
            TakeUpOrder(group, account, *row, date, chase);
            if (row->IsCancelled())
                cancelled.insert(group.nSN);
        }
        if (grown.empty())
            continue;
        added = true;
        task->UpdateSide();
        // Finished by the accounts that answered first, it works again with the orders of the next.
        if (task->IsFinished()) {
            task->nTaskStatus = TASK_EXECUTING;
            task->chStatus = 0;
        }
        task->dOrderAmount = 0;
        for (const CGroupOrder& group : task->groupOrders)
            task->dOrderAmount += OrderAmount(group);
        UpdateProgress(m_quotes, *task);
        if (!known) {
            guard.unlock();
            {
                std::scoped_lock registry(m_mutex);
                m_takenUp.insert(number);
            }
            LogBatch(Format("批单记录已损坏，按券商当日委托取回批单:%s", number), number);
            AddTask(task, true);
            continue;
        }
        // Its row and group orders again, the new ones with them, and the new real orders.
        if (TradeStoreQueue* store = m_store.load()) {
            store->InsertTask(*task);
            for (const auto& [group, first] : grown)
                store->InsertTrueOrders(task->groupOrders[group], first);
        }
    }
    if (added)
        Notify();
    return added;
}

}  // namespace tt::trading::groupaccounts
