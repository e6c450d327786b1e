/*
 * Lets the user fill in a template's name, hot key, category and locks. The form is bound to the
 * name, hot key and locks in m_mode, while category edits stay in the tree until OnOK reads them
 * back into m_registry. Whether an item carries a GUID tells a stored category from one added
 * here.
 */
#include "chartkernel/schemes/TemplateDialog.h"

#include "base/Format.h"
#include "chartkernel/api/TextGroups.h"
#include "frameworkapi/framework/Language.h"

namespace tt::chartkernel {
namespace {

constexpr std::pair<std::string_view, std::uint8_t> kLocks[] = {
    {"分析周期", kLockPeriod},          {"K线图形调整方式", kLockBarSpacing}, {"指标参数", copied_part::Parameters},
    {"指标颜色", copied_part::Colors},  {"坐标定义", copied_part::Scale},     {"参考线", copied_part::RefLines},
    {"指标信号", copied_part::Signals},
};

}  // namespace

CDialog_AnalysisMode::CDialog_AnalysisMode(CVQDCChartMap& registry, VQKCHARTMAP_MODE& mode)
    : CVQDialog("保存分析画面模板"), m_registry(registry), m_mode(mode)
{
    RegisterLanguageKeyID(TextGroup::Words);
}

void CDialog_AnalysisMode::OnInitDialog(Form& form)
{
    // The position in this list matches the stored hot-key value: 0 is no key, and 3 is Ctrl+3.
    std::vector<std::string> hotKeys{"无"};
    for (int digit = 1; digit <= 9; ++digit)
        hotKeys.push_back(Format("Ctrl+%d", digit));
    form.Row("名称:").Edit(&m_mode.name).Focus();
    form.Row("快捷键:").Combo(hotKeys, &m_mode.layout.hotKey).Label("注: 仅在分析画面下有效");

    Form& categories = form.Column("所属模板分类");
    categories.Row().Window(m_categories, {200, 170});
    categories.Row()
        .Button("增加", [this] { AddCategory(); })
        .Button("删除", [this] { m_categories.DeleteItem(m_categories.GetSelectedItem()); })
        .EnabledIf([this] { return IsAddedCategorySelected(); });

    Form& locks = form.Column("锁定内容");
    for (const auto& [text, bit] : kLocks)
        locks.Row().Bit(text, &m_mode.layout.locks, bit);
    FillCategories();
}

void CDialog_AnalysisMode::FillCategories()
{
    m_root = m_categories.InsertItem(GetVFCLanguageString(TextGroup::Words, "分析画面模版"), 0, {}, StockIcon::Grid);
    for (const VQKCHARTMAP_CLASS& category : m_registry.Categories())
        m_categories.InsertItem(category.name, m_root, category.guid, StockIcon::Folder);
    m_categories.Expand(m_root);
    m_categories.SelectItem(m_root, false);
    // Set after the first selection, so filling the tree cannot run it.
    m_categories.onChange = [this] { UpdateData(); };
    // Accepting the text in the item is enough, because OnOK takes the names from the tree.
    m_categories.onRename = [](HTREEITEM, const std::string&) { return true; };
}

void CDialog_AnalysisMode::AddCategory()
{
    const HTREEITEM item =
        m_categories.InsertItem(GetVFCLanguageString(TextGroup::Words, "新建分类"), m_root, {}, StockIcon::Folder);
    m_categories.Expand(m_root);
    m_categories.SelectItem(item);
    m_categories.EditLabel(item);
}

bool CDialog_AnalysisMode::IsAddedCategorySelected() const
{
    const HTREEITEM item = m_categories.GetSelectedItem();
    // The root carries no data either, so it has to be excluded by its handle.
    return item && item != m_root && !m_categories.HasItemData(item);
}

bool CDialog_AnalysisMode::OnOK()
{
    std::vector<VQKCHARTMAP_CLASS> categories;
    for (const HTREEITEM item : m_categories.GetChildren(m_root)) {
        const GUID* stored = m_categories.GetItemData<GUID>(item);
        // Stored categories keep their GUID, since templates refer to it; added ones get theirs
        // only here.
        categories.push_back({stored ? *stored : UuidCreate(), m_categories.GetItemText(item)});
        // With the root selected nothing matches, and m_mode.category keeps the value it came
        // with.
        if (item == m_categories.GetSelectedItem())
            m_mode.category = categories.back().guid;
    }
    m_registry.SetCategories(std::move(categories));
    return true;
}

}  // namespace tt::chartkernel
