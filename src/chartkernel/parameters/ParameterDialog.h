#pragma once

#include "chartkernel/api/LineSettings.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"

#include <span>

namespace tt::chartkernel {

class CVQChartLine;

/// The names of the drawing styles, by style.
std::vector<std::string> LineStyleNames();

/// "设置参考线": edits a line's reference lines.
class CDialog_SetKChartRefLine : public CVQDialog {
public:
    explicit CDialog_SetKChartRefLine(analysis_RefLine& lines);

protected:
    void OnInitDialog(Form& form) override;

private:
    analysis_RefLine& m_lines;
};

/// "设置指标参数": a page for each line of a chart, with its parameters and pens.
class CDialog_SetKChartParamete : public CVQDialog {
public:
    /// Edits `lines`, given pane by pane, and opens on `focused`.
    CDialog_SetKChartParamete(std::span<CVQChartLine* const> lines, const CVQChartLine* focused);
    ~CDialog_SetKChartParamete() override;

protected:
    void OnInitDialog(Form& form) override;
    /// Enter in a box for a security's code moves on as Tab does; elsewhere it confirms.
    void OnEnter() override;
    bool OnOK() override;

private:
    class Page;

    std::vector<std::unique_ptr<Page>> m_pages;
    CVQSelectList m_list;
    int m_current = 0;
};

}  // namespace tt::chartkernel
