#pragma once

#include "trading/etf/etfdesk/BasketList.h"
#include "trading/etf/etfdesk/BasketStrip.h"
#include "trading/tickets/common/api/CodeBox.h"

namespace tt::trading::etfdesk {

/// "自助列表": the ETF and the units that the basket is for, its four rules, the components and the basket strip.
class CVQWnd_SelfETFTrade : public CVQWnd_Base, public COGlobalData {
public:
    explicit CVQWnd_SelfETFTrade(const DeskServices& desk) : m_desk(desk), m_list(desk), m_strip(desk) {}

    /// Units as typed: cut to tenths; more than 10 is refused with a warning and becomes 10.
    static double TakeUnits(double typed, bool& tooMany);

    CVQList_ETFTradeSelf& List() { return m_list; }
    CVQWnd_ETFTrade& Strip() { return m_strip; }
    std::string CodeText() const { return m_code.Text(); }
    void SetUnits(double units);

    /// The ETF given to the single order window; the rows' single orders go the same way.
    std::function<void(const SecurityKey& etf)> onEtfChosen;
    std::function<void(int quantity)> onCreationUnit;

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void OnTimer(UINT id) override;
    bool PreTranslateMessage(MSG& message) override;

    void OnSettingChanged() override { m_group.UpdateData(false); }
    void OnETFChanged(int index, const VQStockCode_Packet& etf) override;
    void OnBasketLoaded() override;
    void OnBasketRows(std::span<const ETFBASKETITEM> rows) override;

    void EnterCode();
    void ApplyFlags();
    void UnitsEdited();
    void ShowHotMenu();
    void ShowEtfMenu(CPoint at);
    void ShowUnitsMenu();

    DeskServices m_desk;
    CVQList_ETFTradeSelf m_list;
    CVQWnd_ETFTrade m_strip;
    CodeBox m_code;
    double m_units = 1;
    std::array<int, 4> m_flags{};  ///< use holdings, sell by available, no buy at lower, no sell at upper
    std::array<int, 4> m_passedFlags{};
    int m_selections = 0;
    VQCtrlGroup_Item *m_title = nullptr, *m_codeItem = nullptr, *m_hotStrip = nullptr, *m_unitsLabel = nullptr,
                     *m_unitsItem = nullptr, *m_unitsStrip = nullptr, *m_refresh = nullptr;
    std::array<VQCtrlGroup_Item*, 4> m_checks{};
};

}  // namespace tt::trading::etfdesk
