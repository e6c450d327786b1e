#pragma once

// "追单补单": for one batch, a price source and offset for each kind of order it still has open; OK cancels what is
// open and orders the unfilled rest again at those prices.

#include "frameworkapi/controls/Dialog.h"
#include "trading/accounts/groupaccounts/Module.h"
#include "trading/accounts/groupaccounts/OrderModes.h"
#include "trading/accounts/groupaccounts/Records.h"

#include <memory>

namespace tt::trading::groupaccounts {

/// The kinds of order that a batch still has open or unfilled, in the order of the kind table.
TT_API std::vector<OrderKind> OpenOrderKinds(const DeskQuotes& quotes, CTask& task);

/// The rows of the price-mode panel: one per kind, its source and offset starting from the stored settings.
class TT_API PriceModeRows {
public:
    PriceModeRows(std::span<const OrderKind> kinds, const OrderModeSettings& stored);

    /// A label, a source list and an offset list per row.
    void Describe(Form& form);
    /// Moves every row's offset one price unit up or down; a value that its list lacks is offered first.
    void StepOffsets(int direction);
    /// The rows' choices as records.
    std::vector<PriceModeRecord> Records() const;

private:
    struct Row {
        /// Chooses `offset` in the offset list, which is the usual one with `offset` first when it lacks it.
        void Offer(int offset);

        OrderKind kind;
        int source = 0;
        std::vector<int> offsets;  ///< the values of its offset list
        int offsetIndex = 0;
        WndRef<CComboBox> offsetBox;  ///< while the dialog shows the row
    };
    std::vector<Row> m_rows;
};

/// The price-mode panel in a dialog ("统一取价" of the execute window): a row per kind, starting from the stored
/// choices, which OK stores again; '+' and '-' move every offset.
class TT_API CVQDialog_SetOrderPriceMode : public CVQDialog {
public:
    CVQDialog_SetOrderPriceMode(std::string title, std::span<const OrderKind> kinds,
                                Path settingsFile = OrderModeSettings::DefaultFile());

    /// Stores the rows' choices and keeps them as the result: what OK does.
    void SaveSettings();
    /// The choices of the last OK.
    const std::vector<PriceModeRecord>& Result() const { return m_result; }
    PriceModeRows& Rows() { return m_rows; }

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    bool PreTranslateMessage(MSG& message) override;

private:
    Path m_settingsFile;
    OrderModeSettings m_stored;
    PriceModeRows m_rows;
    std::vector<PriceModeRecord> m_result;
};

/// "追单补单": the panel over the kinds that a batch still has open; OK stores the choices and chases with them.
class TT_API CVQDialog_CancelAndReOrder : public CVQDialog_SetOrderPriceMode {
public:
    CVQDialog_CancelAndReOrder(const DeskServices& desk, std::shared_ptr<CTask> task,
                               Path settingsFile = OrderModeSettings::DefaultFile());

    /// What OK does, also without the window: the message for a finished batch, else the chase.
    bool Confirm();

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    DeskServices m_desk;
    std::shared_ptr<CTask> m_task;
};

}  // namespace tt::trading::groupaccounts
