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

    m_tree.ShowWindow(false);
    WidgetOf(&m_tree)->setWindowFlags(Qt::Popup);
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
    m_tree.SelectItem(item, false);
    SetWindowText(m_tree.GetItemText(item));
}

void CVQComboBox_Tree::ShowDropDown(bool show)
{
    QWidget* popup = WidgetOf(&m_tree);
    if (!popup)
        return;
    if (show) {
        const CRect face = GetWindowRect();
        CRect place = CRect::At(face.BottomLeft(), {std::max(face.Width(), kDropDownSize.cx), kDropDownSize.cy});
        if (place.bottom > GetWorkArea(face.TopLeft()).bottom)
            place = place.Moved(0, -face.Height() - place.Height());
        popup->setGeometry(ToQRect(place));
    }
    m_tree.ShowWindow(show);
    (show ? static_cast<CWnd&>(m_tree) : *this).SetFocus();
}

void CVQComboBox_Tree::DropDown::OnClose()
{
    ShowWindow(false);
}

bool CVQComboBox_Tree::DropDown::PreTranslateMessage(MSG& message)
{
    if (!message.IsKeyDown(VK_ESCAPE))
        return CTreeCtrl::PreTranslateMessage(message);
    OnClose();
    return true;
}

}  // namespace tt
