#pragma once

#include "chartkernel/api/LineSettings.h"
#include "frameworkapi/controls/Dialog.h"

namespace tt::chartkernel {

/// Asks which price counts as 0 % on a percentage scale.
class CDialog_SetBaseDate : public CVQDialog {
public:
    explicit CDialog_SetBaseDate(const VQKChartParam_ExtItem& scale);
    /// The settings with the user's choice of base, date and day count.
    const VQKChartParam_ExtItem& Scale() const { return m_scale; }

protected:
    void OnInitDialog(Form& form) override;

private:
    VQKChartParam_ExtItem m_scale;
};

}  // namespace tt::chartkernel
