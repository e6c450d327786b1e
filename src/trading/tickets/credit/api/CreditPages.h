#pragma once

// The pages that only margin accounts have, which the two-ticket panel shows too.

#include "trading/tickets/common/api/QueryList.h"

namespace tt::trading::credit {

/// The open contracts of one kind.
class TT_API ContractList : public QueryList<tagAns_Fun1067> {
protected:
    ContractList(TicketAccount& account, char kind);

private:
    int OnCreate() override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void Request() override;
    bool Shows(const tagAns_Fun1067& contract) const override { return contract.cContractKind == m_kind; }

    char m_kind;
};

struct TT_API CVQList_FinancingInfo : ContractList {
    explicit CVQList_FinancingInfo(TicketAccount& account) : ContractList(account, CREDIT_FINANCING_BUY) {}
};

struct TT_API CVQList_LiabilitiesInfo : ContractList {
    explicit CVQList_LiabilitiesInfo(TicketAccount& account) : ContractList(account, CREDIT_LENDING_SELL) {}
};

/// The securities that can be traded on credit, with a search by code.
class TT_API CVQList_ObjectCoupon : public QueryList<tagAns_Fun1060> {
public:
    explicit CVQList_ObjectCoupon(TicketAccount& account);

private:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void LayOutBands(CDC& dc, CRect& area) override;
    bool Shows(const tagAns_Fun1060& security) const override { return ContainsText(security.szCode, m_search); }

    std::string m_search;
};

/// The summary of assets and debts.
class TT_API CVQWnd_FundInfo : public CVQWnd {
public:
    explicit CVQWnd_FundInfo(TicketAccount& account) : m_account(account) {}

private:
    int OnCreate() override;
    void OnShowWindow(bool shown) override;
    void OnTimer(UINT id) override;
    void OnDraw(CDC& dc) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Request() const;

    TicketAccount& m_account;
};

}  // namespace tt::trading::credit
