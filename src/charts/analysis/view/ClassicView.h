#pragma once

#include "charts/analysis/api/ChartView.h"

namespace tt::charts {

/// The analysis screen that the user works in: the black or the white style of its document, seven modes, and the
/// look that its windows ask for.
class CVQVQMeView : public CVQPLXChartView {
public:
    /// The file of its settings when it belongs to no document.
    static std::string SettingsFileName(int languageCode);

    void FillListSettings(VQLISTSET_FONT& fonts, VQLISTSET_COLOR& colors, VQLISTSET_SET& set) override;

protected:
    int OnCreate() override;
    void InitilizeSet() override;
    void InitilizeOperateMode() override;

private:
    void SetDisplayDefaults();
    void SetMChartDefaults();
};

/// Whether a document of that extension has the white background.
bool IsLightDocument(std::string_view extension);

}  // namespace tt::charts
