#pragma once

// The desk's pages of "自助查询": the common lists of the stock account with the desk's filters, and a page of working
// orders that cancels the checked ones, or cancels them and orders them again at a price taken from the book.

#include "trading/core/cancelchase/api/KCDMgr.h"
#include "trading/etf/etfdesk/Module.h"
#include "trading/tickets/common/api/RepricingCancelPage.h"
#include "trading/tickets/common/api/TicketWindow.h"

#include <set>

namespace tt::trading::etfdesk {

/// The orders that this terminal sent to the current account since the login, learnt from the order reports.
class ClientOrders {
public:
    explicit ClientOrders(const TicketAccount& account);
    bool Sent(std::string_view code, std::string_view contractNo) const
    {
        return m_sent.contains({std::string(code), std::string(contractNo)});
    }

private:
    std::set<std::pair<std::string, std::string>> m_sent;
};

/// "可撤单查询(F3)": the working orders, narrowed by code and direction, and with its setting on to those of this
/// terminal. "撤  单" cancels the checked orders (the selected one when none is checked) in one request; "撤单补单"
/// cancels the checked ones and orders what was cancelled again at the price that "取价" names.
class CVQList_EtfKCD : public RepricingCancelPage {
public:
    enum DirectionFilter : int { ALL_DIRECTIONS, BUYS_ONLY, SELLS_ONLY };

    CVQList_EtfKCD(TicketAccount& account, const DeskServices& desk);

    void CancelChecked();
    void CancelAndReorder();
    /// Checks or unchecks every line, as "全部选中" does; the account panel clears it when the account changes.
    void CheckAll(bool checked) { m_checkAll.CheckAll(checked); }
    void SetFilter(std::string_view code, DirectionFilter direction);

private:
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void Reload() override;
    bool Shows(const tagAns_Fun1025& order) const override;
    std::optional<COLORREF> ColorOf(const tagAns_Fun1025& order) const override;
    bool SkipsQuestion(bool all) const override;
    CancelQuestion QuestionFor(const tagAns_Fun1025& order) const override { return StockCancelQuestion(order); }

    DeskServices m_desk;
    CKCDMgr m_chase;
    std::optional<ClientOrders> m_client;  ///< while rows are shown with the setting on
    std::string m_code;
    int m_direction = ALL_DIRECTIONS;
    CheckAllBox m_checkAll{m_group, *this};
    VQCtrlGroup_Item *m_codeLabel = nullptr, *m_codeItem = nullptr, *m_directionLabel = nullptr,
                     *m_directionItem = nullptr, *m_refreshItem = nullptr;
    VQCtrlGroup_Item *m_checkAllItem = nullptr, *m_cancel = nullptr, *m_priceLabel = nullptr, *m_priceItem = nullptr,
                     *m_reorder = nullptr;
};

/// Today's orders or deals; with its setting on, only those that this terminal sent.
template <class List, std::int32_t EtfDeskSettings::*localOnly>
class LocalOnlyList : public List {
public:
    LocalOnlyList(TicketAccount& account, const DeskServices& desk) : List(account), m_desk(desk) {}

protected:
    using Row = typename List::RowType;

    void Reload() override
    {
        if (m_desk.Settings().*localOnly)
            m_client.emplace(this->m_account);
        List::Reload();
        m_client.reset();
    }
    /// Whether this terminal sent the order of the row; nothing while the setting is off.
    std::optional<bool> SentHere(const Row& row) const
    {
        if (!m_client)
            return std::nullopt;
        return m_client->Sent(row.szCode.view(), row.szContractNo.view());
    }

private:
    DeskServices m_desk;
    std::optional<ClientOrders> m_client;
};

/// "委托查询(F6)": today's orders, with its setting on those of this terminal only.
class CVQList_EtfOrder : public LocalOnlyList<CVQList_Order, &EtfDeskSettings::localOrdersOnly> {
public:
    using LocalOnlyList::LocalOnlyList;

private:
    bool Shows(const tagAns_Fun1024& order) const override { return SentHere(order).value_or(true); }
};

/// "成交查询(F4)": today's deals; with its setting on those of this terminal, the records of their cancels included.
class CVQList_EtfMade : public LocalOnlyList<CVQList_Made, &EtfDeskSettings::localDealsOnly> {
public:
    using LocalOnlyList::LocalOnlyList;

private:
    bool Shows(const tagAns_Fun1027& deal) const override
    {
        return SentHere(deal).value_or(deal.cOrderCategory == CATEGORY_NORMAL);
    }
};

/// "持仓查询(F5)": the positions, all of them or the ETFs only. A double click names the security for the single order
/// window, and with its setting on also the available quantity.
class CVQList_EtfHoldStock : public CVQList_HoldStock {
public:
    enum Shown : int { ALL_POSITIONS = 1, ETFS_ONLY = 2 };

    CVQList_EtfHoldStock(TicketAccount& account, const DeskServices& desk);
    void SetShown(Shown shown);

    std::function<void(double quantity)> onQuantity = [](double) {};

private:
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    bool Shows(const tagAns_Fun1023_1& position) const override;

    DeskServices m_desk;
    Shown m_shown = ALL_POSITIONS;
    int m_allChecked = 1, m_etfsChecked = 0;
    VQCtrlGroup_Item *m_all = nullptr, *m_etfs = nullptr;
};

/// "自助查询": the account's cancellable orders, orders, deals and positions. "一键平仓" beside the positions hands
/// the account to the multi-account trading, where that is loaded.
class CVQWnd_StockTradeSelf : public CVQWnd_QureyInfo {
public:
    explicit CVQWnd_StockTradeSelf(const DeskServices& desk);

    CVQList_EtfKCD& Cancellable() const { return *static_cast<CVQList_EtfKCD*>(Page(PAGE_CANCEL)); }
    CVQList_EtfHoldStock& Positions() const { return *static_cast<CVQList_EtfHoldStock*>(Page(PAGE_POSITIONS)); }
    /// Shows the lists anew, after a change of the settings that narrow them.
    void ReloadLists();

private:
    void CloseAllPositions();

    TicketAccount& m_account;
};

}  // namespace tt::trading::etfdesk
