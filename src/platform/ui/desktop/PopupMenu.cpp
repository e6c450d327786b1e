// Our menus as Qt shows them.

#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Menu.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/UserScript.h"

#include <QActionGroup>
#include <QApplication>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QWidgetAction>

namespace tt {

using namespace platform;

namespace {

/// What an item does when it is chosen.
struct Choice {
    // A default Choice, with id 0 and no action, stands for "nothing chosen", and RunFor does
    // nothing with it.
    UINT id = 0;
    std::function<void()> action;

    void RunFor(HWND owner) const
    {
        // The owner may have been destroyed while the menu was open or while a posted call waited.
        if (!IsWindow(owner))
            return;
        // An action takes the place of the command, so an item with both sends no WM_COMMAND. An
        // answer of 0 counts as unhandled.
        if (action)
            action();
        else if (id != 0 && SendMessage(owner, WM_COMMAND, id) == 0)
            ReportUnhandledCommand(id);
    }
};

using ChoiceSink = std::function<void(const Choice&)>;

// Declared ahead because filling is recursive: Fill makes submenus through MakeSubmenu, which
// calls Fill again.
void Fill(QMenu& target, const CMenu& menu, const ChoiceSink& chosen);

QMenu* MakeSubmenu(QWidget& parent, const MenuItem& item, const ChoiceSink& chosen)
{
    // The parent widget owns the submenu. Neither addMenu nor setMenu takes a QMenu over.
    auto* submenu = new QMenu(&parent);
    Fill(*submenu, item.popup, chosen);
    return submenu;
}

bool IsUsable(const MenuItem& item)
{
    // A submenu without entries is greyed out instead of opening as an empty popup.
    return item.enabled && !(item.isPopup && item.popup.items.empty());
}

void AddAction(QMenu& target, const MenuItem& item, const ChoiceSink& chosen)
{
    QAction* action = item.isPopup ? target.addMenu(MakeSubmenu(target, item, chosen)) : target.addAction(QString());
    action->setText(ToQString(item.text));
    action->setIcon(ToQIcon(item.image));
    action->setEnabled(IsUsable(item));
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
    // An exclusive group makes Qt show the mark as a radio button. Each item has a group of its
    // own, so Qt does not uncheck its neighbours; the marks come from item.checked alone.
    if (item.radio)
        action->setActionGroup(new QActionGroup(action));
    // The lambda holds copies of the sink and the choice, so it does not depend on the item still
    // existing when the action is triggered.
    QObject::connect(action, &QAction::triggered, [chosen, choice = Choice{item.id, item.action}] { chosen(choice); });
}

void CloseOpenMenus()
{
    // Popups are closed from the innermost outwards. One that refuses to close ends the loop,
    // which would otherwise never finish.
    while (QWidget* popup = QApplication::activePopupWidget())
        if (!popup->close())
            break;
}

/// A Qt menu cannot be told where to start a column, so such a menu is a grid of flat buttons.
void AddColumns(QMenu& target, const CMenu& menu, const ChoiceSink& chosen)
{
    auto* grid = new QWidget;
    grid->setStyleSheet(
        "QPushButton { border: none; padding: 2px 14px 2px 6px; text-align: left; outline: none }"
        "QPushButton:hover, QPushButton:focus { background: palette(highlight); color: palette(highlighted-text) }");
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    const CBitmap noPicture(CSize{16, 16});
    int row = 0, column = 0;
    for (const MenuItem& item : menu.items) {
        // A new column starts only if the current one has buttons, so a break on the first item
        // leaves no empty column. With a break on the third of three items, they land at (0,0),
        // (1,0) and (0,1). The test comes before separators are skipped, so a break on a separator
        // counts too.
        if (item.columnBreak && std::exchange(row, 0) > 0)
            ++column;
        if (item.IsSeparator())
            continue;
        // A check mark takes the place of the item's own picture; the blank one keeps the texts of
        // a column aligned.
        const CBitmap picture = item.checked ? CBitmap(StockIcon::Check) : item.image.IsNull() ? noPicture : item.image;
        auto* button = new QPushButton(ToQIcon(picture), ToQString(item.text).replace('\t', "  "));
        button->setEnabled(IsUsable(item));
        button->setAutoDefault(true);
        if (item.isPopup)
            button->setMenu(MakeSubmenu(*button, item, [chosen](const Choice& choice) {
                CloseOpenMenus();
                chosen(choice);
            }));
        QObject::connect(button, &QPushButton::clicked, [chosen, choice = Choice{item.id, item.action}] {
            CloseOpenMenus();
            chosen(choice);
        });
        layout->addWidget(button, row++, column);
    }
    // The action takes over the grid, and the target owns the action, so both go with the menu.
    auto* action = new QWidgetAction(&target);
    action->setDefaultWidget(grid);
    target.addAction(action);
}

void Fill(QMenu& target, const CMenu& menu, const ChoiceSink& chosen)
{
    // A single column break turns the whole menu into a grid.
    if (std::ranges::any_of(menu.items, &MenuItem::columnBreak)) {
        AddColumns(target, menu, chosen);
        return;
    }
    for (const MenuItem& item : menu.items) {
        if (item.IsSeparator())
            target.addSeparator();
        else
            AddAction(target, item, chosen);
    }
}

Choice Ask(const CMenu& menu, CPoint screenPoint, const CWnd& owner, UINT align)
{
    CWnd::ReleaseCapture();
    CWnd::HideToolTip();
    if (const UserScript* script = ActiveUserScript()) {
        // A running script answers in place of the user. Null means that it chose nothing, as when
        // a menu is dismissed.
        const MenuItem* item = script->chooseFromMenu(menu);
        return item ? Choice{item->id, item->action} : Choice{};
    }
    Choice result;
    QMenu popup(DialogParent(&owner));
    // The sink only records the choice. Its action runs in the caller, once the popup is gone.
    Fill(popup, menu, [&](const Choice& choice) { result = choice; });
    // Qt places a menu by its top left corner, so other alignments need the size first. A 120 by
    // 80 menu, right and bottom aligned at (500, 400), opens at (380, 320).
    const QSize size = popup.sizeHint();
    if (!popup.isEmpty())
        popup.exec(ToQPoint(screenPoint) -
                   QPoint(align & TPM_RIGHTALIGN ? size.width() : 0, align & TPM_BOTTOMALIGN ? size.height() : 0));
    return result;
}

}  // namespace

void platform::FillMenu(QMenu& target, const CMenu& menu, HWND owner)
{
    // Posting lets Qt finish handling the menu before the command runs. The owner is kept as a
    // handle, which RunFor checks again.
    Fill(target, menu, [owner](const Choice& choice) { PostToUiThread([owner, choice] { choice.RunFor(owner); }); });
}

void CMenu::TrackPopupMenu(CPoint screenPoint, const CWnd& owner, UINT align) const
{
    const DispatchScope scope;
    // Taken before the menu runs its own event loop, in which the owner may be destroyed and the
    // reference become unusable.
    const HWND handle = owner.GetSafeHwnd();
    Ask(*this, screenPoint, owner, align).RunFor(handle);
}

UINT CMenu::Choose(CPoint screenPoint, const CWnd& owner, UINT align) const
{
    const DispatchScope scope;
    const HWND handle = owner.GetSafeHwnd();
    // The item's action is not run here. An item that has only an action gives 0, like no choice.
    const UINT id = Ask(*this, screenPoint, owner, align).id;
    return IsWindow(handle) ? id : 0;
}

}  // namespace tt
