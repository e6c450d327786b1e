#pragma once

// "委托方式设置": the order settings of every leg of one direction, the opening half on " 正向开仓 " and the closing
// half on " 平仓方式 ". The windows edit a copy of the block; 确认 stores it.

#include "trading/arbitrage/indexarbitrage/api/Records.h"
#include "trading/tickets/common/api/WndBase.h"

#include <array>
#include <functional>

namespace tt::trading::indexarbitrage {

/// The three units of one half: the stock, the credit and the futures leg.
class CVQWnd_TradeSetUnit : public CVQWnd_Base {
public:
    /// 0 buys the stocks (and sells the futures), 1 the reverse; it names the two rules of the stock rows.
    void SetSide(int side) { m_side = side; }
    /// The rows show the credit account in place of the stock account when the stock side is one.
    void SetStockAccountType(int type) { m_stockType = type; }
    void SetUnits(const std::array<TRADESETUNIT, 3>& units) { m_units = units; }
    /// The units as edited.
    std::array<TRADESETUNIT, 3> GetUnits();
    /// The unit of an account type; null for another type.
    const TRADESETUNIT* GetUnit(int accountType) const;
    void ShowHedge(bool show);

private:
    struct Row {
        VQCtrlGroup_Item *label = nullptr, *direction = nullptr, *priceMode = nullptr, *offset = nullptr,
                         *checkA = nullptr, *checkB = nullptr;
        int directionIndex = 0, priceModeIndex = 0, offsetIndex = 7, checkAValue = 0, checkBValue = 0;
    };

    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDraw(CDC& dc) override;

    void ShowRowsOf(int stockType);
    void DirectionChosen(int row);
    char SideOf(int row) const;

    std::array<TRADESETUNIT, 3> m_units{};
    std::array<Row, 3> m_rows;
    VQCtrlGroup_Item* m_hedge = nullptr;
    int m_hedgeIndex = 0;
    int m_side = 0;
    int m_stockType = LEG_STOCK;
};

/// The tab bar, the two halves and 确认 / 取消.
class CVQWnd_TradeSetTab : public CVQWnd_Base {
public:
    /// The block to edit and its direction; the first page is the closing one for modes 2 and 3.
    void SetData(int mode, int direction, const TRADESETBLOCK& block, int stockAccountType);
    /// The block as edited.
    TRADESETBLOCK GetBlock();
    /// 确认 (true) or 取消 (false).
    std::function<void(bool)> onEnd;

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void ShowPage(int page) override;
    void OnCtrlGroupCommand(UINT id) override;

    CVQWnd_TradeSetUnit m_open, m_close;
    VQCtrlGroup_Item *m_ok = nullptr, *m_cancel = nullptr;
    TRADESETBLOCK m_block{};
    int m_direction = 0;
    int m_firstPage = 0;
};

}  // namespace tt::trading::indexarbitrage
