/*
 * A combo box that drops down a tree. The visible face is a QComboBox with a single item, whose
 * text is the shown choice; its popup call is led to ShowDropDown, which places the tree by the
 * face. Picking an item that carries data hides the tree, updates the face and reports the change.
 * The tree itself is an ordinary tree control turned into a popup window.
 */
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/ui/Desktop.h"
#include "platform/controls/widgets/Widgets.h"

#include <QComboBox>

namespace tt {

using namespace platform;

namespace {

constexpr CSize kDropDownSize{220, 280};

/// Looks like a combo box with one item, and leaves the dropping down to us.
class ComboFace : public QComboBox {
public:
    void showPopup() override { dropDown(); }

    std::function<void()> dropDown;
};

}  // namespace

bool CVQComboBox_Tree::Attach(CWnd* parent, int id)
{
    auto* face = new ComboFace;
    face->addItem({});
    face->setMinimumContentsLength(12);
    if (!AttachControl(*this, face, parent, id) || !m_tree.Create(this))
        return false;
    face->dropDown = WhileAlive(this, [this] { ShowDropDown(true); });

    // A click and an activation pick alike. An item without data cannot be picked, and the tree
    // stays open.
    m_tree.onClick = m_tree.onActivate = [this](HTREEITEM item) {
        if (!m_tree.HasItemData(item))
            return;
        ShowDropDown(false);
        SetCursorItem(item);
        OnChange();
    };
    return true;
}

void CVQComboBox_Tree::SetWindowText(std::string_view text)
{
    if (auto* face = Body<QComboBox>(this))
        face->setItemText(0, ToQString(text));
}

void CVQComboBox_Tree::SetCursorItem(HTREEITEM item)
{
    m_picked = item;
    // Selects without notifying; a pick by the user calls OnChange itself, once, afterwards.
    m_tree.SelectItem(item, false);
    SetWindowText(m_tree.GetItemText(item));
}

void CVQComboBox_Tree::ShowDropDown(bool show)
{
    if (show) {
        const CRect face = GetWindowRect();
        // At least as wide as the face: a face of 150 gets a tree of 220, one of 300 gets 300.
        m_tree.DropDown(face, {std::max(face.Width(), kDropDownSize.cx), kDropDownSize.cy});
    } else {
        m_tree.ShowWindow(false);
        SetFocus();
    }
}

bool CPopupTree::Attach(CWnd* parent, int id)
{
    if (!CTreeCtrl::Attach(parent, id))
        return false;
    ShowWindow(false);
    WidgetOf(this)->setWindowFlags(Qt::Popup);
    return true;
}

void CPopupTree::DropDown(const CRect& anchor, CSize size)
{
    QWidget* popup = WidgetOf(this);
    if (!popup)
        return;
    CRect place = CRect::At(anchor.BottomLeft(), size);
    if (place.bottom > GetWorkArea(anchor.TopLeft()).bottom)
        place = place.Moved(0, -anchor.Height() - place.Height());
    popup->setGeometry(ToQRect(place));
    ShowWindow();
    SetFocus();
}

void CPopupTree::OnClose()
{
    ShowWindow(false);
}

bool CPopupTree::PreTranslateMessage(MSG& message)
{
    if (!message.IsKeyDown(VK_ESCAPE))
        return CTreeCtrl::PreTranslateMessage(message);
    OnClose();
    return true;
}

}  // namespace tt
