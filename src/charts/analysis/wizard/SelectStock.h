#pragma once

#include "frameworkapi/controls/SelectCtrl.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "quotes/hub/api/Codes.h"

namespace tt::charts {

/// A security on offer or chosen.
struct SelectedStockRow {
    StockPosition position = 0;
    FixedText<17> code;
    FixedText<25> name;
    FixedText<4> market;

    bool operator==(const SelectedStockRow& other) const { return code == other.code && market == other.market; }
};

/// "选择品种": securities picked from a class that a drop-down tree chooses, typed to narrow them.
class CVQWndSelectStock : public CVQSelectCtrl<SelectedStockRow> {
public:
    /// The chosen securities.
    std::vector<SecurityKey> GetSelectedStocks();
    /// Chooses these, also those that only the history table still knows.
    void SetSelectedStocks(std::span<const SecurityKey> stocks);
    /// Offers the members of a class.
    void ShowClass(const VQTradeData_StockClassType& classType);
    /// Offers those of the class whose code, short code or initials begin with the text ('n' reads as 'l').
    void FilterSource(std::string_view typed);
    std::span<const SelectedStockRow> Offered() const { return m_members; }

protected:
    int OnCreate() override;
    void OnSetSelectCtrlRect(CRect& rect) override;
    void OnChangeInput(const std::string& text) override;
    void OnDragSourceRecord(int record) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    void LoadSourceStocks();
    std::optional<SelectedStockRow> RowOfCode(std::string_view code, std::string_view market) const;

    CVQComboBox_Tree m_classes;
    winInformation m_info;
    std::vector<SelectedStockRow> m_members;
    std::vector<std::string> m_initials;  ///< of each member, folded as typed text is
};

}  // namespace tt::charts
