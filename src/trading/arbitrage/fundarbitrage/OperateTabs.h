#pragma once

// The pane "套利记录": the bar that makes positions, the step window of the current position, and the pages that
// trade it.

#include "frameworkapi/ui/Application.h"
#include "trading/arbitrage/fundarbitrage/Panels.h"

namespace tt::trading::fundarbitrage {

/// The steps of the current position, its figures and the ETF's, and "结束套利".
class CVQWnd_ETFStepInfo : public CVQWnd_Base {
public:
    explicit CVQWnd_ETFStepInfo(const DeskServices& desk) : m_desk(desk) {}

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC& dc) override;
    void Refresh();
    /// Shows the rows, or hides them while no position is chosen; the rows of the steps that the summary covers in
    /// a low pane stay hidden.
    void ShowItems(bool shown);
    bool AboveSummary(const VQCtrlGroup_Item* item) const;
    void FitValues();
    void EndArbitrage();

    DeskServices m_desk;
    static constexpr int kRows = 25;
    int m_summaryTop = 0;
    VQCtrlGroup_Item* m_title = nullptr;
    /// What to do while no position is chosen.
    VQCtrlGroup_Item* m_hint = nullptr;
    std::array<VQCtrlGroup_Item*, kRows> m_labels{}, m_values{};
    std::array<VQCtrlGroup_Item*, 3> m_steps{};
    VQCtrlGroup_Item* m_end = nullptr;
};

/// The pages of the current position under tabs; the direction shows the pages of its procedure.
class CVQWnd_TLDetail : public CVQWnd_Base {
public:
    explicit CVQWnd_TLDetail(const DeskServices& desk);
    void SetArbitrageMode(bool premium);
    void OnFunctionKey(UINT key);
    CVQList_ETFBSBase& EtfBuy() { return m_etfBuy; }
    CVQList_ETFBSBase& EtfSell() { return m_etfSell; }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void ShowPage(int page) override;
    void SelectPage(int index);
    void ApplyArbitrageMode();

    bool m_premium = true;
    CVQWnd_ETFMuster m_buyBasket;
    CVQList_ETFBSSale m_etfSell;
    CVQList_ETFBSBuy m_etfBuy;
    CVQWnd_ETFMuster m_sellBasket;
    CVQList_PositionRows m_orders, m_deals, m_holdings;
    std::array<CVQWnd*, 7> m_pages{};
};

class CVQWnd_OperateTabs : public CVQWnd_Base {
public:
    explicit CVQWnd_OperateTabs(const DeskServices& desk) : m_desk(desk), m_steps(desk), m_detail(desk) {}
    /// A new position from the current choices, or (rebuild) the current one made again before it starts.
    bool NewArbitrage(bool rebuild);
    CVQWnd_TLDetail& Detail() { return m_detail; }

    /// The settlement note of an ETF.
    static std::string_view SettlementNote(std::string_view code);

private:
    void CreateCtrl() override;
    void OnDestroy() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    void ShowEtfMenu();
    void ShowListMenu();
    void ShowUnitsMenu();
    void ChooseEtf(std::string_view code);
    void ShowEtfChoice();
    void DirectionChosen();
    void UnitsChosen(int units);
    void EnableChoices(bool enable);
    /// Does `then` once the ETF's list has come from the server, in place of what waited before, or says that it has
    /// not come.
    void WaitForList(const VQStockCode_Packet& etf, std::function<void()> then);

    DeskServices m_desk;
    int m_direction = 1;            ///< 1 premium ("溢价"), 0 discount
    bool m_usesFundGroups = false;  ///< counted among the users of the ETF groups' registry and its refresh
    int m_units = 1;
    int m_appliedUnits = -1;
    std::string m_etfText;
    VQCtrlGroup_Item *m_new = nullptr, *m_etfBox = nullptr, *m_etfDrop = nullptr, *m_premium = nullptr,
                     *m_discount = nullptr, *m_unitsLabel = nullptr, *m_unitsItem = nullptr, *m_unitsDrop = nullptr,
                     *m_note = nullptr, *m_refresh = nullptr;
    CVQWnd_ETFStepInfo m_steps;
    CVQWnd_TLDetail m_detail;
    /// While a new position waits for the ETF's list.
    Timer m_listWait;
    int m_listLooksLeft = 0;
};

}  // namespace tt::trading::fundarbitrage
