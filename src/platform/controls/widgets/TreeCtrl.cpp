/*
 * Shows a QTreeWidget as a tree control whose items are known by number. Each handle is kept in
 * its item and in a map that leads back to the item and the owner's data, so both have to be added
 * and removed together. Changes that code makes to an item run with Qt's signals blocked, so they
 * do not look like the user's. The user's clicks, ticks and edits are posted, and reach the
 * handlers once Qt is done with the event. Handle 0 means no item or, as a parent, the root.
 */
#include "frameworkapi/controls/TreeCtrl.h"

#include "platform/controls/widgets/Widgets.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace tt {

using namespace platform;

namespace {

constexpr int kHandleRole = Qt::UserRole;

HTREEITEM HandleOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kHandleRole).toUInt() : 0;
}

/// Hands an edited label to the owner instead of writing it into the item.
class LabelEditor : public QStyledItemDelegate {
public:
    LabelEditor(QObject* parent, std::function<void(HTREEITEM, std::string)> edited)
        : QStyledItemDelegate(parent), m_edited(std::move(edited))
    {
    }

    // Leaves the model alone: the text reaches Rename, where the owner may still refuse it. The
    // cast relies on Qt's standard editor for text being a QLineEdit.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        m_edited(index.data(kHandleRole).toUInt(), FromQString(static_cast<QLineEdit*>(editor)->text()));
    }

private:
    std::function<void(HTREEITEM, std::string)> m_edited;
};

class TreeWidget : public QTreeWidget {
public:
    // state() is protected in Qt, so the control asks through this.
    bool IsEditing() const { return state() == EditingState; }

    void EndEditing(bool keep)
    {
        // The editor sits on the current item, since EditLabel selects the item before it opens
        // one. Committing has to come before closing, as it reads the text out of the editor.
        QWidget* editor = indexWidget(currentIndex());
        if (keep)
            commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

protected:
    // A held button starts our drag, not a sweep of the selection.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() == Qt::NoButton)
            QTreeWidget::mouseMoveEvent(event);
    }
};

// The cast holds because Attach makes no other widget than a TreeWidget. The result is null while
// there is no widget.
TreeWidget* TreeOf(const CTreeCtrl* tree)
{
    return static_cast<TreeWidget*>(WidgetOf(tree));
}

}  // namespace

struct CTreeCtrl::Impl {
    struct Entry {
        QTreeWidgetItem* item;
        std::any data;
    };

    explicit Impl(CTreeCtrl& tree) : owner(tree) {}

    QTreeWidgetItem* Find(HTREEITEM handle) const
    {
        // The map may outlast the widget, whose items Qt deletes with it, so a handle that is
        // found still gives null once the tree is gone.
        const auto found = entries.find(handle);
        return found == entries.end() || !TreeOf(&owner) ? nullptr : found->second.item;
    }

    QTreeWidgetItem* FindOrRoot(HTREEITEM handle) const
    {
        return handle == 0 && TreeOf(&owner) ? TreeOf(&owner)->invisibleRootItem() : Find(handle);
    }

    /// Changes an item, if there is one, without running the user's handlers.
    void Change(HTREEITEM handle, const std::function<void(QTreeWidgetItem&)>& change) const
    {
        // Accepts a null tree, so a change asked for without a widget simply finds no item.
        const QSignalBlocker quiet(TreeOf(&owner));
        if (QTreeWidgetItem* item = Find(handle))
            change(*item);
    }

    void Forget(HTREEITEM handle)
    {
        // The children go first, because GetChildren finds them through this handle's own entry,
        // which is erased last.
        for (const HTREEITEM child : owner.GetChildren(handle))
            Forget(child);
        entries.erase(handle);
    }

    /// A slot that tells a handler of an item once Qt is done with the event, since handlers refill the tree.
    auto Telling(std::function<void(HTREEITEM)> CTreeCtrl::*handler)
    {
        // The handle is read at once and the item itself is not kept, since the item may be
        // deleted before the posted call runs. The weak reference covers a control that is gone by
        // the time of the signal.
        return [tree = WndRef<CTreeCtrl>(&owner), handler](QTreeWidgetItem* item) {
            if (CTreeCtrl* alive = tree.get())
                alive->Post([alive, handler, handle = HandleOf(item)] { Notify(alive->*handler, handle); });
        };
    }

    CTreeCtrl& owner;
    std::unordered_map<HTREEITEM, Entry> entries;
    // Counts up and is not set back when items are deleted, so an old handle does not come to mean
    // a new item.
    HTREEITEM last = 0;
    // The item now marked by SelectDropTarget, or 0.
    HTREEITEM dropTarget = 0;
    std::optional<std::pair<COLORREF, COLORREF>> colors;  ///< background, text
    int itemHeight = 0;
};

CTreeCtrl::CTreeCtrl() : m_impl(std::make_unique<Impl>(*this)) {}

CTreeCtrl::~CTreeCtrl() = default;

bool CTreeCtrl::Attach(CWnd* parent, int id)
{
    auto* tree = new TreeWidget;
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    tree->setIndentation(16);
    // Qt starts no edit by itself; the editor opens through EditLabel.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_impl->entries.clear();
    if (!AttachControl(*this, tree, parent, id))
        return false;

    // The tree is the delegate's parent and deletes it, as setItemDelegate does not take
    // ownership. Posting lets Qt close the editor before the owner's handler may change the tree.
    tree->setItemDelegate(new LabelEditor(tree, [self = WndRef<CTreeCtrl>(this)](HTREEITEM item, std::string text) {
        if (CTreeCtrl* alive = self.get())
            alive->Post([alive, item, text] { alive->Rename(item, text); });
    }));
    QObject::connect(tree, &QTreeWidget::currentItemChanged,
                     WhileAlive(this, [this] { Post([this] { OnChange(); }); }));
    QObject::connect(tree, &QTreeWidget::itemClicked, m_impl->Telling(&CTreeCtrl::onClick));
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, m_impl->Telling(&CTreeCtrl::onActivate));
    // Qt sends this for any change to an item. New labels are written with signals blocked, so
    // what a user's action brings here is a tick.
    QObject::connect(tree, &QTreeWidget::itemChanged, m_impl->Telling(&CTreeCtrl::onCheck));
    return true;
}

// Without a handler the new name is accepted; a handler refuses it by returning false. The handler
// may destroy the control, so the order of the tests matters: the reference is asked after the
// handler and before SetItemText.
void CTreeCtrl::Rename(HTREEITEM item, const std::string& text)
{
    const WndRef<CTreeCtrl> self = this;
    if (m_impl->Find(item) && (!onRename || onRename(item, text)) && self.get())
        SetItemText(item, text);
}

void CTreeCtrl::SetColors(COLORREF back, COLORREF text)
{
    m_impl->colors = {back, text};
    ApplyLook();
}

void CTreeCtrl::SetItemHeight(int pixels)
{
    m_impl->itemHeight = pixels;
    ApplyLook();
}

// Builds one sheet from both settings, because setStyleSheet replaces the whole former sheet:
// applying the height alone would lose the colours.
void CTreeCtrl::ApplyLook()
{
    TreeWidget* tree = TreeOf(this);
    if (!tree)
        return;
    QString sheet;
    if (m_impl->colors)
        sheet += QString("QTreeView { background: %1; color: %2; }")
                     .arg(CssColor(m_impl->colors->first), CssColor(m_impl->colors->second));
    if (m_impl->itemHeight > 0)
        sheet += QString("QTreeView::item { height: %1px; }").arg(m_impl->itemHeight);
    tree->setStyleSheet(sheet);
}

// Parent 0 adds at the top level. An unknown parent gives 0, and no handle is used up.
HTREEITEM CTreeCtrl::InsertItem(std::string_view text, HTREEITEM parent, std::any data, const CBitmap& icon)
{
    QTreeWidgetItem* holder = m_impl->FindOrRoot(parent);
    if (!holder)
        return 0;
    const HTREEITEM handle = ++m_impl->last;
    auto* item = new QTreeWidgetItem(QStringList{ToQString(text)});
    // Filled in before it joins the tree, so Qt has no tree yet to report these changes to.
    item->setData(0, kHandleRole, handle);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    if (!icon.IsNull())
        item->setIcon(0, ToQIcon(icon));
    holder->addChild(item);
    m_impl->entries[handle] = {item, std::move(data)};
    return handle;
}

void CTreeCtrl::DeleteItem(HTREEITEM item)
{
    m_impl->Change(item, [&](QTreeWidgetItem& doomed) {
        // The entries are forgotten while the item's children can still be walked. Deleting the
        // item then takes it out of the tree and deletes its children too.
        m_impl->Forget(item);
        delete &doomed;
    });
}

void CTreeCtrl::DeleteAllItems()
{
    m_impl->entries.clear();
    if (TreeWidget* tree = TreeOf(this)) {
        const QSignalBlocker quiet(tree);
        tree->clear();
    }
}

std::string CTreeCtrl::GetItemText(HTREEITEM item) const
{
    const QTreeWidgetItem* found = m_impl->Find(item);
    return found ? FromQString(found->text(0)) : std::string();
}

void CTreeCtrl::SetItemText(HTREEITEM item, std::string_view text)
{
    m_impl->Change(item, [&](QTreeWidgetItem& found) { found.setText(0, ToQString(text)); });
}

// Null for an unknown item. The pointer leads into the map, which does not move its entries as it
// grows, so it holds good until the item is deleted.
const std::any* CTreeCtrl::ItemData(HTREEITEM item) const
{
    return m_impl->Find(item) ? &m_impl->entries[item].data : nullptr;
}

void CTreeCtrl::SetItemData(HTREEITEM item, std::any data)
{
    if (m_impl->Find(item))
        m_impl->entries[item].data = std::move(data);
}

// Qt draws a check box once an item has a check state, so the first call, even with false, is what
// gives the item its box.
void CTreeCtrl::SetCheck(HTREEITEM item, bool checked)
{
    m_impl->Change(item,
                   [&](QTreeWidgetItem& found) { found.setCheckState(0, checked ? Qt::Checked : Qt::Unchecked); });
}

bool CTreeCtrl::GetCheck(HTREEITEM item) const
{
    const QTreeWidgetItem* found = m_impl->Find(item);
    return found && found->checkState(0) == Qt::Checked;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    const QTreeWidgetItem* found = m_impl->Find(item);
    // A top-level item has no parent item in Qt, which comes out as 0.
    return found ? HandleOf(found->parent()) : 0;
}

std::vector<HTREEITEM> CTreeCtrl::GetChildren(HTREEITEM parent) const
{
    std::vector<HTREEITEM> children;
    const QTreeWidgetItem* holder = m_impl->FindOrRoot(parent);
    for (int index = 0; holder && index < holder->childCount(); ++index)
        children.push_back(HandleOf(holder->child(index)));
    return children;
}

// Looks at an item before its children, and at those before its next sibling: with A holding A1
// and followed by B, the order is A, A1, B. The first match ends the search, and 0 means none.
HTREEITEM CTreeCtrl::FindItem(const std::function<bool(HTREEITEM)>& matches, HTREEITEM under) const
{
    for (const HTREEITEM child : GetChildren(under)) {
        if (const HTREEITEM found = matches(child) ? child : FindItem(matches, child))
            return found;
    }
    return 0;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point) const
{
    const TreeWidget* tree = TreeOf(this);
    // Qt counts from the viewport and our points from the control. With the viewport at (1, 1),
    // the point (10, 10) is looked up at (9, 9). GetItemRect shifts the other way.
    return tree ? HandleOf(tree->itemAt(ToQPoint(point) - tree->viewport()->pos())) : 0;
}

CRect CTreeCtrl::GetItemRect(HTREEITEM item) const
{
    const QTreeWidgetItem* found = m_impl->Find(item);
    const TreeWidget* tree = TreeOf(this);
    return found ? FromQRect(tree->visualItemRect(found).translated(tree->viewport()->pos())) : CRect{};
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    return TreeOf(this) ? HandleOf(TreeOf(this)->currentItem()) : 0;
}

// Signals are blocked during the change, so OnChange is called here directly, and only if the
// selection really moved. An unknown handle leaves the selection as it is.
void CTreeCtrl::SelectItem(HTREEITEM item, bool notify)
{
    const HTREEITEM before = GetSelectedItem();
    m_impl->Change(item, [this](QTreeWidgetItem& found) {
        TreeOf(this)->setCurrentItem(&found);
        TreeOf(this)->scrollToItem(&found);
    });
    if (notify && GetSelectedItem() != before)
        OnChange();
}

void CTreeCtrl::SelectDropTarget(HTREEITEM item)
{
    // Unmarks the former target and notes the new one in one step, so one item at most is marked.
    // Passing 0 just clears the mark.
    m_impl->Change(std::exchange(m_impl->dropTarget, item), [](QTreeWidgetItem& found) { found.setBackground(0, {}); });
    m_impl->Change(item,
                   [this](QTreeWidgetItem& found) { found.setBackground(0, TreeOf(this)->palette().highlight()); });
}

void CTreeCtrl::Expand(HTREEITEM item, bool expand)
{
    m_impl->Change(item, [&](QTreeWidgetItem& found) { found.setExpanded(expand); });
}

void CTreeCtrl::EditLabel(HTREEITEM item)
{
    SelectItem(item);
    SetFocus();
    if (QTreeWidgetItem* found = m_impl->Find(item))
        TreeOf(this)->editItem(found);
}

bool CTreeCtrl::PreTranslateMessage(MSG& message)
{
    const bool enter = message.IsKeyDown(VK_RETURN);
    // During an edit Enter keeps the text and Escape drops it. Otherwise Enter activates the
    // selected item, if there is one and a handler for it; other keys return false and go their
    // usual way.
    if (TreeOf(this)->IsEditing() && (enter || message.IsKeyDown(VK_ESCAPE)))
        TreeOf(this)->EndEditing(enter);
    else if (enter && onActivate && GetSelectedItem())
        Notify(onActivate, GetSelectedItem());
    else
        return false;
    return true;
}

void CTreeCtrl::OnContextMenu(CPoint screenPoint)
{
    if (!onContextMenu) {
        CControl::OnContextMenu(screenPoint);
        return;
    }
    const HTREEITEM item = HitTest(ScreenToClient(screenPoint));
    // Posted, so the handler runs after the selection below has moved to the clicked item. On
    // empty space the item is 0 and the selection stays.
    Post([=, this] { Notify(onContextMenu, item, screenPoint); });
    SelectItem(item);
}

void CTreeCtrl::OnDrag(CPoint pressPoint)
{
    // A press on empty space starts no drag, nor does one during an edit, where the mouse belongs
    // to the text.
    if (const HTREEITEM item = HitTest(pressPoint); item && !TreeOf(this)->IsEditing())
        Notify(onDrag, item);
}

}  // namespace tt
