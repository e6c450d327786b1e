#pragma once

#include "frameworkapi/ui/Bitmap.h"

#include <functional>
#include <list>
#include <string>
#include <string_view>

namespace tt {

class CWnd;
struct MenuItem;

/// Which corner of a menu is put at the given point.
inline constexpr UINT TPM_LEFTALIGN = 0, TPM_RIGHTALIGN = 0x8, TPM_BOTTOMALIGN = 0x20;

/// A row of a menu table. A row with id 0 is a separator.
struct MenuRow {
    UINT id = 0;
    std::string_view text = {};
};

/// A menu, as a plain value. In a text "&" marks the access key, and a tab sets off the name of a shortcut.
///
///     CMenu menu;
///     menu.Add(kDelete, "删除(&D)").Image(StockIcon::Delete).Enable(!locked);
///     menu.AddPopup("周期").Add(kPeriodRows).CheckMenuRadioItem(period);
///     menu.TrackPopupMenu(ClientToScreen(point), *this);
class TT_API CMenu {
public:
    /// Appends an item that sends a command. References to items stay valid as the menu grows.
    MenuItem& Add(UINT id, std::string_view text);
    /// Appends an item that runs `action`.
    MenuItem& Add(std::string_view text, std::function<void()> action);
    /// Appends a table of items.
    CMenu& Add(std::span<const MenuRow> rows);
    /// Appends a separator. Those at either end or next to another are not shown.
    void AddSeparator();
    /// Appends an empty submenu and returns it.
    CMenu& AddPopup(std::string_view text);
    /// Appends a finished submenu.
    MenuItem& AddPopup(std::string_view text, CMenu popup);
    /// Appends the items of another menu.
    void Append(CMenu other);

    /// The item with this id, here or in a submenu, else null. The calls below ignore an id that is not there.
    MenuItem* Find(UINT id);
    void CheckMenuItem(UINT id, bool checked = true);
    /// Marks the item as the chosen one of several.
    void CheckMenuRadioItem(UINT id);
    void EnableMenuItem(UINT id, bool enabled);
    void SetMenuItemImage(UINT id, const CBitmap& image);
    void DeleteMenu(UINT id);
    /// Gives each command without a picture, also in submenus, the one that `imageOf` has for its id, if any.
    void SetImages(const std::function<CBitmap(UINT id)>& imageOf);
    /// Replaces every text, also in submenus: for translation.
    void MapTexts(const std::function<std::string(std::string_view)>& map);

    /// Shows the menu. Once it has closed, the chosen command goes to `owner`, unless that has died meanwhile.
    void TrackPopupMenu(CPoint screenPoint, const CWnd& owner, UINT align = TPM_LEFTALIGN) const;
    /// Shows the menu and returns the chosen id, or 0, without sending it.
    UINT Choose(CPoint screenPoint, const CWnd& owner, UINT align = TPM_LEFTALIGN) const;

    /// The items in order, for whatever the calls above do not cover.
    std::list<MenuItem> items;
};

/// One line of a menu.
struct MenuItem {
    UINT id = 0;
    std::string text;
    std::function<void()> action;
    CBitmap image;
    CMenu popup;
    bool isPopup = false;
    bool enabled = true;
    bool checked = false;
    bool radio = false;
    bool columnBreak = false;  ///< starts a new column

    bool IsSeparator() const { return id == 0 && text.empty(); }
    MenuItem& Enable(bool on) { return Set(enabled, on); }
    MenuItem& Check(bool on = true) { return Set(checked, on); }
    MenuItem& Radio(bool on = true) { return Set(radio, true).Check(on); }
    MenuItem& BreakColumn(bool on = true) { return Set(columnBreak, on); }
    MenuItem& Image(const CBitmap& picture) { return Set(image, picture); }

private:
    template <class T>
    MenuItem& Set(T& field, const T& value)
    {
        field = value;
        return *this;
    }
};

}  // namespace tt
