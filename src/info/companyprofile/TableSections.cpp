// The user's own tables and text sources: adding, changing and deleting them.

#include "info/companyprofile/ProfileView.h"

#include "base/Format.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/companyprofile/Sections.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::profile {

// The count is tested before a free number is looked for, and nothing is stored until the dialog
// is confirmed, so a cancelled dialog leaves m_userTables as it was.
void CVQView_BaseView::AddTable(bool history)
{
    if (m_userTables.size() >= kMostUserTables) {
        VQMessageBox(this, history ? "数量太多，请先删除某一历史数据报表..." : "数量太多，请先删除某一横向对比报表...",
                     "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    // Every number of the kind's range is taken.
    StoredTable table{.id = FirstFreeId(m_userTables, history)};
    if (table.id == 0) {
        VQMessageBox(this, "数量太多，请先删除某一报表...", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    if (EditTableDialog(this, table, history, history ? "新增历史数据报表" : "新增横向对比报表"))
        KeepTable(table);
}

void CVQView_BaseView::EditTable(int id)
{
    const auto found = std::ranges::find(m_userTables, id, &StoredTable::id);
    if (found == m_userTables.end())
        return;
    // The dialog works on a copy; the stored table changes only when KeepTable writes the copy
    // back.
    StoredTable table = *found;
    // Find gives null for a number that has no section, and such a table is edited as a
    // cross-section one.
    const bool history = Find(id) && Find(id)->kind == SectionKind::History;
    if (EditTableDialog(this, table, history, history ? "修改历史数据报表" : "修改横向对比报表"))
        KeepTable(table);
}

void CVQView_BaseView::ConfirmDeleteTable(int id)
{
    const profile::Section* section = Find(id);
    if (section && IsUserTable(id) && AskYesNo(this, Format("报表:%s\n是否删除此报表,请确认?", section->name), "提示"))
        DeleteTable(id);
}

// A table whose number is already held is replaced in its place, so the order of the tables stays;
// a new number goes to the end. The sections are rebuilt after the list has changed and before
// ShowSection is asked for the table.
void CVQView_BaseView::KeepTable(const StoredTable& table)
{
    if (const auto found = std::ranges::find(m_userTables, +table.id, &StoredTable::id); found != m_userTables.end())
        *found = table;
    else
        m_userTables.push_back(table);
    RebuildSections();
    SaveRegistSaveDataBehind(*this);
    SetDocumentModify();
    ShowSection(table.id);
}

void CVQView_BaseView::DeleteTable(int id)
{
    // The kind is read before the table is erased and the sections are rebuilt, as the pointer
    // from Find must not be used after that.
    const profile::Section* section = Find(id);
    const int group =
        section && section->kind == SectionKind::History ? SectionNo::FirstHistory : SectionNo::FirstCrossSection;
    std::erase_if(m_userTables, [id](const StoredTable& table) { return table.id == id; });
    RebuildSections();
    SaveRegistSaveDataBehind(*this);
    SetDocumentModify();
    // The view moves only when the deleted table was the one shown; it then goes to the section
    // after the group's first number.
    if (m_section == id)
        ShowSection(group + 1);
}

void CVQView_BaseView::EditSource(bool add)
{
    int place = UserSourceOf(m_menuSection);
    if (add) {
        // An inUse of 0 marks a free slot. The slots are never added to or removed, only filled
        // and emptied.
        const auto free = std::ranges::find(m_userSources, 0, &UserSource::inUse);
        if (free == m_userSources.end()) {
            VQMessageBox(this, "自设太多，请先删除一自设信息再增加...", "提示", MB_OK | MB_ICONWARNING);
            return;
        }
        place = static_cast<int>(free - m_userSources.begin());
    } else if (!IsUserSource(m_menuSection)) {
        return;
    }
    UserSource source = add ? UserSource{} : m_userSources[place];
    // A new source starts with the extension "TXT" for markets 0, 1 and 2; an existing one keeps
    // its own.
    if (add)
        for (const int market : {0, 1, 2})
            source.markets[market].extension = "TXT";
    if (!EditUserSourceDialog(this, source))
        return;
    KeepSource(place, source);
}

void CVQView_BaseView::KeepSource(int place, const UserSource& source)
{
    if (place < 0 || place >= std::ssize(m_userSources))
        return;
    m_userSources[place] = source;
    // Set after the copy, because a source that was just added comes with the default inUse and
    // its slot would still count as free.
    m_userSources[place].inUse = 1;
    RebuildSections();
    SaveRegistSaveDataBehind(*this);
    SetDocumentModify();
    // The section's number follows from the slot: place 2 is kFirstUserSource + 2, with FirstFund
    // added while a fund is shown.
    ShowSection((m_showsFund ? SectionNo::FirstFund : 0) + kFirstUserSource + place);
}

// The slot is reset, not erased, so the other sources keep their places and with them their
// section numbers.
void CVQView_BaseView::ConfirmDeleteSource()
{
    const profile::Section* section = Find(m_menuSection);
    if (!section || !IsUserSource(m_menuSection) ||
        !AskYesNo(this, Format("自设信息:%s\n是否删除此信息,请确认?", section->name), "提示"))
        return;
    // Both trees lose it.
    m_userSources[UserSourceOf(m_menuSection)] = UserSource{};
    const bool shown = m_section == m_menuSection;
    RebuildSections();
    SaveRegistSaveDataBehind(*this);
    SetDocumentModify();
    if (shown)
        ShowSection(m_showsFund ? SectionNo::FirstFund + SectionNo::Text : SectionNo::Text);
}

}  // namespace tt::profile
