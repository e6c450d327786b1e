/*
 * Lists the broadcasts read from one file and shows the selected one's text in a pane docked
 * below. Creating the view and showing a broadcast both read the file anew into one vector, which
 * goes to the list again after each change.
 */
#include "info/infocenter/TodayInfo.h"

#include "info/infocenter/Broadcasts.h"
#include "info/infocenter/InfoFiles.h"

namespace tt::info {

namespace {

// Path and offset together tell apart items that share a file.
bool SameBroadcast(const InfoItem& left, const InfoItem& right)
{
    return left.filePath == right.filePath && left.textOffset == right.textOffset && left.title == right.title;
}

}  // namespace

int CVQView_SeeMine::OnCreate()
{
    if (CVQView::OnCreate() != 0)
        return -1;
    m_list.SetHeadDef<InfoItem>({
        {"时间", 64, &InfoItem::time, {.format = ListFormat::Time}},
        {"分类", 90, [](const InfoItem& item) { return std::string(item.Category()); }},
        {"标题", 420, [](const InfoItem& item) { return item.title.view(); }},
    });
    if (!m_list.CreateDocked("当日信息", *this, 1) || !m_content.CreateDocked("正文", *this, 2))
        return -1;
    DockVQWnd(m_content, &m_list, DockSide::Bottom, 0.6f);
    m_list.onSelect = [this](int line) { m_content.ShowItem(m_list.GetItemData<InfoItem>(line)); };
    Reload();
    return 0;
}

void CVQView_SeeMine::Reload()
{
    const auto file = ResolveNewsPath(kBroadcastFile);
    const auto day = file ? ReadBroadcastFile(*file) : std::nullopt;
    // An unresolved path and a failed read both leave the list empty.
    m_items = day ? day->items : std::vector<InfoItem>{};
    SortInfoItemsByTime(m_items, false);
    m_list.SetListDataPointer(m_items);
}

void CVQView_SeeMine::ShowBroadcast(const InfoItem& item)
{
    Reload();
    auto found = std::ranges::find_if(m_items, [&](const InfoItem& each) { return SameBroadcast(each, item); });
    if (found == m_items.end()) {
        // Put in front without sorting, the item stays only until the next reload replaces the
        // vector. Inserting invalidates iterators, so `found` is set anew.
        m_items.insert(m_items.begin(), item);
        m_list.SetListDataPointer(m_items);
        found = m_items.begin();
    }
    m_list.SetCursorLine(m_list.GetListRecord(static_cast<int>(found - m_items.begin())));
    m_content.ShowItem(&*found);
}

}  // namespace tt::info
