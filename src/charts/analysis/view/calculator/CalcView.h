#pragma once

#include "charts/analysis/view/calculator/ProfitCalculation.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/Quote.h"

namespace tt::charts {

/// The dock views "投资计算器" and "利润计算器": the cost of a share trade, its fees and either its profit or the
/// price at which a sale breaks even, beside the security's quote. The caption chooses the mode.
class CVQCalcView : public CVQView {
public:
    /// The input fields, in the order that Tab walks them.
    enum Input : int { Code, Fee, Volume, BuyPrice, SellPrice, FieldCount };

    CalcMode Mode() const { return m_mode; }
    const CalcResult& Result() const { return m_result; }
    /// The quote box: name, bid, ask, last, volume.
    const std::array<std::string, 5>& QuoteTexts() const { return m_quoteTexts; }
    const std::array<COLORREF, 5>& QuoteColors() const { return m_quoteColors; }
    CWnd* FieldWindow(int field);
    /// Steps a field as its spin buttons do: the volume by a lot, a price in its last decimal place.
    void StepField(int field, bool up);
    /// Shows a security's quote and fills the prices from it.
    void RefreshQuote();

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnSetFocus(CWnd* previous) override;
    bool PreTranslateMessage(MSG& message) override;
    bool OnCommand(UINT id, LPARAM argument) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnDraw(CDC& dc) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    std::string Caption() const;
    int LastField() const { return m_mode == CalcMode::Profit ? SellPrice : BuyPrice; }
    std::string FieldText(int field);
    void SetFieldText(int field, std::string_view text);
    void FocusField(int field);
    bool CodeListOpen() const;
    void Recalculate();
    void AskFeeRate(const stock_hq& quote);

    OwnedWnd<CWnd> m_codeWindow;
    std::array<CEdit, FieldCount> m_edits;
    std::array<OwnedWnd<CVQSpinButtonCtrl>, 3> m_spins;
    std::array<CRect, FieldCount> m_fieldRects;
    int m_focus = Code;
    CalcMode m_mode = CalcMode::Profit;
    std::uint32_t m_feeType = 0xFFFFFFFF;  ///< the type of security whose fee rate was asked for last
    CalcResult m_result;
    std::array<COLORREF, CalcResult::Count> m_resultColors{};
    std::array<std::string, 5> m_quoteTexts;
    std::array<COLORREF, 5> m_quoteColors{};
    bool m_filling = false;
};

}  // namespace tt::charts
