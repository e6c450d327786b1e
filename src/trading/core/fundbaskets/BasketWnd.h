#pragma once

#include "trading/core/fundbaskets/EtfDetails.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::fundbaskets {

/// The description of a list, scrolled by the wheel and the arrow keys.
class CVQWnd_ETFText : public CVQWnd {
public:
    void SetText(std::string_view text);
    const std::vector<std::string>& Lines() const { return m_lines; }

protected:
    void OnDraw(CDC& dc) override;
    bool OnMouseWheel(UINT flags, int delta, CPoint point) override;
    void OnKeyDown(UINT key) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    void ScrollTo(int line);
    int VisibleLines() const;

    std::vector<std::string> m_lines;
    int m_firstLine = 0;
};

/// "ETF清单": an ETF chosen in "ETF代码" and the description of its list, with the time of the list file.
class CVQWnd_FundBaskets : public CVQWnd_Base {
public:
    /// Shows the ETF at a place of the list of all ETFs; false when its list could not be had now.
    bool SelectETF(int index);
    /// The same by code; false only when the ETF was found and could not be shown.
    bool SelectETFByCode(std::string_view code);
    /// Rebuilds the choice of ETFs from the list of all ETFs.
    void FillEtfChoice();
    /// The first show of the view.
    void ShowFirst();
    /// "刷新清单": deletes the list of the chosen ETF and fetches it again.
    void RefreshList();

    const CVQWnd_ETFText& Text() const { return m_text; }

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT id) override;

private:
    bool ShowETF(int index);
    void ShowFetched(bool good);
    void ShowUpdateTime();
    void ClearUpdateTime();

    CVQWnd_ETFText m_text;
    std::vector<VQStockCode_Packet> m_etfs;  ///< what the choice offers
    int m_choice = 0;
    int m_shown = -1;
    VQCtrlGroup_Item *m_codeLabel = nullptr, *m_codeBox = nullptr, *m_refresh = nullptr, *m_updated = nullptr;
};

}  // namespace tt::trading::fundbaskets
