#include "info/companyprofile/SectionTree.h"

#include "frameworkapi/ui/DC.h"
#include "info/companyprofile/ViewParts.h"

#include <optional>

namespace tt::profile {

namespace {

/// The bar over the section tree, and its one button.
constexpr int kTreeBarHeight = 26;

constexpr UINT kCloseTree = 32782;

}  // namespace

HTREEITEM SectionTree::Row(int section) const
{
    return m_tree.FindItem([&](HTREEITEM each) {
        const int* number = m_tree.GetItemData<int>(each);
        return number && *number == section;
    });
}

void SectionTree::Select(int section)
{
    m_told = section;
    if (const HTREEITEM item = Row(section))
        m_tree.SelectItem(item, false);
}

void SectionTree::Fill(std::span<const Section> sections, int shown)
{
    // The tree tells of a choice once the event that made it is done. A file that comes in between fills the tree
    // anew, and the user's row is chosen again for the choice to reach the view all the same.
    const int* selected = m_tree.GetSelectedData<int>();
    const std::optional<int> untold = selected && *selected != m_told ? std::optional(*selected) : std::nullopt;
    m_tree.DeleteAllItems();
    // A heading is followed by its items; an item by its sub-items.
    std::array<HTREEITEM, 3> parents{};
    for (const Section& section : sections) {
        const HTREEITEM parent = section.level > 0 ? parents[section.level - 1] : 0;
        const HTREEITEM item = m_tree.InsertItem(SectionName(section.name), parent, section.number);
        parents[section.level] = item;
    }
    for (const HTREEITEM top : m_tree.GetChildren())
        m_tree.Expand(top);
    Select(shown);
    if (const HTREEITEM chosen = untold ? Row(*untold) : 0)
        m_tree.SelectItem(chosen, false);
}

int SectionTree::OnCreate()
{
    if (!m_bar.Create(this) || !m_tree.Create(this))
        return -1;
    m_bar.AddButtons({{.id = kCloseTree, .caption = "关闭", .tip = "关闭此窗口"}});
    m_tree.onChange = [this] {
        const int* number = m_tree.GetSelectedData<int>();
        if (!number)
            return;
        m_told = *number;
        m_chosenSinceClick = true;
        if (onSection)
            onSection(*number);
    };
    // A click on the row that is shown already shows it again, with the figures of the moment. The press of a click
    // on another row has chosen it, and told of it, already.
    m_tree.onClick = [this](HTREEITEM item) {
        const int* number = m_tree.GetItemData<int>(item);
        if (!std::exchange(m_chosenSinceClick, false) && number && *number == m_told && onSection)
            onSection(*number);
    };
    return CVQWnd::OnCreate();
}

void SectionTree::ApplyLooks(const TreeLooks& looks)
{
    m_tree.SetControlFont(looks.font.Font());
    m_tree.SetColors(looks.colors.back, looks.colors.text);
    m_tree.SetItemHeight(looks.lineSpacing);
}

void SectionTree::OnSize(CSize size)
{
    m_bar.MoveWindow({0, 0, size.cx, kTreeBarHeight});
    m_tree.MoveWindow({0, kTreeBarHeight, size.cx, size.cy});
}

bool SectionTree::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command != kCloseTree)
        return CVQWnd::OnVQProcessor(command, argument);
    if (onClose)
        onClose();
    return true;
}

}  // namespace tt::profile
