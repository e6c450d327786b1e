/*
 * Keeps the user's templates, their categories and a short list of recent ones, and reads and
 * writes them as numbered blocks. Changes to templates and categories end in Changed, which cleans
 * the recent list, raises the counter and calls onChange. Sending fills a second CVQDCChartMap
 * with just the chosen records and saves that to its own file; Import reads such a file into
 * another temporary object and merges it. Records refer to each other by GUID.
 */
#include "chartkernel/schemes/Templates.h"

#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/SaveBehind.h"

namespace tt::chartkernel {
namespace {

constexpr int kRecentBlock = 2, kCategoryBlock = 10, kTemplateBlock = 22;
constexpr std::size_t kMostCategories = 1024, kMostTemplates = 2048;
constexpr std::size_t kMostItems = 16;

void DescribeCategory(SaveItems& items, VQKCHARTMAP_CLASS& category)
{
    items.Item(1, category.guid);
    items.Item(2, category.name);
}

void DescribeTemplate(SaveItems& items, VQKCHARTMAP_MODE& mode)
{
    items.Item(1, mode.category);
    items.Item(2, mode.guid);
    items.Item(3, mode.name);
    items.Item(4, mode.layout);
    items.Item(5, mode.lines, TemplateLayout::kSlots);
    for (int slot = 0; slot < TemplateLayout::kSlots; ++slot) {
        if (!items.IsReading() && mode.layout.lineIds[slot].kind == 0)
            continue;
        VQKChartParam_Items& line = mode.items[slot];
        items.Item(100 + slot, line.params, kMostItems);
        items.Item(200 + slot, line.colors, kMostItems);
        items.Item(300 + slot, line.refLines, kMostItems);
        items.Item(400 + slot, line.scales, kMostItems);
        items.Item(500 + slot, line.signals, kMostItems);
        items.Item(600 + slot, mode.lineNames[slot]);
    }
}

/// The template or category with a GUID, or null.
template <class Records>
auto* WithGuid(Records& records, const GUID& guid)
{
    const auto found = std::ranges::find_if(records, [&](const auto& record) { return record.guid == guid; });
    // An all-zero GUID finds nothing, even if a record holds one.
    return found == records.end() || guid.IsNull() ? nullptr : &*found;
}

}  // namespace

CVQDCChartMap::CVQDCChartMap()
{
    RegisterSaveData(kRecentBlock, m_recent);
    RegisterSaveDataStruct(kCategoryBlock, m_categories, kMostCategories, DescribeCategory);
    RegisterSaveDataStruct(kTemplateBlock, m_templates, kMostTemplates, DescribeTemplate);
}

void CVQDCChartMap::Load(std::string_view fileName)
{
    // Emptied first, so that nothing from before is left when the new file cannot be read.
    m_recent = {};
    m_categories.clear();
    m_templates.clear();
    SetSaveDataFileName(fileName);
    ReadRegistSaveData();
    Changed();
}

bool CVQDCChartMap::Import(const std::filesystem::path& file)
{
    // Read into a separate object, so a file that fails or has no templates leaves this one
    // untouched.
    CVQDCChartMap received;
    received.SetChosenSaveDataFile(file);
    if (!received.ReadRegistSaveData() || received.m_templates.empty())
        return false;
    // Categories go in first, because each SaveTemplate below runs onChange and a handler may look
    // them up. A category whose GUID is already known keeps its local name.
    for (const VQKCHARTMAP_CLASS& category : received.m_categories)
        if (!WithGuid(m_categories, category.guid))
            m_categories.push_back(category);
    for (VQKCHARTMAP_MODE& mode : received.m_templates) {
        // An import never overwrites.
        if (mode.guid.IsNull() || FindTemplate(mode.guid))
            mode.guid = UuidCreate();
        SaveTemplate(std::move(mode));
    }
    return true;
}

void CVQDCChartMap::SendTemplateByGuid(const GUID& guid) const
{
    const VQKCHARTMAP_MODE* mode = FindTemplate(guid);
    if (!mode)
        return;
    CVQDCChartMap parcel;
    // The category record is not sent, though the template keeps its category GUID; a receiver may
    // not know that category.
    parcel.m_templates = {*mode};
    parcel.Send(mode->name, "", "分析画面模板");
}

bool CVQDCChartMap::SendCategoryFile(const GUID& guid) const
{
    const VQKCHARTMAP_CLASS* category = WithGuid(m_categories, guid);
    CVQDCChartMap parcel;
    std::ranges::copy_if(m_templates, std::back_inserter(parcel.m_templates),
                         [&](const VQKCHARTMAP_MODE& mode) { return mode.category == guid; });
    if (!category || parcel.m_templates.empty())
        return false;
    parcel.m_categories = {*category};
    parcel.Send(category->name, "(分类)", "分析画面模版");
    return true;
}

void CVQDCChartMap::Send(std::string_view name, std::string_view suffix, std::string_view title)
{
    const std::string folder = GetVQKrvSystemInformation(SYSINFO_TEMPLATE_DIR);
    SetSaveDataFileName(Format("%s\\%s%s.%s", folder, CleanFileName(name), suffix, title), title);
    // The path is copied into the callback, because the object being sent is a local variable of
    // the caller.
    SaveRegistSaveDataBehind(*this, {.saved = [file = GetSaveDataFileName()] { SendVQKrvMail(file); }});
}

std::span<const GUID> CVQDCChartMap::Recent() const
{
    // Used entries stand at the front, so the first all-zero GUID ends the list; a full array is
    // returned whole.
    return {m_recent.begin(), std::ranges::find(m_recent, GUID{})};
}

const VQKCHARTMAP_MODE* CVQDCChartMap::FindTemplate(const GUID& guid) const
{
    return WithGuid(m_templates, guid);
}

const VQKCHARTMAP_MODE* CVQDCChartMap::FindTemplateByHotKey(const GUID& current, int hotKey) const
{
    const VQKCHARTMAP_MODE* shown = FindTemplate(current);
    // The search starts after the current template and reaches that one last: with the second of 3
    // shown, the indexes run 2, 0, 1. If the current one is unknown it starts at 0, and an empty
    // list never reaches the modulo.
    const std::size_t start = shown ? shown - m_templates.data() + 1 : 0;
    for (std::size_t step = 0; step < m_templates.size(); ++step) {
        const VQKCHARTMAP_MODE& mode = m_templates[(start + step) % m_templates.size()];
        if (mode.layout.HasHotKey() && mode.layout.hotKey == hotKey)
            return &mode;
    }
    return nullptr;
}

std::vector<VQKeyTipMatchStruct> CVQDCChartMap::GetKeyCommandList() const
{
    constexpr std::size_t longestKey = 20, longestName = 32;
    std::vector<VQKeyTipMatchStruct> rows;
    for (const VQKCHARTMAP_MODE& mode : m_templates) {
        rows.push_back({.command = kChooseTemplateCommand,
                        .actionKind = 1,
                        .table = 2,
                        .key = CreatePyCode(mode.name).substr(0, longestKey),
                        .name = Format("%s (分析画面模版)", CutText(mode.name, longestName)),
                        .guid = mode.guid});
    }
    return rows;
}

void CVQDCChartMap::SaveTemplate(VQKCHARTMAP_MODE mode)
{
    const GUID guid = mode.guid;
    if (VQKCHARTMAP_MODE* stored = WithGuid(m_templates, guid)) {
        *stored = std::move(mode);
    } else {
        m_templates.push_back(std::move(mode));
        // This has to follow the push, since UseTemplate ignores a GUID that it cannot find.
        // Replacing a template leaves the recent list as it is.
        UseTemplate(guid);
    }
    Changed(guid);
}

void CVQDCChartMap::UseTemplate(const GUID& guid)
{
    // A template already listed keeps its place. Otherwise the list shifts, so A, B becomes C, A,
    // B, and a full list of 8 loses its last entry.
    if (!FindTemplate(guid) || std::ranges::count(m_recent, guid) != 0)
        return;
    std::shift_right(m_recent.begin(), m_recent.end(), 1);
    m_recent.front() = guid;
}

void CVQDCChartMap::Rename(const GUID& guid, std::string_view name)
{
    if (VQKCHARTMAP_MODE* mode = WithGuid(m_templates, guid))
        mode->name = name;
    if (VQKCHARTMAP_CLASS* category = WithGuid(m_categories, guid))
        category->name = name;
    Changed(guid);
}

bool CVQDCChartMap::DeleteTemplate(const GUID& guid)
{
    if (std::erase_if(m_templates, [&](const VQKCHARTMAP_MODE& mode) { return mode.guid == guid; }) == 0)
        return false;
    Changed();
    return true;
}

void CVQDCChartMap::SetCategories(std::vector<VQKCHARTMAP_CLASS> categories)
{
    m_categories = std::move(categories);
    Changed();
}

bool CVQDCChartMap::DeleteCategory(const GUID& guid, bool withTemplates)
{
    if (std::erase_if(m_categories, [&](const VQKCHARTMAP_CLASS& category) { return category.guid == guid; }) == 0)
        return false;
    // Without this, the templates stay and keep the GUID of the removed category.
    if (withTemplates)
        std::erase_if(m_templates, [&](const VQKCHARTMAP_MODE& mode) { return mode.category == guid; });
    Changed();
    return true;
}

void CVQDCChartMap::Changed(const GUID& selected)
{
    // Entries without a template are squeezed out and the tail is zeroed, so A, B, C becomes A, C
    // once B is deleted. Recent relies on there being no gaps.
    std::ranges::fill(std::ranges::remove_if(m_recent, [this](const GUID& guid) { return !FindTemplate(guid); }),
                      GUID{});
    ++m_changeCount;
    if (onChange)
        onChange(selected);
}

}  // namespace tt::chartkernel
