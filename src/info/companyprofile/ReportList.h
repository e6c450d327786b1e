#pragma once

// The tables of the history and cross-section sections: one line per report or per security, one column per item,
// sorted by a click on a head, with the diagram of the chosen column below.

#include "info/companyprofile/ChartScale.h"
#include "info/companyprofile/HoldingLists.h"
#include "info/companyprofile/Looks.h"
#include "info/companyprofile/Pages.h"

#include <optional>

namespace tt::profile {

/// One line: a report of the shown company, or a security of the shown one's kind.
struct ReportLine {
    std::string market, code, name;  ///< of the security; empty for a report
    std::string date;                ///< of the report, as its date item reads
    std::vector<std::string> texts;
    std::vector<std::optional<double>> values;  ///< nothing where the text is no number
};

/// A table as the list and the diagram show it.
struct ReportTable {
    std::vector<ReportColumn> columns;
    std::vector<bool> numeric;  ///< every text of the column that is not blank reads as a number
    std::vector<bool> charted;  ///< a figure that the diagram can show: a number, but not a code
    std::vector<ReportLine> lines;
    bool newestLast = false;  ///< a history of reports: the diagram puts the newest on the right
    int lockedColumns = 0;
    bool ownColumns = false;  ///< a table of the user's, whose columns can be changed
};
/// Whether a column holds dates, which the diagram shows by years.
bool IsDate(const ReportColumn& column);
/// Reads the lines' texts as numbers.
ReportTable MakeReportTable(std::vector<ReportColumn> columns, std::vector<ReportLine> lines, bool history);

/// The colours that the looks give one cell of a table, where they change the list's own.
struct CellColors {
    std::optional<COLORREF> text, back;
};
/// The security whose line of a cross section stands out, and its background.
struct ShownLine {
    std::string market, code;
    COLORREF back = 0;
};
CellColors ReportCellColors(const ReportTable& table, const ReportLine& line, std::size_t column,
                            const ListLooks& looks, const ShownLine& shown);

/// The commands that open the browser's settings pages: on the tables' page, the diagram's, the tree's and the history
/// list's.
namespace SettingsCmd {
enum : UINT { List = HoldingCmd::Properties, Graph = 0x4501, Tree = 0x4502, History = 0x4503, Pages = 0x8018 };
}

/// What the diagram shows of a list: one column's figures, a point for each line.
struct ChartedColumn {
    struct Point {
        double value = 0;
        std::string text;   ///< as the list shows it
        std::string year;   ///< under the bar, for a history of reports
        std::string label;  ///< of the line's security, in the title; empty for a report
    };
    std::string title;  ///< the column's
    bool dates = false;
    bool newestLast = false;    ///< a history of reports: the newest on the right, each under its year
    std::vector<Point> points;  ///< by line
    int cursor = -1;            ///< the line
};

/// A list whose column the diagram shows.
class ChartSource {
public:
    virtual ~ChartSource() = default;
    /// Nothing when no column is charted.
    virtual std::optional<ChartedColumn> Charted() = 0;
    /// The user clicked the bar at this place from the left.
    virtual void ChartPositionChosen(int position) = 0;
};

class CVQList_Report : public HoldingList, public ChartSource {
public:
    void ShowTable(ReportTable table);
    const ReportTable& Table() const { return m_table; }
    /// The column (of the table) whose diagram is shown; -1 for none.
    int ChartColumn() const { return m_chartColumn; }
    /// The record of the cursor line, or -1.
    int CursorRecord() const { return GetDataBufferRecord(GetCursorLine()); }
    /// Told when the chosen column or the cursor line moved.
    std::function<void()> onChartChange;
    /// Asked by the head's menu to change the columns of the user's own table.
    std::function<void()> onEditColumns;

    quotes::VQLPARAM_STOCKCODE SecurityOf(int record) const override;
    std::optional<ChartedColumn> Charted() override;
    void ChartPositionChosen(int position) override;
    /// The security that the browser shows, whose line of a cross section stands out in that colour.
    void SetShownSecurity(std::string market, std::string code, COLORREF back)
    {
        m_shown = {std::move(market), std::move(code), back};
    }

    ListLooks m_looks;  ///< public so that the settings pages can edit it

protected:
    int OnCreate() override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void BuildMenu(CMenu& menu, int clicked) override;
    void OnChangedSelectItem(int line) override;
    void OnSetListHeadSort(int column) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    void ChooseColumn(int column);
    /// The menu of a column's head: the table's columns, and the order of the lines by that column.
    void PopupHeadMenu(CPoint point);

    ReportTable m_table;
    int m_chartColumn = -1;
    ShownLine m_shown;
};

/// The diagram of the chosen column: a bar for each line, the cursor line marked.
class CVQWnd_BaseGrap : public CVQWnd {
public:
    static constexpr UINT kStandardScale = 17675, kLogarithmicScale = 17676;
    /// The list whose column is drawn.
    void SetSource(ChartSource* source)
    {
        m_source = source;
        Invalidate();
    }
    void SetScale(ScaleKind kind);
    ScaleKind Scale() const { return m_scale == 0 ? ScaleKind::Standard : ScaleKind::Logarithmic; }

    // Public so that they can be kept and edited on the settings pages.
    GraphLooks m_looks;
    std::int32_t m_scale = 0;  ///< 0 standard, 1 logarithmic

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    struct Plot;
    std::optional<Plot> Layout(const std::optional<ChartedColumn>& charted) const;

    ChartSource* m_source = nullptr;
};

}  // namespace tt::profile
