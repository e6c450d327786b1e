/*
 * Builds and changes a menu as a tree, in which each item holds its own popup menu by value. Id 0
 * means no command: items with an action or a popup get it, and looking up or deleting by id never
 * matches it. Changes by id go through Find and do nothing when the id is absent.
 */
#include "frameworkapi/ui/Menu.h"

namespace tt {
namespace {

void ForEachItem(CMenu& menu, const std::function<void(MenuItem&)>& visit)
{
    for (MenuItem& item : menu.items) {
        visit(item);
        ForEachItem(item.popup, visit);
    }
}

}  // namespace

MenuItem& CMenu::Add(UINT id, std::string_view text)
{
    // Items live in a linked list, so the returned reference stays valid while more are added.
    MenuItem& item = items.emplace_back();
    item.id = id;
    item.text = text;
    return item;
}

MenuItem& CMenu::Add(std::string_view text, std::function<void()> action)
{
    MenuItem& item = Add(0, text);
    item.action = std::move(action);
    return item;
}

CMenu& CMenu::Add(std::span<const MenuRow> rows)
{
    for (const MenuRow& row : rows)
        Add(row.id, row.text);
    return *this;
}

void CMenu::AddSeparator()
{
    items.emplace_back();
}

CMenu& CMenu::AddPopup(std::string_view text)
{
    // The popup returned is the one inside the new item, so filling it fills this menu.
    return AddPopup(text, {}).popup;
}

MenuItem& CMenu::AddPopup(std::string_view text, CMenu popup)
{
    MenuItem& item = Add(0, text);
    item.isPopup = true;
    item.popup = std::move(popup);
    return item;
}

void CMenu::Append(CMenu other)
{
    // Splicing moves the items without copying them, so references to them stay good.
    items.splice(items.end(), other.items);
}

MenuItem* CMenu::Find(UINT id)
{
    // Depth first: with id 7 both inside the first item's popup and on the second item, the one in
    // the popup is found.
    for (MenuItem& item : items)
        if (MenuItem* found = id != 0 && item.id == id ? &item : item.popup.Find(id))
            return found;
    return nullptr;
}

void CMenu::CheckMenuItem(UINT id, bool checked)
{
    if (MenuItem* item = Find(id))
        item->Check(checked);
}

void CMenu::CheckMenuRadioItem(UINT id)
{
    if (MenuItem* item = Find(id))
        item->Radio();
}

void CMenu::EnableMenuItem(UINT id, bool enabled)
{
    if (MenuItem* item = Find(id))
        item->Enable(enabled);
}

void CMenu::SetMenuItemImage(UINT id, const CBitmap& image)
{
    if (MenuItem* item = Find(id))
        item->Image(image);
}

void CMenu::DeleteMenu(UINT id)
{
    // Unlike Find, this takes every match at each level, and a removed item's popup goes with it.
    items.remove_if([id](const MenuItem& item) { return id != 0 && item.id == id; });
    for (MenuItem& item : items)
        item.popup.DeleteMenu(id);
}

void CMenu::SetImages(const std::function<CBitmap(UINT)>& imageOf)
{
    ForEachItem(*this, [&](MenuItem& item) {
        // A picture already set is kept.
        if (item.id != 0 && item.image.IsNull())
            item.image = imageOf(item.id);
    });
}

void CMenu::MapTexts(const std::function<std::string(std::string_view)>& map)
{
    ForEachItem(*this, [&](MenuItem& item) {
        if (!item.text.empty())
            item.text = map(item.text);
    });
}

}  // namespace tt
