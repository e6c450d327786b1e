/*
 * Builds the option tree for a class and reports which option is chosen. SetClass has LinesOf lay
 * out the lines for the class's kind, splits them into items and tree relations for the base list,
 * and puts the cursor back where it last was for that kind. OnChangedSelectItem then stores the
 * line under the current kind and hands the item to onOption. While SetClass replaces the data,
 * m_filling keeps selection changes from being stored or reported.
 */
#include "quotes/hub/classes/views/manager/IndexOption.h"

#include "frameworkapi/framework/Language.h"
#include "quotes/hub/classes/model/ClassCatalogue.h"

namespace tt::quotes {
namespace {

// Indexed by class level counted from 0, so level 0 is "一级分类". The order must follow the depth of
// the tables.
constexpr std::string_view kLevelNames[] = {"一级分类", "二级分类", "三级分类", "四级分类"};

// One line before it is split up for the list: level is its depth in the option tree, 0 at the
// top, and a line without an icon gets an empty bitmap in SetClass.
struct Line {
    IndexOptionItem item;
    int level = 0;
    std::optional<StockIcon> icon = {};
};

/// The pictures of groups, of the properties, of the index and of browsing.
constexpr StockIcon kGroup = StockIcon::Folder, kProperties = StockIcon::Properties, kIndex = StockIcon::LineChart,
                    kBrowse = StockIcon::Search;

/// How many levels of classes a document has.
int LevelsOf(const VQINDEX_ClassInfo& info)
{
    // Starting at -1 makes a document without classes count 0 levels, while a deepest table of
    // depth 1 counts 2.
    int deepest = -1;
    for (const VQINDEX_ClassTable& table : info.classes)
        deepest = std::max(deepest, table.Depth());
    return deepest + 1;
}

/// A sample index can be seen through the industries, regions and blocks: the documents of each and their levels.
void AddBrowseLines(std::vector<Line>& lines)
{
    const auto text = [](std::string_view item) { return GetVFCLanguageString(ClassTextGroup::Lists, item); };
    constexpr std::pair<std::int32_t, std::string_view> kBrowseKinds[] = {
        {ClassKind::Industry, "按行业浏览"}, {ClassKind::Region, "按地区浏览"}, {ClassKind::Block, "按板块浏览"}};
    const int browse = static_cast<int>(IndexOptionType::BrowseClasses);
    lines.push_back({{text("浏览"), static_cast<int>(IndexOptionType::Browse)}, 0, kBrowse});
    const auto catalogue = Catalogue();
    for (const auto& [kind, caption] : kBrowseKinds) {
        lines.push_back({{text(caption), browse}, 1});
        for (const VQINDEX_ClassInfo* info : catalogue->DocumentsOf(kind)) {
            // The document's id goes into browseBy here and in its level lines, because the types
            // are the same for every document. Level 0 becomes type 8 + 1 = 9 and level 3 type 12,
            // just below Properties at 13.
            lines.push_back({{info->Name(), browse, info->Id()}, 2});
            for (int level = 0; level < LevelsOf(*info); ++level)
                lines.push_back({{text(kLevelNames[level]), browse + 1 + level, info->Id()}, 3});
        }
    }
}

// The order of the lines makes the tree, as a line carries just its depth and so belongs under the
// nearest shallower line before it. A new line must therefore go directly after its parent or
// siblings.
std::vector<Line> LinesOf(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table)
{
    const auto text = [](std::string_view item) { return GetVFCLanguageString(ClassTextGroup::Lists, item); };
    const Line properties{{ClassText("属性"), static_cast<int>(IndexOptionType::Properties)}, 0, kProperties};
    // "计算指数" is for the user's own documents. Basic ones are left out here and BlockIndex ones in
    // finish, which puts the line last.
    const bool own = !info.system && info.kind != ClassKind::Basic;
    const Line calculate{{text("计算指数"), static_cast<int>(IndexOptionType::Calculate)}, 0, kIndex};
    const auto finish = [&](std::vector<Line> lines) {
        if (own && info.kind != ClassKind::BlockIndex)
            lines.push_back(calculate);
        return lines;
    };
    switch (info.kind) {
    case ClassKind::Basic:
    case ClassKind::Combination:
    case ClassKind::ClassIndex:
    case ClassKind::BlockIndex: return finish({{{text("包含品种"), 0}, 0, kGroup}, properties});
    case ClassKind::SampleIndex:
    case ClassKind::DatedSamples: {
        const int changes = static_cast<int>(IndexOptionType::Changes);
        std::vector<Line> lines{{{text("样本股"), 0}, 0, kGroup},
                                {{text("变更"), changes}, 0, kGroup},
                                {{text("所有变更"), changes}, 1},
                                {{text("样本股变更"), changes}, 1},
                                {{text("权重变更"), changes}, 1}};
        AddBrowseLines(lines);
        lines.push_back(properties);
        return finish(std::move(lines));
    }
    default: break;
    }
    // The numbers are AllMembers (0) and OwnMembers (1). The heading also has 0, so choosing it
    // means the same as "所有品种".
    std::vector<Line> lines{{{text("包含品种"), 0}, 0, kGroup}, {{text("所有品种"), 0}, 1}, {{text("本类品种"), 1}, 1}};
    // The levels below the class, as far as the document has any.
    int deepest = -1;
    for (const VQINDEX_ClassTable& other : info.classes)
        deepest = std::max(deepest, other.Depth());
    // The address is compared, so the caller has to pass info.own itself and not a copy of it. The
    // document's own table offers levels from 0, a class those below its own depth. With a class
    // of depth 0 and a deepest depth of 1, one line results: level 1, "二级分类", type 2 + 1 + 1 = 4.
    // A class at the deepest depth gets just the heading.
    const int first = &table == &info.own ? 0 : table.Depth() + 1;
    // "分类" is there also before the first class below, which its tool bar makes.
    if (!IsListKind(info.kind)) {
        lines.push_back({{text("分类"), static_cast<int>(IndexOptionType::SubClasses)}, 0, kGroup});
        for (int level = first; level <= deepest; ++level)
            lines.push_back({{text(kLevelNames[level]), static_cast<int>(IndexOptionType::SubClasses) + 1 + level}, 1});
    }
    lines.push_back(properties);
    return finish(std::move(lines));
}

}  // namespace

int CVQWndIndexOption::OnCreate()
{
    const int created = CVQSelectList::OnCreate();
    SetHeadDef<IndexOptionItem>(
        {{GetVFCLanguageString(ClassTextGroup::Lists, "操作选项"), 140, &IndexOptionItem::text}});
    return created;
}

void CVQWndIndexOption::SetClass(const VQINDEX_ClassInfo* info, const VQINDEX_ClassTable* table)
{
    // Set before the first change to the list, so that a selection change during the refill
    // neither overwrites the remembered line nor reaches onOption. Both ways out of the refill
    // must clear it again.
    m_filling = true;
    ClearListData();
    m_kind = info ? info->kind : -1;
    if (!info || !table) {
        SetTreeRelation({});
        m_filling = false;
        return;
    }
    std::vector<IndexOptionItem> items;
    std::vector<VQLISTCTRL_TREERELATION> relations;
    for (const Line& line : LinesOf(*info, *table)) {
        items.push_back(line.item);
        relations.push_back({.level = line.level, .icon = line.icon ? CBitmap(*line.icon) : CBitmap()});
    }
    // Counted before the move below, which gives the items away.
    const int count = static_cast<int>(items.size());
    SetListData(std::move(items));
    SetTreeRelation(std::move(relations));
    m_filling = false;
    const int remembered = m_remembered.contains(m_kind) ? m_remembered[m_kind] : 0;
    SetCursorLine(std::clamp(remembered, 0, count - 1), false);
    // Called by hand now that m_filling is off, so that the owner hears of the option for the new
    // class even if the line number is the same as before.
    OnChangedSelectItem(GetCursorLine());
}

void CVQWndIndexOption::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    const IndexOptionItem* item = GetItemData<IndexOptionItem>(line);
    if (m_filling || !item)
        return;
    // Stored before the callback runs, since a callback that calls SetClass would change m_kind
    // and the line would be kept under the wrong kind.
    m_remembered[m_kind] = line;
    if (onOption)
        onOption(*item);
}

}  // namespace tt::quotes
