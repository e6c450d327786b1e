#include "info/companyprofile/SectionTree.h"

#include "frameworkapi/ui/DC.h"
#include "info/companyprofile/ViewParts.h"

namespace tt::profile {

namespace {

/// The bar over the section tree, and its one button.
constexpr int kTreeBarHeight = 26;

constexpr UINT kCloseTree = 32782;

}  // namespace

void SectionTree::Select(int section)
{
    const HTREEITEM item = m_tree.FindItem([&](HTREEITEM each) {
        const int* number = m_tree.GetItemData<int>(each);
        return number && *number == section;
    });
    if (item)
        m_tree.SelectItem(item, false);
}

void SectionTree::Fill(std::span<const Section> sections)
{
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
}

int SectionTree::OnCreate()
{
    if (!m_bar.Create(this) || !m_tree.Create(this))
        return -1;
    m_bar.AddButtons({{.id = kCloseTree, .caption = "关闭", .tip = "关闭此窗口"}});
    m_tree.onChange = [this] {
        if (const int* number = m_tree.GetSelectedData<int>(); number && onSection)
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
