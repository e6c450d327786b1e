// The registry of batches, and the send of a new batch.

#include "trading/accounts/groupaccounts/TaskManager.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/ui/Application.h"
#include "trading/accounts/groupaccounts/Log.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/core/api/DayOrders.h"

#include <algorithm>

namespace tt::trading::groupaccounts {
namespace {

bool PassesAccount(const CTask& task, const CAccount* account)
{
    if (!account || account->GetAccountName() == "全部")
        return true;
    if (task.pAccount && (task.pAccount == account || IsSameAccount(*task.pAccount, *account)))
        return true;
    return task.chAccountID.view() == account->GetAccountID() &&
           task.chBrokerID.view() == Format("%d", account->GetBrokerID());
}

bool PassesFilter(const CTask& task, int filter)
{
    switch (filter) {
    case TASKS_CANCELLABLE: return task.nCanCancelOrderCount != 0;
    case TASKS_RUNNING: return task.nTaskStatus != TASK_NEW && task.nTaskStatus != TASK_FINISHED;
    case TASKS_NOT_EXECUTED: return task.nTaskStatus == TASK_NEW;
    default: return true;
    }
}

}  // namespace

CAccount* AccountOf(COrderItem& order, const AccountDirectory& accounts)
{
    // An order read back from the store knows its account by broker and id only.
    if (!order.pAccount)
        order.pAccount = accounts.Find(ToInt(order.chBrokerID), order.chAccountID.view().substr(0, 16));
    return order.pAccount;
}

int TradingDate(const DeskQuotes& quotes, std::string_view code, std::string_view market)
{
    const auto quote = QuoteOf(quotes, code, market);
    return quote && quote->tradingDate > 0 ? quote->tradingDate : LocalDate();
}

std::string UnstoredNotice(std::string_view reason)
{
    return Format("批单记录无法写入，委托未发出：%s", reason);
}

CTaskManager::CTaskManager(AccountDirectory& accounts, DeskQuotes& quotes)
    : m_accounts(accounts), m_quotes(quotes), m_filing(NewFiling())
{
}

std::unique_ptr<FiledSending> CTaskManager::NewFiling()
{
    return std::make_unique<FiledSending>(
        [this](std::vector<FileImage>, std::function<void(const Status&)> done) {
            if (TradeStoreQueue* store = m_store.load())
                store->WhenStored(std::move(done));
            else
                done(Status());
        },
        PostToUiThread);
}

CTaskManager::~CTaskManager() = default;

void CTaskManager::SetStore(TradeStoreQueue* store)
{
    m_store = store;
}

void CTaskManager::SetCounter(std::unique_ptr<OrderGroupCounter> counter)
{
    m_counter = std::move(counter);
}

void CTaskManager::SetListener(std::function<void()> listener)
{
    std::scoped_lock guard(m_mutex);
    m_listener = std::move(listener);
}

std::string CTaskManager::NextBatchNumber()
{
    if (!m_counter)
        m_counter = std::make_unique<OrderGroupCounter>(std::string(kBatchPrefix));
    // The counters wrap after 9999, reset at a load and forget their step at a restart: a number that a batch
    // already has would mix two batches' answers and overwrite its stored rows.
    // A counter whose file was lost or damaged starts again from 0: it is taken past the day's orders' batches.
    std::vector<std::string> dayBatches;
    {
        std::scoped_lock guard(m_mutex);
        dayBatches.assign(m_dayBatches.begin(), m_dayBatches.end());
    }
    m_counter->TakeUpPast(dayBatches);
    return m_counter->NextGroup([this](std::string_view number) {
        {
            std::scoped_lock guard(m_mutex);
            if (m_byNumber.contains(number) || m_dayBatches.contains(number))
                return true;
        }
        TradeStoreQueue* store = m_store.load();
        return store && store->HasTask(number);
    });
}

bool CTaskManager::Execute(std::shared_ptr<CTask> task)
{
    if (m_filing->Waiting() || m_storeOpening)
        return false;
    {
        std::scoped_lock guard(task->lock);
        if (task->nTaskStatus != TASK_NEW)
            return false;
        // Taken at once: a second Execute finds the batch started and keeps its number.
        task->nTaskStatus = TASK_EXECUTING;
    }
    const std::string number = NextBatchNumber();
    LogBatch(Format("开始执行批单:%s", number), number);
    {
        std::scoped_lock guard(task->lock);
        task->chBatchNO = number;
        task->UpdateSide();
        task->orderVolume = 0;
        int serial = 0;
        for (CGroupOrder& order : task->groupOrders) {
            order.chBatchNO = task->chBatchNO;
            order.pParent = task.get();
            order.nSN = serial++;
            if (order.bIsSelected)
                order.SplitOrders();
            else
                order.chStatus = GROUP_LEFT_OUT;
        }
        const DateTime now = Clock::Now();
        task->stOrderTime = now;
        task->nOrderTime = now.time;
        task->nFirstOrderDate = now.date;
    }
    // Registered, with its real orders stored, before anything is sent: the first answers may come at once, and a
    // program ended right after the send finds the batch in its file, to take its orders up from the broker's.
    AddTask(task, true);
    if (!m_store.load()) {
        SendBatch(*task);
        return true;
    }
    // The window thread goes on while the store writes; the batch goes out on it once the store holds it.
    m_filing->Send(
        {}, [this, task] { SendBatch(*task); },
        [this, task](const std::string& reason) { RefuseUnfiled(*task, reason); });
    return true;
}

void CTaskManager::ChangeBatch(CTask& task, const std::function<void()>& change)
{
    CTaskData row;
    {
        std::scoped_lock guard(task.lock);
        change();
        row = task;
    }
    if (TradeStoreQueue* store = m_store.load())
        store->UpdateTask(row);
    Notify();
}

void CTaskManager::SendBatch(CTask& task)
{
    ChangeBatch(task, [&] {
        SendAccountOrders(task);
        UpdateProgress(m_quotes, task);
        // What the send said of each order ("下单失败", the trading core's reasons) comes back after a restart.
        StoreOrders(task);
    });
}

void CTaskManager::RefuseUnfiled(CTask& task, std::string_view reason)
{
    ChangeBatch(task, [&] {
        LogBatch(UnstoredNotice(reason), task.chBatchNO, true);
        for (CGroupOrder& order : task.groupOrders) {
            if (!order.bIsSelected || order.orders.empty())
                continue;
            order.chStatus = GROUP_SEND_FAILED;
            order.szTxtStatus = "下单失败";
            order.chRemark = "下单失败";
            for (const auto& real : order.orders) {
                real->chStatus = ORDER_FAILED;
                real->chRemark = "下单失败";
            }
        }
        UpdateProgress(m_quotes, task);
        StoreOrders(task);
    });
}

void CTaskManager::StoreOrders(const CTask& task) const
{
    TradeStoreQueue* store = m_store.load();
    if (!store)
        return;
    for (const CGroupOrder& order : task.groupOrders) {
        store->UpdateGroupOrder(order);
        for (const auto& real : order.orders)
            store->UpdateTrueOrder(*real, order.nSN);
    }
}

void CTaskManager::SendAccountOrders(CTask& task)
{
    std::vector<CAccount*> accounts;
    for (CGroupOrder& order : task.groupOrders)
        if (CAccount* account = AccountOf(order, m_accounts);
            order.bIsSelected && account && std::ranges::find(accounts, account) == accounts.end())
            accounts.push_back(account);

    for (CAccount* account : accounts) {
        std::vector<CGroupOrder*> shares;
        std::vector<COrderItem*> orders;
        for (CGroupOrder& order : task.groupOrders) {
            if (!order.bIsSelected || order.pAccount != account)
                continue;
            shares.push_back(&order);
            for (const auto& real : order.orders)
                orders.push_back(real.get());
        }
        const int time = LocalTimeWithMilliseconds();
        const bool sent = orders.empty() || (account->GetLoginState() == kLoggedIn && account->SendOrders(orders));
        if (!sent)
            LogOrders("下单失败", orders, true);
        else
            for (COrderItem* order : orders) {
                // The trading core leaves out, with its reason, what the broker would refuse.
                if (order->chStatus == ORDER_FAILED)
                    LogRefusal(*order);
                else
                    LogOrders("下单", std::span(&order, 1));
            }
        for (CGroupOrder* order : shares) {
            if (order->orders.empty()) {
                order->szTxtStatus = "未下单";
                if (const auto quote = QuoteOf(m_quotes, order->chCode, order->chMarket); quote && quote->halted)
                    order->chRemark = "停牌";
            } else if (sent) {
                order->sendTime = time;
                order->szTxtStatus = "下单";
            } else {
                order->chStatus = GROUP_SEND_FAILED;
                order->szTxtStatus = "下单失败";
                order->chRemark = "下单失败";
                // The group order shows its last real order's remark, as after a restart.
                for (const auto& real : order->orders)
                    if (real->chRemark.empty())
                        real->chRemark = "下单失败";
            }
        }
    }
    // A group order whose account is unknown cannot be sent either.
    for (CGroupOrder& order : task.groupOrders)
        if (order.bIsSelected && !order.pAccount && !order.orders.empty()) {
            order.chStatus = GROUP_SEND_FAILED;
            order.szTxtStatus = "下单失败";
            order.chRemark = "下单失败";
        }
}

int CTaskManager::CancelBatch(CTask& task)
{
    int sent = 0;
    ChangeBatch(task, [&] {
        // A chase that waits for the store no longer goes on: the user's cancel holds.
        ++task.chaseAsked;
        sent = task.CancelBatch(m_quotes, CANCEL_BY_USER, false);
        StoreOrders(task);
    });
    return sent;
}

void CTaskManager::ChaseBatch(CTask& task, std::vector<PriceModeRecord> settings)
{
    TradeStoreQueue* store = m_store.load();
    if (!store) {
        CancelForChase(task, std::move(settings));
        return;
    }
    // What the chase was asked is in the file before its first cancel goes out: a program ended in between finds the
    // batch chasing by its settings, and after the restart cancels what still works and orders the rest.
    int asked = 0;
    {
        std::scoped_lock guard(task.lock);
        asked = ++task.chaseAsked;
        CTaskData row = task;
        row.nTaskStatus = TASK_CHASING;
        store->KeepChaseSettings(task.chBatchNO.view(), settings);
        store->UpdateTask(row);
        for (const CGroupOrder& order : task.groupOrders)
            if (order.bIsSelected && order.chStatus != GROUP_FILLED) {
                CGroupOrder chasing = order.WithoutOrders();
                chasing.chStatus = ORDER_CHASE_CANCEL;
                store->UpdateGroupOrder(chasing);
            }
    }
    store->WhenStored([this, batch = task.weak_from_this(), asked, settings = std::move(settings)](const Status& kept) {
        PostToUiThread([this, batch, asked, settings, kept] {
            const auto task = batch.lock();
            if (!task || Find(task->chBatchNO) != task || task->chaseAsked != asked)
                return;
            if (!kept) {
                // Nothing was cancelled: the batch works on as it did, and the trade log says why the chase did not.
                LogBatch(Format("批单记录无法写入，未追单：%s", kept.Reason()), task->chBatchNO, true);
                ChangeBatch(*task, [&] { StoreOrders(*task); });
                return;
            }
            CancelForChase(*task, settings);
        });
    });
}

void CTaskManager::CancelForChase(CTask& task, std::vector<PriceModeRecord> settings)
{
    ChangeBatch(task, [&] {
        task.ChaseBatch(m_quotes, std::move(settings));
        UpdateProgress(m_quotes, task);
        if (TradeStoreQueue* store = m_store.load())
            for (const CGroupOrder& order : task.groupOrders)
                store->UpdateGroupOrder(order);
    });
}

void CTaskManager::SendChaseOnceStored(CTask& task, CGroupOrder& group, std::size_t first, double price,
                                       std::optional<ChasePriceSetting> choice)
{
    TradeStoreQueue* store = m_store.load();
    if (!store) {
        group.SendChase(m_quotes, first, price, choice);
        return;
    }
    store->InsertTrueOrders(group, first);
    store->WhenStored(
        [this, batch = task.weak_from_this(), sn = group.nSN, first, price, choice](const Status& stored) {
            PostToUiThread([this, batch, sn, first, price, choice, stored] {
                // A batch deleted or forgotten meanwhile sends nothing.
                if (const auto task = batch.lock(); task && Find(task->chBatchNO) == task)
                    SendStoredChase(*task, sn, first, price, choice, stored);
            });
        });
}

void CTaskManager::SendStoredChase(CTask& task, int group, std::size_t first, double price,
                                   const std::optional<ChasePriceSetting>& choice, const Status& stored)
{
    // The group orders are all in place before a batch is registered.
    if (group < 0 || static_cast<std::size_t>(group) >= task.groupOrders.size())
        return;
    ChangeBatch(task, [&] {
        CGroupOrder& order = task.groupOrders[group];
        if (!stored)
            LogBatch(UnstoredNotice(stored.Reason()), task.chBatchNO, true);
        // The user's cancel since the chase was ordered holds: its orders never go out.
        if (stored && order.chStatus == ORDER_CHASE_CANCEL)
            order.SendChase(m_quotes, first, price, choice);
        else
            order.DropChase(first);
        order.Refresh(m_quotes, TradingDate(m_quotes, order.chCode, order.chMarket));
        UpdateProgress(m_quotes, task, false);
        if (TradeStoreQueue* store = m_store.load())
            store->UpdateGroupOrder(order);
    });
}

void CTaskManager::AddTask(const std::shared_ptr<CTask>& task, bool store)
{
    {
        std::scoped_lock guard(m_mutex);
        task->nSN = static_cast<int>(m_tasks.size());
        task->pStore = m_store.load();
        task->pManager = this;
        m_tasks.push_back(task);
        m_byNumber[task->chBatchNO.str()] = task;
        if (TradeStoreQueue* queue = m_store.load(); store && queue) {
            std::scoped_lock batch(task->lock);
            queue->InsertTask(*task);
            for (const CGroupOrder& order : task->groupOrders)
                if (!order.orders.empty())
                    queue->InsertTrueOrders(order, 0);
        }
    }
    Notify();
}

void CTaskManager::AddLoadedTask(std::shared_ptr<CTask> task)
{
    for (CGroupOrder& order : task->groupOrders) {
        order.pParent = task.get();
        // Read back, it knows its account by broker and id only; one that is not among the desk's accounts yet is
        // looked for again at each refresh once the batch is registered.
        AccountOf(order, m_accounts);
        // A chase makes its orders once every order before them is settled, and they are in the file before they go
        // out: a chasing group order read back with chase orders that no report numbered had ordered its rest, and a
        // stop right after their send may have kept it from being written as chased. Read as chasing, its orders,
        // working at the broker, would be cancelled and the leg chased again.
        if (order.chStatus == ORDER_CHASE_CANCEL && std::ranges::any_of(order.orders, [](const auto& real) {
                return real->nOrderSourceFlag == SOURCE_CHASE && real->chStatus == ORDER_NEW &&
                       real->chOrderNumber.empty();
            }))
            order.chStatus = GROUP_CHASED;
        // A stop right after the send keeps orders that no report numbered: the broker may have taken them.
        const bool wentOut = order.chStatus != GROUP_SEND_FAILED;
        const bool cancelling = order.chStatus == ORDER_CANCEL_SENT || order.chStatus == ORDER_CHASE_CANCEL;
        for (auto& real : order.orders) {
            real->pParent = &order;
            real->bUnconfirmed = wentOut && real->chOrderNumber.empty() && !real->IsFinal();
            // A cancel kept as sent may not have reached the broker before the program ended: it goes again once the
            // account's list shows the order working. A cancel of a filled or cancelled order is only refused.
            if (cancelling && real->IsLive() &&
                (real->chStatus == ORDER_CANCEL_SENT || real->chStatus == ORDER_CHASE_CANCEL))
                real->chStatus = ORDER_REPORTED;
        }
        // A chase ends with the program that runs it: one cut short, its rest not ordered yet, is not finished here,
        // where the market may stand elsewhere. What still works goes on working, what was cancelled stays so, and the
        // group order says so until the user chases the batch again ("追补"), which orders its rest once.
        if (order.chStatus == ORDER_CHASE_CANCEL) {
            order.chStatus = GROUP_NO_CHASE_PRICE;
            order.chRemark = trading::kChaseCutShort;
            if (!order.orders.empty())
                order.orders.back()->chRemark = trading::kChaseCutShort;
        }
    }
    // Registered before its first refresh, which may find a chase due: that chase is then kept in the store before it
    // goes out, on the window thread, as every chase of a registered batch is.
    AddTask(task, false);
    UpdateProgress(m_quotes, *task);
}

std::shared_ptr<CTask> CTaskManager::Find(std::string_view batch) const
{
    std::scoped_lock guard(m_mutex);
    const auto found = m_byNumber.find(batch);
    return found == m_byNumber.end() ? nullptr : found->second;
}

bool CTaskManager::GetTaskRows(std::vector<CTaskData>& rows, int filter, const CAccount* account, int& total,
                               bool tryOnly) const
{
    std::unique_lock guard(m_mutex, std::defer_lock);
    if (tryOnly) {
        if (!guard.try_lock())
            return false;
    } else {
        guard.lock();
    }
    total = static_cast<int>(m_tasks.size());
    rows.clear();
    for (const auto& task : m_tasks) {
        if (!PassesAccount(*task, account))
            continue;
        std::scoped_lock batch(task->lock);
        UpdateProgress(m_quotes, *task);
        if (!PassesFilter(*task, filter))
            continue;
        CTaskData row = *task;
        row.pSourceTask = task.get();
        rows.push_back(row);
    }
    return true;
}

void CTaskManager::DeleteTasks(std::span<const std::string> batches)
{
    {
        std::scoped_lock guard(m_mutex);
        for (const std::string& batch : batches) {
            if (TradeStoreQueue* store = m_store.load())
                store->DeleteTask(batch);
            m_byNumber.erase(batch);
            std::erase_if(m_tasks, [&batch](const auto& task) { return task->chBatchNO.view() == batch; });
        }
        for (std::size_t i = 0; i < m_tasks.size(); ++i)
            m_tasks[i]->nSN = static_cast<int>(i);
    }
    Notify();
}

std::size_t CTaskManager::Count() const
{
    std::scoped_lock guard(m_mutex);
    return m_tasks.size();
}

void CTaskManager::Clear()
{
    m_filing = NewFiling();
    m_lostDate = 0;
    std::scoped_lock guard(m_mutex);
    m_tasks.clear();
    m_byNumber.clear();
    m_takenUp.clear();
}

void CTaskManager::Notify() const
{
    std::function<void()> listener;
    {
        std::scoped_lock guard(m_mutex);
        listener = m_listener;
    }
    if (listener)
        listener();
}

}  // namespace tt::trading::groupaccounts
