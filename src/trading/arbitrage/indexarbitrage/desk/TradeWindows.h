#pragma once

// The windows of "期现委托", where a wave is prepared, sent and followed: opening a position from the current basket,
// ordering again what a position has not opened, and closing it.

#include "trading/arbitrage/indexarbitrage/api/Waves.h"
#include "trading/arbitrage/indexarbitrage/desk/TradeLegs.h"
#include "trading/tickets/common/api/WndBase.h"

#include <array>
#include <functional>

namespace tt::trading::indexarbitrage {

/// The legs of the wave, with check boxes.
class CVQList_TradeBase : public CVQList_Base {
public:
    explicit CVQList_TradeBase(std::string_view quantityTitle);
    /// Shows legs; `checkAll` checks every line, else the checks of the same codes stay.
    void ShowLegs(std::vector<ARBLEG> legs, bool checkAll);
    /// One entry for each shown leg.
    std::vector<bool> Checks() const;

private:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
};

class CVQWnd_TradeBase : public CVQWnd_Base {
public:
    ~CVQWnd_TradeBase() override;

    /// Confirms the wave, as the confirm button does; false when the user or the checks stopped it. The wave goes
    /// out once its position's file is on disk, and the window follows it from then on.
    bool StartOrders();
    /// Before the dialog closes: saves the positions of a sent wave and lets the order being built go.
    void OnBack();
    bool IsRunning() const { return m_running; }
    const WaveFigures& Figures() const { return m_figures; }
    CVQList_TradeBase& List() { return m_list; }
    /// "返回": the dialog closes.
    std::function<void()> onBack;

protected:
    CVQWnd_TradeBase(const DeskServices& desk, int mode, std::string_view quantityTitle);

    /// Makes the legs and fills the labels; false when the window cannot work (no selected position).
    virtual bool PrepareLegs() = 0;
    virtual bool ConfirmOrders(std::vector<ARBLEG>& legs, const WaveWindow& window, WaveSent sent) = 0;
    /// The window follows a wave that was sent.
    void Started(bool sent, std::vector<ARBLEG> legs);
    virtual void ShowTradeSet();
    virtual void OnRatioChanged() {}

    int OnCreate() override;
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT id) override;
    void OnDraw(CDC& dc) override;

    /// Recomputes the legs' quotes and the figures, and shows the legs of the filter.
    bool RefreshFigures();
    /// Shows the legs of the order being built anew, after a replacement changed them.
    void ReloadLegs();
    /// The legs as the list shows them, each with its check mark in its send flag.
    std::vector<ARBLEG> CheckedLegs() const;
    WaveWindow Window() const;
    /// Shows the labels of the sides by the direction: the futures side sells in a forward opening.
    void ShowSides(bool futuresBuys);
    void StartRefresh();
    /// What a further wave of a position sends, from the position's rows and its index.
    using LegMaker = std::vector<ARBLEG> (*)(std::span<const ARBDETAIL> rows, const FUTROW& index);
    /// Prepares a further wave of the selected position: its labels, the settings of its direction, the sides as the
    /// wave trades them (a close the other way) and the legs that `makeLegs` gives; false without a selected position.
    bool TradeOnSelected(LegMaker makeLegs, bool closing);
    void ChaseOrders();
    void CancelOrders();
    /// Every futures line, or every line of the stock side, takes the check of its box.
    void CheckFutures() { ApplyCheck(true); }
    void CheckStocks() { ApplyCheck(false); }
    void ApplyCheck(bool futures);
    /// "未完成品种" or "全部品种" was chosen.
    void OnLegFilter(bool unfinished);

    enum Label : int {
        LABEL_TITLE,
        LABEL_PAIR,
        LABEL_BASIS,
        LABEL_MODE,
        LABEL_ACCOUNTS,
        LABEL_FUT_SIDE,
        LABEL_STOCK_SIDE,
        LABEL_FUT_AMOUNT,
        LABEL_STOCK_AMOUNT,
        LABEL_FUT_FILLED,
        LABEL_STOCK_FILLED,
        LABEL_EXPOSURE,
        LABEL_BOOK_BASIS,
        LABEL_STATUS,
        LABEL_COUNT
    };
    DeskServices m_desk;
    std::array<VQCtrlGroup_Item*, LABEL_COUNT> m_labels{};
    VQCtrlGroup_Item *m_ratio = nullptr, *m_settings = nullptr, *m_unfinished = nullptr, *m_all = nullptr,
                     *m_futCheckItem = nullptr, *m_stockCheckItem = nullptr, *m_confirm = nullptr, *m_chase = nullptr,
                     *m_cancel = nullptr, *m_back = nullptr, *m_replace = nullptr;
    CVQList_TradeBase m_list;
    CRect m_listRect;
    std::vector<ARBLEG> m_legs;  ///< the window's own copy, with the remarks shown
    int m_mode;
    bool m_running = false;
    bool m_sending = false;  ///< a confirmed wave waits for its file
    bool m_confirming = false;
    bool m_guard = true;
    int m_legFilter = 1;
    int m_showUnfinished = 0, m_showAll = 1;
    int m_ratioIndex = 0;
    int m_futCheck = 0, m_stockCheck = 0;
    WaveFigures m_figures;
    std::string m_title;
    /// The accounts that the window names, by their numbers; none for a position's further waves.
    struct NamedAccounts {
        std::string futures, stock;
        int stockType = LEG_STOCK;
    } m_accounts;
    UINT m_timer;
};

/// "确认开仓": a new position from the current basket against the arbitrage contract.
class CVQWnd_TradeBuild : public CVQWnd_TradeBase {
public:
    explicit CVQWnd_TradeBuild(const DeskServices& desk);

private:
    bool PrepareLegs() override;
    bool ConfirmOrders(std::vector<ARBLEG>& legs, const WaveWindow& window, WaveSent sent) override;
};

/// "确认补单": what the selected position has not opened yet.
class CVQWnd_TradeResend : public CVQWnd_TradeBase {
public:
    explicit CVQWnd_TradeResend(const DeskServices& desk);

private:
    bool PrepareLegs() override;
    bool ConfirmOrders(std::vector<ARBLEG>& legs, const WaveWindow& window, WaveSent sent) override;
};

/// "确认平仓": the close of the selected position, whole or in part.
class CVQWnd_TradeClose : public CVQWnd_TradeBase {
public:
    explicit CVQWnd_TradeClose(const DeskServices& desk);

private:
    bool PrepareLegs() override;
    bool ConfirmOrders(std::vector<ARBLEG>& legs, const WaveWindow& window, WaveSent sent) override;
    void ShowTradeSet() override;
    void OnRatioChanged() override;
};

}  // namespace tt::trading::indexarbitrage
