#pragma once

// Accounts and quotes of our own, so that the batch engine can be driven without a broker.

#include "base/Files.h"
#include "support/trading/TestQuotes.h"
#include "trading/accounts/groupaccounts/Account.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/accounts/groupaccounts/Module.h"
#include "trading/accounts/groupaccounts/Records.h"
#include "trading/accounts/groupaccounts/TaskManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>

namespace tt::trading::groupaccounts::testing {

class FakeAccount : public CAccount {
public:
    /// An account of no desk: no order finds it by broker and id, and only orders made with it reach it.
    explicit FakeAccount(std::string id, int broker = 8801, int type = ACCOUNT_STOCK)
        : m_id(std::move(id)), m_broker(broker), m_type(type)
    {
    }
    /// One of the test desk's accounts, listed where the orders of its batches find theirs by broker and id, as they
    /// find the desk's own.
    FakeAccount(AccountDirectory& desk, std::string id, int broker = 8801, int type = ACCOUNT_STOCK)
        : FakeAccount(std::move(id), broker, type)
    {
        m_desk = &desk;
        desk.Add(this);
    }
    ~FakeAccount() override
    {
        if (m_desk)
            m_desk->Remove(this);
    }
    FakeAccount(const FakeAccount&) = delete;
    FakeAccount& operator=(const FakeAccount&) = delete;

    int GetAccountType() const override { return m_type; }
    std::string GetAccountID() const override { return m_id; }
    std::string GetAccountName() const override { return "户" + m_id; }
    int GetBrokerID() const override { return m_broker; }
    std::string GetBrokerName() const override { return "模拟券商"; }
    int GetLoginState() const override { return loginState; }
    bool IsLinkUsable() const override { return linkUsable; }
    bool HasShareholderAccount(std::string_view, std::string_view market) const override
    {
        return !marketsWithoutHolder.contains(std::string(market));
    }
    std::optional<std::string> TradeRefusal(std::string_view, std::string_view) const override { return refusal; }
    std::optional<FundRow> GetFundRow(char) const override { return funds; }
    std::optional<PositionRow> FindPosition(std::string_view code, std::string_view) const override
    {
        const auto found = positions.find(std::string(code));
        return found == positions.end() ? std::nullopt : std::optional(found->second);
    }
    bool SendOrders(std::span<COrderItem* const> orders) override
    {
        if (onSend)
            onSend();
        for (const COrderItem* order : orders)
            sent.push_back(*order);
        return acceptsOrders;
    }
    bool CancelOrder(const COrderItem& order) override
    {
        if (!acceptsCancels)
            return false;
        cancelled.push_back(order);
        return true;
    }

    int loginState = kLoggedIn;
    bool linkUsable = true;
    bool acceptsOrders = true;
    /// Cleared, the account cannot send a cancel yet: as one logged in whose list of the day's orders has not come.
    bool acceptsCancels = true;
    std::optional<FundRow> funds;
    std::set<std::string> marketsWithoutHolder;
    /// What the trading core's check of the account says of any order from it now; nothing when it may trade.
    std::optional<std::string> refusal;
    std::map<std::string, PositionRow> positions;
    std::vector<COrderItem> sent;
    std::vector<COrderItem> cancelled;
    std::function<void()> onSend;

private:
    AccountDirectory* m_desk = nullptr;
    std::string m_id;
    int m_broker;
    int m_type;
};

/// A group of fake accounts with the shares that the user set.
class FakeGroup : public CAccount {
public:
    FakeGroup(std::string name, std::vector<CAccount*> members, bool all = false)
        : m_name(std::move(name)), m_members(std::move(members)), m_all(all)
    {
    }

    int GetAccountType() const override { return 0; }
    std::string GetAccountID() const override { return m_name; }
    std::string GetAccountName() const override { return m_name; }
    int GetBrokerID() const override { return 0; }
    std::string GetBrokerName() const override { return {}; }
    int GetLoginState() const override { return kLoggedIn; }
    bool IsGroup() const override { return true; }
    bool IsAllGroup() const override { return m_all; }
    std::vector<CAccount*> Members() const override { return m_members; }
    int GetAccountCount() const override { return static_cast<int>(m_members.size()); }
    double MemberPercent(const CAccount& member) const override
    {
        const auto found = percents.find(&member);
        return found == percents.end() ? 0 : found->second;
    }
    std::optional<FundRow> GetFundRow(char) const override { return std::nullopt; }
    std::optional<PositionRow> FindPosition(std::string_view, std::string_view) const override { return std::nullopt; }
    bool SendOrders(std::span<COrderItem* const>) override { return false; }
    bool CancelOrder(const COrderItem&) override { return false; }

    std::map<const CAccount*, double> percents;

private:
    std::string m_name;
    std::vector<CAccount*> m_members;
    bool m_all;
};

/// A group order of an account for a buy of 600000.
inline CGroupOrder Share(CAccount& account, std::int64_t volume, double price = 10.0)
{
    CGroupOrder order;
    order.pAccount = &account;
    order.chAccountID = account.GetAccountID();
    order.chBrokerID = std::to_string(account.GetBrokerID());
    order.chCode = "600000";
    order.chMarket = "SH";
    order.chSide = 'B';
    order.orderVolume = volume;
    order.dOrderPrice = price;
    return order;
}

/// A desk of its own (its accounts, the registry over them and the desk over that) with a counter file of its own,
/// and the builders of the brokers' answers.
class BatchFixture : public ::testing::Test {
protected:
    BatchFixture()
    {
        m_manager.SetCounter(std::make_unique<OrderGroupCounter>("00E", m_counterFile));
        m_quotes.facts["600000"] = {.tradingDate = 20260105, .name = "浦发银行", .decimals = 2, .lotSize = 100};
    }
    // Removed through the file functions, which drop a save of the counters that still waits to be written: else it
    // would land after the removal and the next test's batches would count on from this one's.
    ~BatchFixture() override { EXPECT_TRUE(RemoveFile(m_counterFile)); }

    std::shared_ptr<CTask> Batch(std::initializer_list<CGroupOrder> shares)
    {
        auto task = std::make_shared<CTask>();
        task->chCode = "600000";
        task->chMarket = "SH";
        for (const CGroupOrder& share : shares)
            task->groupOrders.push_back(share);
        return task;
    }

    struExchangeOrderInfo Report(const COrderItem& order, std::string_view contract, std::string_view result = "0")
    {
        struExchangeOrderInfo report;
        report.nSerial = ++m_serial;
        report.nDate = 20260105;
        report.szResult = result;
        report.szCode = order.chCode.view();
        report.cDirection = order.chSide;
        report.nOrderQty = static_cast<int>(order.orderVolume);
        report.nOrderPrice = static_cast<int>((order.dOrderPrice + 0.00005) * 10000);
        report.szOrderGroup = order.chBatchNO.view();
        report.szContractNo = contract;
        report.cMarket = TRADE_MARKET_SH;
        return report;
    }

    DealRow Fill(const COrderItem& order, std::string_view contract, std::string_view number, std::int64_t volume)
    {
        DealRow deal;
        deal.chOrderNumber = contract;
        deal.chDealNumber = number;
        deal.nTradeDate = 20260105;
        deal.chCode = order.chCode.view();
        deal.chMarket = order.chMarket.view();
        deal.chSide = order.chSide;
        deal.chOrderGroup = order.chBatchNO.view();
        deal.dPrice = order.dOrderPrice;
        deal.volume = volume;
        deal.chAccountID = order.chAccountID.view();
        return deal;
    }

    Path m_counterFile =
        std::filesystem::temp_directory_path() / ("OrderGroupBatch-" + std::to_string(::getpid()) + ".ini");
    TestQuotes m_quotes;
    /// The test's accounts are listed here (`FakeAccount(m_accounts, ...)`).
    AccountDirectory m_accounts;
    CTaskManager m_manager{m_accounts, m_quotes};
    /// Not started: its windows find the test's batches, and no account of its own.
    CGroupAccountsDesk m_desk{m_manager};
    const DeskServices m_services{.desk = m_desk, .tasks = m_manager, .accounts = m_accounts, .quotes = m_quotes};
    int m_serial = 0;
};

}  // namespace tt::trading::groupaccounts::testing
