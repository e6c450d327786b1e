#pragma once

// "待开仓策略": the strategy waiting to be opened, its legs for the chosen number of sets with their quotes and
// margins, the estimate, and "开仓". Automatic opening comes this way too.

#include "trading/arbitrage/optionarbitrage/api/Module.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"
#include "trading/arbitrage/optionarbitrage/desk/DeskPane.h"
#include "trading/tickets/common/api/WndBase.h"

#include <optional>

namespace tt::trading::optionarbitrage {

/// The first stock or credit leg whose quantity per set is not whole lots of 100.
std::optional<OPSTRATEGYLEG> FindOddLotLeg(std::span<const OPSTRATEGYLEG> legs);
std::optional<OPENPOSPARAM> FindOddLotLeg(std::span<const OPENPOSPARAM> legs);

/// "组合一(买入)": the legs of the current strategy for the number of sets, the cash leg left out.
class OptionOpenLegList : public CVQList_Base {
public:
    explicit OptionOpenLegList(const DeskServices& desk);
    void SetSets(double sets);
    /// The legs shown, with their quantities and margins for the sets at those fee rates.
    static std::vector<OPSTRATEGYLEG> LegsForSets(const DeskQuotes& quotes, std::span<const OPSTRATEGYLEG> legs,
                                                  double sets, const FEERATEALLDATA& fees);

private:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void Recompute();

    DeskServices m_desk;
    double m_sets = 1;
    std::vector<OPSTRATEGYLEG> m_legs;  ///< the current strategy's, as they were made current
    bool m_busy = false;
};

class OptionOpenPane : public DeskPane {
public:
    explicit OptionOpenPane(const DeskServices& desk) : m_desk(desk), m_legs(desk) {}
    /// The common end of opening by hand and automatic opening that asks first.
    void OpenPosition(bool automatic);

private:
    void CreateCtrl() override;
    void InitCtrlData() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT id) override;

    void OnCurrentStrategy(LPARAM lParam);
    void OpenByHand();
    void OpenPrepared();
    void Refresh();
    void OnSetsChanged();
    /// False after telling the user, when the position manager is full.
    bool HasRoomForPosition();

    DeskServices m_desk;
    OptionOpenLegList m_legs;
    double m_sets = 1, m_shownSets = 1;
    bool m_busy = false;
    VQCtrlGroup_Item *m_name = nullptr, *m_estimate = nullptr, *m_refresh = nullptr, *m_setsEdit = nullptr,
                     *m_unit = nullptr, *m_open = nullptr;
};

}  // namespace tt::trading::optionarbitrage
