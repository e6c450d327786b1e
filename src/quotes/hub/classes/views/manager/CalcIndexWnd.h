#pragma once

#include "frameworkapi/framework/VQWnd.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// The commands of the index pane, from the class tool bar.
namespace CalcIndexCommand {
enum : UINT {
    Calculate = 32835,
    EditParameters = 32836,
};
}

/// "计算指数": the index over the chosen class as a K-line chart in market "MI", under a band with its code and name.
/// The chart comes from the chart module; without that module only the band is shown.
class CVQWndCalcIndex : public CVQWnd {
public:
    /// The band above the chart.
    static constexpr int kTitleHeight = 28;

    ~CVQWndCalcIndex() override;

    /// Shows the index of that class; a type with a null id shows nothing.
    void SetIndexTable(const ClassType& type);
    const ClassType& IndexTable() const { return m_type; }
    /// Shows or hides the pane with its chart.
    void ShowPane(bool show);
    /// The chart, once it exists.
    CVQWnd* Chart() const { return m_chart.get(); }
    /// What the band says.
    std::string Title() const;

    /// Works the index out again, and shows the result.
    void Calculate();
    /// Lets the user change the index's code and parameters.
    void EditParameters();

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnDraw(CDC& dc) override;
    void OnSetFocus(CWnd* previous) override;
    void OnKillFocus(CWnd* next) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    bool OnCommand(UINT id, LPARAM argument) override;

private:
    void CreateChart();
    void ShowInChart(bool reread);
    void SetFocused(bool focused);

    ClassType m_type;
    MemberTable m_table = NoMembers();  ///< kept while the chart shows it
    WndRef<CVQWnd> m_chart;             ///< docked under this window; it deletes itself
    bool m_focused = false;
};

}  // namespace tt::quotes
