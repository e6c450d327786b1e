/*
 * Puts push, check, radio and colour buttons on top of Qt's button widgets. Attach creates the
 * widget and connects its clicked signal to OnChange, which calls the control's own handler or
 * sends its id to the parent as a command. The other methods fetch the widget on each call and do
 * nothing if there is none, so most settings have to wait until after Attach. The colour button is
 * the exception: it remembers its colour and paints it when attached.
 */
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/controls/Controls.h"
#include "platform/controls/widgets/Widgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace tt {

using namespace platform;

namespace {

constexpr CSize kSwatchSize{36, 12};

QAbstractButton* MakeButton(CButton::Kind kind)
{
    if (kind == CButton::Kind::Check)
        return new QCheckBox;
    if (kind == CButton::Kind::Push)
        return new QPushButton;
    auto* option = new QRadioButton;
    // Qt would otherwise clear the other radio buttons of the same parent whenever one is checked,
    // even those that belong to another group.
    option->setAutoExclusive(false);
    return option;
}

/// Keeps a button's faces within the button: one laid out lower than its face shows the face whole, smaller.
class FaceFitter : public QObject {
public:
    // The button is the fitter's parent and deletes it. The first fit is made here, as no resize
    // may follow, but the caller still has to install the filter.
    FaceFitter(QPushButton* button, QSize face) : QObject(button), m_face(face) { Fit(*button); }
    void SetFace(QPushButton& button, QSize face)
    {
        m_face = face;
        Fit(button);
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            Fit(*static_cast<QPushButton*>(watched));
        // The button must still get the event. Its size is already the new one when the filter
        // runs.
        return false;
    }
    // Takes the smaller of each dimension: an 80 by 30 face on an 80 by 20 button gets 80 by 20,
    // and Qt scales the picture into that. A larger button leaves the face at its own size.
    void Fit(QPushButton& button) const { button.setIconSize(m_face.boundedTo(button.size())); }

    QSize m_face;
};

}  // namespace

CButton::CButton(Kind kind) : m_kind(kind) {}

bool CButton::Attach(CWnd* parent, int id)
{
    QAbstractButton* button = MakeButton(m_kind);
    if (!AttachControl(*this, button, parent, id))
        return false;
    QObject::connect(button, &QAbstractButton::clicked, WhileAlive(this, [this] { OnChange(); }));
    return true;
}

void CButton::OnChange()
{
    // With Qt's exclusive mode off, clicking a checked radio button unchecks it, so it is checked
    // again before anyone is told. Qt doesn't emit clicked for setChecked, so this doesn't call
    // OnChange again.
    if (m_kind == Kind::Radio)
        SetCheck(true);
    if (onChange)
        CControl::OnChange();
    else if (GetDlgCtrlID() != 0 && GetParent())
        GetParent()->SendCommand(GetDlgCtrlID());
}

bool CButton::GetCheck() const
{
    const auto* button = Body<QAbstractButton>(this);
    return button && button->isChecked();
}

void CButton::SetCheck(bool checked)
{
    if (auto* button = Body<QAbstractButton>(this))
        button->setChecked(checked);
}

void CButton::SetDefault(bool on)
{
    if (auto* button = Body<QPushButton>(this))
        button->setDefault(on);
}

void CButton::SetFaceColor(COLORREF color)
{
    if (QWidget* button = WidgetOf(this)) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, ToQColor(color));
        button->setPalette(palette);
    }
}

void CButton::SetPicture(const CBitmap& picture)
{
    if (auto* button = Body<QAbstractButton>(this))
        button->setIcon(ToQIcon(picture));
}

// The strip holds count faces of equal height, one below the other: normal, disabled, then active.
void CButton::SetFaces(const CBitmap& strip, int count)
{
    auto* button = Body<QPushButton>(this);
    if (!button || strip.IsNull() || count < 1)
        return;
    const CSize face{strip.Size().cx, strip.Size().cy / count};
    const QImage faces = ToQImage(strip);
    const auto faceAt = [&](int index) {
        const QRect part = faces.rect();
        // A strip with fewer than three faces repeats its last one. With two faces in 60 pixels,
        // index 2 becomes 1 and starts at 60 * 1 / 2 = 30.
        const int top = part.height() * std::min(index, count - 1) / count;
        return QPixmap::fromImage(faces.copy(0, top, part.width(), part.height() / count));
    };
    QIcon icon;
    icon.addPixmap(faceAt(0), QIcon::Normal);
    icon.addPixmap(faceAt(1), QIcon::Disabled);
    icon.addPixmap(faceAt(2), QIcon::Active);
    // The word on the faces stays the button's name, for screen readers.
    if (!button->text().isEmpty())
        button->setAccessibleName(button->text());
    // Qt would draw the text beside the icon. It is cleared after being saved as the accessible
    // name, since nothing would be left to save.
    button->setText({});
    button->setIcon(icon);
    // A second call reuses the fitter. Qt runs the filter installed last first, so an older fitter
    // beside a new one would put the old face's size back at each resize.
    const auto fitter = std::ranges::find_if(
        button->children(), [](QObject* child) { return dynamic_cast<FaceFitter*>(child) != nullptr; });
    if (fitter != button->children().end())
        static_cast<FaceFitter*>(*fitter)->SetFace(*button, {face.cx, face.cy});
    else
        button->installEventFilter(new FaceFitter(button, {face.cx, face.cy}));
    // The faces are the whole button: no frame or ground of the style around them.
    button->setFlat(true);
    button->setStyleSheet("QPushButton { border: none; padding: 0; background: transparent; }");
}

void CButton::Click()
{
    // Goes through Qt's own click, so OnChange runs as it does for the user, and a disabled button
    // ignores it.
    if (auto* button = Body<QAbstractButton>(this))
        button->click();
}

bool CColorButton::Attach(CWnd* parent, int id)
{
    auto* button = new QPushButton;
    button->setIconSize({kSwatchSize.cx, kSwatchSize.cy});
    if (!AttachControl(*this, button, parent, id))
        return false;
    // Draws the swatch for the colour set so far, which needs the widget to be attached.
    SetColor(m_color);
    QObject::connect(button, &QPushButton::clicked, WhileAlive(this, [this] {
                         // The chooser runs modally, and this button may be destroyed before it
                         // returns. The reference then gives null and nothing is touched.
                         // Cancelling changes nothing and calls no handler.
                         const WndRef<CColorButton> self = this;
                         if (const auto chosen = ChooseColor(this, m_color); chosen && self.get()) {
                             SetColor(*chosen);
                             OnChange();
                         }
                     }));
    return true;
}

COLORREF CColorButton::GetColor() const
{
    return m_color;
}

void CColorButton::SetColor(COLORREF color)
{
    // Stored first, so that a colour set before Attach is kept. OnChange isn't called from here,
    // so setting a colour in code notifies nobody.
    m_color = color;
    const CBitmap swatch(kSwatchSize);
    CDC dc(swatch);
    dc.FillSolidRect(CRect::At({}, kSwatchSize), color);
    dc.FrameRect(CRect::At({}, kSwatchSize), COLOR_3DDKSHADOW);
    if (auto* button = Body<QPushButton>(this))
        button->setIcon(ToQIcon(swatch));
}

}  // namespace tt
