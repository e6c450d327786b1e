/*
 * Shows a table as a sortable list and draws one of its columns as a bar or line diagram.
 * MakeReportTable pads the lines, reads every cell as a number or date and marks which columns are
 * numeric and which can be charted; the list, its cell colours and the diagram rely on that. The
 * list owns the table and the charted column, and reports changes through onChartChange. The
 * diagram asks the list for Charted() at each paint or click, lays it out, and hands a clicked
 * position to ChartPositionChosen, which moves the list's cursor.
 */
#include "info/companyprofile/ReportList.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"

#include <cmath>
#include <ranges>

namespace tt::profile {

namespace {

constexpr int kLineNumberWidth = 36;
/// The code of a security reads as a number, and sorts as one, but a diagram of codes shows nothing.
constexpr int kCodeItem = 11;
constexpr int kNumberWidth = 90, kTextWidth = 80;

// The left margin holds the tick labels of the value axis, the bottom one the years and the
// cursor's arrow.
constexpr int kLeftMargin = 60, kRightMargin = 5, kBottomMargin = 20;
// Caps the room of one bar, so that a table of few lines fills only the left part of the plot
// instead of drawing huge slabs.
constexpr int kWidestPitch = 60;
constexpr int kLabelRoom = 60;  ///< pixels between two labels under the bars

// Pixels left empty before each bar, shrinking with the room per bar: 5 at a pitch of 60, 2 at 20,
// 1 at 3, and none at 1 or less, where a gap would use up the whole bar.
int GapOf(double pitch)
{
    return pitch >= kWidestPitch ? 5 : pitch >= 5 ? 2 : pitch > 1 ? 1 : 0;
}

/// Big numbers are labelled in ten thousands or millions.
std::pair<double, std::string_view> UnitOf(double maximum)
{
    // Both limits are exclusive and only the maximum counts: 250000 is labelled 25 with "x10000",
    // while exactly 100000 is still written in full.
    if (maximum > 10000000)
        return {1000000, "x1000000"};
    if (maximum > 100000)
        return {10000, "x10000"};
    return {1, ""};
}

/// A date as yyyymmdd, whatever separates its parts; a month alone (a report's period) counts as its first day.
std::optional<double> DateValue(std::string_view text)
{
    constexpr std::size_t kMonthDigits = 6;
    std::string digits;
    std::ranges::copy_if(text, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    // "2023-06" gives 202306, which becomes 20230601, so that months and full dates compare on one
    // scale.
    if (digits.size() == kMonthDigits)
        digits += "01";
    // A text without a digit, such as a dash, has no date; MakeReportTable then counts its column
    // as text.
    return digits.empty() ? std::nullopt : ParseDouble(digits);
}

/// Wide enough for the title: in 宋体 a byte of text is half as wide as the font is high.
int WidthFor(std::string_view title, int least)
{
    constexpr int kPixelsPerByte = 7, kPadding = 10;
    // A title of 16 bytes gets 16 * 7 + 10 = 122 pixels; one of 8 bytes would need 66 and so takes
    // `least`.
    return std::max(least, static_cast<int>(title.size()) * kPixelsPerByte + kPadding);
}

/// The decimals of a figure as it is written.
int DecimalsOf(std::string_view text)
{
    const std::size_t point = text.find('.');
    // "12.50" has two decimals, "12" and "12." none. Trailing blanks are not counted.
    return point == std::string_view::npos ? 0 : static_cast<int>(Trim(text.substr(point + 1)).size());
}

}  // namespace

// Dates become numbers like other figures, so they sort and can be charted, but they are never
// coloured as negative and the diagram prefers another figure to them.
bool IsDate(const ReportColumn& column)
{
    return column.kind == 'd' || column.kind == 'D';
}

// Every table shown has to come from here: later code indexes `texts`, `values`, `numeric` and
// `charted` by column without checking their sizes.
ReportTable MakeReportTable(std::vector<ReportColumn> columns, std::vector<ReportLine> lines, bool history)
{
    ReportTable table{.columns = std::move(columns), .lines = std::move(lines), .newestLast = history};
    // Each column counts as numeric until a cell disproves it, so a column of blanks only stays
    // numeric.
    table.numeric.assign(table.columns.size(), true);
    for (ReportLine& line : table.lines) {
        // Short lines are filled up with empty cells and longer ones cut, which gives every line
        // exactly one text and one value per column.
        line.texts.resize(table.columns.size());
        line.values.resize(table.columns.size());
        for (std::size_t n = 0; n < table.columns.size(); ++n) {
            const std::string_view text = Trim(line.texts[n]);
            line.values[n] = IsDate(table.columns[n]) ? DateValue(text) : ParseDouble(text);
            // A blank cell has no value but does not spoil its column; one text that cannot be
            // read, among any number of figures, does.
            if (!text.empty() && !line.values[n])
                table.numeric[n] = false;
        }
    }
    // `charted` is `numeric` without the column of codes, which still sorts by value.
    table.charted = table.numeric;
    for (std::size_t n = 0; n < table.columns.size(); ++n)
        table.charted[n] = table.charted[n] && table.columns[n].item != kCodeItem;
    return table;
}

// Later rules override earlier ones. For the text, negative beats locked, which beats the period;
// for the background, the period beats the mark of the shown security. A colour that no rule sets
// stays empty.
CellColors ReportCellColors(const ReportTable& table, const ReportLine& line, std::size_t column,
                            const ListLooks& looks, const ShownLine& shown)
{
    CellColors colors;
    if (!line.code.empty() && line.code == shown.code && line.market == shown.market)
        colors.back = shown.back;
    if (table.newestLast && !line.date.empty()) {
        // A report's line takes the colours of its period, by the month that it ends in.
        const std::optional<double> date = DateValue(Trim(line.date));
        // 20230630 / 100 is 202306, and % 100 leaves month 6. A date that cannot be read gives 0,
        // which is no month.
        const int month = date ? static_cast<int>(*date) / 100 % 100 : 0;
        if (const std::optional<ColorPair> period = PeriodColors(looks, month)) {
            if (looks.periodTextOn)
                colors.text = period->text;
            if (looks.periodBackOn)
                colors.back = period->back;
        }
    }
    if (looks.lockedOn && std::cmp_less(column, table.lockedColumns))
        colors.text = looks.locked;
    // The value is missing for a blank cell, which counts as 0 here and so is not coloured.
    if (looks.negativeOn && table.numeric[column] && !IsDate(table.columns[column]) &&
        line.values[column].value_or(0) < 0)
        colors.text = looks.negative;
    return colors;
}

int CVQList_Report::OnCreate()
{
    SetListItemOrder(true, kLineNumberWidth);
    EnableSort(true);
    EnableMultiSelect(true);
    return HoldingList::OnCreate();
}

void CVQList_Report::ShowTable(ReportTable table)
{
    // The table is stored before the heads are built and filled, because the colours, the sorting
    // of heads and the diagram all look into m_table.
    m_table = std::move(table);
    std::vector<ListColumn<ReportLine>> columns;
    for (std::size_t n = 0; n < m_table.columns.size(); ++n) {
        const std::string& title = m_table.columns[n].name;
        // The lambdas capture `n` by value, since the list calls them after this loop has ended.
        // The ids start at 1, which lets OnGetRecordItemInfo tell the table's columns from the
        // line numbers.
        if (m_table.numeric[n])
            // Sorted by the value, shown as the quote service writes it; a blank sorts below every number.
            columns.push_back({title,
                               WidthFor(title, kNumberWidth),
                               [n](const ReportLine& line) { return line.values[n].value_or(-HUGE_VAL); },
                               {.id = static_cast<int>(n) + 1, .align = ListAlign::Right},
                               [n](const ReportLine& line, ListCell& cell) { cell.text = line.texts[n]; }});
        else
            columns.push_back({title,
                               WidthFor(title, kTextWidth),
                               [n](const ReportLine& line) { return line.texts[n]; },
                               {.id = static_cast<int>(n) + 1}});
    }
    SetHeadDef(columns);
    // The line numbers stay in place with the locked columns.
    SetLockCols(m_table.lockedColumns + 1);
    SetListData(m_table.lines);
    // A cursor that the list still has is left where it is; only a list without one starts on its
    // first line.
    if (GetCursorLine() < 0 && GetLineCount() > 0)
        SetCursorLine(0, false);
    // A charted column stays chosen by its place if the new table can chart that place too. The
    // bounds are tested first because the index may be -1, or lie past the end of a narrower
    // table.
    if (m_chartColumn >= std::ssize(m_table.columns) || m_chartColumn < 0 || !m_table.charted[m_chartColumn]) {
        // The first figure that is no date, else the first date.
        const auto columns = std::views::iota(0, static_cast<int>(m_table.columns.size()));
        const auto figure =
            std::ranges::find_if(columns, [&](int n) { return m_table.charted[n] && !IsDate(m_table.columns[n]); });
        const auto number = std::ranges::find_if(columns, [&](int n) { return m_table.charted[n]; });
        // -1 means that nothing can be charted; Charted() then returns nothing and the diagram
        // shows only its default title.
        m_chartColumn = figure != columns.end() ? *figure : number != columns.end() ? *number : -1;
    }
    if (onChartChange)
        onChartChange();
}

void CVQList_Report::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const ReportLine* line = GetRecordData<ReportLine>(record);
    // The columns carry their place in the table, from 1; the line numbers none.
    if (!line || head.id < 1 || head.id > std::ssize(m_table.columns))
        return;
    const CellColors colors = ReportCellColors(m_table, *line, static_cast<std::size_t>(head.id - 1), m_looks, m_shown);
    // Only colours that were set are written, so the cell otherwise keeps those the list gave it.
    if (colors.text)
        cell.textColor = *colors.text;
    if (colors.back)
        cell.SetBack(*colors.back);
}

void CVQList_Report::ChooseColumn(int column)
{
    // The shown column past the line numbers, in the order that the user has given the heads.
    const int place = column - 1;
    // Places become table columns through the head order. With the order {2, 0, 1}, list column 1
    // is place 0 and so table column 2. The line numbers, column 0, give place -1 and are ignored.
    const std::vector<int>& order = GetHeadOrder();
    if (place < 0 || place >= std::ssize(order) || !m_table.charted[order[place]])
        return;
    m_chartColumn = order[place];
    if (onChartChange)
        onChartChange();
}

void CVQList_Report::OnSetListHeadSort(int column)
{
    // The base class goes first, as the diagram reads the lines in the list's current order.
    HoldingList::OnSetListHeadSort(column);
    ChooseColumn(column);
}

void CVQList_Report::OnLButtonDown(UINT flags, CPoint point)
{
    HoldingList::OnLButtonDown(flags, point);
    // Clicks on a head are left to OnSetListHeadSort, and clicks off the records do not change the
    // diagram.
    if (!GetHeadRect().PtInRect(point) && GetRecordFromPoint(point) >= 0)
        ChooseColumn(GetColumnFromPoint(point));
}

void CVQList_Report::OnRButtonUp(UINT flags, CPoint point)
{
    if (GetHeadRect().PtInRect(point))
        PopupHeadMenu(point);
    else
        HoldingList::OnRButtonUp(flags, point);
}

void CVQList_Report::PopupHeadMenu(CPoint point)
{
    constexpr std::pair<SortOrder, std::string_view> kOrders[] = {
        {SortOrder::None, "自然序"}, {SortOrder::Descending, "由大到小↓"}, {SortOrder::Ascending, "由小到大↑"}};
    // Negative when the click hit no head that can be sorted; the three orders are then shown
    // disabled.
    const int head = GetHeadOfListColumn(GetColumnFromPoint(point));
    CMenu menu;
    menu.Add("修改栏目",
             [this] {
                 if (onEditColumns)
                     onEditColumns();
             })
        .Enable(m_table.ownColumns && onEditColumns);
    menu.AddSeparator();
    for (const auto& [order, text] : kOrders) {
        // The head is turned back into its list column for ChooseColumn, since dragging heads can
        // make the two differ. `order` and `head` are captured by value.
        MenuItem& item = menu.Add(text, [this, head, order] {
            SortList(head, order);
            ChooseColumn(GetListColumnOfHead(head));
        });
        item.Enable(head >= 0);
        // The radio mark appears only on the menu of the head that the list is sorted by.
        if (head >= 0 && head == GetSortHead())
            item.Radio(order == GetSortOrder());
    }
    menu.AddSeparator();
    menu.Add(SettingsCmd::List, "属性(&R)");
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

void CVQList_Report::OnChangedSelectItem(int line)
{
    HoldingList::OnChangedSelectItem(line);
    // The cursor is part of what Charted() gives, so moving it changes the title and the
    // highlighted bar.
    if (onChartChange)
        onChartChange();
}

std::optional<ChartedColumn> CVQList_Report::Charted()
{
    if (m_chartColumn < 0)
        return std::nullopt;
    const auto column = static_cast<std::size_t>(m_chartColumn);
    ChartedColumn charted{.title = m_table.columns[column].name,
                          .dates = IsDate(m_table.columns[column]),
                          .newestLast = m_table.newestLast,
                          .cursor = GetCursorLine()};
    for (int line = 0; line < GetLineCount(); ++line) {
        const ReportLine* shown = GetItemData<ReportLine>(line);
        if (!shown) {
            // A line without data still adds an empty point, because the index of a point must
            // equal its line number for the cursor and the diagram to agree.
            charted.points.emplace_back();
            continue;
        }
        // A blank cell is charted as 0. The label stays empty for a line without a code, and the
        // diagram's title then names the column alone.
        charted.points.push_back({.value = shown->values[column].value_or(0),
                                  .text = std::string(Trim(shown->texts[column])),
                                  .year = shown->date.substr(0, std::min<std::size_t>(4, shown->date.size())),
                                  .label = shown->code.empty() ? std::string() : shown->code + " " + shown->name});
    }
    return charted;
}

void CVQList_Report::ChartPositionChosen(int position)
{
    const int lines = GetLineCount();
    if (position >= 0 && position < lines)
        SetCursorLine(m_table.newestLast ? lines - 1 - position : position);
}

quotes::VQLPARAM_STOCKCODE CVQList_Report::SecurityOf(int record) const
{
    const ReportLine* line = GetRecordData<ReportLine>(record);
    quotes::VQLPARAM_STOCKCODE security;
    // A missing record, or a line that belongs to no security, gives a default code structure.
    if (line && !line->code.empty()) {
        security.market = line->market;
        security.code = line->code;
        security.name = line->name;
    }
    return security;
}

void CVQList_Report::BuildMenu(CMenu& menu, int clicked)
{
    if (clicked >= 0) {
        AddSecurityItems(menu);
        menu.AddSeparator();
    }
    menu.Add(HoldingCmd::Copy, "复制到剪贴板(&C)");
    menu.AddSeparator();
    menu.Add(SettingsCmd::List, "属性(&R)");
}

/// Where the diagram draws: the plot area, the lines by position and their values.
struct CVQWnd_BaseGrap::Plot {
    CRect area;  ///< left and top of the plot, right edge, base line
    double pitch = 0;
    int gap = 0;
    std::vector<int> lines;  ///< by position from the left
    std::vector<double> values;
    ChartRange range;
    ValueScale scale{{}, ScaleKind::Standard, 0};
    bool dates = false;

    int Left(std::size_t position) const
    {
        // Computed from the position each time, so rounding does not add up. With the plot at 60,
        // a pitch of 20 and a gap of 2, position 2 spans 102 to 120.
        return area.left + static_cast<int>(static_cast<double>(position) * pitch) + gap;
    }
    int Right(std::size_t position) const
    {
        return area.left + static_cast<int>(static_cast<double>(position + 1) * pitch);
    }
    int Y(double value) const { return area.top + scale.Offset(value); }
};

// Painting and clicking both use this layout, which keeps a click on the bar that was drawn there.
std::optional<CVQWnd_BaseGrap::Plot> CVQWnd_BaseGrap::Layout(const std::optional<ChartedColumn>& charted) const
{
    if (!charted)
        return std::nullopt;
    const CRect client = GetClientRect();
    Plot plot;
    plot.area = {client.left + kLeftMargin, client.top + m_looks.labelFont.size + std::max(m_looks.titleFont.size, 15),
                 client.right - kRightMargin, client.bottom - kBottomMargin};
    const int lines = static_cast<int>(charted->points.size());
    // Rejects an empty table, which would divide by zero below, and a window too small to leave
    // the scale any height.
    if (lines <= 0 || plot.area.Width() <= 0 || plot.area.Height() <= 1)
        return std::nullopt;
    for (int position = 0; position < lines; ++position) {
        // Report lines are listed newest first, so they are taken from the end to let time run
        // from left to right.
        const int line = charted->newestLast ? lines - 1 - position : position;
        plot.lines.push_back(line);
        plot.values.push_back(charted->points[static_cast<std::size_t>(line)].value);
    }
    // A plot 335 pixels wide gives 12 lines a pitch of about 27.9; 3 lines would get 111 and are
    // held to 60.
    plot.pitch = std::min<double>(kWidestPitch, static_cast<double>(plot.area.Width()) / lines);
    plot.gap = GapOf(plot.pitch);
    plot.dates = charted->dates;
    plot.range = RangeOf(plot.values, plot.dates);
    plot.scale = ValueScale(plot.range, Scale(), plot.area.Height() - 1);
    return plot;
}

void CVQWnd_BaseGrap::SetScale(ScaleKind kind)
{
    m_scale = kind == ScaleKind::Standard ? 0 : 1;
    Invalidate();
}

void CVQWnd_BaseGrap::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    if (m_looks.gradient == GraphGradient::LeftRight)
        CVQDraw::draw_GradientFillWE(dc, client, m_looks.back1, m_looks.back2);
    else
        CVQDraw::draw_GradientFillNS(dc, client, m_looks.back1, m_looks.back2);
    // Layout gives a plot only if there is a charted column, so below the early return `charted`
    // can be used without a test.
    const std::optional<ChartedColumn> charted = m_source ? m_source->Charted() : std::nullopt;
    const std::optional<Plot> plot = Layout(charted);
    const int current = charted ? charted->cursor : -1;
    const auto pointAt = [&](int line) -> const ChartedColumn::Point& {
        return charted->points[static_cast<std::size_t>(line)];
    };
    dc.SelectObject(m_looks.titleFont.Font());
    std::string title = plot ? charted->title : std::string("示意图");
    if (plot && current >= 0 && current < std::ssize(charted->points) && !pointAt(current).label.empty())
        title += Format("  %s (%s)", pointAt(current).label, pointAt(current).text);
    dc.TextOut(1, 1, title, m_looks.label);
    if (!plot)
        return;
    const int labelHeight = m_looks.labelFont.size;
    const CRect& area = plot->area;
    dc.SelectObject(m_looks.labelFont.Font());
    dc.Line({area.left - 1, area.top - 2}, {area.left - 1, area.bottom + 5}, CPen{.color = m_looks.verticalAxis});
    dc.Line({area.left - 1, area.bottom}, {area.right, area.bottom}, CPen{.color = m_looks.horizontalAxis});
    // Bars stand on the zero line.
    const int base = plot->range.minimum < 0 ? plot->Y(0) : area.bottom;
    // Without negative values the base is the horizontal axis itself and needs no second line.
    if (plot->range.minimum < 0)
        dc.Line({area.left, base}, {area.right, base}, CPen{.color = m_looks.divider});
    dc.SetTextAlign(TA_RIGHT);
    dc.TextOut(area.left - 3, base - labelHeight / 2, "0", m_looks.verticalAxis);

    // At a pitch of 20 every third bar is labelled. Pitches below 1 count as 1, which labels every
    // 60th bar.
    const int labelEvery = std::max(1, static_cast<int>(kLabelRoom / std::max(plot->pitch, 1.0)));
    const auto labelOf = [&](std::size_t position) { return std::string_view(pointAt(plot->lines[position]).text); };
    dc.SetTextAlign(TA_CENTER);
    std::optional<CPoint> previous;
    for (std::size_t position = 0; position < plot->values.size(); ++position) {
        const double value = plot->values[position];
        const bool isCurrent = plot->lines[position] == current && current >= 0;
        const BarColors& colors = isCurrent ? m_looks.current : value < 0 ? m_looks.falling : m_looks.rising;
        // A negative value lies below the base, so its bar hangs down from the zero line.
        const int top = std::min(plot->Y(value), base), bottom = std::max(plot->Y(value), base);
        // At least one pixel wide: at a pitch of 0.5, position 2 would start and end on the same
        // pixel and vanish.
        const int left = plot->Left(position), right = std::max(plot->Right(position), left + 1);
        const int centre = (left + right) / 2;
        if (m_looks.style == GraphStyle::Line) {
            // A line through the values, the cursor's value marked by a dot.
            const CPoint point{centre, plot->Y(value)};
            if (previous)
                dc.Line(*previous, point, CPen{.color = m_looks.rising.top});
            previous = point;
            if (isCurrent)
                dc.FillSolidRect({point.x - 2, point.y - 2, point.x + 3, point.y + 3}, colors.top);
        } else {
            // A value of zero is still drawn, as a strip one pixel high.
            CVQDraw::draw_GradientFillNS(dc, {left, top, right, std::max(bottom, top + 1)}, colors.top, colors.bottom);
        }
        const bool labelled = m_looks.labels == GraphLabels::All ? position % labelEvery == 0 || isCurrent
                                                                 : m_looks.labels == GraphLabels::Cursor && isCurrent;
        if (labelled) {
            // The value over its bar, kept between the value axis and the window's edge.
            const std::string_view label = labelOf(position);
            // Half the label's width keeps the centred text inside. The upper bound is raised to
            // the lower one in a narrow window, because std::clamp requires them in order.
            const int half = dc.GetFont().TextWidth(label) / 2 + 1;
            dc.TextOut(std::clamp(centre, area.left + half, std::max(area.left + half, client.right - half)),
                       top - labelHeight - 2, label, m_looks.label);
        }
        // The arrow takes the place of the year under the cursor's bar.
        if (isCurrent) {
            dc.TextOut(centre, area.bottom + 4, "↑", m_looks.horizontalAxis);
        } else if (charted->newestLast && position % labelEvery == 0) {
            // A report's year under its bar.
            dc.TextOut(centre, area.bottom + 4, pointAt(plot->lines[position]).year, m_looks.horizontalAxis);
        }
    }
    // Ticks at a third, two thirds and the top.
    const auto [divisor, unit] =
        plot->dates ? std::pair<double, std::string_view>{10000, ""} : UnitOf(plot->range.maximum);
    // Ticks are written with the decimals of the figures, unless they are in ten thousands or more.
    const int shownLine = current >= 0 && current < std::ssize(charted->points) ? current : plot->lines.front();
    // Uses the text of the cursor's line, or of the leftmost bar without a cursor: "12.50" gives
    // the format "%.2f". Dates are divided by 10000 and written without decimals, so 20230601
    // reads 2023.
    const int decimals = divisor == 1 ? DecimalsOf(pointAt(shownLine).text) : 0;
    const std::string tickFormat = Format("%%.%df", decimals);
    dc.SetTextAlign(TA_RIGHT);
    // Starts at the "0" label, so the first tick's label is also dropped if it would cover that
    // one.
    int labelled = base;
    for (int part = 1; part <= 3; ++part) {
        // With a maximum of 0 the top tick is the zero line, which has its label already.
        if (part == 3 && plot->range.maximum == 0)
            continue;
        const double tick = TickValue(plot->range, part);
        const int y = plot->Y(tick);
        dc.Line({area.left - 6, y}, {area.left, y}, CPen{.color = m_looks.verticalAxis});
        // On a logarithmic scale the upper ticks close up: a label that would cover the one below is left out.
        if (std::abs(labelled - y) < labelHeight)
            continue;
        dc.TextOut(area.left - 8, y - labelHeight / 2, Format(tickFormat, tick / divisor), m_looks.verticalAxis);
        labelled = y;
    }
    dc.SetTextAlign(TA_LEFT);
    dc.TextOut(area.left - kLeftMargin + 2, area.bottom + 4, unit, m_looks.verticalAxis);
    if (plot->scale.Kind() == ScaleKind::Logarithmic)
        dc.TextOut(area.left - kLeftMargin + 2, area.bottom - labelHeight - 4, "Log", m_looks.verticalAxis);
}

void CVQWnd_BaseGrap::OnLButtonDown(UINT flags, CPoint point)
{
    const std::optional<Plot> plot = Layout(m_source ? m_source->Charted() : std::nullopt);
    if (plot && plot->pitch > 0 && point.x >= plot->area.left && point.x < plot->area.right) {
        // Only x counts, so a click above a short bar chooses it too. With the plot at 60, pitch
        // 20 and gap 2, x = 81 gives position 0 and x = 82 position 1; x = 60 gives -0.1, which
        // truncates to 0.
        const auto position = static_cast<std::size_t>((point.x - plot->area.left - plot->gap) / plot->pitch);
        // Bars at the widest pitch may end before the plot does; a click to their right chooses
        // nothing.
        if (position < plot->lines.size())
            m_source->ChartPositionChosen(static_cast<int>(position));
    }
    CVQWnd::OnLButtonDown(flags, point);
}

void CVQWnd_BaseGrap::OnRButtonUp(UINT flags, CPoint point)
{
    CMenu menu;
    menu.Add(kStandardScale, "标准坐标");
    menu.Add(kLogarithmicScale, "对数坐标");
    menu.CheckMenuRadioItem(Scale() == ScaleKind::Standard ? kStandardScale : kLogarithmicScale);
    menu.AddSeparator();
    menu.Add(SettingsCmd::Graph, "属性(&R)");
    menu.TrackPopupMenu(ClientToScreen(point), *this);
    CVQWnd::OnRButtonUp(flags, point);
}

bool CVQWnd_BaseGrap::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == kStandardScale || command == kLogarithmicScale) {
        SetScale(command == kStandardScale ? ScaleKind::Standard : ScaleKind::Logarithmic);
        return true;
    }
    return CVQWnd::OnVQProcessor(command, argument);
}

}  // namespace tt::profile
