#include "trading/accounts/groupaccounts/TradeStore.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Log.h"
#include "trading/core/api/TradeTexts.h"

#include <filesystem>

namespace tt::trading::groupaccounts {
namespace {

constexpr std::string_view kCreateTables[] = {
    "create table IF NOT EXISTS ExchangeOrderInfo (brokerID varchar(16), accountID varchar(32), "
    "chOrderNumber varchar(32), chOrderGroup varchar(32), nFunID int, nDate int, nTime int, chStatus varchar(32), "
    "chStockCode varchar(32), cFlag varchar(4), chTradeFlag varchar(16), nOrderVolumn int, nOrderPrice int, "
    "chErrMsg varchar(64), chMarketType varchar(4));",
    "create table IF NOT EXISTS Task (chBatchNO varchar(16) not null, nSN int, chSide varchar(4), "
    "chCode varchar(32), chMarket varchar(8), chMarketType varchar(4), chObjectName varchar(64), "
    "iOrderVolumn bigint, nDate int, nOrderTimeInSeconds int, szTxtStatus varchar(64), chAllocName varchar(128), "
    "chPrimitiveAllocName varchar(64), chAllocParamterInfo varchar(64), bRadomPrice int, "
    "dOtherPrice decimal(16,6), dOrderAmount decimal(32,2), chAccountName varchar(64), nTaskStatus int, "
    "nCanCancelOrderCount int, nErrorOrderCount int, nAccountCount int, dIncome decimal(32,2), "
    "dMadeAmount decimal(32,2), nSelectedGroupOrderItems int, chBrokerID varchar(64), chAccountID varchar(64), "
    "iMadeVolumn bigint, dMadeAvgPrice decimal(32,6), primary key (chBatchNO));",
    "create table IF NOT EXISTS GroupOrder (chBatchNO varchar(32) not null, nSN int not null, "
    "szAcctName varchar(32), szBlokerName varchar(128), chRemark varchar(64), szTxtStatus varchar(64), "
    "dIncome decimal(32,2), dTotalOrderAmount decimal(32,2), nErrorOrderCount int, nCanCancelOrderCount int, "
    "bIsSelected int, chBrokerID varchar(64), chAccountID varchar(64), chUserID varchar(64), chSide int, "
    "chCode varchar(32), chMarket varchar(4), chMarketType varchar(4), chObjectName varchar(64), "
    "iOrderVolumn bigint, dOrderPrice decimal(32,6), chPriceFlag int, chOCFlag int, chAdditionFlag int, "
    "iMadeVolumn bigint, dMadeAmount decimal(32,2), dMadeAvgPrice decimal(32,6), chStatus int, "
    "chOrderNumber varchar(32), nOrderTimeInSeconds bigint, nObjectType int, nDec int, "
    "primary key (chBatchNO, nSN));",
    "create table IF NOT EXISTS ProcessedOrder (chBatchNO varchar(32) not null, "
    "chOrderNumberID varchar(256) not null, primary key (chBatchNO, chOrderNumberID));",
    "create table IF NOT EXISTS TrueOrder (chBatchNO varchar(32) not null, nGroupSN int not null, "
    "nSN int not null, bIsSelected int, chBrokerID varchar(64), chAccountID varchar(64), chUserID varchar(64), "
    "chSide int, chCode varchar(32), chMarket varchar(4), chMarketType varchar(4), chObjectName varchar(64), "
    "iOrderVolumn bigint, dOrderPrice decimal(32,6), chPriceFlag int, chOCFlag int, chAdditionFlag int, "
    "iMadeVolumn bigint, dMadeAmount decimal(32,2), dMadeAvgPrice decimal(32,6), chStatus int, "
    "chOrderNumber varchar(32), nOrderTimeInSeconds bigint, nObjectType int, nDec int, chRemark varchar(64), "
    "chOrderSource varchar(32), nOrderSourceFlag int, primary key (chBatchNO, nGroupSN, nSN));",
    "create table IF NOT EXISTS TrueOrderTransaction (chBatchNo varchar(64) not null, nGroupSN int not null, "
    "nSN int not null, chMadeNumber varchar(64) not null, primary key (chBatchNo, nGroupSN, nSN, chMadeNumber));",
};

/// Columns that later versions added; older files gain them at their first opening.
struct LaterColumn {
    std::string_view table, column, type;
};
constexpr LaterColumn kLaterColumns[] = {{"Task", "szCombinationName", "varchar(64)"},
                                         {"Task", "nFirstOrderDate", "int"},
                                         {"TrueOrder", "nOrderDate", "int"},
                                         {"TrueOrderTransaction", "nOrderDate", "int"}};

// The columns of each row, in the order in which Bind...() and Read...() below go through them.
constexpr std::string_view kTaskColumns[] = {"nSN",
                                             "chSide",
                                             "chCode",
                                             "chMarket",
                                             "chMarketType",
                                             "chObjectName",
                                             "iOrderVolumn",
                                             "nDate",
                                             "nOrderTimeInSeconds",
                                             "szTxtStatus",
                                             "chAllocName",
                                             "chPrimitiveAllocName",
                                             "chAllocParamterInfo",
                                             "bRadomPrice",
                                             "dOtherPrice",
                                             "dOrderAmount",
                                             "chAccountName",
                                             "nTaskStatus",
                                             "nCanCancelOrderCount",
                                             "nErrorOrderCount",
                                             "nAccountCount",
                                             "dIncome",
                                             "dMadeAmount",
                                             "nSelectedGroupOrderItems",
                                             "chBrokerID",
                                             "chAccountID",
                                             "iMadeVolumn",
                                             "dMadeAvgPrice",
                                             "szCombinationName",
                                             "nFirstOrderDate"};
constexpr std::string_view kGroupColumns[] = {
    "szAcctName", "szBlokerName",      "chRemark",         "szTxtStatus",
    "dIncome",    "dTotalOrderAmount", "nErrorOrderCount", "nCanCancelOrderCount"};
constexpr std::string_view kOrderColumns[] = {
    "bIsSelected",   "chBrokerID",          "chAccountID",  "chUserID",     "chSide",        "chCode",
    "chMarket",      "chMarketType",        "chObjectName", "iOrderVolumn", "dOrderPrice",   "chPriceFlag",
    "chOCFlag",      "chAdditionFlag",      "iMadeVolumn",  "dMadeAmount",  "dMadeAvgPrice", "chStatus",
    "chOrderNumber", "nOrderTimeInSeconds", "nObjectType",  "nDec"};
constexpr std::string_view kRealOrderColumns[] = {"chRemark", "chOrderSource", "nOrderSourceFlag", "nOrderDate"};

std::string Join(std::initializer_list<std::span<const std::string_view>> lists, std::string_view format)
{
    std::string text;
    for (const auto& list : lists)
        for (std::string_view column : list) {
            if (!text.empty())
                text += ", ";
            text += Format(format, column);
        }
    return text;
}

std::string Placeholders(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += i ? ",?" : "?";
    return text;
}

std::string InsertSql(std::string_view table, std::initializer_list<std::span<const std::string_view>> lists)
{
    std::size_t count = 0;
    for (const auto& list : lists)
        count += list.size();
    return Format("insert into %s (%s) values (%s)", table, Join(lists, "%s"), Placeholders(count));
}

std::string UpdateSql(std::string_view table, std::initializer_list<std::span<const std::string_view>> lists,
                      std::string_view where)
{
    return Format("update %s set %s where %s", table, Join(lists, "%s=?"), where);
}

constexpr std::string_view kKey[] = {"chBatchNO"};
constexpr std::string_view kGroupKey[] = {"chBatchNO", "nSN"};
constexpr std::string_view kRealKey[] = {"chBatchNO", "nGroupSN", "nSN"};

void BindTask(CSQLiteQuery& query, const CTaskData& task)
{
    query.Bind(task.nSN)
        .BindChar(task.chSide)
        .Bind(task.chCode)
        .Bind(task.chMarket)
        .BindChar(task.chMarketType)
        .Bind(task.chObjectName)
        .Bind(task.iOrderVolumn)
        .Bind(task.stOrderTime.date)
        .Bind(task.nOrderTimeInSeconds)
        .Bind(task.szTxtStatus)
        .Bind(task.chAllocName)
        .Bind(task.chPrimitiveAllocName)
        .Bind(task.chAllocParamterInfo)
        .Bind(task.bRadomPrice)
        .Bind(task.dOtherPrice)
        .Bind(task.dOrderAmount)
        .Bind(task.chAccountName)
        .Bind(task.nTaskStatus)
        .Bind(task.nCanCancelOrderCount)
        .Bind(task.nErrorOrderCount)
        .Bind(task.nAccountCount)
        .Bind(task.dIncome)
        .Bind(task.dMadeAmount)
        .Bind(task.nSelectedGroupOrderItems)
        .Bind(task.chBrokerID)
        .Bind(task.chAccountID)
        .Bind(task.iMadeVolumn)
        .Bind(task.dMadeAvgPrice)
        .Bind(task.szCombinationName)
        .Bind(task.nFirstOrderDate);
}

void ReadTask(CSQLiteQuery& query, CTask& task)
{
    task.nSN = query.Int();
    task.chSide = query.Char();
    query.Read(task.chCode);
    query.Read(task.chMarket);
    task.chMarketType = query.Char();
    query.Read(task.chObjectName);
    task.iOrderVolumn = query.Int64();
    task.stOrderTime.date = query.Int();
    task.nOrderTimeInSeconds = query.Int();
    task.stOrderTime.time = std::max(task.nOrderTimeInSeconds, 0);
    query.Read(task.szTxtStatus);
    query.Read(task.chAllocName);
    query.Read(task.chPrimitiveAllocName);
    query.Read(task.chAllocParamterInfo);
    task.bRadomPrice = query.Int() != 0;
    task.dOtherPrice = query.Double();
    task.dOrderAmount = query.Double();
    query.Read(task.chAccountName);
    task.nTaskStatus = query.Int();
    task.nCanCancelOrderCount = query.Int();
    task.nErrorOrderCount = query.Int();
    task.nAccountCount = query.Int();
    task.dIncome = query.Double();
    task.dMadeAmount = query.Double();
    task.nSelectedGroupOrderItems = query.Int();
    query.Read(task.chBrokerID);
    query.Read(task.chAccountID);
    task.iMadeVolumn = query.Int64();
    task.dMadeAvgPrice = query.Double();
    query.Read(task.szCombinationName);
    task.nFirstOrderDate = query.Int();
}

void BindOrder(CSQLiteQuery& query, const COrderItem& order)
{
    query.Bind(order.bIsSelected)
        .Bind(order.chBrokerID)
        .Bind(order.chAccountID)
        .Bind(order.chUserID)
        .BindCode(order.chSide)
        .Bind(order.chCode)
        .Bind(order.chMarket)
        .BindChar(order.chMarketType)
        .Bind(order.chObjectName)
        .Bind(order.iOrderVolumn)
        .Bind(order.dOrderPrice)
        .BindCode(order.chPriceFlag)
        .BindCode(order.chOCFlag)
        .BindCode(order.chAdditionFlag)
        .Bind(order.iMadeVolumn)
        .Bind(order.dMadeAmount)
        .Bind(order.dMadeAvgPrice)
        .BindCode(order.chStatus)
        .Bind(order.chOrderNumber)
        .Bind(std::int64_t{order.nOrderTimeInSeconds})
        .Bind(order.nObjectType)
        .Bind(order.nDec);
}

void ReadOrder(CSQLiteQuery& query, COrderItem& order)
{
    order.bIsSelected = query.Int() != 0;
    query.Read(order.chBrokerID);
    query.Read(order.chAccountID);
    query.Read(order.chUserID);
    order.chSide = query.Code();
    query.Read(order.chCode);
    query.Read(order.chMarket);
    order.chMarketType = query.Char();
    query.Read(order.chObjectName);
    order.iOrderVolumn = query.Int64();
    order.dOrderPrice = query.Double();
    order.chPriceFlag = query.Code();
    order.chOCFlag = query.Code();
    order.chAdditionFlag = query.Code();
    order.iMadeVolumn = query.Int64();
    order.dMadeAmount = query.Double();
    order.dMadeAvgPrice = query.Double();
    order.chStatus = query.Code();
    query.Read(order.chOrderNumber);
    order.nOrderTimeInSeconds = static_cast<int>(query.Int64());
    order.nObjectType = query.Int();
    order.nDec = query.Int();
}

void BindGroupFields(CSQLiteQuery& query, const CGroupOrder& order)
{
    query.Bind(order.szAcctName)
        .Bind(order.szBlokerName)
        .Bind(order.chRemark)
        .Bind(order.szTxtStatus)
        .Bind(order.dIncome)
        .Bind(order.dTotalOrderAmount)
        .Bind(order.nErrorOrderCount)
        .Bind(order.nCanCancelOrderCount);
    BindOrder(query, order);
}

void BindRealFields(CSQLiteQuery& query, const COrderItem& order)
{
    BindOrder(query, order);
    query.Bind(order.chRemark).Bind(order.chOrderSource).Bind(order.nOrderSourceFlag).Bind(order.nOrderDate);
}

}  // namespace

CGroupAccountsTradeDataBase::~CGroupAccountsTradeDataBase()
{
    Close();
}

Path CGroupAccountsTradeDataBase::DefaultFile()
{
    return DataPath("GroupAccounts\\GroupAccountsTrade.db");
}

bool CGroupAccountsTradeDataBase::Open(const Path& file)
{
    Close();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (!m_db.Open(file))
        return false;
    if (!CreateTradeTables())
        LogWarning("GroupAccountsTrade.db: the tables could not all be made");
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    return true;
}

void CGroupAccountsTradeDataBase::Close()
{
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_wake.notify_all();
        m_thread.join();
    }
    m_db.Close();
    std::scoped_lock guard(m_mutex);
    m_numbers.clear();
}

bool CGroupAccountsTradeDataBase::CreateTradeTables()
{
    bool created = true;
    for (std::string_view sql : kCreateTables)
        if (created && !m_db.Execute(sql))
            created = false;
    for (const LaterColumn& later : kLaterColumns)
        m_db.AddColumnIfMissing(later.table, later.column, later.type);
    return created;
}

void CGroupAccountsTradeDataBase::Post(Job job)
{
    if (!m_db.IsOpen())
        return;
    {
        std::scoped_lock guard(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void CGroupAccountsTradeDataBase::Run(std::stop_token stop)
{
    for (;;) {
        std::deque<Job> jobs;
        {
            std::unique_lock guard(m_mutex);
            // A stop ends the thread only once the queue is empty: every write asked for is made.
            m_wake.wait(guard, stop, [this] { return !m_jobs.empty(); });
            if (m_jobs.empty()) {
                m_idle.notify_all();
                return;
            }
            jobs.swap(m_jobs);
            m_busy = true;
        }
        // What has queued up is written in one transaction: one sync for a run of answers, not one for each row.
        {
            std::scoped_lock database(m_db.Lock());
            const bool grouped = m_db.Execute("BEGIN TRANSACTION");
            for (Job& job : jobs)
                job();
            if (grouped)
                m_db.Execute("COMMIT");
        }
        std::scoped_lock guard(m_mutex);
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

void CGroupAccountsTradeDataBase::Flush()
{
    std::unique_lock guard(m_mutex);
    m_idle.wait(guard, [this] { return (m_jobs.empty() && !m_busy) || !m_thread.joinable(); });
}

bool CGroupAccountsTradeDataBase::HasTask(std::string_view batch) const
{
    std::scoped_lock guard(m_mutex);
    return m_numbers.contains(batch);
}

void CGroupAccountsTradeDataBase::InsertTask(const CTask& task)
{
    {
        std::scoped_lock guard(m_mutex);
        m_numbers.insert(task.chBatchNO.str());
    }
    Post([this, copy = std::make_shared<CTask>(task)] { OnInsertBatch(*copy); });
}

void CGroupAccountsTradeDataBase::UpdateTask(const CTaskData& row)
{
    Post([this, copy = std::make_shared<CTaskData>(row)] { OnUpdateBatch(*copy); });
}

void CGroupAccountsTradeDataBase::UpdateGroupOrder(const CGroupOrder& order)
{
    // Only the group order's own row is written: its real orders have their own messages.
    auto copy = std::make_shared<CGroupOrder>(order);
    copy->orders.clear();
    Post([this, copy] { OnUpdateGroupOrder(*copy); });
}

void CGroupAccountsTradeDataBase::InsertTrueOrders(const CGroupOrder& order, std::size_t first)
{
    std::vector<COrderItem> copies;
    for (std::size_t i = first; i < order.orders.size(); ++i) {
        const auto& real = order.orders[i];
        copies.push_back(*real);
        copies.back().chBatchNO = order.chBatchNO;
        copies.back().pParent = nullptr;
    }
    Post([this, copies = std::move(copies), group = order.nSN] { OnInsertOrderItems(copies, group); });
}

void CGroupAccountsTradeDataBase::UpdateTrueOrder(const COrderItem& order, int groupSN)
{
    COrderItem copy = order;
    if (order.pParent)
        copy.chBatchNO = order.pParent->chBatchNO;
    copy.pParent = nullptr;
    Post([this, copy = std::move(copy), groupSN] { OnUpdateOrderItem(copy, groupSN); });
}

void CGroupAccountsTradeDataBase::InsertProcessedOrder(std::string_view batch, std::string_view key)
{
    Post([this, batch = std::string(batch), key = std::string(key)] { OnInsertProcessedOrder(batch, key); });
}

void CGroupAccountsTradeDataBase::DeleteTask(std::string_view batch)
{
    {
        std::scoped_lock guard(m_mutex);
        if (const auto found = m_numbers.find(batch); found != m_numbers.end())
            m_numbers.erase(found);
    }
    Post([this, batch = std::string(batch)] { OnDeleteBatch(batch); });
}

void CGroupAccountsTradeDataBase::SaveOrderReports(int brokerId, std::string_view accountId,
                                                   std::span<const struExchangeOrderInfo> reports)
{
    std::vector<struExchangeOrderInfo> rows;
    for (const struExchangeOrderInfo& report : reports)
        if (!report.szOrderGroup.empty() && !report.szContractNo.empty())
            rows.push_back(report);
    if (rows.empty())
        return;
    Post([this, broker = Format("%d", brokerId), account = std::string(accountId), rows = std::move(rows)] {
        CSQLiteQuery insert(m_db, "insert into ExchangeOrderInfo (brokerID, accountID, chOrderNumber, chOrderGroup, "
                                  "nFunID, nDate, nTime, chStatus, chStockCode, cFlag, chTradeFlag, nOrderVolumn, "
                                  "nOrderPrice, chErrMsg, chMarketType) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const struExchangeOrderInfo& row : rows)
            insert.Bind(broker)
                .Bind(account)
                .Bind(row.szContractNo)
                .Bind(row.szOrderGroup)
                .Bind(row.nFunction)
                .Bind(row.nDate)
                .Bind(row.nTime)
                .Bind(row.szResult)
                .Bind(row.szCode)
                .BindChar(row.cFlag)
                .BindChar(row.cDirection)
                .Bind(row.nOrderQty)
                .Bind(row.nOrderPrice)
                .Bind(row.szErrorText)
                .BindChar(static_cast<char>(row.cMarket))
                .Run();
    });
}

std::map<std::string, std::string> CGroupAccountsTradeDataBase::LoadExchangeOrderIndex(int brokerId,
                                                                                       std::string_view accountId)
{
    std::map<std::string, std::string> index;
    CSQLiteQuery select(m_db, "select chOrderNumber, chStockCode, chMarketType, chOrderGroup from ExchangeOrderInfo "
                              "where brokerID=? and accountID=?");
    select.Bind(Format("%d", brokerId)).Bind(accountId);
    while (select.Next()) {
        const std::string number = select.Text(), code = select.Text();
        const std::string market = GetMarketCode(static_cast<unsigned char>(select.Char()));
        index[Format("%s_%s_%s", number, code, market)] = select.Text();
    }
    return index;
}

bool CGroupAccountsTradeDataBase::LoadBatches(CTaskManager& manager)
{
    // Everything written before is part of what is read.
    Flush();
    const int daysAgo = AddDays(Clock::Today(), -10);
    {
        CSQLiteQuery clean(m_db, "delete from ExchangeOrderInfo where nDate < ? and not exists "
                                 "(select chBatchNO from Task where chBatchNO = chOrderGroup)");
        clean.Bind(daysAgo).Run();
    }
    std::vector<std::shared_ptr<CTask>> tasks;
    {
        CSQLiteQuery select(m_db,
                            Format("select chBatchNO, %s from Task order by nSN asc", Join({kTaskColumns}, "%s")));
        if (!select.IsPrepared())
            return false;
        while (select.Next()) {
            auto task = std::make_shared<CTask>();
            select.Read(task->chBatchNO);
            ReadTask(select, *task);
            if (task->szCombinationName.empty())
                task->szCombinationName = Format("%s %s", task->chCode, task->chObjectName);
            if (task->nFirstOrderDate == 0 && task->nTaskStatus != TASK_NEW)
                task->nFirstOrderDate = task->stOrderTime.date;
            tasks.push_back(std::move(task));
        }
    }
    for (const auto& task : tasks) {
        {
            CSQLiteQuery processed(m_db, "select chOrderNumberID from ProcessedOrder where chBatchNO=?");
            processed.Bind(task->chBatchNO);
            while (processed.Next())
                task->processedOrderKeys.insert(processed.Text());
        }
        LoadGroupOrders(*task);
        {
            std::scoped_lock guard(m_mutex);
            m_numbers.insert(task->chBatchNO.str());
        }
        manager.AddLoadedTask(task);
    }
    return true;
}

void CGroupAccountsTradeDataBase::LoadGroupOrders(CTask& task)
{
    {
        CSQLiteQuery select(m_db, Format("select nSN, %s from GroupOrder where chBatchNO=? order by nSN asc",
                                         Join({kGroupColumns, kOrderColumns}, "%s")));
        select.Bind(task.chBatchNO);
        while (select.Next()) {
            CGroupOrder& order = task.groupOrders.emplace_back();
            order.chBatchNO = task.chBatchNO;
            order.nSN = select.Int();
            select.Read(order.szAcctName);
            select.Read(order.szBlokerName);
            select.Read(order.chRemark);
            select.Read(order.szTxtStatus);
            order.dIncome = select.Double();
            order.dTotalOrderAmount = select.Double();
            order.nErrorOrderCount = select.Int();
            order.nCanCancelOrderCount = select.Int();
            ReadOrder(select, order);
        }
    }
    for (CGroupOrder& order : task.groupOrders)
        LoadOrderItems(order);
}

void CGroupAccountsTradeDataBase::LoadOrderItems(CGroupOrder& group)
{
    {
        CSQLiteQuery select(m_db, Format("select nSN, %s from TrueOrder where chBatchNO=? and nGroupSN=? "
                                         "order by nSN asc",
                                         Join({kOrderColumns, kRealOrderColumns}, "%s")));
        select.Bind(group.chBatchNO).Bind(group.nSN);
        while (select.Next()) {
            auto order = std::make_unique<COrderItem>();
            order->chBatchNO = group.chBatchNO;
            order->nSN = select.Int();
            ReadOrder(select, *order);
            select.Read(order->chRemark);
            select.Read(order->chOrderSource);
            order->nOrderSourceFlag = select.Int();
            order->nOrderDate = select.Int();
            order->pParent = &group;
            group.orders.push_back(std::move(order));
        }
    }
    for (const auto& order : group.orders) {
        CSQLiteQuery fills(m_db, "select chMadeNumber from TrueOrderTransaction where chBatchNo=? and nGroupSN=? "
                                 "and nSN=? and nOrderDate=?");
        fills.Bind(order->chBatchNO).Bind(group.nSN).Bind(order->nSN).Bind(order->nOrderDate);
        while (fills.Next())
            order->setSavedDealNo.insert(fills.Text());
    }
}

void CGroupAccountsTradeDataBase::OnInsertBatch(const CTask& task)
{
    {
        static const std::string sql = InsertSql("Task", {kKey, kTaskColumns});
        CSQLiteQuery insert(m_db, sql);
        insert.Bind(task.chBatchNO);
        BindTask(insert, task);
        insert.Run();
    }
    if (!task.groupOrders.empty()) {
        static const std::string sql = InsertSql("GroupOrder", {kGroupKey, kGroupColumns, kOrderColumns});
        CSQLiteQuery insert(m_db, sql);
        for (std::size_t i = 0; i < task.groupOrders.size(); ++i) {
            insert.Bind(task.chBatchNO).Bind(static_cast<int>(i));
            BindGroupFields(insert, task.groupOrders[i]);
            insert.Run();
        }
    }
}

void CGroupAccountsTradeDataBase::OnUpdateBatch(const CTaskData& row)
{
    static const std::string sql = UpdateSql("Task", {kTaskColumns}, "chBatchNO=?");
    CSQLiteQuery update(m_db, sql);
    BindTask(update, row);
    update.Bind(row.chBatchNO).Run();
}

void CGroupAccountsTradeDataBase::OnUpdateGroupOrder(const CGroupOrder& order)
{
    static const std::string sql = UpdateSql("GroupOrder", {kGroupColumns, kOrderColumns}, "chBatchNO=? and nSN=?");
    CSQLiteQuery update(m_db, sql);
    BindGroupFields(update, order);
    update.Bind(order.chBatchNO).Bind(order.nSN).Run();
}

void CGroupAccountsTradeDataBase::OnInsertOrderItems(const std::vector<COrderItem>& orders, int groupSN)
{
    static const std::string sql = InsertSql("TrueOrder", {kRealKey, kOrderColumns, kRealOrderColumns});
    CSQLiteQuery insert(m_db, sql);
    for (const COrderItem& order : orders) {
        insert.Bind(order.chBatchNO).Bind(groupSN).Bind(order.nSN);
        BindRealFields(insert, order);
        insert.Run();
    }
}

void CGroupAccountsTradeDataBase::OnUpdateOrderItem(const COrderItem& order, int groupSN)
{
    {
        static const std::string sql =
            UpdateSql("TrueOrder", {kOrderColumns, kRealOrderColumns}, "chBatchNO=? and nGroupSN=? and nSN=?");
        CSQLiteQuery update(m_db, sql);
        BindRealFields(update, order);
        update.Bind(order.chBatchNO).Bind(groupSN).Bind(order.nSN).Run();
    }
    CSQLiteQuery insert(m_db, "insert into TrueOrderTransaction (chBatchNo, nGroupSN, nSN, chMadeNumber, nOrderDate) "
                              "values (?,?,?,?,?)");
    // A number stored before breaks the key and is not written again.
    for (const std::string& number : order.setNewDealNo)
        insert.Bind(order.chBatchNO).Bind(groupSN).Bind(order.nSN).Bind(number).Bind(order.nOrderDate).Run();
}

void CGroupAccountsTradeDataBase::OnInsertProcessedOrder(const std::string& batch, const std::string& key)
{
    CSQLiteQuery insert(m_db, "insert into ProcessedOrder (chBatchNO, chOrderNumberID) values (?,?)");
    insert.Bind(batch).Bind(key).Run();
}

void CGroupAccountsTradeDataBase::OnDeleteBatch(const std::string& batch)
{
    for (std::string_view table : {"Task", "ProcessedOrder", "GroupOrder", "TrueOrder", "TrueOrderTransaction"}) {
        CSQLiteQuery erase(m_db, Format("delete from %s where chBatchNO=?", table));
        erase.Bind(batch).Run();
    }
}

}  // namespace tt::trading::groupaccounts
