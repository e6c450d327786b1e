/*
 * Keeps named sets of orders in memory and in a SQLite file, and turns a ticked selection of them
 * into a batch that can be placed. Opening the store loads the list once; after that, lookups and
 * checks read memory, and a save or removal goes to the database first and reaches the list only
 * when that succeeded. Accounts, positions and prices of the moment are not among the stored
 * columns, so each order is refreshed from the account directory and the quotes before it goes
 * into a batch. Building a batch works on copies, which leaves the preset unchanged however often
 * it is placed.
 */
#include "trading/accounts/groupaccounts/Presets.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "frameworkapi/ui/Guid.h"
#include "trading/accounts/groupaccounts/Account.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/accounts/groupaccounts/TaskManager.h"
#include "trading/core/api/QuoteHelpers.h"

#include <algorithm>
#include <set>

namespace tt::trading::groupaccounts {
namespace {

// PresetKinds hands out a view of this array, which has static storage, so the view stays valid.
// The futures rows carry an explicit offset flag, while the two plain rows carry 0.
constexpr PresetKind kKinds[] = {
    {SIDE_BUY, 0, "买入", false},
    {SIDE_SELL, 0, "卖出", false},
    {SIDE_BUY, OFFSET_OPEN, "买入开仓", true},
    {SIDE_SELL, OFFSET_OPEN, "卖出开仓", true},
    {SIDE_BUY, OFFSET_CLOSE, "买入平仓", true},
    {SIDE_SELL, OFFSET_CLOSE, "卖出平仓", true},
    {SIDE_BUY, OFFSET_CLOSE_TODAY, "买入平今仓", true},
    {SIDE_SELL, OFFSET_CLOSE_TODAY, "卖出平今仓", true},
};

// Run at every opening, so "if not exists" must stay; a table that is already there is not altered
// by a change made here. No foreign key ties the two tables, which is why saving and deleting
// clear PresetOrder themselves.
constexpr std::string_view kCreateTables[] = {
    "create table if not exists PresetTask (id TEXT primary key, name TEXT, nOrder INTEGER)",
    "create table if not exists PresetOrder (preset_id TEXT, nSN INTEGER, chBrokerID TEXT, chAccountID TEXT, "
    "chCode TEXT, chMarket TEXT, chObjectName TEXT, chSide INTEGER, chOCFlag INTEGER, chAdditionFlag INTEGER, "
    "iOrderVolumn INTEGER, nPriceMode INTEGER, nPriceUnits INTEGER, dOrderPrice REAL, nDec INTEGER, "
    "nObjectType INTEGER, primary key (preset_id, nSN))",
};
// The sixteen columns are bound by position, so their order must match the chain of Bind calls in
// Save.
constexpr std::string_view kInsertOrder =
    "insert into PresetOrder (preset_id, nSN, chBrokerID, chAccountID, chCode, chMarket, chObjectName, chSide, "
    "chOCFlag, chAdditionFlag, iOrderVolumn, nPriceMode, nPriceUnits, dOrderPrice, nDec, nObjectType) "
    "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
// Load reads these columns strictly from left to right; a column added or moved here needs the
// same change there.
constexpr std::string_view kSelectOrders =
    "select chBrokerID, chAccountID, chCode, chMarket, chObjectName, chSide, chOCFlag, chAdditionFlag, "
    "iOrderVolumn, nPriceMode, nPriceUnits, dOrderPrice, nDec, nObjectType from PresetOrder where preset_id=? "
    "order by nSN";

// Sums one direction only and turns yuan into units of 10,000: buys of 150,000 and 100,000 yuan
// give 25.
double Amount(const DeskQuotes& quotes, const CPreInstallTask& preset, bool buys)
{
    double amount = 0;
    for (const CGroupOrder& order : preset.orders)
        if (IsBuySide(order.chSide) == buys)
            amount += PresetOrderAmount(quotes, order);
    return amount / 10000;
}

}  // namespace

std::span<const PresetKind> PresetKinds()
{
    return kKinds;
}

// Each side code is first reduced to buy or sell through IsBuySide, so two different codes that
// both buy do not make the preset mixed. One buy among sales does.
char CPreInstallTask::Side() const
{
    if (orders.empty())
        return 0;
    const char first = IsBuySide(orders.front().chSide) ? SIDE_BUY : SIDE_SELL;
    const bool mixed = std::ranges::any_of(
        orders, [&](const CGroupOrder& order) { return (IsBuySide(order.chSide) ? SIDE_BUY : SIDE_SELL) != first; });
    return mixed ? SIDE_MIXED : first;
}

double CPreInstallTask::BuyAmount(const DeskQuotes& quotes) const
{
    return Amount(quotes, *this, true);
}

double CPreInstallTask::SellAmount(const DeskQuotes& quotes) const
{
    return Amount(quotes, *this, false);
}

// Counts distinct pairs of market and code: three accounts trading the same security count as 1,
// while the same code in two markets counts as 2.
int CPreInstallTask::SecurityCount() const
{
    std::set<std::pair<std::string, std::string>> securities;
    for (const CGroupOrder& order : orders)
        securities.emplace(order.chMarket.str(), order.chCode.str());
    return static_cast<int>(securities.size());
}

double PresetOrderAmount(const DeskQuotes& quotes, const CGroupOrder& order)
{
    double price = order.dOrderPrice;
    // A mode that yields no positive price falls back to the order's last price, so the amount is
    // then only as current as the last refresh of the order.
    if (order.nPriceMode != kFixedPriceMode) {
        const int byMode =
            ModePrice(quotes, order.chCode, order.chMarket, order.chSide, order.nPriceMode, order.orderVolume);
        price = byMode > 0 ? PriceFromInt(byMode) : order.dLastPrice;
    }
    const auto quote = QuoteOf(quotes, order.chCode, order.chMarket);
    // The multiplier of the quote wins when positive, otherwise the order's own is used. A price
    // of 4000 with 2 lots and a multiplier of 300 comes to 2,400,000 yuan.
    const int multiplier = quote && quote->multiplier > 0 ? quote->multiplier : order.nMultiplier;
    return price * static_cast<double>(order.orderVolume) * multiplier;
}

// The account is looked up first because the steps after it work on the order's account. When none
// is found, pAccount is null and the account and broker names keep what they held.
void RefreshPresetOrder(const DeskQuotes& quotes, CGroupOrder& order, const AccountDirectory& accounts)
{
    // A preset's order knows its account by broker and id only, as the orders of a batch read back do.
    order.pAccount = accounts.Find(ToInt(order.chBrokerID), order.chAccountID);
    if (order.pAccount) {
        order.szAcctName = order.pAccount->GetAccountName();
        order.brokerName = order.pAccount->GetBrokerName();
    }
    order.chRemark.clear();
    order.RefreshAccountFigures();
    const bool fixed = order.nPriceMode == kFixedPriceMode;
    order.UpdatePrice(quotes, !fixed, order.nPriceMode, order.nPriceUnits);
    // Set last, so it replaces whatever remark the steps above may have left. An account that was
    // not found gets the same text as one that is not logged in.
    if (!order.pAccount || order.pAccount->GetLoginState() != kLoggedIn)
        order.chRemark = "账户未登录";
}

Path CPresetDataBase::DefaultFile()
{
    return DataPath("GroupAccounts/PresetBatches.db");
}

bool CPresetDataBase::CreateTables()
{
    return m_db.MakeTables(kCreateTables);
}

bool CPresetDataBase::Save(const CPreInstallTask& preset, int place)
{
    // The old order rows go first, since the new ones reuse the keys (preset_id, 0), (preset_id,
    // 1) and so on; a preset that shrank from 5 orders to 3 would otherwise keep two stale rows.
    // Returning false from the lambda reports the failure to the transaction.
    return m_db.InTransaction([&] {
        if (!CSQLiteQuery(m_db, "delete from PresetOrder where preset_id=?").Bind(preset.id).Run() ||
            !CSQLiteQuery(m_db, "insert or replace into PresetTask (id, name, nOrder) values (?,?,?)")
                 .Bind(preset.id)
                 .Bind(preset.name)
                 .Bind(place)
                 .Run())
            return false;
        // One prepared statement serves all the orders, with every parameter bound anew for each
        // row. The serial number completes the primary key and preserves the sequence, as Load
        // sorts by it.
        CSQLiteQuery insert(m_db, kInsertOrder);
        int serial = 0;
        for (const CGroupOrder& order : preset.orders) {
            insert.Bind(preset.id)
                .Bind(serial++)
                .Bind(order.chBrokerID)
                .Bind(order.chAccountID)
                .Bind(order.chCode)
                .Bind(order.chMarket)
                .Bind(order.chObjectName)
                .BindCode(order.chSide)
                .BindCode(order.chOCFlag)
                .BindCode(order.chAdditionFlag)
                .Bind(order.orderVolume)
                .Bind(order.nPriceMode)
                .Bind(order.nPriceUnits)
                .Bind(order.dOrderPrice)
                .Bind(order.nDec)
                .Bind(order.nObjectType);
            if (!insert.Run())
                return false;
        }
        return true;
    });
}

bool CPresetDataBase::Delete(const CPreInstallTask& preset)
{
    return m_db.InTransaction([&] {
        return CSQLiteQuery(m_db, "delete from PresetOrder where preset_id=?").Bind(preset.id).Run() &&
               CSQLiteQuery(m_db, "delete from PresetTask where id=?").Bind(preset.id).Run();
    });
}

std::optional<std::vector<CPreInstallTask>> CPresetDataBase::Load()
{
    // Held across the list query and the order queries that follow, so both belong to one locked
    // read.
    std::scoped_lock guard(m_db.Lock());
    auto loaded = LoadNamedItems<CPreInstallTask>(m_db, "select id, name from PresetTask order by nOrder");
    if (!loaded)
        return std::nullopt;
    for (CPreInstallTask& preset : *loaded) {
        CSQLiteQuery orders(m_db, kSelectOrders);
        orders.Bind(preset.id);
        while (orders.Next()) {
            CGroupOrder& order = preset.orders.emplace_back();
            orders.Read(order.chBrokerID);
            orders.Read(order.chAccountID);
            orders.Read(order.chCode);
            orders.Read(order.chMarket);
            orders.Read(order.chObjectName);
            order.chSide = orders.Code();
            order.chOCFlag = orders.Code();
            order.chAdditionFlag = orders.Code();
            order.orderVolume = orders.Int64();
            order.nPriceMode = orders.Int();
            order.nPriceUnits = orders.Int();
            order.dOrderPrice = orders.Double();
            order.nDec = orders.Int();
            order.nObjectType = orders.Int();
            // Needs chMarket, so it comes after the reads.
            order.SetMarket(order.chMarket.str());
            // Numbered by position in the vector, starting at 0, rather than read from the column.
            order.nSN = static_cast<int>(preset.orders.size()) - 1;
        }
    }
    return loaded;
}

// The list is emptied before anything can fail, so a failed opening never leaves presets of an
// earlier file. If the tables cannot be made the store is closed again, and Save and Remove then
// refuse because they ask IsOpen.
bool CPresetBatches::Open(const Path& file)
{
    m_presets.clear();
    if (!m_store.Open(file, {"批单组合", "批单组合需重新建立。"}))
        return false;
    if (!m_store.CreateTables()) {
        m_store.Close();
        return false;
    }
    if (auto loaded = m_store.Load())
        m_presets = std::move(*loaded);
    return true;
}

void CPresetBatches::Close()
{
    m_store.Close();
    m_presets.clear();
}

// The pointer leads into the vector, so do not keep it across a Save, Remove, Open or Close.
const CPreInstallTask* CPresetBatches::Find(std::string_view id) const
{
    const auto found = std::ranges::find(m_presets, id, &CPreInstallTask::id);
    return found == m_presets.end() ? nullptr : &*found;
}

// Reports the first reason that applies. Names are compared exactly, and the preset's own id is
// left out so that it can be saved again under its unchanged name.
std::optional<std::string> CPresetBatches::Check(const CPreInstallTask& preset) const
{
    if (preset.name.empty())
        return "请输入批单组合名称";
    if (preset.name.find(';') != std::string::npos)
        return "批单组合名称不能含有';'";
    const auto same = std::ranges::find_if(
        m_presets, [&](const CPreInstallTask& other) { return other.name == preset.name && other.id != preset.id; });
    if (same != m_presets.end())
        return Format("已有名为\"%s\"的批单组合", preset.name);
    if (preset.orders.empty())
        return "批单组合中没有委托，请先加入委托";
    return std::nullopt;
}

std::optional<std::string> CPresetBatches::Save(CPreInstallTask preset)
{
    // The new id goes into this by-value copy only; the caller's preset does not receive it.
    if (preset.id.empty())
        preset.id = UuidToString(UuidCreate());
    if (auto refused = Check(preset))
        return refused;
    auto place = std::ranges::find(m_presets, preset.id, &CPreInstallTask::id);
    // For a new preset the search ends at end(), so the index equals the list size: with 3 presets
    // kept, the new one is stored at place 3.
    const int index = static_cast<int>(place - m_presets.begin());
    if (!m_store.IsOpen() || !m_store.Save(preset, index))
        return std::string(kPresetSaveFailed);
    // Memory changes only after the store accepted the preset, so a failed save leaves the list as
    // it was.
    if (place == m_presets.end())
        m_presets.push_back(std::move(preset));
    else
        *place = std::move(preset);
    return std::nullopt;
}

// An unknown id counts as success, since there is nothing to remove. The list entry is erased only
// after its rows are gone.
std::optional<std::string> CPresetBatches::Remove(std::string_view id)
{
    const auto place = std::ranges::find(m_presets, id, &CPreInstallTask::id);
    if (place == m_presets.end())
        return std::nullopt;
    if (!m_store.IsOpen() || !m_store.Delete(*place))
        return std::string(kPresetSaveFailed);
    m_presets.erase(place);
    return std::nullopt;
}

// The orders come from `ticked`; `preset` only lends its name. The batch keeps a pointer to `all`,
// which must therefore outlive it.
std::shared_ptr<CTask> BuildPresetBatch(const DeskQuotes& quotes, const CPreInstallTask& preset,
                                        std::span<const CGroupOrder> ticked, CAccount& all,
                                        const AccountDirectory& accounts)
{
    auto task = std::make_shared<CTask>();
    for (const CGroupOrder& line : ticked) {
        CGroupOrder order = line.WithoutOrders();
        // Must precede the login check and the volume limit, as it finds the account and brings
        // the position figures up to date.
        RefreshPresetOrder(quotes, order, accounts);
        if (!order.pAccount || order.pAccount->GetLoginState() != kLoggedIn)
            continue;
        // A sale and a close never ask for more than the position has; a buy and an open are the broker's to check.
        const bool bounded = order.ClosesFutures() || (!IsBuySide(order.chSide) && order.chOCFlag != OFFSET_OPEN);
        // Opening a short is a sale but uses up no position, so it is not limited here. A sale of
        // 1000 with 600 available becomes 600; with 0 available, the check below drops it.
        if (bounded)
            order.orderVolume = std::min(order.orderVolume, order.availableVolume);
        if (order.orderVolume <= 0)
            continue;
        // Renumbered without gaps: if the second of three orders is dropped, the third gets 1.
        order.nSN = static_cast<int>(task->groupOrders.size());
        order.bIsSelected = true;
        // Keeps the volume the preset asked for, even when the order itself was cut: target 1000,
        // order 600.
        order.iTargetVolume = line.orderVolume;
        task->groupOrders.push_back(std::move(order));
    }
    if (task->groupOrders.empty())
        return nullptr;
    task->pAccount = &all;
    task->chAccountID = all.GetAccountID();
    task->chAccountName = all.DisplayName();
    task->chAllocName = Format("批单组合(%s)", preset.name);
    task->chPrimitiveAllocName = task->chAllocName;
    task->szCombinationName = preset.name;
    std::string code, market;
    if (task->GetSingleSecurity(quotes, code, market)) {
        // One security: the execute window prices it as a single-security batch.
        task->chCode = code;
        task->chMarket = market;
        task->chObjectName = task->groupOrders.front().chObjectName;
    }
    // Called once the orders are in place, because skipped lines can change the batch's side; a
    // mixed preset may be left with sales only.
    task->UpdateSide();
    task->nSelectedGroupOrderItems = static_cast<int>(task->groupOrders.size());
    return task;
}

}  // namespace tt::trading::groupaccounts
