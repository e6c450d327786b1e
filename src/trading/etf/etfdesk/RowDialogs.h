#pragma once

// The three dialogs that set one component's own plan: its buy side, its sell side and its shares per creation unit.
// Each works on a copy of the row and, on "确定", hands back an edit of the fields it owns, which the worker applies
// to its own row before the next refresh.

#include "frameworkapi/controls/Dialog.h"
#include "trading/etf/etfdesk/Basket.h"

#include <functional>

namespace tt::trading::etfdesk {

using RowEdit = std::function<void(ETFBASKETITEM&)>;

/// The most shares of one component per creation unit that the sample dialog takes: one order's largest quantity, so
/// that the ten units at most still make no more than ten orders of a component.
inline constexpr int kMaxUnitQuantity = 1'000'000;
/// The typed shares per creation unit, or nothing when the text is no whole number from 0 to the bound.
std::optional<int> ParseUnitQuantity(std::string_view typed);

/// The buy side of a row as "股票买入设置" changes it.
struct BuySetting {
    int needed = 0;     ///< N: the component for the trade units, in whole lots
    int quantity = 0;   ///< Q
    int cash = 0;       ///< C
    int fromStock = 0;  ///< S
    int useStock = 0, cashOn = 0, allCash = 0;
    double creatable = 0;  ///< A
    bool cashAllowed = false;

    BuySetting(const ETFBASKETITEM& row, double units);
    void UseStockToggled();
    void CashToggled();
    void AllCashToggled();
    void CashTyped();
    /// The row's buy fields from the setting, with the chosen price and float codes (none: left as they were).
    void Store(ETFBASKETITEM& row, std::optional<int> choice, std::optional<int> floatSteps) const;
};

/// The sell side of a row as "股票卖出设置" changes it.
struct SaleSetting {
    int total = 0;     ///< T
    int quantity = 0;  ///< Q
    int kept = 0;      ///< K
    int keepOn = 0;

    explicit SaleSetting(const ETFBASKETITEM& row);
    void KeepToggled();
    void KeptTyped();
    void Store(ETFBASKETITEM& row, std::optional<int> choice, std::optional<int> floatSteps) const;
};

/// The two lists of a side dialog: the price choice and the float of the side's own plan, by their codes.
class SidePriceLists {
public:
    SidePriceLists(const ETFBASKETITEM& row, const SidePricing& side);
    /// Both lists in one row of the plan, the first with the focus.
    void AddRow(Form& plan, std::string_view caption);
    /// The chosen codes; none where a list is empty.
    std::optional<int> Choice() const;
    std::optional<int> Float() const;

private:
    std::span<const PRICEMODEITEM> m_choiceItems;
    std::vector<int> m_choices, m_floats;  ///< the codes of the lists' items
    int m_choice = -1, m_float = -1;
};

/// "股票买入设置".
class CVQDialogSetBuy : public CVQDialog {
public:
    CVQDialogSetBuy(const ETFBASKETITEM& row, double units);
    /// What "确定" set, for the worker's row.
    RowEdit Edit() const;

private:
    void OnInitDialog(Form& form) override;

    ETFBASKETITEM m_row;
    BuySetting m_setting;
    SidePriceLists m_prices;
};

/// "股票卖出设置".
class CVQDialogSetSale : public CVQDialog {
public:
    explicit CVQDialogSetSale(const ETFBASKETITEM& row);
    RowEdit Edit() const;

private:
    void OnInitDialog(Form& form) override;

    ETFBASKETITEM m_row;
    SaleSetting m_setting;
    SidePriceLists m_prices;
};

/// "股票样本数量设置".
class VQDialogSetSample : public CVQDialog {
public:
    explicit VQDialogSetSample(const ETFBASKETITEM& row);
    RowEdit Edit() const;

private:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

    ETFBASKETITEM m_row;
    std::string m_typed;
    int m_unitQuantity = 0;
};

/// Runs the dialog of a command of the component list on a row; nothing for a cash-only row or a cancelled dialog.
std::optional<RowEdit> RunRowDialog(CWnd* owner, const ETFBASKETITEM& row, UINT dialog, double units);

}  // namespace tt::trading::etfdesk
