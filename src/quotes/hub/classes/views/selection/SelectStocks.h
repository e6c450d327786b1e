#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectCtrl.h"
#include "quotes/hub/classes/documents/StockClass.h"

namespace tt::quotes {

/// A security in the two lists of the picker.
struct SelectStockRow {
    std::string code;
    std::string name;
    std::string market;
    std::int64_t totalShares = 0;
    std::int64_t floatShares = 0;

    bool operator==(const SelectStockRow& other) const { return code == other.code && market == other.market; }
};

/// The picker of securities: the members of a class on the left, where typing a code or the initials of a name finds
/// them, and the chosen ones on the right.
class CVQWndSelectStocks : public CVQSelectCtrl<SelectStockRow> {
public:
    CVQWndSelectStocks();

    /// Offers the members of this class.
    void SetSourceClass(const ClassType& type);
    const ClassType& SourceClass() const { return m_source; }
    void SetSelectedStocks(const Stocks& stocks);
    Stocks GetSelectedStocks();

protected:
    int OnCreate() override;
    void OnChangeInput(const std::string& text) override;
    void OnDragSourceRecord(int record) override;
    /// Securities dragged from other windows are chosen when they are listed.
    bool AcceptsDropOnChosen(const DragData& data) const override;
    void OnDropOnChosen(const DragData& data) override;

private:
    void LoadSourceStocks();

    ClassType m_source;
    std::vector<SelectStockRow> m_members;
    std::vector<std::string> m_initials;  ///< of each member's name, in capitals
};

/// The dialog "设置品种" around the picker.
class CDialog_SelectStocks : public CVQDialog {
public:
    /// Starts with `chosen`. The option `kFromFutures` offers a futures market's members first.
    explicit CDialog_SelectStocks(Stocks chosen, int options = 0);

    static constexpr int kFromFutures = 0x4000;

    /// The securities, after "确定".
    const Stocks& Chosen() const { return m_chosen; }

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    void ChooseClass();

    CVQWndSelectStocks m_picker;
    Stocks m_chosen;
    std::string m_className;
};

}  // namespace tt::quotes
