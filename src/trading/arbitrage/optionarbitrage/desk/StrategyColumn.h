#pragma once

// The desk's left column: the opportunity monitor under "套利监控", and under "策略" the user's own strategies and
// the common option strategies.

#include "frameworkapi/ui/DC.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"
#include "trading/arbitrage/optionarbitrage/api/StrategyButton.h"
#include "trading/arbitrage/optionarbitrage/desk/DeskPane.h"
#include "trading/arbitrage/optionarbitrage/desk/Monitor.h"

namespace tt::trading::optionarbitrage {

/// "自建策略", "平价套利" ... of a strategy; blank for another kind.
std::string StrategyKindCell(int kind);
/// "name (2015-1-7)" of the strategy list's caption.
std::string StrategyCaption(const OPSTRATEGYHEAD& head);

/// What the description box shows of `text` at `boxWidth` pixels: the whole text when it fits in three lines, else
/// its first two lines' worth, the rest being left to the tool tip.
struct DescriptionText {
    std::string shown;
    bool shortened = false;
};
DescriptionText ShortenDescription(std::string_view text, const CFont& font, int boxWidth);

/// The chosen strategy's description under the list. A text too long for the box is shortened, and the whole of it
/// shows as a tool tip while the mouse rests on the box.
class CVQMyWndDrawText : public CWnd {
public:
    void SetShowText(std::string_view text);

private:
    void OnSize(CSize) override;
    void OnPaint(CDC& dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;

    void Shorten();

    std::string m_text;
    DescriptionText m_shown;
};

/// The user's own strategies. A click makes one the strategy waiting to be opened.
class OptionStrategyList : public CVQList_Base {
public:
    /// The editor that it opens reads its legs' quotes from `quotes`.
    OptionStrategyList(OptionStrategyMgr& strategies, const DeskQuotes& quotes);
    const OPSTRATEGYHEAD* Selected() const { return GetSelectedData<OPSTRATEGYHEAD>(); }

private:
    int OnCreate() override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

    void Reload();
    void MakeCurrent(int line);
    void TellParent() const;

    OptionStrategyMgr& m_strategies;
    const DeskQuotes& m_quotes;
    int m_selectedRow = -1;
    bool m_firstLoad = true;
};

/// "我的策略": the list, "+新建", and the chosen strategy's name, date and note.
class CVQWnd_ShowStrategyInfo : public DeskPane {
public:
    CVQWnd_ShowStrategyInfo(OptionStrategyMgr& strategies, const DeskQuotes& quotes);

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC& dc) override;

    OptionStrategyMgr& m_strategies;
    const DeskQuotes& m_quotes;
    OptionStrategyList m_list;
    CVQMyWndDrawText m_description;
    VQCtrlGroup_Item *m_new = nullptr, *m_title = nullptr, *m_caption = nullptr;
};

/// "常用策略": the classic option strategies, each opened in the option analysis.
class CVQWnd_CommonStrategyInfo : public DeskPane {
public:
    CVQWnd_CommonStrategyInfo() : DeskPane(0xFFFFFF, Band::Top, "常用策略") {}

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;

    std::vector<std::unique_ptr<CStrategyBtn>> m_buttons;
};

class OptionStrategyColumn : public DeskPane {
public:
    explicit OptionStrategyColumn(const DeskServices& desk)
        : DeskPane(TradeColor::Background, Band::None), m_own(desk.strategies, desk.quotes), m_monitor(desk)
    {
    }
    CVQWnd_OPMonitor& Monitor() { return m_monitor; }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void SetTabBarPos(const CRect& area) override;
    void ShowPage(int page) override;

    CVQWnd_ShowStrategyInfo m_own;
    CVQWnd_CommonStrategyInfo m_common;
    CVQWnd_OPMonitor m_monitor;
};

}  // namespace tt::trading::optionarbitrage
