#pragma once

// "委托设置": the account, trade type, price mode and offset of each side of the stock and the option legs, for the
// openings of new positions, the closing of a position, or the re-orders of the current position's phase.

#include "trading/arbitrage/optionarbitrage/api/Module.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"
#include "trading/arbitrage/optionarbitrage/desk/PanelDialog.h"

#include <optional>

namespace tt::trading::optionarbitrage {

/// Which settings a window edits.
enum class TradeSetKind { Opening, Closing, OpeningReorder, ClosingReorder };

class CVQWnd_TradeSet : public CVQWnd_DeskPanel {
public:
    /// `head` is the position whose accounts closing takes; the re-order windows read the current position.
    CVQWnd_TradeSet(const DeskServices& desk, TradeSetKind kind, const OPSTRATEGYTLHEAD* head)
        : m_desk(desk), m_kind(kind), m_head(head)
    {
    }
    /// What OK kept of a re-order window: one phase.
    const std::optional<LEGTRADESET>& Result() const { return m_result; }

private:
    /// The choices of one side of a leg, bound to its lists, under its heading.
    struct SideChoice {
        int type = 0, mode = 0, offset = 7;
        VQCtrlGroup_Item *heading = nullptr, *typeLabel = nullptr, *types = nullptr, *modeLabel = nullptr,
                         *modes = nullptr, *offsets = nullptr;
    };
    /// One leg's column: its account and its two sides.
    struct LegColumn {
        int accountIndex = 0;
        int accountKind = -1;
        SideChoice buy, sell;
        VQCtrlGroup_Item *frame = nullptr, *accountLabel = nullptr, *account = nullptr;
    };

    void CreateCtrl() override;
    void InitCtrlData() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnDraw(CDC& dc) override;

    void AddColumn(LegColumn& column, std::string_view title, std::string_view accountLabel,
                   std::string_view typeLabel);
    void LoadOpening();
    void LoadLeg(LegColumn& column, const LEGKINDSET& settings, bool withTypes);
    void FillLists(LegColumn& column, bool option);
    void StoreLeg(const LegColumn& column, LEGKINDSET& settings) const;
    bool IsReorder() const { return m_kind == TradeSetKind::OpeningReorder || m_kind == TradeSetKind::ClosingReorder; }
    bool IsOpeningPhase() const { return m_kind == TradeSetKind::Opening || m_kind == TradeSetKind::OpeningReorder; }

    DeskServices m_desk;
    TradeSetKind m_kind;
    const OPSTRATEGYTLHEAD* m_head;
    LEGTRADESET m_edited;
    std::optional<LEGTRADESET> m_result;
    LegColumn m_stock, m_option;
    VQCtrlGroup_Item *m_ok = nullptr, *m_cancel = nullptr;
};

/// The openings of new positions; saved on OK.
void RunOpeningTradeSet(CWnd* owner, const DeskServices& desk);
/// The closing of the plug-in's positions with the accounts of `head`; saved on OK.
void RunClosingTradeSet(CWnd* owner, const DeskServices& desk, const OPSTRATEGYTLHEAD& head);
/// The current position's settings of a phase as the user left them, or nothing when cancelled.
std::optional<LEGTRADESET> RunReorderTradeSet(CWnd* owner, const DeskServices& desk, bool opening);

}  // namespace tt::trading::optionarbitrage
