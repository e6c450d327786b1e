/*
 * Implements the editor's two linked lists and the actions on their texts. Selecting a group makes
 * the group list fill the string list with that group's key, and both convert texts for display by
 * the mode they share with the view. Edits go straight to the language store by group, key and
 * order; afterwards the lists are read from the store again and ApplyTexts brings the change into
 * the running interface. SaveTexts is the separate step that writes the language file. Rows keep
 * the original key beside the converted one, because only the original finds the text in the
 * store.
 */
#include "tools/phraseeditor/PhraseLists.h"

#include "base/Chinese.h"
#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/Form.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::phraseeditor {
namespace {

// The commands of the group list's menu.
constexpr UINT kDeleteGroup = 32667, kCreateAllGbk = 32671, kCreateGroupsBig5 = 32672, kReloadGroups = 32660;
// The commands of the string list's menu.
constexpr UINT kModify = 32660, kAdd = 32662, kClear = 32663, kClearAll = 32664, kDelete = 32667;
constexpr UINT kCreateBig5 = 32670, kCreateAllBig5 = 32671, kReload = 32674;
// Both.
constexpr UINT kSave = 32673;

constexpr MenuRow kGroupMenu[] = {
    {kDeleteGroup, "Delete"}, {}, {kCreateAllGbk, "Create GBK"}, {kCreateGroupsBig5, "Create BIG5"}, {},
    {kSave, "&Save"},         {}, {kReloadGroups, "&Reflash"},
};
constexpr MenuRow kStringMenu[] = {
    {kModify, "&Modify"},
    {kDelete, "&Delete"},
    {kAdd, "&Add"},
    {},
    {kClear, "&Clear"},
    {kClearAll, "Clear all"},
    {},
    {kCreateBig5, "Create Chinese BIG5"},
    {kCreateAllBig5, "Create All Chinese BIG5"},
    {},
    {kSave, "&Save"},
    {},
    {kReload, "&Reflash"},
};

CVQLanguageString& Store()
{
    return GetLanguageManager();
}

/// "Edit String": only the string can be changed; the group, order and key are shown for orientation.
class CDialog_EditString : public CVQDialog {
public:
    CDialog_EditString(std::int64_t group, const StringRow& row, std::string shownKey)
        : CVQDialog("Edit String"), m_order(row.order), m_key(std::move(shownKey)), m_string(row.string)
    {
        for (const VQFCLanguageGroup& known : Store().GetGroups()) {
            // The index is taken before the entry is added: with two groups already listed, the
            // match gets 2, its own place. If no group matches, m_group stays -1 and the box has
            // no choice.
            if (known.key == group)
                m_group = static_cast<int>(m_groups.size());
            m_groups.push_back(Format("%s - %s", known.className, known.groupName));
        }
    }

    const std::string& String() const { return m_string; }

private:
    // The form works on the members through their addresses, so String() gives the edited text
    // once the dialog has closed.
    void OnInitDialog(Form& form) override
    {
        form.Row("Group:").Combo(m_groups, &m_group).EnabledIf([] { return false; });
        form.Row("Order:").Number(&m_order).EnabledIf([] { return false; });
        form.Row("Key:").Edit(&m_key).ReadOnly();
        form.Row("String:").TextBox(&m_string, {360, 120}).Focus();
    }

    std::vector<std::string> m_groups;
    int m_group = -1;
    int m_order = 0;
    std::string m_key;
    std::string m_string;
};

bool Ask(const CWnd& owner, std::string_view question)
{
    return VQMessageBox(&owner, question, "Information", MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

}  // namespace

// Converts from the store's GB text. Besides the display, CreateStrings uses it to produce strings
// that are stored.
std::string Shown(DisplayMode mode, std::string_view text)
{
    switch (mode) {
    case DisplayMode::Gbk: return ChnCode_GBtoGBK(text);
    case DisplayMode::Big5: return ChnCode_GBtoBIG5(text);
    case DisplayMode::Stored: break;
    }
    return std::string(text);
}

void ApplyTexts()
{
    if (CVQMainFrame* frame = GetVQMainFrame())
        frame->ApplyLanguageTexts();
}

void SaveTexts(const CWnd& owner)
{
    // The failure may be reported from another thread and after the window has gone. The callback
    // therefore holds a window reference instead of a bare pointer, copies the reason and leaves
    // the message box to the UI thread. Success is not announced here.
    Store().SaveLanguageFile([window = WndRef<CWnd>(&owner)](const Failure& failure) {
        PostToUiThread([window, reason = failure.reason] { VQMessageBox(window.get(), reason, "错误", MB_ICONERROR); });
    });
}

// The view declares its group list before its string list, so `strings` is not yet constructed at
// this point. The constructor may only keep the reference, not call anything on it.
CVQWndGroupList::CVQWndGroupList(const DisplayMode& mode, CVQWndStringList& strings) : m_mode(mode), m_strings(strings)
{
    EnableSort(true);
    SetHeadDef<GroupRow>({{"Class", 96, &GroupRow::className}, {"Group", 120, &GroupRow::groupName}});
}

void CVQWndGroupList::Fill()
{
    std::vector<GroupRow> rows;
    for (const VQFCLanguageGroup& group : Store().GetGroups()) {
        // A group that no module named goes by its number, as in the language file.
        const std::string name = group.groupName.empty() ? std::to_string(group.key) : group.groupName;
        // The key stays a number for lookups in the store; only the two names are converted for
        // display.
        rows.push_back({group.key, group.kind, Shown(m_mode, group.className), Shown(m_mode, name)});
    }
    SetListData(std::move(rows));
    // Called explicitly so that the string list follows the new rows even if the cursor stays on
    // the same line.
    OnChangedSelectItem(GetCursorLine());
}

void CVQWndGroupList::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    const GroupRow* row = GetItemData<GroupRow>(line);
    // Without a row the key is -1. The string list becomes empty whenever no group has the key it
    // is given.
    m_strings.Fill(row ? row->key : -1);
}

void CVQWndGroupList::OnRButtonUp(UINT flags, CPoint point)
{
    CVQSelectList::OnRButtonUp(flags, point);
    CMenu menu;
    menu.Add(kGroupMenu);
    menu.EnableMenuItem(kDeleteGroup, GetSelectedData<GroupRow>() != nullptr);
    // The menu must report to this list, because the two menus reuse numbers: 32660 reloads the
    // groups here but edits a text in the string list.
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

bool CVQWndGroupList::OnCommand(UINT id, LPARAM argument)
{
    switch (id) {
    case kDeleteGroup:
        if (const GroupRow* row = GetSelectedData<GroupRow>()) {
            // The row belongs to the list's data, which Fill replaces, so its key is used first.
            Store().DeleteLanguageKeyID(row->key);
            Fill();
            ApplyTexts();
        }
        return true;
    case kCreateAllGbk: CreateStrings(DisplayMode::Gbk); return true;
    case kCreateGroupsBig5: CreateStrings(DisplayMode::Big5); return true;
    case kSave: SaveTexts(*this); return true;
    case kReloadGroups: Fill(); return true;
    default: return CVQSelectList::OnCommand(id, argument);
    }
}

// Goes through all groups, whichever is selected, and derives each string from its key.
// Translations that were already there are overwritten.
void CVQWndGroupList::CreateStrings(DisplayMode mode)
{
    for (const VQFCLanguageGroup& group : Store().GetGroups()) {
        for (const VQFCLanguageStringItem& item : group.items)
            Store().SetLanguageItem(group.key, item.key, item.order, Shown(mode, item.key));
    }
    // Reads the same group again, so the user stays where they were.
    m_strings.Fill(m_strings.Group());
    ApplyTexts();
}

CVQWndStringList::CVQWndStringList(const DisplayMode& mode) : m_mode(mode)
{
    EnableSort(true);
    SetHeadDef<StringRow>(
        {{"OD", 36, &StringRow::order}, {"Key", 294, &StringRow::shownKey}, {"String", 294, &StringRow::string}});
    onActivate = [this](int) { Edit(); };
}

// An unknown group gives an empty list. Key and order identify a text in the store, so both are
// kept unconverted; the mode affects only shownKey, while the string appears as it is stored.
void CVQWndStringList::Fill(std::int64_t group)
{
    m_group = group;
    std::vector<StringRow> rows;
    for (const VQFCLanguageGroup& known : Store().GetGroups()) {
        if (known.key != group)
            continue;
        for (const VQFCLanguageStringItem& item : known.items)
            rows.push_back({item.order, item.key, Shown(m_mode, item.key), item.string});
        // The key identifies one group, so the rest need no look.
        break;
    }
    SetListData(std::move(rows));
}

void CVQWndStringList::OnLButtonDblClkOnListRecord(int)
{
    Edit();
}

void CVQWndStringList::OnRButtonUp(UINT flags, CPoint point)
{
    CVQSelectList::OnRButtonUp(flags, point);
    CMenu menu;
    menu.Add(kStringMenu);
    const bool selected = GetSelectedData<StringRow>() != nullptr;
    for (const UINT command : {kModify, kDelete, kClear, kCreateBig5})
        menu.EnableMenuItem(command, selected);
    menu.DeleteMenu(kAdd);  // the store takes its keys from the program, never from the user
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

bool CVQWndStringList::OnCommand(UINT id, LPARAM argument)
{
    // Copies the selected row, so the actions own what they work on while Fill replaces the list's
    // data. With nothing selected the result is empty: Clear then returns without a question, and
    // CreateBig5 writes nothing.
    const auto selected = [this] {
        const StringRow* row = GetSelectedData<StringRow>();
        return row ? std::vector{*row} : std::vector<StringRow>{};
    };
    switch (id) {
    case kModify: Edit(); return true;
    case kDelete: Delete(); return true;
    case kClear: Clear(selected(), "Are you sure clear this string?(Y/N)"); return true;
    case kClearAll: Clear(Rows<StringRow>(), "Are you sure clear all string?(Y/N)"); return true;
    case kCreateBig5: CreateBig5(selected()); return true;
    case kCreateAllBig5: CreateBig5(Rows<StringRow>()); return true;
    case kSave: SaveTexts(*this); return true;
    case kReload: Fill(m_group); return true;
    default: return CVQSelectList::OnCommand(id, argument);
    }
}

void CVQWndStringList::Edit()
{
    const StringRow* selected = GetSelectedData<StringRow>();
    if (!selected || selected->key.empty())
        return;
    // A copy, because messages are still handled while the dialog is open and the list may be
    // filled anew, which would leave the pointer dangling.
    const StringRow row = *selected;
    // Takes the present string from the store, as the list's may be older. A text deleted in the
    // meantime ends the edit here.
    const auto item = Store().GetLanguageItem(m_group, row.key, row.order);
    if (!item)
        return;
    CDialog_EditString dialog(m_group, {row.order, row.key, row.shownKey, item->string},
                              m_mode == DisplayMode::Big5 ? ChnCode_GBtoBIG5(row.key) : row.key);
    // The lists and the interface are refreshed only after OK and when the store took the string.
    if (dialog.DoModal(this) == IDOK && Store().SetLanguageItem(m_group, row.key, row.order, dialog.String())) {
        Fill(m_group);
        ApplyTexts();
    }
    SetFocus();
}

void CVQWndStringList::Clear(std::vector<StringRow> rows, std::string_view question)
{
    if (rows.empty() || !Ask(*this, question))
        return;
    // The texts stay in the store under their key and order and lose only their strings; Delete is
    // what removes a text.
    for (const StringRow& row : rows)
        Store().SetLanguageItem(m_group, row.key, row.order, "");
    Fill(m_group);
    ApplyTexts();
}

// Starts from the Chinese key and not from the present string, so running it twice gives the same
// result and replaces a translation made by hand.
void CVQWndStringList::CreateBig5(std::vector<StringRow> rows)
{
    for (const StringRow& row : rows)
        Store().SetLanguageItem(m_group, row.key, row.order, ChnCode_GBtoBIG5(row.key));
    Fill(m_group);
    ApplyTexts();
}

void CVQWndStringList::Delete()
{
    if (const StringRow* row = GetSelectedData<StringRow>()) {
        // The pointer is last used here, before Fill replaces the data it points into.
        Store().DeleteLanguageItem(m_group, row->key, row->order);
        Fill(m_group);
        ApplyTexts();
    }
}

}  // namespace tt::phraseeditor
