#pragma once

// The pages of the option ticket: the common query lists with option columns and the few rules of their own.

#include "frameworkapi/ui/Guid.h"
#include "trading/tickets/common/api/CancelPage.h"
#include "trading/tickets/common/api/HistoryList.h"

namespace tt::trading::option {

/// The orders that can still be cancelled.
class TT_API OptionCancelList : public CancelPage<QueryList<tagAns_Fun1340>> {
public:
    explicit OptionCancelList(TicketAccount& account);

protected:
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;

private:
    std::optional<COLORREF> ColorOf(const tagAns_Fun1340& order) const override;
    bool SkipsQuestion(bool all) const override;

    VQCtrlGroup_Item *m_cancel = nullptr, *m_reprice = nullptr, *m_cancelAll = nullptr;
};

/// Today's orders.
class TT_API OptionOrderList : public QueryList<tagAns_Fun1336> {
public:
    explicit OptionOrderList(TicketAccount& account);

private:
    std::optional<COLORREF> ColorOf(const tagAns_Fun1336& order) const override;
};

/// Today's deals; the records of cancels are left out.
class TT_API OptionFillList : public QueryList<tagAns_Fun1342> {
public:
    explicit OptionFillList(TicketAccount& account);

private:
    bool Shows(const tagAns_Fun1342& deal) const override;
    std::optional<COLORREF> ColorOf(const tagAns_Fun1342& deal) const override;
};

/// The deals of a range of days.
class TT_API OptionHistoryFillList : public HistoryList<tagAns_Fun1339, OptionHistoryParam> {
public:
    explicit OptionHistoryFillList(TicketAccount& account);

private:
    bool Shows(const tagAns_Fun1339& deal) const override;
};

/// The positions at live prices under the funds of the account.
class TT_API OptionPositionList : public QueryList<tagAns_Fun1335_1> {
public:
    /// The positions come in the answer to the funds, which is the query asked.
    explicit OptionPositionList(TicketAccount& account);

private:
    void OnDestroy() override;
    void Reload() override;
    void LayOutBands(CDC& dc, CRect& area) override;

    void DrawFunds(CDC& dc, const CRect& panel) const;

    QuoteSubscription m_subscription;
};

/// The positions that may be exercised today, and their exercise.
class CVQList_ExerRight : public QueryList<tagAns_Fun1335_1> {
public:
    explicit CVQList_ExerRight(TicketAccount& account);

private:
    int OnCreate() override;
    void Request() override;
    void Reload() override;
    bool Shows(const tagAns_Fun1335_1& position) const override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    void ShowSelected();
    void Exercise();

    int m_quantity = 0;
    VQCtrlGroup_Item *m_contract = nullptr, *m_available = nullptr, *m_strike = nullptr, *m_quantityCaption = nullptr,
                     *m_quantityItem = nullptr, *m_unit = nullptr, *m_exercise = nullptr;
};

/// The underlying securities of covered calls, and their locking and unlocking.
class CVQList_CoverTick : public QueryList<tagAns_Fun1343> {
public:
    explicit CVQList_CoverTick(TicketAccount& account);

private:
    int OnCreate() override;
    void Reload() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    void ShowSelected();
    void OpenLockDialog();

    VQCtrlGroup_Item *m_security = nullptr, *m_available = nullptr, *m_lock = nullptr;
};

/// The stock account that backs an option account's covered calls: the first stock account of its group, as the home
/// page lists them; none for an account without a group.
std::optional<ACCTINFO> CoveringStockAccount(std::span<const ACCTINFO> accounts, const ACCTINFO& option);

}  // namespace tt::trading::option
