#pragma once

// The seven panes of the "期现套利" view: the basket list, the new-order pane with its account strip, the futures
// quotes, the market charts, the positions, the selected position's rows, and the closing summary.

#include "charts/analysis/api/BoardSettings.h"
#include "charts/analysis/api/PanelLook.h"
#include "frameworkapi/miniquote/MiniCompareMap.h"
#include "trading/arbitrage/indexarbitrage/api/CombMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/MainView.h"
#include "trading/arbitrage/indexarbitrage/api/Module.h"
#include "trading/arbitrage/indexarbitrage/api/Records.h"
#include "trading/arbitrage/indexarbitrage/desk/ArbLists.h"
#include "trading/core/api/HeldAccount.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tt::trading {
class CKCDMgr;
}

namespace tt::trading::indexarbitrage {

/// The ground of the futures, market and basket panes: a blue strip at the right and a framed pale field.
void PaintPaneGround(CDC& dc, const CRect& client, bool stripAtBottom = false);

/// A list of what one of the plug-in's managers holds: it registers with the manager once it is created, and hears
/// only the manager's notice, whose lParam says what changed.
template <class Manager, WPARAM kNotice>
class CVQList_Managed : public CVQList_Base {
protected:
    explicit CVQList_Managed(Manager& manager) : m_manager(manager) {}
    int OnCreate() override
    {
        if (CVQList_Base::OnCreate() < 0)
            return -1;
        m_manager.RegObserver(GetSafeHwnd());
        return 0;
    }
    /// Takes what changed in the manager; the list is drawn again after it.
    virtual void OnManagerChanged(LPARAM change) = 0;

    Manager& m_manager;

private:
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) final
    {
        if (wParam != kNotice)
            return;
        OnManagerChanged(lParam);
        Invalidate();
    }
};

/// One family's index and contracts.
class CVQList_IFInfo : public CVQList_Managed<CFutMgr, NOTICE_FUT_CHANGED> {
public:
    CVQList_IFInfo(CFutMgr& futures, int family);
    /// Makes the line under the cursor the viewed contract, whatever it shows.
    void ViewCursorLine();

private:
    int OnCreate() override;
    void OnManagerChanged(LPARAM change) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDblClkOnListRecord(int line) override;

    int m_family;
    int m_lastRecord = -1;
};

/// "期货信息": the three families on the tabs "IF报价", "IH报价", "IC报价".
class CVQWnd_FutInfo : public CVQWnd_Base {
public:
    explicit CVQWnd_FutInfo(const DeskServices& desk);

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void ShowPage(int page) override;
    void OnShowWindow(bool shown) override;
    void OnDraw(CDC& dc) override;

    std::array<CVQList_IFInfo, 3> m_lists;
    int m_shown = 0;
};

/// The intraday chart of the viewed contract, as minutes or as ticks.
class CVQWnd_FSZS : public charts::CVQWnd_PanelChart {
public:
    explicit CVQWnd_FSZS(const DeskQuotes& quotes);
    /// Shows a contract; an unknown one, or none, shows the default security.
    void Bind(std::string_view code, std::string_view market);

private:
    int OnCreate() override;
    void OnPopupRMenu_Chart(CWnd*, UINT, CPoint) override {}

    const DeskQuotes& m_quotes;
};

/// The holder of the intraday chart; it keeps the chart fresh while it is shown.
class CVQWnd_RealChart : public CVQWnd {
public:
    enum Mode : int { MODE_INTRADAY = 2, MODE_TICKS = 3 };
    explicit CVQWnd_RealChart(const DeskQuotes& quotes) : m_chart(quotes) {}
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    void Bind(std::string_view code, std::string_view market);
    CVQWnd_FSZS& Chart() { return m_chart; }

private:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnTimer(UINT id) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;

    CVQWnd_FSZS m_chart;
    std::string m_code, m_market;
    int m_mode = MODE_INTRADAY;
    bool m_busy = false;
};

/// "行情走势": the viewed contract's intraday and tick charts, and its basis against the index.
class CVQWnd_HQMonitor : public CVQWnd_Base {
public:
    explicit CVQWnd_HQMonitor(const DeskServices& desk) : m_futures(desk.futures), m_holder(desk.quotes) {}
    /// The index that a contract is compared with: by its family's prefix.
    static std::string_view IndexOf(std::string_view contract);
    CVQWnd_RealChart& Holder() { return m_holder; }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void ShowPage(int page) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC& dc) override;

    CFutMgr& m_futures;
    CVQWnd_RealChart m_holder;
    CVQWnd_MiniCompareMap m_compare;
    bool m_bound = false;
};

/// The baskets of the basket store.
class CVQList_CombHead : public CVQList_Managed<CCombMgr, NOTICE_COMB_CHANGED> {
public:
    explicit CVQList_CombHead(CCombMgr& baskets);
    bool OnVQProcessor(UINT command, CommandValue argument) override;

private:
    void OnManagerChanged(LPARAM change) override;
    void OnChangedSelectItem(int line) override;
    void OnRButtonDown(UINT flags, CPoint point) override;

    int m_lastRecord = -1;
};

/// "组合头信息": the basket list with "+ 新建组合", "修改" and "删除".
class CVQWnd_CombHead : public CVQWnd_Base {
public:
    explicit CVQWnd_CombHead(const DeskServices& desk) : m_desk(desk), m_list(desk.baskets) {}

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC& dc) override;

    std::optional<COMBITEM> Selected() const;
    /// The selected basket, which the user may change; a system basket is refused with `refusal` of its name.
    std::optional<COMBITEM> UserSelected(std::string_view refusal);
    void ModifySelected();
    void DeleteSelected();

    DeskServices m_desk;
    CVQList_CombHead m_list;
    VQCtrlGroup_Item *m_title = nullptr, *m_new = nullptr, *m_modify = nullptr, *m_delete = nullptr;
};

/// The strip of the stock-side and futures accounts with their funds.
class CVQWnd_AcctInfo : public CVQWnd_Base {
public:
    explicit CVQWnd_AcctInfo(const DeskServices& desk);
    ~CVQWnd_AcctInfo() override;

    static constexpr int kOneRowHeight = 30;

    /// One row while the two sides and their total fit beside each other, else the futures side under the stock side.
    /// Given only one row, the strip leaves the total out where it has no room.
    int HeightFor(int width) const;
    /// Told when the funds shown change the strip's height at its width.
    std::function<void()> onHeightChanged;

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC& dc) override;
    void OnTimer(UINT id) override;

    void ChooseStockAccount();
    void ChooseFuturesAccount();
    void Chosen();
    void ShowStockFunds();
    void ShowFuturesFunds();
    void FillChoosers(int accountType);
    /// The sides at the two ends of one row, and the total between them where it has room.
    struct OneRow {
        int futuresFunds = 0;
        CRect total;
        bool totalFits = false;
    };
    OneRow LayOneRow(int width) const;
    void PlaceInOneRow(int width, const OneRow& row);
    void PlaceInTwoRows(int width);
    void FundsChanged();

    DeskServices m_desk;
    VQCtrlGroup_Item *m_stockLabel = nullptr, *m_stockChooser = nullptr, *m_stockFunds = nullptr, *m_futLabel = nullptr,
                     *m_futChooser = nullptr, *m_futFunds = nullptr, *m_total = nullptr;
    int m_stockIndex = 0, m_futIndex = 0;
    int m_confirmedStock = 0, m_confirmedFut = 0;
    /// What each chooser shows, found again when the lists change; the confirmed indexes serve once it has gone.
    HeldAccount m_heldStock, m_heldFut;
    int m_stockCount = 0;
    double m_futEquity = 0;
    std::array<int, 2> m_linkStatus{3, 3};
};

/// The legs of the current basket, row 0 the futures contract.
class CVQList_CombDetail : public CVQList_Managed<CCombMgr, NOTICE_COMB_CHANGED> {
public:
    explicit CVQList_CombDetail(CCombMgr& baskets);

private:
    void OnManagerChanged(LPARAM change) override;
};

/// "组合明细": the basket against the arbitrage contract, its sizing and the "开仓" button.
class CVQWnd_CombDetail : public CVQWnd_Base {
public:
    explicit CVQWnd_CombDetail(const DeskServices& desk);

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC& dc) override;

    void BasketsReloaded();
    void BasketSelected();
    void FiguresRefreshed();
    /// Shows the spot amount or copies that the automatic matching gave.
    void ShowMatchedSpot();
    void ContractsRefreshed(bool picked);
    void BasketChosen();
    void ContractChosen();
    void LotsTyped();
    void CopiesTyped();
    void AmountTyped();
    void MatchingToggled();
    void ApplyMatchingText();
    void OpenPosition();
    bool IsWeightBasket() const;

    DeskServices m_desk;
    CVQWnd_AcctInfo m_accounts;
    CVQList_CombDetail m_list;
    int m_basketIndex = 0, m_contractIndex = 0, m_reverse = 0;
    double m_lots = 1.0, m_copies = 1.0, m_amount = 1.0;
    int m_autoMatch = 1;
    double m_takenLots = 1.0, m_takenCopies = 0.1, m_takenAmount = 0.0;
    int m_classify = 1;
    int m_basketKind = 0;
    std::vector<COMBITEM> m_baskets;
    std::vector<FUTROW> m_contracts;
    int m_focusResets = 0;
    VQCtrlGroup_Item *m_title = nullptr, *m_basketChooser = nullptr, *m_contractChooser = nullptr, *m_buyMark = nullptr,
                     *m_vs = nullptr, *m_sellMark = nullptr, *m_reverseCheck = nullptr, *m_modeLabel = nullptr,
                     *m_settings = nullptr, *m_lotsLabel = nullptr, *m_lotsEdit = nullptr, *m_lotsUnit = nullptr,
                     *m_spotLabel = nullptr, *m_copiesEdit = nullptr, *m_amountEdit = nullptr, *m_spotUnit = nullptr,
                     *m_matchCheck = nullptr, *m_summary = nullptr, *m_open = nullptr, *m_refresh = nullptr;
    /// Caption, value and unit of "指数基差", "期现敞口" and "盘口基差".
    struct FigureLine {
        VQCtrlGroup_Item *caption = nullptr, *value = nullptr, *unit = nullptr;
    };
    FigureLine m_indexBasis, m_exposure, m_bookBasis;
};

/// "已开仓套利单": the positions of the current accounts.
class CVQWnd_ArbHead : public CVQWnd_Base {
public:
    explicit CVQWnd_ArbHead(const DeskServices& desk) : m_desk(desk), m_list(desk.positions) {}

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    DeskServices m_desk;
    CVQList_ArbHead m_list;
    VQCtrlGroup_Item *m_title = nullptr, *m_unit = nullptr;
};

/// The selected position's legs, working orders, deals and orders, and what acts on them.
class CVQWnd_ArbDetail : public CVQWnd_Base {
public:
    explicit CVQWnd_ArbDetail(const DeskServices& desk);
    ~CVQWnd_ArbDetail() override;
    /// Turns to " 可撤单 "; false before the tabs exist.
    bool ShowCancelPage();

    enum Page : int { PAGE_WORKING = 1, PAGE_ORDERS = 3, PAGE_DEALS = 4, PAGE_LEGS = 5 };

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void ShowPage(int page) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

    void Reload();
    void RelabelStockButton();
    void OpenTicket(int accountType);
    void Reorder();
    void SelectAll();
    void CancelAndChase();
    void Cancel();

    DeskServices m_desk;
    CVQList_ArbDetail m_legs;
    CVQList_ArbKCD m_working;
    CVQList_ArbMade m_deals;
    CVQList_ArbOrder m_orders;
    std::unique_ptr<CKCDMgr> m_kcd;
    int m_selectAll = 0;
    VQCtrlGroup_Item *m_stockTicket = nullptr, *m_futTicket = nullptr, *m_reorder = nullptr, *m_adjust = nullptr,
                     *m_rollover = nullptr, *m_selectAllCheck = nullptr, *m_chase = nullptr, *m_cancel = nullptr;
};

/// "平仓功能界面": the selected position's holdings, exposure and profit, and "平仓".
class CVQWnd_ClosePos : public CVQWnd_Base {
public:
    explicit CVQWnd_ClosePos(const DeskServices& desk) : m_desk(desk) {}

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC& dc) override;

    void Close();

    DeskServices m_desk;
    std::array<VQCtrlGroup_Item*, 3> m_lines{};
    std::array<VQCtrlGroup_Item*, 4> m_captions{};
    VQCtrlGroup_Item* m_button = nullptr;
    int m_futPosition = 0;
    double m_spotValue = 0, m_exposure = 0, m_profit = 0;
    /// False while the position read back has not taken up its orders of the day: its figures are not known yet.
    bool m_known = true;
};

}  // namespace tt::trading::indexarbitrage
