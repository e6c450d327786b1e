#pragma once

// The pages of the position operation panel: the basket order panels with their member lists, the ETF order panels,
// and the position's orders, deals and holdings.

#include "frameworkapi/miniquote/MiniMap.h"
#include "frameworkapi/ui/Application.h"
#include "trading/arbitrage/fundarbitrage/Module.h"
#include "trading/arbitrage/fundarbitrage/Records.h"
#include "trading/core/api/DataMgr.h"
#include "trading/tickets/common/api/WndBase.h"

#include <optional>
#include <tuple>

namespace tt::trading::fundarbitrage {

/// From a member list to its basket order panel: wParam the command.
inline constexpr UINT WM_MUSTER_COMMAND = 0x5244;
/// The commands of the basket pages.
enum MusterCommand : UINT {
    CMD_SETTINGS = 2009,
    CMD_CANCEL_ALL = 2022,
    CMD_REORDER_ALL = 2023,
    CMD_CANCEL = 2024,
    CMD_REORDER = 2027,
    CMD_BUY_BASKET = 2030,
    CMD_SELL_BASKET = 2031,
    CMD_CREATE_ETF = 2032,
    CMD_CHASE = 2035,
};

/// The component legs of the current position, through a filter.
class CVQList_ETFMusterBase : public CVQList_Base {
public:
    CVQList_ETFMusterBase(const DeskServices& desk, bool buying);
    /// Which legs show.
    enum Filter : int { FILTER_ALL, FILTER_UNFINISHED, FILTER_CASH, FILTER_SHORT_BOOK, FILTER_INVENTORY, FILTER_KEPT };
    static bool Passes(const TLLEG& leg, int filter);
    void FillRows();
    const TLLEG* SelectedLeg() const { return GetItemData<TLLEG>(GetCursorLine()); }

private:
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void Forward(UINT command);
    void UseInventory();

    DeskServices m_desk;
    bool m_buying;
    int m_filter = FILTER_UNFINISHED;
    int m_useStock = 0;
    std::vector<VQCtrlGroup_Item*> m_filters;
    VQCtrlGroup_Item *m_stockCheck = nullptr, *m_settings = nullptr, *m_count = nullptr;
};

/// The legs of a premium position, which buys them.
class CVQList_ETFMusterBuy : public CVQList_ETFMusterBase {
public:
    explicit CVQList_ETFMusterBuy(const DeskServices& desk) : CVQList_ETFMusterBase(desk, true) {}
};

/// The legs of a discount position, which sells them.
class CVQList_ETFMusterSale : public CVQList_ETFMusterBase {
public:
    explicit CVQList_ETFMusterSale(const DeskServices& desk) : CVQList_ETFMusterBase(desk, false) {}
};

/// "买入篮子(F1)" and "卖出篮子(F2)": the member list, the price rules, and the basket's buttons.
class CVQWnd_ETFMuster : public CVQWnd_Base {
public:
    CVQWnd_ETFMuster(const DeskServices& desk, bool buying);

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void Command(UINT command);
    void CancelOrders(bool selectedOnly);
    void ReorderAll();
    void ApplyPriceRule();
    void FollowHead();

    bool OnCommand(UINT id, LPARAM) override;

    DeskServices m_desk;
    bool m_buying;
    std::unique_ptr<CVQList_ETFMusterBase> m_owned;
    CVQList_ETFMusterBase& m_list;
    int m_priceMode = 0, m_priceOffset = 7, m_chase = 0, m_interval = 15;
    VQCtrlGroup_Item *m_modeLabel = nullptr, *m_mode = nullptr, *m_offset = nullptr, *m_chaseCheck = nullptr,
                     *m_intervalItem = nullptr, *m_seconds = nullptr, *m_countLine = nullptr;
    std::vector<VQCtrlGroup_Item*> m_buttons;
    VQCtrlGroup_Item *m_buy = nullptr, *m_sell = nullptr, *m_create = nullptr;
    std::array<VQCtrlGroup_Item*, 4> m_cancelButtons{};
};

/// The automatic price of the ETF leg's order, in 1/10000 yuan: the first level of the side that the order takes at
/// which it reaches `price` (yuan), a bid at or below it for a sale, an ask at or above it for a purchase; none where
/// no level does.
std::optional<int> AutomaticPrice(const BookSide& side, double price, bool sells);

/// "买入ETF(F1)" and "卖出ETF(F2)": the ETF leg's orders, its order entry and its intraday chart.
class CVQList_ETFBSBase : public CVQList_Base {
public:
    CVQList_ETFBSBase(const DeskServices& desk, bool buying) : m_desk(desk), m_buying(buying) {}
    void SetArbitrageMode(bool premium);
    void SetEtfCode(std::string_view code, std::string_view market, bool takePrice);

private:
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    /// A column dropped on another changes places with it.
    void OnAdjustHeadOrder(int from, int to) override;

    void ShowOrders();
    void Order(bool redeem);
    void Share(int divisor);
    void CancelOrders(bool all);
    void RequestMaxQuantity();
    std::shared_ptr<IDataMgr> OwnerQueries() const;
    void OnChartPrice(const stock_hq& quote, int field);
    int Gap(const TLLEG& etf, const ETFTLHEAD& head) const;

    DeskServices m_desk;
    bool m_buying;
    bool m_premium = true;
    int m_filter = 1, m_useStock = 0, m_autoPrice = 0, m_noConfirm = 0;
    double m_quantity = 0, m_price = 0, m_askedPrice = 0;
    int m_gap = 0;
    /// The ETF leg's holding and fills when the most that may be ordered was last asked: the broker's figure holds
    /// only until they change.
    std::tuple<double, double, double, int> m_askedHolding{-1, -1, -1, -1};
    FixedText<32> m_code;
    FixedText<4> m_market;
    CVQWnd_MiniMap m_chart;
    VQCtrlGroup_Item *m_title = nullptr, *m_orderedTotal = nullptr, *m_filledTotal = nullptr, *m_quantityItem = nullptr,
                     *m_priceItem = nullptr, *m_quantityLabel = nullptr, *m_priceLabel = nullptr, *m_auto = nullptr,
                     *m_noConfirmItem = nullptr, *m_stockItem = nullptr;
    std::vector<VQCtrlGroup_Item*> m_filters, m_cancelButtons, m_shares, m_orderButtons;
    std::array<VQCtrlGroup_Item*, 3> m_figures{};
};

/// The ETF page of a discount position, which buys the ETF and redeems it.
class CVQList_ETFBSBuy : public CVQList_ETFBSBase {
public:
    explicit CVQList_ETFBSBuy(const DeskServices& desk) : CVQList_ETFBSBase(desk, true) {}
};

/// The ETF page of a premium position, which sells the created ETF.
class CVQList_ETFBSSale : public CVQList_ETFBSBase {
public:
    explicit CVQList_ETFBSSale(const DeskServices& desk) : CVQList_ETFBSBase(desk, false) {}
};

/// The position's orders, deals or holdings, as the position keeps them. The order and deal pages also ask the
/// account for today's orders or deals while they are shown, and then list those.
class CVQList_PositionRows : public CVQList_Base {
public:
    enum Kind { ORDERS, DEALS, HOLDINGS };
    CVQList_PositionRows(const DeskServices& desk, Kind kind);

    /// How often a shown order or deal page asks the account.
    static constexpr int kPollInterval = 1500;

private:
    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void Reload();
    bool PollsAccount() const { return m_kind != HOLDINGS; }
    QueryId AccountQuery() const;
    void AskAccount();
    void ShowAccountRows();

    DeskServices m_desk;
    Kind m_kind;
    Timer m_poll;
    bool m_listsAccount = false;  ///< the rows are the account's answer, not the position's own
    int m_showAll = 1;
    std::array<VQCtrlGroup_Item*, 2> m_modes{};
};

}  // namespace tt::trading::fundarbitrage
