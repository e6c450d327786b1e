#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// "样本变更": the date and the samples of a change, beside what it brings and drops against the change before.
class CDialog_ChangeDate : public CVQDialog {
public:
    /// A new change starts from the last one's samples, today; otherwise the change `edited` is changed.
    CDialog_ChangeDate(const VQINDEX_ClassTable& table, std::optional<std::size_t> edited);

    /// After "确定".
    int Date() const { return m_date; }
    const std::vector<VQSTOCKCODETABLE_SAVE>& Samples() const { return m_samples; }

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    void Refresh();
    void Add();
    void Remove();

    const VQINDEX_ClassTable& m_table;
    std::optional<std::size_t> m_edited;
    int m_date = 0;
    std::vector<VQSTOCKCODETABLE_SAVE> m_samples;
    std::string m_lastChange;
    CVQSelectList m_added, m_removed, m_current;
};

}  // namespace tt::quotes
