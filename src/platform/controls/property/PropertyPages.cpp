/*
 * Builds the tree of pages, groups, rows and cells that a property grid shows. The functions in
 * prop make cells of each kind, chained setters add handlers and looks, and the group's functions
 * gather the cells into rows through Row, which works out the column widths. Cells refer to the
 * caller's fields instead of copying their values, so a field must live as long as the pages that
 * refer to it.
 */
#include "frameworkapi/controls/PropertyPages.h"

#include "platform/controls/drawn/Glyphs.h"

namespace tt {

PropertyCell::PropertyCell(const char* caption) : label(caption) {}

PropertyCell::PropertyCell(std::string caption) : label(std::move(caption)) {}

PropertyCell::PropertyCell(std::string_view caption) : label(caption) {}

// This setter and the ones below work on a temporary cell and hand the same cell on, so they can
// be chained in one expression, as in prop::Text("a").Tip("b").Enabled(false). A named cell needs
// std::move first. The result must be stored as a cell, not as a reference, because the temporary
// ends with the expression.
PropertyCell&& PropertyCell::Id(UINT itemId, std::any itemData) &&
{
    id = itemId;
    data = std::move(itemData);
    return std::move(*this);
}

PropertyCell&& PropertyCell::OnChange(std::function<void()> handler) &&
{
    changed = std::move(handler);
    return std::move(*this);
}

PropertyCell&& PropertyCell::OnDrag(std::function<void()> start) &&
{
    drag = std::move(start);
    return std::move(*this);
}

PropertyCell&& PropertyCell::OnMenu(std::function<void(CPoint)> open) &&
{
    menu = std::move(open);
    return std::move(*this);
}

PropertyCell&& PropertyCell::OnKey(std::function<void(UINT)> pressed) &&
{
    key = std::move(pressed);
    return std::move(*this);
}

PropertyCell&& PropertyCell::Tip(std::string tipText) &&
{
    tip = std::move(tipText);
    return std::move(*this);
}

PropertyCell&& PropertyCell::Fore(COLORREF color) &&
{
    foreColor = color;
    return std::move(*this);
}

PropertyCell&& PropertyCell::Back(COLORREF color) &&
{
    backColor = color;
    return std::move(*this);
}

PropertyCell&& PropertyCell::Enabled(bool on) &&
{
    enabled = on;
    return std::move(*this);
}

namespace {

// The value is what a kind needs beside its field: the mask of a Bit or the value of an Option.
// Other kinds leave it at 0.
PropertyCell Cell(PropertyKind kind, std::string label, NumberRef field = {}, double value = 0)
{
    PropertyCell cell(std::move(label));
    cell.kind = kind;
    cell.number = field;
    cell.value = value;
    return cell;
}

}  // namespace

PropertyCell prop::Text(std::string label)
{
    // The string turns into a cell through the converting constructor, which leaves the kind at
    // its default.
    return label;
}

PropertyCell prop::Icon(CBitmap picture, std::string label)
{
    PropertyCell cell(std::move(label));
    cell.icon = std::move(picture);
    return cell;
}

PropertyCell prop::Check(std::string label, NumberRef field)
{
    return Cell(PropertyKind::Check, std::move(label), field);
}

PropertyCell prop::Bit(std::string label, NumberRef field, std::uint32_t mask)
{
    // The mask is carried as a double, which holds every 32-bit integer exactly, so no bit is
    // lost.
    return Cell(PropertyKind::Bit, std::move(label), field, mask);
}

PropertyCell prop::Option(std::string label, NumberRef field, OptionValue value)
{
    return Cell(PropertyKind::Option, std::move(label), field, value.value);
}

PropertyCell prop::Color(std::string label, NumberRef field)
{
    return Cell(PropertyKind::Color, std::move(label), field);
}

PropertyCell prop::Number(std::string label, NumberRef field, VQPROPERTY_FORMAT format)
{
    PropertyCell cell = Cell(PropertyKind::Number, std::move(label), field);
    cell.format = format;
    return cell;
}

PropertyCell prop::Date(std::string label, NumberRef field)
{
    return Cell(PropertyKind::Date, std::move(label), field);
}

PropertyCell prop::Time(std::string label, NumberRef field)
{
    return Cell(PropertyKind::Time, std::move(label), field);
}

PropertyCell prop::Choice(std::vector<std::string> choices, NumberRef field)
{
    PropertyCell cell = Cell(PropertyKind::Choice, {}, field);
    cell.choices = std::move(choices);
    return cell;
}

PropertyCell prop::PenStyle(std::string label, NumberRef field)
{
    PropertyCell cell = Cell(PropertyKind::PenStyle, std::move(label), field);
    cell.choices.assign(std::begin(platform::kPenStyleNames), std::end(platform::kPenStyleNames));
    return cell;
}

PropertyCell prop::FontFace(TextRef field)
{
    PropertyCell cell = Cell(PropertyKind::FontFace, {});
    cell.text = field;
    return cell;
}

PropertyCell prop::Edit(std::string label, TextRef field)
{
    PropertyCell cell = Cell(PropertyKind::Edit, std::move(label));
    cell.text = field;
    return cell;
}

PropertyCell prop::Button(std::string label, std::function<void()> pressed)
{
    // The press handler is kept as the cell's change handler, so the grid needs no separate
    // callback for buttons.
    return Cell(PropertyKind::Button, std::move(label)).OnChange(std::move(pressed));
}

PropertyCell prop::Custom(std::string shown, std::function<OwnedWnd<CWnd>(CWnd&)> make, std::function<void(CWnd&)> read)
{
    // The label carries the text to show. Both functions are just stored here: no editor window
    // exists until make is called, and its caller then owns the window.
    PropertyCell cell = Cell(PropertyKind::Custom, std::move(shown));
    cell.makeEditor = std::move(make);
    cell.readEditor = std::move(read);
    return cell;
}

PropertyGroup& PropertyGroup::Split(std::vector<double> shares)
{
    // Applies to rows added from now on. Earlier rows have stored their own shares.
    m_shares = std::move(shares);
    return *this;
}

void PropertyGroup::Row(std::vector<PropertyCell> cells, COLORREF back)
{
    // With more cells than shares, the shares are ignored and the cells get equal widths.
    std::vector<double> shares = cells.size() <= m_shares.size() ? m_shares : std::vector<double>(cells.size(), 1);
    // The sum is taken before the shares are cut to the number of cells, so a row with fewer cells
    // still lines up with the full rows. With shares 1, 1, 1, 1 and two cells, the first gets 1 /
    // 4 = 0.25, not 0.5.
    const double whole = std::reduce(shares.begin(), shares.end());
    shares.resize(cells.size());
    for (double& share : shares)
        share = whole > 0 ? share / whole : 0;
    // The last cell takes what is left, 0.75 in that example, so a row fills the width without a
    // rounding gap. A separator has no cells, and calling back() on its empty shares would be
    // undefined.
    if (!shares.empty())
        shares.back() = 1 - std::reduce(shares.begin(), shares.end() - 1);
    rows.push_back({std::move(cells), std::move(shares), back});
}

void PropertyGroup::SplitRow(std::vector<double> shares, std::vector<PropertyCell> cells, COLORREF back)
{
    // After the swap the parameter holds the group's own shares, and the second swap puts them
    // back, so the given shares apply to this row alone.
    m_shares.swap(shares);
    Row(std::move(cells), back);
    m_shares.swap(shares);
}

void PropertyGroup::Heading(std::vector<PropertyCell> titles)
{
    Row(std::move(titles), prop::kHeadingBack);
}

void PropertyGroup::Separator()
{
    Row({}, prop::kHeadingBack);
}

PropertyGroup& PropertyGroup::SubList(std::vector<PropertyCell> cells)
{
    Row(std::move(cells), prop::kHeadingBack);
    // The row just added becomes the heading of a new, empty group, which the caller fills through
    // the reference. The grid shows it folded until the user opens it.
    return rows.back().subList.emplace();
}

void PropertyGroup::Options(std::string heading, NumberRef field,
                            const std::vector<std::pair<std::string, OptionValue>>& options, int perRow)
{
    if (!heading.empty())
        Heading({std::move(heading)});
    // A length of 0 would keep the loop below from ever advancing, so it is at least 1.
    const auto rowLength = static_cast<std::size_t>(std::max(perRow, 1));
    for (std::size_t first = 0; first < options.size(); first += rowLength) {
        std::vector<PropertyCell> cells;
        for (std::size_t index = first; index < std::min(first + rowLength, options.size()); ++index)
            cells.push_back(prop::Option(options[index].first, field, options[index].second));
        // The shares count a full row even when the last row is short. Six options at four per row
        // give a second row with widths 0.25 and 0.75, so its options start under those above.
        SplitRow(std::vector<double>(rowLength, 1), std::move(cells));
    }
}

PropertyGroup& PropertyPage::AddGroup(std::string groupCaption, CBitmap icon)
{
    PropertyGroup& group = groups.emplace_back();
    group.caption = std::move(groupCaption);
    group.icon = std::move(icon);
    return group;
}

PropertyPage& PropertyPages::AddPage(std::string caption, std::string description)
{
    return pages.emplace_back(std::move(caption), std::move(description));
}

}  // namespace tt
