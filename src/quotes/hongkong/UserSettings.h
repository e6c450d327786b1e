#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Bitmap.h"
#include "quotes/hongkong/MainView.h"

namespace tt::quotes::hongkong {

/// "用户设置": the colour scheme, the resolution it was drawn for, the quote colours, the order of trades and the
/// broker names of the desk. "确定" hands them to the main view.
class CDialog_HKUserSet : public CVQDialog {
public:
    explicit CDialog_HKUserSet(CHKChartView& view);

    const DeskChoices& Choices() const { return m_choices; }

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    /// Shows the scheme's preview from the schemes folder; a missing one leaves the frame empty.
    void PreviewScheme();

    CHKChartView& m_view;
    DeskChoices m_choices;
    std::int32_t m_newestFirst = 0, m_brokerNames = 0;
    CBitmap m_preview;
};

/// The folder of the scheme files and their previews.
std::string SchemesFolder();

/// The about box of the desk.
class CDialog_AboutHKChart : public CVQDialog {
public:
    CDialog_AboutHKChart();

protected:
    void OnInitDialog(Form& form) override;
};

}  // namespace tt::quotes::hongkong
