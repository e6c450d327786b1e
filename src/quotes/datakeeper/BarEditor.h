#pragma once

// "<code><name>日线数据编辑": the stored day or 30-minute bars of one security, to correct by hand. Only the bars that
// were changed are written back, so that nothing else of the history can be lost by a save.

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Security.h"

#include <set>

namespace tt::datakeeper {

class CVQDialog_KDataEdit : public CVQDialog {
public:
    /// `period` is `Period::Day` or `Period::Minute30`; the cursor starts on the bar of `date` and `time`.
    CVQDialog_KDataEdit(const VQStockCode_Packet& security, int period, int date, int time);

    const std::vector<analysisdata>& Bars() const { return m_bars; }
    int Cursor() const { return m_cursor; }
    bool IsModified() const { return !m_changed.empty(); }
    /// Moves the cursor and shows that bar in the edits.
    void Select(int bar);
    /// Puts the edits into the bar under the cursor.
    void ApplyEdits();
    /// Writes the changed bars; false when the service refused them.
    bool Save();
    /// Takes bars from the clipboard through the table import; a bar of a date that is listed replaces it. Returns
    /// how many came.
    int ImportFromClipboard();
    /// Puts these bars into the list, in order, as changed.
    void Merge(std::vector<analysisdata> bars);

    /// The edits of the bar under the cursor.
    struct Fields {
        int date = 0;
        double open = 0, high = 0, low = 0, close = 0, volume = 0, amount = 0;
    } fields;

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    bool OnCancel() override;

private:
    bool AskToSave();

    VQStockCode_Packet m_security;
    int m_period;
    std::vector<analysisdata> m_bars;
    using BarKey = std::pair<int, int>;  ///< date, time
    std::set<BarKey> m_changed;
    int m_cursor = -1;
    CVQSelectList m_list;
};

/// The caption of the editor.
std::string EditorCaption(const VQStockCode_Packet& security, int period);

}  // namespace tt::datakeeper
